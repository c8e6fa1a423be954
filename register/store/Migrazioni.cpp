// The register's migrations, written once for both engines: the statements both run side by side with those
// only the PC's file (the outbox, SQLite's triggers) or only the school's server (roles, PL/pgSQL) needs.
// "{uuid}" stands for the practice id's type: TEXT on the PC, uuid on the server.
#include "register/store/Schema.h"

#include "register/store/SqlFatti.h"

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

// `finoAllaFine`: on the server the row triggers of one statement run once all its rows are gone, so a
// pupil's latest start is read again from the practices left, or kept when none is left (the row then goes
// when the last of them is taken away).
QString togliDalRiepilogo(const QString& r, bool finoAllaFine = false)
{
    const QString riga = QStringLiteral(" WHERE alunno = R.alunno AND grafia = trim(R.nome)");
    const QString suoi = QStringLiteral(" FROM pratica p WHERE p.alunno = R.alunno AND trim(p.nome) = trim(R.nome)");
    return QString(
               QStringLiteral("UPDATE riepilogo_alunno SET pratiche = pratiche - 1, complete = complete - R.completa,"
                              " somma_voti = somma_voti - R.completa * R.voto, risposte = risposte - R.risposte,"
                              " secondi = secondi - (R.tempo1 + R.tempo2 + R.tempo3 + R.tempo4)") +
               riga + QStringLiteral("; DELETE FROM riepilogo_alunno") + riga +
               QStringLiteral(" AND pratiche <= 0; UPDATE riepilogo_alunno SET ultima = ") +
               (finoAllaFine ? QStringLiteral("coalesce((SELECT max(p.inizio)") + suoi + QStringLiteral("), ultima)")
                             : QStringLiteral("(SELECT max(p.inizio)") + suoi + u')') +
               QStringLiteral(", migliore = (SELECT coalesce(max(CASE WHEN p.completa = 1 THEN p.voto END), -1)") +
               suoi + QStringLiteral(")") + riga +
               QStringLiteral(" AND (ultima = R.inizio OR (R.completa = 1 AND migliore = R.voto));"))
        .replace(QStringLiteral("R."), r + u'.');
}

const QString kColonneRiepilogo =
    QStringLiteral("nome, alunno, inizio, completa, voto, risposte, tempo1, tempo2, tempo3, tempo4");

// On the server one function keeps the totals for every change. It runs as the tables' owner, so that a
// PC's role, which may only add practices, and the teacher's, which may delete them, need no right on the
// totals' table.
// Version 8 mends the deletion of several practices of one pupil in one statement (finoAllaFine).
QString funzioneRiepilogoServer(bool versione8 = false)
{
    return QStringLiteral("CREATE %1 riepilogo_alunno_aggiorna() RETURNS trigger LANGUAGE plpgsql"
                          " SECURITY DEFINER SET search_path FROM CURRENT AS $corpo$ BEGIN"
                          " IF TG_OP IN ('DELETE', 'UPDATE') THEN ")
               .arg(versione8 ? QStringLiteral("OR REPLACE FUNCTION") : QStringLiteral("FUNCTION")) +
           togliDalRiepilogo(QStringLiteral("OLD"), versione8) +
           QStringLiteral(" END IF; IF TG_OP IN ('INSERT', 'UPDATE') THEN ") +
           aggiungiAlRiepilogo(QStringLiteral("NEW"), true) + QStringLiteral(" END IF; RETURN NULL; END $corpo$");
}

// A statement run only where the role exists (a policy names its role, as a grant does).
QString seEsiste(const QString& ruolo, const QString& istruzione)
{
    return QStringLiteral("DO $seesiste$ BEGIN IF EXISTS (SELECT FROM pg_roles WHERE rolname = '%1') THEN %2;"
                          " END IF; END $seesiste$")
        .arg(ruolo, istruzione);
}
const QString kSegreteria = QStringLiteral("numerella_segreteria");

// The school year of a practice's start (ISO 8601 local time) as a key's suffix: the calendar year and
// whether the start is before September ('a') or from it on ('b'); year Y/Y+1 is Y 'b' and Y+1 'a'. Text
// alone, so that a start that is not a date matches no pupil rather than failing the query.
const QString kMetaAnno =
    QStringLiteral("substr(inizio, 1, 4) || CASE WHEN substr(inizio, 6, 2) >= '09' THEN 'b' ELSE 'a' END");

// On the server, a teacher sees a practice unless its name is, in its school year, the name to type or an
// assigned spelling of a pupil of a class that is not the teacher's. The names of other classes are found
// by chiavi_altrui(), which runs as the tables' owner (the teacher's role sees its own classes' pupils only,
// and would take every other pupil's name for one not yet assigned); it gives them only as digests of the
// key and the year (and of the key alone, for the totals that span years), only for a role the session's
// own login may act as (current_user, which SET ROLE may narrow and never widen), and none to a role that
// reads neither practices nor totals (the PCs').
const QString kPraticaVisibile = QStringLiteral("md5(alunno || '|' || ") + kMetaAnno +
                                 QStringLiteral(") NOT IN (SELECT h FROM chiavi_altrui(current_user) AS h)");

const QString kChiaviAltrui = QStringLiteral(
    "CREATE FUNCTION chiavi_altrui(ruolo text) RETURNS SETOF text LANGUAGE plpgsql STABLE SECURITY DEFINER"
    " SET search_path = public, pg_temp AS $corpo$ BEGIN"
    " IF NOT pg_has_role(session_user, ruolo, 'MEMBER') THEN"
    " RAISE EXCEPTION 'ruolo non consentito: %', ruolo USING ERRCODE = '42501'; END IF;"
    " IF NOT (has_table_privilege(ruolo, 'pratica', 'SELECT') OR has_table_privilege(ruolo, 'riepilogo_alunno',"
    " 'SELECT')) THEN RETURN; END IF;"
    " RETURN QUERY SELECT md5(k.chiave || '|' || h.parte) FROM iscritto_chiave AS k CROSS JOIN LATERAL"
    " (VALUES (substr(k.anno, 1, 4) || 'b'), (substr(k.anno, 6, 4) || 'a'), ('')) AS h(parte)"
    " WHERE k.classe NOT IN (SELECT d.classe FROM docente_classe AS d WHERE d.ruolo = chiavi_altrui.ruolo);"
    " END $corpo$");

// Whether the session's login sees every practice: the tables' owner (and a superuser), the PCs (whose
// review needs a pupil's whole history) and the office.
const QString kVedeTutto = QStringLiteral(
    "CREATE FUNCTION vede_tutto() RETURNS boolean LANGUAGE sql STABLE SECURITY DEFINER"
    " SET search_path = public, pg_temp AS $corpo$"
    " SELECT pg_has_role(session_user, (SELECT relowner FROM pg_class WHERE oid = 'pratica'::regclass), 'MEMBER')"
    " OR EXISTS (SELECT FROM pg_roles AS r WHERE r.rolname IN ('numerella_pc', 'numerella_segreteria')"
    " AND pg_has_role(session_user, r.oid, 'MEMBER')) $corpo$");

