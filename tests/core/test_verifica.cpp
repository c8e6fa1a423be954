// The answer check: verdict, faces, chime, timing and its caps, the answer half of the operation line,
// the menu entries from operation 11, the end of practice at operation 40 and the one-judgement rule.
#include "FakeCore.h"
#include "TabelleDiEsempio.h"
#include "core/Drill.h"

#include <QTest>

using namespace numerella;
using namespace numerella::prova;

namespace {

// The record as it stands with a question on screen: operation `numero` of the practice.
struct Banco
{
    // Fakes for the clock, the random source and the sound, so the tests set the time and read
    // back the chimes played.
    OrologioFinto orologio;
    CasualeFinto caso;
    SuonoFinto suono;
    // The folder given here is the one the chime path is built from, as "/cartella/positivo.wav"
    // in esempi shows.
    ContestoDrill c{orologio, caso, suono, "/cartella"};
    Modulo1 r;
    StatoOperativo s;

    // Derives the operation's place in its exercise from `numero`, ten per exercise: for 13,
    // OperazioneN is (12 % 10) + 1 = 3 and EsercizioN is 12 / 10 + 1 = 2.
    Banco(long numero = 1, const std::string& esatta = "19", const std::string& domanda = " 7 + 12 =  ?")
    {
        r.NumeroOperazione = numero;
        r.OperazioneN = (numero - 1) % 10 + 1;
        r.EsercizioN = std::int16_t((numero - 1) / 10 + 1);
        // Only the current exercise's time slot is set to 0, so the others stay empty;
        // tempiELimitiDelleEtichette relies on slot 1 staying empty for exercise 2.
        r.TempoEsercizio(r.EsercizioN) = 0;
        r.RispostaEsatta = esatta;
        r.ElencoOperazioni(numero) = domanda;
        r.TempoInizio = 36000.0f;
    }
    // The pupil types `testo` and the check runs `secondi` (and a fraction) after the question appeared.
    Verdetto rispondi(const std::string& testo, float secondi)
    {
        r.Risposta = testo;
        // Putting the fake clock exactly `secondi` past TempoInizio makes the measured time equal
        // to `secondi`, which the check then truncates to whole seconds.
        orologio.ora = float(r.TempoInizio) + secondi;
        return verifica(r, s, testo, c);
    }
    // The next question on screen, in the same exercise.
    void prossima(const std::string& esatta)
    {
        // Advances both counters by one so the next question falls in the same exercise, and fixes
        // the addends and spacing so that visualizza builds a known question line, " 1 +  1 =  ?".
        r.NumeroOperazione = r.NumeroOperazione + 1;
        r.OperazioneN = r.OperazioneN + 1;
        r.RispostaEsatta = esatta;
        r.FormaMin = 1;
        r.FormaMax = 1;
        r.Addendo1 = 1;
        r.Addendo2 = 1;
        r.Spazio1 = " ";
        r.Spazio2 = " ";
        visualizza(r, s, c);
        // RispostaEsatta is assigned again after visualizza, so the expected answer is `esatta`
        // whatever the display step left in it.
        r.RispostaEsatta = esatta;
    }
};

} // namespace

