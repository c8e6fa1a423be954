// The review window and the print-out, on the recording printer.
#include "Ambiente.h"
#include "PraticaDiProva.h"
#include "platform/Aspetto.h"
#include "platform/ServiziQt.h"
#include "windows/reports/FrmAttestato.h"
#include "windows/reports/FrmStampa.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace numerella;
using namespace numerella::prova;

// Tests of the review window and its printed sheet. Each test gets a fresh Ambiente whose printer
// records documents. The certificate is registered as well, because Command2 opens it.
class TestFrmStampa : public QObject
{
    Q_OBJECT
    std::unique_ptr<Ambiente> env;

    // Fills slots 1 to n of the log and the four exercise times.
    void pratica(int n) { riempiPratica(env->scheda, n); }
    // carica loads the window. As contenutoCalcolatoUnaVolta shows, its lines are filled in once,
    // when loaded.
    FrmStampa* apri() { return env->finestre.carica<FrmStampa>(QStringLiteral("FrmStampa")); }
    static QLabel* label(QWidget* w, const QString& nome) { return w->findChild<QLabel*>(nome); }
    // Operation labels are named LblOp1 to LblOp40.
    static QLabel* op(QWidget* w, int k) { return label(w, QStringLiteral("LblOp%1").arg(k)); }

private slots:
    void initTestCase() { preparaApplicazione(); }
    void init()
    {
        env = std::make_unique<Ambiente>();
        env->registra<FrmStampa>(QStringLiteral("FrmStampa"));
        env->registra<FrmAttestato>(QStringLiteral("FrmAttestato"));
    }
    void cleanup()
    {
        QVERIFY2(env->messaggi.problemi().isEmpty(), qPrintable(env->messaggi.problemi()));
        env.reset();
    }

    // After ten answers, slots 11 to 40 stay empty but still carry the default Courier font at
    // 9.75 points. The fourth exercise has no time, so Label4 keeps the bare "Tempo totale:
    // sec.".
    void dopoDieciRisposte()
    {
        pratica(10);
        FrmStampa* w = apri();
        for (int k = 1; k <= 10; ++k)
            QCOMPARE(op(w, k)->text(), rigaDiProva(k));
        for (int k = 11; k <= 40; ++k) {
            QCOMPARE(op(w, k)->text(), QString());
            QCOMPARE(op(w, k)->font().family(), QStringLiteral("Courier"));
            QCOMPARE(op(w, k)->font().pointSizeF(), 9.75);
        }
        QCOMPARE(label(w, "Label1")->text(), QStringLiteral("Tempo totale:     57 sec."));
        QCOMPARE(label(w, "Label2")->text(), QStringLiteral("Tempo totale:     102 sec."));
        QCOMPARE(label(w, "Label4")->text(), QStringLiteral("Tempo totale:     sec."));
    }

    // The heading spelled letter by letter is read as its words; the screen shows it as it is.
    void intestazioneLetta()
    {
        // The heading is spaced letter by letter on screen, while its accessible name is the two
        // plain words.
        pratica(10);
        FrmStampa* w = apri();
        QCOMPARE(label(w, "Label5")->text(), QStringLiteral("E S E R C I Z I   E S E G U I T I "));
        QCOMPARE(QAccessible::queryAccessibleInterface(label(w, "Label5"))->text(QAccessible::Name),
                 QStringLiteral("Esercizi eseguiti"));
    }

