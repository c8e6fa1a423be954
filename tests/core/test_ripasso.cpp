// The draw with review: with the option off (or nothing to review) the sequence of a practice is the
// one the recipes give for the same seed; with a plan, the planned facts come back within the range's
// recipe and the mode's shapes, and take about the share the plan allows.
#include "FakeCore.h"
#include "core/Pratica.h"

#include <QTest>
#include <algorithm>
#include <set>

using namespace numerella;
using namespace numerella::prova;

namespace {

// A practice on the program's own random source with the clock frozen at a reading: the same seed every
// time for the same reading.
struct Banco
{
    OrologioFinto orologio;
    CasualeMescolato caso;
    SuonoFinto suono;
    Modulo1 r;
    Pratica p{r, {orologio, caso, suono, "/cartella"}};
    std::vector<Fatto> fatti;  // the operations of the last practice, in order
    std::vector<bool> ripasso; // whether each was brought back by the review

    Banco(int fascia, int modo, float seme = 36000.0f)
    {
        orologio.ora = seme;
        r.NomeAlunno = "giulia";
        p.scegliFascia(kFasce.at(std::size_t(fascia - 1)));
        p.scegliModo(kModi.at(std::size_t(modo)));
    }

    // Answers the whole practice (right unless sbagliata(n)), calling prima(n) before operation n is drawn,
    // and returns its operations as "a+b/forma".
    template <typename Sbagliata, typename Prima> std::string svolgi(Sbagliata sbagliata, Prima prima)
    {
        p.inizia();
        fatti.clear();
        ripasso.clear();
        std::string sequenza;
        for (int n = 1; n <= kOperazioniPerPratica; ++n) {
            prima(n);
            p.nuovaDomanda();
            fatti.push_back({long(r.Addendo1), long(r.Addendo2), r.Forma});
            ripasso.push_back(p.domandaDaRipasso());
            sequenza += std::to_string(long(r.Addendo1)) + "+" + std::to_string(long(r.Addendo2)) + "/" +
                        std::to_string(r.Forma) + " ";
            orologio.ora += 2.0f;
            const std::string data = sbagliata(n) ? r.RispostaEsatta + "1" : r.RispostaEsatta;
            p.scriviRisposta(data);
            const Verdetto v = p.verifica(data);
            if (n == kOperazioniPerPratica)
                break;
            if (v.fineEsercizio)
                p.nuovoEsercizio();
            else
                p.prossimaOperazione();
        }
        return sequenza;
    }
    template <typename Sbagliata> std::string svolgi(Sbagliata sbagliata)
    {
        return svolgi(sbagliata, [](int) {});
    }
    std::string svolgi()
    {
        return svolgi([](int) { return false; });
    }
    int daRipasso() const { return int(std::count(ripasso.begin(), ripasso.end(), true)); }
};

bool contiene(const std::vector<Fatto>& v, const Fatto& f)
{
    return std::find(v.begin(), v.end(), f) != v.end();
}

// Facts of every range in every shape: each range can draw some of them, no range all of them.
std::vector<Fatto> fattiMisti()
{
    std::vector<Fatto> v;
    for (auto [a, b] : {std::pair{1, 0},
                        {9, 0},
                        {5, 3},
                        {10, 10},
                        {20, 0},
                        {19, 19},
                        {59, 31},
                        {49, 49},
                        {30, 30},
                        {12, 7},
                        {0, 4},
                        {60, 30}})
        for (int forma = 1; forma <= 3; ++forma)
            v.push_back({a, b, forma});
    return v;
}

} // namespace

