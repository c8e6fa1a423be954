// The repeat key: F5 asks for the question on screen again, in every step of an operation, wherever the
// focus is, and changes nothing the pupil sees; without anyone to answer it does nothing at all.
#include "BancoOperativo.h"
#include "platform/ServiziQt.h"

using namespace numerella;
using namespace numerella::prova;

class TestOperativoRipeti : public QObject
{
    Q_OBJECT
    std::unique_ptr<BancoOperativo> m_b;
    int m_richieste = 0;

    // F5 on the control that has the focus: one request, no beep, the window's picture unchanged.
    void premiF5(int attese)
    {
        BancoOperativo& b = *m_b;
        QWidget* fuoco = b.fuoco();
        QVERIFY(fuoco);
        // What earlier steps left to the event loop (a button shown, a layout) is done before the picture.
        QCoreApplication::processEvents();
        const QImage prima = b.f->grab().toImage();
        const QString testo = b.box()->text();
        QTest::keyClick(fuoco, Qt::Key_F5);
        QCOMPARE(m_richieste, attese);
        QCOMPARE(b.env.cicalino.beep_, 0);
        QCOMPARE(b.fuoco(), fuoco);
        QCOMPARE(b.box()->text(), testo);
        QCoreApplication::processEvents();
        QCOMPARE(b.f->grab().toImage(), prima);
    }

private slots:
    void initTestCase()
    {
        preparaApplicazione();
        // A caret that does not blink: the window's picture changes only when something on it does.
        QApplication::setCursorFlashTime(0);
    }
    void init()
    {
        m_richieste = 0;
        QVERIFY(apriBanco(m_b, {7, 12, 1}));
        m_b->env.servizi.ripetiDomanda = [this] { ++m_richieste; };
    }
    void cleanup() { QCOMPARE(chiudiBanco(m_b), QString()); }

    void inOgniPasso()
    {
        BancoOperativo& b = *m_b;
        premiF5(1); // the question, focus in the answer box
        QTest::keyClicks(b.box(), QStringLiteral("19"));
        premiF5(2); // an answer typed
        b.prepara({5, 5, 3});
        QTest::keyClick(b.box(), Qt::Key_Return);
        QCOMPARE(b.fuoco(), b.b("CmdOperazione"));
        premiF5(3); // judged, focus on "Nuova sottrazione": not pressed
        QCOMPARE(b.l("LblOperazione")->text(), QStringLiteral("1"));
    }

    void senzaAscolto()
    {
        BancoOperativo& b = *m_b;
        b.env.servizi.ripetiDomanda = nullptr;
        QCoreApplication::processEvents();
        const QImage prima = b.f->grab().toImage();
        QTest::keyClick(b.box(), Qt::Key_F5);
        QCoreApplication::processEvents();
        QCOMPARE(b.env.cicalino.beep_, 0);
        QCOMPARE(b.f->grab().toImage(), prima);
    }
};

QTEST_MAIN(TestOperativoRipeti)
#include "TestOperativoRipeti.moc"
