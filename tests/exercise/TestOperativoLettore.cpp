// The exercise window as a screen reader reads it: every label by the text it shows and what the label
// is in its description; and the whole practice with the keyboard alone.
#include "BancoOperativo.h"
#include "platform/ServiziQt.h"

#include <QAccessible>

using namespace numerella;
using namespace numerella::prova;

namespace {

QString letto(QWidget* w, QAccessible::Text quale = QAccessible::Name)
{
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    return i ? i->text(quale) : QStringLiteral("<no accessible interface>");
}

// The names of the labels that label the control for a screen reader, which says them before it.
QString etichettaDi(QWidget* w)
{
    QStringList nomi;
    if (QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w))
        for (const auto& [etichetta, relazione] : i->relations(QAccessible::Label))
            nomi << etichetta->text(QAccessible::Name);
    return nomi.join(u' ');
}

} // namespace

class TestOperativoLettore : public QObject
{
    Q_OBJECT
    std::unique_ptr<BancoOperativo> m_b;

private slots:
    void initTestCase() { preparaApplicazione(); }
    void init() { QVERIFY(apriBanco(m_b, {7, 12, 1})); } // 7 + 12 = ?
    void cleanup() { QCOMPARE(chiudiBanco(m_b), QString()); }

    // After an answer the numbers, the verdict, the counters, the times and the instruction line are read
    // as they are on the screen, and each label still says what it is.
    void dopoUnaRispostaSiLeggeLoSchermo_data()
    {
        QTest::addColumn<QString>("risposta");
        QTest::addColumn<QString>("esito");
        QTest::addColumn<QString>("parola");
        QTest::addRow("esatta") << QStringLiteral("19") << QStringLiteral("E S A T T O") << QStringLiteral("Esatto");
        QTest::addRow("errata") << QStringLiteral("18") << QStringLiteral("E R R A T O") << QStringLiteral("Errato");
    }
    void dopoUnaRispostaSiLeggeLoSchermo()
    {
        QFETCH(QString, risposta);
        QFETCH(QString, esito);
        QFETCH(QString, parola);
        BancoOperativo& b = *m_b;
        b.env.orologio.ora += 4;
        QTest::keyClicks(b.box(), risposta);
        QTest::keyClick(b.box(), Qt::Key_Return);
        QCOMPARE(b.l("LblEsito")->text(), esito);

        for (const char* nome : {"LblNumero1", "LblNumero2", "LblEsercizio", "LblOperazione", "LblTempoParziale",
                                 "LblTempoTotale", "LblIstruzione", "Label2"}) {
            QLabel* l = b.l(nome);
            QVERIFY2(!l->text().trimmed().isEmpty(), nome);
            QCOMPARE(letto(l), l->text());
        }
        // The verdict spelled letter by letter on the screen is read as its word.
        QCOMPARE(letto(b.l("LblEsito")), parola);
        QCOMPARE(letto(b.l("LblNumero1")), QStringLiteral("7"));
        QCOMPARE(letto(b.l("LblNumero2")), QStringLiteral("12"));
        const struct
        {
            const char* nome;
            const char* descrizione;
        } descrizioni[] = {{"LblNumero1", "Primo numero"},
                           {"LblNumero2", "Secondo numero"},
                           {"LblEsito", "Esito"},
                           {"LblTempoParziale", "Tempo parziale"}};
        for (const auto& d : descrizioni)
            QCOMPARE(letto(b.l(d.nome), QAccessible::Description), QString::fromUtf8(d.descrizione));
    }

