// Fluency of a fact from its last three tries, its texts, the stories of a pupil's facts, and the review
// plan that picks the facts due on a day; what a range and a mode can draw.
#include "core/PianoRipasso.h"

#include <QTest>

using namespace numerella;

// Registers StatoFatto with Qt's meta-type system so it can be a QTest data column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(numerella::StatoFatto)

namespace {

// "E2.5 S4" -> a right answer in 2.5 seconds, then a wrong one in 4.
std::vector<Tentativo> tentativi(const QString& righe)
{
    std::vector<Tentativo> t;
    // Each word is one try: a leading 'E' marks it right, any other letter wrong, and the rest is
    // the seconds, so "S4" gives {false, 4.0}. Extra spaces are skipped, and an empty string gives
    // no tries.
    for (const QString& x : righe.split(' ', Qt::SkipEmptyParts))
        t.push_back({x.front() == 'E', x.mid(1).toDouble()});
    return t;
}

// A fixed day, so the day arithmetic of every row is the same whenever the tests run.
const long kOggi = giornoDi(2026, 12, 13);

// The story of one fact whose tries ("E1 S2 ...") were made giorniFa days ago, the last of them on that day.
StoriaFatto storia(const Fatto& f, const QString& righe, int giorniFa)
{
    std::vector<TentativoFatto> t;
    for (const Tentativo& x : tentativi(righe))
        t.push_back({f, x, kOggi - giorniFa});
    const std::vector<StoriaFatto> s = storieFatti(t);
    // With no tries, as for "", storieFatti gives no story, and a bare StoriaFatto for the fact
    // stands for one never asked.
    return s.empty() ? StoriaFatto{f} : s.front();
}

} // namespace

// Each checked slot pairs with a _data slot whose rows QTest runs one at a time; QFETCH reads the
// current row's columns by name.
class TestFluenza : public QObject
{
    Q_OBJECT

private slots:
    // secondi is the fluency limit. The rows show that two right answers within it among the last
    // three tries make a fact fluent ("E3 E3" at 3.0 is, "E1 E3.1" is not), while a wrong last
    // try, or two wrong of three, make it one to review.
    void stato_data()
    {
        QTest::addColumn<QString>("prove");
        QTest::addColumn<double>("secondi");
        QTest::addColumn<StatoFatto>("stato");
        QTest::addColumn<QString>("ultime");
        QTest::addRow("mai chiesto") << "" << 3.0 << StatoFatto::MaiVista << "";
        QTest::addRow("una giusta veloce") << "E1" << 3.0 << StatoFatto::InCorso << "E";
        QTest::addRow("una sbagliata") << "S1" << 3.0 << StatoFatto::DaRipassare << "S";
        QTest::addRow("due giuste veloci") << "E1 E2" << 3.0 << StatoFatto::Fluente << "EE";
        QTest::addRow("entro S compreso") << "E3 E3" << 3.0 << StatoFatto::Fluente << "EE";
        QTest::addRow("oltre S") << "E1 E3.1" << 3.0 << StatoFatto::InCorso << "EE";
        QTest::addRow("tre giuste lente") << "E5 E6 E9" << 3.0 << StatoFatto::InCorso << "EEE";
        QTest::addRow("S dalle impostazioni") << "E5 E6 E9" << 6.0 << StatoFatto::Fluente << "EEE";
        QTest::addRow("sbagliata in mezzo") << "E1 S1 E1" << 3.0 << StatoFatto::Fluente << "ESE";
        QTest::addRow("ultima sbagliata vince") << "E1 E1 S1" << 3.0 << StatoFatto::DaRipassare << "EES";
        QTest::addRow("due sbagliate su tre") << "S1 S1 E1" << 3.0 << StatoFatto::DaRipassare << "SSE";
        QTest::addRow("sbagliata e giusta") << "S1 E1" << 3.0 << StatoFatto::InCorso << "SE";
        QTest::addRow("prima sbagliata poi veloci") << "S1 E1 E2" << 3.0 << StatoFatto::Fluente << "SEE";
        // Only the last three tries count: this is judged on S E E, two quick right answers, so it
        // is fluent.
        QTest::addRow("contano le ultime tre") << "S1 S1 S1 E1 E1" << 3.0 << StatoFatto::Fluente << "SEE";
        // A fact once fluent is judged again on S S E, two wrong of three, and goes back to
        // review.
        QTest::addRow("fluente dimenticato") << "E1 E1 E1 S1 S2 E1" << 3.0 << StatoFatto::DaRipassare << "SSE";
        QTest::addRow("una veloce su tre") << "E9 E1 E9" << 3.0 << StatoFatto::InCorso << "EEE";
    }
    void stato()
    {
        QFETCH(QString, prove);
        QFETCH(double, secondi);
        QFETCH(StatoFatto, stato);
        QFETCH(QString, ultime);
        const std::vector<Tentativo> t = tentativi(prove);
        QCOMPARE(statoFatto(t, secondi), stato);
        // The marks come oldest first, as "S1 E1 E2" giving "SEE" shows.
        QCOMPARE(QString::fromStdString(ultime3(t)), ultime);
    }

