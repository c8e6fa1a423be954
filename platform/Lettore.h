#pragma once
// What a screen reader says of a control beside what the screen shows of it.
#include <QString>

class QLabel;

namespace numerella {

// The words of a caption spelled with blanks between its letters ("N u o v a   s o t t r a z i o n e" is
// "Nuova sottrazione"), by which a screen reader names the control; empty for any other caption, which
// the control's own text names.
QString paroleLette(const QString& didascalia);

// Shows a text on a label and keeps its accessible name in step: the words of a spelled-out text, or the
// text itself as Qt reads it.
void mostraTesto(QLabel* etichetta, const QString& testo);

} // namespace numerella
