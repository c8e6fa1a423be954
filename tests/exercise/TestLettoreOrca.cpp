// The pupil's windows as Orca speaks them (see con-orca): from the name on the start window to the first
// operations of a practice, answered with the keyboard alone. What Orca hands to speech is read from its
// debug file. Orca takes the program's events one at a time, in order: after each step a new control of
// the background window takes an accessible name, a mark, and once Orca has taken the mark's event it has
// said all it says of the step.
#include "Ambiente.h"
#include "platform/ServiziQt.h"
#include "windows/Finestre.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QFile>
#include <QFileSystemWatcher>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>
#include <memory>

using namespace numerella;

namespace {

// The longest wait for a step: Orca and the window manager share the machine with the program.
constexpr int kAttesa = 120000;

// The sentences Orca has handed to speech in that part of its log, in order.
QStringList frasiDi(const QString& log)
{
    // SPEECH OUTPUT: 'the sentence' followed by the voice's settings, when there are some.
    static const QRegularExpression riga(QStringLiteral("SPEECH OUTPUT: '(.*)'\\s*(?:\\{.*\\})?\\s*$"));
    QStringList frasi;
    for (const QString& r : log.split(u'\n')) {
        const QRegularExpressionMatch m = riga.match(r);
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
    QFile m_log;
    QFileSystemWatcher m_osservatore; // tells each line Orca adds to its log
    QByteArray m_coda;                // what Orca has logged since the last step
    int m_segni = 0;
    QStringList m_trascrizione;

    // Waits, in an event loop that keeps answering Orca's questions at once, until Orca logs a line that
    // matches `preso`; gives what it logged before that line (and takes it off the queue), or nothing
    // with false when no such line comes within the time.
    bool attendiNelLog(const QRegularExpression& preso, QString& prima, int millisecondi)
    {
        QEventLoop ciclo;
        QTimer scadenza;
        scadenza.setSingleShot(true);
        connect(&scadenza, &QTimer::timeout, &ciclo, &QEventLoop::quit);
        connect(&m_osservatore, &QFileSystemWatcher::fileChanged, &ciclo, &QEventLoop::quit);
        scadenza.start(millisecondi);
        qsizetype esaminati = 0; // bytes of whole lines of the queue already looked at
        for (;;) {
            m_coda += m_log.readAll();
            // Whole lines only, each looked at once.
            const qsizetype fine = m_coda.lastIndexOf('\n') + 1;
            if (fine > esaminati) {
                const QString righe = QString::fromUtf8(m_coda.mid(esaminati, fine - esaminati));
                const QRegularExpressionMatch m = preso.match(righe);
                if (m.hasMatch()) {
                    prima = QString::fromUtf8(m_coda.left(esaminati)) + righe.left(m.capturedStart());
                    m_coda = righe.mid(m.capturedEnd()).toUtf8() + m_coda.mid(fine);
                    return true;
                }
                esaminati = fine;
            }
            if (!scadenza.isActive())
                return false;
            ciclo.exec();
        }
    }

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
    // What Orca said of the steps since the last call, once it has taken them all (empty if it never
    // does within two minutes).
    QStringList detto()
    {
        const QString segno = QStringLiteral("segno %1").arg(++m_segni);
        // A new control each time: Orca reads an object's name when it takes the event, so an earlier
        // event of the same object would show the new name.
        auto* marca = new QWidget(env->finestre.caricata(QStringLiteral("frmSfondo")));
        marca->setAccessibleName(segno);
        const QRegularExpression preso(QStringLiteral("Dequeued object:property-change:accessible-name \\[[^]|]*\\| ") +
                                       segno + u']');
        QString prima;
        if (!attendiNelLog(preso, prima, kAttesa))
            return {};
        const QStringList frasi = frasiDi(prima);
        m_trascrizione << frasi << QStringLiteral("--");
        return frasi;
    }
    static QWidget* fuoco() { return QApplication::focusWidget(); }

private slots:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("NUMERELLA_ORCA_LOG"), "run under con-orca");
        preparaApplicazione();
        QVERIFY2(QTest::qWaitFor([] { return QAccessible::isActive(); }, 20000),
                 "the AT-SPI bridge never became active (is the accessibility bus running?)");
        m_log.setFileName(qEnvironmentVariable("NUMERELLA_ORCA_LOG"));
        QVERIFY(m_log.open(QIODevice::ReadOnly));
        m_log.readAll(); // what Orca said before the program started
        QVERIFY(m_osservatore.addPath(m_log.fileName()));
        env = std::make_unique<prova::Ambiente>();
        dichiaraFinestre(env->finestre);
    }
    void cleanupTestCase()
    {
        // What Orca said, step by step, for the reader of the test's output.
        qInfo().noquote() << "Orca said:\n " + m_trascrizione.join(QStringLiteral("\n "));
        QCOMPARE(env->messaggi.problemi(), QString());
        env.reset();
    }

