// The one CSV writer of the teacher's program, row by row: quoting as RFC 4180 has it with ';' between fields,
// a leading apostrophe on every text that begins as a formula does, and the program's own numbers, the
// negative ones too, left as numbers.
#include "teacher/actions/Csv.h"

#include <QBuffer>
#include <QtTest>

using namespace numerella::docente;

class TestScrittoreCsv : public QObject
{
    Q_OBJECT

private slots:
    void riga_data();
    void riga();
    void righeDiTesti();
};

void TestScrittoreCsv::riga_data()
{
    QTest::addColumn<QVariantList>("celle"); // a QString is a text, any other value goes through CellaCsv::valore
    QTest::addColumn<QByteArray>("scritta");
    QTest::addRow("testo") << QVariantList{QStringLiteral("Anna")} << QByteArray("Anna");
    QTest::addRow("testo vuoto e NULL") << QVariantList{QString(), QVariant()} << QByteArray(";");
    QTest::addRow("=") << QVariantList{QStringLiteral("=1+1")} << QByteArray("'=1+1");
    QTest::addRow("+") << QVariantList{QStringLiteral("+1")} << QByteArray("'+1");
    QTest::addRow("-") << QVariantList{QStringLiteral("-2")} << QByteArray("'-2");
    QTest::addRow("@") << QVariantList{QStringLiteral("@SUM(A1)")} << QByteArray("'@SUM(A1)");
    QTest::addRow("tabulazione") << QVariantList{QStringLiteral("\t=1")} << QByteArray("'\t=1");
    QTest::addRow("ritorno a capo, tra virgolette") << QVariantList{QStringLiteral("\r=1")} << QByteArray("\"'\r=1\"");
    QTest::addRow("formula con ; e virgolette") << QVariantList{QStringLiteral("=HYPERLINK(\"http://x\";\"Clicca\")")}
                                                << QByteArray("\"'=HYPERLINK(\"\"http://x\"\";\"\"Clicca\"\")\"");
    QTest::addRow("segni dentro il testo, apostrofo iniziale")
        << QVariantList{QStringLiteral("Anna-Maria"), QStringLiteral("a=b"), QStringLiteral(" =1"),
                        QStringLiteral("'=1")}
        << QByteArray("Anna-Maria;a=b; =1;'=1");
    QTest::addRow("separatore, virgolette, a capo")
        << QVariantList{QStringLiteral("x;y"), QStringLiteral("di \"no\""), QStringLiteral("a\nb")}
        << QByteArray("\"x;y\";\"di \"\"no\"\"\";\"a\nb\"");
    QTest::addRow("numeri del programma, negativi compresi")
        << QVariantList{-3, qint64(-40000000000), -1.5, 0, 7u, 2.25} << QByteArray("-3;-40000000000;-1.5;0;7;2.25");
    QTest::addRow("testi e numeri") << QVariantList{QStringLiteral("-3"), -3, QStringLiteral("Zoè")}
                                    << QByteArray("'-3;-3;Zo\xC3\xA8");
}

void TestScrittoreCsv::riga()
{
    QFETCH(QVariantList, celle);
    QFETCH(QByteArray, scritta);
    RigaCsv r;
    for (const QVariant& v : celle)
        r.append(v.typeId() == QMetaType::QString ? CellaCsv(v.toString()) : CellaCsv::valore(v));
    QBuffer uscita;
    uscita.open(QIODevice::WriteOnly);
    ScrittoreCsv csv(uscita);
    csv.riga(r);
    QVERIFY(csv.riuscito());
    QCOMPARE(uscita.data(), QByteArray("\xEF\xBB\xBF") + scritta + "\r\n");
}

// A row given as texts alone (headers, a table's names) is made harmless the same way.
void TestScrittoreCsv::righeDiTesti()
{
    QBuffer uscita;
    uscita.open(QIODevice::WriteOnly);
    ScrittoreCsv csv(uscita);
    csv.riga(QStringList{QStringLiteral("alunno"), QStringLiteral("-1"), QStringLiteral("@x")});
    QCOMPARE(uscita.data(), QByteArray("\xEF\xBB\xBF"
                                       "alunno;'-1;'@x\r\n"));
    QCOMPARE(campiCsv({QStringLiteral("=1"), CellaCsv::numero(-1)}), QStringList({"'=1", "-1"}));
}

QTEST_GUILESS_MAIN(TestScrittoreCsv)
#include "TestScrittoreCsv.moc"
