// The program killed in the middle of a practice (SIGKILL, or its X server gone, which makes Qt's xcb
// backend call exit(1)): the answers given so far are in the PC's store, the practice open and unfinished;
// the next start ends it and sends it to the school's server once, never before it has ended.
#include "FakeCore.h"
#include "FakePlatform.h"
#include "PraticheDiProva.h"
#include "ProgrammaFiglio.h"
#include "ServerPostgres.h"
#include "core/Pratica.h"
#include "core/Scelte.h"
#include "platform/Applicazione.h"
#include "platform/Impostazioni.h"
#include "platform/RegistroRisultati.h"
#include "register/store/ArchivioLocale.h"
#include "register/store/ArchivioServer.h"
#include "register/worker/Scrittore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace numerella;
using namespace numerella::prova;

namespace {

// --programma K: the program's start as app/main.cpp has it, with fakes for the clock, the random source and
// the sound; K answers given through the practice's own functions (every fifth wrong), then a window shown
// and the event loop run until the process is killed.
int programma(int argc, char** argv)
{
    const int risposte = std::atoi(argv[2]);
    Applicazione app(argc, argv);
    PraticaFinta finta;
    const auto registro =
        RegistroRisultati::daImpostazioni(leggiImpostazioni(), QStringLiteral(NUMERELLA_MODULO_REGISTRO));
    if (!registro)
        return 3;
    finta.pratica.aggiungiOsservatore(*registro);
    finta.gioca("Interrotta", kFasce[2], kModi[0], risposte, 2, [](int n) { return n % 5 == 0; });
    QWidget finestra;
    finestra.resize(200, 100);
    finestra.show();
    ProgrammaFiglio::diPronto(app);
    const int esito = app.exec();
    finta.pratica.termina();
    registro->termina();
    return esito;
}

// The practices on the server: id, completa, risposte, and the count of their operations.
QStringList sulServer(ServerPostgres& server)
{
    bool ok = false;
    const QString righe = server.psql(QStringLiteral("SELECT p.id, p.completa, p.risposte, (SELECT count(*) FROM "
                                                     "operazioni o WHERE o.pratica = p.id) FROM pratiche p"),
                                      QStringLiteral("postgres"), &ok);
    return ok ? righe.split(u'\n', Qt::SkipEmptyParts) : QStringList{QStringLiteral("psql fallito")};
}

} // namespace

