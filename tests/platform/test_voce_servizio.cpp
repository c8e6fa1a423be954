// The voice through the real speech service: speech-dispatcher with espeak-ng, playing into the null sink of
// a private PulseAudio server whose monitor the test records (run by the con-voce launcher).
#include "platform/VoceDaModulo.h"
#include "platform/VoceInFilo.h"
#include "platform/VoceQt.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTest>
#include <QTextToSpeech>
#include <QTimer>
#include <functional>

using namespace numerella;

namespace {

constexpr int kCampioniAlSecondo = 16000;
constexpr int kCampioniPerQuadro = kCampioniAlSecondo / 50; // 20 ms
constexpr int kSoglia = 1000;                               // of 32767: well above any rounding noise
constexpr int kAttesaMassima = 60000;                       // ms; a bound for a failure, not a pause

// What the null sink plays, as 16-bit mono samples. The monitor yields samples only while something plays.
class Registrazione : public QObject
{
public:
    Registrazione()
    {
        m_parec.setProcessChannelMode(QProcess::SeparateChannels);
        connect(&m_parec, &QProcess::readyReadStandardOutput, this, &Registrazione::leggi);
        connect(&m_parec, &QProcess::readyReadStandardError, this, &Registrazione::leggiAvvisi);
    }
    ~Registrazione() override
    {
        m_parec.kill();
        m_parec.waitForFinished();
    }

    // Starts recording; pronta() is true once parec has its stream on the monitor.
    void avvia()
    {
        m_parec.start(QStringLiteral("parec"),
                      {QStringLiteral("-v"), QStringLiteral("--latency-msec=20"), QStringLiteral("-d"),
                       QStringLiteral("muto.monitor"), QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                       QStringLiteral("--rate=16000"), QStringLiteral("--channels=1")});
    }
    bool pronta() const { return m_avvisi.contains("Connected to device"); }
    QProcess& processo() { return m_parec; }
    // Seconds of sound (20 ms frames above the threshold) recorded so far.
    double secondiDiSuono() const
    {
        int rumorosi = 0;
        const auto* campioni = reinterpret_cast<const qint16*>(m_dati.constData());
        const qsizetype n = m_dati.size() / 2;
        for (qsizetype q = 0; q + kCampioniPerQuadro <= n; q += kCampioniPerQuadro) {
            int picco = 0;
            for (int i = 0; i < kCampioniPerQuadro; ++i)
                picco = std::max(picco, std::abs(int(campioni[q + i])));
            rumorosi += picco > kSoglia;
        }
        return rumorosi / 50.0;
    }

private:
    void leggi() { m_dati += m_parec.readAllStandardOutput(); }
    void leggiAvvisi() { m_avvisi += m_parec.readAllStandardError(); }

    QProcess m_parec;
    QByteArray m_dati;
    QByteArray m_avvisi;
};

// Runs the event loop until fatto() holds, woken by what the engine or the recording report.
bool attendi(const std::function<bool()>& fatto, QTextToSpeech* motore, Registrazione& registrazione)
{
    const QDeadlineTimer scadenza(kAttesaMassima);
    while (!fatto()) {
        if (scadenza.hasExpired())
            return false;
        QEventLoop ciclo;
        QTimer limite;
        limite.setSingleShot(true);
        QObject::connect(&limite, &QTimer::timeout, &ciclo, &QEventLoop::quit);
        QObject::connect(motore, &QTextToSpeech::stateChanged, &ciclo, &QEventLoop::quit);
        QObject::connect(&registrazione.processo(), &QProcess::readyReadStandardOutput, &ciclo, &QEventLoop::quit);
        QObject::connect(&registrazione.processo(), &QProcess::readyReadStandardError, &ciclo, &QEventLoop::quit);
        QObject::connect(&registrazione.processo(), &QProcess::finished, &ciclo, &QEventLoop::quit);
        limite.start(int(scadenza.remainingTime()));
        ciclo.exec();
    }
    return true;
}

// The real voice, made on the thread of a VoceInFilo, telling the test's thread (queued, through the
// receiver's thread) its engine's states and each sentence it hands to the engine.
class VoceRiferita : public Voce
{
public:
    VoceRiferita(QObject* ricevente, QList<QTextToSpeech::State>& stati, QStringList& frasi)
        : m_ricevente(ricevente), m_frasi(frasi)
    {
        if (QTextToSpeech* motore = m_voce.motore())
            QObject::connect(motore, &QTextToSpeech::stateChanged, ricevente,
                             [&stati](QTextToSpeech::State s) { stati << s; });
    }
    bool muta() const { return !m_voce.motore(); }
    void pronuncia(const std::string& frase) override
    {
        QMetaObject::invokeMethod(
            m_ricevente, [&frasi = m_frasi, f = QString::fromStdString(frase)] { frasi << f; }, Qt::QueuedConnection);
        m_voce.pronuncia(frase);
    }

private:
    VoceQt m_voce{0};
    QObject* m_ricevente;
    QStringList& m_frasi;
};

} // namespace

class TestVoceServizio : public QObject
{
    Q_OBJECT

private slots:
    // The teacher's check finds nothing missing, through the module itself.
    void diagnosi() { QCOMPARE(diagnosiVoce(QStringLiteral(NUMERELLA_MODULO_VOCE)), QString()); }

