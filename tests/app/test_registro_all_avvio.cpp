// The pupil's program with the results register on: soon after it starts, with no question asked, its
// worker deletes what is older than conserva_giorni (and sends what waits), and the first window is not
// kept waiting for it.
#include "PraticheDiProva.h"
#include "register/store/ArchivioLocale.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using namespace numerella;

class TestRegistroAllAvvio : public QObject
{
    Q_OBJECT

private slots:
    void vecchieEliminatePrimaDiOgniDomanda()
    {
        QTemporaryDir cartella;
        QVERIFY(cartella.isValid());
        const QString file = cartella.filePath(QStringLiteral("dati/numerella/registro.sqlite"));
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        QVERIFY(QDir().mkpath(cartella.filePath(QStringLiteral("config/numerella"))));
        QFile conf(cartella.filePath(QStringLiteral("config/numerella/numerella.conf")));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write("[registro]\nattivo=true\nconserva_giorni=30\n");
        conf.close();
        {
            ArchivioLocale a;
            QVERIFY2(a.apri(file), qPrintable(a.errore()));
            PraticaRegistrata vecchia = prova::pratica(QStringLiteral("Vecchia"), 40);
            vecchia.inizio = QDateTime::currentDateTime().addDays(-400).toOffsetFromUtc(3600).toString(Qt::ISODate);
            vecchia.fine = vecchia.inizio;
            QVERIFY2(a.scrivi(vecchia), qPrintable(a.errore()));
        }
        // Read as the teacher's tools would, without the writer's checks at each look.
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lettura"));
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        QVERIFY(db.open());
        auto pratiche = [&] {
            QSqlQuery q(db);
            return q.exec(QStringLiteral("SELECT count(*) FROM pratiche")) && q.next() ? q.value(0).toInt() : -1;
        };
        QCOMPARE(pratiche(), 1);

        QProcess programma;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("XDG_DATA_HOME"), cartella.filePath(QStringLiteral("dati")));
        ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), cartella.filePath(QStringLiteral("config")));
        ambiente.insert(QStringLiteral("XDG_CONFIG_DIRS"), cartella.filePath(QStringLiteral("nessuna")));
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        programma.setProcessEnvironment(ambiente);
        programma.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        programma.start(QStringLiteral(NUMERELLA_PROGRAMMA), QStringList{});
        QVERIFY(programma.waitForStarted());
        // The start window waits for a name: no question is ever shown in this test.
        QTRY_COMPARE_WITH_TIMEOUT(pratiche(), 0, 30000);
        QCOMPARE(programma.state(), QProcess::Running);
        ::kill(pid_t(programma.processId()), SIGTERM);
        QVERIFY(programma.waitForFinished(30000));
        QCOMPARE(programma.exitStatus(), QProcess::NormalExit);
    }
};

QTEST_GUILESS_MAIN(TestRegistroAllAvvio)
#include "test_registro_all_avvio.moc"
