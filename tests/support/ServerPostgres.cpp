/*
 * Runs a throw-away PostgreSQL cluster for the tests by calling PostgreSQL's own command-line
 * programs. Every program goes through esegui, which runs it as the postgres user under root and
 * stores the reason for any failure in m_errore. avvia makes the cluster and the numerella
 * database on its first call, then starts the server and waits for it. psql, psqlStato and
 * psqlFile then run SQL over the socket in the temporary folder. azzera and preparaScuola combine
 * them to reset the database or set it up as a school would. ferma runs from the destructor and
 * stops a running server.
 */
#include "ServerPostgres.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <pwd.h>
#include <unistd.h>

namespace numerella::prova {

namespace {

constexpr int kPorta = 5432; // only names the socket file: the folder is ours alone

// Being root decides two things: the temporary folder is handed to the postgres user, and every
// program runs through runuser.
bool radice()
{
    return geteuid() == 0;
}

} // namespace

// QTemporaryDir replaces the XXXXXX with random characters, giving each server object its own
// folder under the system's temporary path.
ServerPostgres::ServerPostgres() : m_cartella(QDir::tempPath() + QStringLiteral("/numerella-pg-XXXXXX")) {}

ServerPostgres::~ServerPostgres()
{
    ferma();
}

QString ServerPostgres::cartellaProgrammi()
{
    const QByteArray da = qgetenv("NUMERELLA_PG_BIN");
    // A non-empty NUMERELLA_PG_BIN replaces the default program folder.
    return da.isEmpty() ? QStringLiteral("/usr/lib/postgresql/15/bin") : QString::fromLocal8Bit(da);
}

QString ServerPostgres::cartellaSocket() const
{
    return m_cartella.path();
}

ConfigurazioneServer ServerPostgres::configurazione(const QString& utente) const
{
    ConfigurazioneServer c;
    // For libpq, a host that is an absolute path names the folder holding the Unix socket; SSL is
    // then disabled because no TCP connection is made.
    c.host = cartellaSocket();
    c.porta = kPorta;
    c.database = QStringLiteral("numerella");
    c.utente = utente;
    c.sslmode = QStringLiteral("disable");
    return c;
}

// Runs one of PostgreSQL's programs, as the postgres user when we are root.
bool ServerPostgres::esegui(const QString& programma, const QStringList& argomenti, QString* uscita,
                            const QString& ingresso)
{
    QProcess p;
    QString eseguibile = QDir(cartellaProgrammi()).filePath(programma);
    QStringList tutti = argomenti;
    if (radice()) {
        // Under root, for example "initdb -D …" becomes "runuser -u postgres -- /…/initdb -D …".
        tutti.prepend(eseguibile);
        tutti = QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--")} + tutti;
        eseguibile = QStringLiteral("runuser");
    }
    // When the caller wants the output, standard error is kept apart, so that *uscita holds only
    // psql's result. Otherwise both streams are merged into one error text.
    p.setProcessChannelMode(uscita ? QProcess::SeparateChannels : QProcess::MergedChannels);
    p.start(eseguibile, tutti);
    if (!p.waitForStarted(30000)) {
        m_errore = QStringLiteral("%1 non avviato: %2").arg(eseguibile, p.errorString());
        return false;
    }
    if (!ingresso.isEmpty())
        p.write(ingresso.toUtf8());
    // Closing the write channel even when there is no input gives psql an end of file, so a script
    // read from standard input can finish.
    p.closeWriteChannel();
    // After three minutes the program is killed and reaped before the failure is reported.
    if (!p.waitForFinished(180000)) {
        p.kill();
        p.waitForFinished();
        m_errore = QStringLiteral("%1 %2: nessuna risposta in tre minuti").arg(programma, argomenti.join(u' '));
        return false;
    }
    // Standard output is read before the exit status is checked, so the caller gets psql's output
    // even when it failed.
    const QString testo = QString::fromUtf8(p.readAllStandardOutput());
    if (uscita)
        *uscita = testo;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_errore = QStringLiteral("%1 %2: %3 %4")
                       .arg(programma, argomenti.join(u' '), testo, QString::fromUtf8(p.readAllStandardError()));
        return false;
    }
    return true;
}

