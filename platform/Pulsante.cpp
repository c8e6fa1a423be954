#include "platform/Pulsante.h"

#include "platform/Aspetto.h"
#include "platform/Lettore.h"

#include <QKeyEvent>
#include <QPalette>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <vector>

namespace numerella {

namespace {

// The style keeps a button's pictures in the process's picture cache under a key made of its state, size
// and palette identity; every widget's palette is a copy of its own, so each new window's buttons made
// new keys, which the cache kept: some bytes a window, for as long as the program ran. A palette equal to one already
// drawn with is drawn as that one; the looks of a program are few, so the set is small and bounded: beyond it, a button
// is drawn with its own palette.
constexpr std::size_t kTavolozzeCondivise = 64;

QPalette tavolozzaCondivisa(const QPalette& propria)
{
    static std::vector<QPalette> condivise;
    for (QPalette c : condivise)
        if (c == propria) {
            c.setCurrentColorGroup(propria.currentColorGroup()); // not part of the identity
            return c;
        }
    if (condivise.size() < kTavolozzeCondivise)
        condivise.push_back(propria);
    return propria;
}

} // namespace

Pulsante::Pulsante(const QString& nome, const QString& testo, QWidget* genitore) : QPushButton(testo, genitore)
{
    setObjectName(nome);
    // A button with a caption is read by its caption, a caption spelled letter by letter by its words; one
    // without a caption gets its name.
    if (testo.isEmpty())
        setAccessibleName(nome);
    else
        setAccessibleName(paroleLette(testo));
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
}

void Pulsante::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(e);
}

void Pulsante::paintEvent(QPaintEvent*)
{
    QStylePainter pittore(this);
    QStyleOptionButton opzione;
    initStyleOption(&opzione);
    opzione.palette = tavolozzaCondivisa(opzione.palette);
    pittore.drawControl(QStyle::CE_PushButton, opzione);
}

Pulsante* nuovoPulsante(QWidget* genitore, const QString& nome, const QString& testo, const QFont& font,
                        const QColor& sfondo, bool mano)
{
    auto* p = new Pulsante(nome, testo, genitore);
    p->setFont(font);
    coloraSfondo(p, sfondo);
    if (mano)
        cursoreMano(p);
    return p;
}

} // namespace numerella
