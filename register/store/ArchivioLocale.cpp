#include "register/store/ArchivioLocale.h"
#include "platform/FilePrivato.h"
#include "register/store/Processo.h"
#include "register/store/Schema.h"
#include "register/store/ValoriLegati.h"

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

ArchivioLocale::ArchivioLocale() : ConnessioneSql(QStringLiteral("numerella-registro-")) {}

bool ArchivioLocale::fallisci(const QString& testo)
{
    return fallisci(ErroreRegistro::nostro(ErroreRegistro::Tipo::Altro, testo));
}

bool ArchivioLocale::fallisci(const ErroreRegistro& guasto)
{
    m_guasto = guasto;
    m_errore = guasto.testo;
    chiudi();
    return false;
}

// Notes the engine's error (its kind and its text); always false.
bool ArchivioLocale::annota(const QSqlError& e)
{
    m_guasto = ErroreRegistro::daSqlite(e);
    if (!m_guasto)
        m_guasto = ErroreRegistro::nostro(ErroreRegistro::Tipo::Altro, m_errore);
    m_errore = m_guasto.testo;
    return false;
}

bool ArchivioLocale::annulla(const QSqlError& e)
{
    annota(e);
    m_db.rollback();
    return false;
}

bool ArchivioLocale::apri(const QString& percorso)
{
    using T = ErroreRegistro::Tipo;
    chiudi();
    m_percorso = percorso;
    m_errore.clear();
    m_guasto = {};
    m_spostato.clear();
    m_salvate = m_perse = 0;
    const QFileInfo info(percorso);
    const bool esisteva = info.exists();
    if (!creaCartellaPrivata(info.absolutePath()))
        return fallisci(ErroreRegistro::nostro(T::NonApribile,
                                               QStringLiteral("cartella non creabile: %1").arg(info.absolutePath())));
    // The program's own folder is the pupil's alone, even when an older program made it readable by all (a
    // folder the pupil does not own stays as it is).
    if (info.absolutePath() == QFileInfo(percorsoArchivioPredefinito()).absolutePath())
        rendiCartellaPrivata(info.absolutePath());
    if (apriUnaVolta())
        return true;
    // A file that SQLite cannot read as a store, or whose check fails: moved aside, a new one begun.
    const bool corrotto = m_guasto.tipo == T::Corrotto || m_guasto.tipo == T::NonUnArchivio;
    if (!esisteva || !corrotto)
        return fallisci(m_guasto);
    chiudi();
    const QString nuovo = percorso + QStringLiteral(".corrotto-") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH-mm-ss"));
    if (!QFile::rename(percorso, nuovo))
        return fallisci(ErroreRegistro::nostro(T::NonApribile,
                                               QStringLiteral("archivio guasto e non spostabile: %1").arg(percorso)));
    // Its journal goes with it: what it holds is part of the old file.
    if (QFile::exists(percorso + QStringLiteral("-wal")))
        QFile::rename(percorso + QStringLiteral("-wal"), nuovo + QStringLiteral("-wal"));
    QFile::remove(percorso + QStringLiteral("-shm"));
    m_spostato = nuovo;
    if (!apriUnaVolta())
        return fallisci(m_guasto);
    salvaInAttesa(nuovo);
    return true;
}

// The practices that waited for the server in the file moved aside, read where it can still be read, are
// written into the new store's outbox.
void ArchivioLocale::salvaInAttesa(const QString& vecchio)
{
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("ATTACH DATABASE ? AS vecchio"));
    q.addBindValue(vecchio);
    if (!q.exec()) {
        m_perse = -1;
        return;
    }
    QStringList ids;
    if (q.exec(QStringLiteral("SELECT pratica FROM vecchio.da_inviare ORDER BY rowid"))) {
        while (q.next())
            ids << q.value(0).toString();
        if (q.lastError().type() != QSqlError::NoError)
            m_perse = -1;
    } else {
        m_perse = -1;
    }
    q.finish();
    QList<PraticaRegistrata> lette;
    for (const QString& id : ids) {
        if (auto p = leggiDa(QStringLiteral("vecchio"), id))
            lette << std::move(*p);
        else if (m_perse >= 0)
            ++m_perse;
    }
    q.exec(QStringLiteral("DETACH DATABASE vecchio"));
    for (const PraticaRegistrata& p : lette) {
        if (scrivi(p, true))
            ++m_salvate;
        else if (m_perse >= 0)
            ++m_perse;
    }
    m_errore.clear();
    m_guasto = {};
}

