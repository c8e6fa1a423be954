/*
 * Keeps practice records in a local SQLite file. apri opens it, retrying while another process
 * holds a lock, and moves aside a file SQLite reports as damaged before starting a new one. The
 * other methods then work on the open connection: scrivi stores a practice and can queue it in
 * da_inviare, inAttesa reads that queue oldest first, and inviate empties it once the practices
 * are sent. Failing steps leave their reason in m_errore.
 */
#include "register/ArchivioLocale.h"
#include "register/Schema.h"
#include "register/ValoriLegati.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>
#include <QVariant>

namespace numerella {

QString percorsoArchivioPredefinito()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("numerella/registro.sqlite"));
}

namespace {} // namespace

ArchivioLocale::ArchivioLocale() : ConnessioneSql(QStringLiteral("numerella-registro-")) {}

// Always returns false, so callers can return its result directly; any failure of apri leaves the
// archive closed, with m_errore saying why.
bool ArchivioLocale::fallisci(const QString& testo)
{
    m_errore = testo;
    chiudi();
    return false;
}

bool ArchivioLocale::apri(const QString& percorso)
{
    // The error and the moved-aside path are cleared, so after apri they describe only this
    // attempt.
    chiudi();
    m_percorso = percorso;
    m_errore.clear();
    m_spostato.clear();
    const QFileInfo info(percorso);
    // This is taken before the open, which creates a missing file: a file that did not exist
    // before cannot be a damaged one worth moving aside.
    const bool esisteva = info.exists();
    if (!QDir().mkpath(info.absolutePath()))
        return fallisci(QStringLiteral("cartella non creabile: %1").arg(info.absolutePath()));
    if (apriUnaVolta())
        return true;
    // A file that SQLite cannot read as a store, or whose check fails: moved aside, a new one begun.
    if (!esisteva || m_errore.contains(QStringLiteral("versione dell'archivio")))
        return fallisci(m_errore);
    // The error text is matched by fragments: SQLite's "file is not a database" and "database disk
    // image is malformed", the "integrity: " prefix set by sano, and any message containing
    // "corrupt".
    const bool corrotto = m_errore.contains(QStringLiteral("not a database"), Qt::CaseInsensitive) ||
                          m_errore.contains(QStringLiteral("malformed"), Qt::CaseInsensitive) ||
                          m_errore.contains(QStringLiteral("integrit"), Qt::CaseInsensitive) ||
                          m_errore.contains(QStringLiteral("corrupt"), Qt::CaseInsensitive);
    if (!corrotto)
        return fallisci(m_errore);
    // apriUnaVolta returns without closing on failure, so the connection is closed here and no
    // longer holds the file when it is renamed.
    chiudi();
    // The time is written with hyphens instead of colons, giving a name such as
    // registro.sqlite.corrotto- followed by yyyy-MM-ddTHH-mm-ss in local time.
    const QString nuovo = percorso + QStringLiteral(".corrotto-") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH-mm-ss"));
    if (!QFile::rename(percorso, nuovo))
        return fallisci(QStringLiteral("archivio guasto e non spostabile: %1").arg(percorso));
    // The WAL and shared-memory files belong to the moved file, so they are removed and the new
    // store begins without them.
    for (const char* coda : {"-wal", "-shm"})
        QFile::remove(percorso + QLatin1String(coda));
    m_spostato = nuovo;
    // If this second open fails, the damaged file stays renamed and m_spostato stays set, with the
    // error of the new attempt.
    if (apriUnaVolta())
        return true;
    return fallisci(m_errore);
}

// Opens, checks and migrates. Another process may be making or migrating the same file at this moment:
// SQLite then says it is busy or locked, and the open is tried again a few times.
bool ArchivioLocale::apriUnaVolta()
{
    // There are at most 20 tries, with sleeps of 10, 20, up to 190 ms between them, 1.9 s in all.
    // Retries happen only while the error mentions a lock or a busy file.
    for (int prova = 1;; ++prova) {
        // Each step stops the chain: a failed open skips the check, and a failed check skips the
        // migration.
        if (prepara() && sano() && migraSqlite(m_db, &m_errore))
            return true;
        const bool transitorio = m_errore.contains(QStringLiteral("locked"), Qt::CaseInsensitive) ||
                                 m_errore.contains(QStringLiteral("busy"), Qt::CaseInsensitive);
        if (!transitorio || prova == 20)
            return false;
        chiudi();
        QThread::msleep(10 * prova);
    }
}

