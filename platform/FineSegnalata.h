#pragma once
// The desktop ends the session (logout, shutdown) with SIGTERM, a closed terminal with SIGHUP: both are
// taken as a clean end of the program. The signal handler only writes a byte to a pipe; the event loop
// reads it and quits, so that the program's end runs as after its last window is closed (the practice
// left unfinished is told, the register finishes its writing).
#include <QObject>

class QSocketNotifier;

namespace numerella {

class FineSegnalata : public QObject
{
public:
    explicit FineSegnalata(QObject* genitore = nullptr);
    ~FineSegnalata() override;

    // The signal that arrived (SIGTERM or SIGHUP), 0 before one has.
    int segnale() const { return m_segnale; }

private:
    void leggi();

    QSocketNotifier* m_notificatore = nullptr;
    int m_segnale = 0;
};

} // namespace numerella
