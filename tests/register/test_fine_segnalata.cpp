// SIGTERM and SIGHUP (the desktop's logout or shutdown, a closed terminal) end the program cleanly through
// Applicazione::esciSuSegnale: every event loop is left, a modal box's too, and the end runs as after the
// last window: the practice under way reaches the register as unfinished and is written before the process
// exits.
#include "FakeCore.h"
#include "FakePlatform.h"
#include "ProgrammaFiglio.h"
#include "core/Pratica.h"
#include "core/Scelte.h"
#include "platform/Applicazione.h"
#include "platform/Impostazioni.h"
#include "platform/RegistroRisultati.h"
#include "register/store/ArchivioLocale.h"

#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include <cstring>

using namespace numerella;
using namespace numerella::prova;

namespace {

// The answers the child gives: the second is wrong.
constexpr int kRisposte = 3;
constexpr int kEsatte = 2;

// --programma: the program's start and end as app/main.cpp has them, with fakes for the clock, the random
// source and the sound; the pupil's answers are given through the practice's own functions.
int programma(int argc, char** argv)
{
    Applicazione app(argc, argv);
    PraticaFinta finta;
    const Impostazioni impostazioni = leggiImpostazioni();
    const auto registro = RegistroRisultati::daImpostazioni(impostazioni, QStringLiteral(NUMERELLA_MODULO_REGISTRO));
    if (registro)
        finta.pratica.aggiungiOsservatore(*registro);
    // The next question is on screen, unanswered, when the session ends.
    finta.gioca("Interrotta", kFasce[1], kModi[0], kRisposte, 3, [](int n) { return n == 2; });

    app.esciSuSegnale();
    // Ready once the loop runs: the signal is then read by the loop itself.
    ProgrammaFiglio::diPronto(app);
    const int esito = app.exec();
    finta.pratica.termina();
    if (registro)
        registro->termina();
    return esito;
}

// A window that refuses to close, as the program's windows do (their close box asks the window manager).
class Ostinata : public QWidget
{
protected:
    void closeEvent(QCloseEvent* e) override { e->ignore(); }
};

} // namespace

class TestFineSegnalata : public QObject
{
    Q_OBJECT

private slots:
    void segnali_data()
    {
        QTest::addColumn<int>("segnale");
        QTest::addRow("SIGTERM") << SIGTERM;
        QTest::addRow("SIGHUP") << SIGHUP;
    }

    // A modal box's own loop inside the program's loop, over a window that refuses to close: the signal
    // leaves both loops.
    void anchedentroUnaFinestraModale_data() { segnali_data(); }
    void anchedentroUnaFinestraModale()
    {
        QFETCH(int, segnale);
        auto* app = static_cast<Applicazione*>(QCoreApplication::instance());
        app->esciSuSegnale();
        Ostinata finestra;
        finestra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&finestra));
        bool internoFinito = false;
        QTimer::singleShot(0, this, [&] {
            QEventLoop box;
            QTimer::singleShot(0, &box, [segnale] { std::raise(segnale); });
            box.exec();
            internoFinito = true;
        });
        QTimer guardia;
        guardia.setSingleShot(true);
        connect(&guardia, &QTimer::timeout, this, [] { QCoreApplication::exit(99); });
        guardia.start(60000);
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(internoFinito);
    }

    // The program with the register on, ended by the signal in the middle of a practice: the practice is
    // in the store once, unfinished, with the answers given.
    void duranteUnaPraticaLasciaUnaIncompiuta_data() { segnali_data(); }
    void duranteUnaPraticaLasciaUnaIncompiuta()
    {
        QFETCH(int, segnale);
        QTemporaryDir cartella;
        QVERIFY(cartella.isValid());
        ProgrammaFiglio figlio(cartella.path());
        QVERIFY2(figlio.avvia(), "the child never said it was ready");
        QProcess& p = figlio.processo();
        QCOMPARE(::kill(pid_t(p.processId()), segnale), 0);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);

        ArchivioLocale a;
        QVERIFY(a.apri(figlio.archivio()));
        QSqlQuery q(a.connessione());
        QVERIFY(q.exec(QStringLiteral("SELECT id, nome, fascia, modo, completa, risposte, esatte FROM pratiche")));
        QVERIFY(q.next());
        const QString id = q.value(0).toString();
        QCOMPARE(q.value(1).toString(), QStringLiteral("Interrotta"));
        QCOMPARE(q.value(2).toInt(), int(kFasce[1].codice));
        QCOMPARE(q.value(3).toString(), QString::fromUtf8(kModi[0].voce));
        QCOMPARE(q.value(4).toInt(), 0);
        QCOMPARE(q.value(5).toInt(), kRisposte);
        QCOMPARE(q.value(6).toInt(), kEsatte);
        QVERIFY(!q.next());

        // The operations answered, in order, with their verdicts; the question left unanswered is not one.
        QVERIFY(q.prepare(QStringLiteral("SELECT numero, esatta, attesa, data FROM operazioni WHERE pratica = ? "
                                         "ORDER BY numero")));
        q.addBindValue(id);
        QVERIFY(q.exec());
        for (int n = 1; n <= kRisposte; ++n) {
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), n);
            QCOMPARE(q.value(1).toInt(), n == 2 ? 0 : 1);
            const QString attesa = q.value(2).toString();
            QCOMPARE(q.value(3).toString(), n == 2 ? attesa + QStringLiteral("1") : attesa);
        }
        QVERIFY(!q.next());
    }
};

int main(int argc, char** argv)
{
    if (ProgrammaFiglio::eIlProgramma(argc, argv))
        return programma(argc, argv);
    Applicazione app(argc, argv);
    TestFineSegnalata prova;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prova, argc, argv);
}

#include "test_fine_segnalata.moc"
