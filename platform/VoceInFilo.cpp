#include "platform/VoceInFilo.h"
#include "platform/FiliLasciati.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <optional>

namespace numerella {

// The voice's side on its thread, and the one sentence waiting to be said.
class OperaioVoce : public QObject
{
public:
    explicit OperaioVoce(VoceInFilo::Fabbrica crea) : m_crea(std::move(crea)) {}

    // On the voice's thread.
    void crea()
    {
        if (!QThread::currentThread()->isInterruptionRequested())
            m_voce = m_crea();
        m_crea = nullptr;
        if (QThread::currentThread()->isInterruptionRequested())
            m_voce.reset(); // made after the closing: it never speaks
    }

    // On the caller's thread: the sentence replaces any still waiting, and one call of dici() is pending.
    void consegna(const std::string& frase)
    {
        QMutexLocker blocco(&m_mutex);
        m_prossima = frase;
        if (m_chiamata)
            return;
        m_chiamata = true;
        QMetaObject::invokeMethod(this, &OperaioVoce::dici, Qt::QueuedConnection);
    }

    // On the caller's thread, before the thread stops: nothing more is said.
    void taci()
    {
        QMutexLocker blocco(&m_mutex);
        m_prossima.reset();
    }

private:
    // On the voice's thread: says the latest sentence handed over.
    void dici()
    {
        std::optional<std::string> frase;
        {
            QMutexLocker blocco(&m_mutex);
            frase.swap(m_prossima);
            m_chiamata = false;
        }
        if (frase && m_voce)
            m_voce->pronuncia(*frase);
    }

    VoceInFilo::Fabbrica m_crea;
    std::unique_ptr<Voce> m_voce; // made and destroyed on the voice's thread
    QMutex m_mutex;
    std::optional<std::string> m_prossima; // guarded by m_mutex
    bool m_chiamata = false;               // a call of dici() is queued; guarded by m_mutex
};

VoceInFilo::VoceInFilo(Fabbrica crea) : m_filo(new QThread), m_operaio(new OperaioVoce(std::move(crea)))
{
    m_filo->setObjectName(QStringLiteral("numerella-voce"));
    m_operaio->moveToThread(m_filo);
    // The thread deletes the objects left for deletion when its loop ends, before wait() returns.
    QObject::connect(m_filo, &QThread::finished, m_operaio, &QObject::deleteLater);
    QMetaObject::invokeMethod(m_operaio, &OperaioVoce::crea, Qt::QueuedConnection);
    m_filo->start();
}

VoceInFilo::~VoceInFilo()
{
    m_operaio->taci();
    m_filo->requestInterruption(); // a voice not yet being made is never made
    m_filo->quit();
    if (m_filo->wait(QDeadlineTimer(kAttesaChiusuraMs))) {
        delete m_filo;
        return;
    }
    // Still making the engine (seconds on a busy machine) or inside a sentence: the thread ends on its own
    // once that is done, destroying the voice there, and the program does not wait for it.
    fili::lascia(m_filo, [filo = m_filo] { delete filo; });
}

void VoceInFilo::pronuncia(const std::string& frase)
{
    m_operaio->consegna(frase);
}

} // namespace numerella
