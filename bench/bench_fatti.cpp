// Figures of a pupil's facts read from the register, printed (not timed tests): one pupil's fact states
// (200 practices, 8,000 answers, among a class's) on the PC's store and on a private PostgreSQL server
// (the tests' fixture), against reading that pupil's practice list on the same store. Medians of 30 reads.
// Then, as the pupil's program does it, from the name accepted to the review's plan handed to the practice
// (the register's worker reads the facts, the GUI thread makes the plan): the first time, with the worker
// and its store to open, and then as the same name is accepted again. The plan's figures are with the pupils
// on the roster (the pupil's spellings gathered).
//   bench_fatti [other pupils, 9 by default]
#include "FakeCore.h"
#include "PraticheDiProva.h"
#include "ServerPostgres.h"
#include "core/Pratica.h"
#include "platform/RegistroRisultati.h"
#include "platform/RipassoDalRegistro.h"
#include "register/reads/Fatti.h"
#include "register/roster/Classi.h"
#include "register/store/ArchivioLocale.h"
#include "register/store/ArchivioServer.h"
#include "register/store/SqlFatti.h"
#include "register/worker/Scrittore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

using namespace numerella;

namespace {

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Practice `i` of a pupil: forty answers to facts drawn from 0..20 + 0..20 in three shapes.
PraticaRegistrata praticaDi(const QString& nome, int i, std::mt19937& caso)
{
    PraticaRegistrata p = prova::pratica(nome, 40);
    p.inizio = QStringLiteral("2026-%1-%2T09:%3:00+01:00")
                   .arg(1 + i / 28 % 12, 2, 10, QLatin1Char('0'))
                   .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                   .arg(i % 60, 2, 10, QLatin1Char('0'));
    std::uniform_int_distribution<int> numero(0, 20), forma(1, 3), ms(800, 9000);
    for (OperazioneRegistrata& o : p.operazioni) {
        o.primo = numero(caso);
        o.secondo = numero(caso);
        o.forma = forma(caso);
        o.millisecondi = ms(caso);
        o.secondi = o.millisecondi / 1000;
        o.esatta = o.millisecondi % 5 != 0;
    }
    return p;
}

const QString kElenco =
    QStringLiteral("SELECT id, nome, computer, inizio, fine, fascia, modo, completa, risposte, esatte, voto, giudizio"
                   " FROM pratica WHERE alunno = ? ORDER BY inizio DESC");

const QString kPerChiave = QStringLiteral(
    "SELECT primo, secondo, forma, esatta, coalesce(millisecondi, secondi * 1000 + 999), inizio, tentativi FROM"
    " (SELECT o.primo, o.secondo, o.forma, o.esatta, o.millisecondi, o.secondi, p.inizio, row_number() OVER w AS n,"
    " count(*) OVER (w ROWS BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED FOLLOWING) AS tentativi FROM pratica p"
    " JOIN operazione o ON o.pratica = p.id WHERE p.alunno = ? WINDOW w AS (PARTITION BY o.primo, o.secondo,"
    " o.forma ORDER BY p.inizio DESC, o.numero DESC)) AS t WHERE n <= 3 ORDER BY primo, secondo, forma, n DESC");

void misura(const char* dove, QSqlDatabase& db)
{
    std::vector<double> fatti, elenco, soloSql, perChiave;
    std::size_t quanti = 0;
    int righe = 0;
    for (int i = 0; i < 30; ++i) {
        QElapsedTimer t;
        t.start();
        const auto storie = leggiFatti(db, QStringLiteral("Giulia"));
        fatti.push_back(t.nsecsElapsed() / 1e6);
        quanti = storie ? storie->size() : 0;
        t.restart();
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(kElenco);
        q.addBindValue(QStringLiteral("giulia"));
        q.exec();
        righe = 0;
        while (q.next()) {
            for (int c = 0; c < 12; ++c)
                q.value(c);
            ++righe;
        }
        elenco.push_back(t.nsecsElapsed() / 1e6);
        // The database's share: the same rows stepped through, none of their values read.
        t.restart();
        QSqlQuery f(db);
        f.setForwardOnly(true);
        f.prepare(db.driverName() == QStringLiteral("QPSQL")
                      ? QStringLiteral("SELECT * FROM fatti_alunno(?)")
                      : sqlFattiAlunno(QStringLiteral("?, date('now')"), QStringLiteral("1 = 1")));
        f.addBindValue(QStringLiteral("giulia"));
        f.exec();
        while (f.next()) {
        }
        soloSql.push_back(t.nsecsElapsed() / 1e6);
        // The query as it was before the roster joined a pupil's spellings: by the key alone.
        if (db.driverName() != QStringLiteral("QPSQL")) {
            t.restart();
            QSqlQuery k(db);
            k.setForwardOnly(true);
            k.prepare(kPerChiave);
            k.addBindValue(QStringLiteral("giulia"));
            k.exec();
            while (k.next()) {
            }
            perChiave.push_back(t.nsecsElapsed() / 1e6);
        }
    }
    std::printf("%s: fact states (%zu facts) median %.2f ms (the query alone %.2f ms); practice list (%d"
                " practices) median %.2f ms; ratio %.1f\n",
                dove, quanti, mediana(fatti), mediana(soloSql), righe, mediana(elenco),
                mediana(fatti) / mediana(elenco));
    if (!perChiave.empty())
        std::printf("  the query by the key alone, as before the roster: median %.2f ms\n", mediana(perChiave));
}

// From the name accepted to the plan handed to the practice, through the worker as the program has it.
void misuraPiano(const char* dove, const ConfigurazioneRegistro& conf)
{
    Modulo1 scheda;
    prova::OrologioFinto orologio;
    prova::CasualeFinto caso;
    prova::SuonoFinto suono;
    Pratica pratica(scheda, {orologio, caso, suono, ""});
    RegistroRisultati registro([conf] { return avviaScrittore(conf); });
    RipassoDalRegistro ripasso(pratica, registro, ImpostazioniRipasso{true, 25}, 3.0,
                               [] { return giornoDi(2027, 1, 31); });
    pratica.aggiungiOsservatore(ripasso);
    bool pronto = false;
    std::size_t fatti = 0;
    ripasso.pianoConsegnato = [&](const PianoRipasso& p) {
        pronto = true;
        fatti = p.fatti.size();
    };
    const auto unaVolta = [&] {
        pronto = false;
        QElapsedTimer t;
        t.start();
        pratica.impostaNome("Giulia");
        while (!pronto)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return t.nsecsElapsed() / 1e6;
    };
    const double prima = unaVolta();
    std::vector<double> poi;
    for (int i = 0; i < 30; ++i)
        poi.push_back(unaVolta());
    std::printf("%s: name accepted to plan ready (%zu facts to bring back): first %.1f ms (the worker started, the"
                " store opened), then median %.1f ms\n",
                dove, fatti, prima, mediana(poi));
    registro.termina(5000);
}

// The pupils on the roster of the practices' school year: the review then gathers the pupil's spellings.
bool iscrivi(QSqlDatabase& db, int altri)
{
    ErroreRegistro e;
    const auto classe = aggiungiClasse(db, QStringLiteral("2025/2026"), QStringLiteral("2A"), &e);
    const auto giulia = classe ? aggiungiIscritto(db, *classe, QStringLiteral("Bianchi"), QStringLiteral("Giulia"),
                                                  QStringLiteral("Giulia"), &e)
                               : std::nullopt;
    bool ok = giulia && assegnaGrafia(db, QStringLiteral("Giulai"), *giulia, &e);
    for (int a = 0; ok && a < altri; ++a)
        ok = aggiungiIscritto(db, *classe, {}, QStringLiteral("Alunno %1").arg(a), QStringLiteral("Alunno %1").arg(a),
                              &e)
                 .has_value();
    if (!ok)
        std::fprintf(stderr, "roster: %s\n", qPrintable(e.testo));
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int altri = argc > 1 ? std::max(0, QString::fromLocal8Bit(argv[1]).toInt()) : 9;
    QList<PraticaRegistrata> pratiche;
    std::mt19937 caso(7);
    // The class's practices interleaved, as a lab writes them.
    for (int i = 0; i < 200; ++i) {
        pratiche << praticaDi(QStringLiteral("Giulia"), i, caso);
        for (int a = 0; a < altri; ++a)
            pratiche << praticaDi(QStringLiteral("Alunno %1").arg(a), i, caso);
    }
    std::printf("store: %lld practices, %lld answers; the pupil: 200 practices, 8000 answers\n",
                qlonglong(pratiche.size()), qlonglong(pratiche.size()) * 40);
    QTemporaryDir cartella;
    {
        ArchivioLocale a;
        if (!a.apri(cartella.filePath(QStringLiteral("registro.sqlite")))) {
            std::fprintf(stderr, "%s\n", qPrintable(a.errore()));
            return 1;
        }
        QSqlQuery(a.connessione()).exec(QStringLiteral("PRAGMA synchronous = OFF")); // a quicker fill only
        for (const PraticaRegistrata& p : pratiche)
            a.scrivi(p);
        QSqlQuery(a.connessione()).exec(QStringLiteral("PRAGMA synchronous = FULL"));
        misura("PC store (SQLite)", a.connessione());
        if (iscrivi(a.connessione(), altri))
            misura("PC store (SQLite), the pupils on the roster", a.connessione());
    }
    misuraPiano("PC store (SQLite)", {cartella.filePath(QStringLiteral("registro.sqlite")), 0, {}});
    prova::ServerPostgres server;
    if (!server.avvia()) {
        std::printf("no PostgreSQL server: %s\n", qPrintable(server.errore()));
        return 0;
    }
    ArchivioServer s;
    if (!s.apri(server.configurazione())) {
        std::fprintf(stderr, "%s\n", qPrintable(s.errore()));
        return 1;
    }
    for (const PraticaRegistrata& p : pratiche)
        s.invia(p);
    QSqlQuery(s.connessione()).exec(QStringLiteral("ANALYZE"));
    misura("private server (PostgreSQL)", s.connessione());
    if (iscrivi(s.connessione(), altri)) {
        QSqlQuery(s.connessione()).exec(QStringLiteral("ANALYZE"));
        misura("private server (PostgreSQL), the pupils on the roster", s.connessione());
    }
    QTemporaryDir altra; // a PC whose own store is empty
    misuraPiano("private server (PostgreSQL)",
                {altra.filePath(QStringLiteral("registro.sqlite")), 0, server.configurazione()});
    return 0;
}
