// From start-up to the end of the first exercise with the program's real windows: a name, a mode and a
// range on the start window, then ten operations answered in the exercise window.
#include "Ambiente.h"
#include "platform/ServiziQt.h"
#include "windows/Finestre.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <memory>

using namespace numerella;

namespace {

struct Operazione
{
    int a1, a2, forma;
    // The expected answer: the sum in shape 1, otherwise a2, which shapes 2 and 3 hide. For
    // example, {3, 4, 2} shows " ? +  3 =  7" and expects 4.
    int esatta() const { return forma == 1 ? a1 + a2 : a2; }
    // The operation line of the log: the question in 12 characters, the answer in brackets right-aligned
    // in six, a star for a wrong answer, the seconds in three.
    QString riga(int risposta, int secondi) const
    {
        // Each number is padded to width 2, so every shape gives a 12-character question. For
        // example, {12, 5, 3} gives "12 +  ? = 17".
        const QString domanda = forma == 1   ? QStringLiteral("%1 + %2 =  ?").arg(a1, 2).arg(a2, 2)
                                : forma == 2 ? QStringLiteral(" ? + %1 = %2").arg(a1, 2).arg(a1 + a2, 2)
                                             : QStringLiteral("%1 +  ? = %2").arg(a1, 2).arg(a1 + a2, 2);
        // The chained arg calls fill %1, %2 and %3 in turn. For {12, 5, 3} answered 5 in 3
        // seconds, the line is "12 +  ? = 17   (5)   3 Tp".
        return domanda + QStringLiteral("%1%2%3 Tp")
                             .arg(QStringLiteral("(%1)").arg(risposta), 6)
                             .arg(risposta == esatta() ? QStringLiteral(" ") : QStringLiteral("*"))
                             .arg(secondi, 3);
    }
};

} // namespace

class TestPercorso : public QObject
{
    Q_OBJECT
    std::unique_ptr<prova::Ambiente> env;

    // Finds a loaded window by name, then a child of type W by object name. It gives null if
    // either is missing, so callers that dereference the result at once rely on that window being
    // loaded.
    template <class W = QWidget> W* in(const char* finestra, const char* nome) const
    {
        Finestra* f = env->finestre.caricata(QString::fromLatin1(finestra));
        return f ? f->findChild<W*>(QString::fromLatin1(nome)) : nullptr;
    }
    // Scripts the random values of the next question of range code 2 (addends 1..20 and 0..19) in the
    // addends mode (shapes 2 and 3).
    void prepara(const Operazione& o)
    {
        // Three values are queued for each question, so prepara must run before the click that
        // draws the question they are meant for.
        env->caso.valori.push_back(prova::CasualeFinto::per(o.a1, 20, 1));
        env->caso.valori.push_back(prova::CasualeFinto::per(o.a2, 20, 0));
        env->caso.valori.push_back(prova::CasualeFinto::per(o.forma, 2, 2));
    }

private slots:
    void initTestCase() { preparaApplicazione(); }
    void init()
    {
        // A fresh environment for each test keeps scripted values, the log, counters and windows
        // from carrying over between tests.
        env = std::make_unique<prova::Ambiente>();
        dichiaraFinestre(env->finestre);
    }
    void cleanup()
    {
        // Any problem reported to the message service during a test fails it here, before the
        // environment and its windows are destroyed.
        QCOMPARE(env->messaggi.problemi(), QString());
        env.reset();
    }

    void dallAvvioAlPrimoEsercizio()
    {
        // The shapes alternate 2 and 3, and {1, 0, 2} has a zero second addend.
        const Operazione operazioni[10] = {{3, 4, 2},  {12, 5, 3}, {1, 0, 2},  {9, 9, 3},  {7, 11, 2},
                                           {15, 2, 3}, {6, 6, 2},  {10, 8, 3}, {2, 17, 2}, {4, 13, 3}};
        // For {7, 11, 2}, the answer typed is 12 instead of 11.
        const int sbagliata = 4; // the fifth answer is wrong

        // Loading the background alone is enough: the start window is looked up as loaded right
        // after.
        env->finestre.carica(QStringLiteral("frmSfondo"));
        auto* nome = in<QLineEdit>("FrmInizio", "txtNome");
        QVERIFY(nome);
        QTest::keyClicks(nome, "Anna");
        QTest::keyClick(nome, Qt::Key_Return);
        // Index 1 is the addends mode, as the " Calcola gli addendi" heading checked below shows.
        in<QComboBox>("FrmInizio", "Combo1")->setCurrentIndex(1);
        // Queued before Command2, since that click draws the first question.
        prepara(operazioni[0]);
        in<QAbstractButton>("FrmInizio", "Command2")->click();

        Finestra* esercizio = env->finestre.caricata(QStringLiteral("FrmOperativoMeno"));
        QVERIFY(esercizio && esercizio->isVisible());
        // Waits for activation so that the key clicks sent later reach the answer box.
        QVERIFY(QTest::qWaitForWindowActive(esercizio));
        QCOMPARE(in<QLabel>("FrmOperativoMeno", "Label1")->text(), QStringLiteral(" Calcola gli addendi"));
        QCOMPARE(esercizio->area()->palette().color(QPalette::Window), QColor(200, 255, 255));
        QCOMPARE(in("FrmOperativoMeno", "CmdVerifica")->palette().color(QPalette::Button), QColor(200, 200, 255));
        QCOMPARE(QString::fromStdString(env->scheda.NomeAlunno), QStringLiteral("Anna"));

        auto* risposta = in<QLineEdit>("FrmOperativoMeno", "TxtRisultato");
        for (int k = 0; k < 10; ++k) {
            const Operazione& o = operazioni[k];
            // Checking the expected answer before typing shows that each scripted question was the
            // one drawn.
            QCOMPARE(QString::fromStdString(env->scheda.RispostaEsatta), QString::number(o.esatta()));
            const int data = k == sbagliata ? o.esatta() + 1 : o.esatta();
            // The fake clock moves on by 3 seconds, which is why each log line is compared with
            // riga(data, 3).
            env->orologio.ora += 3.0f; // three seconds to answer
            QTest::keyClicks(risposta, QString::number(data));
            QTest::keyClick(risposta, Qt::Key_Return);
            QCOMPARE(in<QLabel>("FrmOperativoMeno", "LblEsito")->text(),
                     k == sbagliata ? QStringLiteral("E R R A T O") : QStringLiteral("E S A T T O"));
            // Log lines are numbered from 1, so answer k goes on line k + 1.
            QCOMPARE(QString::fromStdString(env->scheda.ElencoOperazioni(k + 1)), o.riga(data, 3));
            // No question is queued after the tenth answer: the exercise ends there.
            if (k < 9) {
                prepara(operazioni[k + 1]);
                in<QAbstractButton>("FrmOperativoMeno", "CmdOperazione")->click();
            }
        }
        // Nine right answers and one wrong; the sound list also holds nine entries.
        QCOMPARE(long(env->scheda.EsatteEsercizio), 9L);
        QCOMPARE(int(env->scheda.ErrateEsercizio), 1);
        QCOMPARE(env->suono.suonati.size(), std::size_t(9));
        QVERIFY(!in("FrmOperativoMeno", "CmdEsercizio")->isHidden());
        QCOMPARE(in<QLabel>("FrmOperativoMeno", "LblIstruzione")->text(),
                 QStringLiteral("Clicca sul pulsante Nuovo esercizio"));
        // The start and background windows are still there behind it.
        QVERIFY(env->finestre.caricata(QStringLiteral("FrmInizio")));
        QVERIFY(env->finestre.caricata(QStringLiteral("frmSfondo")));
    }

