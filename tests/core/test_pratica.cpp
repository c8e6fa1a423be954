// The practice as the one writer of the record: what its listeners are told, once and in order, and the
// copy of the practice they receive.
#include "FakeCore.h"
#include "core/Pratica.h"
#include "core/Valutazione.h"

#include <QTest>

using namespace numerella;
using namespace numerella::prova;

namespace {

// Notes every moment as a line, and keeps the copies of the practices told.
struct Ascoltatore : OsservatorePratica
{
    std::vector<std::string> momenti;
    std::vector<Resoconto> finite, incompiute;
    ResocontoCondiviso tenuto; // the last copy told, as a listener that keeps it holds it

    void praticaIniziata() override { momenti.push_back("iniziata"); }
    void domandaMostrata(const Modulo1& r) override
    {
        momenti.push_back("domanda " + std::to_string(r.NumeroOperazione.valore()));
    }
    void rispostaGiudicata(const Modulo1& r, bool esatta, const std::string& esito) override
    {
        momenti.push_back("risposta " + std::to_string(r.NumeroOperazione.valore()) +
                          (esatta ? " esatta " : " errata ") + esito);
    }
    void praticaFinita(const ResocontoCondiviso& c) override
    {
        momenti.push_back("finita");
        finite.push_back(*c);
        tenuto = c;
    }
    void praticaIncompiuta(const ResocontoCondiviso& c) override
    {
        momenti.push_back("incompiuta");
        incompiute.push_back(*c);
        tenuto = c;
    }
    void testoMostrato(const std::string& t) override { momenti.push_back("testo " + t); }
};

struct Banco
{
    OrologioFinto orologio;
    CasualeFinto caso;
    SuonoFinto suono;
    Modulo1 r;
    Pratica p{r, {orologio, caso, suono, "/cartella"}};
    Ascoltatore a;

    Banco()
    {
        sceltaDiGiulia(r);
        r.TestoModo = " Calcola la somma o gli addendi";
        p.aggiungiOsservatore(a);
    }
    // Operation n is answered wrong when sbagliata(n); each answer takes n % 7 + 2 seconds.
    static bool sbagliata(int n) { return n % 6 == 0; }
    // Draws and answers operations from the current one up to `fino`, moving on as the exercise window does.
    void rispondiFino(int fino)
    {
        for (int n = int(r.NumeroOperazione); n <= fino; ++n) {
            p.nuovaDomanda();
            orologio.ora += float(n % 7 + 2);
            const std::string data = sbagliata(n) ? r.RispostaEsatta + "1" : r.RispostaEsatta;
            p.scriviRisposta(data);
            const Verdetto v = p.verifica(data);
            if (n == fino)
                return;
            if (v.fineEsercizio)
                p.nuovoEsercizio();
            else
                p.prossimaOperazione();
        }
    }
};

} // namespace

class TestPratica : public QObject
{
    Q_OBJECT

private slots:
    // The fortieth answer tells the practice finished, then the question of its end, and nothing else.
    void praticaFinita()
    {
        Banco b;
        b.p.inizia();
        b.rispondiFino(40);
        QCOMPARE(b.a.finite.size(), std::size_t(1));
        QVERIFY(b.a.incompiute.empty());
        const std::vector<std::string> coda(b.a.momenti.end() - 4, b.a.momenti.end());
        QCOMPARE(coda.at(0), std::string("domanda 40"));
        QCOMPARE(coda.at(1).rfind("risposta 40 ", 0), 0u);
        QCOMPARE(coda.at(2), std::string("finita"));
        QCOMPARE(coda.at(3).rfind("testo Hai eseguito 4 esercizi.", 0), 0u);
        QCOMPARE(std::count(b.a.momenti.begin(), b.a.momenti.end(), std::string("domanda 1")), 1);

        const Resoconto& c = b.a.finite.front();
        QVERIFY(c.completa);
        QCOMPARE(c.nome, std::string("giulia"));
        QCOMPARE(c.fascia, 2L);
        QCOMPARE(c.modo, std::string("Calcolo casuale della somma o degli addendi"));
        QCOMPARE(c.risposte, 40);
        int esatte = 0;
        std::array<long, 4> tempi{};
        for (int n = 1; n <= 40; ++n) {
            const OperazioneSvolta& o = c.operazioni.at(std::size_t(n - 1));
            QCOMPARE(o.numero, n);
            QCOMPARE(o.esatta, !Banco::sbagliata(n));
            QCOMPARE(o.data, Banco::sbagliata(n) ? o.attesa + "1" : o.attesa);
            QCOMPARE(o.secondi, long(n % 7 + 2));
            QVERIFY(o.forma >= 1 && o.forma <= 3);
            QCOMPARE(o.attesa, std::to_string(o.forma == 1 ? o.primo + o.secondo : o.secondo));
            // The line as the review shows it: the record's log keeps it until a new practice.
            QCOMPARE(o.riga, b.r.ElencoOperazioni(n));
            esatte += o.esatta;
            tempi[std::size_t((n - 1) / 10)] += o.secondi;
        }
        QCOMPARE(c.esatte, esatte);
        QCOMPARE(c.tempi, tempi);
        for (int k = 1; k <= 4; ++k)
            QCOMPARE(c.tempi[std::size_t(k - 1)], long(b.r.TempoEsercizio(k)));
        QCOMPARE(c.voto, int(votoDi(std::int16_t(esatte), 40)));
        QCOMPARE(c.giudizio, giudizioDi(c.voto));

        // Reviewed, then a new exercise: a new practice begins, and the finished one is not told again.
        QVERIFY(!b.p.rispostaFinePratica(kRispostaSi));
        QVERIFY(b.p.conclusa());
        QVERIFY(b.p.rispostaFinePratica(kRispostaNo));
        b.p.inizia();
        b.p.termina();
        QCOMPARE(b.a.finite.size(), std::size_t(1));
        QVERIFY(b.a.incompiute.empty());
    }