// Opens, checks and migrates. Another process may be making or migrating the same file at this moment:
// SQLite then says it is busy or locked, and the open is tried again a few times.
bool ArchivioLocale::apriUnaVolta()
{
    for (int prova = 1;; ++prova) {
        if (prepara() && sano()) {
            const ErroreRegistro migrazione = migraSqlite(m_db);
            if (!migrazione)
                return true;
            m_guasto = migrazione;
            m_errore = migrazione.testo;
        }
        if (m_guasto.tipo != ErroreRegistro::Tipo::Occupato || prova == 20)
            return false;
        chiudi();
        QThread::msleep(10 * prova);
    }
}

// Opens the connection with the settings every connection needs.
bool ArchivioLocale::prepara()
{
    // The file made 0600 before SQLite opens it: its WAL and shared-memory files take the same permissions.
    // Those left by an older program are tightened as well.
    for (const QString& suffisso : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        if (suffisso.isEmpty() || QFileInfo::exists(m_percorso + suffisso))
            creaFilePrivato(m_percorso + suffisso);
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nome);
    m_db.setDatabaseName(m_percorso);
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
    if (!m_db.open())
        return annota(m_db.lastError());
    QSqlQuery q(m_db);
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON"})
        if (!q.exec(QLatin1String(sql))) {
            annota(q.lastError());
            m_errore = QLatin1String(sql) + QStringLiteral(": ") + m_errore;
            m_guasto.testo = m_errore;
            return false;
        }
    return true;
}

// A quick check that the file is a store SQLite can read whole.
bool ArchivioLocale::sano()
{
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next()) {
        annota(q.lastError());
        m_errore = QStringLiteral("quick_check: ") + m_errore;
        m_guasto.testo = m_errore;
        return false;
    }
    if (q.value(0).toString() != QStringLiteral("ok")) {
        m_guasto = ErroreRegistro::nostro(ErroreRegistro::Tipo::Corrotto,
                                          QStringLiteral("integrity: ") + q.value(0).toString());
        m_errore = m_guasto.testo;
        return false;
    }
    return true;
}

