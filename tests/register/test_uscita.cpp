// Every way of ending the program is bounded, whatever the school's server does: one that accepts
// connections and never answers, one whose backend is stopped in the middle of a statement, one whose
// table is locked by another session. The program ends when asked without waiting for the server (its
// register's worker is left to it), and what it had not sent is in the PC's store, queued for the next start.
#include "PraticheDiProva.h"
#include "ProgrammaFiglio.h"
#include "ServerPostgres.h"
#include "platform/Applicazione.h"
#include "platform/Impostazioni.h"
#include "platform/RegistroRisultati.h"
#include "platform/ServiziQt.h"
#include "register/store/ArchivioLocale.h"
#include "register/worker/Scrittore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QSocketNotifier>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace numerella;
using namespace numerella::prova;

namespace {

// One unfinished practice of one answer, as the program's listener gets it.
void consegnaPratica(RegistroRisultati& registro, const char* nome)
{
    Modulo1 scheda;
    registro.praticaIniziata();
    registro.domandaMostrata(scheda);
    auto r = std::make_shared<Resoconto>();
    r->nome = nome;
    r->fascia = 1;
    r->modo = "Normale";
    r->risposte = 1;
    r->esatte = 1;
    registro.praticaIncompiuta(r);
}

// --programma: the program's loop and its end as app/main.cpp has them, the register on. Lines on standard
// input: "pratica" hands a practice over; "chiudi" is the last window closed, "fine" is FINE SESSIONE.
int programma(int argc, char** argv)
{
    Applicazione app(argc, argv);
    const Impostazioni impostazioni = leggiImpostazioni();
    const auto registro = RegistroRisultati::daImpostazioni(impostazioni, QStringLiteral(NUMERELLA_MODULO_REGISTRO));
    if (!registro)
        return 3;
    TerminazioneQt terminazione;
    QSocketNotifier ingresso(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&ingresso, &QSocketNotifier::activated, &app, [&] {
        char riga[64] = {};
        const ssize_t letti = ::read(STDIN_FILENO, riga, sizeof riga - 1);
        if (letti <= 0) {
            ingresso.setEnabled(false);
            return;
        }
        for (const QByteArray& comando : QByteArray(riga, letti).split('\n')) {
            if (comando == "pratica") {
                consegnaPratica(*registro, "Prima");
                std::printf("consegnata\n");
                std::fflush(stdout);
            } else if (comando == "chiudi") {
                terminazione.nessunaFinestra();
            } else if (comando == "fine") {
                terminazione.terminaSubito();
            }
        }
    });
    app.esciSuSegnale();
    ProgrammaFiglio::diPronto(app);
    const int esito = app.exec();
    consegnaPratica(*registro, "Lasciata"); // what the practice's own end hands over
    registro->termina();
    return esito;
}

// A server that accepts connections (the kernel completes them) and never answers: nobody accepts them.
class ServerMuto
{
public:
    ServerMuto()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t lunghezza = sizeof a;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_fd, 64) != 0 ||
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &lunghezza) != 0)
            return;
        m_porta = ntohs(a.sin_port);
    }
    ~ServerMuto()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int porta() const { return m_porta; }
    // Whether a connection waits to be accepted: a client is connecting and will get no answer.
    bool chiamato() const
    {
        pollfd p{m_fd, POLLIN, 0};
        return ::poll(&p, 1, 0) == 1;
    }

private:
    int m_fd = -1;
    int m_porta = 0;
};

enum class Fine
{
    Chiudi,
    FineSessione,
    Sigterm,
    Sighup
};

enum class Guasto
{
    Muto,
    BackendFermo,
    TabellaBloccata
};

} // namespace

class TestUscita : public QObject
{
    Q_OBJECT
    ServerPostgres m_server;
    bool m_pg = false;

    // Polls the server until `sql` answers `atteso` (the server's own state: a row written, a lock waited on).
    bool attendiServer(const QString& sql, const QString& atteso)
    {
        return QTest::qWaitFor([&] { return m_server.psql(sql) == atteso; }, 60000);
    }

private slots:
    void initTestCase()
    {
        m_pg = m_server.avvia();
        if (!m_pg)
            qWarning("PostgreSQL not started: %s", qPrintable(m_server.errore()));
    }
    void cleanupTestCase() { m_server.ferma(); }

