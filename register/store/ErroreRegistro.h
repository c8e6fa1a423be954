#pragma once
// What went wrong with a store, decided by the engine's own code (SQLite's result code, PostgreSQL's
// SQLSTATE), never by the words of its message: the writer, the outbox and the teacher's program decide on
// the kind, and show the text.
#include <QString>

class QSqlError;

namespace numerella {

struct ErroreRegistro
{
    enum class Tipo
    {
        Nessuno,
        Corrotto,       // SQLite: the file is damaged (SQLITE_CORRUPT, or a failed integrity check)
        NonUnArchivio,  // SQLite: the file is not a database (SQLITE_NOTADB)
        Pieno,          // SQLite: the disk is full (SQLITE_FULL); PostgreSQL: class 53
        SolaLettura,    // SQLite: SQLITE_READONLY, SQLITE_PERM
        Occupato,       // SQLite: SQLITE_BUSY, SQLITE_LOCKED; PostgreSQL: 55P03, class 40
        NonApribile,    // SQLite: SQLITE_CANTOPEN, SQLITE_IOERR; a folder that cannot be made
        Connessione,    // PostgreSQL: class 08, 57P01-57P03, a connection that could not be opened or was lost
        Autenticazione, // PostgreSQL: class 28
        Permesso,       // PostgreSQL: 42501
        Duplicato,      // PostgreSQL: 23505; SQLite: SQLITE_CONSTRAINT_PRIMARYKEY/UNIQUE
        Interrotto,     // PostgreSQL: 57014 (statement_timeout, a cancel)
        Versione,       // a schema newer than this program knows
        Altro,
    };

    Tipo tipo = Tipo::Nessuno;
    QString codice; // the engine's code as it gave it ("11", "08006"); empty when it gave none
    QString testo;  // one line, for standard error and the teacher

    bool operator!() const { return tipo == Tipo::Nessuno; }
    explicit operator bool() const { return tipo != Tipo::Nessuno; }
    // A fault that may pass by itself (busy, a lost connection): tried again, not reported as lasting.
    bool transitorio() const { return tipo == Tipo::Occupato || tipo == Tipo::Connessione || tipo == Tipo::Interrotto; }

    static ErroreRegistro daSqlite(const QSqlError& e);
    static ErroreRegistro daPostgres(const QSqlError& e);
    // An error of ours, with no engine's code.
    static ErroreRegistro nostro(Tipo tipo, const QString& testo) { return {tipo, {}, testo}; }
};

// SQLite's primary result code (the low byte of an extended one) as its kind.
ErroreRegistro::Tipo tipoSqlite(int codice);
// A SQLSTATE as its kind.
ErroreRegistro::Tipo tipoPostgres(const QString& sqlstate);

} // namespace numerella
