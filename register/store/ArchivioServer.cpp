#include "register/store/ArchivioServer.h"
#include "register/store/ErroreRegistro.h"
#include "register/store/Schema.h"
#include "register/store/ValoriLegati.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <libpq-fe.h>
#include <vector>

namespace numerella {

namespace {

// One line for standard error and the teacher: libpq's first line says what happened (the lines after it
// explain, and Qt's own text repeats the step that failed); without one, the driver's text on one line.
QString testoErrore(const QSqlError& e)
{
    QString t = e.databaseText().trimmed().section(u'\n', 0, 0).simplified();
    if (t.isEmpty())
        t = ErroreRegistro::daPostgres(e).testo;
    return t.isEmpty() ? QStringLiteral("errore sconosciuto del server") : t;
}

} // namespace

void preparaConnessioneServer(QSqlDatabase& db, const ConfigurazioneServer& server, int secondi)
{
    db.setHostName(server.host.trimmed());
    db.setPort(server.porta);
    db.setDatabaseName(server.database);
    if (!server.utente.isEmpty())
        db.setUserName(server.utente);
    // Options go to libpq as they are: sslmode unchanged, and a server that does not answer is given up
    // after a while rather than keeping the caller waiting.
    // A connection that dies silently (a cable pulled, a server that stopped answering mid-statement) is
    // noticed by the kernel's keepalives and by the limit on data left unacknowledged, not waited for.
    QStringList opzioni{QStringLiteral("connect_timeout=%1").arg(qMax(1, secondi)),
                        QStringLiteral("keepalives=1"),
                        QStringLiteral("keepalives_idle=10"),
                        QStringLiteral("keepalives_interval=5"),
                        QStringLiteral("keepalives_count=3"),
                        QStringLiteral("tcp_user_timeout=%1").arg(kLimiteIstruzioneMs)};
    if (!server.sslmode.isEmpty() && !server.sslmode.contains(u';') && !server.sslmode.contains(u' '))
        opzioni << QStringLiteral("sslmode=") + server.sslmode;
    db.setConnectOptions(opzioni.join(u';'));
}

bool passwordRifiutata(const ConfigurazioneServer& server, int secondi)
{
    QList<QByteArray> chiavi{"host", "port", "dbname", "connect_timeout"};
    QList<QByteArray> valori{server.host.trimmed().toUtf8(), QByteArray::number(server.porta), server.database.toUtf8(),
                             QByteArray::number(qMax(1, secondi))};
    if (!server.utente.isEmpty()) {
        chiavi << "user";
        valori << server.utente.toUtf8();
    }
    if (!server.sslmode.isEmpty()) {
        chiavi << "sslmode";
        valori << server.sslmode.toUtf8();
    }
    std::vector<const char*> k, v;
    for (qsizetype i = 0; i < chiavi.size(); ++i) {
        k.push_back(chiavi.at(i).constData());
        v.push_back(valori.at(i).constData());
    }
    k.push_back(nullptr);
    v.push_back(nullptr);
    PGconn* c = PQconnectdbParams(k.data(), v.data(), 0);
    const bool rifiutata =
        c && PQstatus(c) == CONNECTION_BAD && (PQconnectionUsedPassword(c) || PQconnectionNeedsPassword(c));
    PQfinish(c);
    return rifiutata;
}

ArchivioServer::ArchivioServer() : ConnessioneSql(QStringLiteral("numerella-server-")) {}

bool ArchivioServer::apri(const ConfigurazioneServer& server, int secondi)
{
    chiudi();
    m_errore.clear();
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_nome);
    if (!m_db.isValid()) {
        m_errore = QStringLiteral("driver PostgreSQL di Qt assente (libqt6sql6-psql)");
        chiudi();
        return false;
    }
    preparaConnessioneServer(m_db, server, secondi);
    if (!m_db.open()) {
        m_errore = testoErrore(m_db.lastError());
        chiudi();
        return false;
    }
    // A statement held by a lock, or by a server too busy to answer, is given up by the server itself.
    QSqlQuery limite(m_db);
    if (!limite.exec(QStringLiteral("SET statement_timeout = %1").arg(kLimiteIstruzioneMs))) {
        m_errore = testoErrore(limite.lastError());
        chiudi();
        return false;
    }
    limite.finish();
    if (const ErroreRegistro migrazione = migraPostgres(m_db)) {
        m_errore = migrazione.testo;
        chiudi();
        return false;
    }
    return true;
}

bool ArchivioServer::invia(const PraticaRegistrata& p)
{
    if (!aperto() && m_errore.isEmpty())
        m_errore = QStringLiteral("non connesso");
    if (!aperto())
        return false;
    bool inTransazione = false;
    auto annulla = [&](const QSqlError& e) {
        m_errore = testoErrore(e);
        // A connection lost is closed by the driver: nothing to roll back, the server has dropped it.
        if (inTransazione && m_db.isOpen())
            m_db.rollback();
        return false;
    };
    // The id is the table's only key, so a practice already there is skipped. No conflict target: naming
    // one would need SELECT on it, and a PC's role may only insert.
    QSqlQuery* pratica = preparata(
        QStringLiteral("INSERT INTO pratica (id, nome, computer, utente, inizio, fine, fascia, modo, completa,"
                       " risposte, esatte, voto, giudizio, tempo1, tempo2, tempo3, tempo4, alunno) VALUES (CAST(? AS"
                       " uuid), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"));
    // All its operations in one statement: one round trip to the server rather than forty.
    QSqlQuery* operazioni =
        p.operazioni.isEmpty()
            ? pratica
            : preparata(inserisciOperazioni(int(p.operazioni.size()), QStringLiteral("CAST(? AS uuid)")));
    if (!pratica || !operazioni)
        return false;
    if (!m_db.transaction())
        return annulla(m_db.lastError());
    inTransazione = true;
    legaPratica(*pratica, p);
    pratica->addBindValue(chiaveAlunno(p.nome));
    if (!pratica->exec())
        return annulla(pratica->lastError());
    if (pratica->numRowsAffected() > 0 && !p.operazioni.isEmpty()) {
        for (const OperazioneRegistrata& o : p.operazioni)
            legaOperazione(*operazioni, p.id, o);
        if (!operazioni->exec())
            return annulla(operazioni->lastError());
    }
    if (!m_db.commit())
        return annulla(m_db.lastError());
    m_errore.clear();
    return true;
}

} // namespace numerella