namespace {

// A practice's row, skipped when it is there already (written whole before, or answer by answer).
const QString kInserisciPratica = QStringLiteral(
    "INSERT INTO pratica (id, nome, computer, utente, inizio, fine, fascia, modo, completa, risposte, esatte,"
    " voto, giudizio, tempo1, tempo2, tempo3, tempo4, alunno)"
    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (id) DO NOTHING");

// `righe` operations in one statement, those written already skipped.
QString operazioniNuove(int righe)
{
    return inserisciOperazioni(righe, QStringLiteral("?")) +
           QStringLiteral(" ON CONFLICT (pratica, numero) DO NOTHING");
}

} // namespace

bool ArchivioLocale::scrivi(const PraticaRegistrata& p, bool daInviare)
{
    if (!aperto())
        return false;
    QSqlQuery* pratica = preparata(kInserisciPratica);
    // Operations given answer by answer are there already.
    QSqlQuery* operazioni = p.operazioni.isEmpty() ? pratica : preparata(operazioniNuove(int(p.operazioni.size())));
    QSqlQuery* invio = preparata(QStringLiteral("INSERT OR IGNORE INTO da_inviare (pratica) VALUES (?)"));
    QSqlQuery* chiusa = preparata(QStringLiteral("DELETE FROM pratica_aperta WHERE pratica = ?"));
    QSqlQuery* completa = preparata(QStringLiteral(
        "UPDATE pratica SET id = ?, nome = ?, computer = ?, utente = ?, inizio = ?, fine = ?, fascia = ?, modo = ?,"
        " completa = ?, risposte = ?, esatte = ?, voto = ?, giudizio = ?, tempo1 = ?, tempo2 = ?, tempo3 = ?,"
        " tempo4 = ?, alunno = ? WHERE id = ?"));
    if (!pratica || !operazioni || !invio || !chiusa || !completa)
        return annota({});
    if (!m_db.transaction())
        return annota(m_db.lastError());
    legaPratica(*pratica, p);
    pratica->addBindValue(chiaveAlunno(p.nome));
    if (!pratica->exec())
        return annulla(pratica->lastError());
    if (pratica->numRowsAffected() == 0) {
        // Written before: whole, by its own transaction, or answer by answer and still under way.
        chiusa->addBindValue(p.id);
        if (!chiusa->exec())
            return annulla(chiusa->lastError());
        if (chiusa->numRowsAffected() == 0)
            return m_db.commit() || annota(m_db.lastError());
        legaPratica(*completa, p);
        completa->addBindValue(chiaveAlunno(p.nome));
        completa->addBindValue(p.id);
        if (!completa->exec())
            return annulla(completa->lastError());
    }
    // All its operations in one statement, prepared once for each count of operations.
    for (const OperazioneRegistrata& o : p.operazioni)
        legaOperazione(*operazioni, p.id, o);
    if (!p.operazioni.isEmpty() && !operazioni->exec())
        return annulla(operazioni->lastError());
    if (daInviare) {
        invio->addBindValue(p.id);
        if (!invio->exec())
            return annulla(invio->lastError());
    }
    if (!m_db.commit())
        return annulla(m_db.lastError());
    return true;
}

bool ArchivioLocale::scriviRisposta(const PraticaRegistrata& p)
{
    if (!aperto())
        return false;
    QSqlQuery* pratica = preparata(kInserisciPratica);
    QSqlQuery* aperta = preparata(QStringLiteral("INSERT INTO pratica_aperta (pratica, processo) VALUES (?, ?)"));
    // Only the columns an answer changes, and only while the practice is under way.
    QSqlQuery* aggiorna = preparata(QStringLiteral(
        "UPDATE pratica SET fine = ?, risposte = ?, esatte = ?, voto = ?, giudizio = ?, tempo1 = ?, tempo2 = ?,"
        " tempo3 = ?, tempo4 = ? WHERE id = ? AND EXISTS (SELECT 1 FROM pratica_aperta WHERE pratica = ?)"));
    QSqlQuery* operazioni = p.operazioni.isEmpty() ? pratica : preparata(operazioniNuove(int(p.operazioni.size())));
    if (!pratica || !aperta || !aggiorna || !operazioni)
        return annota({});
    if (!m_db.transaction())
        return annota(m_db.lastError());
    PraticaRegistrata riga = p;
    riga.completa = false;
    legaPratica(*pratica, riga);
    pratica->addBindValue(chiaveAlunno(p.nome));
    if (!pratica->exec())
        return annulla(pratica->lastError());
    if (pratica->numRowsAffected() == 1) {
        aperta->addBindValue(p.id);
        aperta->addBindValue(identitaProcesso());
        if (!aperta->exec())
            return annulla(aperta->lastError());
    } else {
        for (const QVariant& v :
             {testoLegato(p.fine), QVariant(p.risposte), QVariant(p.esatte), QVariant(p.voto), testoLegato(p.giudizio)})
            aggiorna->addBindValue(v);
        for (qint64 t : p.tempi)
            aggiorna->addBindValue(t);
        aggiorna->addBindValue(p.id);
        aggiorna->addBindValue(p.id);
        if (!aggiorna->exec())
            return annulla(aggiorna->lastError());
        if (aggiorna->numRowsAffected() == 0) // ended already: left as it is
            return m_db.commit() || annota(m_db.lastError());
    }
    for (const OperazioneRegistrata& o : p.operazioni)
        legaOperazione(*operazioni, p.id, o);
    if (!p.operazioni.isEmpty() && !operazioni->exec())
        return annulla(operazioni->lastError());
    if (!m_db.commit())
        return annulla(m_db.lastError());
    return true;
}

int ArchivioLocale::chiudiAbbandonate(bool daInviare)
{
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("SELECT pratica, processo FROM pratica_aperta"))) {
        annota(q.lastError());
        return -1;
    }
    QStringList abbandonate;
    while (q.next())
        if (!processoVivo(q.value(1).toString()))
            abbandonate << q.value(0).toString();
    q.finish();
    if (abbandonate.isEmpty())
        return 0;
    if (!m_db.transaction()) {
        annota(m_db.lastError());
        return -1;
    }
    for (const QString& id : abbandonate) {
        // Its end is the time of its last answer, written with it.
        q.prepare(QStringLiteral("DELETE FROM pratica_aperta WHERE pratica = ?"));
        q.addBindValue(id);
        if (!q.exec()) {
            annulla(q.lastError());
            return -1;
        }
        if (!daInviare)
            continue;
        q.prepare(QStringLiteral("INSERT OR IGNORE INTO da_inviare (pratica) VALUES (?)"));
        q.addBindValue(id);
        if (!q.exec()) {
            annulla(q.lastError());
            return -1;
        }
    }
    if (!m_db.commit()) {
        annulla(m_db.lastError());
        return -1;
    }
    return int(abbandonate.size());
}

