/*
 * Gives each object its own Qt SQL connection, named uniquely by a process-wide counter, and
 * removes that connection when closed or destroyed.
 */
#include "register/ConnessioneSql.h"

#include <QAtomicInt>

namespace numerella {

ConnessioneSql::ConnessioneSql(const QString& prefisso)
{
    static QAtomicInt contatore;
    m_nome = prefisso + QString::number(contatore.fetchAndAddRelaxed(1));
}

ConnessioneSql::~ConnessioneSql()
{
    chiudi();
}

void ConnessioneSql::chiudi()
{
    if (m_db.isValid()) {
        m_db.close();
        // The handle is dropped before removeDatabase, which expects no live copy of the
        // connection.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_nome);
    }
}

} // namespace numerella