// fatti_alunno() as before, but for a teacher's login only the practices the teacher may see: it runs as
// the owner, past the policies, so it applies them itself (by the session's login: a definer's function
// does not know its caller's current_user).
const QString kFattiAlunno8 =
    QStringLiteral("CREATE OR REPLACE FUNCTION fatti_alunno(chiave text) RETURNS TABLE (primo bigint, secondo bigint,"
                   " forma integer, esatta integer, millisecondi bigint, inizio text, tentativi bigint)"
                   " LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $corpo$"
                   " SELECT primo, secondo, forma, esatta, coalesce(millisecondi, secondi * 1000 + 999), inizio,"
                   " tentativi FROM (SELECT o.primo, o.secondo, o.forma, o.esatta, o.millisecondi, o.secondi,"
                   " p.inizio, row_number() OVER w AS n, count(*) OVER (w ROWS BETWEEN UNBOUNDED PRECEDING"
                   " AND UNBOUNDED FOLLOWING) AS tentativi FROM pratica p JOIN operazione o"
                   " ON o.pratica = p.id WHERE p.alunno = chiave AND (vede_tutto() OR md5(p.alunno || '|' ||"
                   " substr(p.inizio, 1, 4) || CASE WHEN substr(p.inizio, 6, 2) >= '09' THEN 'b' ELSE 'a' END) NOT IN"
                   " (SELECT h FROM chiavi_altrui(session_user) AS h))"
                   " WINDOW w AS (PARTITION BY o.primo, o.secondo, o.forma ORDER BY p.inizio DESC, o.numero DESC)) AS t"
                   " WHERE n <= 3 ORDER BY primo, secondo, forma, n DESC $corpo$");

// fatti_alunno() once the roster joins a pupil's spellings (register/reads/Fatti.h): the same read as the PC's,
// today's day by the server's clock, and for a teacher's login only the practices the teacher may see.
QString fattiAlunno10()
{
    return QStringLiteral("CREATE OR REPLACE FUNCTION fatti_alunno(chiave text) RETURNS TABLE (primo bigint,"
                          " secondo bigint, forma integer, esatta integer, millisecondi bigint, inizio text,"
                          " tentativi bigint) LANGUAGE sql STABLE SECURITY DEFINER"
                          " SET search_path = public, pg_temp AS $corpo$ ") +
           sqlFattiAlunno(QStringLiteral("$1, to_char(current_date, 'YYYY-MM-DD')"),
                          QStringLiteral("(vede_tutto() OR md5(p.alunno || '|' || substr(p.inizio, 1, 4) || CASE"
                                         " WHEN substr(p.inizio, 6, 2) >= '09' THEN 'b' ELSE 'a' END) NOT IN"
                                         " (SELECT h FROM chiavi_altrui(session_user) AS h))")) +
           QStringLiteral(" $corpo$");
}

// A pupil's name to type is unique in its year among the names to type and the assigned spellings alike.
// The trigger runs as the owner: a teacher's role does not see the other classes' names, yet may not take
// one of them.
const QString kChiaveUnica = QStringLiteral(
    "CREATE FUNCTION chiave_unica() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER"
    " SET search_path = public, pg_temp AS $corpo$ BEGIN"
    " IF TG_TABLE_NAME = 'iscritto' THEN"
    " IF NEW.chiave = '' THEN NEW.chiave := lower(btrim(NEW.nome_da_digitare)); END IF;"
    " IF EXISTS (SELECT FROM iscritto_chiave AS k WHERE k.anno = NEW.anno AND k.chiave = NEW.chiave"
    " AND NOT (TG_OP = 'UPDATE' AND k.iscritto = NEW.id AND k.chiave = OLD.chiave AND k.anno = OLD.anno)) THEN"
    " RAISE EXCEPTION 'nome già usato nell''anno %: %', NEW.anno, NEW.chiave USING ERRCODE = '23505'; END IF;"
    " ELSIF EXISTS (SELECT FROM iscritto_chiave AS k WHERE k.anno = NEW.anno AND k.chiave = NEW.chiave) THEN"
    " RAISE EXCEPTION 'nome già usato nell''anno %: %', NEW.anno, NEW.chiave USING ERRCODE = '23505'; END IF;"
    " RETURN NEW; END $corpo$");

// Each pupil's facts, kept by triggers: one row per key (pratica.alunno) and fact, with the count of its tries
// and of the right ones, and its last three tries (1 the latest: the practice's start, the operation's
// number, right or wrong, the milliseconds) in the order of the practices' starts and the operations'
// numbers. A map of the facts reads these rows, or their counts by fact, instead of every answer.
const QString kFattoAlunno = QStringLiteral(
    "CREATE TABLE fatto_alunno (alunno text NOT NULL, primo bigint NOT NULL, secondo bigint NOT NULL,"
    " forma integer NOT NULL, tentativi integer NOT NULL, esatte integer NOT NULL, i1 text, n1 integer, e1 integer,"
    " m1 bigint, i2 text, n2 integer, e2 integer, m2 bigint, i3 text, n3 integer, e3 integer, m3 bigint,"
    " rileggere integer NOT NULL DEFAULT 0, PRIMARY KEY (alunno, primo, secondo, forma))");
// A deletion's work: the facts left with no try, and those whose last three are to be read again.
const QString kFattiVuoti =
    QStringLiteral("CREATE INDEX fatto_alunno_vuoto ON fatto_alunno (alunno) WHERE tentativi <= 0");
const QString kFattiDaRileggere =
    QStringLiteral("CREATE INDEX fatto_alunno_da_rileggere ON fatto_alunno (alunno) WHERE rileggere = 1");
// An answer without milliseconds counts as its whole seconds plus 999, as everywhere.
const QString kMs = QStringLiteral("coalesce(o.millisecondi, o.secondi * 1000 + 999)");
QString ultimeTre(int k)
{
    return QStringLiteral("max(CASE WHEN n = %1 THEN inizio END), max(CASE WHEN n = %1 THEN numero END),"
                          " max(CASE WHEN n = %1 THEN esatta END), max(CASE WHEN n = %1 THEN ms END)")
        .arg(k);
}
const QString kRiempiFattoAlunno =
    QStringLiteral("INSERT INTO fatto_alunno (alunno, primo, secondo, forma, tentativi, esatte, i1, n1, e1, m1, i2,"
                   " n2, e2, m2, i3, n3, e3, m3) SELECT alunno, primo, secondo, forma, count(*), sum(esatta), ") +
    ultimeTre(1) + QStringLiteral(", ") + ultimeTre(2) + QStringLiteral(", ") + ultimeTre(3) +
    QStringLiteral(" FROM (SELECT p.alunno, o.primo, o.secondo, o.forma, o.esatta, ") + kMs +
    QStringLiteral(" AS ms, p.inizio, o.numero, row_number() OVER (PARTITION BY p.alunno, o.primo, o.secondo,"
                   " o.forma ORDER BY p.inizio DESC, o.numero DESC) AS n FROM pratica p JOIN operazione o"
                   " ON o.pratica = p.id) AS t GROUP BY alunno, primo, secondo, forma");

