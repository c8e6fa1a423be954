#include "register/Scrittore.h"
#include "register/Lavoratore.h"

#include <QDeadlineTimer>
#include <QSemaphore>
#include <QThread>

namespace numerella {

namespace {

class ScrittoreInThread : public ScrittoreRegistro
{
public:
    ScrittoreInThread(const ConfigurazioneRegistro& configurazione, PauseRegistro pause)
        : m_lavoratore(new Lavoratore(configurazione, pause))
    {
        m_thread.setObjectName(QStringLiteral("numerella-registro"));
        m_lavoratore->moveToThread(&m_thread);
        m_thread.start(QThread::LowPriority);
        QMetaObject::invokeMethod(
            m_lavoratore, [l = m_lavoratore] { l->avvia(); }, Qt::QueuedConnection);
    }

    ~ScrittoreInThread() override { termina(0); }

    void consegna(const PraticaRegistrata& pratica) override
    {
        if (m_finito)
            return;
        QMetaObject::invokeMethod(
            m_lavoratore, [l = m_lavoratore, pratica] { l->ricevi(pratica); }, Qt::QueuedConnection);
    }

    bool termina(int millisecondi) override
    {
        if (m_finito)
            return m_esito;
        m_finito = true;
        QSemaphore fatto;
        bool esito = false;
        QMetaObject::invokeMethod(
            m_lavoratore,
            [l = m_lavoratore, &fatto, &esito] {
                esito = l->concludi();
                fatto.release();
            },
            Qt::QueuedConnection);
        if (!fatto.tryAcquire(1, millisecondi)) {
            // Taking too long (a slow server): sending stops at the next practice, what is written stays.
            m_lavoratore->fretta = true;
            fatto.acquire();
        }
        m_esito = esito;
        m_thread.quit();
        m_thread.wait();
        delete m_lavoratore;
        return m_esito;
    }

private:
    QThread m_thread;
    Lavoratore* m_lavoratore;
    bool m_finito = false;
    bool m_esito = false;
};

} // namespace

std::unique_ptr<ScrittoreRegistro> avviaScrittore(const ConfigurazioneRegistro& configurazione, PauseRegistro pause)
{
    return std::make_unique<ScrittoreInThread>(configurazione, pause);
}

} // namespace numerella
