#pragma once
// A plain frame (a border, a box, a strip of controls) that a screen reader takes for a panel of its window.
// Qt gives a QFrame the role of a border, which AT-SPI calls a frame: the role of a top-level window. A
// screen reader then takes the frame for a window of its own, never active, and says nothing of a control
// focused inside it.
#include <QFrame>

namespace numerella {

class Cornice : public QFrame
{
    Q_OBJECT
public:
    explicit Cornice(QWidget* genitore);
};

} // namespace numerella
