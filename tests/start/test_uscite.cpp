// The background window, the grading-scale window, the information program and every exit of the start
// window, with and without the exercise window open.
#include "Ambiente.h"
#include "EsercizioOsservato.h"
#include "platform/Aspetto.h"
#include "platform/ServiziQt.h"
#include "windows/start/FrmInizio.h"
#include "windows/start/FrmValutazione.h"
#include "windows/start/frmSfondo.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

using namespace numerella;
using numerella::prova::EsercizioOsservato;

class TestUscite : public QObject
{
    Q_OBJECT
    std::unique_ptr<prova::Ambiente> env;

    // Null when no window of that name is loaded.
    Finestra* caricata(const char* nome) const { return env->finestre.caricata(QString::fromLatin1(nome)); }
    QStringList caricate() const
    {
        // Sorting makes the comparisons independent of load order. The sort is case-sensitive, so
        // "FrmInizio" comes before "frmSfondo".
        QStringList nomi = env->finestre.caricate();
        nomi.sort();
        return nomi;
    }
    // diInizio dereferences this directly, so it needs the start window to be loaded.
    FrmInizio* inizio() const { return qobject_cast<FrmInizio*>(caricata("FrmInizio")); }
    template <class W = QWidget> W* diInizio(const char* nome) const
    {
        return inizio()->findChild<W*>(QString::fromLatin1(nome));
    }
    // A name confirmed with Return, then Command1, opens the exercise window under the name
    // FrmOperativoMeno.
    void apriEsercizio()
    {
        QTest::keyClicks(diInizio<QLineEdit>("txtNome"), "Ugo");
        QTest::keyClick(diInizio<QLineEdit>("txtNome"), Qt::Key_Return);
        diInizio<QPushButton>("Command1")->click();
        QVERIFY(caricata("FrmOperativoMeno"));
    }

private slots:
    void initTestCase() { preparaApplicazione(); }

    void init()
    {
        env = std::make_unique<prova::Ambiente>();
        env->registra<frmSfondo>(QStringLiteral("frmSfondo"));
        env->registra<FrmInizio>(QStringLiteral("FrmInizio"));
        env->registra<FrmValutazione>(QStringLiteral("FrmValutazione"));
        // The exercise name is bound to EsercizioOsservato, so exits can be checked with that
        // window open.
        env->registra<EsercizioOsservato>(QStringLiteral("FrmOperativoMeno"));
        // Each test starts with the background and start windows loaded.
        env->finestre.carica(QStringLiteral("frmSfondo"));
    }

    void cleanup()
    {
        QCOMPARE(env->messaggi.problemi(), QString());
        env.reset();
    }

