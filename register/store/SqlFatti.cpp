#include "register/store/SqlFatti.h"
#include "core/PianoRipasso.h"

#include <QStringList>

namespace numerella {

QString sqlFattiAlunno(const QString& valori, const QString& filtro, bool conPosto)
{
    // `dati` holds the typed name's key and today's day. `chi` is the pupil of the roster who owns the key,
    // today or in the latest year before that had one (a class not yet moved up), as the person who moves up
    // from year to year; `sue` are that person's practices under every spelling of theirs (each within its
    // year), and the practices of those spellings and of the key that belong to no pupil.
    return QStringLiteral(
               "WITH dati(chiave, oggi) AS (VALUES (%1)),"
               " chi AS (SELECT i.persona FROM dati d JOIN iscritto_chiave k ON k.chiave = d.chiave"
               " AND k.dal <= d.oggi JOIN iscritto i ON i.id = k.iscritto ORDER BY k.dal DESC LIMIT 1),"
               " fasce AS (SELECT t.chiave, t.dal, t.al FROM chi JOIN iscritto i ON i.persona = chi.persona"
               " JOIN iscritto_chiave t ON t.iscritto = i.id),"
               " sue(id) AS (SELECT q.id FROM fasce f JOIN pratica q ON q.alunno = f.chiave AND q.inizio >= f.dal"
               " AND q.inizio < f.al"
               " UNION ALL SELECT q.id FROM (SELECT chiave FROM dati UNION SELECT chiave FROM fasce) AS c"
               " JOIN pratica q ON q.alunno = c.chiave WHERE NOT EXISTS (SELECT 1 FROM iscritto_chiave k"
               " WHERE k.chiave = q.alunno AND q.inizio >= k.dal AND q.inizio < k.al))"
               " SELECT primo, secondo, forma, esatta, coalesce(millisecondi, secondi * 1000 + 999), inizio, "
               "tentativi%3"
               " FROM (SELECT o.primo, o.secondo, o.forma, o.esatta, o.millisecondi, o.secondi, p.inizio,"
               " row_number() OVER w AS n, count(*) OVER (w ROWS BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED"
               " FOLLOWING) AS tentativi FROM sue s JOIN pratica p ON p.id = s.id JOIN operazione o"
               " ON o.pratica = p.id WHERE %2"
               " WINDOW w AS (PARTITION BY o.primo, o.secondo, o.forma ORDER BY p.inizio DESC, o.numero DESC)) AS t"
               " WHERE n <= 3 ORDER BY primo, secondo, forma, n DESC")
        .arg(valori, filtro, conPosto ? QStringLiteral(", n") : QString());
}

QString sqlRipassoAlunno()
{
    // The days a fact waits by its right answers in a row (at most three are known from the last three).
    QStringList giorni;
    for (const int g : kGiorniRipasso)
        giorni << QString::number(g);
    // Each fact tried: whether to review (the last try wrong, or two of the last three), whether fluent
    // (right within the fluency time in two of the last three), its right answers in a row up to the last
    // try, and the day of its last try (the start's own date; a start that is no date counts as day 0, as
    // the PC counts it). Due, when not fluent, once it has waited its days; those to review first, then the
    // longest overdue, then in the facts' order.
    return QStringLiteral(
               "WITH f AS (SELECT * FROM (%1) AS t(primo, secondo, forma, esatta, ms, inizio, tentativi, n)),"
               " s AS (SELECT primo, secondo, forma, bool_or(n = 1 AND esatta = 0) OR count(*) FILTER (WHERE"
               " esatta = 0) >= 2 AS rivedere, count(*) FILTER (WHERE esatta = 1 AND ms / 1000.0 <= $2) >= 2 AS"
               " fluente, coalesce(min(n) FILTER (WHERE esatta = 0) - 1, count(*)) AS di_fila, max(inizio)"
               " FILTER (WHERE n = 1) AS ultimo FROM f GROUP BY primo, secondo, forma),"
               " g AS (SELECT primo, secondo, forma, rivedere, current_date - CASE WHEN ultimo ~"
               " '^[0-9]{4}-(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])' THEN CAST(substr(ultimo, 1, 7) || '-01' AS"
               " date) + (CAST(substr(ultimo, 9, 2) AS integer) - 1) ELSE DATE '1970-01-01' END - (ARRAY[%2])"
               "[least(di_fila, %3) + 1] AS ritardo FROM s WHERE rivedere OR NOT fluente)"
               " SELECT primo, secondo, forma, CAST(row_number() OVER (ORDER BY rivedere DESC, ritardo DESC, primo,"
               " secondo, forma) AS integer) AS ordine FROM g WHERE ritardo >= 0 ORDER BY ordine")
        .arg(sqlFattiAlunno(QStringLiteral("lower(btrim($1)), to_char(current_date, 'YYYY-MM-DD')"),
                            QStringLiteral("1 = 1"), true),
             giorni.join(QStringLiteral(", ")), QString::number(giorni.size() - 1));
}

} // namespace numerella