std::optional<PraticaRegistrata> ArchivioLocale::leggi(const QString& id)
{
    return leggiDa(QStringLiteral("main"), id);
}

// The operations' milliseconds and review mark. This program's own store, migrated when opened, has them; a
// damaged store being rescued may be older than this program.
const QString kColonneRecenti = QStringLiteral("coalesce(millisecondi, -1), ripasso");

QString ArchivioLocale::colonneRecenti(const QString& schema)
{
    QSqlQuery q(m_db);
    bool presenti = false;
    if (q.exec(QStringLiteral("PRAGMA %1.table_info(operazione)").arg(schema)))
        while (q.next())
            presenti = presenti || q.value(1).toString() == u"millisecondi";
    return presenti ? kColonneRecenti : QStringLiteral("-1, 0");
}

std::optional<PraticaRegistrata> ArchivioLocale::leggiDa(const QString& schema, const QString& id)
{
    m_errore.clear();
    m_guasto = {};
    QSqlQuery* q = preparata(QStringLiteral("SELECT id, nome, computer, utente, inizio, fine, fascia, modo, completa,"
                                            " risposte, esatte, voto, giudizio, tempo1, tempo2, tempo3, tempo4"
                                            " FROM %1.pratica WHERE id = ?")
                                 .arg(schema));
    QSqlQuery* righe = preparata(QStringLiteral("SELECT numero, primo, secondo, forma, attesa, data, esatta, secondi,"
                                                " riga, %2 FROM %1.operazione WHERE pratica = ? ORDER BY numero")
                                     .arg(schema, schema == u"main" ? kColonneRecenti : colonneRecenti(schema)));
    if (!q || !righe) {
        annota({});
        return std::nullopt;
    }
    q->addBindValue(id);
    if (!q->exec()) {
        annota(q->lastError());
        return std::nullopt;
    }
    if (!q->next()) {
        if (q->lastError().type() != QSqlError::NoError)
            annota(q->lastError());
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
    p.completa = q->value(8).toInt() == 1;
    p.risposte = q->value(9).toInt();
    p.esatte = q->value(10).toInt();
    p.voto = q->value(11).toInt();
    p.giudizio = q->value(12).toString();
    for (int i = 0; i < 4; ++i)
        p.tempi[i] = q->value(13 + i).toLongLong();
    q->finish(); // a kept statement left unfinished would hold its read of the file
    righe->addBindValue(id);
    if (!righe->exec()) {
        annota(righe->lastError());
        return std::nullopt;
    }
    while (righe->next())
        p.operazioni.append({righe->value(0).toInt(), righe->value(1).toLongLong(), righe->value(2).toLongLong(),
                             righe->value(3).toInt(), righe->value(4).toString(), righe->value(5).toString(),
                             righe->value(6).toInt() == 1, righe->value(7).toLongLong(), righe->value(8).toString(),
                             righe->value(9).toLongLong(), righe->value(10).toInt() == 1});
    const QSqlError errore = righe->lastError();
    righe->finish();
    if (errore.type() != QSqlError::NoError) { // a damaged page in the middle of its operations
        annota(errore);
        return std::nullopt;
    }
    return p;
}

QStringList ArchivioLocale::inAttesa(int quante)
{
    QStringList ids;
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT pratica FROM da_inviare ORDER BY rowid LIMIT ?"));
    q.addBindValue(quante);
    if (q.exec())
        while (q.next())
            ids << q.value(0).toString();
    return ids;
}

bool ArchivioLocale::inviate(const QStringList& ids, bool togliPratiche)
{
    QSqlQuery* togli = preparata(QStringLiteral("DELETE FROM da_inviare WHERE pratica = ?"));
    QSqlQuery* elimina = togliPratiche ? preparata(QStringLiteral("DELETE FROM pratica WHERE id = ? AND id NOT IN"
                                                                  " (SELECT pratica FROM pratica_aperta)"))
                                       : nullptr;
    if (!togli || (togliPratiche && !elimina))
        return annota({});
    if (!m_db.transaction())
        return annota(m_db.lastError());
    for (const QString& id : ids) {
        togli->addBindValue(id);
        if (!togli->exec())
            return annulla(togli->lastError());
        if (elimina) {
            elimina->addBindValue(id);
            if (!elimina->exec())
                return annulla(elimina->lastError());
        }
    }
    if (!m_db.commit())
        return annulla(m_db.lastError());
    return true;
}

bool ArchivioLocale::annotaInvio(const QString& errore)
{
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("UPDATE invio SET ultimo_errore = ?, ultimo_tentativo = ? WHERE chiave = 1"));
    q.addBindValue(errore.isEmpty() ? QVariant() : QVariant(errore));
    q.addBindValue(istanteIso(QDateTime::currentDateTime()));
    return q.exec();
}