// Opens the connection with the settings every connection needs.
bool ArchivioLocale::prepara()
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nome);
    m_db.setDatabaseName(m_percorso);
    // SQLite itself waits up to 30 s on a locked file before reporting it busy, before
    // apriUnaVolta's retries begin.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
    if (!m_db.open()) {
        m_errore = m_db.lastError().text();
        return false;
    }
    QSqlQuery q(m_db);
    // WAL lets readers go on while one connection writes, and synchronous=FULL syncs at each
    // commit. SQLite enforces foreign keys only on connections that turn them on.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON"})
        if (!q.exec(QLatin1String(sql))) {
            m_errore = QLatin1String(sql) + QStringLiteral(": ") + q.lastError().text();
            return false;
        }
    return true;
}

// A quick check that the file is a store SQLite can read whole.
bool ArchivioLocale::sano()
{
    QSqlQuery q(m_db);
    // A sound file gives a single row reading "ok"; otherwise the rows describe the problems, and
    // only the first is kept in the error.
    if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next()) {
        m_errore = QStringLiteral("quick_check: ") + q.lastError().text();
        return false;
    }
    if (q.value(0).toString() != QStringLiteral("ok")) {
        m_errore = QStringLiteral("integrity: ") + q.value(0).toString();
        return false;
    }
    return true;
}

bool ArchivioLocale::scrivi(const PraticaRegistrata& p, bool daInviare)
{
    if (!aperto())
        return false;
    // With ON CONFLICT DO NOTHING, writing the same id again inserts nothing, and the call still
    // commits and returns true.
    QSqlQuery* pratica = preparata(QStringLiteral(
        "INSERT INTO pratica (id, nome, computer, utente, inizio, fine, fascia, modo, completa, risposte, esatte,"
        " voto, giudizio, tempo1, tempo2, tempo3, tempo4, alunno)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (id) DO NOTHING"));
    // With no operations, no statement is prepared for them; the pointer takes pratica only so the
    // null check passes, and the exec for operations is skipped.
    QSqlQuery* operazioni = p.operazioni.isEmpty()
                                ? pratica
                                : preparata(inserisciOperazioni(int(p.operazioni.size()), QStringLiteral("?")));
    QSqlQuery* invio = preparata(QStringLiteral("INSERT INTO da_inviare (pratica) VALUES (?)"));
    if (!pratica || !operazioni || !invio)
        return false;
    if (!m_db.transaction()) {
        m_errore = m_db.lastError().text();
        return false;
    }
    // A failed statement rolls back the whole transaction, so a practice is stored with all its
    // operations and its queue entry, or not at all.
    auto annulla = [&](QSqlQuery* q) {
        m_errore = q->lastError().text();
        m_db.rollback();
        return false;
    };
    legaPratica(*pratica, p);
    // alunno, the last column in the INSERT, is bound after the values bound by legaPratica.
    pratica->addBindValue(chiaveAlunno(p.nome));
    if (!pratica->exec())
        return annulla(pratica);
    if (pratica->numRowsAffected() == 0) // written before: whole, by its own transaction
        return m_db.commit();
    // All its operations in one statement, prepared once for each count of operations.
    for (const OperazioneRegistrata& o : p.operazioni)
        legaOperazione(*operazioni, p.id, o);
    if (!p.operazioni.isEmpty() && !operazioni->exec())
        return annulla(operazioni);
    // Only a newly written practice reaches this point and enters the queue; a repeated id
    // returned earlier.
    if (daInviare) {
        invio->addBindValue(p.id);
        if (!invio->exec())
            return annulla(invio);
    }
    if (!m_db.commit()) {
        m_errore = m_db.lastError().text();
        m_db.rollback();
        return false;
    }
    return true;
}