    // What a screen reader says as the focus lands on any of the three buttons: the heading, each operation
    // line as a sentence, the exercise times and the font, all that the window shows; each line is also
    // named by its sentence. The screen shows the lines as they are.
    void siLeggeQuandoArrivaIlFuoco_data()
    {
        QTest::addColumn<QStringList>("righe");
        QTest::addColumn<QStringList>("fonts");
        QTest::addColumn<QStringList>("frasi");
        QTest::addColumn<QString>("descrizione");
        // Lines with "?" are the unknown being asked. A line without a bracketed answer, like the
        // fourth, is the question still under way.
        const QStringList righe{QStringLiteral(" 3 +  4 =  ?   (7)   4 Tp"),
                                QStringLiteral(" ? +  5 = 12   (6)*  3 Tp"),
                                QStringLiteral("12 +  ? = 17  (15)* 12 Tp"), QStringLiteral(" 9 +  ? = 18")};
        const QStringList frasi{QStringLiteral("3 più 4 fa quale numero, risposta 7, esatta, 4 secondi"),
                                QStringLiteral("Quale numero più 5 fa 12, risposta 6, errata, 3 secondi"),
                                QStringLiteral("12 più quale numero fa 17, risposta 15, errata, 12 secondi"),
                                QStringLiteral("9 più quale numero fa 18")};
        QTest::addRow("righe e domanda in corso")
            << righe << QStringList{"Courier New"} << frasi
            << "Esercizi eseguiti. Operazione 1: 3 più 4 fa quale numero, risposta 7, esatta, 4 secondi. "
               "Operazione 2: Quale numero più 5 fa 12, risposta 6, errata, 3 secondi. Operazione 3: 12 più quale "
               "numero fa 17, risposta 15, errata, 12 secondi. Operazione 4: 9 più quale numero fa 18. Primo "
               "esercizio, tempo totale 57 secondi. Secondo esercizio, tempo totale 102 secondi. Terzo esercizio, "
               "tempo totale 8 secondi. Font delle operazioni: Courier New.";
        // With only Arial there is no usable font. The description is reduced to the heading, and
        // no line is checked.
        QTest::addRow("senza font") << righe << QStringList{"Arial"} << QStringList{} << "Esercizi eseguiti.";
    }
    void siLeggeQuandoArrivaIlFuoco()
    {
        QFETCH(QStringList, righe);
        QFETCH(QStringList, fonts);
        QFETCH(QStringList, frasi);
        QFETCH(QString, descrizione);
        env->stampanti.fonts = fonts;
        // Fills as many slots as there are rows, taking slot k's text from row k - 1.
        riempiPratica(env->scheda, int(righe.size()), [&](int k) { return righe[k - 1]; });
        // Arial alone raises the missing-font box, which is expected here and answered Ok.
        if (fonts == QStringList{"Arial"})
            env->messaggi.aspetta(QStringLiteral("Devi installare il font Courier o il font Courier New"),
                                  Messaggi::SoloOk, QString(), Messaggi::Ok);
        FrmStampa* w = apri();
        // All three buttons carry the same description.
        for (const char* nome : {"Command1", "cmdStampaS", "Command2"}) {
            QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w->findChild<QPushButton*>(nome));
            QCOMPARE(i->text(QAccessible::Description), descrizione);
        }
        for (int k = 1; k <= frasi.size(); ++k) {
            QCOMPARE(op(w, k)->text(), righe[k - 1]);
            QCOMPARE(QAccessible::queryAccessibleInterface(op(w, k))->text(QAccessible::Name), frasi[k - 1]);
        }
    }

    // The forty labels make four columns of ten. x moves 2925 twips per column (180, 3105, 6030,
    // 8955), and y moves 450 per row, from 900 for row 1 to 4950 for row 10. Each label is 2895 by
    // 435 twips.
    void dopoQuarantaRisposteLaGriglia()
    {
        pratica(40);
        FrmStampa* w = apri();
        const struct
        {
            int k, x, y;
        } posti[] = {{1, 180, 900}, {10, 180, 4950}, {11, 3105, 900}, {21, 6030, 900}, {40, 8955, 4950}};
        for (const auto& p : posti) {
            QCOMPARE(op(w, p.k)->text(), rigaDiProva(p.k));
            QCOMPARE(geometriaTwips(op(w, p.k)), QRect(p.x, p.y, 2895, 435));
        }
        // A screen reader reads each line as it is shown, and what the label is in its description.
        for (int k : {1, 10, 11, 40}) {
            QAccessibleInterface* lettore = QAccessible::queryAccessibleInterface(op(w, k));
            QVERIFY(lettore);
            QCOMPARE(lettore->text(QAccessible::Name), rigaDiProva(k));
            QCOMPARE(lettore->text(QAccessible::Description), QStringLiteral("Operazione %1").arg(k));
        }
    }

    // Forty-five operations and a filled slot 41 still show and print only forty. The print is 1
    // heading + 40 lines + 4 times = 45.
    void oltreQuarantaMostraLeQuaranta()
    {
        pratica(40);
        env->scheda.NumeroOperazione = 45;
        env->scheda.ElencoOperazioni(41) = "oltre";
        FrmStampa* w = apri();
        QCOMPARE(op(w, 40)->text(), rigaDiProva(40));
        w->stampa();
        QCOMPARE(env->stampanti.documenti.last()->righe.size(), 1 + 40 + 4);
    }

    // Courier New is chosen first, at 9 points bold, and Courier next, at 10 points plain. Names
    // must match exactly: "courier new" and "Courier New " don't count, so the last row falls back
    // to Courier.
    void sceltaDelFont_data()
    {
        QTest::addColumn<QStringList>("fonts");
        QTest::addColumn<QString>("trovato");
        QTest::addColumn<double>("punti");
        QTest::addColumn<bool>("grassetto");
        QTest::addRow("Courier New") << QStringList{"Arial", "Courier New"} << "Courier New" << 9.0 << true;
        QTest::addRow("Courier") << QStringList{"Courier", "Times"} << "Courier" << 10.0 << false;
        QTest::addRow("il primo dei due") << QStringList{"Courier New", "Courier"} << "Courier New" << 9.0 << true;
        QTest::addRow("nome esatto") << QStringList{"courier new", "Courier New ", "Courier"} << "Courier" << 10.0
                                     << false;
    }
    // Slot 4 is beyond the three answers and keeps the default Courier. Every printed line must
    // use the font found.
    void sceltaDelFont()
    {
        QFETCH(QStringList, fonts);
        QFETCH(QString, trovato);
        QFETCH(double, punti);
        QFETCH(bool, grassetto);
        env->stampanti.fonts = fonts;
        pratica(3);
        FrmStampa* w = apri();
        QCOMPARE(label(w, "Label6")->text(), trovato);
        QCOMPARE(op(w, 3)->font().family(), trovato);
        QCOMPARE(op(w, 3)->font().pointSizeF(), punti);
        QCOMPARE(op(w, 3)->font().bold(), grassetto);
        QCOMPARE(op(w, 4)->font().family(), QStringLiteral("Courier"));
        w->stampa();
        QCOMPARE(env->stampanti.documenti.size(), 1);
        for (const auto& r : env->stampanti.documenti[0]->righe)
            QCOMPARE(r.font, trovato);
    }

    // Without either Courier font, the warning comes on opening and again on the print button. The
    // lines, the font label and the times stay empty, and no document is made.
    void senzaFontNessunaRigaENessunaStampa()
    {
        env->stampanti.fonts = {"Arial", "Times New Roman"};
        pratica(10);
        const QString avviso = QStringLiteral("Devi installare il font Courier o il font Courier New");
        env->messaggi.aspetta(avviso, Messaggi::SoloOk, {}, Messaggi::Ok);
        FrmStampa* w = apri();
        QVERIFY(w);
        QCOMPARE(op(w, 1)->text(), QString());
        QCOMPARE(label(w, "Label6")->text(), QString());
        QCOMPARE(label(w, "Label1")->text(), QStringLiteral("Tempo totale"));
        env->messaggi.aspetta(avviso, Messaggi::SoloOk, {}, Messaggi::Ok);
        w->findChild<QPushButton*>("cmdStampaS")->click();
        QVERIFY(env->stampanti.documenti.isEmpty());
    }

    // Answers added after loading aren't shown. mostra returns the same window, and slot 11 stays
    // empty.
    void contenutoCalcolatoUnaVolta()
    {
        pratica(10);
        FrmStampa* w = apri();
        pratica(11);
        QCOMPARE(env->finestre.mostra(QStringLiteral("FrmStampa")), w);
        QCOMPARE(op(w, 11)->text(), QString());
    }

    void usciteEDTempi_data()
    {
        QTest::addColumn<QString>("uscita");
        QTest::addColumn<bool>("tempiSvuotati");
        QTest::addRow("ESCI") << "Command1" << true;
        QTest::addRow("menu Esci") << "MnuEsci" << false;
        QTest::addRow("chiusura") << "close" << false;
    }
    // Only ESCI (Command1) empties the exercise times. The menu item and closing the window keep
    // them, and the fourth time is empty in every case. The operation lines survive a reopening
    // either way.
    void usciteEDTempi()
    {
        QFETCH(QString, uscita);
        QFETCH(bool, tempiSvuotati);
        pratica(10);
        FrmStampa* w = apri();
        w->show();
        if (uscita == QLatin1String("Command1"))
            w->findChild<QPushButton*>(uscita)->click();
        else if (uscita == QLatin1String("MnuEsci"))
            w->findChild<QAction*>(uscita)->trigger();
        else
            w->close();
        QVERIFY(!env->finestre.caricata(QStringLiteral("FrmStampa")));
        Ambiente::eliminaScaricate();
        QCOMPARE(env->scheda.TestoTempoEsercizio(1).empty(), tempiSvuotati);
        QCOMPARE(env->scheda.TestoTempoEsercizio(4), std::string());
        w = apri();
        const QString atteso =
            tempiSvuotati ? QStringLiteral("Tempo totale:     sec.") : QStringLiteral("Tempo totale:     57 sec.");
        QCOMPARE(label(w, "Label1")->text(), atteso);
        QCOMPARE(op(w, 10)->text(), rigaDiProva(10));
    }

    // Slot 7 is emptied, yet its line is still printed, with no text, in its place. The sheet has
    // 45 lines: the heading at 18 points and not bold, then 40 bold lines at 12 points, then the
    // four times.
    void stampaIlFoglio()
    {
        pratica(40);
        env->scheda.ElencoOperazioni(7) = "";
        FrmStampa* w = apri();
        w->findChild<QPushButton*>("cmdStampaS")->click();
        QCOMPARE(env->stampanti.documenti.size(), 1);
        const DocumentoFinto& d = *env->stampanti.documenti[0];
        QVERIFY(d.finito);
        QCOMPARE(d.cosa, QStringLiteral("Operazioni"));
        QCOMPARE(d.righe.size(), 45);
        const auto& testa = d.righe[0];
        QCOMPARE(testa.testo, QStringLiteral("SCUOLA ELEMENTARE DI_____________________   "));
        QCOMPARE(QPoint(testa.x, testa.y), QPoint(1000, 1000));
        QCOMPARE(testa.punti, 18.0);
        QVERIFY(!testa.grassetto);
        for (int k = 1; k <= 40; ++k) {
            const auto& r = d.righe[k];
            // Ten lines per column and two columns per block. k = 15 gives column 1 and block 0,
            // so (6000, 2000 + 400 * 4 = 3600). k = 25 gives column 0 and block 1, so (1000, 2000
            // + 4400 + 1600 = 8000).
            const int colonna = ((k - 1) / 10) % 2, blocco = (k - 1) / 20;
            const QPoint atteso(colonna ? 6000 : 1000, 2000 + 4400 * blocco + 400 * ((k - 1) % 10));
            QCOMPARE(QPoint(r.x, r.y), atteso);
            QCOMPARE(r.testo, k == 7 ? QString() : rigaDiProva(k));
            QCOMPARE(r.punti, 12.0);
            QVERIFY(r.grassetto);
        }
        const QStringList tempi = {"Eser. n.1: Tempo tot.  57 secondi", "Eser. n.2: Tempo tot.  102 secondi",
                                   "Eser. n.3: Tempo tot.  8 secondi", "Eser. n.4: Tempo tot.  secondi"};
        const QPoint posti[] = {{1000, 11000}, {6000, 11000}, {1000, 12000}, {6000, 12000}};
        for (int k = 0; k < 4; ++k) {
            QCOMPARE(d.righe[41 + k].testo, tempi[k]);
            QCOMPARE(QPoint(d.righe[41 + k].x, d.righe[41 + k].y), posti[k]);
            QVERIFY(d.righe[41 + k].grassetto);
        }
        // A second sheet starts again with a heading that is not bold.
        w->stampa();
        QCOMPARE(env->stampanti.documenti.size(), 2);
        QVERIFY(!env->stampanti.documenti[1]->righe[0].grassetto);
    }

    // The places of the sheet's lines, as the layout of the sheet works them out.
    void postiDelleRighe_data()
    {
        QTest::addColumn<int>("riga");
        QTest::addColumn<QPoint>("posto");
        const struct
        {
            int riga, x, y;
        } esempi[] = {{1, 1000, 2000},  {10, 1000, 5600},  {11, 6000, 2000}, {20, 6000, 5600},
                      {21, 1000, 6400}, {30, 1000, 10000}, {31, 6000, 6400}, {40, 6000, 10000}};
        for (const auto& e : esempi)
            QTest::addRow("riga %d", e.riga) << e.riga << QPoint(e.x, e.y);
    }
    void postiDelleRighe()
    {
        QFETCH(int, riga);
        QFETCH(QPoint, posto);
        QCOMPARE(FrmStampa::postoRiga(riga, 2000), posto);
    }

    // After the first exercise the sheet prints its ten lines and the four times, nothing for the rest.
    void dopoIlPrimoEsercizioDieciRigheEQuattroTempi()
    {
        // Ten answers print 1 heading + 10 lines + 4 times. The tenth line is at (1000, 5600), and
        // the first time line follows right after it.
        pratica(10);
        apri()->stampa();
        const DocumentoFinto& d = *env->stampanti.documenti[0];
        QCOMPARE(d.righe.size(), 1 + 10 + 4);
        QCOMPARE(QPoint(d.righe[10].x, d.righe[10].y), QPoint(1000, 5600));
        QCOMPARE(d.righe[11].testo, QStringLiteral("Eser. n.1: Tempo tot.  57 secondi"));
    }

    // Command2 opens the certificate while the review window stays loaded.
    void apreLAttestato()
    {
        pratica(10);
        env->scheda.TotaleEsatte = 8;
        FrmStampa* w = apri();
        w->findChild<QPushButton*>("Command2")->click();
        QVERIFY(env->finestre.caricata(QStringLiteral("FrmAttestato")));
        QVERIFY(env->finestre.caricata(QStringLiteral("FrmStampa")));
    }
};

QTEST_MAIN(TestFrmStampa)
#include "TestFrmStampa.moc"
