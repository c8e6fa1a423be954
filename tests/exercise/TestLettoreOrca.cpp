// The pupil's windows as Orca speaks them (see con-orca): from the name on the start window to the first
// operations of a practice, answered with the keyboard alone. What Orca hands to speech is read from its
// debug file, sentence by sentence, and each step waits for the sentences it causes.
#include "Ambiente.h"
#include "platform/ServiziQt.h"
#include "windows/Finestre.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>
#include <memory>

using namespace numerella;

namespace {

// The sentences Orca has handed to speech so far, in order.
QStringList frasiDiOrca()
{
    QFile log(qEnvironmentVariable("NUMERELLA_ORCA_LOG"));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    // SPEECH OUTPUT: 'the sentence' followed by the voice's settings, when there are some.
    static const QRegularExpression riga(QStringLiteral("SPEECH OUTPUT: '(.*)'\\s*(?:\\{.*\\})?\\s*$"));
    QStringList frasi;
    for (const QByteArray& r : log.readAll().split('\n')) {
        const QRegularExpressionMatch m = riga.match(QString::fromUtf8(r));
        if (m.hasMatch())
            frasi << m.captured(1);
    }
    return frasi;
}

// A caption read letter by letter: four or more single letters in a row, each followed by a blank.
bool compitata(const QString& frase)
{
    static const QRegularExpression lettere(QStringLiteral("(?:^|\\s)(?:\\w\\s+){3,}\\w(?:\\s|$)"));
    return lettere.match(frase).hasMatch();
}

} // namespace

class TestLettoreOrca : public QObject
{
    Q_OBJECT
    std::unique_ptr<prova::Ambiente> env;
    int m_lette = 0; // sentences of the log already looked at