std::optional<PraticaRegistrata> ArchivioLocale::leggi(const QString& id)
{
    // This is cleared so that a missing id (nullopt with an empty m_errore) can be told apart from
    // a failed query (nullopt with the error).
    m_errore.clear();
    QSqlQuery* q = preparata(QStringLiteral("SELECT id, nome, computer, utente, inizio, fine, fascia, modo, completa,"
                                            " risposte, esatte, voto, giudizio, tempo1, tempo2, tempo3, tempo4"
                                            " FROM pratica WHERE id = ?"));
    QSqlQuery* righe = preparata(QStringLiteral("SELECT numero, primo, secondo, forma, attesa, data, esatta, secondi,"
                                                " riga, coalesce(millisecondi, -1), ripasso FROM operazione"
                                                " WHERE pratica = ? ORDER BY numero"));
    if (!q || !righe)
        return std::nullopt;
    q->addBindValue(id);
    if (!q->exec()) {
        m_errore = q->lastError().text();
        return std::nullopt;
    }
    if (!q->next()) {
        q->finish();
        return std::nullopt;
    }
    PraticaRegistrata p;
    p.id = q->value(0).toString();
    p.nome = q->value(1).toString();
    p.computer = q->value(2).toString();
    p.utente = q->value(3).toString();
    p.inizio = q->value(4).toString();
    p.fine = q->value(5).toString();
    p.fascia = q->value(6).toInt();
    p.modo = q->value(7).toString();
    // completa, and esatta and ripasso below, are stored as integers; only 1 reads as true.
    p.completa = q->value(8).toInt() == 1;
    p.risposte = q->value(9).toInt();
    p.esatte = q->value(10).toInt();
    p.voto = q->value(11).toInt();
    p.giudizio = q->value(12).toString();
    // tempo1 to tempo4 are columns 13 to 16 of the SELECT.
    for (int i = 0; i < 4; ++i)
        p.tempi[i] = q->value(13 + i).toLongLong();
    q->finish(); // a kept statement left unfinished would hold its read of the file
    righe->addBindValue(id);
    if (!righe->exec()) {
        m_errore = righe->lastError().text();
        return std::nullopt;
    }
    while (righe->next())
        p.operazioni.append({righe->value(0).toInt(), righe->value(1).toLongLong(), righe->value(2).toLongLong(),
                             righe->value(3).toInt(), righe->value(4).toString(), righe->value(5).toString(),
                             righe->value(6).toInt() == 1, righe->value(7).toLongLong(), righe->value(8).toString(),
                             righe->value(9).toLongLong(), righe->value(10).toInt() == 1});
    righe->finish();
    return p;
}

QStringList ArchivioLocale::inAttesa(int quante)
{
    QStringList ids;
    QSqlQuery q(m_db);
    // rowid order gives the earliest queued practices first, and quante caps how many. A failed
    // query returns an empty list without setting m_errore.
    q.prepare(QStringLiteral("SELECT pratica FROM da_inviare ORDER BY rowid LIMIT ?"));
    q.addBindValue(quante);
    if (q.exec())
        while (q.next())
            ids << q.value(0).toString();
    return ids;
}

bool ArchivioLocale::inviate(const QStringList& ids)
{
    // The ids are deleted one by one inside one transaction, so either all given ids leave the
    // queue or none do. An id not in the queue deletes nothing and is not an error.
    QSqlQuery* togli = preparata(QStringLiteral("DELETE FROM da_inviare WHERE pratica = ?"));
    if (!togli)
        return false;
    if (!m_db.transaction()) {
        m_errore = m_db.lastError().text();
        return false;
    }
    for (const QString& id : ids) {
        togli->addBindValue(id);
        if (!togli->exec()) {
            m_errore = togli->lastError().text();
            m_db.rollback();
            return false;
        }
    }
    if (!m_db.commit()) {
        m_errore = m_db.lastError().text();
        m_db.rollback();
        return false;
    }
    return true;
}

bool ArchivioLocale::annotaInvio(const QString& errore)
{
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("UPDATE invio SET ultimo_errore = ?, ultimo_tentativo = ? WHERE chiave = 1"));
    // An empty error is stored as NULL rather than as empty text. Only the row with chiave 1 is
    // updated; if it is missing, exec still succeeds and nothing changes.
    q.addBindValue(errore.isEmpty() ? QVariant() : QVariant(errore));
    q.addBindValue(istanteIso(QDateTime::currentDateTime()));
    return q.exec();
}

int ArchivioLocale::eliminaPiuVecchie(int giorni)
{
    // A count of zero or less deletes nothing.
    if (giorni <= 0)
        return 0;
    QSqlQuery q(m_db);
    // julianday() reads the offset of the ISO text, so practices of any time zone compare rightly; the text's
    // own order, two days wide of the mark for any offset, lets the index on the start find the candidates.
    q.prepare(QStringLiteral("DELETE FROM pratica WHERE inizio < ? AND julianday(inizio) < julianday('now') - ?"));
    // With giorni = 30 the bound is the date 28 days before today. The text comparison therefore
    // only narrows the rows, and julianday decides which are older than 30 days.
    q.addBindValue(QDate::currentDate().addDays(2 - giorni).toString(Qt::ISODate));
    q.addBindValue(giorni);
    if (!q.exec()) {
        m_errore = q.lastError().text();
        return -1;
    }
    // The count of deleted practices is zero or more; -1 above marks a failed query.
    return q.numRowsAffected();
}

} // namespace numerella
