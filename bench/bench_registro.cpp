// Figures of the results register, printed (not timed tests):
//  - one practice written (one row and forty, one transaction) against a one-row transaction on the same
//    file with the same settings (WAL, synchronous=FULL): the cost of a practice is its commit's fsync;
//  - the fortieth answer judged through the practice with the register's listener against without one, as
//    the GUI thread pays it (the worker writes meanwhile);
//  - ten thousand practices written back to back through the worker, and sent to a private PostgreSQL
//    server: practices per second, and the send's rate against the local write's.
#include "FakeCore.h"
#include "PraticheDiProva.h"
#include "ServerPostgres.h"
#include "core/Pratica.h"
#include "core/Scelte.h"
#include "platform/RegistroRisultati.h"
#include "register/store/ArchivioLocale.h"
#include "register/worker/Scrittore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace numerella;

namespace {

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void unaPraticaControUnaRiga(const QString& file, int volte)
{
    ArchivioLocale a;
    if (!a.apri(file))
        return;
    QSqlQuery q(a.connessione());
    q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS riga_di_prova (x INTEGER)"));
    // Prepared once, as the store's own statements are.
    q.prepare(QStringLiteral("INSERT INTO riga_di_prova (x) VALUES (?)"));
    std::vector<double> pratica, riga;
    for (int i = 0; i < volte; ++i) {
        const PraticaRegistrata p = prova::pratica();
        QElapsedTimer t;
        t.start();
        a.scrivi(p, true);
        pratica.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        a.connessione().transaction();
        q.addBindValue(i);
        q.exec();
        a.connessione().commit();
        riga.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("one practice (1 + 40 rows): median %.3f ms; one-row transaction: median %.3f ms; ratio %.2f\n",
                mediana(pratica), mediana(riga), mediana(pratica) / mediana(riga));
}

// What the GUI thread pays when the fortieth answer is judged with the register on: the listener stamps and
// copies the practice and posts it to the worker, which writes meanwhile.
void consegnaSulThreadGrafico(const QString& file, int volte)
{
    RegistroRisultati registro([file] { return avviaScrittore({file, 0, {}}); });
    auto copia = std::make_shared<Resoconto>();
    Resoconto& r = *copia;
    r.nome = "Giulia";
    r.modo = "Trova la somma";
    r.completa = true;
    r.risposte = 40;
    for (int n = 1; n <= 40; ++n)
        r.operazioni.push_back({n, 10L + n, 200L - n, 1, std::to_string(210), "210", true, 3,
                                std::to_string(n) + ") 11 + 199 = 210   ESATTO"});
    std::vector<double> tempi;
    for (int i = 0; i < volte; ++i) {
        registro.domandaMostrata(Modulo1{});
        QElapsedTimer t;
        t.start();
        registro.praticaFinita(copia);
        tempi.push_back(t.nsecsElapsed() / 1e3);
        QCoreApplication::processEvents(); // the event loop turns: the worker is woken and writes meanwhile
    }
    registro.termina(600000);
    std::printf("a finished practice handed over on the GUI thread: median %.1f us\n", mediana(tempi));
}

// One practice played through the practice's functions up to its fortieth answer; returns the time of
// that answer's judging (Pratica::verifica, which tells the listeners the practice finished), in us.
double quarantesimaRisposta(OsservatorePratica* registro)
{
    Modulo1 scheda;
    prova::OrologioFinto orologio;
    prova::CasualeFinto caso;
    prova::SuonoFinto suono;
    Pratica pratica(scheda, {orologio, caso, suono, "/cartella"});
    if (registro)
        pratica.aggiungiOsservatore(*registro);
    pratica.impostaNome("Giulia");
    pratica.scegliFascia(kFasce[1]);
    pratica.scegliModo(kModi[2]);
    pratica.inizia();
    for (int n = 1;; ++n) {
        pratica.nuovaDomanda();
        orologio.ora += float(n % 7 + 2);
        const std::string data = n % 6 == 0 ? scheda.RispostaEsatta + "1" : scheda.RispostaEsatta;
        pratica.scriviRisposta(data);
        if (n == 40) {
            QElapsedTimer t;
            t.start();
            pratica.verifica(data);
            return t.nsecsElapsed() / 1e3;
        }
        if (pratica.verifica(data).fineEsercizio)
            pratica.nuovoEsercizio();
        else
            pratica.prossimaOperazione();
    }
}

// The fortieth answer judged with the register on against off, practices alternating.
void quarantesimaConESenzaRegistro(const QString& file, int volte)
{
    RegistroRisultati registro([file] { return avviaScrittore({file, 0, {}}); });
    std::vector<double> con, senza;
    for (int i = 0; i < volte; ++i) {
        con.push_back(quarantesimaRisposta(&registro));
        QCoreApplication::processEvents();
        senza.push_back(quarantesimaRisposta(nullptr));
    }
    registro.termina(600000);
    std::printf("the fortieth answer judged (Pratica::verifica) with the register on: median %.1f us; off: median "
                "%.1f us; ratio %.2f\n",
                mediana(con), mediana(senza), mediana(con) / mediana(senza));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int quante = argc > 1 ? std::atoi(argv[1]) : 10000;
    QTemporaryDir cartella;
    unaPraticaControUnaRiga(cartella.filePath(QStringLiteral("una.sqlite")), 301);
    consegnaSulThreadGrafico(cartella.filePath(QStringLiteral("consegna.sqlite")), 301);
    quarantesimaConESenzaRegistro(cartella.filePath(QStringLiteral("quarantesima.sqlite")), 301);
    if (quante == 0)
        return 0;

    prova::ServerPostgres server;
    const bool conServer = server.avvia();
    if (!conServer)
        std::printf("no private server: %s\n", qPrintable(server.errore()));
    const QString file = cartella.filePath(QStringLiteral("registro.sqlite"));
    QList<PraticaRegistrata> pratiche;
    for (int i = 0; i < quante; ++i)
        pratiche << prova::pratica(QStringLiteral("B%1").arg(i), 1 + i % 40);

    // Written on the PC only (the outbox filled as with a server set, so that the next step sends them).
    QElapsedTimer t;
    t.start();
    {
        ConfigurazioneRegistro c{file, 0, {}};
        auto s = avviaScrittore(c);
        for (const PraticaRegistrata& p : pratiche)
            s->consegna(p);
        s->termina(3600000);
    }
    const double locale = t.nsecsElapsed() / 1e9;
    std::printf("%d practices written on the PC through the worker: %.1f s, %.0f practices/s\n", quante, locale,
                quante / locale);
    if (!conServer)
        return 0;
    // The same practices again, now with the server set: each is written (here: found already written,
    // so nothing) and put in the outbox only when new; so fill the outbox by hand, then time the sending.
    {
        ArchivioLocale a;
        a.apri(file);
        QSqlQuery q(a.connessione());
        q.exec(QStringLiteral("INSERT INTO da_inviare (pratica) SELECT id FROM pratica"));
    }
    t.restart();
    {
        auto s = avviaScrittore({file, 0, server.configurazione()});
        s->termina(3600000);
    }
    const double inviate = t.nsecsElapsed() / 1e9;
    std::printf("%d practices sent to the private server: %.1f s, %.0f practices/s (%s on the server); send "
                "rate / local rate = %.2f\n",
                quante, inviate, quante / inviate,
                qPrintable(server.psql(QStringLiteral("SELECT count(*) FROM pratiche"))),
                (quante / inviate) / (quante / locale));
    return 0;
}