    void parole()
    {
        // The CSV words join with underscores where the display names use spaces.
        QCOMPARE(parolaCsv(StatoFatto::Fluente), std::string("fluente"));
        QCOMPARE(parolaCsv(StatoFatto::InCorso), std::string("in_corso"));
        QCOMPARE(parolaCsv(StatoFatto::DaRipassare), std::string("da_ripassare"));
        QCOMPARE(parolaCsv(StatoFatto::MaiVista), std::string("mai_vista"));
        QCOMPARE(nomeStato(StatoFatto::InCorso), std::string("in corso"));
        QCOMPARE(nomeStato(StatoFatto::DaRipassare), std::string("da ripassare"));
    }

    void testoAccessibile_data()
    {
        QTest::addColumn<int>("primo");
        QTest::addColumn<int>("secondo");
        QTest::addColumn<int>("forma");
        QTest::addColumn<QString>("prove");
        QTest::addColumn<QString>("testo");
        // forma picks the question shape. Shape 1 shows the sum, shape 2 hides the first addend
        // and shows primo after the plus, and shape 3 hides the second addend. The seconds are
        // written with a decimal comma and one digit, so 12.96 reads "13,0" and 0.05 reads "0,1".
        QTest::addRow("fluente") << 7 << 5 << 1 << "E2.5 S4 E2.1"
                                 << "7 + 5: fluente, 3 tentativi, ultimo 2,1 secondi";
        QTest::addRow("addendo a sinistra") << 7 << 5 << 2 << "S4"
                                            << "? + 7 = 12: da ripassare, 1 tentativo, ultimo 4,0 secondi";
        QTest::addRow("addendo a destra") << 14 << 25 << 3 << "E1 E12.96 E1 E12.96 E12.96"
                                          << "14 + ? = 39: in corso, 5 tentativi, ultimo 13,0 secondi";
        // A fact never asked gets only its state, with no count or time.
        QTest::addRow("mai vista") << 5 << 7 << 1 << ""
                                   << "5 + 7: mai vista";
        QTest::addRow("zero") << 6 << 0 << 3 << "E0.04 E0.05"
                              << "6 + ? = 6: fluente, 2 tentativi, ultimo 0,1 secondi";
    }
    void testoAccessibile()
    {
        QFETCH(int, primo);
        QFETCH(int, secondo);
        QFETCH(int, forma);
        QFETCH(QString, prove);
        QFETCH(QString, testo);
        // giorniFa is 0, so all tries fall on today.
        const StoriaFatto s = storia({primo, secondo, forma}, prove, 0);
        QCOMPARE(QString::fromStdString(numerella::testoAccessibile(s)), testo);
    }

    // 7 + 5, 5 + 7 and ? + 7 = 12 are three facts; each keeps its last three tries, its count, the right
    // answers in a row at its end and the day of its last try, whatever the order the days came in.
    void storie()
    {
        const Fatto a{7, 5, 1}, b{5, 7, 1}, c{7, 5, 2};
        const long g1 = kOggi - 3, g2 = kOggi - 1;
        // a's tries are S4 E2 on g1, then E3 E9 on g2: four tries, the last three right, the last
        // of them taking 9 seconds. c ends with a wrong 8-second try on g2, so it has no right
        // answers in a row.
        const std::vector<TentativoFatto> t{
            {a, {false, 4}, g1}, {b, {true, 1}, g1}, {a, {true, 2}, g1},  {c, {false, 3}, g1}, {a, {true, 3}, g2},
            {a, {true, 9}, g2},  {c, {true, 2}, g2}, {c, {false, 8}, g2}, {b, {true, 2}, g1}, // a try sent late, from
                                                                                              // an older day
        };
        const std::vector<StoriaFatto> s = storieFatti(t);
        // a and c share their numbers and b swaps them, yet all three are distinct facts, so three
        // stories.
        QCOMPARE(s.size(), std::size_t(3));
        QCOMPARE(s[0].fatto, b); // in the facts' order
        QCOMPARE(s[1].fatto, a);
        QCOMPARE(s[2].fatto, c);
        QCOMPARE(s[1].tentativi, 4);
        QCOMPARE(ultime3(s[1].ultime), std::string("EEE"));
        QCOMPARE(s[1].ultime.back().secondi, 9.0);
        QCOMPARE(s[1].esatteDiFila, 3);
        QCOMPARE(s[1].ultimoGiorno, g2);
        QCOMPARE(s[0].ultimoGiorno, g1);
        // b's two tries, 1 and 2 seconds, are both within the default limit of 3, so it is fluent.
        QCOMPARE(s[0].stato(), StatoFatto::Fluente);
        QCOMPARE(s[2].esatteDiFila, 0);
        QCOMPARE(s[2].stato(), StatoFatto::DaRipassare);
    }