// The answer NEW added to its pupil's fact: counted, and put among the last three where its place is (an
// answer of an older practice, sent late, may have none).
QString aggiungiAlFatto(bool postgres)
{
    const QString t = postgres ? QStringLiteral("t.") : QString();
    const QString dopo =
        QStringLiteral("(T.iK IS NULL OR excluded.i1 > T.iK OR (excluded.i1 = T.iK AND excluded.n1 > T.nK))");
    const auto d = [&](int k) { return QString(dopo).replace(QStringLiteral("K"), QString::number(k)); };
    QString sql = QStringLiteral(
        "INSERT INTO fatto_alunno ALIAS (alunno, primo, secondo, forma, tentativi, esatte, i1, n1, e1, m1) VALUES"
        " ((SELECT alunno FROM pratica WHERE id = NEW.pratica), NEW.primo, NEW.secondo, NEW.forma, 1, NEW.esatta,"
        " (SELECT inizio FROM pratica WHERE id = NEW.pratica), NEW.numero, NEW.esatta,"
        " coalesce(NEW.millisecondi, NEW.secondi * 1000 + 999)) ON CONFLICT (alunno, primo, secondo, forma)"
        " DO UPDATE SET tentativi = T.tentativi + 1, esatte = T.esatte + excluded.esatte");
    for (const char* c : {"i", "n", "e", "m"}) {
        const QString x = QString::fromLatin1(c);
        sql += QStringLiteral(", %1 = CASE WHEN D1 THEN excluded.%2 ELSE T.%1 END").arg(x + u'1', x + u'1');
        sql += QStringLiteral(", %1 = CASE WHEN D1 THEN T.%2 WHEN D2 THEN excluded.%3 ELSE T.%1 END")
                   .arg(x + u'2', x + u'1', x + u'1');
        sql += QStringLiteral(", %1 = CASE WHEN D1 OR D2 THEN T.%2 WHEN D3 THEN excluded.%3 ELSE T.%1 END")
                   .arg(x + u'3', x + u'2', x + u'1');
    }
    return sql.replace(QStringLiteral("D1"), d(1))
               .replace(QStringLiteral("D2"), d(2))
               .replace(QStringLiteral("D3"), d(3))
               .replace(QStringLiteral("T."), t)
               .replace(QStringLiteral(" ALIAS"), postgres ? QStringLiteral(" AS t") : QString()) +
           u';';
}

// The practice OLD about to be deleted (its operations still there): its answers taken from its pupil's
// facts. A try of it among a fact's last three leaves its place to the ones after it; a fact left with no
// try goes; one left with fewer of its last three than it has tries (a practice deleted before older ones
// of the same fact) has them read again from the pupil's other practices, newest first. Practices deleted
// oldest first, as by age or a whole pupil, need no reading again.
QString togliDaiFatti()
{
    // Slot k is kept when it holds a try of another practice.
    const auto tiene = [](int k) { return QStringLiteral("(i%1 IS NOT NULL AND i%1 <> OLD.inizio)").arg(k); };
    // The old slot that goes to place 1, 2, 3: the first, second, third kept.
    const QString posto1 =
        QStringLiteral("CASE WHEN %1 THEN 1 WHEN %2 THEN 2 WHEN %3 THEN 3 END").arg(tiene(1), tiene(2), tiene(3));
    const QString posto2 = QStringLiteral("CASE WHEN %1 THEN CASE WHEN %2 THEN 2 WHEN %3 THEN 3 END WHEN %2 THEN"
                                          " CASE WHEN %3 THEN 3 END END")
                               .arg(tiene(1), tiene(2), tiene(3));
    const QString posto3 = QStringLiteral("CASE WHEN %1 AND %2 AND %3 THEN 3 END").arg(tiene(1), tiene(2), tiene(3));
    QString sql =
        QStringLiteral("UPDATE fatto_alunno SET tentativi = tentativi - x.quanti, esatte = esatte - x.giuste");
    for (const char* c : {"i", "n", "e", "m"})
        for (const auto& [k, posto] : {std::pair{1, posto1}, std::pair{2, posto2}, std::pair{3, posto3}}) {
            const QString x = QLatin1String(c);
            sql += QStringLiteral(", ") + x + QString::number(k) + QStringLiteral(" = CASE ") + posto +
                   QStringLiteral(" WHEN 1 THEN ") + x + QStringLiteral("1 WHEN 2 THEN ") + x +
                   QStringLiteral("2 WHEN 3 THEN ") + x + QStringLiteral("3 END");
        }
    // Read again when fewer of the last three are left than the tries.
    sql += QStringLiteral(", rileggere = CASE WHEN CASE WHEN %1 IS NULL THEN 0 ELSE 1 END + CASE WHEN %2 IS NULL THEN 0"
                          " ELSE 1 END + CASE WHEN %3 IS NULL THEN 0 ELSE 1 END < CASE WHEN tentativi - x.quanti < 3"
                          " THEN tentativi - x.quanti ELSE 3 END THEN 1 ELSE 0 END")
               .arg(posto1, posto2, posto3);
    sql += QStringLiteral(" FROM (SELECT primo AS xp, secondo AS xs, forma AS xf, count(*) AS quanti, sum(esatta) AS"
                          " giuste FROM operazione WHERE pratica = OLD.id GROUP BY primo, secondo, forma) AS x"
                          " WHERE alunno = OLD.alunno AND primo = x.xp AND secondo = x.xs AND forma = x.xf;"
                          " DELETE FROM fatto_alunno WHERE alunno = OLD.alunno AND tentativi <= 0;"
                          " UPDATE fatto_alunno SET rileggere = 0, ");
    for (int k = 1; k <= 3; ++k)
        sql += QStringLiteral("%1(i%2, n%2, e%2, m%2) = (SELECT p.inizio, o.numero, o.esatta, ")
                   .arg(k > 1 ? QStringLiteral(", ") : QString())
                   .arg(k) +
               kMs +
               QStringLiteral(" FROM pratica p JOIN operazione o ON o.pratica = p.id WHERE p.alunno ="
                              " fatto_alunno.alunno AND p.id <> OLD.id AND o.primo = fatto_alunno.primo AND"
                              " o.secondo = fatto_alunno.secondo AND o.forma = fatto_alunno.forma"
                              " ORDER BY p.inizio DESC, o.numero DESC LIMIT 1 OFFSET %1)")
                   .arg(k - 1);
    return sql + QStringLiteral(" WHERE alunno = OLD.alunno AND rileggere = 1;");
}

// How many pupils have each fact in each kind, one row a fact, so that a map of the whole register reads a
// row a fact: `alunni` who met it; `ripassare`, to review (the last try wrong, or two of the last three);
// of the others, `pochi` with fewer than two right among the last three, `lenti` whose second quickest right
// answer of the three took more than ten seconds, and `entroK` whose second quickest took more than K - 1
// and at most K half seconds. A fact is fluent for a fluency time of S seconds (halves from 0.5 to 10) for
// the pupils counted in entro1 to entro(2S).
constexpr int kMezziSecondi = 20;
QString colonneEntro(const QString& formato)
{
    QStringList c;
    for (int k = 1; k <= kMezziSecondi; ++k)
        c << QString(formato).replace(QStringLiteral("%K"), QString::number(k));
    return c.join(QStringLiteral(", "));
}
const QString kFattoConteggi =
    QStringLiteral("CREATE TABLE fatto_conteggi (primo bigint NOT NULL, secondo bigint NOT NULL, forma integer NOT"
                   " NULL, alunni integer NOT NULL, ripassare integer NOT NULL, pochi integer NOT NULL, lenti integer"
                   " NOT NULL, ") +
    colonneEntro(QStringLiteral("entro%K integer NOT NULL")) + QStringLiteral(", PRIMARY KEY (primo, secondo, forma))");
