// The kinds of variable of the practice record: empty-as-zero, the two number-to-text forms and the
// checked slot arrays.
#include "core/Modulo1.h"

#include <QTest>
#include <stdexcept>

using namespace numerella;

class TestVariabili : public QObject
{
    Q_OBJECT
private slots:
    // Each row pairs a number with its text from `testo` and from `Str`: `Str` puts a leading
    // space before zero and positive numbers, so 5 gives "5" and " 5", while -7 gives "-7" from
    // both.
    void numeriComeTesto_data()
    {
        QTest::addColumn<long>("n");
        QTest::addColumn<QString>("cifre");
        QTest::addColumn<QString>("conStr");
        QTest::addRow("zero") << 0L << "0"
                              << " 0";
        QTest::addRow("una cifra") << 5L << "5"
                                   << " 5";
        QTest::addRow("due cifre") << 12L << "12"
                                   << " 12";
        QTest::addRow("tre cifre") << 123L << "123"
                                   << " 123";
        QTest::addRow("negativo") << -7L << "-7"
                                  << "-7";
    }
    // Runs once per row of numeriComeTesto_data, fetching the three columns by the names given to
    // addColumn.
    void numeriComeTesto()
    {
        QFETCH(long, n);
        QFETCH(QString, cifre);
        QFETCH(QString, conStr);
        QCOMPARE(QString::fromStdString(testo(n)), cifre);
        QCOMPARE(QString::fromStdString(Str(n)), conStr);
    }

    // A fresh Modulo1 starts with its variables empty, and an empty variable reads as zero
    // wherever it is converted or compared.
    void vuotoValeZero()
    {
        Modulo1 r;
        QVERIFY(r.EsatteEsercizio.vuoto());
        QCOMPARE(long(r.EsatteEsercizio), 0L);
        // Adding to an empty variable treats it as 0, so the sum is 1 and the assignment clears
        // the empty state.
        r.EsatteEsercizio = r.EsatteEsercizio + 1;
        QVERIFY(!r.EsatteEsercizio.vuoto());
        QCOMPARE(long(r.EsatteEsercizio), 1L);
        // An empty variant compares as 0 and joins to a text as its digits once assigned.
        QVERIFY(r.Addendo1 < 10);
        QVERIFY(r.TempoInizio.vuoto());
        QCOMPARE(float(r.TempoInizio), 0.0f);
        // An unassigned TempoEsercizio slot also reads as 0, so its text is "0".
        QCOMPARE(QString::fromStdString(testo(r.TempoEsercizio(3))), QStringLiteral("0"));
        // svuota makes the variable empty again, so it reads 0 even though 1 was stored.
        r.EsatteEsercizio.svuota();
        QCOMPARE(long(r.EsatteEsercizio), 0L);
    }

    // These rows probe the edges of each array: ElencoOperazioni accepts 0 through 45 and refuses
    // -1 and 46, TempoEsercizio accepts 5 and refuses -1 and 6, and TestoTempoEsercizio refuses 6.
    void slotFuoriDalleDimensioni_data()
    {
        QTest::addColumn<QString>("quale");
        QTest::addColumn<long>("indice");
        QTest::addColumn<bool>("valido");
        QTest::addRow("elenco -1") << "elenco" << -1L << false;
        QTest::addRow("elenco 0") << "elenco" << 0L << true;
        QTest::addRow("elenco 45") << "elenco" << 45L << true;
        QTest::addRow("elenco 46") << "elenco" << 46L << false;
        QTest::addRow("tempi -1") << "tempi" << -1L << false;
        QTest::addRow("tempi 5") << "tempi" << 5L << true;
        QTest::addRow("tempi 6") << "tempi" << 6L << false;
        QTest::addRow("testi tempi 6") << "testi" << 6L << false;
    }
    void slotFuoriDalleDimensioni()
    {
        QFETCH(QString, quale);
        QFETCH(long, indice);
        QFETCH(bool, valido);
        Modulo1 r;
        // The three writes are wrapped in one callable so that QVERIFY_THROWS_EXCEPTION can
        // evaluate the same expression for any of the arrays.
        const auto tocca = [&] {
            if (quale == QLatin1String("elenco"))
                r.ElencoOperazioni(indice) = "x";
            else if (quale == QLatin1String("tempi"))
                r.TempoEsercizio(indice) = 1;
            else
                r.TestoTempoEsercizio(indice) = "x";
        };
        // An accepted index must write without throwing, and a refused one must throw
        // std::out_of_range.
        if (valido)
            tocca();
        else
            QVERIFY_THROWS_EXCEPTION(std::out_of_range, tocca());
        // A refused index writes nowhere.
        for (long k = 0; k <= 45; ++k)
            QVERIFY(r.ElencoOperazioni(k).empty() || (valido && k == indice));
    }
};

// This builds a main without a GUI application; the moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestVariabili)
#include "test_variabili.moc"
