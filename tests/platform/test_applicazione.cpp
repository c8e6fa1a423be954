// A fault in an event handler does not end the program: the application object catches what escapes,
// tells the pupil in Italian, writes the details on standard error, and events go on being handled.
#include "FakePlatform.h"
#include "platform/Applicazione.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <stdexcept>

using namespace numerella;
using namespace numerella::prova;

class TestApplicazione : public QObject
{
    Q_OBJECT

private slots:
    void unGuastoNonFermaIlProgramma_data()
    {
        QTest::addColumn<bool>("standard");
        QTest::addRow("std::out_of_range") << true;
        QTest::addRow("eccezione di altro tipo") << false;
    }
    void unGuastoNonFermaIlProgramma()
    {
        QFETCH(bool, standard);
        auto* app = static_cast<Applicazione*>(QCoreApplication::instance());
        MessaggiFinti messaggi;
        app->impostaMessaggi(&messaggi);

        QWidget finestra;
        auto* guasto = new QPushButton(QStringLiteral("guasto"), &finestra);
        guasto->setObjectName(QStringLiteral("guasto"));
        auto* sano = new QPushButton(QStringLiteral("sano"), &finestra);
        sano->move(0, 40);
        int premuti = 0;
        connect(guasto, &QPushButton::clicked, this, [standard] {
            if (standard)
                throw std::out_of_range("slot 46 of the log");
            throw 7;
        });
        connect(sano, &QPushButton::clicked, this, [&premuti] { ++premuti; });
        finestra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&finestra));

        const QString avviso = QString::fromUtf8(kErroreImprevisto);
        messaggi.aspetta(avviso, Messaggi::SoloOk, {}, Messaggi::Ok);
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(standard ? "QPushButton \"guasto\".*slot 46 of the log"
                                                                        : "QPushButton \"guasto\".*unknown type"));
        QTest::mouseClick(guasto, Qt::LeftButton);
        QCOMPARE(messaggi.problemi(), QString());

        // The program goes on: the next event is handled as usual.
        QTest::mouseClick(sano, Qt::LeftButton);
        QCOMPARE(premuti, 1);
        app->impostaMessaggi(nullptr);
    }

    // SIGTERM and SIGHUP leave the event loop: what follows the loop in main still runs.
    void unSegnaleEsceDalCiclo_data()
    {
        QTest::addColumn<int>("segnale");
        QTest::addRow("SIGTERM") << SIGTERM;
        QTest::addRow("SIGHUP") << SIGHUP;
    }
    void unSegnaleEsceDalCiclo()
    {
        QFETCH(int, segnale);
        auto* app = static_cast<Applicazione*>(QCoreApplication::instance());
        app->esciSuSegnale();
        app->esciSuSegnale(); // a second call changes nothing
        QTimer::singleShot(0, this, [segnale] { std::raise(segnale); });
        // The loop ends with the signal; without it, the guard ends it with an error after a minute.
        QTimer guardia;
        guardia.setSingleShot(true);
        connect(&guardia, &QTimer::timeout, this, [] { QCoreApplication::exit(3); });
        guardia.start(60000);
        QCOMPARE(QCoreApplication::exec(), 0);
    }
};

int main(int argc, char** argv)
{
    Applicazione app(argc, argv);
    TestApplicazione prova;
    return QTest::qExec(&prova, argc, argv);
}

#include "test_applicazione.moc"
