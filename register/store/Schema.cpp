/*
 * Brings a register's database up to the program's schema version on SQLite or PostgreSQL, running
 * each pending migration's SQL in order inside one transaction, so either every step lands or none
 * does. SQLite keeps the version in user_version, PostgreSQL in a versione_schema table with one
 * row per applied step. After its SQL, a step whose descriptor has chiavi set also recomputes each
 * practice's alunno key in C++. migraSqlite and migraPostgres wrap the workers into an
 * ErroreRegistro that is empty on success.
 */
#include "register/store/Schema.h"
#include "register/PraticaRegistrata.h"
#include "register/store/ErroreRegistro.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace numerella {

namespace {

// A migration's data step: each practice's key, computed here because it needs Unicode's case folding.
// `uuid` is the engine's type of the id.
bool chiaviDegliAlunni(QSqlDatabase& db, const QString& uuid, QString* errore)
{
    // All rows are read and the query finished before any update, so the UPDATEs never run while a
    // SELECT over the same table is still open.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QList<std::pair<QString, QString>> righe;
    if (!q.exec(QStringLiteral("SELECT CAST(id AS text), nome FROM pratica"))) {
        if (errore)
            *errore = q.lastError().text();
        return false;
    }
    while (q.next())
        righe.append({q.value(0).toString(), chiaveAlunno(q.value(1).toString())});
    q.finish();
    QSqlQuery u(db);
    // The id travels as text and is cast back to the engine's type: "text" on SQLite, "uuid" on
    // PostgreSQL.
    u.prepare(QStringLiteral("UPDATE pratica SET alunno = ? WHERE id = CAST(? AS %1)").arg(uuid));
    for (const auto& [riga, chiave] : righe) {
        u.addBindValue(chiave);
        u.addBindValue(riga);
        if (!u.exec()) {
            if (errore)
                *errore = u.lastError().text();
            return false;
        }
    }
    return true;
}

// Either out-parameter may be null; on failure each given one receives the driver's error, as text
// or classified.
bool esegui(QSqlQuery& q, const QString& sql, QString* errore, ErroreRegistro* tipo = nullptr)
{
    if (q.exec(sql))
        return true;
    if (errore)
        *errore = q.lastError().text();
    if (tipo)
        *tipo = ErroreRegistro::daSqlite(q.lastError());
    return false;
}

} // namespace

int versioneSqlite(QSqlDatabase& db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        return -1;
    return q.value(0).toInt();
}

namespace {

bool migraSqliteCon(QSqlDatabase& db, QString* errore, int fino, ErroreRegistro* tipo)
{
    // A negative target means the latest version.
    if (fino < 0)
        fino = versioneSchema();
    QSqlQuery q(db);
    // BEGIN IMMEDIATE: of several processes opening a new file together, one migrates, the others wait
    // (busy timeout) and then find it done.
    if (!esegui(q, QStringLiteral("BEGIN IMMEDIATE"), errore, tipo))
        return false;
    // Read only after the write lock is taken, so a process that waited sees the version another
    // one just committed.
    const int da = versioneSqlite(db);
    if (da < 0) {
        if (errore)
            *errore = QStringLiteral("user_version illeggibile: ") + db.lastError().text();
        if (tipo)
            *tipo = ErroreRegistro::daSqlite(db.lastError());
        esegui(q, QStringLiteral("ROLLBACK"), nullptr);
        return false;
    }
    // A file written by a newer program is refused rather than touched.
    if (da > versioneSchema()) {
        if (errore)
            *errore = QStringLiteral("versione dell'archivio sconosciuta: %1").arg(da);
        if (tipo)
            *tipo = ErroreRegistro::nostro(ErroreRegistro::Tipo::Versione, *errore);
        esegui(q, QStringLiteral("ROLLBACK"), nullptr);
        return false;
    }
    // Step n runs the list at index n-1: from version 2 to 4, the lists at indexes 2 and 3 run,
    // steps 3 and 4.
    for (int n = da + 1; n <= fino; ++n) {
        for (const QString& sql : migrazioniSqlite().at(n - 1))
            if (!esegui(q, sql, errore, tipo)) {
                esegui(q, QStringLiteral("ROLLBACK"), nullptr);
                return false;
            }
        if (migrazioni().at(n - 1).chiavi && !chiaviDegliAlunni(db, QStringLiteral("text"), errore)) {
            esegui(q, QStringLiteral("ROLLBACK"), nullptr);
            return false;
        }
    }
    // Written in the same transaction as the steps, so the version and the tables commit together;
    // skipped when nothing ran.
    if (fino > da && !esegui(q, QStringLiteral("PRAGMA user_version = %1").arg(fino), errore, tipo)) {
        esegui(q, QStringLiteral("ROLLBACK"), nullptr);
        return false;
    }
    return esegui(q, QStringLiteral("COMMIT"), errore, tipo);
}

} // namespace