class TestVerifica : public QObject
{
    Q_OBJECT

private slots:
    void esempi_data()
    {
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<QString>("esatta");
        QTest::addColumn<float>("secondi");
        QTest::addColumn<bool>("giusta");
        QTest::addColumn<QString>("meta");
        // The comparison is on exact text, so "07" against "7" and "3 " against "3" are wrong.
        // Seconds are truncated, so 5.9 is 5, 0.4 is 0 and 123.5 is 123. The rows also show the
        // padding before the bracket narrowing as the typed text grows.
        QTest::addRow("19 giusta in 5") << "19"
                                        << "19" << 5.9f << true << "··(19)···5·Tp";
        QTest::addRow("21 errata in 12") << "21"
                                         << "19" << 12.0f << false << "··(21)*·12·Tp";
        QTest::addRow("9 giusta in 0") << "9"
                                       << "9" << 0.4f << true << "···(9)···0·Tp";
        QTest::addRow("105 giusta in 123") << "105"
                                           << "105" << 123.5f << true << "·(105)··123·Tp";
        QTest::addRow("7 errata in 9") << "7"
                                       << "8" << 9.99f << false << "···(7)*··9·Tp";
        QTest::addRow("07 per 7") << "07"
                                  << "7" << 1.0f << false << "··(07)*··1·Tp";
        QTest::addRow("10 secondi") << "3"
                                    << "3" << 10.0f << true << "···(3)··10·Tp";
        QTest::addRow("99 secondi") << "3"
                                    << "3" << 99.0f << true << "···(3)··99·Tp";
        QTest::addRow("100 secondi") << "3"
                                     << "3" << 100.0f << true << "···(3)··100·Tp";
        QTest::addRow("spazio in coda") << "3 "
                                        << "3" << 2.0f << false << "··(3·)*··2·Tp";
    }
    void esempi()
    {
        QFETCH(QString, digitato);
        QFETCH(QString, esatta);
        QFETCH(float, secondi);
        QFETCH(bool, giusta);
        QFETCH(QString, meta);
        Banco b(1, esatta.toStdString());
        const Verdetto v = b.rispondi(digitato.toStdString(), secondi);

        QVERIFY(v.giudicata);
        QCOMPARE(v.esatta, giusta);
        QCOMPARE(QString::fromStdString(v.esito),
                 giusta ? QStringLiteral("E S A T T O") : QStringLiteral("E R R A T O"));
        // The answer half is appended to the question already in slot 1. For 21 wrong in 12 s, it
        // runs: the bracketed answer, the "*" mark, no extra space because 12 is not under 10,
        // then Str(12) = " 12", then " Tp".
        QCOMPARE(b.r.ElencoOperazioni(1), " 7 + 12 =  ?" + daTabella(meta));
        QCOMPARE(b.s.MarcaErrore, std::string(giusta ? " " : "*"));
        QCOMPARE(b.r.TotaleEsatte, std::int16_t(giusta ? 1 : 0));
        QCOMPARE(long(b.r.EsatteEsercizio), giusta ? 1L : 0L);
        QCOMPARE(b.r.ErrateEsercizio, std::int16_t(giusta ? 0 : 1));
        // Face 1 is the first right answer of the exercise and 11 the first wrong one, as facce
        // traces further.
        QCOMPARE(v.immagine, giusta ? 1 : 11);
        // The chime for a right answer only, from the program's folder.
        QCOMPARE(b.suono.suonati,
                 giusta ? std::vector<std::string>{"/cartella/positivo.wav"} : std::vector<std::string>{});
        QCOMPARE(float(b.r.TempoFine), b.orologio.ora);
        // The exercise total started at 0 in the Banco constructor, so after one answer it equals
        // the truncated seconds.
        QCOMPARE(long(b.r.TempoParziale), long(secondi));
        QCOMPARE(long(b.r.TempoEsercizio(1)), long(secondi));
    }

    void primoControlloAVuoto()
    {
        // The pad of an empty answer is what the previous check left: nothing before the first one.
        Banco b(1, "19");
        // An empty answer is wrong, and with no earlier check it gets no padding before "()".
        b.rispondi("", 3.0f);
        QCOMPARE(b.r.ElencoOperazioni(1), std::string(" 7 + 12 =  ?()*  3 Tp"));
        b.prossima("5");
        b.rispondi("12", 4.0f);
        b.prossima("6");
        // The previous check was of "12", so this empty answer takes the padding that the
        // two-character answer left behind.
        const Verdetto v = b.rispondi("", 2.0f);
        QVERIFY(!v.esatta);
        QCOMPARE(b.r.ElencoOperazioni(3), std::string(" 1 +  1 =  ?  ()*  2 Tp"));
    }

