#pragma once
// The register as the teacher's program knows it: the reads of register/reads/Letture.h, of the store the
// settings name. The program only calls them.
#include "platform/Impostazioni.h"
#include "register/reads/Letture.h"

#include <memory>

namespace numerella::docente {

using namespace numerella::letture;

// The reads of this PC's store ($XDG_DATA_HOME/numerella/registro.sqlite), not yet opened.
std::unique_ptr<Letture> registroLocale();
// The reads of the school's server as the settings name it, not yet opened.
std::unique_ptr<Letture> registroServer(const ImpostazioniServer& server);

// The fluency time in seconds, [fluenza] secondi of the settings (platform/Impostazioni.h: 3 by default).
double secondiFluenza();

} // namespace numerella::docente