    // One fact's story and the days since its last try: in the plan or not.
    void dovuto_data()
    {
        QTest::addColumn<QString>("prove");
        QTest::addColumn<int>("giorniFa");
        QTest::addColumn<bool>("nelPiano");
        // The rows show the wait growing with the right answers in a row at the story's end. 0 in
        // a row waits 1 day, 1 waits 2, 2 wait 4, 3 wait 7 and 5 wait 14; a fluent fact never
        // enters.
        QTest::addRow("sbagliata oggi") << "S1" << 0 << false;
        QTest::addRow("sbagliata ieri") << "S1" << 1 << true;
        QTest::addRow("sbagliata tempo fa") << "S1" << 40 << true;
        QTest::addRow("una giusta lenta, 1 giorno") << "S1 E9" << 1 << false;
        QTest::addRow("una giusta lenta, 2 giorni") << "S1 E9" << 2 << true;
        // Still a fact to review, since two of its three tries are wrong, yet its wait follows its
        // single right answer in a row: 2 days.
        QTest::addRow("due sbagliate e una giusta, 2 giorni") << "S1 S1 E1" << 2 << true;
        QTest::addRow("due giuste lente, 3 giorni") << "E9 E9" << 3 << false;
        QTest::addRow("due giuste lente, 4 giorni") << "E9 E9" << 4 << true;
        QTest::addRow("tre giuste lente, 6 giorni") << "E9 E9 E9" << 6 << false;
        QTest::addRow("tre giuste lente, 7 giorni") << "E9 E9 E9" << 7 << true;
        QTest::addRow("cinque giuste lente, 13 giorni") << "E9 E9 E9 E9 E9" << 13 << false;
        QTest::addRow("cinque giuste lente, 14 giorni") << "E9 E9 E9 E9 E9" << 14 << true;
        QTest::addRow("fluente, mai") << "S1 E1 E1" << 400 << false;
        // One wrong try after a run of right answers brings the wait back to 1 day.
        QTest::addRow("sbagliata dopo molte giuste, ieri") << "E9 E9 E9 E9 S9" << 1 << true;
    }
    void dovuto()
    {
        QFETCH(QString, prove);
        QFETCH(int, giorniFa);
        QFETCH(bool, nelPiano);
        const StoriaFatto s[] = {storia({3, 4, 1}, prove, giorniFa)};
        // The span here covers a one-element array, so the plan holds that fact or nothing.
        const PianoRipasso p = pianoRipasso(std::span<const StoriaFatto>(s), kOggi);
        QCOMPARE(p.fatti.size(), std::size_t(nelPiano ? 1 : 0));
    }

    // Those to review first, then those in progress; the longest overdue first; ties in the facts' order.
    void ordineDelPiano()
    {
        const std::vector<StoriaFatto> s{
            storia({1, 1, 1}, "E1 E1", 30), // fluent: never
            storia({2, 1, 1}, "E9", 2),     // in progress, due today
            storia({3, 1, 1}, "S1", 1),     // to review, due today
            storia({4, 1, 1}, "E9", 12),    // in progress, 10 days overdue
            storia({5, 1, 1}, "S1", 4),     // to review, 3 days overdue
            storia({6, 1, 2}, "S1", 1),     // to review, due today, after 3 + 1 in the facts' order
            storia({7, 1, 1}, "S1", 0),     // to review, not due yet
            storia({8, 1, 1}, "E9", 1),     // in progress, not due yet
            storia({9, 1, 1}, "E9 E9", 30), // in progress (slow), 26 days overdue
        };
        // The third argument is the fluency limit and the fourth the quota. Fact 1 is fluent, and
        // facts 7 and 8 are not yet due, so six of the nine remain.
        const PianoRipasso p = pianoRipasso(std::span<const StoriaFatto>(s), kOggi, 3.0, 30);
        // To review comes first: 5 (3 days overdue), then 3 and 6 (due today, 3 before 6 in the
        // facts' order). In progress comes next: 9 (26 days), then 4 (10), then 2 (0).
        const std::vector<Fatto> attesi{{5, 1, 1}, {3, 1, 1}, {6, 1, 2}, {9, 1, 1}, {4, 1, 1}, {2, 1, 1}};
        QCOMPARE(p.fatti, attesi);
        QCOMPARE(p.quota, 30);
        // The quota is brought into 0..100: 250 gives 100 and -5 gives 0.
        QCOMPARE(pianoRipasso(std::span<const StoriaFatto>(s), kOggi, 3.0, 250).quota, 100);
        QCOMPARE(pianoRipasso(std::span<const StoriaFatto>(s), kOggi, 3.0, -5).quota, 0);
        // With a longer fluency time "9 + 1" (two right in 9 seconds) is fluent and leaves the plan.
        const std::vector<Fatto> lenti{{5, 1, 1}, {3, 1, 1}, {6, 1, 2}, {4, 1, 1}, {2, 1, 1}};
        // The quota is left at its default here, and only the facts are compared.
        QCOMPARE(pianoRipasso(std::span<const StoriaFatto>(s), kOggi, 10.0).fatti, lenti);
    }