    // The labels are capped, the partial time at 99 and the exercise total at 999, and the cap is
    // shown without a leading space. TestoTempoEsercizio keeps the uncapped text: 990 + 10 = 1000
    // gives the label "999" and the text " 1000".
    void tempiELimitiDelleEtichette_data()
    {
        QTest::addColumn<int>("giaNellEsercizio");
        QTest::addColumn<float>("secondi");
        QTest::addColumn<QString>("parziale");
        QTest::addColumn<QString>("totale");
        QTest::addColumn<QString>("testoTotale");
        QTest::addRow("9") << 0 << 9.0f << " 9"
                           << " 9"
                           << " 9";
        QTest::addRow("99") << 0 << 99.0f << " 99"
                            << " 99"
                            << " 99";
        QTest::addRow("100") << 0 << 100.0f << "99"
                             << " 100"
                             << " 100";
        QTest::addRow("totale 999") << 990 << 9.0f << " 9"
                                    << " 999"
                                    << " 999";
        QTest::addRow("totale 1000") << 990 << 10.0f << " 10"
                                     << "999"
                                     << " 1000";
        QTest::addRow("entrambi oltre") << 5000 << 150.0f << "99"
                                        << "999"
                                        << " 5150";
    }
    void tempiELimitiDelleEtichette()
    {
        QFETCH(int, giaNellEsercizio);
        QFETCH(float, secondi);
        QFETCH(QString, parziale);
        QFETCH(QString, totale);
        QFETCH(QString, testoTotale);
        // Operation 13 falls in exercise 2, so slot 2 receives the time.
        Banco b(13, "4");
        b.r.TempoEsercizio(2) = giaNellEsercizio;
        const Verdetto v = b.rispondi("4", secondi);
        QCOMPARE(QString::fromStdString(v.tempoParziale), parziale);
        QCOMPARE(QString::fromStdString(v.tempoTotale), totale);
        QCOMPARE(QString::fromStdString(b.r.TestoTempoParziale), QString::fromStdString(Str(long(secondi))));
        QCOMPARE(QString::fromStdString(b.r.TestoTempoEsercizio(2)), testoTotale);
        // The extra space appears only under 10 seconds, which keeps one- and two-digit times
        // aligned in the line.
        QCOMPARE(b.r.SpazioTempo, std::string(secondi < 10 ? " " : ""));
        // Only exercise 2's slot is written.
        QVERIFY(b.r.TempoEsercizio(1).vuoto() && b.r.TestoTempoEsercizio(1).empty());
        QVERIFY(b.r.TestoTempoEsercizio(3).empty());
    }

    // The clock starts again at midnight: the seconds run on across it and are never negative.
    void attraversoLaMezzanotte_data()
    {
        QTest::addColumn<float>("inizio");
        QTest::addColumn<float>("fine");
        QTest::addColumn<long>("secondi");
        // When the end reading is below the start, a day's 86400 seconds are added: 86390 to 5 is
        // 15 s, and 86399.5 to 3.0 is 3.5 s, truncated to 3.
        QTest::addRow("mezzo secondo prima, tre dopo") << 86399.5f << 3.0f << 3L;
        QTest::addRow("dieci secondi prima, cinque dopo") << 86390.0f << 5.0f << 15L;
        QTest::addRow("un attimo prima, a mezzanotte") << 86399.9f << 0.0f << 0L;
        QTest::addRow("stessa lettura") << 100.0f << 100.0f << 0L;
    }
    void attraversoLaMezzanotte()
    {
        QFETCH(float, inizio);
        QFETCH(float, fine);
        QFETCH(long, secondi);
        Banco b(1, "19");
        b.r.TempoEsercizio(1) = 20;
        b.r.TempoInizio = inizio;
        b.r.Risposta = "19";
        b.orologio.ora = fine;
        // verifica is called directly, because rispondi would overwrite the clock from
        // TempoInizio.
        const Verdetto v = verifica(b.r, b.s, "19", b.c);
        QCOMPARE(long(b.r.TempoParziale), secondi);
        QCOMPARE(long(b.r.TempoEsercizio(1)), 20 + secondi);
        QCOMPARE(QString::fromStdString(v.tempoParziale), QString::fromStdString(Str(secondi)));
        // No minus sign anywhere in the line shows that the time was never negative.
        QVERIFY(b.r.ElencoOperazioni(1).find('-') == std::string::npos);
        QVERIFY(b.r.ElencoOperazioni(1).ends_with(std::string(secondi < 10 ? " " : "") + Str(secondi) + " Tp"));
    }

