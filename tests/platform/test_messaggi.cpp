// The real message-box service on a real QMessageBox (offscreen): the answers it returns, and a Yes/No
// question that only its two buttons can answer.
#include "platform/Interfacce.h"
#include "platform/ServiziQt.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

using namespace numerella;

namespace {

using Azione = std::function<void(QMessageBox*, QStringList&)>;

QPushButton* pulsante(QMessageBox* box, const QString& testo)
{
    for (QAbstractButton* b : box->buttons())
        if (b->text() == testo)
            return qobject_cast<QPushButton*>(b);
    return nullptr;
}

} // namespace

class TestMessaggi : public QObject
{
    Q_OBJECT
    QStringList problemi;
    QString testoVisto;
    QString titoloVisto;
    QMessageBox::Icon iconaVista = QMessageBox::NoIcon;
    QStringList pulsantiVisti;
    QString lettoVisto; // the box's text as a screen reader reads it

    // Shows a box through the service and, once it is on the screen, runs azione on it. A box that the
    // action left open is answered with its first button, so a fault fails the test instead of hanging it.
    int mostraE(int stile, const Azione& azione, const QString& premessa = {})
    {
        QTimer::singleShot(0, this, [&] {
            QMessageBox* box = nullptr;
            const bool aperta = QTest::qWaitFor(
                [&] {
                    box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    return box && box->isVisible();
                },
                10000);
            if (!aperta) {
                problemi << QStringLiteral("no box was shown");
                return;
            }
            testoVisto = box->text();
            titoloVisto = box->windowTitle();
            iconaVista = box->icon();
            pulsantiVisti.clear();
            if (auto* testo = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
                lettoVisto = QAccessible::queryAccessibleInterface(testo)->text(QAccessible::Name);
            for (QAbstractButton* b : box->buttons())
                pulsantiVisti << b->text();
            azione(box, problemi);
            if (box->isVisible()) {
                problemi << QStringLiteral("the box is still open after the action");
                box->buttons().constFirst()->click();
            }
        });
        MessaggiQt messaggi;
        const QString testo = QStringLiteral("Prima riga") + QChar(13) + QStringLiteral("seconda riga");
        return premessa.isEmpty() ? messaggi.mostra(testo, stile, QStringLiteral("Titolo"))
                                  : messaggi.mostraDopo(premessa, testo, stile, QStringLiteral("Titolo"));
    }

private slots:
    void initTestCase() { preparaApplicazione(); }
    void init()
    {
        problemi.clear();
        testoVisto.clear();
        lettoVisto.clear();
    }

    void rispostaSiNo_data()
    {
        QTest::addColumn<QString>("premuto");
        QTest::addColumn<int>("risposta");
        QTest::addRow("Sì") << QStringLiteral("Sì") << int(Messaggi::Si);
        QTest::addRow("No") << QStringLiteral("No") << int(Messaggi::No);
    }
    // "Sì" answers 6 and "No" 7; Escape, a close request from the code and one from the window system
    // leave the question open.
    void rispostaSiNo()
    {
        QFETCH(QString, premuto);
        QFETCH(int, risposta);
        const int data = mostraE(Messaggi::SiNoInformazione, [&](QMessageBox* box, QStringList& p) {
            QTest::keyClick(box, Qt::Key_Escape);
            if (!box->isVisible())
                p << QStringLiteral("Escape closed the question");
            if (box->close())
                p << QStringLiteral("a close request was accepted");
            if (box->windowHandle())
                box->windowHandle()->close();
            QCoreApplication::processEvents();
            if (!box->isVisible())
                p << QStringLiteral("the window system closed the question");
            if (QPushButton* b = pulsante(box, premuto))
                b->click();
        });
        QCOMPARE(problemi, QStringList());
        QCOMPARE(data, risposta);
        QCOMPARE(pulsantiVisti.size(), 2);
        QVERIFY(pulsantiVisti.contains(QStringLiteral("Sì")) && pulsantiVisti.contains(QStringLiteral("No")));
        QCOMPARE(iconaVista, QMessageBox::Information);
        QCOMPARE(titoloVisto, QStringLiteral("Titolo"));
        QCOMPARE(testoVisto, QStringLiteral("Prima riga\nseconda riga"));
    }

    // A question left open when the program ends (a signal or FINE SESSIONE leaves every loop) answers
    // neither button: the caller runs the action of neither.
    void siNoLasciataDallaFine()
    {
        bool vista = false;
        int data = -1;
        // Inside the program's loop, as the program asks its questions.
        QTimer::singleShot(0, this, [&] {
            QTimer::singleShot(0, this, [&] {
                vista = QTest::qWaitFor(
                    [] {
                        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                        return box && box->isVisible();
                    },
                    10000);
                QCoreApplication::exit(0);
            });
            MessaggiQt messaggi;
            data = messaggi.mostra(QStringLiteral("Vuoi visualizzare le operazioni eseguite?"),
                                   Messaggi::SiNoInformazione, QStringLiteral("FINE ESERCITAZIONE"));
        });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(vista);
        QCOMPARE(data, int(Messaggi::Nessuna));
    }

    // A box shown after something a screen reader had no time to say reads that first, then its text; the
    // screen shows its text alone. Without it the box reads its text.
    void premessaPrimaDelTesto_data()
    {
        QTest::addColumn<int>("stile");
        QTest::addColumn<QString>("premessa");
        QTest::addColumn<QString>("letto");
        QTest::addRow("Sì/No") << int(Messaggi::SiNoInformazione) << QStringLiteral("Esatto.")
                               << QStringLiteral("Esatto. Prima riga\nseconda riga");
        QTest::addRow("OK") << int(Messaggi::SoloOk) << QStringLiteral("Errato.")
                            << QStringLiteral("Errato. Prima riga\nseconda riga");
        QTest::addRow("OK, nulla prima") << int(Messaggi::SoloOk) << QString()
                                         << QStringLiteral("Prima riga\nseconda riga");
    }
    void premessaPrimaDelTesto()
    {
        QFETCH(int, stile);
        QFETCH(QString, premessa);
        QFETCH(QString, letto);
        mostraE(
            stile, [](QMessageBox* box, QStringList&) { box->buttons().constFirst()->click(); }, premessa);
        QCOMPARE(problemi, QStringList());
        QCOMPARE(testoVisto, QStringLiteral("Prima riga\nseconda riga"));
        QCOMPARE(lettoVisto, letto);
    }

    void soloOk_data()
    {
        QTest::addColumn<int>("tasto");
        QTest::addRow("Escape") << int(Qt::Key_Escape);
        QTest::addRow("Invio") << int(Qt::Key_Return);
        QTest::addRow("Invio del tastierino") << int(Qt::Key_Enter);
    }
    // A box with one button keeps closing on Escape and Enter, and answers 1.
    void soloOk()
    {
        QFETCH(int, tasto);
        const int data =
            mostraE(Messaggi::SoloOk, [&](QMessageBox* box, QStringList&) { QTest::keyClick(box, Qt::Key(tasto)); });
        QCOMPARE(problemi, QStringList());
        QCOMPARE(data, int(Messaggi::Ok));
        QCOMPARE(pulsantiVisti.size(), 1);
        QCOMPARE(iconaVista, QMessageBox::NoIcon);
    }
};

QTEST_MAIN(TestMessaggi)
#include "test_messaggi.moc"
