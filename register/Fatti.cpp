#include "register/Fatti.h"
#include "register/PraticaRegistrata.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <map>

namespace numerella {

namespace {

const QString kFattiPostgres =
    QStringLiteral("SELECT primo, secondo, forma, esatta, millisecondi, inizio, tentativi FROM fatti_alunno(?)");

} // namespace

QString sqlFattiAlunno(const QString& valori, const QString& filtro)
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
               " SELECT primo, secondo, forma, esatta, coalesce(millisecondi, secondi * 1000 + 999), inizio, tentativi"
               " FROM (SELECT o.primo, o.secondo, o.forma, o.esatta, o.millisecondi, o.secondi, p.inizio,"
               " row_number() OVER w AS n, count(*) OVER (w ROWS BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED"
               " FOLLOWING) AS tentativi FROM sue s JOIN pratica p ON p.id = s.id JOIN operazione o"
               " ON o.pratica = p.id WHERE %2"
               " WINDOW w AS (PARTITION BY o.primo, o.secondo, o.forma ORDER BY p.inizio DESC, o.numero DESC)) AS t"
               " WHERE n <= 3 ORDER BY primo, secondo, forma, n DESC")
        .arg(valori, filtro);
}

long giornoIso(const QString& istante)
{
    bool a = false, m = false, g = false;
    const int anno = istante.mid(0, 4).toInt(&a);
    const int mese = istante.mid(5, 2).toInt(&m);
    const int giorno = istante.mid(8, 2).toInt(&g);
    if (!a || !m || !g || istante.size() < 10 || mese < 1 || mese > 12 || giorno < 1 || giorno > 31)
        return 0;
    return giornoDi(anno, unsigned(mese), unsigned(giorno));
}

std::optional<std::vector<StoriaFatto>> leggiFatti(QSqlDatabase& db, const QString& nome, ErroreRegistro* errore)
{
    const bool postgres = db.driverName() == QStringLiteral("QPSQL");
    QSqlQuery q(db);
    q.setForwardOnly(true);
    auto fallita = [&](const QSqlError& e) -> std::optional<std::vector<StoriaFatto>> {
        if (errore)
            *errore = postgres ? ErroreRegistro::daPostgres(e) : ErroreRegistro::daSqlite(e);
        return std::nullopt;
    };
    // On the server the function knows the day by the server's clock.
    static const QString fattiSqlite = sqlFattiAlunno(QStringLiteral("?, ?"), QStringLiteral("1 = 1"));
    if (!q.prepare(postgres ? kFattiPostgres : fattiSqlite))
        return fallita(q.lastError());
    q.addBindValue(chiaveAlunno(nome));
    if (!postgres)
        q.addBindValue(QDate::currentDate().toString(Qt::ISODate));
    if (!q.exec())
        return fallita(q.lastError());
    std::vector<TentativoFatto> tentativi;
    std::map<Fatto, int> totali; // each fact's count of all tries
    while (q.next()) {
        TentativoFatto t;
        t.fatto = {long(q.value(0).toLongLong()), long(q.value(1).toLongLong()), q.value(2).toInt()};
        t.tentativo = {q.value(3).toInt() == 1, double(q.value(4).toLongLong()) / 1000.0};
        t.giorno = giornoIso(q.value(5).toString());
        totali[t.fatto] = q.value(6).toInt();
        tentativi.push_back(t);
    }
    if (q.lastError().isValid())
        return fallita(q.lastError());
    if (errore)
        *errore = {};
    // The rows come by fact, each fact's tries oldest first; the stories count all tries, not the three read.
    std::vector<StoriaFatto> storie = storieFatti(tentativi);
    for (StoriaFatto& s : storie)
        s.tentativi = totali[s.fatto];
    return storie;
}

} // namespace numerella
