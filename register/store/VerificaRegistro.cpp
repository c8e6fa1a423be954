/*
 * Runs the register's part of the installation check: the PC's store is always checked, the
 * school's server only when the settings make it active, each giving one line. Each check opens
 * its store, makes a trial write inside a transaction and rolls it back, so the store ends as it
 * began. esegui prepares, binds and runs one statement and turns a failure into the engine's own
 * kind of error. The lines come back in that order, store first.
 */
#include "register/store/VerificaRegistro.h"
#include "register/store/ArchivioLocale.h"
#include "register/store/ArchivioServer.h"
#include "register/store/ErroreRegistro.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace numerella {

namespace {

// A statement run on a connection; its error, none when it went through.
ErroreRegistro esegui(QSqlDatabase& db, const QString& sql, const QVariantList& valori, bool server)
{
    QSqlQuery q(db);
    // A statement that will not prepare (a table or column missing, say) is reported like one that
    // fails to run, as the engine's error.
    if (!q.prepare(sql))
        return server ? ErroreRegistro::daPostgres(q.lastError()) : ErroreRegistro::daSqlite(q.lastError());
    for (const QVariant& v : valori)
        q.addBindValue(v);
    if (q.exec())
        return {};
    return server ? ErroreRegistro::daPostgres(q.lastError()) : ErroreRegistro::daSqlite(q.lastError());
}

RigaVerifica archivioDelPc(const ConfigurazioneRegistro& c)
{
    // An empty path in the settings means the default store, the same file the worker opens.
    const QString percorso = c.percorso.isEmpty() ? percorsoArchivioPredefinito() : c.percorso;
    const QString nome = QDir::toNativeSeparators(percorso);
    ArchivioLocale archivio;
    if (!archivio.apri(percorso))
        return {QStringLiteral("archivio del PC: %1 non apribile (%2)").arg(nome, archivio.errore()), true};
    // A write that is rolled back: the store takes it or says why not (read-only file, full disk).
    QSqlDatabase& db = archivio.connessione();
    if (!db.transaction())
        return {QStringLiteral("archivio del PC: %1 non scrivibile (%2)")
                    .arg(nome, ErroreRegistro::daSqlite(db.lastError()).testo),
                true};
    // An UPDATE that leaves the row as it was is still a write for the engine, and there is
    // nothing to undo once rolled back.
    const ErroreRegistro e =
        esegui(db, QStringLiteral("UPDATE invio SET ultimo_tentativo = ultimo_tentativo WHERE chiave = 1"), {}, false);
    // Rolled back before the error is looked at, so the transaction never stays open, whichever
    // way the write went.
    db.rollback();
    if (e)
        return {QStringLiteral("archivio del PC: %1 non scrivibile (%2)").arg(nome, e.testo), true};
    QString testo = QStringLiteral("archivio del PC: %1 scrivibile").arg(nome);
    // The large limit lets the count take in every practice waiting for the server, not just a
    // first batch.
    const QStringList attesa = archivio.inAttesa(1000000);
    if (!attesa.isEmpty())
        testo += QStringLiteral(", %1 pratiche in attesa del server").arg(attesa.size());
    if (!archivio.fileSpostato().isEmpty())
        testo += QStringLiteral(" (era guasto: spostato in %1)").arg(QDir::toNativeSeparators(archivio.fileSpostato()));
    return {testo, false};
}

RigaVerifica server(const ConfigurazioneServer& s)
{
    // A host beginning with '/' is a socket's directory for PostgreSQL, so no port is shown.
    const QString dove =
        s.host.trimmed().startsWith(u'/')
            ? QStringLiteral("server %1 (socket), database %2").arg(s.host.trimmed(), s.database)
            : QStringLiteral("server %1:%2, database %3").arg(s.host.trimmed()).arg(s.porta).arg(s.database);
    const QString ruolo = s.utente.isEmpty() ? QStringLiteral("(utente del sistema)") : s.utente;
    ArchivioServer archivio;
    if (!archivio.apri(s, 5))
        return {QStringLiteral("%1: non risponde con il ruolo %2 (%3)").arg(dove, ruolo, archivio.errore()), true};
    // A practice and one operation added and taken back: the role may insert, the tables are there.
    QSqlDatabase& db = archivio.connessione();
    if (!db.transaction())
        return {QStringLiteral("%1: %2").arg(dove, ErroreRegistro::daPostgres(db.lastError()).testo), true};
    // A new id each time, so the trial practice cannot clash with the key of a practice already
    // stored.
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    ErroreRegistro e =
        esegui(db,
               QStringLiteral(
                   "INSERT INTO pratica (id, nome, computer, utente, inizio, fine, fascia, modo, completa, risposte,"
                   " esatte, voto, giudizio, tempo1, tempo2, tempo3, tempo4) VALUES (CAST(? AS uuid), 'controllo',"
                   " 'controllo', '', '2000-01-01T00:00:00+00:00', '2000-01-01T00:00:00+00:00', 1, '', 0, 1, 1, 0,"
                   " '', 0, 0, 0, 0)"),
               {id}, true);
    // The operation is tried only once its practice went in, since it refers to that id.
    if (!e)
        e = esegui(
            db,
            QStringLiteral("INSERT INTO operazione (pratica, numero, primo, secondo, forma, attesa, data, esatta,"
                           " secondi, riga) VALUES (CAST(? AS uuid), 1, 1, 1, 1, '2', '2', 1, 1, '')"),
            {id}, true);
    db.rollback();
    if (e)
        return {QStringLiteral("%1: il ruolo %2 non può aggiungere pratiche (%3)").arg(dove, ruolo, e.testo), true};
    return {QStringLiteral("%1: risponde, il ruolo %2 può aggiungere pratiche").arg(dove, ruolo), false};
}

} // namespace

QList<RigaVerifica> verificaRegistro(const ConfigurazioneRegistro& c)
{
    QList<RigaVerifica> righe{archivioDelPc(c)};
    if (c.server.attivo())
        righe << server(c.server);
    return righe;
}

} // namespace numerella