    // From the start window to the first operations of a practice: the name box and the ranges by their
    // names, each question as a sentence with its numbers as the focus lands in the answer box, each
    // verdict as a word after the answer, no caption letter by letter. Every step is taken even after a
    // fault, so that the transcript shows the whole way.
    void unaPraticaConLaTastiera()
    {
        QStringList mancanze;
        const auto controlla = [&](bool vero, const QString& cosa, const QStringList& frasi) {
            if (!vero)
                mancanze << cosa + QStringLiteral(" in: ") + frasi.join(u'|');
            for (const QString& f : frasi)
                if (compitata(f))
                    mancanze << QStringLiteral("spelled out: ") + f;
        };
        env->finestre.carica(QStringLiteral("frmSfondo"));
        auto* inizio = env->finestre.caricata(QStringLiteral("FrmInizio"));
        QVERIFY(inizio && QTest::qWaitForWindowActive(inizio, kAttesa));
        QStringList frasi = detto();
        controlla(frasi.join(u' ').contains(QStringLiteral("Nome")), QStringLiteral("no name box"), frasi);

        // With a screen reader listening to the keyboard, Qt hands each key to it first over the bus and
        // delivers it once let through, which Orca, busy with the window's events, answers too late: the
        // pupil's keys are played by what they do (text into the box, the press of the focused button, the
        // focus moved on), which gives Orca the same events.
        in<QLineEdit>("FrmInizio", "txtNome")->setText(QStringLiteral("Anna"));
        in<QAbstractButton>("FrmInizio", "cmdAvanti")->click();
        QCOMPARE(fuoco(), in("FrmInizio", "Command1"));
        in<QComboBox>("FrmInizio", "Combo1")->setCurrentIndex(1); // the addends
        frasi = detto();
        controlla(frasi.join(u' ').contains(QStringLiteral("NUMERO MAX DA 1 A 10")), QStringLiteral("no range"), frasi);
        in("FrmInizio", "Command2")->setFocus(Qt::TabFocusReason); // to the second range, 1 to 20
        frasi = detto();
        controlla(frasi.join(u' ').contains(QStringLiteral("NUMERO MAX DA 1 A  20")), QStringLiteral("no range"),
                  frasi);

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
        prepara(passi[0].a1, passi[0].a2, passi[0].forma);
        in<QAbstractButton>("FrmInizio", "Command2")->click();
        QTRY_VERIFY(env->finestre.caricata(QStringLiteral("FrmOperativoMeno")));
        QVERIFY(QTest::qWaitForWindowActive(env->finestre.caricata(QStringLiteral("FrmOperativoMeno")), kAttesa));
        for (std::size_t k = 0; k < std::size(passi); ++k) {
            const Passo& p = passi[k];
            QCOMPARE(fuoco(), in("FrmOperativoMeno", "TxtRisultato"));
            const QString domanda = QString::fromUtf8(p.domanda);
            frasi = detto();
            controlla(frasi.join(u' ').contains(domanda), QStringLiteral("no question ") + domanda, frasi);

            in<QLineEdit>("FrmOperativoMeno", "TxtRisultato")->setText(QString::fromLatin1(p.risposta));
            if (k + 1 < std::size(passi))
                prepara(passi[k + 1].a1, passi[k + 1].a2, passi[k + 1].forma);
            in<QAbstractButton>("FrmOperativoMeno", "CmdVerifica")->click(); // Enter in the box
            QCOMPARE(fuoco(), in("FrmOperativoMeno", "CmdOperazione"));
            const QString esito = QString::fromLatin1(p.esito);
            frasi = detto();
            controlla(frasi.join(u' ').contains(esito), QStringLiteral("no verdict ") + esito, frasi);
            if (k + 1 < std::size(passi))
                in<QAbstractButton>("FrmOperativoMeno", "CmdOperazione")->click();
        }
        QVERIFY2(mancanze.isEmpty(), qPrintable(mancanze.join(u'\n')));
    }
};

QTEST_MAIN(TestLettoreOrca)
#include "TestLettoreOrca.moc"
