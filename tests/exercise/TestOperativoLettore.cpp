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
        QTest::addRow("esatta") << QStringLiteral("19") << QStringLiteral("E S A T T O");
        QTest::addRow("errata") << QStringLiteral("18") << QStringLiteral("E R R A T O");
    }
    void dopoUnaRispostaSiLeggeLoSchermo()
    {
        QFETCH(QString, risposta);
        QFETCH(QString, esito);
        BancoOperativo& b = *m_b;
        b.env.orologio.ora += 4;
        QTest::keyClicks(b.box(), risposta);
        QTest::keyClick(b.box(), Qt::Key_Return);
        QCOMPARE(b.l("LblEsito")->text(), esito);

        for (const char* nome : {"LblNumero1", "LblNumero2", "LblEsito", "LblEsercizio", "LblOperazione",
                                 "LblTempoParziale", "LblTempoTotale", "LblIstruzione", "Label2"}) {
            QLabel* l = b.l(nome);
            QVERIFY2(!l->text().trimmed().isEmpty(), nome);
            QCOMPARE(letto(l), l->text());
        }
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
