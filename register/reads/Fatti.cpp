/*
 * Reads one pupil's due review facts and fact histories from SQLite or PostgreSQL. leggiRipasso
 * only calls the server's ripasso_alunno. leggiFatti uses the server's fatti_alunno or a SQLite
 * query from sqlFattiAlunno, binding the pupil's key and, on SQLite, today's date. It then turns
 * each row into a dated try for storieFatti. Both clear the error on success and fill it on
 * failure, with the engine's translation.
 */
#include "register/reads/Fatti.h"
#include "core/PianoRipasso.h"
#include "register/PraticaRegistrata.h"
#include "register/store/SqlFatti.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <map>

namespace numerella {

namespace {

const QString kFattiPostgres =
    QStringLiteral("SELECT primo, secondo, forma, esatta, millisecondi, inizio, tentativi FROM fatti_alunno(?)");

} // namespace

std::optional<std::vector<Fatto>> leggiRipasso(QSqlDatabase& db, const QString& nome, double secondiFluenza,
                                               ErroreRegistro* errore)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT primo, secondo, forma FROM ripasso_alunno(?, ?) ORDER BY ordine"));
    q.addBindValue(chiaveAlunno(nome));
    q.addBindValue(secondiFluenza);
    std::vector<Fatto> dovuti;
    // A failed exec skips the loop, so the lastError check below covers both a failed exec and an
    // error while fetching.
    if (q.exec())
        while (q.next())
            dovuti.push_back({long(q.value(0).toLongLong()), long(q.value(1).toLongLong()), q.value(2).toInt()});
    if (q.lastError().isValid()) {
        if (errore)
            *errore = ErroreRegistro::daPostgres(q.lastError());
        return std::nullopt;
    }
    if (errore)
        *errore = {};
    return dovuti;
}

// Reads fixed positions (year at 0, month at 5, day at 8), so the offset is never applied:
// 2026-03-02T23:30:00-05:00 stays 2 March. Day 31 passes for any month and is left to giornoDi.
long giornoIso(const QString& istante)
{
    bool a = false, m = false, g = false;
    const int anno = istante.mid(0, 4).toInt(&a);
    const int mese = istante.mid(5, 2).toInt(&m);
    const int giorno = istante.mid(8, 2).toInt(&g);
    if (!a || !m || !g || istante.size() < 10 || mese < 1 || mese > 12 || giorno < 1 || giorno > 31)
        return 0;
    return giornoDi(anno, unsigned(mese), unsigned(giorno));
}

std::optional<std::vector<StoriaFatto>> leggiFatti(QSqlDatabase& db, const QString& nome, ErroreRegistro* errore)
{
    const bool postgres = db.driverName() == QStringLiteral("QPSQL");
    QSqlQuery q(db);
    q.setForwardOnly(true);
    auto fallita = [&](const QSqlError& e) -> std::optional<std::vector<StoriaFatto>> {
        if (errore)
            *errore = postgres ? ErroreRegistro::daPostgres(e) : ErroreRegistro::daSqlite(e);
        return std::nullopt;
    };
    // On the server the function knows the day by the server's clock.
    static const QString fattiSqlite = sqlFattiAlunno(QStringLiteral("?, ?"), QStringLiteral("1 = 1"));
    if (!q.prepare(postgres ? kFattiPostgres : fattiSqlite))
        return fallita(q.lastError());
    q.addBindValue(chiaveAlunno(nome));
    if (!postgres)
        q.addBindValue(QDate::currentDate().toString(Qt::ISODate));
    if (!q.exec())
        return fallita(q.lastError());
    std::vector<TentativoFatto> tentativi;
    std::map<Fatto, int> totali; // each fact's count of all tries
    while (q.next()) {
        TentativoFatto t;
        t.fatto = {long(q.value(0).toLongLong()), long(q.value(1).toLongLong()), q.value(2).toInt()};
        // Exactness is the integer 1 only; milliseconds become seconds, so 2500 gives 2.5.
        t.tentativo = {q.value(3).toInt() == 1, double(q.value(4).toLongLong()) / 1000.0};
        t.giorno = giornoIso(q.value(5).toString());
        // Each row of a fact overwrites its total, so the value from the last row read for that
        // fact is kept.
        totali[t.fatto] = q.value(6).toInt();
        tentativi.push_back(t);
    }
    if (q.lastError().isValid())
        return fallita(q.lastError());
    if (errore)
        *errore = {};
    // The rows come by fact, each fact's tries oldest first; the stories count all tries, not the three read.
    std::vector<StoriaFatto> storie = storieFatti(tentativi);
    for (StoriaFatto& s : storie)
        s.tentativi = totali[s.fatto];
    return storie;
}

} // namespace numerella
