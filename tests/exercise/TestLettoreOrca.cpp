// The pupil's windows as Orca speaks them (see con-orca): from the name on the start window through the
// forty operations of a practice, answered with the keyboard alone, to the end box, the review and the
// certificate. What Orca hands to speech is read from its debug file. Orca takes the program's events one at
// a time, in order: after each step a new control of the background window takes an accessible name, a
// mark, and once Orca has taken the mark's event it has said all it says of the step.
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
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>
#include <memory>

using namespace numerella;

namespace {

// The longest wait for a step: Orca and the window manager share the machine with the program.
constexpr int kAttesa = 120000;

// The sentences Orca has handed to speech in that part of its log, in order; a sentence of several lines
// (a box's text) as one line. The log comes through a terminal, which ends its lines with CR LF.
QStringList frasiDi(const QString& log)
{
    // SPEECH OUTPUT: 'the sentence' followed by the voice's settings, when there are some, and the end of the line.
    static const QRegularExpression riga(QStringLiteral("SPEECH OUTPUT: '(.*?)'(?:\\{[^\r\n]*\\})?[ \t\r]*(?:\n|$)"),
                                         QRegularExpression::DotMatchesEverythingOption);
    QStringList frasi;
    for (auto m = riga.globalMatch(log); m.hasNext();) {
        const QString frase = m.next().captured(1);
        // The lines after the first are indented in the log.
        frasi << (frase.contains(u'\n') ? frase.simplified() : frase);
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
    // The real message boxes, which Orca reads: the end of a practice asks its question in one.
    MessaggiQt m_messaggi;
    std::unique_ptr<Servizi> m_servizi;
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
    // A window that opens is made active by the window manager, and Orca may hear of it after a mark set at
    // once: for such a step, the focus that the window gives (the control's accessible name) is waited for
    // first.
    QStringList detto(const QString& fuocoAtteso = {})
    {
        QString primaDelFuoco;
        if (!fuocoAtteso.isEmpty()) {
            const QRegularExpression fuoco(QStringLiteral("Dequeued focus: \\[[^]|]*\\| ") +
                                           QRegularExpression::escape(fuocoAtteso) + u']');
            if (!attendiNelLog(fuoco, primaDelFuoco, kAttesa))
                return {};
        }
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
        const QStringList frasi = frasiDi(primaDelFuoco + prima);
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
        m_servizi = std::make_unique<Servizi>(Servizi{env->pratica, env->orologio, env->caso, env->suono, m_messaggi,
                                                      env->cicalino, env->avviatore, env->stampanti, env->finestre,
                                                      "/cartella/del/programma"});
        env->finestre.impostaServizi(*m_servizi);
        dichiaraFinestre(env->finestre);
    }
    void cleanupTestCase()
    {
        // What Orca said, step by step, for the reader of the test's output.
        qInfo().noquote() << "Orca said:\n " + m_trascrizione.join(QStringLiteral("\n "));
        QCOMPARE(env->messaggi.problemi(), QString());
        env.reset();
    }

    // From the start window to the certificate: the name box and the ranges by their names, each question
    // as a sentence with its numbers as the focus lands in the answer box, each verdict as a word after the
    // answer, the last one with the end box before its text, the review's lines and the certificate as
    // sentences, no caption letter by letter. Every step is taken even after a fault, so that the
    // transcript shows the whole way.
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
        QStringList frasi = detto(QStringLiteral("Nome"));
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

        // The forty operations of a practice, shapes 2 and 3 of range 1 to 20, every fourth one wrong.
        struct Passo
        {
            int a1, a2, forma;
            bool giusta;
            QString domanda() const
            {
                return forma == 2 ? QStringLiteral("Quale numero più %1 fa %2?").arg(a1).arg(a1 + a2)
                                  : QStringLiteral("%1 più quale numero fa %2?").arg(a1).arg(a1 + a2);
            }
            QString risposta() const { return QString::number(giusta ? a2 : a2 + 1); }
            QString esito() const { return giusta ? QStringLiteral("Esatto") : QStringLiteral("Errato"); }
        };
        const auto passo = [](int k) { return Passo{(k * 7) % 10 + 1, (k * 3 + 4) % 10, 2 + k % 2, k % 4 != 1}; };
        constexpr int kOperazioni = 40;
        prepara(passo(0).a1, passo(0).a2, passo(0).forma);
        in<QAbstractButton>("FrmInizio", "Command2")->click();
        QTRY_VERIFY(env->finestre.caricata(QStringLiteral("FrmOperativoMeno")));
        QVERIFY(QTest::qWaitForWindowActive(env->finestre.caricata(QStringLiteral("FrmOperativoMeno")), kAttesa));
        for (int k = 0; k < kOperazioni; ++k) {
            const Passo p = passo(k);
            QCOMPARE(fuoco(), in("FrmOperativoMeno", "TxtRisultato"));
            frasi = detto(k == 0 ? QStringLiteral("Risultato") : QString());
            controlla(frasi.join(u' ').contains(p.domanda()), QStringLiteral("no question ") + p.domanda(), frasi);

            in<QLineEdit>("FrmOperativoMeno", "TxtRisultato")->setText(p.risposta());
            if (k + 1 < kOperazioni) {
                prepara(passo(k + 1).a1, passo(k + 1).a2, passo(k + 1).forma);
                in<QAbstractButton>("FrmOperativoMeno", "CmdVerifica")->click(); // Enter in the box
                // The tenth answer of an exercise leads to "Nuovo esercizio", the others to the next question.
                const char* seguente = (k + 1) % 10 == 0 ? "CmdEsercizio" : "CmdOperazione";
                QCOMPARE(fuoco(), in("FrmOperativoMeno", seguente));
                frasi = detto();
                controlla(frasi.join(u' ').contains(p.esito()), QStringLiteral("no verdict ") + p.esito(), frasi);
                in<QAbstractButton>("FrmOperativoMeno", seguente)->click();
                continue;
            }
            // The last answer: the end box comes over the window and takes the focus, and is answered "Sì"
            // once Orca has read it.
            QTimer::singleShot(0, this, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box || !QTest::qWaitForWindowActive(box, kAttesa)) {
                    mancanze << QStringLiteral("no end box");
                    return;
                }
                const QStringList detti = detto(QStringLiteral("Sì"));
                const QString tutto = detti.join(u' ');
                const qsizetype esito = tutto.indexOf(p.esito()), testo = tutto.indexOf(QStringLiteral("Hai eseguito"));
                controlla(esito >= 0 && testo > esito,
                          QStringLiteral("no verdict ") + p.esito() + QStringLiteral(" before the end box's text"),
                          detti);
                if (auto* si = box->findChild<QAbstractButton*>(QStringLiteral("Si")))
                    si->click();
            });
            in<QAbstractButton>("FrmOperativoMeno", "CmdVerifica")->click(); // Enter in the box
        }

