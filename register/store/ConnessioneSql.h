#pragma once
// One named Qt SQL connection owned by one object (and so used by one thread): the part that the PC's store
// and the school's server share. The connection is removed with its owner.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <map>
#include <memory>

namespace numerella {

class ConnessioneSql
{
public:
    ConnessioneSql(const ConnessioneSql&) = delete;
    ConnessioneSql& operator=(const ConnessioneSql&) = delete;

    void chiudi();
    bool aperto() const { return m_db.isValid() && m_db.isOpen(); }
    QString errore() const { return m_errore; }
    QSqlDatabase& connessione() { return m_db; }
    // The options of every SQLite connection to the PC's store: how long a statement waits for another
    // process's lock before it gives up.
    static QString opzioniSqlite();

protected:
    // The statement prepared once for this connection and kept while it is open, its values bound anew at
    // each use; nullptr, with the reason in errore(), when it cannot be prepared.
    QSqlQuery* preparata(const QString& sql);

    // `prefisso` names the connection's kind; a number makes each name unique in the process.
    explicit ConnessioneSql(const QString& prefisso);
    ~ConnessioneSql();

    QString m_nome;
    QString m_errore;
    QSqlDatabase m_db;

private:
    std::map<QString, std::unique_ptr<QSqlQuery>> m_preparate;
};

} // namespace numerella
