// The voice of the exercise: what it says during a whole practice, the Italian voice it picks, and when it
// stays quiet (a screen reader, no module).
#include "FakeVoce.h"
#include "core/Drill.h"
#include "core/Scelte.h"
#include "platform/VoceDaModulo.h"
#include "platform/VoceInFilo.h"
#include "platform/VoceQt.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QMutex>
#include <QProcess>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <thread>

using namespace numerella;
using namespace numerella::prova;

namespace {

// The extremes of every range, with their words written out: the smallest and the largest addend each range
// can draw (0 for the first three) and their sum.
struct Coppia
{
    int a1, a2;
    const char *primo, *secondo, *somma;
};
constexpr Coppia kCoppie[] = {
    {9, 0, "nove", "zero", "nove"},                         // range 1
    {1, 8, "uno", "otto", "nove"},                          //
    {19, 0, "diciannove", "zero", "diciannove"},            // range 2
    {1, 18, "uno", "diciotto", "diciannove"},               //
    {20, 0, "venti", "zero", "venti"},                      // range 3
    {1, 19, "uno", "diciannove", "venti"},                  //
    {19, 19, "diciannove", "diciannove", "trentotto"},      // range 4
    {5, 5, "cinque", "cinque", "dieci"},                    //
    {59, 31, "cinquantanove", "trentuno", "novanta"},       // range 5
    {20, 20, "venti", "venti", "quaranta"},                 //
    {49, 49, "quarantanove", "quarantanove", "novantotto"}, // range 6
    {5, 28, "cinque", "ventotto", "trentatré"},             //
};

QString attesa(const Coppia& c, int forma)
{
    const QString primo = QString::fromUtf8(c.primo);
    switch (forma) {
    case 1:
        return QStringLiteral("Quanto fa %1 più %2?").arg(primo, QString::fromUtf8(c.secondo));
    case 2:
        return QStringLiteral("Quale numero più %1 fa %2?").arg(primo, QString::fromUtf8(c.somma));
    default:
        return QStringLiteral("%1 più quale numero fa %2?")
            .arg(primo.at(0).toUpper() + primo.mid(1), QString::fromUtf8(c.somma));
    }
}

QStringList detto(const std::vector<std::string>& frasi)
{
    QStringList l;
    for (const std::string& f : frasi)
        l << QString::fromStdString(f);
    return l;
}

// What a voice made on its own thread went through, told to the test's thread: the thread it was made on,
// the sentences it was asked to say, the thread it was destroyed on.
struct Diario
{
    QMutex mutex;
    QThread* fatta = nullptr;
    QThread* distrutta = nullptr;
    QStringList frasi;
    QSemaphore dette; // one for each sentence
};

class VoceDiario : public Voce
{
public:
    explicit VoceDiario(Diario& d) : m_d(d)
    {
        QMutexLocker b(&m_d.mutex);
        m_d.fatta = QThread::currentThread();
    }
    ~VoceDiario() override
    {
        QMutexLocker b(&m_d.mutex);
        m_d.distrutta = QThread::currentThread();
    }
    void pronuncia(const std::string& frase) override
    {
        {
            QMutexLocker b(&m_d.mutex);
            m_d.frasi << QString::fromStdString(frase);
        }
        m_d.dette.release();
    }

private:
    Diario& m_d;
};

} // namespace

