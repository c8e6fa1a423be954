// Worker threads let go: kept and counted while they run, waited for within a deadline, and freed with what
// they touch once they have ended.
#include "platform/FiliLasciati.h"

#include <QSemaphore>
#include <QTest>

#include <atomic>

using namespace numerella;

class TestFiliLasciati : public QObject
{
    Q_OBJECT
private slots:
    void lasciatoFinitoLiberato();
    void contatoFinoAllaDistruzione();
};

// A thread held by slow work when it is let go: a short wait gives up on it, it stays counted, and once it
// ends its congedo frees it.
void TestFiliLasciati::lasciatoFinitoLiberato()
{
    QSemaphore via;
    std::atomic_bool liberato{false};
    QThread* filo = QThread::create([&via] { via.acquire(); });
    filo->start();
    const int prima = fili::vivi();
    fili::lascia(filo, [filo, &liberato] {
        QVERIFY(filo->isFinished());
        delete filo;
        liberato = true;
    });
    QCOMPARE(fili::vivi(), prima + 1);
    QVERIFY(!fili::attendiTutti(QDeadlineTimer(50)));
    QVERIFY(!liberato);
    via.release();
    QVERIFY(fili::attendiTutti(QDeadlineTimer(30000)));
    QVERIFY(liberato);
    QCOMPARE(fili::vivi(), prima);
}

// A thread counted is its owner's to destroy: waited for, but counted until then.
void TestFiliLasciati::contatoFinoAllaDistruzione()
{
    const int prima = fili::vivi();
    QThread* filo = QThread::create([] {});
    fili::conta(filo);
    filo->start();
    QVERIFY(fili::attendiTutti(QDeadlineTimer(30000)));
    QCOMPARE(fili::vivi(), prima + 1);
    delete filo;
    QCOMPARE(fili::vivi(), prima);
}

QTEST_GUILESS_MAIN(TestFiliLasciati)
#include "test_fili_lasciati.moc"