    void limitata_data()
    {
        QTest::addColumn<int>("guasto");
        QTest::addColumn<int>("fine");
        const std::pair<const char*, Guasto> guasti[] = {{"server muto", Guasto::Muto},
                                                         {"backend fermo", Guasto::BackendFermo},
                                                         {"tabella bloccata", Guasto::TabellaBloccata}};
        const std::pair<const char*, Fine> fini[] = {{"chiusura", Fine::Chiudi},
                                                     {"FINE SESSIONE", Fine::FineSessione},
                                                     {"SIGTERM", Fine::Sigterm},
                                                     {"SIGHUP", Fine::Sighup}};
        for (const auto& [g, guasto] : guasti)
            for (const auto& [f, fine] : fini)
                QTest::addRow("%s, %s", g, f) << int(guasto) << int(fine);
    }

    // A practice handed over while the server hangs, then the end asked for: the process is gone while the
    // server still hangs, and both practices are in the store; those the server has not committed are queued.
    void limitata()
    {
        QFETCH(int, guasto);
        QFETCH(int, fine);
        const auto g = Guasto(guasto);
        QTemporaryDir cartella;
        QVERIFY(cartella.isValid());
        ServerMuto muto;
        ConfigurazioneServer s;
        QProcess blocco;
        QString backend;
        if (g == Guasto::Muto) {
            QVERIFY(muto.porta() > 0);
            s = {QStringLiteral("127.0.0.1"), muto.porta(), QStringLiteral("numerella"), QStringLiteral("pc"),
                 QStringLiteral("disable")};
        } else {
            if (!m_pg)
                QSKIP("no private PostgreSQL server");
            s = m_server.configurazione();
            bool ok = false;
            m_server.psql(QStringLiteral("DROP SCHEMA public CASCADE; CREATE SCHEMA public"),
                          QStringLiteral("postgres"), &ok);
            QVERIFY2(ok, qPrintable(m_server.errore()));
        }
        auto riprendi = qScopeGuard([&] {
            if (!backend.isEmpty())
                ::kill(pid_t(backend.toInt()), SIGCONT);
            if (blocco.state() != QProcess::NotRunning) {
                blocco.kill();
                blocco.waitForFinished();
            }
            // A killed psql leaves its backend asleep with the lock, and a stopped backend its transaction:
            // the next row begins on a server where no session of this one is left (each waited for).
            if (g != Guasto::Muto)
                m_server.psql(QStringLiteral("SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity WHERE"
                                             " datname = 'numerella' AND backend_type = 'client backend' AND"
                                             " pid <> pg_backend_pid()"));
        });

        ProgrammaFiglio figlio(cartella.path());
        figlio.usaServer(s);
        figlio.tieniErrori();
        QVERIFY(figlio.avvia());
        QProcess& p = figlio.processo();
        auto chiudiFiglio = qScopeGuard([&] {
            if (p.state() != QProcess::NotRunning) {
                p.kill();
                p.waitForFinished();
            }
        });
        if (g == Guasto::BackendFermo) {
            // A first practice reaches the server; then its backend is stopped.
            p.write("pratica\n");
            QCOMPARE(figlio.riga(), QByteArray("consegnata"));
            QVERIFY(attendiServer(QStringLiteral("SELECT count(*) FROM pratica"), QStringLiteral("1")));
            backend = m_server.psql(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = 'numerella' AND "
                                                   "backend_type = 'client backend' AND application_name <> 'psql'"));
            QVERIFY2(!backend.isEmpty() && !backend.contains(u'\n'), qPrintable(backend));
            QCOMPARE(::kill(pid_t(backend.toInt()), SIGSTOP), 0);
        } else if (g == Guasto::TabellaBloccata) {
            // The tables made, then locked by a session that keeps them for forty seconds.
            p.write("pratica\n");
            QCOMPARE(figlio.riga(), QByteArray("consegnata"));
            QVERIFY(attendiServer(QStringLiteral("SELECT count(*) FROM pratica"), QStringLiteral("1")));
            blocco.start(QDir(ServerPostgres::cartellaProgrammi()).filePath(QStringLiteral("psql")),
                         {QStringLiteral("-h"), s.host, QStringLiteral("-p"), QString::number(s.porta),
                          QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("-d"),
                          QStringLiteral("numerella"), QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-c"),
                          QStringLiteral("BEGIN; LOCK TABLE pratica IN SHARE MODE; SELECT pg_sleep(40)")});
            QVERIFY(blocco.waitForStarted());
            QVERIFY(attendiServer(QStringLiteral("SELECT count(*) FROM pg_locks WHERE relation = 'pratica'::regclass "
                                                 "AND mode = 'ShareLock' AND granted"),
                                  QStringLiteral("1")));
        }
        p.write("pratica\n");
        QCOMPARE(figlio.riga(), QByteArray("consegnata"));
        if (g == Guasto::Muto)
            QTRY_VERIFY_WITH_TIMEOUT(muto.chiamato(), 60000); // the worker is connecting
        if (g == Guasto::TabellaBloccata)
            // The second practice's statement waits for the lock.
            QVERIFY(attendiServer(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = "
                                                 "'Lock' AND backend_type = 'client backend'"),
                                  QStringLiteral("1")));

        switch (Fine(fine)) {
        case Fine::Chiudi:
            p.write("chiudi\n");
            break;
        case Fine::FineSessione:
            p.write("fine\n");
            break;
        case Fine::Sigterm:
            QCOMPARE(::kill(pid_t(p.processId()), SIGTERM), 0);
            break;
        case Fine::Sighup:
            QCOMPARE(::kill(pid_t(p.processId()), SIGHUP), 0);
            break;
        }
        // The process ends on its own while the server still hangs: it leaves the worker held by the server and
        // says so, and a statement waiting for the lock is still waiting once the process is gone (the server
        // has not given up on it).
        QVERIFY2(p.waitForFinished(60000), "the program did not end within a minute");
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        const QByteArray errori = p.readAllStandardError();
        std::fputs(errori.constData(), stderr);
        QVERIFY2(errori.contains("numerella: registro: il server non risponde, l'invio resta in coda\n"),
                 errori.constData());
        if (g == Guasto::TabellaBloccata)
            QCOMPARE(m_server.psql(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = "
                                                  "'Lock' AND backend_type = 'client backend'")),
                     QStringLiteral("1"));

        ArchivioLocale a;
        QVERIFY(a.apri(cartella.filePath(QStringLiteral("dati/numerella/registro.sqlite"))));
        QSqlQuery q(a.connessione());
        QVERIFY(q.exec(QStringLiteral("SELECT nome FROM pratiche ORDER BY nome")));
        QStringList nomi;
        while (q.next())
            nomi << q.value(0).toString();
        // What the server took before it hung is no longer on the PC (no copy is kept by default); the rest
        // waits for it.
        QCOMPARE(nomi, (QStringList{QStringLiteral("Lasciata"), QStringLiteral("Prima")}));
        QCOMPARE(a.inAttesa().size(), nomi.size());
    }

    // The server stopped in the middle of a session and started again: the worker's connection is dead.
    // While the server is away the error kept for the teacher is one line of the connection's own, and no
    // line of Qt's reaches standard error; once it is back the next try reopens the connection and sends.
    void connessionePerdutaRiaperta()
    {
        if (!m_pg)
            QSKIP("no private PostgreSQL server");
        bool ok = false;
        m_server.psql(QStringLiteral("DROP SCHEMA public CASCADE; CREATE SCHEMA public"), QStringLiteral("postgres"),
                      &ok);
        QVERIFY2(ok, qPrintable(m_server.errore()));
        QTemporaryDir cartella;
        QVERIFY(cartella.isValid());
        ConfigurazioneRegistro c;
        c.percorso = cartella.filePath(QStringLiteral("registro.sqlite"));
        c.server = m_server.configurazione();
        auto scrittore = avviaScrittore(c, {50, 400});
        scrittore->consegna(pratica(QStringLiteral("Prima")));
        QVERIFY(attendiServer(QStringLiteral("SELECT count(*) FROM pratica"), QStringLiteral("1")));

        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        QVERIFY2(m_server.ferma(), qPrintable(m_server.errore()));
        scrittore->consegna(pratica(QStringLiteral("Seconda")));
        ArchivioLocale a;
        QVERIFY(a.apri(c.percorso));
        QString errore;
        QVERIFY(QTest::qWaitFor(
            [&] {
                QSqlQuery q(a.connessione());
                if (q.exec(QStringLiteral("SELECT ultimo_errore FROM stato_invio")) && q.next())
                    errore = q.value(0).toString();
                return !errore.isEmpty();
            },
            60000));
        qInfo("kept: %s", qPrintable(errore));
        QVERIFY2(!errore.contains(u'\n') && !errore.contains(QStringLiteral("()")) && errore == errore.trimmed(),
                 qPrintable(errore));
        QVERIFY2(m_server.avvia(), qPrintable(m_server.errore()));
        QVERIFY(attendiServer(QStringLiteral("SELECT count(*) FROM pratica"), QStringLiteral("2")));
        QVERIFY(scrittore->termina(5000));
        QCOMPARE(a.inAttesa(), QStringList());
    }
};

int main(int argc, char** argv)
{
    if (ProgrammaFiglio::eIlProgramma(argc, argv))
        return programma(argc, argv);
    QCoreApplication app(argc, argv);
    TestUscita prova;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prova, argc, argv);
}

#include "test_uscita.moc"