    void nuovaSceltaAEsercizioAperto()
    {
        env->finestre.carica(QStringLiteral("frmSfondo"));
        auto* nome = in<QLineEdit>("FrmInizio", "txtNome");
        QTest::keyClicks(nome, "Ugo");
        QTest::keyClick(nome, Qt::Key_Return);
        in<QComboBox>("FrmInizio", "Combo1")->setCurrentIndex(1);
        // Shape 3 with addends 5 and 8: the answer is 8, as checked below.
        prepara({5, 8, 3});
        in<QAbstractButton>("FrmInizio", "Command2")->click();
        Finestra* esercizio = env->finestre.caricata(QStringLiteral("FrmOperativoMeno"));
        QVERIFY(esercizio);
        const QString numero1 = in<QLabel>("FrmOperativoMeno", "LblNumero1")->text();
        const QString numero2 = in<QLabel>("FrmOperativoMeno", "LblNumero2")->text();
        // Saved before the mode changes, so the question and log line can be compared afterwards.
        const std::string riga = env->scheda.ElencoOperazioni(1);

        // Back to the start window: the sum mode and the range 10..40, with the exercise window open.
        env->finestre.mostra(QStringLiteral("FrmInizio"));
        // Index 0 is the sum mode, and Command4 applies the choice to the open exercise.
        in<QComboBox>("FrmInizio", "Combo1")->setCurrentIndex(0);
        in<QAbstractButton>("FrmInizio", "Command4")->click();
        // The same window object is kept, not replaced by a newly loaded one.
        QCOMPARE(env->finestre.caricata(QStringLiteral("FrmOperativoMeno")), esercizio);
        QCOMPARE(in<QLabel>("FrmOperativoMeno", "Label1")->text(), QStringLiteral(" Calcola la somma"));
        QCOMPARE(esercizio->area()->palette().color(QPalette::Window), QColor(250, 250, 200));
        QCOMPARE(in("FrmOperativoMeno", "frmValutazione")->palette().color(QPalette::Window), QColor(240, 220, 150));
        // The operation on screen and the counters stay as they were.
        QCOMPARE(in<QLabel>("FrmOperativoMeno", "LblNumero1")->text(), numero1);
        QCOMPARE(in<QLabel>("FrmOperativoMeno", "LblNumero2")->text(), numero2);
        QCOMPARE(env->scheda.ElencoOperazioni(1), riga);
        QCOMPARE(long(env->scheda.NumeroOperazione), 1L);
        QCOMPARE(QString::fromStdString(env->scheda.RispostaEsatta), QStringLiteral("8"));

        // The next operation is drawn from the new range in the sum shape.
        auto* risposta = in<QLineEdit>("FrmOperativoMeno", "TxtRisultato");
        QTest::keyClicks(risposta, "8");
        QTest::keyClick(risposta, Qt::Key_Return);
        // Addends 12 and 7, so the sum checked below is 19 and the shape is 1.
        env->caso.valori.push_back(prova::CasualeFinto::per(12, 15, 5));
        env->caso.valori.push_back(prova::CasualeFinto::per(7, 15, 5));
        env->caso.valori.push_back(0.5f);
        in<QAbstractButton>("FrmOperativoMeno", "CmdOperazione")->click();
        QCOMPARE(int(env->scheda.Forma), 1);
        QCOMPARE(QString::fromStdString(env->scheda.RispostaEsatta), QStringLiteral("19"));
    }
};

QTEST_MAIN(TestPercorso)
#include "test_percorso.moc"
