#pragma once
// Qt's own texts (the text boxes' context menus, the standard dialogs, the command line's help) in Italian,
// as every text of the program is, whatever the machine's locale.

namespace numerella {

// Installs Qt's Italian translations (qtbase_it, from Qt's translations folder) into the running application.
// Call it once the application object exists and before any text of Qt is made. False when they are not found:
// Qt then speaks English.
bool caricaTraduzioniQt();

} // namespace numerella
