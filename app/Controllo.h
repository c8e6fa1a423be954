#pragma once
// The installation check (numerella --controlla), for a school's technician: whether the chime file is
// there, whether the modules load, which fonts the operations sheet and the certificate get, which settings
// files were read and, with the results register on, whether its module loads, the PC's store can be
// written and the school's server takes a practice. It prints what it found in Italian and opens no window.
#include <QString>
#include <QStringList>

#include <cstdio>

namespace numerella {

struct DaControllare
{
    QString suono;          // the chime file the program would play
    QString moduloSuono;    // the sound module
    QString moduloStampa;   // the printing module
    QString moduloRegistro; // the results register's module, checked when the settings turn it on
};

// Writes one line per finding to `uscita`; true when everything the program needs was found.
bool controllaInstallazione(const DaControllare& cosa, std::FILE* uscita);

} // namespace numerella
