// The certificate: its texts, the grade, the print button and the ways out.
#include "Ambiente.h"
#include "platform/Aspetto.h"
#include "platform/ServiziQt.h"
#include "windows/reports/FrmAttestato.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace numerella;
using namespace numerella::prova;

// Tests of the certificate window. init gives each test a fresh Ambiente, and cleanup fails the
// test if the recording message boxes noted any problem.
class TestFrmAttestato : public QObject
{
    Q_OBJECT
    std::unique_ptr<Ambiente> env;

    // Loads the window and calls the activation handler by hand. The texts and the grade are only
    // worked out on activation.
    FrmAttestato* apri()
    {
        auto* w = env->finestre.carica<FrmAttestato>(QStringLiteral("FrmAttestato"));
        w->Form_Activate();
        return w;
    }
    // The named label must exist: findChild gives null otherwise.
    static QString testo(QWidget* w, const char* nome) { return w->findChild<QLabel*>(nome)->text(); }
    static QPushButton* pulsante(QWidget* w, const char* nome) { return w->findChild<QPushButton*>(nome); }
    // Sets only the count of right answers and the count of operations, from which the grade is
    // worked out. In these tests 38/40 gives OTTIMO, 32/40 DISTINTO, 30/40 and 7/10 BUONO, and
    // 19/40 Non classificato.
    void pratica(int esatte, int operazioni)
    {
        env->scheda.TotaleEsatte = std::int16_t(esatte);
        env->scheda.NumeroOperazione = operazioni;
    }

private slots:
    void initTestCase() { preparaApplicazione(); }
    // The name is typed in mixed case so the shown form can be told apart from the recorded one.
    // The range 1 to 10 feeds the second objective line.
    void init()
    {
        env = std::make_unique<Ambiente>();
        env->registra<FrmAttestato>(QStringLiteral("FrmAttestato"));
        env->scheda.NomeAlunno = "aBC dEF";
        env->scheda.NumeroMin = 1;
        env->scheda.NumeroMax = 10;
        env->scheda.TestoModo = "Modo registrato";
    }
    // The messages are checked before the environment is dropped, so an unexpected box fails the
    // test that raised it.
    void cleanup()
    {
        QVERIFY2(env->messaggi.problemi().isEmpty(), qPrintable(env->messaggi.problemi()));
        env.reset();
    }

    // With 38 of 40 the grade is 9 and the judgement OTTIMO. The double spaces inside lblMotivo
    // and lblObiettivo2 must be kept as shown.
    void iTestiDellAttestato()
    {
        pratica(38, 40);
        FrmAttestato* w = apri();
        QCOMPARE(testo(w, "lblNome"), QStringLiteral("Abc def"));
        // Only shown so: the record keeps the name as typed.
        QCOMPARE(env->scheda.NomeAlunno, std::string("aBC dEF"));
        QCOMPARE(testo(w, "lblMotivo"), QStringLiteral("per aver  conseguito l'obiettivo"));
        QCOMPARE(testo(w, "lblObiettivo1"), QStringLiteral("Saper eseguire le numerella.1"));
        QCOMPARE(testo(w, "lblObiettivo2"), QStringLiteral(" Numeri da  1 a 10"));
        QCOMPARE(testo(w, "lblRapporto"), QStringLiteral("OTTIMO"));
        QCOMPARE(testo(w, "lblPerche"), QStringLiteral("Per aver dato 38 risposte esatte su 40"));
        QCOMPARE(testo(w, "lblData"), QStringLiteral("Data        11/12/26"));
        QCOMPARE(env->scheda.Voto, std::int16_t(9));
        QCOMPARE(env->scheda.Giudizio, std::string("OTTIMO"));
        // Frame2's place and size are compared in twips.
        QCOMPARE(geometriaTwips(w->findChild<QWidget*>("Frame2")), QRect(2955, 465, 6090, 8460));
        QCOMPARE(w->area()->size(), QSize(800, 600));
        QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(pulsante(w, "Command2")->isEnabled());
    }