    // What a screen reader says in each state of the window as the focus lands: the question that the
    // answer box asks, in digits; after a verdict, the verdict as a word labelling the button that takes the
    // focus (said before it) and the times in that button's description (said after it).
    void ogniStatoSiLegge_data()
    {
        QTest::addColumn<int>("giudicate");   // answers given, the first question being 7 + 12
        QTest::addColumn<int>("forma");       // shape of every later question, of 5 and 9
        QTest::addColumn<QString>("ultima");  // the last answer
        QTest::addColumn<bool>("avanti");     // after it, on to the next question
        QTest::addColumn<QString>("fuoco");   // the control that has the focus
        QTest::addColumn<QString>("domanda"); // the answer box's description
        QTest::addColumn<QString>("etichetta");
        QTest::addColumn<QString>("descrizione"); // the focused control's
        QTest::addRow("prima domanda") << 0 << 1 << QString() << false << "TxtRisultato"
                                       << "Quanto fa 7 più 12?" << QString() << "Quanto fa 7 più 12?";
        QTest::addRow("esatta") << 1 << 1 << "19" << false << "CmdOperazione"
                                << "Quanto fa 7 più 12?"
                                << "Esatto"
                                << "Tempo parziale 4 secondi, tempo totale 4 secondi.";
        QTest::addRow("errata") << 1 << 1 << "18" << false << "CmdOperazione"
                                << "Quanto fa 7 più 12?"
                                << "Errato"
                                << "Tempo parziale 4 secondi, tempo totale 4 secondi.";
        QTest::addRow("somma seguente") << 1 << 1 << "19" << true << "TxtRisultato"
                                        << "Quanto fa 5 più 9?" << QString() << "Quanto fa 5 più 9?";
        QTest::addRow("primo addendo") << 1 << 2 << "18" << true << "TxtRisultato"
                                       << "Quale numero più 5 fa 14?" << QString() << "Quale numero più 5 fa 14?";
        QTest::addRow("secondo addendo") << 1 << 3 << "19" << true << "TxtRisultato"
                                         << "5 più quale numero fa 14?" << QString() << "5 più quale numero fa 14?";
        QTest::addRow("decima") << 10 << 1 << "14" << false << "CmdEsercizio"
                                << "Quanto fa 5 più 9?"
                                << "Esatto"
                                << "Tempo parziale 4 secondi, tempo totale 40 secondi.";
    }
    void ogniStatoSiLegge()
    {
        QFETCH(int, giudicate);
        QFETCH(int, forma);
        QFETCH(QString, ultima);
        QFETCH(bool, avanti);
        QFETCH(QString, fuoco);
        QFETCH(QString, domanda);
        QFETCH(QString, etichetta);
        QFETCH(QString, descrizione);
        BancoOperativo& b = *m_b;
        for (int k = 1; k <= giudicate; ++k) {
            b.env.orologio.ora += 4;
            QTest::keyClicks(b.fuoco(), k == giudicate ? ultima : QStringLiteral("1"));
            b.prepara({5, 9, forma});
            QTest::keyClick(b.fuoco(), Qt::Key_Return);
            if (k < giudicate || avanti)
                QTest::keyClick(b.fuoco(), Qt::Key_Return);
        }
        QCOMPARE(b.fuoco()->objectName(), fuoco);
        QCOMPARE(letto(b.box(), QAccessible::Description), domanda);
        QCOMPARE(etichettaDi(b.fuoco()), etichetta);
        QCOMPARE(letto(b.fuoco(), QAccessible::Description), descrizione);
        // The buttons that do not have the focus carry no verdict.
        for (const char* nome : {"CmdOperazione", "CmdEsercizio"})
            if (b.c(nome) != b.fuoco())
                QCOMPARE(letto(b.c(nome), QAccessible::Description), QString());
    }

