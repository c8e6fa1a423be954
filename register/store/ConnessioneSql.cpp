#include "register/store/ConnessioneSql.h"
#include "register/store/ErroreRegistro.h"

#include <QAtomicInt>
#include <QSqlError>

namespace numerella {

ConnessioneSql::ConnessioneSql(const QString& prefisso)
{
    // The object's address and a count: the library is in the program and in the register's module alike,
    // each with a count of its own, and two connections of one name would close each other.
    static QAtomicInt contatore;
    m_nome = prefisso + QString::number(quintptr(this), 16) + u'-' + QString::number(contatore.fetchAndAddRelaxed(1));
}

ConnessioneSql::~ConnessioneSql()
{
    chiudi();
}

QSqlQuery* ConnessioneSql::preparata(const QString& sql)
{
    if (const auto trovata = m_preparate.find(sql); trovata != m_preparate.end())
        return trovata->second.get();
    auto q = std::make_unique<QSqlQuery>(m_db);
    if (!q->prepare(sql)) {
        const QSqlError e = q->lastError(); // on one line, as every error kept
        m_errore =
            (m_db.driverName() == QStringLiteral("QPSQL") ? ErroreRegistro::daPostgres(e) : ErroreRegistro::daSqlite(e))
                .testo;
        return nullptr;
    }
    return m_preparate.emplace(sql, std::move(q)).first->second.get();
}

QString ConnessioneSql::opzioniSqlite()
{
    return QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000");
}

void ConnessioneSql::chiudi()
{
    // SQLite's statements go before their connection, which does not close while one is open. PostgreSQL's
    // go with the session, after it: on a connection already lost, freeing them one by one only fails, with
    // a line of the driver's on standard error for each.
    if (!m_db.isValid() || m_db.driverName() != QStringLiteral("QPSQL"))
        m_preparate.clear();
    if (m_db.isValid()) {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_nome);
    }
    m_preparate.clear();
}

} // namespace numerella