        // "Sì": the review, read as the focus lands in it; then its button to the certificate.
        auto* rivista = env->finestre.caricata(QStringLiteral("FrmStampa"));
        QVERIFY(rivista && QTest::qWaitForWindowActive(rivista, kAttesa));
        frasi = detto(QStringLiteral("ESCI"));
        controlla(frasi.join(u' ').contains(QStringLiteral("Esercizi eseguiti. Operazione 1: ")) &&
                      frasi.join(u' ').contains(QStringLiteral("Operazione 40: ")),
                  QStringLiteral("no review"), frasi);
        in("FrmStampa", "Command2")->setFocus(Qt::TabFocusReason);
        frasi = detto();
        controlla(frasi.join(u' ').contains(QStringLiteral("Visualizza attestato")),
                  QStringLiteral("no certificate button"), frasi);
        in<QAbstractButton>("FrmStampa", "Command2")->click();
        auto* attestato = env->finestre.caricata(QStringLiteral("FrmAttestato"));
        QVERIFY(attestato && QTest::qWaitForWindowActive(attestato, kAttesa));
        frasi = detto(QStringLiteral("STAMPA  L'ATTESTATO "));
        controlla(frasi.join(u' ').contains(QStringLiteral("ATTESTATO rilasciato a Anna")) &&
                      frasi.join(u' ').contains(QStringLiteral("con la valutazione")),
                  QStringLiteral("no certificate"), frasi);
        QVERIFY2(mancanze.isEmpty(), qPrintable(mancanze.join(u'\n')));
    }
};

QTEST_MAIN(TestLettoreOrca)
#include "TestLettoreOrca.moc"
