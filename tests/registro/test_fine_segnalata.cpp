// SIGTERM and SIGHUP (the desktop's logout or shutdown, a closed terminal) end the program cleanly: every
// event loop is left, a modal box's too, and the end runs as after the last window: a practice under way
// reaches the register as unfinished and is written before the process exits.
#include "platform/FineSegnalata.h"
#include "platform/Impostazioni.h"
#include "platform/RegistroRisultati.h"
#include "register/ArchivioLocale.h"

#include <QEventLoop>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include <cstring>

using namespace numerella;

namespace {

// --programma: a program's end as app/main.cpp has it, with the practice's end played by hand.
int programma(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    FineSegnalata fine;
    Impostazioni imp;
    imp.registro.attivo = true;
    auto registro = RegistroRisultati::daImpostazioni(imp, QStringLiteral(NUMERELLA_MODULO_REGISTRO));
    registro->domandaMostrata(Modulo1{});
    std::printf("pronto\n");
    std::fflush(stdout);
    const int esito = app.exec();
    // What the practice's own end tells its listeners: the practice under way, unfinished.
    Resoconto r;
    r.nome = "Interrotta";
    r.fascia = 1;
    r.risposte = 1;
    r.operazioni.push_back({1, 2, 3, 1, "5", "5", true, 4, "1) 2 + 3 = 5"});
    registro->praticaIncompiuta(r);
    registro->termina();
    return esito == 0 && fine.segnale() != 0 ? 0 : 2;
}

} // namespace

class TestFineSegnalata : public QObject
{
    Q_OBJECT

private slots:
    void anchedentroUnaFinestraModale_data()
    {
        QTest::addColumn<int>("segnale");
        QTest::addRow("SIGTERM") << SIGTERM;
        QTest::addRow("SIGHUP") << SIGHUP;
    }

    void anchedentroUnaFinestraModale()
    {
        QFETCH(int, segnale);
        FineSegnalata fine;
        bool internoFinito = false;
        // A modal box's own loop inside the program's loop; the signal comes while the box is up.
        QTimer::singleShot(0, [&] {
            QEventLoop box;
            QTimer::singleShot(10, [&] { std::raise(segnale); });
            box.exec();
            internoFinito = true;
        });
        QTimer guardia;
        guardia.setSingleShot(true);
        connect(&guardia, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guardia.start(60000);
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(internoFinito);
        QCOMPARE(fine.segnale(), segnale);
    }

    void sigtermDuranteUnaPraticaLasciaUnaIncompiuta()
    {
        QTemporaryDir cartella;
        QProcess p;
        auto ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("XDG_DATA_HOME"), cartella.path());
        ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), cartella.filePath(QStringLiteral("config")));
        p.setProcessEnvironment(ambiente);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--programma")});
        QVERIFY(p.waitForStarted());
        while (!p.canReadLine())
            QVERIFY(p.waitForReadyRead(60000));
        QCOMPARE(p.readLine().trimmed(), QByteArray("pronto"));
        ::kill(pid_t(p.processId()), SIGTERM);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        ArchivioLocale a;
        QVERIFY(a.apri(cartella.filePath(QStringLiteral("numerella/registro.sqlite"))));
        QSqlQuery q(a.connessione());
        QVERIFY(
            q.exec(QStringLiteral("SELECT nome, completa, risposte, (SELECT count(*) FROM operazioni) FROM pratiche")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Interrotta"));
        QCOMPARE(q.value(1).toInt(), 0);
        QCOMPARE(q.value(2).toInt(), 1);
        QCOMPARE(q.value(3).toInt(), 1);
        QVERIFY(!q.next());
    }
};

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--programma") == 0)
        return programma(argc, argv);
    QCoreApplication app(argc, argv);
    TestFineSegnalata prova;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prova, argc, argv);
}

#include "test_fine_segnalata.moc"