QString ripassare(const QString& r)
{
    return QStringLiteral("CASE WHEN R.e1 = 0 OR (CASE WHEN R.e2 = 0 THEN 1 ELSE 0 END + CASE WHEN R.e3 = 0"
                          " THEN 1 ELSE 0 END) >= 2 THEN 1 ELSE 0 END")
        .replace(QStringLiteral("R."), r);
}
// The half seconds of the second quickest right answer among the last three, rounded up (at least 1); -1
// with fewer than two right; 0 for a fact to review.
QString mezzi(const QString& r, bool postgres)
{
    const QString piu = postgres ? QStringLiteral("greatest") : QStringLiteral("max");
    const QString meno = postgres ? QStringLiteral("least") : QStringLiteral("min");
    QStringList giuste, contate, oMeno;
    for (int k = 1; k <= 3; ++k) {
        giuste << QStringLiteral("CASE WHEN R.e%1 = 1 THEN R.m%1 END").arg(k);
        contate << QStringLiteral("CASE WHEN R.e%1 = 1 THEN 1 ELSE 0 END").arg(k);
        oMeno << QStringLiteral("coalesce(CASE WHEN R.e%1 = 1 THEN R.m%1 END, -1)").arg(k);
    }
    const QString g = giuste.join(QStringLiteral(", "));
    const QString seconda = QStringLiteral("CASE %1 WHEN 3 THEN %2 - %3(%4) - %5(%4) WHEN 2 THEN %5(%6) END")
                                .arg(contate.join(QStringLiteral(" + ")), giuste.join(QStringLiteral(" + ")), meno, g,
                                     piu, oMeno.join(QStringLiteral(", ")));
    return QStringLiteral("CASE WHEN %1 = 1 THEN 0 ELSE coalesce((%2 - 1) / 500 + 1, -1) END")
        .arg(ripassare(r), seconda)
        .replace(QStringLiteral("R."), r);
}
// The counts of the fact as the pupil's row r (its r and b from the subquery x) adds to them, times q.
QString contributo(const QString& q)
{
    return QStringLiteral("%1, %1 * x.r, CASE WHEN x.b = -1 THEN %1 ELSE 0 END, CASE WHEN x.b > %2 THEN %1 ELSE 0"
                          " END, ")
               .arg(q)
               .arg(kMezziSecondi) +
           colonneEntro(QStringLiteral("CASE WHEN x.b = %K THEN Q ELSE 0 END")).replace(QStringLiteral("Q"), q);
}
QString contaFatto(const QString& r, int quanti, bool postgres)
{
    const QString t = postgres ? QStringLiteral("t.") : QString();
    QString somme = QStringLiteral("alunni = T.alunni + excluded.alunni, ripassare = T.ripassare + excluded.ripassare,"
                                   " pochi = T.pochi + excluded.pochi, lenti = T.lenti + excluded.lenti, ") +
                    colonneEntro(QStringLiteral("entro%K = T.entro%K + excluded.entro%K"));
    return QString(
               QStringLiteral("INSERT INTO fatto_conteggi ALIAS SELECT R.primo, R.secondo, R.forma, ") +
               contributo(QString::number(quanti)) + QStringLiteral(" FROM (SELECT ") + ripassare(r + u'.') +
               QStringLiteral(" AS r, ") + mezzi(r + u'.', postgres) +
               QStringLiteral(" AS b) AS x WHERE true ON CONFLICT (primo, secondo, forma) DO UPDATE SET ") + somme +
               QStringLiteral("; DELETE FROM fatto_conteggi WHERE primo = R.primo AND secondo = R.secondo AND forma ="
                              " R.forma AND alunni <= 0;"))
        .replace(QStringLiteral("R."), r + u'.')
        .replace(QStringLiteral("T."), t)
        .replace(QStringLiteral(" ALIAS"), postgres ? QStringLiteral(" AS t") : QString());
}
// A pupil's fact changed without changing its kind (its counts the same): most of the changes of a deletion.
QString stessoGenere(bool postgres)
{
    return ripassare(QStringLiteral("OLD.")) + QStringLiteral(" = ") + ripassare(QStringLiteral("NEW.")) +
           QStringLiteral(" AND ") + mezzi(QStringLiteral("OLD."), postgres) + QStringLiteral(" = ") +
           mezzi(QStringLiteral("NEW."), postgres);
}
QString riempiConteggi(bool postgres)
{
    return QStringLiteral("INSERT INTO fatto_conteggi SELECT primo, secondo, forma, count(*), sum(x.r), sum(CASE WHEN"
                          " x.b = -1 THEN 1 ELSE 0 END), sum(CASE WHEN x.b > %1 THEN 1 ELSE 0 END), ")
               .arg(kMezziSecondi) +
           colonneEntro(QStringLiteral("sum(CASE WHEN x.b = %K THEN 1 ELSE 0 END)")) +
           QStringLiteral(" FROM (SELECT f.primo, f.secondo, f.forma, ") + ripassare(QStringLiteral("f.")) +
           QStringLiteral(" AS r, ") + mezzi(QStringLiteral("f."), postgres) +
           QStringLiteral(" AS b FROM fatto_alunno AS f) AS x GROUP BY primo, secondo, forma");
}
// On the server the functions run as the tables' owner: the PCs' role adds answers, the teacher's deletes
// practices, and neither needs a right on these tables.
QString funzioneServer(const QString& nome, const QString& corpo, const QString& ritorno = QStringLiteral("NULL"))
{
    return QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER"
                          " SET search_path = public, pg_temp AS $corpo$ BEGIN %2 RETURN %3; END $corpo$")
        .arg(nome, corpo, ritorno);
}

// A right taken from a role, where the role exists.
QString togli(const QString& ruolo, const QString& revoca)
{
    return QStringLiteral("DO $togli$ BEGIN IF EXISTS (SELECT FROM pg_roles WHERE rolname = '%1') THEN %2 FROM %1;"
                          " END IF; END $togli$")
        .arg(ruolo, revoca);
}

