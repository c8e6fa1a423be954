// The record side of the exercise flow: the start of a practice, "Nuovo esercizio", the next operation,
// a whole practice of forty operations and its restart.
#include "FakeCore.h"
#include "core/Drill.h"
#include "core/Flusso.h"

#include <QTest>

using namespace numerella;
using namespace numerella::prova;

namespace {

// A record in the middle of some earlier practice.
void sporca(Modulo1& r)
{
    // Every field is set away from what a fresh practice holds, so each test can tell the fields a
    // handler resets from the ones it keeps. The values place the record at operation 7 of
    // exercise 3.
    r.NumeroOperazione = 27;
    r.OperazioneN = 7;
    r.EsercizioN = 3;
    r.TotaleEsatte = 19;
    r.EsatteEsercizio = 5;
    r.ErrateEsercizio = 2;
    r.TempoEsercizio(1) = 77;
    r.TempoEsercizio(3) = 55;
    r.TempoParziale = 8;
    r.TestoTempoParziale = " 8";
    r.TestoTempoEsercizio(3) = " 55";
    r.Risposta = "14";
    r.ElencoOperazioni(5) = "riga cinque";
}

} // namespace

class TestFlusso : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the limits of a range and the caption iniziaPratica must return for them. The
    // caption is built from NumeroMin and NumeroMax and starts with a blank.
    void iniziaPratica_data()
    {
        QTest::addColumn<int>("minimo");
        QTest::addColumn<int>("massimo");
        QTest::addColumn<QString>("didascalia");
        QTest::addRow("fascia 1") << 1 << 10 << " Operazione con numero massimo da 1 a 10";
        QTest::addRow("fascia 3") << 10 << 20 << " Operazione con numero massimo da 10 a 20";
        QTest::addRow("fascia 5") << 40 << 98 << " Operazione con numero massimo da 40 a 98";
    }
    void iniziaPratica()
    {
        QFETCH(int, minimo);
        QFETCH(int, massimo);
        QFETCH(QString, didascalia);
        Modulo1 r;
        sporca(r);
        r.NumeroMin = minimo;
        // NumeroMax is narrowed to 16 bits here, and every row's maximum fits.
        r.NumeroMax = std::int16_t(massimo);
        QCOMPARE(QString::fromStdString(numerella::iniziaPratica(r)), didascalia);
        // Whatever the earlier practice left, starting one puts the record at operation 1 of
        // exercise 1, with no right or wrong answers and no time.
        QCOMPARE(long(r.NumeroOperazione), 1L);
        QCOMPARE(long(r.OperazioneN), 1L);
        QCOMPARE(r.EsercizioN, std::int16_t(1));
        QCOMPARE(r.TotaleEsatte, std::int16_t(0));
        QCOMPARE(long(r.EsatteEsercizio), 0L);
        QCOMPARE(r.ErrateEsercizio, std::int16_t(0));
        QCOMPARE(long(r.TempoEsercizio(1)), 0L);
        // The load handler leaves the log as it is: only the restart empties it.
        QCOMPARE(r.ElencoOperazioni(5), std::string("riga cinque"));
        QVERIFY(!praticaConclusa(r));
    }

    void nuovoEsercizio()
    {
        Modulo1 r;
        sporca(r);
        // At operation 10 of exercise 3 (operation 30 overall), a new exercise moves on to
        // exercise 4 and operation 31. It clears only what belongs to exercise 4.
        r.NumeroOperazione = 30;
        r.OperazioneN = 10;
        numerella::nuovoEsercizio(r);
        QCOMPARE(r.EsercizioN, std::int16_t(4));
        QCOMPARE(long(r.NumeroOperazione), 31L);
        QCOMPARE(long(r.OperazioneN), 1L);
        QCOMPARE(long(r.TempoParziale), 0L);
        QCOMPARE(long(r.TempoEsercizio(4)), 0L);
        QVERIFY(r.TestoTempoParziale.empty());
        QVERIFY(r.TestoTempoEsercizio(4).empty());
        QCOMPARE(long(r.EsatteEsercizio), 0L);
        QCOMPARE(r.ErrateEsercizio, std::int16_t(0));
        // The practice total and the earlier exercises' times stay.
        QCOMPARE(r.TotaleEsatte, std::int16_t(19));
        QCOMPARE(long(r.TempoEsercizio(3)), 55L);
        QCOMPARE(r.TestoTempoEsercizio(3), std::string(" 55"));
    }

    void prossimaOperazione()
    {
        Modulo1 r;
        sporca(r);
        // Moving on within an exercise advances both counters by one (27 to 28, 7 to 8) and clears
        // the typed answer. The exercise number and its right answers stay as they were.
        numerella::prossimaOperazione(r);
        QVERIFY(r.Risposta.empty());
        QCOMPARE(long(r.NumeroOperazione), 28L);
        QCOMPARE(long(r.OperazioneN), 8L);
        QCOMPARE(r.EsercizioN, std::int16_t(3));
        QCOMPARE(long(r.EsatteEsercizio), 5L);
    }

    // Forty operations as the exercise window runs them, every third answer wrong, then the restart.
    void praticaIntera()
    {
        OrologioFinto orologio;
        CasualeMescolato caso;
        SuonoFinto suono;
        ContestoDrill c{orologio, caso, suono, "/p"};
        Modulo1 r;
        StatoOperativo s;
        r.Fascia = 6;
        r.NumeroMin = 10;
        r.NumeroMax = 98;
        r.FormaMin = 1;
        r.FormaMax = 3;

        // The window's order is followed: the practice is started, then livello and visualizza
        // prepare the first question before any answer.
        numerella::iniziaPratica(r);
        livello(r, c);
        visualizza(r, s, c);
        int esatte = 0;
        for (int n = 1; n <= 40; ++n) {
            QCOMPARE(long(r.NumeroOperazione), long(n));
            // There are ten operations per exercise, so operation 11 is operation 1 of exercise 2.
            QCOMPARE(long(r.OperazioneN), long((n - 1) % 10 + 1));
            QCOMPARE(int(r.EsercizioN), (n - 1) / 10 + 1);
            const bool giusta = n % 3 != 0;
            // A wrong answer appends a digit to the right one, so the two can never match.
            // Thirteen of the forty answers are wrong (3, 6, ..., 39).
            r.Risposta = giusta ? r.RispostaEsatta : r.RispostaEsatta + "0";
            // Each answer takes four seconds, so an exercise of ten answers totals the 40 seconds
            // checked before nuovoEsercizio.
            orologio.ora += 4.0f;
            const Verdetto v = verifica(r, s, r.Risposta, c);
            esatte += giusta;
            QCOMPARE(v.esatta, giusta);
            QCOMPARE(v.abilitaMenu, n > 10);
            QCOMPARE(v.fineEsercizio, n % 10 == 0);
            QCOMPARE(v.finePratica, n == 40);
            QCOMPARE(r.ElencoOperazioni(n).size(), std::size_t(25));
            QVERIFY(!praticaConclusa(r) || n == 40);
            // No next operation is prepared after the fortieth answer, so the checks below see the
            // record exactly as the practice left it.
            if (n == 40)
                break;
            if (v.fineEsercizio) {
                QCOMPARE(long(r.TempoEsercizio(r.EsercizioN)), 40L);
                numerella::nuovoEsercizio(r);
            } else {
                numerella::prossimaOperazione(r);
            }
            livello(r, c);
            visualizza(r, s, c);
        }
        QCOMPARE(int(r.TotaleEsatte), esatte);
        // After the practice ends, the exercise number is 0 and the log has no entry at 0 or past
        // 40.
        QCOMPARE(r.EsercizioN, std::int16_t(0));
        QVERIFY(r.ElencoOperazioni(41).empty());
        QVERIFY(r.ElencoOperazioni(0).empty());

        // The review chosen: the practice is over and a further exercise must not write past the log.
        Modulo1 conSi = r;
        rispostaFinePratica(conSi, 6);
        QVERIFY(praticaConclusa(conSi));

        // No: the log is emptied and the load handler starts again, through "Nuovo esercizio".
        QVERIFY(rispostaFinePratica(r, 7));
        numerella::iniziaPratica(r);
        preparaRipartenza(r);
        numerella::nuovoEsercizio(r);
        livello(r, c);
        visualizza(r, s, c);
        // Drawing and showing a second time still leaves a single line in the log.
        livello(r, c);
        visualizza(r, s, c);
        QCOMPARE(long(r.NumeroOperazione), 1L);
        QCOMPARE(long(r.OperazioneN), 1L);
        QCOMPARE(r.EsercizioN, std::int16_t(1));
        QCOMPARE(r.TotaleEsatte, std::int16_t(0));
        // The first line holds an unanswered question, 12 characters long against the 25 of an
        // answered one.
        QCOMPARE(r.ElencoOperazioni(1).size(), std::size_t(12));
        for (long k = 2; k <= 40; ++k)
            QVERIFY(r.ElencoOperazioni(k).empty());
        QVERIFY(!praticaConclusa(r));
    }
};

QTEST_GUILESS_MAIN(TestFlusso)
#include "test_flusso.moc"