    // Showing the window makes it the active window, which works the certificate out: no code path
    // calls the activation handler by hand.
    void mostrarlaLoCompila()
    {
        // Opened with mostra, not carica, so no activation is called by hand. QTRY waits for the
        // activation to arrive through the event loop.
        pratica(30, 40);
        Finestra* w = env->finestre.mostra(QStringLiteral("FrmAttestato"));
        QVERIFY(w);
        QTRY_COMPARE(testo(w, "lblNome"), QStringLiteral("Abc def"));
        QCOMPARE(testo(w, "lblRapporto"), QStringLiteral("BUONO"));
        // Back to the front after more answers: worked out again.
        pratica(32, 40);
        // Another top-level window takes the activation, so that showing the certificate again is
        // a new activation. That activation works out the grade again: 32 of 40 gives DISTINTO.
        auto* altra = new QWidget(w);
        altra->setWindowFlags(Qt::Window);
        altra->show();
        altra->activateWindow();
        QTRY_VERIFY(altra->isActiveWindow());
        env->finestre.mostra(QStringLiteral("FrmAttestato"));
        QTRY_COMPARE(testo(w, "lblRapporto"), QStringLiteral("DISTINTO"));
    }

    // Each row gives the name as typed, the name as shown and the length in characters of the name
    // shown.
    void ilNome_data()
    {
        QTest::addColumn<QString>("scritto");
        QTest::addColumn<QString>("atteso");
        QTest::addColumn<int>("lunghezza");
        QTest::addRow("dopo uno spazio resta minuscolo") << "aBC dEF"
                                                         << "Abc def" << 7;
        QTest::addRow("una lettera") << "x"
                                     << "X" << 1;
        QTest::addRow("accentata") << "élia"
                                   << "Élia" << 4;
        // One character each: the name keeps its length and stays the same at the next activation.
        QTest::addRow("esse tedesca") << "ßANNA"
                                      << "ßanna" << 5;
        QTest::addRow("vuoto") << ""
                               << "" << 0;
        // A name is text, never markup.
        QTest::addRow("segni di markup") << "<b>ada</b>"
                                         << "<b>ada</b>" << 10;
    }
    // The shown name must be plain text, and the recorded name must be left as typed. The length
    // is counted in UCS-4 code points. So ß staying one character, not becoming two, keeps "ßANNA"
    // at 5.
    void ilNome()
    {
        QFETCH(QString, scritto);
        QFETCH(QString, atteso);
        QFETCH(int, lunghezza);
        env->scheda.NomeAlunno = scritto.toStdString();
        pratica(5, 10);
        FrmAttestato* w = apri();
        QCOMPARE(testo(w, "lblNome"), atteso);
        QCOMPARE(w->findChild<QLabel*>("lblNome")->textFormat(), Qt::PlainText);
        QCOMPARE(QString::fromStdString(env->scheda.NomeAlunno), scritto);
        // Each character into one: the name shown keeps the length of the name typed.
        QCOMPARE(long(testo(w, "lblNome").toUcs4().size()), long(lunghezza));
    }

    // The mode line is the caption recorded at the last range choice; reading it opens no other window.
    void ilModo()
    {
        // 7 of 10 gives BUONO. Changing TestoModo and activating again updates lblObiettivo3.
        // caricate() proves that only the certificate window was loaded.
        pratica(7, 10);
        FrmAttestato* w = apri();
        QCOMPARE(testo(w, "lblObiettivo3"), QStringLiteral("Modo registrato"));
        QCOMPARE(testo(w, "lblRapporto"), QStringLiteral("BUONO"));
        env->scheda.TestoModo = " Calcola gli addendi";
        w->Form_Activate();
        QCOMPARE(testo(w, "lblObiettivo3"), QStringLiteral(" Calcola gli addendi"));
        QCOMPARE(env->finestre.caricate(), QStringList{QStringLiteral("FrmAttestato")});
    }

