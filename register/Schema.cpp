#include "register/Schema.h"
#include "register/ErroreRegistro.h"
#include "register/PraticaRegistrata.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace numerella {

namespace {

// The views are the register's public face: their names and columns stay as they are.
const QString kVistaPratiche = QStringLiteral(
    "CREATE VIEW pratiche AS SELECT id, nome, computer, inizio, fine, fascia, modo, completa, risposte, esatte, "
    "voto, giudizio FROM pratica");
const QString kVistaOperazioni = QStringLiteral(
    "CREATE VIEW operazioni AS SELECT pratica, numero, primo, secondo, forma, attesa, data, esatta, secondi, riga "
    "FROM operazione");

// Each pupil's totals, one row per key (pratica.alunno) and spelling (the name without outer blanks):
// the Pupils list over the whole register reads these rows instead of every practice. The triggers keep
// them: a practice added adds to its row; one taken away takes from it, and its latest start and best
// grade are read again from the pupil's practices (index pratica_alunno) only when it held one of them.
// migliore is -1 while no practice of that row is complete.
const QString kRiepilogo = QStringLiteral(
    "CREATE TABLE riepilogo_alunno (alunno TEXT NOT NULL, grafia TEXT NOT NULL, pratiche INTEGER NOT NULL,"
    " complete INTEGER NOT NULL, ultima TEXT NOT NULL, somma_voti INTEGER NOT NULL, migliore INTEGER NOT NULL,"
    " risposte INTEGER NOT NULL, secondi INTEGER NOT NULL, PRIMARY KEY (alunno, grafia))");
const QString kRiempiRiepilogo =
    QStringLiteral("INSERT INTO riepilogo_alunno SELECT alunno, trim(nome), count(*), sum(completa), max(inizio),"
                   " sum(completa * voto), coalesce(max(CASE WHEN completa = 1 THEN voto END), -1), sum(risposte),"
                   " sum(tempo1 + tempo2 + tempo3 + tempo4) FROM pratica GROUP BY alunno, trim(nome)");

// The statements that add the practice r (NEW or OLD) to its pupil's row, or take it away.
QString aggiungiAlRiepilogo(const QString& r)
{
    return QStringLiteral(
               "INSERT INTO riepilogo_alunno (alunno, grafia, pratiche, complete, ultima, somma_voti, migliore,"
               " risposte, secondi) VALUES (R.alunno, trim(R.nome), 1, R.completa, R.inizio, R.completa * R.voto,"
               " CASE WHEN R.completa = 1 THEN R.voto ELSE -1 END, R.risposte,"
               " R.tempo1 + R.tempo2 + R.tempo3 + R.tempo4) ON CONFLICT (alunno, grafia) DO UPDATE SET"
               " pratiche = pratiche + 1, complete = complete + excluded.complete,"
               " ultima = max(ultima, excluded.ultima), somma_voti = somma_voti + excluded.somma_voti,"
               " migliore = max(migliore, excluded.migliore), risposte = risposte + excluded.risposte,"
               " secondi = secondi + excluded.secondi;")
        .replace(QStringLiteral("R."), r + u'.');
}

QString togliDalRiepilogo(const QString& r)
{
    const QString riga = QStringLiteral(" WHERE alunno = R.alunno AND grafia = trim(R.nome)");
    const QString suoi = QStringLiteral(" FROM pratica p WHERE p.alunno = R.alunno AND trim(p.nome) = trim(R.nome)");
    return QString(
               QStringLiteral("UPDATE riepilogo_alunno SET pratiche = pratiche - 1, complete = complete - R.completa,"
                              " somma_voti = somma_voti - R.completa * R.voto, risposte = risposte - R.risposte,"
                              " secondi = secondi - (R.tempo1 + R.tempo2 + R.tempo3 + R.tempo4)") +
               riga + QStringLiteral("; DELETE FROM riepilogo_alunno") + riga +
               QStringLiteral(" AND pratiche <= 0; UPDATE riepilogo_alunno SET ultima = (SELECT max(p.inizio)") + suoi +
               QStringLiteral("), migliore = (SELECT coalesce(max(CASE WHEN p.completa = 1 THEN p.voto END), -1)") +
               suoi + QStringLiteral(")") + riga +
               QStringLiteral(" AND (ultima = R.inizio OR (R.completa = 1 AND migliore = R.voto));"))
        .replace(QStringLiteral("R."), r + u'.');
}

// Migration 3's data: each practice's key, computed here because it needs Unicode's case folding.
bool chiaviDegliAlunni(QSqlDatabase& db, QString* errore)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QList<std::pair<qint64, QString>> righe;
    if (!q.exec(QStringLiteral("SELECT rowid, nome FROM pratica"))) {
        if (errore)
            *errore = q.lastError().text();
        return false;
    }
    while (q.next())
        righe.append({q.value(0).toLongLong(), chiaveAlunno(q.value(1).toString())});
    q.finish();
    QSqlQuery u(db);
    u.prepare(QStringLiteral("UPDATE pratica SET alunno = ? WHERE rowid = ?"));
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

} // namespace

