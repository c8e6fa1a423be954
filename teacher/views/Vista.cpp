/*
 * The default print-out prints nothing and reports false.
 */
#include "teacher/views/Vista.h"

namespace numerella::docente {

bool Vista::stampa(FabbricaStampante&, Messaggi&)
{
    return false;
}

} // namespace numerella::docente
