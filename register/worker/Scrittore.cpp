#include "register/worker/Scrittore.h"
#include "platform/FiliLasciati.h"
#include "register/store/ArchivioLocale.h"
#include "register/worker/Lavoratore.h"

#include <QAbstractEventDispatcher>
#include <QDeadlineTimer>
#include <QMutex>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <deque>
#include <utility>

namespace numerella {

namespace {

// What the worker's thread uses: on the heap, so that a worker held by a server that does not answer can
// be left running when the program ends, with all it touches.
struct FiloRegistro
{
    QThread thread;
    Lavoratore* lavoratore = nullptr;
    QMutex mutex;
    // A practice to make, and whether it is an answer of one under way.
    using Arrivo = std::pair<std::function<PraticaRegistrata()>, bool>;
    std::deque<Arrivo> arrivi; // under mutex

    // On the worker's thread: the practices and answers handed over so far, made and written in the order
    // they came, taken one at a time, so that those not yet taken stay reachable while one is being sent.
    void prendiArrivi()
    {
        for (;;) {
            Arrivo arrivo;
            {
                QMutexLocker chiave(&mutex);
                if (arrivi.empty())
                    return;
                arrivo = std::move(arrivi.front());
                arrivi.pop_front();
            }
            if (arrivo.second)
                lavoratore->riceviRisposta(arrivo.first());
            else
                lavoratore->ricevi(arrivo.first());
        }
    }
};

// The end of the worker's last call, shared with the thread, which may outlive the wait for it.
struct FineLavoro
{
    QSemaphore fatto;
    std::atomic_bool esito{false};
};

class ScrittoreInThread : public ScrittoreRegistro
{
public:
    ScrittoreInThread(const ConfigurazioneRegistro& configurazione, PauseRegistro pause)
        : m_filo(new FiloRegistro), m_conf(configurazione)
    {
        if (m_conf.percorso.isEmpty())
            m_conf.percorso = percorsoArchivioPredefinito();
        m_filo->lavoratore = new Lavoratore(configurazione, pause);
        m_filo->thread.setObjectName(QStringLiteral("numerella-registro"));
        m_filo->lavoratore->moveToThread(&m_filo->thread);
        m_filo->thread.start(QThread::LowPriority);
        QMetaObject::invokeMethod(
            m_filo->lavoratore, [l = m_filo->lavoratore] { l->avvia(); }, Qt::QueuedConnection);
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
            QMutexLocker chiave(&m_filo->mutex);
            m_filo->arrivi.push_back({std::move(prepara), risposta});
        }
        if (QThread::currentThread() == m_filoChiamante)
            m_svegliaDovuta = true;
        else
            sveglia();
    }

    void chiediFatti(const QString& nome, double secondiFluenza, RispostaFatti risposta) override
    {
        if (m_finito)
            return;
        QMetaObject::invokeMethod(
            m_filo->lavoratore,
            [f = m_filo, nome, secondiFluenza, risposta = std::move(risposta)] {
                f->prendiArrivi(); // the answers just given count
                risposta(f->lavoratore->fatti(nome, secondiFluenza));
            },
            Qt::QueuedConnection);
    }

    bool termina(int millisecondi) override
    {
        if (m_finito)
            return m_esito;
        m_finito = true;
        // The worker goes with this call: the event loop must not wake it any more.
        for (const QMetaObject::Connection& c : m_giri)
            QObject::disconnect(c);
        auto fine = std::make_shared<FineLavoro>();
        QMetaObject::invokeMethod(
            m_filo->lavoratore,
            [f = m_filo, fine] {
                f->prendiArrivi();
                fine->esito = f->lavoratore->concludi();
                fine->fatto.release();
                f->thread.quit(); // the worker's last work: a thread let go then ends
            },
            Qt::QueuedConnection);
        // Most of the time for the whole last try; then sending stops at the next practice, what is written
        // stays; and a worker still held by the server (a statement or a connection that does not end) is left
        // running: the program's end never waits for the server.
        const int intera = qMax(0, millisecondi) * 3 / 4;
        bool concluso = fine->fatto.tryAcquire(1, intera);
        if (!concluso) {
            m_filo->lavoratore->fretta = true;
            concluso = fine->fatto.tryAcquire(1, qMax(kAttesaMinimaMs, millisecondi - intera));
        }
        // A worker writing to the PC's store is not held by the server: it ends within SQLite's busy
        // timeout, and what it writes is waited for.
        const QDeadlineTimer scrittura(kAttesaScritturaMs);
        while (!concluso && !m_filo->lavoratore->alServer && !scrittura.hasExpired())
            concluso = fine->fatto.tryAcquire(1, kAttesaMinimaMs);
        if (!concluso) {
            m_esito = salvaArrivi();
            std::fprintf(stderr, "numerella: registro: il server non risponde, l'invio resta in coda\n");
            FiloRegistro* filo = std::exchange(m_filo, nullptr);
            fili::lascia(&filo->thread, [filo] {
                delete filo->lavoratore;
                delete filo;
            });
            return m_esito;
        }
        m_esito = fine->esito;
        m_filo->thread.quit();
        m_filo->thread.wait();
        delete m_filo->lavoratore;
        delete std::exchange(m_filo, nullptr);
        return m_esito;
    }

private:
    static constexpr int kAttesaMinimaMs = 100;
    static constexpr int kAttesaScritturaMs = 30000;

    void sveglia()
    {
        QMetaObject::invokeMethod(
            m_filo->lavoratore, [f = m_filo] { f->prendiArrivi(); }, Qt::QueuedConnection);
    }

    // With the worker held by the server: what it has not yet taken is written to the PC's store from here,
    // queued for the server. True when all of it is written.
    bool salvaArrivi()
    {
        std::deque<FiloRegistro::Arrivo> arrivi;
        {
            QMutexLocker chiave(&m_filo->mutex);
            arrivi.swap(m_filo->arrivi);
        }
        if (arrivi.empty())
            return true;
        ArchivioLocale archivio;
        if (!archivio.apri(m_conf.percorso)) {
            std::fprintf(stderr, "numerella: registro: %zu pratiche non scritte alla chiusura: %s\n", arrivi.size(),
                         qPrintable(archivio.errore()));
            return false;
        }
        for (const auto& [prepara, risposta] : arrivi)
            if (!(risposta ? archivio.scriviRisposta(prepara()) : archivio.scrivi(prepara(), m_conf.server.attivo()))) {
                std::fprintf(stderr, "numerella: registro: pratica non scritta alla chiusura: %s\n",
                             qPrintable(archivio.errore()));
                return false;
            }
        return true;
    }

    FiloRegistro* m_filo; // deleted once the thread is joined; let go otherwise (platform/FiliLasciati.h)
    ConfigurazioneRegistro m_conf;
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
