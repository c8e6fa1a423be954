#pragma once
// The register's worker: a thread of its own with its own connections. A practice handed over is written
// to the PC's store first, then, when a server is set, sent to it from the outbox. What cannot be written
// (a folder without permission, a full disk) stays in memory and is tried again with growing pauses; a
// server that does not answer or refuses is tried again the same way, and at every start. Each fault is
// one line on standard error; the pupil is never told.
#include "register/PraticaRegistrata.h"

#include <memory>

namespace numerella {

// Pauses between tries: the first, doubled at each fault up to the last.
struct PauseRegistro
{
    int primaMs = 1000;
    int massimaMs = 5 * 60 * 1000;
};

// Starts the worker: it opens the store, deletes what is past conserva_giorni and sends what waits.
std::unique_ptr<ScrittoreRegistro> avviaScrittore(const ConfigurazioneRegistro& configurazione,
                                                  PauseRegistro pause = {});

} // namespace numerella
