#include "platform/FiliLasciati.h"

#include <QList>
#include <QMutex>
#include <QPointer>

#include <utility>

namespace numerella::fili {

namespace {

struct Filo
{
    QPointer<QThread> filo;
    std::function<void()> congedo; // empty for a thread its owner destroys
};

// On the heap and never freed: a thread still running when the program ends keeps what it touches.
QMutex g_mutex;
QList<Filo>* g_fili = nullptr; // under g_mutex

QList<Filo>& fili()
{
    if (!g_fili)
        g_fili = new QList<Filo>;
    return *g_fili;
}

// Takes out the threads gone and those let go that have ended; their congedi are run by the caller, outside
// the lock.
QList<Filo> raccogli()
{
    QList<Filo> congedi;
    QMutexLocker chiave(&g_mutex);
    QList<Filo> restano;
    for (Filo& f : fili()) {
        if (!f.filo)
            continue;
        if (f.congedo && f.filo->isFinished())
            congedi.append(std::move(f));
        else
            restano.append(std::move(f));
    }
    fili().swap(restano);
    return congedi;
}

void congeda()
{
    // Each after its thread's own end: wait() returns at once, and makes sure the thread has let go of all.
    for (const Filo& f : raccogli()) {
        f.filo->wait();
        f.congedo();
    }
}

} // namespace

void conta(QThread* filo)
{
    congeda();
    QMutexLocker chiave(&g_mutex);
    fili().append(Filo{filo, {}});
}

void lascia(QThread* filo, std::function<void()> congedo)
{
    congeda();
    QMutexLocker chiave(&g_mutex);
    fili().append(Filo{filo, std::move(congedo)});
}

bool attendiTutti(QDeadlineTimer scadenza)
{
    QList<QPointer<QThread>> tutti;
    {
        QMutexLocker chiave(&g_mutex);
        for (const Filo& f : std::as_const(fili()))
            tutti.append(f.filo);
    }
    bool finiti = true;
    for (const QPointer<QThread>& filo : std::as_const(tutti))
        if (filo && !filo->wait(scadenza)) {
            finiti = false;
            break;
        }
    congeda();
    return finiti;
}

int vivi()
{
    congeda();
    QMutexLocker chiave(&g_mutex);
    return int(fili().size());
}

} // namespace numerella::fili
