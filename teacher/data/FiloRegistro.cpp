#include "teacher/data/FiloRegistro.h"
#include "platform/FiliLasciati.h"

#include <QThread>

namespace numerella::docente {

// The reader's thread with its store and the object through which work is handed to it. It lives until its
// last work is done, whoever let go of it.
class FiloRegistro::Filo : public QThread
{
public:
    std::unique_ptr<Accesso> accesso;
    QObject* dentro = nullptr;
};

FiloRegistro::FiloRegistro(std::function<std::unique_ptr<Letture>()> fabbrica) : m_filo(new Filo)
{
    m_filo->setObjectName(QStringLiteral("lettore-registro"));
    m_filo->dentro = new QObject;
    m_filo->dentro->moveToThread(m_filo);
    QObject::connect(m_filo, &QThread::finished, m_filo, &QObject::deleteLater);
    fili::conta(m_filo);
    m_filo->start();
    Filo* filo = m_filo;
    QMetaObject::invokeMethod(filo->dentro, [filo, fabbrica] {
        if (auto letture = fabbrica())
            filo->accesso = std::make_unique<Accesso>(std::move(letture));
    });
}

FiloRegistro::~FiloRegistro()
{
    // After the work already handed over (skipped when overtaken): the connection is closed in its own
    // thread, and the thread ends.
    Filo* filo = m_filo;
    QMetaObject::invokeMethod(filo->dentro, [filo] {
        filo->accesso.reset();
        filo->dentro->deleteLater();
        filo->quit();
    });
}

void FiloRegistro::esegui(std::function<void(Accesso&)> lavoro)
{
    Filo* filo = m_filo;
    QMetaObject::invokeMethod(filo->dentro, [filo, lavoro = std::move(lavoro)] {
        if (filo->accesso)
            lavoro(*filo->accesso);
    });
}

bool FiloRegistro::attendiTutti(QDeadlineTimer scadenza)
{
    return fili::attendiTutti(scadenza);
}

int FiloRegistro::vivi()
{
    return fili::vivi();
}

} // namespace numerella::docente
