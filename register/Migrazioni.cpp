// The register's migrations, written once for both engines: the statements both run side by side with those
// only the PC's file (the outbox, SQLite's triggers) or only the school's server (roles, PL/pgSQL) needs.
// "{uuid}" stands for the practice id's type: TEXT on the PC, uuid on the server.
#include "register/Schema.h"

namespace numerella {

namespace {

// The grants to the roles of registro-postgresql.sql, where they exist: a school whose program's own user
// owns the tables has neither.
QString concedi(const QString& ruolo, const QString& concessione)
{
    return QStringLiteral("DO $concedi$ BEGIN IF EXISTS (SELECT FROM pg_roles WHERE rolname = '%1') THEN %2 TO %1;"
                          " END IF; END $concedi$")
        .arg(ruolo, concessione);
}
const QString kPc = QStringLiteral("numerella_pc");
const QString kInsegnante = QStringLiteral("numerella_insegnante");

// Each pupil's totals, one row per key (pratica.alunno) and spelling (the name without outer blanks):
// the Pupils list over the whole register reads these rows instead of every practice. The triggers keep
// them: a practice added adds to its row; one taken away takes from it, and its latest start and best
// grade are read again from the pupil's practices (index pratica_alunno) only when it held one of them.
// migliore is -1 while no practice of that row is complete.
const QString kRiepilogo = QStringLiteral(
    "CREATE TABLE riepilogo_alunno (alunno text NOT NULL, grafia text NOT NULL, pratiche integer NOT NULL,"
    " complete integer NOT NULL, ultima text NOT NULL, somma_voti bigint NOT NULL, migliore integer NOT NULL,"
    " risposte bigint NOT NULL, secondi bigint NOT NULL, PRIMARY KEY (alunno, grafia))");
const QString kRiempiRiepilogo =
    QStringLiteral("INSERT INTO riepilogo_alunno SELECT alunno, trim(nome), count(*), sum(completa), max(inizio),"
                   " sum(completa * voto), coalesce(max(CASE WHEN completa = 1 THEN voto END), -1), sum(risposte),"
                   " sum(tempo1 + tempo2 + tempo3 + tempo4) FROM pratica GROUP BY alunno, trim(nome)");

// The statements that add the practice r (NEW or OLD) to its pupil's row, or take it away. On PostgreSQL the
// row's own columns are named through an alias in the upsert and the larger of two is greatest(); SQLite
// takes no alias inside a trigger, and has max().
QString aggiungiAlRiepilogo(const QString& r, bool postgres)
{
    const QString t = postgres ? QStringLiteral("t.") : QString();
    return QStringLiteral(
               "INSERT INTO riepilogo_alunno ALIAS (alunno, grafia, pratiche, complete, ultima, somma_voti, migliore,"
               " risposte, secondi) VALUES (R.alunno, trim(R.nome), 1, R.completa, R.inizio, R.completa * R.voto,"
               " CASE WHEN R.completa = 1 THEN R.voto ELSE -1 END, R.risposte,"
               " R.tempo1 + R.tempo2 + R.tempo3 + R.tempo4) ON CONFLICT (alunno, grafia) DO UPDATE SET"
               " pratiche = T.pratiche + 1, complete = T.complete + excluded.complete,"
               " ultima = PIU(T.ultima, excluded.ultima), somma_voti = T.somma_voti + excluded.somma_voti,"
               " migliore = PIU(T.migliore, excluded.migliore), risposte = T.risposte + excluded.risposte,"
               " secondi = T.secondi + excluded.secondi;")
        .replace(QStringLiteral("R."), r + u'.')
        .replace(QStringLiteral("T."), t)
        .replace(QStringLiteral(" ALIAS"), postgres ? QStringLiteral(" AS t") : QString())
        .replace(QStringLiteral("PIU"), postgres ? QStringLiteral("greatest") : QStringLiteral("max"));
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

const QString kColonneRiepilogo =
    QStringLiteral("nome, alunno, inizio, completa, voto, risposte, tempo1, tempo2, tempo3, tempo4");

// On the server one function keeps the totals for every change. It runs as the tables' owner, so that a
// PC's role, which may only add practices, and the teacher's, which may delete them, need no right on the
// totals' table.
QString funzioneRiepilogoServer()
{
    return QStringLiteral("CREATE FUNCTION riepilogo_alunno_aggiorna() RETURNS trigger LANGUAGE plpgsql"
                          " SECURITY DEFINER SET search_path FROM CURRENT AS $corpo$ BEGIN"
                          " IF TG_OP IN ('DELETE', 'UPDATE') THEN ") +
           togliDalRiepilogo(QStringLiteral("OLD")) +
           QStringLiteral(" END IF; IF TG_OP IN ('INSERT', 'UPDATE') THEN ") +
           aggiungiAlRiepilogo(QStringLiteral("NEW"), true) + QStringLiteral(" END IF; RETURN NULL; END $corpo$");
}

} // namespace

const QList<Migrazione>& migrazioni()
{
    static const QList<Migrazione> tutte{
        // 1: practices and their operations, with the views that are the register's public face (their
        // names and columns stay as they are); on the PC the outbox of what waits for the server.
        {{QStringLiteral("CREATE TABLE pratica ("
                         " id {uuid} PRIMARY KEY NOT NULL, nome text NOT NULL, computer text NOT NULL,"
                         " utente text NOT NULL, inizio text NOT NULL, fine text NOT NULL,"
                         " fascia integer NOT NULL, modo text NOT NULL,"
                         " completa integer NOT NULL CHECK (completa IN (0, 1)),"
                         " risposte integer NOT NULL, esatte integer NOT NULL, voto integer NOT NULL,"
                         " giudizio text NOT NULL, tempo1 bigint NOT NULL, tempo2 bigint NOT NULL,"
                         " tempo3 bigint NOT NULL, tempo4 bigint NOT NULL)"),
          QStringLiteral("CREATE TABLE operazione ("
                         " pratica {uuid} NOT NULL REFERENCES pratica(id) ON DELETE CASCADE,"
                         " numero integer NOT NULL CHECK (numero BETWEEN 1 AND 40),"
                         " primo bigint NOT NULL, secondo bigint NOT NULL, forma integer NOT NULL,"
                         " attesa text NOT NULL, data text NOT NULL,"
                         " esatta integer NOT NULL CHECK (esatta IN (0, 1)), secondi bigint NOT NULL,"
                         " riga text NOT NULL, PRIMARY KEY (pratica, numero))"),
          QStringLiteral("CREATE VIEW pratiche AS SELECT CAST(id AS text) AS id, nome, computer, inizio, fine,"
                         " fascia, modo, completa, risposte, esatte, voto, giudizio FROM pratica"),
          QStringLiteral("CREATE VIEW operazioni AS SELECT CAST(pratica AS text) AS pratica, numero, primo,"
                         " secondo, forma, attesa, data, esatta, secondi, riga FROM operazione")},
         {QStringLiteral("CREATE TABLE da_inviare (pratica text PRIMARY KEY NOT NULL"
                         " REFERENCES pratica(id) ON DELETE CASCADE)"),
          QStringLiteral("CREATE TABLE invio (chiave integer PRIMARY KEY CHECK (chiave = 1),"
                         " ultimo_errore text, ultimo_tentativo text)"),
          QStringLiteral("INSERT INTO invio (chiave) VALUES (1)")},
         // The server keeps when each practice arrived; the PCs' role may only add, the teacher's read and
         // delete.
         {QStringLiteral("ALTER TABLE pratica ADD COLUMN ricevuta timestamptz NOT NULL DEFAULT now()"),
          QStringLiteral("REVOKE ALL ON versione_schema, pratica, operazione, pratiche, operazioni FROM PUBLIC"),
          concedi(kPc, QStringLiteral("GRANT USAGE ON SCHEMA public")),
          concedi(kInsegnante, QStringLiteral("GRANT USAGE ON SCHEMA public")),
          concedi(kPc, QStringLiteral("GRANT SELECT ON versione_schema")),
          concedi(kPc, QStringLiteral("GRANT INSERT ON pratica, operazione")),
          concedi(kInsegnante, QStringLiteral("GRANT SELECT ON versione_schema")),
          concedi(kInsegnante, QStringLiteral("GRANT SELECT, DELETE ON pratica, operazione")),
          concedi(kInsegnante, QStringLiteral("GRANT SELECT ON pratiche, operazioni"))}},
        // 2: the practices by their start (deletion of old ones, the teacher's lists); the outbox's state.
        {{QStringLiteral("CREATE INDEX pratica_inizio ON pratica (inizio)")},
         {QStringLiteral("CREATE VIEW stato_invio AS SELECT (SELECT count(*) FROM da_inviare) AS in_attesa,"
                         " ultimo_errore, ultimo_tentativo FROM invio WHERE chiave = 1")},
         {}},
        // 3: each practice's pupil key (chiaveAlunno of its name: the writer sets it, the migration's data
        // step for the practices already there) and a pupil's practices by start. The index holds every
        // column the teacher's lists read, so that a pupil's practices, written among the whole class's,
        // are read together from a few pages rather than one page each. On the server, a practice from a
        // PC whose program predates the key gets one from its name.
        {{QStringLiteral("ALTER TABLE pratica ADD COLUMN alunno text NOT NULL DEFAULT ''"),
          QStringLiteral("CREATE INDEX pratica_alunno ON pratica (alunno, inizio, id, nome, computer, fine, fascia,"
                         " modo, completa, risposte, esatte, voto, giudizio, tempo1, tempo2, tempo3, tempo4)")},
         {},
         {QStringLiteral("CREATE FUNCTION pratica_chiave_alunno() RETURNS trigger LANGUAGE plpgsql AS $corpo$"
                         " BEGIN IF NEW.alunno = '' THEN NEW.alunno := lower(btrim(NEW.nome)); END IF;"
                         " RETURN NEW; END $corpo$"),
          QStringLiteral("CREATE TRIGGER pratica_chiave_alunno BEFORE INSERT ON pratica FOR EACH ROW"
                         " EXECUTE FUNCTION pratica_chiave_alunno()")},
         true},
        // 4: each pupil's totals, kept by triggers.
        {{kRiepilogo, kRiempiRiepilogo},
         {QStringLiteral("CREATE TRIGGER riepilogo_aggiungi AFTER INSERT ON pratica BEGIN ") +
              aggiungiAlRiepilogo(QStringLiteral("NEW"), false) + QStringLiteral(" END"),
          QStringLiteral("CREATE TRIGGER riepilogo_togli AFTER DELETE ON pratica BEGIN ") +
              togliDalRiepilogo(QStringLiteral("OLD")) + QStringLiteral(" END"),
          QStringLiteral("CREATE TRIGGER riepilogo_cambia AFTER UPDATE OF ") + kColonneRiepilogo +
              QStringLiteral(" ON pratica BEGIN ") + togliDalRiepilogo(QStringLiteral("OLD")) +
              aggiungiAlRiepilogo(QStringLiteral("NEW"), false) + QStringLiteral(" END")},
         {funzioneRiepilogoServer(),
          QStringLiteral("CREATE TRIGGER riepilogo_alunno AFTER INSERT OR DELETE OR UPDATE OF ") + kColonneRiepilogo +
              QStringLiteral(" ON pratica FOR EACH ROW EXECUTE FUNCTION riepilogo_alunno_aggiorna()"),
          QStringLiteral("REVOKE ALL ON riepilogo_alunno FROM PUBLIC"),
          concedi(kInsegnante, QStringLiteral("GRANT SELECT ON riepilogo_alunno"))}},
        // 5: the mode as the start window's list names it, no longer the exercise window's caption.
        {{QStringLiteral("UPDATE pratica SET modo = CASE modo WHEN ' Calcola la somma' THEN 'Calcolo della somma'"
                         " WHEN ' Calcola gli addendi' THEN 'Calcolo degli addendi'"
                         " WHEN ' Calcola la somma o gli addendi' THEN 'Calcolo casuale della somma o degli addendi'"
                         " END WHERE modo IN (' Calcola la somma', ' Calcola gli addendi',"
                         " ' Calcola la somma o gli addendi')")},
         {},
         {}},
        // 6: on the PC, the practices under way, written answer by answer, and the process that writes each:
        // one whose process is gone (a crash) is ended as unfinished at the next start.
        {{},
         {QStringLiteral("CREATE TABLE pratica_aperta (pratica text PRIMARY KEY NOT NULL"
                         " REFERENCES pratica(id) ON DELETE CASCADE, processo text NOT NULL)")},
         {}},
        // 7: each answer's time to the millisecond, appended to the view operazioni (NULL for the answers
        // written before: their time was kept only as whole seconds, rounded down), and whether the
        // question came from the review of facts. On the server, one function reads a pupil's facts for
        // the PCs' role, which may read no table: fatti_alunno(key) (register/Fatti.h).
        {{QStringLiteral("ALTER TABLE operazione ADD COLUMN millisecondi bigint"),
          QStringLiteral("ALTER TABLE operazione ADD COLUMN ripasso integer NOT NULL DEFAULT 0"
                         " CHECK (ripasso IN (0, 1))"),
          QStringLiteral("DROP VIEW operazioni"),
          QStringLiteral("CREATE VIEW operazioni AS SELECT CAST(pratica AS text) AS pratica, numero, primo,"
                         " secondo, forma, attesa, data, esatta, secondi, riga, millisecondi FROM operazione")},
         {},
         {QStringLiteral("REVOKE ALL ON operazioni FROM PUBLIC"),
          concedi(kInsegnante, QStringLiteral("GRANT SELECT ON operazioni")),
          // The last three tries of each fact of one pupil (pratica.alunno), oldest first, with the count of
          // all its tries. An answer without milliseconds counts as its whole seconds plus 999: it took
          // less than one second more, and is never taken for faster than it may have been.
          QStringLiteral("CREATE FUNCTION fatti_alunno(chiave text) RETURNS TABLE (primo bigint, secondo bigint,"
                         " forma integer, esatta integer, millisecondi bigint, inizio text, tentativi bigint)"
                         " LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $corpo$"
                         " SELECT primo, secondo, forma, esatta, coalesce(millisecondi, secondi * 1000 + 999), inizio,"
                         " tentativi FROM (SELECT o.primo, o.secondo, o.forma, o.esatta, o.millisecondi, o.secondi,"
                         " p.inizio, row_number() OVER w AS n, count(*) OVER (w ROWS BETWEEN UNBOUNDED PRECEDING"
                         " AND UNBOUNDED FOLLOWING) AS tentativi FROM pratica p JOIN operazione o"
                         " ON o.pratica = p.id WHERE p.alunno = chiave WINDOW w AS (PARTITION BY o.primo,"
                         " o.secondo, o.forma ORDER BY p.inizio DESC, o.numero DESC)) AS t"
                         " WHERE n <= 3 ORDER BY primo, secondo, forma, n DESC $corpo$"),
          QStringLiteral("REVOKE ALL ON FUNCTION fatti_alunno(text) FROM PUBLIC"),
          concedi(kPc, QStringLiteral("GRANT EXECUTE ON FUNCTION fatti_alunno(text)")),
          concedi(kInsegnante, QStringLiteral("GRANT EXECUTE ON FUNCTION fatti_alunno(text)"))}},
    };
    return tutte;
}

namespace {

QStringList perMotore(const Migrazione& m, const QString& uuid, const QStringList& propri)
{
    QStringList istruzioni;
    for (const QString& sql : m.entrambi)
        istruzioni << QString(sql).replace(QStringLiteral("{uuid}"), uuid);
    return istruzioni + propri;
}

} // namespace

const QList<QStringList>& migrazioniSqlite()
{
    static const QList<QStringList> sqlite = [] {
        QList<QStringList> l;
        for (const Migrazione& m : migrazioni())
            l << perMotore(m, QStringLiteral("text"), m.pc);
        return l;
    }();
    return sqlite;
}

const QList<QStringList>& migrazioniPostgres()
{
    static const QList<QStringList> postgres = [] {
        QList<QStringList> l;
        for (const Migrazione& m : migrazioni())
            l << perMotore(m, QStringLiteral("uuid"), m.server);
        return l;
    }();
    return postgres;
}

} // namespace numerella