// Whether the role `ruolo` (one the session's login may act as) may see the practices, totals and facts of
// the key `chiave`: not when, in the school year of `inizio` (in any year, when it is NULL), the key is the
// name to type or an assigned spelling of a pupil of a class that is not the role's. It runs as the tables'
// owner, as the policies ask it row by row, and answers only for the one key asked.
const QString kAlunnoVisibile = QStringLiteral(
    "CREATE FUNCTION alunno_visibile(ruolo text, chiave text, inizio text) RETURNS boolean LANGUAGE plpgsql STABLE"
    " SECURITY DEFINER SET search_path = public, pg_temp AS $corpo$ BEGIN"
    " IF NOT pg_has_role(session_user, ruolo, 'MEMBER') THEN"
    " RAISE EXCEPTION 'ruolo non consentito' USING ERRCODE = '42501'; END IF;"
    " RETURN NOT EXISTS (SELECT FROM iscritto_chiave AS k WHERE k.chiave = alunno_visibile.chiave"
    " AND (alunno_visibile.inizio IS NULL OR (alunno_visibile.inizio >= k.dal AND alunno_visibile.inizio < k.al))"
    " AND k.classe NOT IN (SELECT d.classe FROM docente_classe AS d WHERE d.ruolo = alunno_visibile.ruolo));"
    " END $corpo$");

// Whether a key is taken in a year, by a pupil of any class: what a roster's import must avoid, asked one
// name at a time, as adding the pupil would tell.
const QString kChiavePresa = QStringLiteral(
    "CREATE FUNCTION chiave_presa(anno text, chiave text) RETURNS boolean LANGUAGE sql STABLE SECURITY DEFINER"
    " SET search_path = public, pg_temp AS $corpo$ SELECT EXISTS (SELECT FROM iscritto_chiave AS k"
    " WHERE k.anno = $1 AND k.chiave = $2) $corpo$");

// A key unique in its year, whether added or changed, and a spelling's row changed as well as added. The
// refusal names nothing.
const QString kChiaveUnica11 = QStringLiteral(
    "CREATE OR REPLACE FUNCTION chiave_unica() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER"
    " SET search_path = public, pg_temp AS $corpo$ BEGIN"
    " IF TG_TABLE_NAME = 'iscritto' THEN"
    " IF NEW.chiave = '' THEN NEW.chiave := lower(btrim(NEW.nome_da_digitare)); END IF;"
    " IF EXISTS (SELECT FROM iscritto_chiave AS k WHERE k.anno = NEW.anno AND k.chiave = NEW.chiave"
    " AND NOT (TG_OP = 'UPDATE' AND k.iscritto = OLD.id AND k.chiave = OLD.chiave AND k.anno = OLD.anno)) THEN"
    " RAISE EXCEPTION 'nome già usato nell''anno' USING ERRCODE = '23505'; END IF;"
    " ELSIF EXISTS (SELECT FROM iscritto_chiave AS k WHERE k.anno = NEW.anno AND k.chiave = NEW.chiave"
    " AND NOT (TG_OP = 'UPDATE' AND k.iscritto = OLD.iscritto AND k.chiave = OLD.chiave AND k.anno = OLD.anno))"
    " THEN RAISE EXCEPTION 'nome già usato nell''anno' USING ERRCODE = '23505'; END IF;"
    " RETURN NEW; END $corpo$");

// A roster row's person (the pupil across the years) is one of the role's own pupils or a new one: a teacher
// may not give a row of theirs the person of another class's pupil. The office and the owner may.
const QString kPersonaPropria =
    QStringLiteral("CREATE FUNCTION persona_propria() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER"
                   " SET search_path = public, pg_temp AS $corpo$ BEGIN"
                   " IF NOT vede_tutto() AND EXISTS (SELECT FROM iscritto AS i WHERE i.persona = NEW.persona"
                   " AND i.id IS DISTINCT FROM NEW.id AND i.classe NOT IN (SELECT d.classe FROM docente_classe AS d"
                   " WHERE d.ruolo = session_user)) THEN"
                   " RAISE EXCEPTION 'alunno di un''altra classe' USING ERRCODE = '42501'; END IF;"
                   " RETURN NEW; END $corpo$");

// fatti_alunno() for the teachers and the office, with the practices a teacher's login may see.
QString fattiAlunno11()
{
    return QStringLiteral("CREATE OR REPLACE FUNCTION fatti_alunno(chiave text) RETURNS TABLE (primo bigint,"
                          " secondo bigint, forma integer, esatta integer, millisecondi bigint, inizio text,"
                          " tentativi bigint) LANGUAGE sql STABLE SECURITY DEFINER"
                          " SET search_path = public, pg_temp AS $corpo$ ") +
           sqlFattiAlunno(QStringLiteral("$1, to_char(current_date, 'YYYY-MM-DD')"),
                          QStringLiteral("(vede_tutto() OR alunno_visibile(session_user, p.alunno, p.inizio))")) +
           QStringLiteral(" $corpo$");
}

// What of a pupil a role cannot reach, for the export and the erase to say what they leave and that the
// office can: the counts of the roster's rows (one per school year) and of the practices of the same person
// in classes that are not the caller's. Counts alone, and only of a pupil the caller sees; none for the
// office and the tables' owner, who reach every row. It runs as the owner, past the policies, and finds the
// caller's classes by the session's login, as fatti_alunno() does.
const QString kDatiFuoriVista = QStringLiteral(
    "CREATE FUNCTION dati_fuori_vista(alunno bigint) RETURNS TABLE (iscrizioni bigint, pratiche bigint)"
    " LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $corpo$"
    " DECLARE p text; tutto boolean; BEGIN"
    " tutto := pg_has_role(session_user, (SELECT relowner FROM pg_class WHERE oid = 'iscritto'::regclass), 'MEMBER')"
    " OR EXISTS (SELECT FROM pg_roles AS r WHERE r.rolname = 'numerella_segreteria'"
    " AND pg_has_role(session_user, r.oid, 'MEMBER'));"
    " SELECT i.persona INTO p FROM iscritto AS i WHERE i.id = dati_fuori_vista.alunno AND (tutto OR i.classe IN"
    " (SELECT d.classe FROM docente_classe AS d WHERE d.ruolo = session_user));"
    " IF p IS NULL THEN RAISE EXCEPTION 'alunno % non visibile', dati_fuori_vista.alunno USING ERRCODE = '42501';"
    " END IF;"
    " IF tutto THEN RETURN QUERY SELECT 0::bigint, 0::bigint; RETURN; END IF;"
    " RETURN QUERY SELECT (SELECT count(*) FROM iscritto AS i WHERE i.persona = p AND i.classe NOT IN"
    " (SELECT d.classe FROM docente_classe AS d WHERE d.ruolo = session_user)),"
    " (SELECT count(DISTINCT k.pratica) FROM pratica_iscritto AS k JOIN iscritto AS i ON i.id = k.iscritto"
    " WHERE i.persona = p AND k.classe NOT IN (SELECT d.classe FROM docente_classe AS d"
    " WHERE d.ruolo = session_user)); END $corpo$");

// After an erasure the rows deleted stay in the tables' files until a vacuum: autovacuum takes the tables
// that hold pupils' rows at their first dead row, freeing that room for new rows (the erase itself rewrites
// them when its role owns them).
QString vacuumSubito(const QString& tabella)
{
    return QStringLiteral("ALTER TABLE %1 SET (autovacuum_vacuum_threshold = 0, autovacuum_vacuum_scale_factor = 0)")
        .arg(tabella);
}

