#pragma once
// The register's schema as numbered migrations, for SQLite (the PC's store; its version in
// PRAGMA user_version) and PostgreSQL (the school's server; its version in table versione_schema).
// Migration n brings a store from version n-1 to n; each runs in one transaction with its version.
#include "register/store/ErroreRegistro.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace numerella {

// One migration for both engines: what both run, then what only the PC's file or only the server runs.
// `chiavi`: the practices already there get their pupil's key (chiaveAlunno) after the statements.
struct Migrazione
{
    QStringList entrambi;
    QStringList pc;
    QStringList server;
    bool chiavi = false;
};
const QList<Migrazione>& migrazioni();

// The statements of each migration for one engine, the first at index 0 (migration 1).
const QList<QStringList>& migrazioniSqlite();
const QList<QStringList>& migrazioniPostgres();
inline int versioneSchema()
{
    return int(migrazioni().size());
}

// The version the store is at: PRAGMA user_version, or versione_schema's largest (0 when it has none).
int versioneSqlite(QSqlDatabase& db);
int versionePostgres(QSqlDatabase& db);

// Brings the store up to `fino` (the latest by default). The failure, typed, when a migration fails (it is
// then rolled back whole) or when the store is newer than this program knows (Versione); of no kind when done.
ErroreRegistro migraSqlite(QSqlDatabase& db, int fino = -1);
// On PostgreSQL, several PCs may start together: the migrations run under one advisory lock. A role that
// may not create tables finds them made by registro-postgresql.sql.
ErroreRegistro migraPostgres(QSqlDatabase& db, int fino = -1);

// registro-postgresql.sql, made from the same migrations: for a school that keeps roles apart, run once by
// the database's owner (and again after an update); each migration not yet there runs, then its version
// is recorded, so that running it twice changes nothing.
QString scriptPostgres();

} // namespace numerella
