#pragma once
// The installation check (numerella --controlla), for a school's technician: whether the chime file is
// there, whether both modules load, and which fonts the operations sheet and the certificate get. It
// prints what it found in Italian and opens no window.
#include <QString>
#include <QStringList>

#include <cstdio>

namespace numerella {

struct DaControllare
{
    QString suono;        // the chime file the program would play
    QString moduloSuono;  // the sound module
    QString moduloStampa; // the printing module
};

// Writes one line per finding to `uscita`; true when everything the program needs was found.
bool controllaInstallazione(const DaControllare& cosa, std::FILE* uscita);

} // namespace numerella