const QList<QStringList>& migrazioniSqlite()
{
    static const QList<QStringList> migrazioni{
        // 1: practices, their operations, the outbox of what waits for the server, the views.
        {QStringLiteral("CREATE TABLE pratica ("
                        " id TEXT PRIMARY KEY NOT NULL, nome TEXT NOT NULL, computer TEXT NOT NULL,"
                        " utente TEXT NOT NULL, inizio TEXT NOT NULL, fine TEXT NOT NULL,"
                        " fascia INTEGER NOT NULL, modo TEXT NOT NULL,"
                        " completa INTEGER NOT NULL CHECK (completa IN (0, 1)),"
                        " risposte INTEGER NOT NULL, esatte INTEGER NOT NULL, voto INTEGER NOT NULL,"
                        " giudizio TEXT NOT NULL, tempo1 INTEGER NOT NULL, tempo2 INTEGER NOT NULL,"
                        " tempo3 INTEGER NOT NULL, tempo4 INTEGER NOT NULL)"),
         QStringLiteral("CREATE TABLE operazione ("
                        " pratica TEXT NOT NULL REFERENCES pratica(id) ON DELETE CASCADE,"
                        " numero INTEGER NOT NULL CHECK (numero BETWEEN 1 AND 40),"
                        " primo INTEGER NOT NULL, secondo INTEGER NOT NULL, forma INTEGER NOT NULL,"
                        " attesa TEXT NOT NULL, data TEXT NOT NULL,"
                        " esatta INTEGER NOT NULL CHECK (esatta IN (0, 1)), secondi INTEGER NOT NULL,"
                        " riga TEXT NOT NULL, PRIMARY KEY (pratica, numero))"),
         QStringLiteral("CREATE TABLE da_inviare (pratica TEXT PRIMARY KEY NOT NULL"
                        " REFERENCES pratica(id) ON DELETE CASCADE)"),
         QStringLiteral("CREATE TABLE invio (chiave INTEGER PRIMARY KEY CHECK (chiave = 1),"
                        " ultimo_errore TEXT, ultimo_tentativo TEXT)"),
         QStringLiteral("INSERT INTO invio (chiave) VALUES (1)"), kVistaPratiche, kVistaOperazioni},
        // 2: the practices by their start (deletion of old ones, the teacher's lists) and the outbox's state.
        {QStringLiteral("CREATE INDEX pratica_inizio ON pratica (inizio)"),
         QStringLiteral("CREATE VIEW stato_invio AS SELECT (SELECT count(*) FROM da_inviare) AS in_attesa,"
                        " ultimo_errore, ultimo_tentativo FROM invio WHERE chiave = 1")},
        // 3: each practice's pupil key (chiaveAlunno of its name; the writer sets it, and this migration's
        // data step for the practices already there) and a pupil's practices by start. The index holds
        // every column the teacher's lists read, so that a pupil's practices, written among the whole
        // class's, are read together from a few pages rather than one page each.
        {QStringLiteral("ALTER TABLE pratica ADD COLUMN alunno TEXT NOT NULL DEFAULT ''"),
         QStringLiteral("CREATE INDEX pratica_alunno ON pratica (alunno, inizio, id, nome, computer, fine, fascia,"
                        " modo, completa, risposte, esatte, voto, giudizio, tempo1, tempo2, tempo3, tempo4)")},
        // 4: each pupil's totals, kept by triggers.
        {kRiepilogo, kRiempiRiepilogo,
         QStringLiteral("CREATE TRIGGER riepilogo_aggiungi AFTER INSERT ON pratica BEGIN ") +
             aggiungiAlRiepilogo(QStringLiteral("NEW")) + QStringLiteral(" END"),
         QStringLiteral("CREATE TRIGGER riepilogo_togli AFTER DELETE ON pratica BEGIN ") +
             togliDalRiepilogo(QStringLiteral("OLD")) + QStringLiteral(" END"),
         QStringLiteral("CREATE TRIGGER riepilogo_cambia AFTER UPDATE OF nome, alunno, inizio, completa, voto,"
                        " risposte, tempo1, tempo2, tempo3, tempo4 ON pratica BEGIN ") +
             togliDalRiepilogo(QStringLiteral("OLD")) + aggiungiAlRiepilogo(QStringLiteral("NEW")) +
             QStringLiteral(" END")},
        // 5: the practices under way, written answer by answer, and the process that writes each: one whose
        // process is gone (a crash) is ended as unfinished at the next start.
        {QStringLiteral("CREATE TABLE pratica_aperta (pratica TEXT PRIMARY KEY NOT NULL"
                        " REFERENCES pratica(id) ON DELETE CASCADE, processo TEXT NOT NULL)")},
    };
    return migrazioni;
}