    // 19 of 40 turns the print button off with its caption changed. A later activation with 30 of
    // 40 changes the grade to BUONO but never turns the button back on. Enter sent to the window
    // then prints no document.
    void nonStampabileResta()
    {
        pratica(19, 40);
        FrmAttestato* w = apri();
        QCOMPARE(testo(w, "lblRapporto"), QStringLiteral("Non classificato"));
        QPushButton* stampa = pulsante(w, "Command2");
        QVERIFY(!stampa->isEnabled());
        QCOMPARE(stampa->text(), QStringLiteral("ATTESTATO NON STAMPABILE"));
        pratica(30, 40);
        w->Form_Activate();
        QCOMPARE(testo(w, "lblRapporto"), QStringLiteral("BUONO"));
        QVERIFY(!stampa->isEnabled());
        QCOMPARE(stampa->text(), QStringLiteral("ATTESTATO NON STAMPABILE"));
        // Enter on a disabled print button prints nothing.
        QKeyEvent invio(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(w, &invio);
        QVERIFY(env->stampanti.documenti.isEmpty());
    }

    // With the print button off, the focus starts on "ESCI": an Enter by habit closes the certificate and
    // never ends the program.
    void nonStampabileIlFuocoSuEsci()
    {
        // Shown through mostra and waited for until it is active. The focus must land on CmdFine.
        // Enter there closes the certificate and leaves the immediate-end count at 0.
        pratica(19, 40);
        Finestra* w = env->finestre.mostra(QStringLiteral("FrmAttestato"));
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pulsante(w, "CmdFine")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(env->terminazione.subito, 0);
        QVERIFY(!env->finestre.caricata(QStringLiteral("FrmAttestato")));
    }

    // A screen reader reads the certificate's lines as they are shown.
    void unLettoreDiSchermoLeggeLAttestato()
    {
        // Each of the eight labels must have an accessible interface and text that is not empty.
        // Its accessible name must equal its shown text.
        pratica(38, 40);
        FrmAttestato* w = apri();
        for (const char* nome : {"lblNome", "lblMotivo", "lblObiettivo1", "lblObiettivo2", "lblObiettivo3",
                                 "lblRapporto", "lblPerche", "lblData"}) {
            auto* l = w->findChild<QLabel*>(nome);
            QAccessibleInterface* lettore = QAccessible::queryAccessibleInterface(l);
            QVERIFY2(lettore && !l->text().isEmpty(), nome);
            QCOMPARE(lettore->text(QAccessible::Name), l->text());
        }
        QCOMPARE(QAccessible::queryAccessibleInterface(w->findChild<QLabel*>("lblRapporto"))->text(QAccessible::Name),
                 QStringLiteral("OTTIMO"));
        QCOMPARE(QAccessible::queryAccessibleInterface(w->findChild<QLabel*>("lblNome"))->text(QAccessible::Name),
                 QStringLiteral("Abc def"));
    }

    // What a screen reader says as the focus lands on any of the three buttons: the certificate read from
    // top to bottom, with the grade; the print button by the caption it shows.
    void siLeggeQuandoArrivaIlFuoco_data()
    {
        // The rows cover a printable grade, a grade that is not printable, and an empty mode. With
        // an empty mode, the mode's clause is dropped from the description altogether.
        QTest::addColumn<int>("esatte");
        QTest::addColumn<QString>("modo"); // the mode chosen on the start window
        QTest::addColumn<QString>("stampa");
        QTest::addColumn<QString>("descrizione");
        QTest::addRow("ottimo") << 38 << "Modo registrato"
                                << "STAMPA  L'ATTESTATO "
                                << "ATTESTATO rilasciato a Abc def per aver conseguito l'obiettivo: Saper eseguire le "
                                   "numerella.1, Modo registrato, Numeri da 1 a 10, con la valutazione OTTIMO. Per "
                                   "aver dato 38 risposte esatte su 40. Data 11/12/26.";
        QTest::addRow("non classificato")
            << 19 << "Modo registrato"
            << "ATTESTATO NON STAMPABILE"
            << "ATTESTATO rilasciato a Abc def per aver conseguito l'obiettivo: Saper eseguire le numerella.1, Modo "
               "registrato, Numeri da 1 a 10, con la valutazione Non classificato. Per aver dato 19 risposte esatte su "
               "40. Data 11/12/26.";
        QTest::addRow("senza modo") << 38 << ""
                                    << "STAMPA  L'ATTESTATO "
                                    << "ATTESTATO rilasciato a Abc def per aver conseguito l'obiettivo: Saper eseguire "
                                       "le numerella.1, Numeri da 1 a 10, con la valutazione OTTIMO. Per aver dato 38 "
                                       "risposte esatte su 40. Data 11/12/26.";
    }
    // All three buttons carry the same description. Command2's caption and its accessible name are
    // both the print text for that grade.
    void siLeggeQuandoArrivaIlFuoco()
    {
        QFETCH(int, esatte);
        QFETCH(QString, modo);
        QFETCH(QString, stampa);
        QFETCH(QString, descrizione);
        env->scheda.TestoModo = modo.toStdString();
        pratica(esatte, 40);
        FrmAttestato* w = apri();
        for (const char* nome : {"Command2", "Command1", "CmdFine"}) {
            QAccessibleInterface* i = QAccessible::queryAccessibleInterface(pulsante(w, nome));
            QCOMPARE(i->text(QAccessible::Description), descrizione);
        }
        QCOMPARE(pulsante(w, "Command2")->text(), stampa);
        QCOMPARE(QAccessible::queryAccessibleInterface(pulsante(w, "Command2"))->text(QAccessible::Name), stampa);
    }

    void stampaSenzaIPulsanti_data()
    {
        QTest::addColumn<bool>("daTastiera");
        QTest::addRow("pulsante") << false;
        QTest::addRow("Invio") << true;
    }
    // The print is started either by the button's click or by Enter sent to the window. Either way
    // it gives one finished "Attestato" document of one image. The image shows no controls, and
    // the three buttons are visible again afterwards.
    void stampaSenzaIPulsanti()
    {
        QFETCH(bool, daTastiera);
        pratica(9, 10);
        FrmAttestato* w = apri();
        w->show();
        if (daTastiera) {
            QKeyEvent invio(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(w, &invio);
        } else {
            pulsante(w, "Command2")->click();
        }
        QCOMPARE(env->stampanti.documenti.size(), 1);
        const DocumentoFinto& d = *env->stampanti.documenti[0];
        QCOMPARE(d.cosa, QStringLiteral("Attestato"));
        QCOMPARE(d.immagini, 1);
        QVERIFY(d.finito);
        QCOMPARE(d.controlliVisibili[0], QStringList());
        for (const char* nome : {"Command2", "Command1", "CmdFine"})
            QVERIFY(pulsante(w, nome)->isVisible());
    }

    // CmdFine unloads the window without ending the program. Command1 raises the immediate-end
    // count to 1.
    void uscite()
    {
        pratica(9, 10);
        FrmAttestato* w = apri();
        w->show();
        pulsante(w, "CmdFine")->click();
        QVERIFY(!env->finestre.caricata(QStringLiteral("FrmAttestato")));
        QCOMPARE(env->terminazione.subito, 0);
        // Deletes the windows unloaded so far, so apri loads a fresh certificate and w no longer
        // points at the old one.
        Ambiente::eliminaScaricate();
        w = apri();
        pulsante(w, "Command1")->click();
        QCOMPARE(env->terminazione.subito, 1);
    }
};

QTEST_MAIN(TestFrmAttestato)
#include "TestFrmAttestato.moc"