    // The question is said: the engine goes from Speaking to Ready and the sink plays sound.
    void dice()
    {
        Registrazione registrazione;
        registrazione.avvia();
        VoceQt voce(0);
        QTextToSpeech* motore = voce.motore();
        QVERIFY2(motore, "no Italian voice in the speech service");
        QVERIFY(attendi([&] { return registrazione.pronta(); }, motore, registrazione));

        QList<QTextToSpeech::State> stati;
        connect(motore, &QTextToSpeech::stateChanged, this, [&](QTextToSpeech::State s) { stati << s; });
        voce.pronuncia("Quanto fa sette pi\u00f9 cinque?");
        QVERIFY(attendi([&] { return stati.contains(QTextToSpeech::Speaking); }, motore, registrazione));
        QVERIFY(attendi([&] { return stati.constLast() == QTextToSpeech::Ready; }, motore, registrazione));
        QVERIFY2(attendi([&] { return registrazione.secondiDiSuono() >= 0.5; }, motore, registrazione),
                 qPrintable(QStringLiteral("%1 s of sound recorded").arg(registrazione.secondiDiSuono())));
    }

    // The voice on its own thread, handed a long sentence and then the question while its engine is still
    // being made: only the question reaches the engine, and it is heard.
    void inFiloSoloLUltima()
    {
        Registrazione registrazione;
        registrazione.avvia();
        QList<QTextToSpeech::State> stati;
        QStringList frasi;
        bool muta = false;
        VoceInFilo voce([&]() -> std::unique_ptr<Voce> {
            auto v = std::make_unique<VoceRiferita>(this, stati, frasi);
            muta = v->muta();
            return v;
        });
        voce.pronuncia("Hai eseguito quattro esercizi. Vuoi visualizzare le operazioni eseguite? Se rispondi no "
                       "l'esercizio sar\u00e0 perso. Hai eseguito quattro esercizi.");
        voce.pronuncia("Quanto fa sette pi\u00f9 cinque?");
        // The engine's states and the sentences come as queued calls: the test's loop takes them in.
        QVERIFY(QTest::qWaitFor([&] { return stati.contains(QTextToSpeech::Speaking); }, kAttesaMassima));
        QVERIFY(!muta);
        QVERIFY(QTest::qWaitFor(
            [&] { return stati.lastIndexOf(QTextToSpeech::Ready) > stati.indexOf(QTextToSpeech::Speaking); },
            kAttesaMassima));
        QCOMPARE(frasi, QStringList{QStringLiteral("Quanto fa sette pi\u00f9 cinque?")});
        QVERIFY(QTest::qWaitFor([&] { return registrazione.secondiDiSuono() >= 0.5; }, kAttesaMassima));
        QVERIFY2(registrazione.secondiDiSuono() < 3.0,
                 qPrintable(QStringLiteral("%1 s of sound recorded").arg(registrazione.secondiDiSuono())));
    }

    // The program closed while the module's voice is still making its engine: the voice is destroyed and its
    // thread joined, nothing hangs (the sanitizers watch the engine's end on its own thread).
    void chiusaMentreNasce()
    {
        for (int i = 0; i < 3; ++i) {
            VoceDaModulo voce(QStringLiteral(NUMERELLA_MODULO_VOCE), 0, [] { return false; });
            voce.pronuncia("Quanto fa sette pi\u00f9 cinque?");
            QVERIFY(voce.attiva());
        }
    }

    // A new sentence cuts the one being said short: a long sentence stopped as soon as it sounds, for a short
    // word, leaves far less sound than the long sentence alone (about seven seconds).
    void nuovaFraseInterrompe()
    {
        Registrazione registrazione;
        registrazione.avvia();
        VoceQt voce(0);
        QTextToSpeech* motore = voce.motore();
        QVERIFY(motore);
        QVERIFY(attendi([&] { return registrazione.pronta(); }, motore, registrazione));
        voce.pronuncia("Hai eseguito quattro esercizi. Vuoi visualizzare le operazioni eseguite? Se rispondi no "
                       "l'esercizio sar\u00e0 perso. Hai eseguito quattro esercizi.");
        QVERIFY(attendi([&] { return registrazione.secondiDiSuono() > 0; }, motore, registrazione));
        // From here on the word is said, then the voice is ready: after the long sentence if it was not cut.
        QList<QTextToSpeech::State> stati;
        connect(motore, &QTextToSpeech::stateChanged, this, [&](QTextToSpeech::State s) { stati << s; });
        voce.pronuncia("Esatto");
        QVERIFY(attendi([&] { return stati.contains(QTextToSpeech::Speaking); }, motore, registrazione));
        QVERIFY(
            attendi([&] { return stati.lastIndexOf(QTextToSpeech::Ready) > stati.indexOf(QTextToSpeech::Speaking); },
                    motore, registrazione));
        QVERIFY2(registrazione.secondiDiSuono() < 3.0,
                 qPrintable(QStringLiteral("%1 s of sound recorded").arg(registrazione.secondiDiSuono())));
    }
};

QTEST_GUILESS_MAIN(TestVoceServizio)
#include "test_voce_servizio.moc"
