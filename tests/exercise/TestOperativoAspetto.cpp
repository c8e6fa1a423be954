// The exercise window at design: every control's place and size, captions, fonts, colours and menu.
#include "BancoOperativo.h"
#include "Disposizione.h"
#include "platform/Aspetto.h"
#include "platform/ServiziQt.h"

#include <QAccessible>
#include <QGroupBox>
#include <QMenu>

using namespace numerella;
using namespace numerella::prova;

class TestOperativoAspetto : public QObject
{
    Q_OBJECT
    std::unique_ptr<BancoOperativo> m_b;

private slots:
    // Runs once before any test function; each test then gets a fresh bench from init and has it
    // checked and closed by cleanup.
    void initTestCase() { preparaApplicazione(); }
    // Every test starts on a newly opened window whose first question is 7 and 5 in shape 1, which
    // postiDellaDomanda lists as "7 + 5 = ?"; a failed open stops the test at once.
    void init() { QVERIFY(apriBanco(m_b, {7, 5, 1})); }
    // chiudiBanco reports trouble as text, so an empty string is the only passing result and any
    // leftover problem fails the test that just ran.
    void cleanup() { QCOMPARE(chiudiBanco(m_b), QString()); }

    // One row per control with its design rectangle in twips; left and top are relative to the
    // control's parent, since the keypad buttons and the counters sit at small offsets inside
    // their frames.
    void posti_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QRect>("posto");
        // A local table keeps each rectangle on one line; its order sets only the order of the
        // rows.
        const struct
        {
            const char* nome;
            int l, t, w, h;
        } tabella[] = {
            {"Label2", -30, 0, 11985, 555},
            {"Label1", -30, 540, 11985, 555},
            {"LblEsito", 600, 3870, 6375, 975},
            {"LblIstruzione", 900, 7965, 10245, 270},
            {"frmNumero", 90, 1080, 11535, 2265},
            {"LblSegno", 3180, 180, 765, 1815},
            {"LblUguale", 7020, 120, 915, 1815},
            {"fraTastierino", 8220, 3090, 2805, 2595},
            {"Command2", 240, 240, 765, 405},
            {"Command3", 1020, 240, 765, 405},
            {"Command4", 1800, 240, 765, 405},
            {"Command5", 240, 690, 765, 405},
            {"Command6", 1020, 690, 765, 405},
            {"Command7", 1800, 690, 765, 405},
            {"Command8", 240, 1140, 765, 405},
            {"Command9", 1020, 1140, 765, 405},
            {"Command10", 1800, 1140, 765, 405},
            {"Command13", 240, 1605, 765, 405},
            {"Command11", 1020, 1605, 765, 405},
            {"Command12", 1800, 1605, 765, 405},
            {"cmdCancella", 240, 2055, 2325, 435},
            {"CmdEsercizio", 945, 5715, 6810, 495},
            {"CmdOperazione", 975, 5715, 6810, 495},
            {"CmdVerifica", 960, 5715, 6810, 495},
            {"cmdSfondo", 960, 5715, 6810, 495},
            {"CmdStampa", 7875, 5715, 1965, 525},
            {"CmdFine", 9900, 5715, 1335, 525},
            {"frmValutazione", 870, 6285, 6900, 1695},
            {"Label4", 120, 240, 1575, 375},
            {"Label8", 120, 600, 1215, 375},
            {"Label6", 120, 1080, 1455, 375},
            {"LblContatore", 1935, 720, 4815, 270},
            {"frmElaborazione", 7815, 6285, 3375, 1695},
            {"Label5", 240, 360, 3015, 255},
            {"Label3", 240, 600, 3015, 255},
            {"LblEsercizio", 255, 960, 480, 480},
            {"LblOperazione", 975, 960, 480, 480},
            {"LblTempoParziale", 1695, 960, 480, 480},
            {"LblTempoTotale", 2535, 960, 480, 480},
            {"Line1", 840, 360, 15, 840},
            {"Line2", 1560, 360, 15, 840},
            {"Line4", 2400, 360, 15, 840},
        };
        // The row tag is the control's name, so a failing row names the control that moved.
        for (const auto& t : tabella)
            QTest::addRow("%s", t.nome) << QString::fromLatin1(t.nome) << QRect(t.l, t.t, t.w, t.h);
        // Left edges of the ten columns of faces, shared by the correct-answer row and the
        // wrong-answer row.
        const int colonne[10] = {1875, 2370, 2865, 3360, 3840, 4335, 4815, 5295, 5790, 6270};
        // Faces 1 to 10 share the top at 255 and faces 11 to 20 the top at 990, column (k - 1) %
        // 10; Image13, for example, takes colonne[2] = 2865 and top 990.
        for (int k = 1; k <= 20; ++k)
            QTest::addRow("Image%d", k) << QStringLiteral("Image%1").arg(k)
                                        << QRect(colonne[(k - 1) % 10], k <= 10 ? 255 : 990, 480, 480);
    }
    void posti()
    {
        QFETCH(QString, nome);
        QFETCH(QRect, posto);
        // Controls are found by object name, so renaming a widget makes its row fail here.
        QWidget* w = m_b->f->findChild<QWidget*>(nome);
        QVERIFY2(w, qPrintable(nome));
        // geometriaTwips gives the widget's geometry back in twips, so the comparison uses the
        // design units of the table.
        QCOMPARE(geometriaTwips(w), posto);
        // A screen reader has something to say of every control: its text, or what it is.
        QAccessibleInterface* lettore = QAccessible::queryAccessibleInterface(w);
        QVERIFY(lettore);
        // Either text is enough: a control with no visible text can still pass through its
        // description.
        QVERIFY(!lettore->text(QAccessible::Name).isEmpty() || !lettore->text(QAccessible::Description).isEmpty());
    }

    // No control strays out of its frame, and controls share a place only where the design has them do
    // so: the three action buttons over the blank bar, the column numbers over the first row of faces,
    // the headings over the separators, and edges that touch by a pixel; the two top lines reach a pixel
    // past the window's left edge.
    void disposizioneCoerente()
    {
        // Each allowed overlap is written as "first/second" in the form problemiDiDisposizione
        // expects; "fuori" stands for leaving the window, which only the two top labels at left
        // -30 may do.
        QSet<QString> volute = {"cmdSfondo/CmdEsercizio",
                                "cmdSfondo/CmdOperazione",
                                "cmdSfondo/CmdVerifica",
                                "CmdEsercizio/CmdOperazione",
                                "CmdEsercizio/CmdVerifica",
                                "CmdOperazione/CmdVerifica",
                                "Label2/Label1",
                                "Label1/frmNumero",
                                "frmNumero/fraTastierino",
                                "frmValutazione/LblIstruzione",
                                "frmElaborazione/LblIstruzione",
                                "Label4/Label8",
                                "Label5/Label3",
                                "Label2/fuori",
                                "Label1/fuori"};
        // Only the first row of faces, Image1 to Image10, lies under the column numbers; the
        // second row must not touch LblContatore.
        for (int k = 1; k <= 10; ++k)
            volute << QStringLiteral("LblContatore/Image%1").arg(k);
        // Both heading labels cross all three separator lines, which gives six more allowed pairs.
        for (const char* linea : {"Line1", "Line2", "Line4"})
            volute << QStringLiteral("Label5/%1").arg(linea) << QStringLiteral("Label3/%1").arg(linea);
        const QStringList problemi = problemiDiDisposizione(m_b->f->area(), volute);
        QVERIFY2(problemi.isEmpty(), qPrintable(problemi.join(QLatin1Char('\n'))));
    }

    // Each shape puts the numbers and the box into the left, middle and right places (100, 4000 and
    // 8000 twips, on the pixel grid); their top and size stay those of the design.
    void postiDellaDomanda_data()
    {
        // The shape picks which of the three slots is the answer box: 1 puts it on the right, 2 on
        // the left, 3 in the middle.
        QTest::addColumn<int>("forma");
        QTest::addColumn<QList<int>>("sinistre"); // LblNumero1, TxtRisultato, LblNumero2
        QTest::addColumn<QStringList>("numeri");
        // The targets 100, 4000 and 8000 twips become 90, 3990 and 7995 because each is cut down
        // to whole pixels of 15 twips: 4000 / 15 = 266 pixels, 266 * 15 = 3990.
        QTest::addRow("7 + 5 = ?") << 1 << QList<int>{90, 7995, 3990} << QStringList{"7", "5"};
        QTest::addRow("? + 7 = 12") << 2 << QList<int>{3990, 90, 7995} << QStringList{"7", "12"};
        QTest::addRow("7 + ? = 12") << 3 << QList<int>{90, 3990, 7995} << QStringList{"7", "12"};
    }
    void postiDellaDomanda()
    {
        QFETCH(int, forma);
        QFETCH(QList<int>, sinistre);
        QFETCH(QStringList, numeri);
        BancoOperativo& b = *m_b;
        // The queued operation is only used by the next draw, so the first question stays 7 + 5
        // and this shape applies after "Nuova sottrazione".
        b.prepara({7, 5, forma});
        // Any answer will do; the box must not be empty so that the check and then the next
        // question can follow.
        QTest::keyClicks(b.box(), QStringLiteral("1"));
        b.b("CmdVerifica")->click();
        b.b("CmdOperazione")->click();
        QCOMPARE(geometriaTwips(b.l("LblNumero1")), QRect(sinistre[0], 150, 3015, 1845));
        QCOMPARE(geometriaTwips(b.box()), QRect(sinistre[1], 150, 3015, 1875));
        QCOMPARE(geometriaTwips(b.l("LblNumero2")), QRect(sinistre[2], 150, 3015, 1845));
        // In shapes 2 and 3 the second label shows the total 12 rather than the second addend 5.
        QCOMPARE(b.l("LblNumero1")->text(), numeri[0]);
        QCOMPARE(b.l("LblNumero2")->text(), numeri[1]);
        // The plus sign keeps its design place, 3180 / 15 = 212 pixels, whatever slot the answer
        // box has moved to.
        QCOMPARE(b.l("LblSegno")->x(), 3180 / 15);
    }

    void finestraEMenu()
    {
        FrmOperativoMeno* f = m_b->f;
        // Converts the design size to pixels at 15 twips each: 794 by 556.
        QCOMPARE(f->area()->size(), QSize(11910 / 15, 8340 / 15));
        QCOMPARE(f->windowTitle(), QStringLiteral("ESERCIZI SULLE NUMERELLA.1"));
        QVERIFY(!f->windowIcon().isNull());
        QCOMPARE(f->palette().color(QPalette::Window), QColor(192, 255, 192));
        auto* file = f->findChild<QMenu*>(QStringLiteral("MnuFile"));
        QVERIFY(file);
        QCOMPARE(file->title(), QStringLiteral("File"));
        QStringList voci;
        // Separators are written as "-" so that the order of items and separators is checked in a
        // single comparison.
        for (QAction* a : file->actions())
            voci << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(voci, (QStringList{"Visualizza operazioni", "Visualizza attestato", "-", "Esci"}));
        // Checks the separator again through its own object name, so it must be an action carrying
        // that name and not an anonymous separator.
        QVERIFY(m_b->menu("mnuseparatore")->isSeparator());
    }

    void didascalie_data()
    {
        // The expected text keeps every space, since spaced-out captions such as "V e r i f i c a
        // " are compared as shown.
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("testo");
        QTest::addRow("CmdEsercizio") << "CmdEsercizio"
                                      << "Nuovo esercizio";
        QTest::addRow("CmdOperazione") << "CmdOperazione"
                                       << "N u o v a   s o t t r a z i o n e";
        QTest::addRow("CmdVerifica") << "CmdVerifica"
                                     << "V e r i f i c a ";
        // The blank bar behind the three action buttons has an empty caption.
        QTest::addRow("cmdSfondo") << "cmdSfondo"
                                   << "";
        QTest::addRow("CmdStampa") << "CmdStampa"
                                   << "Visualizza  esercizio";
        QTest::addRow("CmdFine") << "CmdFine"
                                 << "Esci";
        QTest::addRow("cmdCancella") << "cmdCancella"
                                     << "Cancella";
        QTest::addRow("Command11") << "Command11"
                                   << "00";
        QTest::addRow("Command12") << "Command12"
                                   << "000";
        QTest::addRow("Command13") << "Command13"
                                   << "0";
        QTest::addRow("LblSegno") << "LblSegno"
                                  << "+";
        QTest::addRow("LblUguale") << "LblUguale"
                                   << "=";
        QTest::addRow("Label4") << "Label4"
                                << "Risp. esatte";
        QTest::addRow("Label8") << "Label8"
                                << "Esercizio n.";
        QTest::addRow("Label6") << "Label6"
                                << "Risp. errate";
        QTest::addRow("LblContatore") << "LblContatore"
                                      << "  1      2       3      4      5      6      7      8      9     10";
        QTest::addRow("Label5") << "Label5"
                                << " Eser.    Oper.   Tempo      Tempo ";
        QTest::addRow("Label3") << "Label3"
                                << "                        parziale    totale";
        QTest::addRow("fraTastierino") << "fraTastierino"
                                       << "TASTIERINO";
        QTest::addRow("frmValutazione") << "frmValutazione"
                                        << "VALUTAZIONE";
        QTest::addRow("frmElaborazione") << "frmElaborazione"
                                         << "ELABORAZIONE";
        QTest::addRow("Label2") << "Label2"
                                << " Operazione con numero massimo da 5 a 19";
    }
    void didascalie()
    {
        QFETCH(QString, nome);
        QFETCH(QString, testo);
        QObject* o = m_b->f->findChild<QObject*>(nome);
        QVERIFY2(o, qPrintable(nome));
        // Frames carry their caption in the title property and every other control in text, so the
        // property is chosen by type.
        const QByteArray proprieta = qobject_cast<QGroupBox*>(o) ? "title" : "text";
        QCOMPARE(o->property(proprieta).toString(), testo);
    }

    void caratteriEColori()
    {
        // Looks the control up afresh for each call, so each line checks the font of the widget as
        // it stands in the live window.
        const auto font = [this](const char* nome) { return m_b->c(nome)->font(); };
        QCOMPARE(font("LblNumero1").pointSizeF(), 72.0);
        QVERIFY(font("TxtRisultato").bold());
        QCOMPARE(font("LblEsito").pointSizeF(), 48.0);
        // Fractional sizes such as 21.75 and 11.25 must hold exactly; QCOMPARE on doubles
        // tolerates only rounding noise.
        QCOMPARE(font("Label2").pointSizeF(), 21.75);
        QCOMPARE(font("Command2").pointSizeF(), 14.25);
        QCOMPARE(font("CmdVerifica").pointSizeF(), 12.0);
        QCOMPARE(font("LblIstruzione").pointSizeF(), 11.25);
        // QFontInfo reports the family that was actually matched, so this fails on a system
        // without Liberation Sans even when the family was requested.
        QCOMPARE(QFontInfo(font("LblNumero1")).family(), QStringLiteral("Liberation Sans"));
        // The load handler's colours of the top lines and of the answer.
        QCOMPARE(m_b->l("Label2")->palette().color(QPalette::Window), QColor(250, 200, 110));
        QCOMPARE(m_b->l("Label1")->palette().color(QPalette::WindowText), QColor(250, 170, 110));
        QCOMPARE(m_b->box()->palette().color(QPalette::Text), QColor(128, 64, 0));
        QCOMPARE(m_b->c("fraTastierino")->palette().color(QPalette::Window), QColor(255, 255, 192));
        QCOMPARE(m_b->b("Command2")->palette().color(QPalette::Button), QColor(255, 255, 128));
        QCOMPARE(m_b->l("LblIstruzione")->palette().color(QPalette::Window), QColor(192, 255, 255));
        QCOMPARE(m_b->l("LblTempoParziale")->toolTip(), QStringLiteral("Secondi impiegati per ogni risposta"));
        QCOMPARE(m_b->l("LblTempoTotale")->toolTip(), QStringLiteral("Secondi impiegati per ogni esercizio"));
        QCOMPARE(m_b->box()->maxLength(), 3);
        // A bitmap cursor shape means the button carries a custom pointer image rather than a
        // standard one.
        QVERIFY(m_b->b("CmdVerifica")->cursor().shape() == Qt::BitmapCursor);
        QVERIFY(!m_b->b("cmdSfondo")->isEnabled());
        // Samples one pixel of the first face's image, which proves the picture was loaded and
        // painted rather than left empty.
        QVERIFY(m_b->faccia(1)->pixmap().toImage().pixelColor(16, 4).red() > 200); // the yellow face is drawn
    }
};

// QTEST_MAIN supplies main, builds the application object and runs every private slot of the class
// in order of declaration.
QTEST_MAIN(TestOperativoAspetto)
#include "TestOperativoAspetto.moc"