int ArchivioLocale::eliminaPiuVecchie(int giorni, int* tenute)
{
    if (tenute)
        *tenute = 0;
    if (giorni <= 0)
        return 0;
    // julianday() reads the offset of the ISO text, so practices of any time zone compare rightly; the text's
    // own order, two days wide of the mark for any offset, lets the index on the start find the candidates.
    const QString vecchie = QStringLiteral(" pratica.inizio < ? AND julianday(pratica.inizio) < julianday('now') - ?");
    const QString limite = QDate::currentDate().addDays(2 - giorni).toString(Qt::ISODate);
    if (!m_db.transaction()) {
        annota(m_db.lastError());
        return -1;
    }
    QSqlQuery q(m_db);
    // A practice waiting for the server, or under way, is never deleted.
    q.prepare(QStringLiteral("SELECT count(*) FROM pratica WHERE") + vecchie +
              QStringLiteral(" AND (id IN (SELECT pratica FROM da_inviare) OR id IN (SELECT pratica FROM"
                             " pratica_aperta))"));
    q.addBindValue(limite);
    q.addBindValue(giorni);
    if (!q.exec() || !q.next()) {
        annulla(q.lastError());
        return -1;
    }
    const int attese = q.value(0).toInt();
    q.finish();
    q.prepare(QStringLiteral("DELETE FROM pratica WHERE") + vecchie +
              QStringLiteral(" AND id NOT IN (SELECT pratica FROM da_inviare) AND id NOT IN (SELECT pratica FROM"
                             " pratica_aperta)"));
    q.addBindValue(limite);
    q.addBindValue(giorni);
    if (!q.exec()) {
        annulla(q.lastError());
        return -1;
    }
    const int eliminate = q.numRowsAffected();
    if (!m_db.commit()) {
        annulla(m_db.lastError());
        return -1;
    }
    if (tenute)
        *tenute = attese;
    return eliminate;
}

} // namespace numerella
