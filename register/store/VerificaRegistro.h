#pragma once
// The register's part of the installation check (numerella --controlla): whether the PC's store can be
// opened and written, and whether the school's server answers with the configured role and lets it add a
// practice (in a transaction that is rolled back, so nothing stays). One Italian line per finding.
#include "register/PraticaRegistrata.h"

#include <QList>
#include <QString>

namespace numerella {

struct RigaVerifica
{
    QString testo;
    bool guasto = false; // a fault: the check ends with status 1
};

QList<RigaVerifica> verificaRegistro(const ConfigurazioneRegistro& configurazione);

} // namespace numerella