class TestVoce : public QObject
{
    Q_OBJECT

private slots:
    // A whole practice in each mode, every operation on the extremes of a range: the question as it
    // appears, the verdict, the question again on request, and the end-of-practice question. Each sentence
    // is handed over at once: the one still being said is cut short.
    void praticaIntera_data()
    {
        QTest::addColumn<int>("modo");
        for (int m = 0; m < int(kModi.size()); ++m)
            QTest::addRow("%s", kModi[std::size_t(m)].voce) << m;
    }
    void praticaIntera()
    {
        QFETCH(int, modo);
        const Modo& m = kModi[std::size_t(modo)];
        VoceFinta voce;
        LettoreVoce lettore(voce);
        QStringList atteso;
        Modulo1 r;
        for (int k = 1; k <= kOperazioniPerPratica; ++k) {
            const Coppia& c = kCoppie[std::size_t(k - 1) % std::size(kCoppie)];
            const int forma = int(m.formaMin + (k - 1) % (m.formaMax - m.formaMin + 1));
            r.NumeroOperazione = k;
            r.Addendo1 = c.a1;
            r.Addendo2 = c.a2;
            r.Forma = std::int16_t(forma);
            r.Somma = std::int16_t(forma == 1 ? c.a1 + c.a2 : c.a2);
            lettore.domandaMostrata(r);
            atteso << attesa(c, forma);
            if (k % 7 == 0) { // the repeat key, before the answer
                lettore.domandaRipetuta(r);
                atteso << attesa(c, forma);
            }
            const bool esatta = k % 3 != 0;
            lettore.rispostaGiudicata(r, esatta, esatta ? kEsatto : kErrato);
            atteso << (esatta ? QStringLiteral("Esatto") : QStringLiteral("Errato"));
            if (k % 5 == 0) { // the repeat key after the check says the question, not the verdict
                lettore.domandaRipetuta(r);
                atteso << attesa(c, forma);
            }
            if (k % 2 == 0)
                voce.finisci();
        }
        lettore.testoMostrato("Hai eseguito 4 esercizi.      \r\rVuoi visualizzare le operazioni eseguite?\r(Se "
                              "rispondi NO l'esercizio sar\u00e0 perso)");
        atteso << QStringLiteral("Hai eseguito quattro esercizi. Vuoi visualizzare le operazioni eseguite? (Se "
                                 "rispondi no l'esercizio sarà perso)");
        lettore.testoMostrato("OTTIMO");
        atteso << QStringLiteral("Ottimo");
        QCOMPARE(detto(voce.frasi), atteso);
        // Every sentence handed over while the one before was still being said cut it short.
        const std::size_t finite = kOperazioniPerPratica / 2;
        QCOMPARE(voce.interrotte.size(), voce.frasi.size() - 1 - finite);
        QCOMPARE(QString::fromStdString(voce.interrotte.back()), atteso.at(atteso.size() - 2));
    }

    // Nothing to say is not said: a shape the modes never draw, a question asked again before any.
    void nienteDaDire()
    {
        VoceFinta voce;
        LettoreVoce lettore(voce);
        Modulo1 r;
        lettore.domandaRipetuta(r);
        lettore.domandaMostrata(r); // shape 0
        lettore.testoMostrato("\r  ");
        QVERIFY(voce.frasi.empty());
    }

    void sceltaVoce_data()
    {
        QTest::addColumn<QStringList>("nomi");
        QTest::addColumn<QStringList>("lingue");
        QTest::addColumn<int>("scelta");
        QTest::addRow("varianti prima") << QStringList{"Italian+Adam", "Italian+Annie", "Italian", "English"}
                                        << QStringList{"it_IT", "it_IT", "it_IT", "en_GB"} << 2;
        QTest::addRow("voce semplice prima")
            << QStringList{"Italian", "Italian+Adam"} << QStringList{"it_IT", "it_IT"} << 0;
        QTest::addRow("altro nome senza variante") << QStringList{"Italian+Adam", "english", "paola", "Italian+Annie"}
                                                   << QStringList{"it_IT", "en_US", "it_IT", "it_IT"} << 2;
        QTest::addRow("solo varianti") << QStringList{"Italian+Adam", "Italian+Annie"} << QStringList{"it_IT", "it_CH"}
                                       << 0;
        QTest::addRow("nome italiano, lingua no")
            << QStringList{"Italian", "French"} << QStringList{"en_US", "fr_FR"} << -1;
        QTest::addRow("nessuna") << QStringList{} << QStringList{} << -1;
    }
    void sceltaVoce()
    {
        QFETCH(QStringList, nomi);
        QFETCH(QStringList, lingue);
        QFETCH(int, scelta);
        QList<VoceDisponibile> voci;
        for (int i = 0; i < nomi.size(); ++i)
            voci.append({nomi.at(i), QLocale(lingue.at(i))});
        QCOMPARE(sceltaVoceItaliana(voci), scelta);
    }