class TestRipasso : public QObject
{
    Q_OBJECT

private slots:
    // Pinned with the option off: the practice of each range and mode for the frozen clock's seed.
    void sequenzaSenzaRipasso_data()
    {
        QTest::addColumn<int>("fascia");
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("attesa");
        QTest::addRow("fascia 1, modo 0")
            << 1 << 0
            << "1+1/1 1+0/1 5+3/1 2+6/1 7+2/1 4+5/1 5+2/1 7+0/1 1+0/1 3+6/1 2+1/1 4+2/1 1+5/1 3+0/1 1+0/1 1+5/1 5+0/1 "
               "1+1/1 3+4/1 1+1/1 2+5/1 6+3/1 5+3/1 3+1/1 5+1/1 5+3/1 5+2/1 2+5/1 1+3/1 2+6/1 1+3/1 2+7/1 3+2/1 8+1/1 "
               "5+3/1 2+5/1 2+4/1 5+3/1 2+3/1 2+3/1 ";
        QTest::addRow("fascia 1, modo 1")
            << 1 << 1
            << "1+1/3 1+0/2 5+3/3 2+6/2 7+2/3 4+5/3 5+2/2 7+0/2 1+0/3 3+6/2 2+1/3 4+2/3 1+5/2 3+0/3 1+0/3 1+5/3 5+0/2 "
               "1+1/2 3+4/3 1+1/2 2+5/3 6+3/3 5+3/3 3+1/3 5+1/2 5+3/3 5+2/3 2+5/2 1+3/3 2+6/2 1+3/2 2+7/2 3+2/2 8+1/3 "
               "5+3/2 2+5/3 2+4/3 5+3/3 2+3/3 2+3/2 ";
        QTest::addRow("fascia 1, modo 2")
            << 1 << 2
            << "1+1/3 1+0/2 5+3/3 2+6/1 7+2/2 4+5/3 5+2/2 7+0/1 1+0/3 3+6/2 2+1/3 4+2/3 1+5/1 3+0/3 1+0/3 1+5/2 5+0/1 "
               "1+1/2 3+4/3 1+1/1 2+5/2 6+3/3 5+3/3 3+1/2 5+1/2 5+3/3 5+2/2 2+5/1 1+3/3 2+6/2 1+3/2 2+7/1 3+2/2 8+1/3 "
               "5+3/2 2+5/2 2+4/3 5+3/2 2+3/3 2+3/1 ";
        QTest::addRow("fascia 2, modo 0")
            << 2 << 0
            << "14+0/1 5+12/1 1+3/1 5+11/1 13+5/1 13+1/1 13+4/1 1+16/1 13+6/1 7+3/1 3+8/1 6+2/1 9+6/1 3+10/1 2+3/1 "
               "18+1/1 2+17/1 8+4/1 16+0/1 1+16/1 18+1/1 7+1/1 7+9/1 2+17/1 16+3/1 12+1/1 6+8/1 1+10/1 9+4/1 3+4/1 "
               "1+4/1 2+4/1 13+4/1 6+7/1 4+11/1 9+1/1 13+0/1 8+9/1 5+13/1 5+2/1 ";
        QTest::addRow("fascia 2, modo 1")
            << 2 << 1
            << "14+0/3 5+12/2 1+3/2 5+11/2 13+5/3 13+1/3 13+4/2 1+16/2 13+6/2 7+3/3 3+8/2 6+2/2 9+6/3 3+10/3 2+3/3 "
               "18+1/3 2+17/3 8+4/3 16+0/2 1+16/2 18+1/2 7+1/3 7+9/3 2+17/3 16+3/2 12+1/2 6+8/2 1+10/3 9+4/2 3+4/2 "
               "1+4/2 2+4/2 13+4/2 6+7/2 4+11/2 9+1/3 13+0/2 8+9/2 5+13/2 5+2/3 ";
        QTest::addRow("fascia 2, modo 2")
            << 2 << 2
            << "14+0/3 5+12/1 1+3/1 5+11/1 13+5/3 13+1/2 13+4/1 1+16/1 13+6/1 7+3/2 3+8/2 6+2/1 9+6/3 3+10/2 2+3/2 "
               "18+1/2 2+17/3 8+4/2 16+0/2 1+16/1 18+1/2 7+1/3 7+9/3 2+17/3 16+3/1 12+1/2 6+8/1 1+10/3 9+4/2 3+4/1 "
               "1+4/1 2+4/1 13+4/2 6+7/1 4+11/2 9+1/2 13+0/2 8+9/1 5+13/1 5+2/3 ";
        QTest::addRow("fascia 3, modo 0")
            << 3 << 0
            << "14+3/1 17+3/1 8+12/1 4+9/1 12+6/1 1+12/1 9+7/1 13+1/1 10+1/1 10+8/1 10+10/1 8+6/1 8+12/1 8+8/1 8+11/1 "
               "18+2/1 4+12/1 20+0/1 8+10/1 17+2/1 3+11/1 3+16/1 7+5/1 5+12/1 9+1/1 5+13/1 2+16/1 1+10/1 5+9/1 2+15/1 "
               "19+0/1 2+16/1 8+8/1 6+7/1 13+7/1 2+8/1 15+1/1 10+3/1 10+2/1 14+4/1 ";
        QTest::addRow("fascia 3, modo 1")
            << 3 << 1
            << "14+3/3 17+3/2 8+12/2 4+9/3 12+6/3 1+12/3 9+7/3 13+1/3 10+1/3 10+8/3 10+10/2 8+6/2 8+12/3 8+8/3 8+11/3 "
               "18+2/3 4+12/3 20+0/3 8+10/3 17+2/2 3+11/2 3+16/3 7+5/2 5+12/2 9+1/2 5+13/3 2+16/2 1+10/2 5+9/2 2+15/3 "
               "19+0/2 2+16/2 8+8/3 6+7/2 13+7/3 2+8/2 15+1/3 10+3/3 10+2/3 14+4/2 ";
        QTest::addRow("fascia 3, modo 2")
            << 3 << 2
            << "14+3/3 17+3/1 8+12/1 4+9/3 12+6/3 1+12/2 9+7/3 13+1/3 10+1/3 10+8/3 10+10/1 8+6/1 8+12/3 8+8/3 8+11/3 "
               "18+2/3 4+12/3 20+0/3 8+10/3 17+2/2 3+11/2 3+16/3 7+5/1 5+12/2 9+1/1 5+13/3 2+16/1 1+10/1 5+9/1 2+15/2 "
               "19+0/1 2+16/2 8+8/3 6+7/1 13+7/2 2+8/1 15+1/2 10+3/2 10+2/2 14+4/1 ";
        QTest::addRow("fascia 4, modo 0")
            << 4 << 0
            << "5+7/1 5+5/1 11+10/1 7+14/1 14+9/1 10+13/1 9+16/1 19+7/1 12+18/1 16+10/1 18+15/1 10+13/1 11+6/1 8+7/1 "
               "13+12/1 11+8/1 12+8/1 12+11/1 16+16/1 16+10/1 5+5/1 9+5/1 7+19/1 9+12/1 15+19/1 18+10/1 13+19/1 "
               "14+10/1 5+17/1 12+7/1 12+14/1 13+19/1 18+10/1 5+15/1 17+11/1 10+19/1 12+10/1 16+16/1 17+7/1 12+18/1 ";
        QTest::addRow("fascia 4, modo 1")
            << 4 << 1
            << "5+7/3 5+5/2 11+10/3 7+14/2 14+9/3 10+13/3 9+16/2 19+7/2 12+18/2 16+10/2 18+15/3 10+13/2 11+6/2 8+7/3 "
               "13+12/3 11+8/2 12+8/3 12+11/2 16+16/3 16+10/3 5+5/2 9+5/3 7+19/3 9+12/2 15+19/3 18+10/2 13+19/2 "
               "14+10/2 5+17/2 12+7/3 12+14/3 13+19/2 18+10/3 5+15/3 17+11/2 10+19/3 12+10/2 16+16/2 17+7/3 12+18/3 ";
        QTest::addRow("fascia 4, modo 2")
            << 4 << 2
            << "5+7/3 5+5/2 11+10/3 7+14/1 14+9/2 10+13/3 9+16/2 19+7/1 12+18/2 16+10/1 18+15/2 10+13/1 11+6/1 8+7/3 "
               "13+12/3 11+8/1 12+8/2 12+11/1 16+16/2 16+10/3 5+5/2 9+5/3 7+19/3 9+12/2 15+19/2 18+10/1 13+19/1 "
               "14+10/1 5+17/1 12+7/3 12+14/2 13+19/1 18+10/3 5+15/3 17+11/2 10+19/3 12+10/2 16+16/1 17+7/3 12+18/2 ";
        QTest::addRow("fascia 5, modo 0")
            << 5 << 0
            << "21+27/1 21+21/1 37+34/1 27+44/1 45+30/1 34+42/1 31+49/1 59+26/1 37+44/1 21+20/1 34+35/1 29+50/1 "
               "26+32/1 55+29/1 20+24/1 30+53/1 22+39/1 45+24/1 29+28/1 21+26/1 28+42/1 46+21/1 30+24/1 48+40/1 "
               "39+29/1 23+52/1 23+59/1 38+47/1 47+23/1 20+49/1 28+28/1 54+34/1 39+21/1 27+26/1 29+25/1 28+46/1 "
               "34+52/1 32+53/1 21+23/1 29+55/1 ";
        QTest::addRow("fascia 5, modo 1")
            << 5 << 1
            << "21+27/3 21+21/2 37+34/3 27+44/2 45+30/3 34+42/3 31+49/2 59+26/2 37+44/3 21+20/3 34+35/3 29+50/3 "
               "26+32/3 55+29/3 20+24/3 30+53/3 22+39/3 45+24/2 29+28/3 21+26/2 28+42/2 46+21/3 30+24/3 48+40/3 "
               "39+29/3 23+52/3 23+59/2 38+47/3 47+23/3 20+49/2 28+28/3 54+34/3 39+21/2 27+26/2 29+25/3 28+46/3 "
               "34+52/3 32+53/3 21+23/3 29+55/2 ";
        QTest::addRow("fascia 5, modo 2")
            << 5 << 2
            << "21+27/3 21+21/2 37+34/3 27+44/1 45+30/2 34+42/3 31+49/2 59+26/1 37+44/3 21+20/2 34+35/3 29+50/3 "
               "26+32/3 55+29/3 20+24/3 30+53/3 22+39/3 45+24/1 29+28/3 21+26/1 28+42/2 46+21/3 30+24/3 48+40/3 "
               "39+29/2 23+52/3 23+59/1 38+47/3 47+23/3 20+49/1 28+28/3 54+34/3 39+21/1 27+26/1 29+25/3 28+46/2 "
               "34+52/3 32+53/2 21+23/3 29+55/1 ";
        QTest::addRow("fascia 6, modo 0")
            << 6 << 0
            << "6+12/1 6+6/1 24+21/1 13+32/1 33+17/1 20+30/1 18+38/1 49+12/1 28+46/1 40+22/1 45+37/1 22+29/1 23+10/1 "
               "16+13/1 30+26/1 24+16/1 28+16/1 26+24/1 39+38/1 39+20/1 5+5/1 19+7/1 13+47/1 17+26/1 36+49/1 44+21/1 "
               "31+49/1 34+22/1 6+43/1 27+13/1 27+32/1 31+48/1 44+20/1 6+35/1 41+24/1 21+49/1 26+21/1 40+39/1 43+12/1 "
               "28+44/1 ";
        QTest::addRow("fascia 6, modo 1")
            << 6 << 1
            << "6+12/3 6+6/2 24+21/3 13+32/2 33+17/3 20+30/3 18+38/2 49+12/2 28+46/2 40+22/2 45+37/3 22+29/2 23+10/2 "
               "16+13/3 30+26/3 24+16/2 28+16/3 26+24/2 39+38/3 39+20/3 5+5/2 19+7/3 13+47/3 17+26/2 36+49/3 44+21/2 "
               "31+49/2 34+22/2 6+43/2 27+13/3 27+32/3 31+48/2 44+20/3 6+35/3 41+24/2 21+49/3 26+21/2 40+39/2 43+12/3 "
               "28+44/3 ";
        QTest::addRow("fascia 6, modo 2")
            << 6 << 2
            << "6+12/3 6+6/2 24+21/3 13+32/1 33+17/2 20+30/3 18+38/2 49+12/1 28+46/2 40+22/1 45+37/2 22+29/1 23+10/1 "
               "16+13/3 30+26/3 24+16/1 28+16/2 26+24/1 39+38/2 39+20/3 5+5/2 19+7/3 13+47/3 17+26/2 36+49/2 44+21/1 "
               "31+49/1 34+22/1 6+43/1 27+13/3 27+32/2 31+48/1 44+20/3 6+35/3 41+24/2 21+49/3 26+21/2 40+39/1 43+12/3 "
               "28+44/2 ";
    }
    void sequenzaSenzaRipasso()
    {
        QFETCH(int, fascia);
        QFETCH(int, modo);
        QFETCH(QString, attesa);
        Banco b(fascia, modo);
        QCOMPARE(QString::fromStdString(b.svolgi()), attesa);
        QCOMPARE(b.daRipasso(), 0);

        // Review on with nothing to review: an empty plan, a plan of facts that no range draws, a plan
        // whose share is nothing. Every answer right, so nothing is missed either.
        const std::vector<Fatto> impossibili{{0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {99, 99, 1}};
        const std::vector<Fatto> tutti = fattiMisti();
        for (const PianoRipasso& piano : {PianoRipasso{}, PianoRipasso{impossibili, 25}, PianoRipasso{tutti, 0}}) {
            Banco c(fascia, modo);
            c.p.impostaRipasso(piano);
            QCOMPARE(QString::fromStdString(c.svolgi()), attesa);
            QCOMPARE(c.daRipasso(), 0);
        }
    }

    // Over many seeds, with a plan of facts of every range and shape and some answers wrong: every
    // operation is one the range's recipe accepts in a shape the mode allows; the review's operations
    // are planned or missed facts, at most the share of the plan, and the copy of the practice says which.
    void entroRicettaEForme()
    {
        const std::vector<Fatto> piano = fattiMisti();
        for (int fascia = 1; fascia <= 6; ++fascia)
            for (int modo = 0; modo < 3; ++modo) {
                int ripassate = 0;
                for (int seme = 0; seme < 25; ++seme) {
                    Banco b(fascia, modo, 30000.0f + float(seme) * 37.0f);
                    b.p.impostaRipasso({piano, 25});
                    b.svolgi([](int n) { return n % 5 == 0; });
                    const Ricetta& x = kFasce.at(std::size_t(fascia - 1)).ricetta;
                    const Modo& m = kModi.at(std::size_t(modo));
                    const Resoconto c = b.p.resoconto();
                    std::vector<Fatto> mancate;
                    for (std::size_t k = 0; k < b.fatti.size(); ++k) {
                        const Fatto& f = b.fatti[k];
                        QVERIFY2(ricettaAccetta(x, f.primo, f.secondo),
                                 qPrintable(QString::fromStdString(testoFatto(f))));
                        QVERIFY(f.forma >= m.formaMin && f.forma <= m.formaMax);
                        QCOMPARE(c.operazioni.at(k).ripasso, bool(b.ripasso[k]));
                        if (b.ripasso[k])
                            QVERIFY(contiene(piano, f) || contiene(mancate, f));
                        if (!c.operazioni.at(k).esatta)
                            mancate.push_back(f);
                    }
                    QVERIFY(b.daRipasso() <= 10);
                    ripassate += b.daRipasso();
                }
                // Every range and mode can draw some of the plan: the review takes part of its practices.
                QVERIFY2(ripassate > 25 * 5,
                         qPrintable(QString("fascia %1 modo %2: %3").arg(fascia).arg(modo).arg(ripassate)));
            }
    }

    // Three facts to review and a share of 25%: about ten operations of the forty, spread over the
    // practice, the first of the plan first.
    void quotaConTreFatti()
    {
        const std::vector<Fatto> piano{{3, 4, 1}, {8, 5, 2}, {12, 6, 3}};
        int totale = 0;
        for (int seme = 0; seme < 20; ++seme) {
            Banco b(2, 2, 40000.0f + float(seme) * 13.0f);
            b.p.impostaRipasso({piano, 25});
            const std::string sequenza = b.svolgi();
            const int n = b.daRipasso();
            QVERIFY2(n >= 8 && n <= 12, qPrintable(QString::number(n)));
            totale += n;
            const auto primo = std::find(b.ripasso.begin(), b.ripasso.end(), true) - b.ripasso.begin();
            QCOMPARE(b.fatti.at(std::size_t(primo)), piano.front());
            for (const Fatto& f : piano)
                QVERIFY(contiene(b.fatti, f));
            QVERIFY(std::count(b.ripasso.begin(), b.ripasso.begin() + 20, true) > 0);
            QVERIFY(std::count(b.ripasso.begin() + 20, b.ripasso.end(), true) > 0);
            // Never the same fact twice in a row from the review.
            for (std::size_t k = 1; k < b.fatti.size(); ++k)
                QVERIFY(!(b.ripasso[k] && b.fatti[k] == b.fatti[k - 1]));
        }
        const double quota = double(totale) / (20.0 * kOperazioniPerPratica);
        QVERIFY2(quota > 0.2 && quota <= 0.25, qPrintable(QString::number(quota)));
    }

    // A fact missed comes back three to five operations later, and once answered right not again; with
    // the option off it does not come back.
    void erroreTornaDopo()
    {
        std::set<long> dopo;
        for (int seme = 0; seme < 30; ++seme) {
            Banco b(6, 2, 20000.0f + float(seme) * 11.0f);
            b.p.impostaRipasso({});
            b.svolgi([](int n) { return n == 5; });
            const Fatto mancato = b.fatti.at(4);
            std::vector<std::size_t> ritorni;
            for (std::size_t k = 5; k < b.fatti.size(); ++k)
                if (b.ripasso[k]) {
                    QCOMPARE(b.fatti[k], mancato);
                    ritorni.push_back(k);
                }
            QCOMPARE(ritorni.size(), std::size_t(1));
            dopo.insert(long(ritorni.front()) - 4);

            Banco spento(6, 2, 20000.0f + float(seme) * 11.0f);
            spento.svolgi([](int n) { return n == 5; });
            QCOMPARE(spento.daRipasso(), 0);
        }
        QCOMPARE(dopo, (std::set<long>{3, 4, 5}));
    }

    // A plan that arrives after the practice has begun: the operations before it are those of the plain
    // draw, and the review takes its share of the operations left.
    void pianoInRitardo()
    {
        Banco semplice(3, 2);
        const std::string attesa = semplice.svolgi();
        Banco b(3, 2);
        const std::vector<Fatto> piano{{10, 10, 1}, {15, 5, 2}, {9, 1, 3}};
        b.svolgi([](int) { return false; },
                 [&](int n) {
                     if (n == 11)
                         b.p.impostaRipasso({piano, 25});
                 });
        QCOMPARE(std::vector<Fatto>(b.fatti.begin(), b.fatti.begin() + 10),
                 std::vector<Fatto>(semplice.fatti.begin(), semplice.fatti.begin() + 10));
        QCOMPARE(std::count(b.ripasso.begin(), b.ripasso.begin() + 10, true), 0);
        QCOMPARE(b.daRipasso(), 25 * 30 / 100);
        QCOMPARE(*b.p.pianoRipasso(), (PianoRipasso{piano, 25}));

        // A plan that arrives again (the facts read once more) changes the facts, not the share spent.
        b.svolgi([](int) { return false; },
                 [&](int n) {
                     if (n == 1 || n == 21 || n == 31)
                         b.p.impostaRipasso({piano, 25});
                 });
        QCOMPARE(b.daRipasso(), 10);

        b.p.togliRipasso();
        QCOMPARE(b.p.pianoRipasso(), nullptr);
        b.svolgi([](int n) { return n % 3 == 0; });
        QCOMPARE(b.daRipasso(), 0);
    }

    // A question drawn over at once (a practice restarted) does not spend the share twice.
    void domandaRifatta()
    {
        OrologioFinto orologio;
        CasualeMescolato caso;
        Modulo1 r;
        r.Fascia = 2;
        r.FormaMin = 1;
        r.FormaMax = 3;
        r.NumeroOperazione = 1;
        Ripasso ripasso({{{3, 4, 1}, {5, 6, 2}}, 100});
        QCOMPARE(ripasso.prossimo(r, {}, caso), std::optional<Fatto>(Fatto{3, 4, 1}));
        QCOMPARE(ripasso.prossimo(r, {}, caso), std::optional<Fatto>(Fatto{3, 4, 1}));
        QCOMPARE(ripasso.usate(), 1);
        r.NumeroOperazione = 2;
        r.Addendo1 = 3;
        r.Addendo2 = 4;
        r.Forma = 1;
        QCOMPARE(ripasso.prossimo(r, {}, caso), std::optional<Fatto>(Fatto{5, 6, 2}));
        QCOMPARE(ripasso.usate(), 2);
        ripasso.nuovaPratica();
        QCOMPARE(ripasso.usate(), 0);
    }
};

QTEST_GUILESS_MAIN(TestRipasso)
#include "test_ripasso.moc"