    // The answer that ends a practice opens the end box, which takes the focus before a screen reader has
    // read the verdict on the button: the box says it first, with the times, and shows only its own text.
    void laFineDellaPraticaDiceLEsito_data()
    {
        QTest::addColumn<QString>("ultima");
        QTest::addColumn<QString>("premessa");
        QTest::addRow("esatta") << "14"
                                << "Esatto. Tempo parziale 4 secondi, tempo totale 40 secondi.";
        QTest::addRow("errata") << "15"
                                << "Errato. Tempo parziale 4 secondi, tempo totale 40 secondi.";
    }
    void laFineDellaPraticaDiceLEsito()
    {
        QFETCH(QString, ultima);
        QFETCH(QString, premessa);
        BancoOperativo& b = *m_b;
        b.env.messaggi.aspetta(QStringLiteral("Hai eseguito 4 esercizi.      \r\rVuoi visualizzare le operazioni "
                                              "eseguite?\r(Se rispondi NO l'esercizio sar\u00e0 perso)"),
                               Messaggi::SiNoInformazione, QStringLiteral("FINE ESERCITAZIONE"), Messaggi::Si);
        for (int k = 1; k <= 40; ++k) {
            b.env.orologio.ora += 4;
            QTest::keyClicks(b.fuoco(), k == 40 ? ultima : QStringLiteral("1"));
            b.prepara({5, 9, 1});
            QTest::keyClick(b.fuoco(), Qt::Key_Return);
            if (k < 40)
                QTest::keyClick(b.fuoco(), Qt::Key_Return);
        }
        QCOMPARE(b.env.messaggi.mostrati.size(), 1);
        QCOMPARE(b.env.messaggi.premesse, QStringList{premessa});
    }

    // A caption spelled letter by letter is named by its words; the screen still shows it as it is.
    void didascalieCompitate_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("didascalia");
        QTest::addColumn<QString>("parole");
        QTest::addRow("nuova sottrazione") << "CmdOperazione"
                                           << "N u o v a   s o t t r a z i o n e"
                                           << "Nuova sottrazione";
        QTest::addRow("verifica") << "CmdVerifica"
                                  << "V e r i f i c a "
                                  << "Verifica";
        QTest::addRow("nuovo esercizio") << "CmdEsercizio"
                                         << "Nuovo esercizio"
                                         << "Nuovo esercizio";
        QTest::addRow("esci") << "CmdFine"
                              << "Esci"
                              << "Esci";
    }
    void didascalieCompitate()
    {
        QFETCH(QString, nome);
        QFETCH(QString, didascalia);
        QFETCH(QString, parole);
        auto* pulsante = m_b->b(qPrintable(nome));
        QCOMPARE(pulsante->text(), didascalia);
        QCOMPARE(letto(pulsante), parole);
    }

    // Controls that show no text keep a fixed Italian name.
    void controlliSenzaTesto()
    {
        BancoOperativo& b = *m_b;
        QCOMPARE(letto(b.box()), QStringLiteral("Risultato"));
        QCOMPARE(letto(b.faccia(1)), QStringLiteral("Risposta esatta 1"));
        QCOMPARE(letto(b.faccia(11)), QStringLiteral("Risposta errata 1"));
        QCOMPARE(letto(b.c("frmNumero")), QStringLiteral("Operazione"));
    }

    // With the keyboard alone, a whole exercise goes from the first question to "Nuovo esercizio".
    void soloTastiera()
    {
        BancoOperativo& b = *m_b;
        for (int k = 1; k <= 10; ++k) {
            QVERIFY2(b.fuoco() == b.box(), qPrintable(QStringLiteral("operation %1").arg(k)));
            QTest::keyClicks(b.fuoco(), QStringLiteral("19"));
            if (k < 10)
                b.prepara({7, 12, 1});
            QTest::keyClick(b.fuoco(), Qt::Key_Return);
            if (k < 10) {
                QCOMPARE(b.fuoco(), b.c("CmdOperazione"));
                QTest::keyClick(b.fuoco(), Qt::Key_Return);
            }
        }
        QCOMPARE(b.fuoco(), b.c("CmdEsercizio"));
        b.prepara({7, 12, 1});
        QTest::keyClick(b.fuoco(), Qt::Key_Return);
        QCOMPARE(b.env.scheda.EsercizioN, std::int16_t(2));
        QCOMPARE(b.fuoco(), b.box());
    }
};

QTEST_MAIN(TestOperativoLettore)
#include "TestOperativoLettore.moc"
