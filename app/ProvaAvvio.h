#pragma once
// The start-up check of an installed copy: with NUMERELLA_PROVA_AVVIO set in the environment, the program
// waits for the first paint of its start window, writes that window's title, the chime file it would
// play and whether each of its modules loads to the standard output, and ends with status 0.
#include <QString>
#include <QStringList>

class QWidget;

namespace numerella {

inline constexpr const char* kVariabileProvaAvvio = "NUMERELLA_PROVA_AVVIO";

// Arms the check on the start window. False, with a message on the standard error, when the start
// window is not shown.
bool provaAvvio(QWidget* inizio, const QString& suono, const QStringList& moduli);

} // namespace numerella