    // The k-th right answer lights smiling face k, the k-th wrong one sad face 10 + k, then none.
    void facce()
    {
        Banco b(1, "1");
        const bool giuste[] = {true, false, true, true, false};
        const int facceAttese[] = {1, 11, 2, 3, 12};
        for (int i = 0; i < 5; ++i) {
            if (i > 0)
                b.prossima("1");
            // Answering "2" when "1" is expected makes a wrong answer.
            QCOMPARE(b.rispondi(giuste[i] ? "1" : "2", 1.0f).immagine, facceAttese[i]);
        }
        QCOMPARE(long(b.r.EsatteEsercizio), 3L);
        QCOMPARE(b.r.ErrateEsercizio, std::int16_t(2));
        QCOMPARE(b.r.TotaleEsatte, std::int16_t(3));

        // With 10 right and 10 wrong already counted, the next right answer and the next wrong one
        // both light no face.
        Banco oltre(1, "1");
        oltre.r.EsatteEsercizio = 10;
        oltre.r.ErrateEsercizio = 10;
        QCOMPARE(oltre.rispondi("1", 1.0f).immagine, 0);
        oltre.prossima("1");
        QCOMPARE(oltre.rispondi("2", 1.0f).immagine, 0);
    }

    void pulsantiEMenu_data()
    {
        QTest::addColumn<long>("numero");
        QTest::addColumn<bool>("fineEsercizio");
        QTest::addColumn<bool>("menu");
        QTest::addRow("operazione 1") << 1L << false << false;
        // Every tenth operation ends an exercise. Operation 10 ends one but leaves the menu off,
        // because the menu is enabled only from operation 11 on.
        QTest::addRow("operazione 10") << 10L << true << false;
        QTest::addRow("operazione 11") << 11L << false << true;
        QTest::addRow("operazione 20") << 20L << true << true;
        QTest::addRow("operazione 39") << 39L << false << true;
    }
    void pulsantiEMenu()
    {
        QFETCH(long, numero);
        QFETCH(bool, fineEsercizio);
        QFETCH(bool, menu);
        Banco b(numero, "5");
        const Verdetto v = b.rispondi("6", 2.0f);
        QCOMPARE(v.fineEsercizio, fineEsercizio);
        QCOMPARE(v.abilitaMenu, menu);
        QCOMPARE(QString::fromStdString(v.istruzione), fineEsercizio
                                                           ? QStringLiteral("Clicca sul pulsante Nuovo esercizio")
                                                           : QStringLiteral("Clicca sul pulsante Nuova sottrazione"));
        QVERIFY(!v.finePratica);
        QVERIFY(v.messaggio.empty() && v.titolo.empty());
        // EsercizioN keeps the value the operation number gives it: for 20 that is 2, so ending an
        // exercise does not advance it here.
        QCOMPARE(int(b.r.EsercizioN), int((numero - 1) / 10 + 1));
    }

    // A second check of the operation on screen changes nothing at all.
    void giudicataUnaSolaVolta()
    {
        // The exercise already holds 30 s, so the first check at 6 s makes 36. The repeated checks
        // at 40 s must leave both 6 and 36 as they are.
        Banco b(4, "12");
        b.r.TempoEsercizio(1) = 30;
        const Verdetto primo = b.rispondi("12", 6.0f);
        QVERIFY(primo.giudicata);
        const std::string riga = b.r.ElencoOperazioni(4);
        // A full copy of the record is taken after the first verdict, for comparison after the
        // repeated checks.
        const Modulo1 prima = b.r;

        // A right answer, a wrong one and an empty one are all ignored once the operation has been
        // judged.
        for (const char* ancora : {"12", "13", ""}) {
            const Verdetto v = b.rispondi(ancora, 40.0f);
            QVERIFY(!v.giudicata);
            QCOMPARE(v.immagine, 0);
            QVERIFY(!v.finePratica && !v.abilitaMenu);
        }
        QCOMPARE(b.r.ElencoOperazioni(4), riga);
        QCOMPARE(long(b.r.EsatteEsercizio), long(prima.EsatteEsercizio));
        QCOMPARE(b.r.ErrateEsercizio, prima.ErrateEsercizio);
        QCOMPARE(b.r.TotaleEsatte, prima.TotaleEsatte);
        QCOMPARE(long(b.r.TempoParziale), 6L);
        QCOMPARE(long(b.r.TempoEsercizio(1)), 36L);
        QCOMPARE(float(b.r.TempoFine), float(prima.TempoFine));
        QCOMPARE(b.s.MarcaErrore, std::string(" "));
        // Only the first, right answer played the chime.
        QCOMPARE(b.suono.suonati.size(), std::size_t(1));

        // The next question can be judged again.
        b.prossima("2");
        QVERIFY(b.rispondi("2", 1.0f).giudicata);
        // One right answer on operation 4 and one here make 2.
        QCOMPARE(b.r.TotaleEsatte, std::int16_t(2));
    }