    // While a screen reader runs the module is never loaded and nothing is said; without one a module that
    // cannot be loaded means silence, asked for once.
    void lettoreDiSchermo()
    {
        int domande = 0;
        VoceDaModulo conLettore(QStringLiteral(NUMERELLA_MODULO_VOCE), 0, [&] {
            ++domande;
            return true;
        });
        conLettore.pronuncia("Quanto fa sette pi\u00f9 cinque?");
        conLettore.pronuncia("Esatto");
        QCOMPARE(domande, 1);
        QVERIFY(!conLettore.moduloProvato());
        QVERIFY(!conLettore.attiva());

        VoceDaModulo senzaModulo(QStringLiteral("/non/esiste/numerella_voce.so"), 0, [] { return false; });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^numerella: module not loaded")));
        senzaModulo.pronuncia("Esatto");
        senzaModulo.pronuncia("Errato");
        QVERIFY(senzaModulo.moduloProvato());
        QVERIFY(!senzaModulo.attiva());
    }

    // The voice is made and speaks on a thread of its own. The sentences handed over while it is being made
    // are not queued: only the latest is said once it is ready; later ones are said in turn. It is destroyed
    // on its thread.
    void filoProprio()
    {
        Diario d;
        QSemaphore via;
        auto voce = std::make_unique<VoceInFilo>([&]() -> std::unique_ptr<Voce> {
            via.acquire(); // the engine being made
            return std::make_unique<VoceDiario>(d);
        });
        voce->pronuncia("uno");
        voce->pronuncia("due");
        voce->pronuncia("tre");
        via.release();
        QVERIFY(d.dette.tryAcquire(1, 30000));
        voce->pronuncia("quattro");
        QVERIFY(d.dette.tryAcquire(1, 30000));
        voce.reset();
        QCOMPARE(d.frasi, (QStringList{"tre", "quattro"}));
        QVERIFY(d.fatta && d.fatta != QThread::currentThread());
        QCOMPARE(d.distrutta, d.fatta);
    }

    // Closed while the engine is still being made: the thread is joined once the voice is made, the voice
    // is destroyed on its thread, and the sentence handed over is never said.
    void chiusaMentreNasce()
    {
        Diario d;
        QSemaphore iniziata;
        auto voce = std::make_unique<VoceInFilo>([&]() -> std::unique_ptr<Voce> {
            iniziata.release();
            // Still being made when the voice is closed: done only once the closing has begun.
            while (!QThread::currentThread()->isInterruptionRequested())
                QThread::msleep(1);
            return std::make_unique<VoceDiario>(d);
        });
        voce->pronuncia("Quanto fa sette pi\u00f9 cinque?");
        QVERIFY(iniziata.tryAcquire(1, 30000));
        voce.reset();
        QVERIFY(d.frasi.isEmpty());
        QVERIFY(d.fatta && d.fatta != QThread::currentThread());
        QCOMPARE(d.distrutta, d.fatta);
    }