ErroreRegistro migraSqlite(QSqlDatabase& db, int fino)
{
    QString testo;
    ErroreRegistro tipo;
    if (migraSqliteCon(db, &testo, fino, &tipo))
        return {};
    // chiaviDegliAlunni fills only the text, so a failure there arrives unclassified and is
    // reported as Altro.
    return tipo ? tipo : ErroreRegistro::nostro(ErroreRegistro::Tipo::Altro, testo);
}

int versionePostgres(QSqlDatabase& db)
{
    QSqlQuery q(db);
    // to_regclass yields null for a missing table: no table means no step applied yet, version 0.
    if (!q.exec(QStringLiteral("SELECT to_regclass('versione_schema') IS NOT NULL")) || !q.next())
        return -1;
    if (!q.value(0).toBool())
        return 0;
    // coalesce turns an empty table's null maximum into 0.
    if (!q.exec(QStringLiteral("SELECT coalesce(max(versione), 0) FROM versione_schema")) || !q.next())
        return -1;
    return q.value(0).toInt();
}

namespace {

bool migraPostgresCon(QSqlDatabase& db, QString* errore, int fino)
{
    if (fino < 0)
        fino = int(migrazioniPostgres().size());
    // Read first without a lock: a PC whose role may only insert finds the schema made for it.
    const int attuale = versionePostgres(db);
    // Already current: returns with no transaction and no lock.
    if (attuale >= fino)
        return true;
    if (!db.transaction()) {
        if (errore)
            *errore = db.lastError().text();
        return false;
    }
    QSqlQuery q(db);
    auto annulla = [&] {
        db.rollback();
        return false;
    };
    // One PC migrates at a time; the others then find the work done.
    if (!esegui(q, QStringLiteral("SELECT pg_advisory_xact_lock(7361526)"), errore))
        return annulla();
    // A role that may only add practices cannot bring the tables up: the school runs the script again.
    auto rifiutata = [&](int da) {
        if (errore)
            *errore = tipoPostgres(q.lastError().nativeErrorCode()) == ErroreRegistro::Tipo::Permesso
                          ? QStringLiteral("il registro sul server è alla versione %1, questo programma usa la %2 e"
                                           " il ruolo non può aggiornarlo: eseguire di nuovo registro-postgresql.sql"
                                           " sul server")
                                .arg(da)
                                .arg(fino)
                          : q.lastError().text();
        return annulla();
    };
    // Also fails when the role may not create tables; that case gets the message asking for the
    // script.
    if (!q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS versione_schema (versione integer PRIMARY KEY,"
                               " applicata timestamptz NOT NULL DEFAULT now())")))
        return rifiutata(attuale);
    // Read again under the lock: if another PC migrated meanwhile, da reaches fino, the loop runs
    // no step and the empty transaction commits.
    const int da = versionePostgres(db);
    // A version above the known steps comes from a newer program.
    if (da < 0 || da > int(migrazioniPostgres().size())) {
        if (errore)
            *errore = QStringLiteral("versione del registro sul server sconosciuta: %1").arg(da);
        return annulla();
    }
    for (int n = da + 1; n <= fino; ++n) {
        for (const QString& sql : migrazioniPostgres().at(n - 1))
            if (!q.exec(sql))
                return rifiutata(da);
        if (migrazioni().at(n - 1).chiavi && !chiaviDegliAlunni(db, QStringLiteral("uuid"), errore))
            return annulla();
        // One row per step, so an interrupted run would leave no gap.
        q.prepare(QStringLiteral("INSERT INTO versione_schema (versione) VALUES (?)"));
        q.addBindValue(n);
        if (!q.exec()) {
            if (errore)
                *errore = q.lastError().text();
            return annulla();
        }
    }
    if (!db.commit()) {
        if (errore)
            *errore = db.lastError().text();
        return false;
    }
    return true;
}

} // namespace

ErroreRegistro migraPostgres(QSqlDatabase& db, int fino)
{
    QString testo;
    if (migraPostgresCon(db, &testo, fino))
        return {};
    // Every failure on this engine is reported as Altro, carrying only the text.
    return ErroreRegistro::nostro(ErroreRegistro::Tipo::Altro, testo);
}

} // namespace numerella