bool ServerPostgres::avvia()
{
    if (!m_cartella.isValid()) {
        m_errore = QStringLiteral("cartella temporanea non creata");
        return false;
    }
    if (!QFileInfo::exists(QDir(cartellaProgrammi()).filePath(QStringLiteral("initdb")))) {
        m_errore = QStringLiteral("PostgreSQL 15 assente in %1 (scripts/installa)").arg(cartellaProgrammi());
        return false;
    }
    const QString dati = QDir(m_cartella.path()).filePath(QStringLiteral("dati"));
    // m_creato stays false until createdb succeeds. A later avvia, for example after ferma, only
    // restarts the existing cluster.
    if (!m_creato) {
        if (radice()) {
            const passwd* pw = getpwnam("postgres");
            if (!pw) {
                m_errore = QStringLiteral("utente postgres assente");
                return false;
            }
            // A folder that root created this way is reachable only by root, so it is given to the
            // postgres user, which needs to create the data folder in it.
            if (::chown(QFile::encodeName(m_cartella.path()).constData(), pw->pw_uid, pw->pw_gid) != 0) {
                m_errore = QStringLiteral("chown della cartella non riuscito");
                return false;
            }
        }
        // Trust authentication with a postgres superuser, UTF-8 and the C.UTF-8 locale make the
        // cluster the same on every machine; --no-sync skips flushing to disk.
        if (!esegui(QStringLiteral("initdb"),
                    {QStringLiteral("-D"), dati, QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-U"),
                     QStringLiteral("postgres"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                     QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--no-sync")}))
            return false;
    }
    // -k puts the socket in the temporary folder, and listen_addresses='' turns TCP off. The port
    // only enters the socket's file name, .s.PGSQL.5432.
    const QString opzioni =
        QStringLiteral("-k %1 -c listen_addresses='' -p %2 -c fsync=off").arg(m_cartella.path()).arg(kPorta);
    // With -w, pg_ctl waits up to 120 s for the server to come up before it returns.
    if (!esegui(QStringLiteral("pg_ctl"),
                {QStringLiteral("-D"), dati, QStringLiteral("-l"),
                 QDir(m_cartella.path()).filePath(QStringLiteral("server.log")), QStringLiteral("-o"), opzioni,
                 QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("120"), QStringLiteral("start")}))
        return false;
    if (!inFunzione())
        return false;
    if (!m_creato) {
        if (!esegui(QStringLiteral("createdb"),
                    {QStringLiteral("-h"), m_cartella.path(), QStringLiteral("-p"), QString::number(kPorta),
                     QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("numerella")}))
            return false;
        m_creato = true;
    }
    return true;
}

bool ServerPostgres::inFunzione()
{
    return esegui(QStringLiteral("pg_isready"), {QStringLiteral("-h"), m_cartella.path(), QStringLiteral("-p"),
                                                 QString::number(kPorta), QStringLiteral("-t"), QStringLiteral("60")});
}

bool ServerPostgres::ferma()
{
    const QString dati = QDir(m_cartella.path()).filePath(QStringLiteral("dati"));
    // Without postmaster.pid no server runs from this data folder, including one that was never
    // created, so there is nothing to stop.
    if (!QFileInfo::exists(QDir(dati).filePath(QStringLiteral("postmaster.pid"))))
        return true;
    return esegui(QStringLiteral("pg_ctl"),
                  {QStringLiteral("-D"), dati, QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w"),
                   QStringLiteral("-t"), QStringLiteral("120"), QStringLiteral("stop")});
}

QString ServerPostgres::psql(const QString& sql, const QString& utente, bool* ok)
{
    QString uscita;
    // -X ignores any psqlrc file; -A, -t and -q leave only the unaligned rows; ON_ERROR_STOP makes
    // an SQL error give a non-zero exit, which esegui reports as failure.
    const bool riuscito =
        esegui(QStringLiteral("psql"),
               {QStringLiteral("-h"), m_cartella.path(), QStringLiteral("-p"), QString::number(kPorta),
                QStringLiteral("-U"), utente, QStringLiteral("-d"), QStringLiteral("numerella"), QStringLiteral("-X"),
                QStringLiteral("-A"), QStringLiteral("-t"), QStringLiteral("-q"), QStringLiteral("-v"),
                QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-c"), sql},
               &uscita);
    if (ok)
        *ok = riuscito;
    // Trailing new lines are trimmed, so a single value such as "7" compares directly.
    return uscita.trimmed();
}

QString ServerPostgres::psqlStato(const QString& sql, const QString& utente, QString* uscita)
{
    QString testo;
    if (esegui(QStringLiteral("psql"),
               {QStringLiteral("-h"), m_cartella.path(), QStringLiteral("-p"), QString::number(kPorta),
                QStringLiteral("-U"), utente, QStringLiteral("-d"), QStringLiteral("numerella"), QStringLiteral("-X"),
                QStringLiteral("-A"), QStringLiteral("-t"), QStringLiteral("-q"), QStringLiteral("-v"),
                QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-v"), QStringLiteral("VERBOSITY=sqlstate"),
                QStringLiteral("-c"), sql},
               &testo)) {
        if (uscita)
            *uscita = testo.trimmed();
        return {};
    }
    if (uscita)
        *uscita = m_errore;
    // With VERBOSITY=sqlstate psql writes an error as "ERROR:  42501"; a refused login has no such line.
    static const QRegularExpression stato(QStringLiteral("ERROR:\\s+([0-9A-Z]{5})"));
    const QRegularExpressionMatch m = stato.match(m_errore);
    // For example, "ERROR:  42501" gives "42501". A failed login leaves no such line and gives
    // "connessione".
    return m.hasMatch() ? m.captured(1) : QStringLiteral("connessione");
}

bool ServerPostgres::azzera(const QStringList& ruoli)
{
    QString sql =
        QStringLiteral("DROP SCHEMA public CASCADE; CREATE SCHEMA public; GRANT ALL ON SCHEMA public TO PUBLIC");
    for (const QString& ruolo : QStringList{QStringLiteral("numerella_pc"), QStringLiteral("numerella_insegnante"),
                                            QStringLiteral("numerella_segreteria")} +
                                    ruoli)
        sql += QStringLiteral("; DROP ROLE IF EXISTS ") + ruolo;
    bool ok = false;
    // Only success matters here; the output is discarded.
    psql(sql, QStringLiteral("postgres"), &ok);
    return ok;
}

bool ServerPostgres::preparaScuola(const QString& script, const QStringList& insegnanti, const QStringList& segreteria)
{
    // The script runs first, because it is what creates the group roles the login roles below
    // join.
    if (!psqlFile(script))
        return false;
    QStringList sql;
    for (const QString& ruolo : insegnanti)
        sql << QStringLiteral("CREATE ROLE %1 LOGIN IN ROLE numerella_insegnante").arg(ruolo);
    for (const QString& ruolo : segreteria)
        sql << QStringLiteral("CREATE ROLE %1 LOGIN IN ROLE numerella_segreteria").arg(ruolo);
    // With no names given there is nothing to run, and the result stays true.
    bool ok = true;
    if (!sql.isEmpty())
        psql(sql.join(QStringLiteral("; ")), QStringLiteral("postgres"), &ok);
    return ok;
}

bool ServerPostgres::psqlFile(const QString& file, const QString& utente)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        m_errore = QStringLiteral("%1 illeggibile").arg(file);
        return false;
    }
    // Through standard input: the postgres user may not reach the file's folder.
    return esegui(QStringLiteral("psql"),
                  {QStringLiteral("-h"), m_cartella.path(), QStringLiteral("-p"), QString::number(kPorta),
                   QStringLiteral("-U"), utente, QStringLiteral("-d"), QStringLiteral("numerella"),
                   QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                   QStringLiteral("-f"), QStringLiteral("-")},
                  nullptr, QString::fromUtf8(f.readAll()));
}

} // namespace numerella::prova
