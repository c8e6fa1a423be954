#pragma once
// A button that paints its own background colour and is pressed by Enter while it has the focus.
// Buttons that look alike are drawn with one shared palette, so that the style's cached pictures of them
// (kept under a key that holds the palette's identity) serve every window that shows them again.
#include <QPushButton>

namespace numerella {

class Pulsante : public QPushButton
{
    Q_OBJECT
public:
    Pulsante(const QString& nome, const QString& testo, QWidget* genitore);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};

// A button with its font and background colour, showing the pointing hand while the mouse is over it
// unless mano is false.
Pulsante* nuovoPulsante(QWidget* genitore, const QString& nome, const QString& testo, const QFont& font,
                        const QColor& sfondo, bool mano = true);

} // namespace numerella
