#include "register/roster/RuoloServer.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace numerella {

std::optional<Ruolo> leggiRuolo(QSqlDatabase& db, ErroreRegistro* errore)
{
    auto fallito = [&](const QSqlQuery& q) -> std::optional<Ruolo> {
        if (errore)
            *errore = ErroreRegistro::daPostgres(q.lastError());
        return std::nullopt;
    };
    Ruolo r;
    QSqlQuery q(db);
    // The owner of the tables (or a superuser, or a role past row-level security) and the office see every row.
    if (!q.exec(QStringLiteral(
            "SELECT current_user, (SELECT rolsuper OR rolbypassrls FROM pg_roles WHERE rolname = current_user)"
            " OR pg_has_role(current_user, (SELECT relowner FROM pg_class WHERE oid = 'pratica'::regclass), 'MEMBER')"
            " OR EXISTS (SELECT FROM pg_roles AS s WHERE s.rolname = 'numerella_segreteria'"
            " AND pg_has_role(current_user, s.oid, 'MEMBER'))")) ||
        !q.next())
        return fallito(q);
    r.nome = q.value(0).toString();
    r.tutteLeClassi = q.value(1).toBool();
    if (r.tutteLeClassi)
        return r;
    if (!q.exec(QStringLiteral("SELECT c.anno, c.nome FROM docente_classe AS d JOIN classe AS c ON c.id = d.classe"
                               " WHERE d.ruolo = current_user ORDER BY c.anno, c.nome"))) {
        // A store without classes has no row-level security: every role sees every row. A role that may not
        // read the classes sees what a teacher of no class sees.
        QSqlQuery senza(db);
        if (!senza.exec(QStringLiteral("SELECT to_regclass('docente_classe') IS NULL")) || !senza.next())
            return fallito(q);
        r.tutteLeClassi = senza.value(0).toBool();
        return r;
    }
    QList<std::pair<QString, QString>> righe;
    while (q.next())
        righe.append({q.value(0).toString(), q.value(1).toString()});
    // The year is named only when the classes span more than one.
    const bool piuAnni = !righe.isEmpty() && righe.constFirst().first != righe.constLast().first;
    for (const auto& [anno, nome] : righe)
        r.classi << (piuAnni ? QStringLiteral("%1 (%2)").arg(nome, anno) : nome);
    return r;
}

} // namespace numerella