const QList<QStringList>& migrazioniPostgres()
{
    static const QList<QStringList> migrazioni{
        {QStringLiteral("CREATE TABLE pratica ("
                        " id uuid PRIMARY KEY, nome text NOT NULL, computer text NOT NULL,"
                        " utente text NOT NULL, inizio text NOT NULL, fine text NOT NULL,"
                        " fascia integer NOT NULL, modo text NOT NULL,"
                        " completa integer NOT NULL CHECK (completa IN (0, 1)),"
                        " risposte integer NOT NULL, esatte integer NOT NULL, voto integer NOT NULL,"
                        " giudizio text NOT NULL, tempo1 bigint NOT NULL, tempo2 bigint NOT NULL,"
                        " tempo3 bigint NOT NULL, tempo4 bigint NOT NULL,"
                        " ricevuta timestamptz NOT NULL DEFAULT now())"),
         QStringLiteral("CREATE TABLE operazione ("
                        " pratica uuid NOT NULL REFERENCES pratica(id) ON DELETE CASCADE,"
                        " numero integer NOT NULL CHECK (numero BETWEEN 1 AND 40),"
                        " primo bigint NOT NULL, secondo bigint NOT NULL, forma integer NOT NULL,"
                        " attesa text NOT NULL, data text NOT NULL,"
                        " esatta integer NOT NULL CHECK (esatta IN (0, 1)), secondi bigint NOT NULL,"
                        " riga text NOT NULL, PRIMARY KEY (pratica, numero))"),
         QStringLiteral(
             "CREATE VIEW pratiche AS SELECT id::text AS id, nome, computer, inizio, fine, fascia, modo, completa,"
             " risposte, esatte, voto, giudizio FROM pratica"),
         QStringLiteral("CREATE VIEW operazioni AS SELECT pratica::text AS pratica, numero, primo, secondo, forma,"
                        " attesa, data, esatta, secondi, riga FROM operazione")},
        {QStringLiteral("CREATE INDEX pratica_inizio ON pratica (inizio)")},
    };
    return migrazioni;
}

namespace {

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

bool migraSqlite(QSqlDatabase& db, QString* errore, int fino, ErroreRegistro* tipo)
{
    if (fino < 0)
        fino = versioneSchema();
    QSqlQuery q(db);
    // BEGIN IMMEDIATE: of several processes opening a new file together, one migrates, the others wait
    // (busy timeout) and then find it done.
    if (!esegui(q, QStringLiteral("BEGIN IMMEDIATE"), errore, tipo))
        return false;
    const int da = versioneSqlite(db);
    if (da < 0) {
        if (errore)
            *errore = QStringLiteral("user_version illeggibile: ") + db.lastError().text();
        if (tipo)
            *tipo = ErroreRegistro::daSqlite(db.lastError());
        esegui(q, QStringLiteral("ROLLBACK"), nullptr);
        return false;
    }
    if (da > versioneSchema()) {
        if (errore)
            *errore = QStringLiteral("versione dell'archivio sconosciuta: %1").arg(da);
        if (tipo)
            *tipo = ErroreRegistro::nostro(ErroreRegistro::Tipo::Versione, *errore);
        esegui(q, QStringLiteral("ROLLBACK"), nullptr);
        return false;
    }
    for (int n = da + 1; n <= fino; ++n) {
        for (const QString& sql : migrazioniSqlite().at(n - 1))
            if (!esegui(q, sql, errore, tipo)) {
                esegui(q, QStringLiteral("ROLLBACK"), nullptr);
                return false;
            }
        if (n == 3 && !chiaviDegliAlunni(db, errore)) {
            esegui(q, QStringLiteral("ROLLBACK"), nullptr);
            return false;
        }
    }
    if (fino > da && !esegui(q, QStringLiteral("PRAGMA user_version = %1").arg(fino), errore, tipo)) {
        esegui(q, QStringLiteral("ROLLBACK"), nullptr);
        return false;
    }
    return esegui(q, QStringLiteral("COMMIT"), errore, tipo);
}

int versionePostgres(QSqlDatabase& db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT to_regclass('versione_schema') IS NOT NULL")) || !q.next())
        return -1;
    if (!q.value(0).toBool())
        return 0;
    if (!q.exec(QStringLiteral("SELECT coalesce(max(versione), 0) FROM versione_schema")) || !q.next())
        return -1;
    return q.value(0).toInt();
}

bool migraPostgres(QSqlDatabase& db, QString* errore, int fino)
{
    if (fino < 0)
        fino = int(migrazioniPostgres().size());
    // Read first without a lock: a PC whose role may only insert finds the schema made for it.
    const int attuale = versionePostgres(db);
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
    if (!esegui(q,
                QStringLiteral("CREATE TABLE IF NOT EXISTS versione_schema (versione integer PRIMARY KEY,"
                               " applicata timestamptz NOT NULL DEFAULT now())"),
                errore))
        return annulla();
    const int da = versionePostgres(db);
    if (da < 0 || da > int(migrazioniPostgres().size())) {
        if (errore)
            *errore = QStringLiteral("versione del registro sul server sconosciuta: %1").arg(da);
        return annulla();
    }
    for (int n = da + 1; n <= fino; ++n) {
        for (const QString& sql : migrazioniPostgres().at(n - 1))
            if (!esegui(q, sql, errore))
                return annulla();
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

} // namespace numerella
