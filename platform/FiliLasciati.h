#pragma once
// Worker threads let go without waiting for them: the register's writer, the teacher's reader and the voice
// each run on a thread that may be held by something slow (a server that does not answer, a speech service
// being started) when its owner goes. The owner then lets it go: it ends by itself once that is over, and is
// kept here until then, with what it touches, so that nothing it uses is destroyed under it. A program waits
// for them at its end as long as it chooses (attendiTutti), or not at all.
#include <QDeadlineTimer>
#include <QThread>

#include <functional>

namespace numerella::fili {

// Counts `filo`, which its owner destroys once it has ended (in the thread that calls vivi() and
// attendiTutti()), among the threads alive until then.
void conta(QThread* filo);
// Takes over `filo`, already told to end: `congedo` destroys it and what it touches once it has ended, in
// the thread that next finds it ended (lascia, attendiTutti or vivi). One that never ends is kept to the
// process's end.
void lascia(QThread* filo, std::function<void()> congedo);
// Waits until `scadenza` for every thread counted or let go; false when one is still at work then, which is
// then left to end by itself.
bool attendiTutti(QDeadlineTimer scadenza);
// The threads counted or let go that are still alive (one counted lives until its owner destroys it).
int vivi();

} // namespace numerella::fili
