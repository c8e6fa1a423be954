#pragma once
// Which process holds a practice open: the computer, the boot, the process id and its start time, so that a
// process id used again by another program (or after a reboot) is not taken for the one that wrote.
#include <QString>

namespace numerella {

// This process's identity: "computer boot-id pid start-time".
QString identitaProcesso();
// False only when the process named is surely gone: on this computer, and either another boot or no process
// of that id and start time. A practice held by another computer's process is never taken for ended.
bool processoVivo(const QString& identita);

} // namespace numerella