class TestInterruzione : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(m_server.avvia(), qPrintable(m_server.errore()));
        ArchivioServer tabelle; // the register's tables, made at the first connection
        QVERIFY2(tabelle.apri(m_server.configurazione(), 30), qPrintable(tabelle.errore()));
    }

    void uccisoDuranteUnaPratica_data()
    {
        QTest::addColumn<int>("risposte");
        QTest::addColumn<bool>("xServer");
        for (int k : {1, 17, 39}) {
            QTest::addRow("SIGKILL dopo %d", k) << k << false;
            QTest::addRow("X server ucciso dopo %d", k) << k << true;
        }
    }

    void uccisoDuranteUnaPratica()
    {
        QFETCH(int, risposte);
        QFETCH(bool, xServer);
        bool vuoto = false; // the tables are made by the first writer that reaches the server
        m_server.psql(QStringLiteral("TRUNCATE pratica CASCADE"), QStringLiteral("postgres"), &vuoto);
        QTemporaryDir cartella;
        QVERIFY(cartella.isValid());
        ProgrammaFiglio figlio(cartella.path());
        figlio.usaServer(m_server.configurazione());
        const QString file = figlio.archivio();

        QProcess x;
        if (xServer) {
            if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
                QSKIP("Xvfb is not installed: the X server cannot be killed under the program");
            // -displayfd: the server writes its display number on standard output once it accepts clients.
            x.start(QStringLiteral("Xvfb"),
                    {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                     QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                     QStringLiteral("640x480x24")});
            QVERIFY(x.waitForStarted());
            while (!x.canReadLine())
                QVERIFY2(x.waitForReadyRead(60000), "Xvfb never told its display");
        }
        const QByteArray display = x.readLine().trimmed();

        if (xServer) {
            figlio.imposta(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            figlio.imposta(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(display));
        }
        QVERIFY2(figlio.avvia({QString::number(risposte)}), "the child never said it was ready");
        QProcess& p = figlio.processo();

        // Each answer reaches the store on its own: the k-th one appears there while the program runs.
        const auto operazioni = [&] {
            ArchivioLocale a;
            if (!QFile::exists(file) || !a.apri(file))
                return -1;
            QSqlQuery q(a.connessione());
            return q.exec(QStringLiteral("SELECT count(*) FROM operazioni")) && q.next() ? q.value(0).toInt() : -1;
        };
        QTRY_COMPARE_WITH_TIMEOUT(operazioni(), risposte, 60000);

        const QDateTime uccisione = QDateTime::currentDateTime().addSecs(1); // ISO text keeps whole seconds
        if (xServer) {
            x.terminate();
            QVERIFY(x.waitForFinished(60000));
            QVERIFY(p.waitForFinished(60000));
            QCOMPARE(p.exitStatus(), QProcess::NormalExit);
            QCOMPARE(p.exitCode(), 1); // xcb's exit(1)
        } else {
            QCOMPARE(::kill(pid_t(p.processId()), SIGKILL), 0);
            QVERIFY(p.waitForFinished(60000));
            QCOMPARE(p.exitStatus(), QProcess::CrashExit);
        }

        // The half practice is in the store, unfinished; the server has nothing of it.
        QString id;
        {
            ArchivioLocale a;
            QVERIFY(a.apri(file));
            QSqlQuery q(a.connessione());
            QVERIFY(q.exec(QStringLiteral("SELECT id, completa, risposte, fine FROM pratiche")));
            QVERIFY(q.next());
            id = q.value(0).toString();
            QCOMPARE(q.value(1).toInt(), 0);
            QCOMPARE(q.value(2).toInt(), risposte);
            QVERIFY(!q.next());
            QVERIFY(q.exec(QStringLiteral("SELECT in_attesa FROM stato_invio")) && q.next());
            QCOMPARE(q.value(0).toInt(), 0);
        }
        QCOMPARE(sulServer(m_server), QStringList{});

        // The next start ends it and sends it, once; a second start sends nothing more.
        for (int avvio = 0; avvio < 2; ++avvio) {
            ConfigurazioneRegistro c{file, 365, m_server.configurazione()};
            auto s = avviaScrittore(c, PauseRegistro{50, 200});
            QVERIFY(s->termina(60000));
            QCOMPARE(sulServer(m_server), QStringList{QStringLiteral("%1|0|%2|%2").arg(id).arg(risposte)});
        }
        ArchivioLocale a;
        QVERIFY(a.apri(file));
        QSqlQuery q(a.connessione());
        QVERIFY(q.exec(QStringLiteral("SELECT in_attesa FROM stato_invio")) && q.next());
        QCOMPARE(q.value(0).toInt(), 0);
        const auto pratica = a.leggi(id);
        QVERIFY(pratica);
        QVERIFY(!pratica->completa);
        QCOMPARE(pratica->operazioni.size(), risposte);
        // Its end is the time of its last answer, before the program was killed.
        const QDateTime fine = QDateTime::fromString(pratica->fine, Qt::ISODate);
        QVERIFY2(fine.isValid() && fine <= uccisione && fine >= QDateTime::fromString(pratica->inizio, Qt::ISODate),
                 qPrintable(pratica->fine));
        QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM pratica_aperta")) && q.next());
        QCOMPARE(q.value(0).toInt(), 0);
    }

    // The PC's data folder unusable (XDG_DATA_HOME a file) while the server answers: the ended practice is
    // sent there directly, and kept in a small file of the runtime folder, which the next start with a usable
    // folder writes into the store without sending it again.
    void datiInutilizzabili()
    {
        bool vuoto = false;
        m_server.psql(QStringLiteral("TRUNCATE pratica CASCADE"), QStringLiteral("postgres"), &vuoto);
        QTemporaryDir cartella;
        QVERIFY(cartella.isValid());
        const QString dati = cartella.filePath(QStringLiteral("dati"));
        const QString esecuzione = cartella.filePath(QStringLiteral("runtime"));
        QVERIFY(QDir().mkpath(esecuzione));
        QVERIFY(QFile::setPermissions(esecuzione, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        {
            QFile ostacolo(dati);
            QVERIFY(ostacolo.open(QIODevice::WriteOnly));
        }
        qputenv("XDG_DATA_HOME", QFile::encodeName(dati));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(esecuzione));
        const PraticaRegistrata p = prova::pratica(QStringLiteral("Senza cartella"), 40);
        {
            auto s = avviaScrittore({{}, 365, m_server.configurazione()}, PauseRegistro{50, 200});
            s->consegna(p);
            QVERIFY(!s->termina(60000));
        }
        QCOMPARE(sulServer(m_server), QStringList{QStringLiteral("%1|1|40|40").arg(p.id)});
        QVERIFY(QFile::remove(dati));
        {
            auto s = avviaScrittore({{}, 365, m_server.configurazione()}, PauseRegistro{50, 200});
            QVERIFY(s->termina(60000));
        }
        ArchivioLocale a;
        QVERIFY(a.apri(dati + QStringLiteral("/numerella/registro.sqlite")));
        QCOMPARE(a.leggi(p.id), std::optional(p));
        QCOMPARE(a.inAttesa(), QStringList{});
        QCOMPARE(sulServer(m_server), QStringList{QStringLiteral("%1|1|40|40").arg(p.id)});
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_RUNTIME_DIR");
    }

private:
    ServerPostgres m_server;
};

int main(int argc, char** argv)
{
    if (argc > 2 && ProgrammaFiglio::eIlProgramma(argc, argv))
        return programma(argc, argv);
    QCoreApplication app(argc, argv);
    TestInterruzione prova;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prova, argc, argv);
}

#include "test_interruzione.moc"