    template <class W = QWidget> W* in(const char* finestra, const char* nome) const
    {
        Finestra* f = env->finestre.caricata(QString::fromLatin1(finestra));
        return f ? f->findChild<W*>(QString::fromLatin1(nome)) : nullptr;
    }
    // The next question of range code 2 (addends 1..20 and 0..19) in the addends mode (shapes 2 and 3).
    void prepara(int a1, int a2, int forma)
    {
        env->caso.valori.push_back(prova::CasualeFinto::per(a1, 20, 1));
        env->caso.valori.push_back(prova::CasualeFinto::per(a2, 20, 0));
        env->caso.valori.push_back(prova::CasualeFinto::per(forma, 2, 2));
    }
    // The sentences said since the last call: waits until one of them contains `atteso` (case-insensitive),
    // and returns them all.
    QStringList nuoveFrasi(const QString& atteso)
    {
        QStringList nuove;
        const bool detto = QTest::qWaitFor(
            [&] {
                nuove = frasiDiOrca().mid(m_lette);
                return nuove.join(u'\n').contains(atteso, Qt::CaseInsensitive);
            },
            120000);
        m_lette += int(nuove.size());
        if (!detto)
            qWarning().noquote() << "Orca never said" << atteso << "- it said:" << nuove;
        return nuove;
    }
    static QWidget* fuoco() { return QApplication::focusWidget(); }
    static void premi(Qt::Key tasto) { QTest::keyClick(fuoco(), tasto); }

private slots:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("NUMERELLA_ORCA_LOG"), "run under con-orca");
        preparaApplicazione();
        QVERIFY2(QTest::qWaitFor([] { return QAccessible::isActive(); }, 20000),
                 "the AT-SPI bridge never became active (is the accessibility bus running?)");
        m_lette = int(frasiDiOrca().size());
        env = std::make_unique<prova::Ambiente>();
        dichiaraFinestre(env->finestre);
    }
    void cleanupTestCase()
    {
        // The whole transcript, for the reader of the test's output.
        qInfo().noquote() << "Orca said:\n " + frasiDiOrca().join(QStringLiteral("\n "));
        QCOMPARE(env->messaggi.problemi(), QString());
        env.reset();
    }

    // The start window: the name box, then the ranges by their words.
    void finestraIniziale()
    {
        env->finestre.carica(QStringLiteral("frmSfondo"));
        auto* inizio = env->finestre.caricata(QStringLiteral("FrmInizio"));
        QVERIFY(inizio && QTest::qWaitForWindowActive(inizio));
        QVERIFY(nuoveFrasi(QStringLiteral("Nome")).join(u' ').contains(QStringLiteral("Nome")));
        QTest::keyClicks(fuoco(), QStringLiteral("Anna"));
        in<QComboBox>("FrmInizio", "Combo1")->setCurrentIndex(1); // the addends
        premi(Qt::Key_Return);
        QCOMPARE(fuoco(), in("FrmInizio", "Command1"));
        const QStringList frasi = nuoveFrasi(QStringLiteral("NUMERO MAX DA 1 A 10"));
        QVERIFY2(frasi.join(u' ').contains(QStringLiteral("NUMERO MAX DA 1 A 10")), qPrintable(frasi.join(u'|')));
        for (const QString& f : frasi)
            QVERIFY2(!compitata(f), qPrintable(f));
    }

    // The first operations of the practice: each question as a sentence with its numbers when the focus
    // lands in the answer box, each verdict as a word after the answer, no caption letter by letter.
    void primeOperazioni()
    {
        struct Passo
        {
            int a1, a2, forma;
            const char* domanda;
            const char* risposta;
            const char* esito;
        };
        const Passo passi[] = {
            {3, 4, 2, "Quale numero più 3 fa 7?", "4", "Esatto"},
            {12, 5, 3, "12 più quale numero fa 17?", "6", "Errato"},
            {9, 9, 3, "9 più quale numero fa 18?", "9", "Esatto"},
        };
        // Every step is taken even after a fault, so that the transcript shows the whole way.
        QStringList mancanze;
        const auto controlla = [&](bool vero, const QString& cosa) {
            if (!vero)
                mancanze << cosa;
        };
        premi(Qt::Key_Tab); // to the second range, 1 to 20
        QCOMPARE(fuoco(), in("FrmInizio", "Command2"));
        nuoveFrasi(QStringLiteral("20"));
        prepara(passi[0].a1, passi[0].a2, passi[0].forma);
        premi(Qt::Key_Return);
        Finestra* esercizio = env->finestre.caricata(QStringLiteral("FrmOperativoMeno"));
        QVERIFY(esercizio && QTest::qWaitForWindowActive(esercizio));
        for (std::size_t k = 0; k < std::size(passi); ++k) {
            const Passo& p = passi[k];
            const QString domanda = QString::fromUtf8(p.domanda);
            QCOMPARE(fuoco(), in("FrmOperativoMeno", "TxtRisultato"));
            const QStringList prima = nuoveFrasi(domanda);
            controlla(prima.join(u' ').contains(domanda),
                      QStringLiteral("no question %1 in: %2").arg(domanda, prima.join(u'|')));

            QTest::keyClicks(fuoco(), QString::fromLatin1(p.risposta));
            if (k + 1 < std::size(passi))
                prepara(passi[k + 1].a1, passi[k + 1].a2, passi[k + 1].forma);
            premi(Qt::Key_Return);
            QCOMPARE(fuoco(), in("FrmOperativoMeno", "CmdOperazione"));
            const QString esito = QString::fromLatin1(p.esito);
            const QStringList dopo = nuoveFrasi(QStringLiteral("sottrazione"));
            controlla(dopo.join(u' ').contains(esito),
                      QStringLiteral("no verdict %1 in: %2").arg(esito, dopo.join(u'|')));
            for (const QString& f : prima + dopo)
                controlla(!compitata(f), QStringLiteral("spelled out: ") + f);
            if (k + 1 < std::size(passi))
                premi(Qt::Key_Return);
        }
        QVERIFY2(mancanze.isEmpty(), qPrintable(mancanze.join(u'\n')));
    }
};

QTEST_MAIN(TestLettoreOrca)
#include "TestLettoreOrca.moc"