    void avvio()
    {
        QCOMPARE(caricate(), (QStringList{"FrmInizio", "frmSfondo"}));
        Finestra* sfondo = caricata("frmSfondo");
        QVERIFY(sfondo->isVisible());
        QVERIFY(sfondo->windowState() & Qt::WindowMaximized);
        QVERIFY(sfondo->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(sfondo->palette().color(QPalette::Window), QColor(192, 255, 192));
        QVERIFY(inizio()->isVisible());
        // Nothing else is touched at start-up.
        QVERIFY(env->stampanti.documenti.isEmpty());
        QVERIFY(env->suono.suonati.empty());
    }

    void clicSulloSfondo_data()
    {
        QTest::addColumn<bool>("doppio");
        QTest::addRow("click") << false;
        QTest::addRow("double click") << true;
    }
    void clicSulloSfondo()
    {
        QFETCH(bool, doppio);
        Finestra* sfondo = caricata("frmSfondo");
        // Waits for the window to be exposed so that the mouse events land. The start window is
        // hidden first, so the click is what makes it visible again.
        QVERIFY(QTest::qWaitForWindowExposed(sfondo));
        inizio()->hide();
        if (doppio)
            QTest::mouseDClick(sfondo, Qt::LeftButton, {}, QPoint(5, 5));
        else
            QTest::mouseClick(sfondo, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(inizio()->isVisible());
    }

    void uscite_data()
    {
        QTest::addColumn<QString>("uscita");
        QTest::addColumn<bool>("conEsercizio");
        for (bool conEsercizio : {false, true}) {
            const char* quando = conEsercizio ? "exercise open" : "alone";
            // Five exits times two states give ten rows.
            for (const char* uscita : {"cmdFine", "Command9", "mnuEsci", "close box", "unload"})
                QTest::addRow("%s, %s", uscita, quando) << QString::fromLatin1(uscita) << conEsercizio;
        }
    }
    void uscite()
    {
        QFETCH(QString, uscita);
        QFETCH(bool, conEsercizio);
        // Command9 is clicked alone only after a name and cmdAvanti, while the other exits are
        // used straight away.
        if (conEsercizio)
            apriEsercizio();
        else if (uscita == "Command9") {
            QTest::keyClicks(diInizio<QLineEdit>("txtNome"), "Ugo");
            diInizio<QPushButton>("cmdAvanti")->click();
        }
        if (uscita == "mnuEsci")
            diInizio<QAction>("mnuEsci")->trigger();
        else if (uscita == "close box")
            inizio()->close();
        else if (uscita == "unload")
            env->finestre.scarica(QStringLiteral("FrmInizio"));
        else
            diInizio<QPushButton>(qPrintable(uscita))->click();

        // With no exercise open, each exit unloads every window, and the program is terminated
        // exactly once.
        if (!conEsercizio) {
            QVERIFY(caricate().isEmpty());
            QCOMPARE(env->terminazione.senzaFinestre, 1);
            return;
        }
        // The exercise window stays open and usable; the program ends when it is closed.
        QCOMPARE(caricate(), QStringList{"FrmOperativoMeno"});
        // With the exercise open, nothing terminates until that window is closed, and no immediate
        // termination is recorded.
        QCOMPARE(env->terminazione.senzaFinestre, 0);
        Finestra* esercizio = caricata("FrmOperativoMeno");
        QVERIFY(esercizio->isVisible() && esercizio->isEnabled());
        esercizio->close();
        QVERIFY(caricate().isEmpty());
        QCOMPARE(env->terminazione.senzaFinestre, 1);
        QCOMPARE(env->terminazione.subito, 0);
    }

    void scalaDiValutazione()
    {
        QAction* menu = diInizio<QAction>("mnuValutazione");
        QCOMPARE(menu->text(), QStringLiteral("Scala di valutazione"));
        menu->trigger();
        // The QPointer turns null once the window is deleted, which is checked further down.
        QPointer<Finestra> scala = caricata("FrmValutazione");
        QVERIFY(scala && scala->isVisible());
        // A second trigger reuses the loaded window instead of opening another.
        menu->trigger();
        QCOMPARE(caricata("FrmValutazione"), scala.data());
        QCOMPARE(scala->windowTitle(), QStringLiteral("SCALA  DI  VALUTAZIONE"));
        QCOMPARE(geometriaTwips(scala->area()).size(), QSize(7215, 4620));
        QVERIFY(QTest::qWaitForWindowExposed(scala));

        // Clicks on a line of the scale, inside a frame and on the note below leave it open.
        QTest::mouseClick(scala->findChild<QLabel*>("Label6"), Qt::LeftButton);
        QTest::mouseClick(scala->findChild<QWidget*>("Frame2"), Qt::LeftButton, {}, QPoint(3, 3));
        QTest::mouseClick(scala->findChild<QWidget*>("Label10"), Qt::LeftButton);
        QVERIFY(caricata("FrmValutazione"));
        // A click on the bare margin closes it; the menu opens it afresh.
        QTest::mouseClick(scala->area(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!caricata("FrmValutazione"));
        // Deletes the unloaded windows, so the QPointer being null then shows the closed scale was
        // really destroyed.
        prova::Ambiente::eliminaScaricate();
        QVERIFY(!scala);
        menu->trigger();
        QVERIFY(caricata("FrmValutazione"));
        caricata("FrmValutazione")->close();
        QVERIFY(!caricata("FrmValutazione"));
        QCOMPARE(caricate(), (QStringList{"FrmInizio", "frmSfondo"}));
    }

    void programmaInformativo_data()
    {
        QTest::addColumn<bool>("trovato");
        QTest::addRow("started") << true;
        QTest::addRow("missing") << false;
    }
    void programmaInformativo()
    {
        QFETCH(bool, trovato);
        env->avviatore.riesce = trovato;
        // In the missing case, each of the two triggers must show one "File mancante" message
        // answered with Ok. Both launch attempts are recorded either way.
        if (!trovato) {
            env->messaggi.aspetta(QStringLiteral("File mancante"), Messaggi::SoloOk, QString(), Messaggi::Ok);
            env->messaggi.aspetta(QStringLiteral("File mancante"), Messaggi::SoloOk, QString(), Messaggi::Ok);
        }
        diInizio<QAction>("mnuInfo")->trigger();
        diInizio<QAction>("mnuInfo")->trigger();
        QCOMPARE(env->avviatore.avviati, (QStringList{"www.exe", "www.exe"}));
        QCOMPARE(caricate(), (QStringList{"FrmInizio", "frmSfondo"}));
    }
};

QTEST_MAIN(TestUscite)
#include "test_uscite.moc"
