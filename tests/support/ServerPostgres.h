#pragma once
// A private PostgreSQL server for tests: a cluster made with initdb in a temporary folder, listening only
// on a Unix socket in that folder, started with pg_ctl and waited for with pg_isready, stopped at the end.
// initdb refuses root: when the tests run as root, the server runs as the postgres user. Anyone may
// connect (trust) through the socket, whose folder nobody else can reach.
#include "register/PraticaRegistrata.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace numerella::prova {

class ServerPostgres
{
public:
    ServerPostgres();
    ~ServerPostgres();
    ServerPostgres(const ServerPostgres&) = delete;
    ServerPostgres& operator=(const ServerPostgres&) = delete;

    // Makes the cluster on the first call, starts it and waits until it accepts connections; the database
    // `numerella` is there. False, with the reason in errore(), when PostgreSQL is missing or fails.
    bool avvia();
    bool ferma();
    bool inFunzione();
    QString errore() const { return m_errore; }

    // The folder of the socket, the server's host for libpq.
    QString cartellaSocket() const;
    ConfigurazioneServer configurazione(const QString& utente = QStringLiteral("postgres")) const;
    // Runs SQL through psql in the database `numerella` as `utente`; its output (fields split by '|',
    // rows by new lines); `ok` tells whether psql succeeded.
    QString psql(const QString& sql, const QString& utente = QStringLiteral("postgres"), bool* ok = nullptr);
    // Runs SQL through psql as `utente` and returns the SQLSTATE of the error that stopped it, empty when it
    // succeeded, or "connessione" when psql could not log in; `uscita` gets its output.
    QString psqlStato(const QString& sql, const QString& utente, QString* uscita = nullptr);
    // The same for a whole file.
    bool psqlFile(const QString& file, const QString& utente = QStringLiteral("postgres"));
    // The school's server as the README sets it up: the script `script` (registro-postgresql.sql) run, then a
    // login role for each of `insegnanti` in the teachers' group and for each of `segreteria` in the office's.
    bool preparaScuola(const QString& script, const QStringList& insegnanti, const QStringList& segreteria = {});
    // Empties the database `numerella` (a new schema public anyone may use) and drops the register's three
    // roles and the test's own `ruoli`.
    bool azzera(const QStringList& ruoli = {});

    static QString cartellaProgrammi();

private:
    bool esegui(const QString& programma, const QStringList& argomenti, QString* uscita = nullptr,
                const QString& ingresso = {});

    QTemporaryDir m_cartella;
    bool m_creato = false;
    QString m_errore;
};

} // namespace numerella::prova