    // Closed while the engine is still being made, or while it speaks, and neither ends: the closing
    // returns while the engine still holds the thread and leaves it to end on its own once the engine is
    // done, the voice destroyed there and the sentence never said.
    void chiusaSenzaAttendere_data()
    {
        QTest::addColumn<bool>("parlando");
        QTest::addRow("mentre nasce") << false;
        QTest::addRow("mentre parla") << true;
    }
    void chiusaSenzaAttendere()
    {
        QFETCH(bool, parlando);
        // Shared with the voice's thread, which may outlive this test's closing of the voice.
        struct Stato
        {
            QSemaphore iniziata, via, distrutta;
            QMutex mutex;
            QThread* fatta = nullptr;
            QThread* morta = nullptr;
            QStringList frasi;
        };
        class VoceLenta : public Voce
        {
        public:
            VoceLenta(std::shared_ptr<Stato> s, bool parlando) : m_s(std::move(s)), m_parlando(parlando)
            {
                QMutexLocker b(&m_s->mutex);
                m_s->fatta = QThread::currentThread();
            }
            ~VoceLenta() override
            {
                {
                    QMutexLocker b(&m_s->mutex);
                    m_s->morta = QThread::currentThread();
                }
                m_s->distrutta.release();
            }
            void pronuncia(const std::string& frase) override
            {
                if (m_parlando) { // a sentence that does not end until it is let go
                    m_s->iniziata.release();
                    m_s->via.acquire();
                }
                QMutexLocker b(&m_s->mutex);
                m_s->frasi << QString::fromStdString(frase);
            }

        private:
            std::shared_ptr<Stato> m_s;
            bool m_parlando;
        };
        auto s = std::make_shared<Stato>();
        auto voce = std::make_unique<VoceInFilo>([s, parlando]() -> std::unique_ptr<Voce> {
            if (!parlando) { // the engine being made
                s->iniziata.release();
                s->via.acquire();
            }
            return std::make_unique<VoceLenta>(s, parlando);
        });
        voce->pronuncia("Quanto fa sette pi\u00f9 cinque?");
        QVERIFY(s->iniziata.tryAcquire(1, 30000));
        // Should the closing wait for the voice, the voice is let go after thirty seconds, so that the fault
        // fails the test instead of hanging it.
        QSemaphore chiusa;
        std::atomic<bool> lasciataDallaGuardia = false;
        std::thread guardia([&] {
            if (!chiusa.tryAcquire(1, 30000)) {
                lasciataDallaGuardia = true;
                s->via.release();
            }
        });
        voce.reset();
        // The closing is back while the engine still holds the voice's thread: the voice is not destroyed.
        const bool ancoraViva = s->distrutta.available() == 0;
        chiusa.release();
        guardia.join();
        s->via.release();
        QVERIFY(s->distrutta.tryAcquire(1, 30000));
        QVERIFY2(!lasciataDallaGuardia, "the closing waited for the voice");
        QVERIFY(ancoraViva);
        QMutexLocker b(&s->mutex);
        QVERIFY(s->fatta && s->fatta != QThread::currentThread());
        QCOMPARE(s->morta, s->fatta);
        if (!parlando)
            QVERIFY(s->frasi.isEmpty());
    }

    // AT-SPI's own flag, on a private session bus with the accessibility bus running: the voice sees a
    // screen reader exactly while the flag is on, and none without the accessibility bus.
    void statoAtSpi()
    {
        QDBusConnection sessione = QDBusConnection::sessionBus();
        if (!sessione.isConnected())
            QSKIP("no session bus (the test runs under dbus-run-session)");
        QVERIFY(!lettoreSchermoAttivo());
        const QString lanciatore = QStringLiteral("/usr/libexec/at-spi-bus-launcher");
        if (!QFileInfo::exists(lanciatore))
            QSKIP("at-spi-bus-launcher is missing (package at-spi2-core)");
        QDBusServiceWatcher osservatore(QStringLiteral("org.a11y.Bus"), sessione,
                                        QDBusServiceWatcher::WatchForRegistration);
        QSignalSpy registrato(&osservatore, &QDBusServiceWatcher::serviceRegistered);
        QProcess bus;
        bus.start(lanciatore, {QStringLiteral("--launch-immediately")});
        QVERIFY(bus.waitForStarted());
        QVERIFY(registrato.wait(30000));
        auto imposta = [&](bool acceso) {
            QDBusMessage m = QDBusMessage::createMethodCall(
                QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
            m << QStringLiteral("org.a11y.Status") << QStringLiteral("ScreenReaderEnabled")
              << QVariant::fromValue(QDBusVariant(acceso));
            return sessione.call(m).type() == QDBusMessage::ReplyMessage;
        };
        QVERIFY(imposta(true));
        QVERIFY(lettoreSchermoAttivo());
        QVERIFY(imposta(false));
        QVERIFY(!lettoreSchermoAttivo());
        bus.terminate();
        QVERIFY(bus.waitForFinished());
    }
};

QTEST_GUILESS_MAIN(TestVoce)
#include "test_voce.moc"