    // An answer judged after the fortieth changes the practice, never the copy a listener keeps (which
    // another thread may be reading).
    void copiaTenutaNonCambia()
    {
        Banco b;
        b.p.inizia();
        b.rispondiFino(40);
        const Resoconto* tenuto = b.a.tenuto.get();
        QVERIFY(tenuto);
        b.p.nuovoEsercizio();
        b.rispondiFino(41);
        QCOMPARE(b.p.resoconto().operazioni.size(), std::size_t(41));
        QCOMPARE(b.a.tenuto.get(), tenuto);
        QCOMPARE(tenuto->operazioni.size(), std::size_t(40));
        QVERIFY(*tenuto == b.a.finite.front());
    }

    // A practice left with answers is told unfinished once: at a new practice, or at the end of the session.
    void praticaIncompiuta_data()
    {
        QTest::addColumn<bool>("ricomincia");
        QTest::addRow("new practice") << true;
        QTest::addRow("end of session") << false;
    }
    void praticaIncompiuta()
    {
        QFETCH(bool, ricomincia);
        Banco b;
        b.p.inizia();
        b.rispondiFino(12);
        b.p.prossimaOperazione(); // a question on screen, not answered
        b.p.nuovaDomanda();
        if (ricomincia)
            b.p.inizia();
        b.p.termina();
        b.p.termina();
        QCOMPARE(b.a.incompiute.size(), std::size_t(1));
        QVERIFY(b.a.finite.empty());
        const Resoconto& c = b.a.incompiute.front();
        QVERIFY(!c.completa);
        QCOMPARE(c.risposte, 12);
        QCOMPARE(c.operazioni.size(), std::size_t(12));
        QCOMPARE(c.operazioni.back().numero, 12);
        QCOMPARE(c.tempi[2], 0L);
        QCOMPARE(c.tempi[3], 0L);
        if (ricomincia) {
            // The new practice has no answer yet: nothing more is told at the end. The old one was told
            // before the new one began.
            QCOMPARE(long(b.r.NumeroOperazione), 1L);
            const auto incompiuta = std::find(b.a.momenti.begin(), b.a.momenti.end(), "incompiuta");
            QCOMPARE(std::count(b.a.momenti.begin(), b.a.momenti.end(), std::string("iniziata")), 2);
            QVERIFY(incompiuta != b.a.momenti.end() && std::next(incompiuta) != b.a.momenti.end());
            QCOMPARE(*std::next(incompiuta), std::string("iniziata"));
        } else {
            // As the certificate would grade it now: the question on screen counts among the operations.
            QCOMPARE(c.voto, int(votoDi(b.r.TotaleEsatte, b.r.NumeroOperazione)));
        }
    }

    // No answer, nothing to tell; a second check of the same answer tells nothing; a listener removed hears no more.
    void silenzi()
    {
        Banco b;
        b.p.inizia();
        b.p.nuovaDomanda();
        b.p.inizia();
        b.p.termina();
        QVERIFY(b.a.incompiute.empty());

        b.p.inizia();
        b.p.nuovaDomanda();
        b.p.scriviRisposta(b.r.RispostaEsatta);
        QVERIFY(b.p.verifica(b.r.RispostaEsatta).giudicata);
        QVERIFY(!b.p.verifica(b.r.RispostaEsatta).giudicata);
        QCOMPARE(std::count_if(b.a.momenti.begin(), b.a.momenti.end(),
                               [](const std::string& m) { return m.rfind("risposta", 0) == 0; }),
                 1);
        b.p.rimuoviOsservatore(b.a);
        b.p.termina();
        QVERIFY(b.a.incompiute.empty());
    }

    // The certificate's grade comes from the practice, which tells it as shown.
    void valutazione()
    {
        Banco b;
        b.r.TotaleEsatte = 38;
        b.r.NumeroOperazione = 40;
        const Pratica::Valutazione v = b.p.valuta();
        QCOMPARE(v.voto, 9);
        QCOMPARE(v.giudizio, std::string("OTTIMO"));
        QCOMPARE(b.r.Voto, std::int16_t(9));
        QCOMPARE(b.r.Giudizio, std::string("OTTIMO"));
        QCOMPARE(b.a.momenti, std::vector<std::string>{"testo OTTIMO"});
    }
};

QTEST_MAIN(TestPratica)
#include "test_pratica.moc"
