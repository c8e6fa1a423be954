#include "register/Scrittore.h"
#include "register/Lavoratore.h"

#include <QAbstractEventDispatcher>
#include <QDeadlineTimer>
#include <QMutex>
#include <QSemaphore>
#include <QThread>

#include <utility>
#include <vector>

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
        // Waking a sleeping thread costs microseconds: the thread that hands practices over does it when
        // its event loop next turns (before it waits, or as it wakes), never while it handles an answer.
        if (auto* giro = QAbstractEventDispatcher::instance()) {
            int i = 0;
            for (auto segnale : {&QAbstractEventDispatcher::aboutToBlock, &QAbstractEventDispatcher::awake})
                m_giri[i++] = QObject::connect(giro, segnale, &m_guardia, [this] {
                    if (!m_finito && std::exchange(m_svegliaDovuta, false))
                        sveglia();
                });
            m_filoChiamante = QThread::currentThread();
        }
    }

    ~ScrittoreInThread() override { termina(0); }

    void consegna(const PraticaRegistrata& pratica) override
    {
        consegnaDaPreparare([pratica] { return pratica; });
    }

    void consegnaDaPreparare(std::function<PraticaRegistrata()> prepara) override { arriva(std::move(prepara), false); }

    void consegnaRisposta(std::function<PraticaRegistrata()> prepara) override { arriva(std::move(prepara), true); }

    void arriva(std::function<PraticaRegistrata()> prepara, bool risposta)
    {
        if (m_finito)
            return;
        {
            QMutexLocker chiave(&m_mutex);
            m_arrivi.push_back({std::move(prepara), risposta});
        }
        if (QThread::currentThread() == m_filoChiamante)
            m_svegliaDovuta = true;
        else
            sveglia();
    }

    bool termina(int millisecondi) override
    {
        if (m_finito)
            return m_esito;
        m_finito = true;
        QSemaphore fatto;
        bool esito = false;
        // The worker goes with this call: the event loop must not wake it any more.
        for (const QMetaObject::Connection& c : m_giri)
            QObject::disconnect(c);
        QMetaObject::invokeMethod(
            m_lavoratore,
            [this, &fatto, &esito] {
                prendiArrivi();
                esito = m_lavoratore->concludi();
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
        m_lavoratore = nullptr;
        return m_esito;
    }

private:
    void sveglia()
    {
        QMetaObject::invokeMethod(
            m_lavoratore, [this] { prendiArrivi(); }, Qt::QueuedConnection);
    }

    // On the worker's thread: the practices handed over so far, made and written in the order they came.
    void prendiArrivi()
    {
        std::vector<Arrivo> arrivi;
        {
            QMutexLocker chiave(&m_mutex);
            arrivi.swap(m_arrivi);
        }
        for (const auto& [prepara, risposta] : arrivi) {
            if (risposta)
                m_lavoratore->riceviRisposta(prepara());
            else
                m_lavoratore->ricevi(prepara());
        }
    }

    QThread m_thread;
    Lavoratore* m_lavoratore;
    QMutex m_mutex;
    // A practice to make, and whether it is an answer of one under way.
    using Arrivo = std::pair<std::function<PraticaRegistrata()>, bool>;
    std::vector<Arrivo> m_arrivi; // under m_mutex
    // The connections to the calling thread's event loop, ended with this object or at termina().
    QObject m_guardia;
    QMetaObject::Connection m_giri[2];
    QThread* m_filoChiamante = nullptr;
    bool m_svegliaDovuta = false; // on the calling thread only
    bool m_finito = false;
    bool m_esito = false;
};

} // namespace

std::unique_ptr<ScrittoreRegistro> avviaScrittore(const ConfigurazioneRegistro& configurazione, PauseRegistro pause)
{
    return std::make_unique<ScrittoreInThread>(configurazione, pause);
}

} // namespace numerella