    void producibile_data()
    {
        QTest::addColumn<int>("fascia");
        QTest::addColumn<int>("modo");
        QTest::addColumn<int>("primo");
        QTest::addColumn<int>("secondo");
        QTest::addColumn<int>("forma");
        QTest::addColumn<bool>("si");
        // fascia chooses the range whose recipe is checked. Each range is probed at its edges, for
        // instance range 1 refuses 1+9, whose sum reaches 10, and 0+5, whose first addend is
        // outside it.
        QTest::addRow("1: 9+0") << 1 << 0 << 9 << 0 << 1 << true;
        QTest::addRow("1: 1+9 somma 10") << 1 << 0 << 1 << 9 << 1 << false;
        QTest::addRow("1: 0+5 primo fuori") << 1 << 0 << 0 << 5 << 1 << false;
        QTest::addRow("2: 19+0") << 2 << 0 << 19 << 0 << 1 << true;
        QTest::addRow("2: 20+0") << 2 << 0 << 20 << 0 << 1 << false;
        QTest::addRow("3: 20+0") << 3 << 0 << 20 << 0 << 1 << true;
        QTest::addRow("3: 1+8") << 3 << 0 << 1 << 8 << 1 << false;
        QTest::addRow("3: 1+20 secondo fuori") << 3 << 0 << 1 << 20 << 1 << false;
        QTest::addRow("4: 5+5") << 4 << 0 << 5 << 5 << 1 << true;
        QTest::addRow("4: 4+6") << 4 << 0 << 4 << 6 << 1 << false;
        QTest::addRow("4: 19+20") << 4 << 0 << 19 << 20 << 1 << false;
        QTest::addRow("5: 59+31") << 5 << 0 << 59 << 31 << 1 << true;
        QTest::addRow("5: 59+32") << 5 << 0 << 59 << 32 << 1 << false;
        QTest::addRow("5: 19+21") << 5 << 0 << 19 << 21 << 1 << false;
        QTest::addRow("6: 49+49") << 6 << 0 << 49 << 49 << 1 << true;
        QTest::addRow("6: 50+5") << 6 << 0 << 50 << 5 << 1 << false;
        // modo indexes kModi, whose formaMin and formaMax bound the shapes. The rows show mode 0
        // allowing only shape 1, mode 1 shapes 2 and 3, and mode 2 at least shapes 1 and 3.
        QTest::addRow("somma: forma 2") << 1 << 0 << 3 << 4 << 2 << false;
        QTest::addRow("addendi: forma 1") << 1 << 1 << 3 << 4 << 1 << false;
        QTest::addRow("addendi: forma 2") << 1 << 1 << 3 << 4 << 2 << true;
        QTest::addRow("addendi: forma 3") << 1 << 1 << 3 << 4 << 3 << true;
        QTest::addRow("casuale: forma 1") << 1 << 2 << 3 << 4 << 1 << true;
        QTest::addRow("casuale: forma 3") << 1 << 2 << 3 << 4 << 3 << true;
    }
    void producibile()
    {
        QFETCH(int, fascia);
        QFETCH(int, modo);
        QFETCH(int, primo);
        QFETCH(int, secondo);
        QFETCH(int, forma);
        QFETCH(bool, si);
        const Modo& m = kModi.at(std::size_t(modo));
        QCOMPARE(numerella::producibile({primo, secondo, forma}, fasciaDi(fascia)->ricetta, m.formaMin, m.formaMax),
                 si);
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, since these checks create no
// widgets.
QTEST_GUILESS_MAIN(TestFluenza)
#include "test_fluenza.moc"
