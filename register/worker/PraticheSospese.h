#pragma once
// Practices that the PC's store could not take before the program ended, set aside in a small file: beside
// the store, or, when that folder cannot be written either, in the user's runtime folder. The next start
// takes the files left for its store and writes what they hold into it.
#include "register/PraticaRegistrata.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace numerella {

struct PraticaSospesa
{
    PraticaRegistrata pratica; // ended (whole, finished or not)
    bool inviata = false;      // the server has it already: it is not put in the outbox again
};

// Writes them to a new file; its path, or an empty text (with the reason in `errore`) when neither folder
// could take it.
QString mettiDaParte(const QString& percorsoArchivio, const QList<PraticaSospesa>& pratiche, QString* errore);

// The files left for that store by earlier runs, each taken by this process (renamed, so that two programs
// starting together never take the same file). Read them with leggiSospese, remove them once written.
QStringList prendiSospese(const QString& percorsoArchivio);
// What a file holds; false when it cannot be read (it is then left where it is).
bool leggiSospese(const QString& file, QList<PraticaSospesa>* pratiche);

} // namespace numerella