// The server's statements of the migration that counts what of a pupil a role cannot reach.
QStringList migrazioneFuoriVista()
{
    QStringList l{kDatiFuoriVista, QStringLiteral("REVOKE ALL ON FUNCTION dati_fuori_vista(bigint) FROM PUBLIC"),
                  concedi(kInsegnante, QStringLiteral("GRANT EXECUTE ON FUNCTION dati_fuori_vista(bigint)")),
                  concedi(kSegreteria, QStringLiteral("GRANT EXECUTE ON FUNCTION dati_fuori_vista(bigint)"))};
    for (const char* t : {"pratica", "operazione", "riepilogo_alunno", "fatto_alunno", "assegnazione", "iscritto"})
        l << vacuumSubito(QLatin1String(t));
    return l;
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
        // the PCs' role, which may read no table: fatti_alunno(key) (register/reads/Fatti.h).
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
        // 8: the school years, their classes and pupils, each pupil's name to type (its key, unique in the
        // year) and the spellings assigned to a pupil; which teacher's role has which class. A practice
        // belongs to the pupil who, in the practice's school year (from 1 September), has its key as the
        // name to type or as an assigned spelling: one join of pratica with iscritto_chiave, as
        // pratica_iscritto does. Nothing in a practice is rewritten. `persona` is one pupil across the
        // years a class moves up. On the server, row-level security keeps each teacher to its classes.
        {{QStringLiteral("CREATE TABLE anno_scolastico (anno text PRIMARY KEY NOT NULL, inizio text NOT NULL,"
                         " fine text NOT NULL, CHECK (anno LIKE '____/____' AND inizio = substr(anno, 1, 4) ||"
                         " '-09-01' AND fine = substr(anno, 6, 4) || '-09-01' AND fine > inizio))"),
          QStringLiteral("CREATE TABLE classe (id {id}, anno text NOT NULL REFERENCES anno_scolastico(anno),"
                         " nome text NOT NULL CHECK (nome <> ''), UNIQUE (anno, nome), UNIQUE (id, anno))"),
          QStringLiteral("CREATE TABLE iscritto (id {id}, classe bigint NOT NULL, anno text NOT NULL,"
                         " cognome text NOT NULL DEFAULT '', nome text NOT NULL,"
                         " nome_da_digitare text NOT NULL CHECK (nome_da_digitare <> ''),"
                         " chiave text NOT NULL DEFAULT '', persona text NOT NULL DEFAULT {nuovo_uuid},"
                         " UNIQUE (anno, chiave), UNIQUE (id, anno),"
                         " FOREIGN KEY (classe, anno) REFERENCES classe(id, anno))"),
          QStringLiteral("CREATE INDEX iscritto_classe ON iscritto (classe)"),
          QStringLiteral("CREATE INDEX iscritto_persona ON iscritto (persona)"),
          QStringLiteral("CREATE TABLE assegnazione (anno text NOT NULL, chiave text NOT NULL,"
                         " iscritto bigint NOT NULL, PRIMARY KEY (anno, chiave),"
                         " FOREIGN KEY (iscritto, anno) REFERENCES iscritto(id, anno) ON DELETE CASCADE)"),
          QStringLiteral("CREATE INDEX assegnazione_iscritto ON assegnazione (iscritto)"),
          QStringLiteral("CREATE TABLE docente_classe (ruolo text NOT NULL,"
                         " classe bigint NOT NULL REFERENCES classe(id) ON DELETE CASCADE,"
                         " PRIMARY KEY (ruolo, classe))"),
          QStringLiteral("CREATE INDEX docente_classe_classe ON docente_classe (classe)"),
          QStringLiteral("CREATE VIEW iscritto_chiave AS SELECT i.anno, i.chiave, i.id AS iscritto, i.classe,"
                         " a.inizio AS dal, a.fine AS al FROM iscritto i JOIN anno_scolastico a ON a.anno = i.anno"
                         " UNION ALL SELECT s.anno, s.chiave, s.iscritto, i.classe, a.inizio, a.fine"
                         " FROM assegnazione s JOIN iscritto i ON i.id = s.iscritto"
                         " JOIN anno_scolastico a ON a.anno = s.anno"),
          QStringLiteral("CREATE VIEW pratica_iscritto AS SELECT p.id AS pratica, k.iscritto, k.classe, k.anno"
                         " FROM pratica p JOIN iscritto_chiave k ON k.chiave = p.alunno AND p.inizio >= k.dal"
                         " AND p.inizio < k.al"),
          // The names of a year's practices that belong to no pupil, with the spelling seen last.
          QStringLiteral("CREATE VIEW nomi_da_assegnare AS SELECT a.anno, p.alunno AS chiave, max(trim(p.nome))"
                         " AS grafia, count(*) AS pratiche, max(p.inizio) AS ultima FROM pratica p"
                         " JOIN anno_scolastico a ON p.inizio >= a.inizio AND p.inizio < a.fine"
                         " WHERE NOT EXISTS (SELECT 1 FROM iscritto_chiave k WHERE k.anno = a.anno"
                         " AND k.chiave = p.alunno) GROUP BY a.anno, p.alunno")},
         {},
         {funzioneRiepilogoServer(true), kChiaveUnica,
          QStringLiteral("CREATE TRIGGER chiave_unica BEFORE INSERT OR UPDATE OF anno, chiave, nome_da_digitare"
                         " ON iscritto FOR EACH ROW EXECUTE FUNCTION chiave_unica()"),
          QStringLiteral("CREATE TRIGGER chiave_unica BEFORE INSERT ON assegnazione FOR EACH ROW"
                         " EXECUTE FUNCTION chiave_unica()"),
          // The views read with the rights, and under the policies, of whoever reads them.
          QStringLiteral("ALTER VIEW pratiche SET (security_invoker = true)"),
          QStringLiteral("ALTER VIEW operazioni SET (security_invoker = true)"),
          QStringLiteral("ALTER VIEW iscritto_chiave SET (security_invoker = true)"),
          QStringLiteral("ALTER VIEW pratica_iscritto SET (security_invoker = true)"),
          QStringLiteral("ALTER VIEW nomi_da_assegnare SET (security_invoker = true)"), kChiaviAltrui, kVedeTutto,
          kFattiAlunno8,
          // Every role's policies call chiavi_altrui(); vede_tutto() only fatti_alunno() does, as the owner.
          QStringLiteral("REVOKE ALL ON FUNCTION vede_tutto() FROM PUBLIC"),
          QStringLiteral("REVOKE ALL ON anno_scolastico, classe, iscritto, assegnazione, docente_classe,"
                         " iscritto_chiave, pratica_iscritto, nomi_da_assegnare FROM PUBLIC"),
          // The policies: the tables' owner is not held by them (no FORCE), and so neither are the
          // functions that run as the owner (the totals' trigger, fatti_alunno, chiavi_altrui).
          QStringLiteral("ALTER TABLE pratica ENABLE ROW LEVEL SECURITY"),
          QStringLiteral("ALTER TABLE operazione ENABLE ROW LEVEL SECURITY"),
          QStringLiteral("ALTER TABLE riepilogo_alunno ENABLE ROW LEVEL SECURITY"),
          QStringLiteral("ALTER TABLE classe ENABLE ROW LEVEL SECURITY"),
          QStringLiteral("ALTER TABLE iscritto ENABLE ROW LEVEL SECURITY"),
          QStringLiteral("ALTER TABLE assegnazione ENABLE ROW LEVEL SECURITY"),
          QStringLiteral("ALTER TABLE docente_classe ENABLE ROW LEVEL SECURITY"),
          // The policies hold for every role: what a role may do at all is its grants' (the PCs may only add
          // practices and their operations, a teacher may read and delete them); which rows, the policies'.
          // A role (a teacher's, or any other the school lets read) sees the practices of its classes'
          // pupils and those of no pupil, their operations and totals; its classes, their pupils and the
          // spellings assigned to them. The office sees every row.
          QStringLiteral("CREATE POLICY aggiunge ON pratica FOR INSERT TO PUBLIC WITH CHECK (true)"),
          QStringLiteral("CREATE POLICY aggiunge ON operazione FOR INSERT TO PUBLIC WITH CHECK (true)"),
          QStringLiteral("CREATE POLICY legge ON pratica FOR SELECT TO PUBLIC USING (") + kPraticaVisibile + u')',
          QStringLiteral("CREATE POLICY cancella ON pratica FOR DELETE TO PUBLIC USING (") + kPraticaVisibile + u')',
          QStringLiteral("CREATE POLICY legge ON operazione FOR SELECT TO PUBLIC"
                         " USING (pratica IN (SELECT id FROM pratica))"),
          QStringLiteral("CREATE POLICY cancella ON operazione FOR DELETE TO PUBLIC"
                         " USING (pratica IN (SELECT id FROM pratica))"),
          // A pupil's totals span the years: shown only while no year gives its key to another class.
          QStringLiteral("CREATE POLICY legge ON riepilogo_alunno FOR SELECT TO PUBLIC USING (md5(alunno || '|')"
                         " NOT IN (SELECT h FROM chiavi_altrui(current_user) AS h))"),
          QStringLiteral("CREATE POLICY suoi ON docente_classe FOR SELECT TO PUBLIC USING (ruolo = current_user)"),
          QStringLiteral("CREATE POLICY suoi ON classe FOR SELECT TO PUBLIC USING (id IN (SELECT d.classe FROM"
                         " docente_classe d WHERE d.ruolo = current_user))"),
          QStringLiteral("CREATE POLICY suoi ON iscritto TO PUBLIC USING (classe IN (SELECT d.classe FROM"
                         " docente_classe d WHERE d.ruolo = current_user)) WITH CHECK (classe IN (SELECT d.classe"
                         " FROM docente_classe d WHERE d.ruolo = current_user))"),
          QStringLiteral("CREATE POLICY suoi ON assegnazione TO PUBLIC USING (iscritto IN (SELECT id FROM iscritto))"
                         " WITH CHECK (iscritto IN (SELECT id FROM iscritto))"),
          concedi(kInsegnante, QStringLiteral("GRANT SELECT ON anno_scolastico, classe, docente_classe,"
                                              " iscritto_chiave, pratica_iscritto, nomi_da_assegnare")),
          concedi(kInsegnante, QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON iscritto, assegnazione")),
          // The office: every row of the roster, which teacher has which class, every practice to read and
          // erase.
          concedi(kSegreteria, QStringLiteral("GRANT USAGE ON SCHEMA public")),
          concedi(kSegreteria, QStringLiteral("GRANT SELECT ON versione_schema, pratiche, operazioni,"
                                              " riepilogo_alunno, iscritto_chiave, pratica_iscritto,"
                                              " nomi_da_assegnare")),
          concedi(kSegreteria, QStringLiteral("GRANT SELECT, DELETE ON pratica, operazione")),
          concedi(kSegreteria, QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON anno_scolastico, classe,"
                                              " iscritto, assegnazione, docente_classe")),
          concedi(kSegreteria, QStringLiteral("GRANT EXECUTE ON FUNCTION fatti_alunno(text)")),
          seEsiste(kSegreteria, QStringLiteral("CREATE POLICY segreteria ON pratica TO numerella_segreteria"
                                               " USING (true) WITH CHECK (true)")),
          seEsiste(kSegreteria, QStringLiteral("CREATE POLICY segreteria ON operazione TO numerella_segreteria"
                                               " USING (true) WITH CHECK (true)")),
          seEsiste(kSegreteria, QStringLiteral("CREATE POLICY segreteria ON riepilogo_alunno"
                                               " TO numerella_segreteria USING (true)")),
          seEsiste(kSegreteria, QStringLiteral("CREATE POLICY segreteria ON classe TO numerella_segreteria"
                                               " USING (true) WITH CHECK (true)")),
          seEsiste(kSegreteria, QStringLiteral("CREATE POLICY segreteria ON iscritto TO numerella_segreteria"
                                               " USING (true) WITH CHECK (true)")),
          seEsiste(kSegreteria, QStringLiteral("CREATE POLICY segreteria ON assegnazione TO numerella_segreteria"
                                               " USING (true) WITH CHECK (true)")),
          seEsiste(kSegreteria, QStringLiteral("CREATE POLICY segreteria ON docente_classe"
                                               " TO numerella_segreteria USING (true) WITH CHECK (true)"))}},
        // 9: each pupil's facts (fatto_alunno) and how many pupils have each fact in each kind
        // (fatto_conteggi), kept by triggers as answers are added and practices deleted; the maps of facts
        // read them. On the server a teacher sees the facts of the pupils it sees, and the counts, which name
        // nobody.
        {{kFattoAlunno, kRiempiFattoAlunno, kFattiVuoti, kFattiDaRileggere, kFattoConteggi},
         {riempiConteggi(false),
          QStringLiteral("CREATE TRIGGER fatto_aggiungi AFTER INSERT ON operazione BEGIN ") + aggiungiAlFatto(false) +
              QStringLiteral(" END"),
          QStringLiteral("CREATE TRIGGER fatto_togli BEFORE DELETE ON pratica BEGIN ") + togliDaiFatti() +
              QStringLiteral(" END"),
          QStringLiteral("CREATE TRIGGER conteggi_aggiungi AFTER INSERT ON fatto_alunno BEGIN ") +
              contaFatto(QStringLiteral("NEW"), 1, false) + QStringLiteral(" END"),
          QStringLiteral("CREATE TRIGGER conteggi_cambia AFTER UPDATE ON fatto_alunno WHEN NOT (") +
              stessoGenere(false) + QStringLiteral(") BEGIN ") + contaFatto(QStringLiteral("OLD"), -1, false) +
              contaFatto(QStringLiteral("NEW"), 1, false) + QStringLiteral(" END"),
          QStringLiteral("CREATE TRIGGER conteggi_togli AFTER DELETE ON fatto_alunno BEGIN ") +
              contaFatto(QStringLiteral("OLD"), -1, false) + QStringLiteral(" END")},
         {riempiConteggi(true), funzioneServer(QStringLiteral("fatto_aggiungi"), aggiungiAlFatto(true)),
          QStringLiteral("CREATE TRIGGER fatto_aggiungi AFTER INSERT ON operazione FOR EACH ROW"
                         " EXECUTE FUNCTION fatto_aggiungi()"),
          funzioneServer(QStringLiteral("fatto_togli"), togliDaiFatti(), QStringLiteral("OLD")),
          QStringLiteral("CREATE TRIGGER fatto_togli BEFORE DELETE ON pratica FOR EACH ROW"
                         " EXECUTE FUNCTION fatto_togli()"),
          funzioneServer(QStringLiteral("fatto_conta"),
                         QStringLiteral("IF TG_OP = 'UPDATE' AND (") + stessoGenere(true) +
                             QStringLiteral(") THEN RETURN NULL; END IF; IF TG_OP IN ('DELETE', 'UPDATE') THEN ") +
                             contaFatto(QStringLiteral("OLD"), -1, true) +
                             QStringLiteral(" END IF; IF TG_OP IN ('INSERT', 'UPDATE') THEN ") +
                             contaFatto(QStringLiteral("NEW"), 1, true) + QStringLiteral(" END IF;")),
          QStringLiteral("CREATE TRIGGER fatto_conta AFTER INSERT OR UPDATE OR DELETE ON fatto_alunno FOR EACH ROW"
                         " EXECUTE FUNCTION fatto_conta()"),
          QStringLiteral("REVOKE ALL ON fatto_alunno, fatto_conteggi FROM PUBLIC"),
          QStringLiteral("ALTER TABLE fatto_alunno ENABLE ROW LEVEL SECURITY"),
          QStringLiteral("CREATE POLICY legge ON fatto_alunno FOR SELECT TO PUBLIC USING (md5(alunno || '|')"
                         " NOT IN (SELECT h FROM chiavi_altrui(current_user) AS h))"),
          concedi(kInsegnante, QStringLiteral("GRANT SELECT ON fatto_alunno, fatto_conteggi")),
          concedi(kSegreteria, QStringLiteral("GRANT SELECT ON fatto_alunno, fatto_conteggi")),
          seEsiste(kSegreteria, QStringLiteral("CREATE POLICY segreteria ON fatto_alunno TO numerella_segreteria"
                                               " USING (true)"))}},
        // 10: a pupil's facts for the review gather every spelling the roster gives the pupil, this year and
        // the years the class moved up from (the PC's store reads them with the same query).
        {{}, {}, {fattiAlunno10()}},
        // 11: on the server, no class takes another's pupil and no role reads more than its work needs. A
        // spelling's row is checked when changed as when added; teachers change only a pupil's name to type
        // (and its key), never whom a row or a spelling belongs to, and delete only whole practices. The
        // PCs no longer read a pupil's answers: ripasso_alunno() gives the facts due for review and their
        // order. The policies ask alunno_visibile() about one key at a time, in place of the digests of
        // every other class's names. The teachers' group role logs in no more: each teacher has a login.
        {{},
         {},
         {kChiaveUnica11, QStringLiteral("DROP TRIGGER chiave_unica ON assegnazione"),
          QStringLiteral("CREATE TRIGGER chiave_unica BEFORE INSERT OR UPDATE ON assegnazione FOR EACH ROW"
                         " EXECUTE FUNCTION chiave_unica()"),
          kPersonaPropria,
          QStringLiteral("CREATE TRIGGER persona_propria BEFORE INSERT OR UPDATE OF persona ON iscritto FOR EACH ROW"
                         " EXECUTE FUNCTION persona_propria()"),
          togli(kInsegnante, QStringLiteral("REVOKE UPDATE ON iscritto, assegnazione")),
          concedi(kInsegnante, QStringLiteral("GRANT UPDATE (nome_da_digitare, chiave) ON iscritto")),
          togli(kInsegnante, QStringLiteral("REVOKE DELETE ON operazione")),
          QStringLiteral("DROP POLICY cancella ON operazione"),
          // A key alone, for the policies' questions.
          QStringLiteral("CREATE INDEX iscritto_chiave_sola ON iscritto (chiave)"),
          QStringLiteral("CREATE INDEX assegnazione_chiave ON assegnazione (chiave)"), kAlunnoVisibile,
          QStringLiteral("ALTER POLICY legge ON pratica USING (alunno_visibile(current_user, alunno, inizio))"),
          QStringLiteral("ALTER POLICY cancella ON pratica USING (alunno_visibile(current_user, alunno, inizio))"),
          QStringLiteral("ALTER POLICY legge ON riepilogo_alunno USING (alunno_visibile(current_user, alunno, NULL))"),
          QStringLiteral("ALTER POLICY legge ON fatto_alunno USING (alunno_visibile(current_user, alunno, NULL))"),
          fattiAlunno11(), QStringLiteral("DROP FUNCTION chiavi_altrui(text)"), kChiavePresa,
          QStringLiteral("REVOKE ALL ON FUNCTION chiave_presa(text, text) FROM PUBLIC"),
          concedi(kInsegnante, QStringLiteral("GRANT EXECUTE ON FUNCTION chiave_presa(text, text)")),
          concedi(kSegreteria, QStringLiteral("GRANT EXECUTE ON FUNCTION chiave_presa(text, text)")),
          togli(kPc, QStringLiteral("REVOKE EXECUTE ON FUNCTION fatti_alunno(text)")),
          QStringLiteral("CREATE FUNCTION ripasso_alunno(chiave text, secondi_fluenza double precision) RETURNS TABLE"
                         " (primo bigint, secondo bigint, forma integer, ordine integer) LANGUAGE sql STABLE"
                         " SECURITY DEFINER SET search_path = public, pg_temp AS $corpo$ ") +
              sqlRipassoAlunno() + QStringLiteral(" $corpo$"),
          QStringLiteral("REVOKE ALL ON FUNCTION ripasso_alunno(text, double precision) FROM PUBLIC"),
          concedi(kPc, QStringLiteral("GRANT EXECUTE ON FUNCTION ripasso_alunno(text, double precision)")),
          QStringLiteral("DO $nologin$ BEGIN IF EXISTS (SELECT FROM pg_roles WHERE rolname = 'numerella_insegnante'"
                         " AND rolcanlogin) THEN ALTER ROLE numerella_insegnante NOLOGIN; END IF; END $nologin$")}},
        // 12: what of a pupil a teacher's role cannot reach, counted for its export and erase; the tables that
        // hold pupils' rows vacuumed at their first dead row.
        {{}, {}, migrazioneFuoriVista()},
    };
    return tutte;
}

namespace {

QStringList perMotore(const Migrazione& m, const QString& uuid, const QStringList& propri)
{
    QStringList istruzioni;
    for (const QString& sql : m.entrambi)
        istruzioni << QString(sql)
                          .replace(QStringLiteral("{uuid}"), uuid)
                          .replace(QStringLiteral("{id}"), uuid == QStringLiteral("uuid")
                                                               ? QStringLiteral("bigint GENERATED BY DEFAULT AS"
                                                                                " IDENTITY PRIMARY KEY")
                                                               : QStringLiteral("integer PRIMARY KEY"))
                          .replace(QStringLiteral("{nuovo_uuid}"),
                                   uuid == QStringLiteral("uuid") ? QStringLiteral("CAST(gen_random_uuid() AS text)")
                                                                  : QStringLiteral("(lower(hex(randomblob(16))))"));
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
