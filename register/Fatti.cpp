#include "register/Fatti.h"
#include "register/PraticaRegistrata.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <map>

namespace numerella {

namespace {

// The same rows as the server's fatti_alunno() (migration 6): the last three tries of each fact, oldest
// first, and how many it had in all. An answer written before milliseconds were kept counts as its whole
// seconds plus 999: it took less than one second more, and is never taken for faster than it may have been.
const QString kFattiSqlite = QStringLiteral(
    "SELECT primo, secondo, forma, esatta, coalesce(millisecondi, secondi * 1000 + 999), inizio, tentativi"
    " FROM (SELECT o.primo, o.secondo, o.forma, o.esatta, o.millisecondi, o.secondi, p.inizio,"
    " row_number() OVER w AS n, count(*) OVER (w ROWS BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED FOLLOWING)"
    " AS tentativi FROM pratica p JOIN operazione o ON o.pratica = p.id WHERE p.alunno = ?"
    " WINDOW w AS (PARTITION BY o.primo, o.secondo, o.forma ORDER BY p.inizio DESC, o.numero DESC)) AS t"
    " WHERE n <= 3 ORDER BY primo, secondo, forma, n DESC");
const QString kFattiPostgres =
    QStringLiteral("SELECT primo, secondo, forma, esatta, millisecondi, inizio, tentativi FROM fatti_alunno(?)");

} // namespace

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
    if (!q.prepare(postgres ? kFattiPostgres : kFattiSqlite))
        return fallita(q.lastError());
    q.addBindValue(chiaveAlunno(nome));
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
