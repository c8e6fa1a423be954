// Many writers at once, as real processes (this program run again with an argument), so that SQLite's
// locking between processes is what is tested: eight processes write a hundred practices each into one
// file and, at the same time, send them to a private server; and a writer killed with SIGKILL in the
// middle of its writes leaves a sound file whose practices are whole or absent.
#include "PraticheDiProva.h"
#include "ServerPostgres.h"
#include "register/store/ArchivioLocale.h"
#include "register/worker/Scrittore.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <cstring>
#include <signal.h>

using namespace numerella;

namespace {

constexpr int kProcessi = 8;
constexpr int kPerProcesso = 100;

// --scrivi FILE N TAG [SOCKET]: N practices through the worker, to the server too when SOCKET is given.
int scrivi(int argc, char** argv)
{
    ConfigurazioneRegistro c;
    c.percorso = QString::fromLocal8Bit(argv[2]);
    const int quante = std::atoi(argv[3]);
    const QString tag = QString::fromLocal8Bit(argv[4]);
    if (argc > 5) {
        c.server = {QString::fromLocal8Bit(argv[5]), 5432, QStringLiteral("numerella"), QStringLiteral("postgres"),
                    QStringLiteral("disable")};
    }
    auto s = avviaScrittore(c, PauseRegistro{50, 500});
    for (int i = 0; i < quante; ++i)
        s->consegna(prova::pratica(QStringLiteral("%1-%2").arg(tag).arg(i), 1 + i % 40));
    return s->termina(300000) ? 0 : 1;
}

// --senza-fine FILE: writes practices one after the other, telling each id once committed.
int senzaFine(char** argv)
{
    ArchivioLocale a;
    if (!a.apri(QString::fromLocal8Bit(argv[2])))
        return 1;
    for (int i = 0;; ++i) {
        const PraticaRegistrata p = prova::pratica(QStringLiteral("K%1").arg(i), 1 + i % 40);
        if (!a.scrivi(p, true))
            return 1;
        std::printf("%s\n", qPrintable(p.id));
        std::fflush(stdout);
    }
}

} // namespace

class TestConcorrenza : public QObject
{
    Q_OBJECT

private slots:
    void ottoProcessiUnFileEUnServer();
    void sigkillDuranteLaScrittura();
};

void TestConcorrenza::ottoProcessiUnFileEUnServer()
{
    prova::ServerPostgres server;
    QVERIFY2(server.avvia(), qPrintable(server.errore()));
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("registro.sqlite"));
    std::vector<std::unique_ptr<QProcess>> processi;
    for (int k = 0; k < kProcessi; ++k) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--scrivi"), file, QString::number(kPerProcesso), QStringLiteral("p%1").arg(k),
                  server.cartellaSocket()});
        processi.push_back(std::move(p));
    }
    for (auto& p : processi) {
        QVERIFY(p->waitForFinished(600000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
    }
    const int operazioniAttese = kProcessi * [] {
        int n = 0;
        for (int i = 0; i < kPerProcesso; ++i)
            n += 1 + i % 40;
        return n;
    }();
    ArchivioLocale a;
    QVERIFY(a.apri(file));
    QSqlQuery q(a.connessione());
    QVERIFY(q.exec(QStringLiteral("SELECT count(*), count(DISTINCT nome), (SELECT count(*) FROM operazioni),"
                                  " (SELECT in_attesa FROM stato_invio) FROM pratiche")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), kProcessi * kPerProcesso);
    QCOMPARE(q.value(1).toInt(), kProcessi * kPerProcesso);
    QCOMPARE(q.value(2).toInt(), operazioniAttese);
    QCOMPARE(q.value(3).toInt(), 0);
    QCOMPARE(server.psql(QStringLiteral("SELECT count(*), count(DISTINCT nome) FROM pratiche")),
             QStringLiteral("%1|%1").arg(kProcessi * kPerProcesso));
    QCOMPARE(server.psql(QStringLiteral("SELECT count(*) FROM operazioni")).toInt(), operazioniAttese);
}

// Killed after a number of committed practices and a fraction of the next one drawn from a seed, printed so
// that a failure can be replayed: NUMERELLA_SEME_UCCISIONI=<seed> draws the same.
void TestConcorrenza::sigkillDuranteLaScrittura()
{
    bool dato = false;
    quint32 seme = qEnvironmentVariable("NUMERELLA_SEME_UCCISIONI").toUInt(&dato);
    if (!dato)
        seme = QRandomGenerator::system()->generate();
    qInfo("NUMERELLA_SEME_UCCISIONI=%u", seme);
    QRandomGenerator caso(seme);
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("registro.sqlite"));
    QStringList scritte;
    for (int giro = 0; giro < 6; ++giro) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--senza-fine"), file});
        QVERIFY(p.waitForStarted());
        const int dopo = caso.bounded(3, 25);
        int lette = 0;
        while (lette < dopo) {
            QVERIFY(p.state() == QProcess::Running);
            if (!p.canReadLine())
                QVERIFY(p.waitForReadyRead(60000));
            while (p.canReadLine()) {
                scritte << QString::fromUtf8(p.readLine()).trimmed();
                ++lette;
            }
        }
        QThread::usleep(caso.bounded(20000));
        ::kill(pid_t(p.processId()), SIGKILL);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
        while (p.canReadLine())
            scritte << QString::fromUtf8(p.readLine()).trimmed();

        ArchivioLocale a;
        QVERIFY2(a.apri(file), qPrintable(a.errore()));
        QVERIFY(a.fileSpostato().isEmpty());
        QSqlQuery q(a.connessione());
        QVERIFY(q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
        // Whole or absent: every practice has all its operations and its place in the outbox.
        QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM pratiche p WHERE risposte <> (SELECT count(*) FROM"
                                      " operazioni o WHERE o.pratica = p.id) OR id NOT IN (SELECT pratica FROM"
                                      " da_inviare)")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
        QVERIFY(
            q.exec(QStringLiteral("SELECT count(*) FROM operazioni WHERE pratica NOT IN (SELECT id FROM pratiche)")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
        // Every practice told as committed is there (synchronous=FULL).
        for (const QString& id : std::as_const(scritte))
            QVERIFY2(a.leggi(id).has_value(), qPrintable(id));
    }
}

int main(int argc, char** argv)
{
    if (argc > 4 && std::strcmp(argv[1], "--scrivi") == 0) {
        QCoreApplication app(argc, argv);
        return scrivi(argc, argv);
    }
    if (argc > 2 && std::strcmp(argv[1], "--senza-fine") == 0) {
        QCoreApplication app(argc, argv);
        return senzaFine(argv);
    }
    QCoreApplication app(argc, argv);
    TestConcorrenza prova;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prova, argc, argv);
}

#include "test_concorrenza.moc"