    void finePratica()
    {
        // Operation 40 falls in exercise 4, so slot 4 gets the 3 s and EsercizioN is then reset to
        // 0.
        Banco b(40, "8");
        // Slots 0 and 41 lie outside the practice's operations 1 to 40, and the second answer must
        // leave them in place.
        b.r.ElencoOperazioni(0) = "zero";
        for (long k = 1; k <= 39; ++k)
            b.r.ElencoOperazioni(k) = "riga " + std::to_string(k);
        b.r.ElencoOperazioni(41) = "oltre";
        const Verdetto v = b.rispondi("8", 3.0f);
        QVERIFY(v.finePratica);
        QVERIFY(v.fineEsercizio);
        QVERIFY(v.abilitaMenu);
        QCOMPARE(b.r.EsercizioN, std::int16_t(0));
        QCOMPARE(long(b.r.TempoEsercizio(4)), 3L);
        // The message lines are joined by carriage return alone, character 13, with no line feed,
        // as the check below confirms.
        const QString cr(QChar(13));
        QCOMPARE(QString::fromStdString(v.messaggio), QStringLiteral("Hai eseguito 4 esercizi.      ") + cr + cr +
                                                          QStringLiteral("Vuoi visualizzare le operazioni eseguite?") +
                                                          cr +
                                                          QStringLiteral("(Se rispondi NO l'esercizio sarà perso)"));
        QCOMPARE(QString::fromStdString(v.titolo), QStringLiteral("FINE ESERCITAZIONE"));
        QVERIFY(v.messaggio.find('\n') == std::string::npos);

        // Yes: the review opens and nothing is emptied.
        Modulo1 si = b.r;
        // The copy `si` lets both answers be tried on the same record; this one returns false and
        // changes no slot from 0 to 45.
        QVERIFY(!rispostaFinePratica(si, 6));
        for (long k = 0; k <= 45; ++k)
            QCOMPARE(si.ElencoOperazioni(k), b.r.ElencoOperazioni(k));

        // No: slots 1 to 40 emptied, 0 and 41 to 45 kept, and the load handler runs again.
        QVERIFY(rispostaFinePratica(b.r, 7));
        for (long k = 1; k <= 40; ++k)
            QVERIFY2(b.r.ElencoOperazioni(k).empty(), qPrintable(QString::number(k)));
        QCOMPARE(b.r.ElencoOperazioni(0), std::string("zero"));
        QCOMPARE(b.r.ElencoOperazioni(41), std::string("oltre"));
    }

    void slotOltreLElencoEUnErroreControllato()
    {
        // Operation 45 with exercise 5 uses the last valid slot of each array, and a right answer
        // in 1 s ends the line with ")   1 Tp".
        Banco b(45, "3");
        b.r.EsercizioN = 5;
        b.rispondi("3", 1.0f);
        QVERIFY(b.r.ElencoOperazioni(45).ends_with(")   1 Tp"));

        Banco oltre(1, "3");
        oltre.r.NumeroOperazione = 46;
        // Operation 46 is past the last ElencoOperazioni slot, so the check throws
        // std::out_of_range.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, oltre.rispondi("3", 1.0f));
        Banco tempi(1, "3");
        tempi.r.EsercizioN = 6;
        // An exercise number of 6 is past the last TempoEsercizio slot, so the check throws
        // std::out_of_range.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, tempi.rispondi("3", 1.0f));
    }
};

// This builds a main without a GUI application; the moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestVerifica)
#include "test_verifica.moc"
