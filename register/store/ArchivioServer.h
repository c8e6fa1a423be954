#pragma once
// The register on the school's PostgreSQL server, through Qt's PostgreSQL driver. The PCs only insert,
// each practice once: ON CONFLICT DO NOTHING on the practice's UUID, the table's one key. The password, when the
// server asks for one, comes from libpq's own ways (~/.pgpass, PGPASSFILE), never from the settings.
#include "register/PraticaRegistrata.h"
#include "register/store/ConnessioneSql.h"

#include <QSqlDatabase>
#include <QString>

namespace numerella {

// Sets a PostgreSQL connection's host, port, database, user and options from the settings: sslmode goes to
// libpq as it is (a value that would smuggle in another option is left out), and a server that does not
// answer is given up after `secondi`.
void preparaConnessioneServer(QSqlDatabase& db, const ConfigurazioneServer& server, int secondi);

// After a failed open with these settings: whether the server refused the login's password (or asked for
// one and had none). Qt's driver gives no SQLSTATE for a connection it could not open, so libpq's own
// account of a second try tells.
bool passwordRifiutata(const ConfigurazioneServer& server, int secondi);

// How long a statement, or data sent and not acknowledged, may take before the connection gives it up.
inline constexpr int kLimiteIstruzioneMs = 30000;

class ArchivioServer : public ConnessioneSql
{
public:
    ArchivioServer();

    // Connects (at most `secondi` seconds) and, where the role may, brings the tables up to date. False
    // with the server's text in errore() when it does not answer, refuses, or has no tables for us.
    bool apri(const ConfigurazioneServer& server, int secondi = 10);

    // One practice with its operations in one transaction. True when the server has it (now or before).
    bool invia(const PraticaRegistrata& pratica);
};

} // namespace numerella
