/*
 * Builds the unopened reads of this PC's file or of the given server, and reads the fluency time
 * from the settings anew on each call.
 */
#include "teacher/data/Registro.h"

#include "platform/RegistroRisultati.h"

namespace numerella::docente {

std::unique_ptr<Letture> registroLocale()
{
    return std::make_unique<Letture>(percorsoArchivioPredefinito());
}

std::unique_ptr<Letture> registroServer(const ImpostazioniServer& server)
{
    return std::make_unique<Letture>(configurazioneServer(server));
}

double secondiFluenza()
{
    return leggiImpostazioni().fluenza.secondi;
}

} // namespace numerella::docente
