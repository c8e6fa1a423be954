/*
 * Registers the six window types with the window manager passed in, one call each, so that later
 * calls such as mostra, scarica and caricata can name them by type.
 */
#include "windows/Finestre.h"

#include "windows/exercise/FrmOperativoMeno.h"
#include "windows/reports/FrmAttestato.h"
#include "windows/reports/FrmStampa.h"
#include "windows/start/FrmInizio.h"
#include "windows/start/FrmValutazione.h"
#include "windows/start/frmSfondo.h"

namespace numerella {

void dichiaraFinestre(GestoreFinestre& finestre)
{
    finestre.registra<frmSfondo>();
    finestre.registra<FrmInizio>();
    finestre.registra<FrmValutazione>();
    finestre.registra<FrmOperativoMeno>();
    finestre.registra<FrmStampa>();
    finestre.registra<FrmAttestato>();
}

} // namespace numerella
