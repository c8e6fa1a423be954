/*
 * Helpers shared by the windows. They place widgets in twips, singly or as named children of a
 * container, and convert colours to and from a long packed as r + 256 g + 65536 b. They also set
 * palette colours, fonts and labels, give focus only where it can be taken, and turn an SVG
 * resource or an embedded pixel table into an image, including the hand cursor built from one.
 */
#include "platform/Aspetto.h"

#include "platform/Lettore.h"

#include "assets/ImmaginiFisse.h"

#include <QAbstractButton>
#include <QCursor>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QWidget>

namespace numerella {

QRect geometriaTwips(const QWidget* w)
{
    const QRect g = w->geometry();
    // Each of the four pixel values is converted on its own with twips.
    return {twips(g.x()), twips(g.y()), twips(g.width()), twips(g.height())};
}

void disponi(QWidget* w, int sinistra, int alto, int larghezza, int altezza)
{
    w->setGeometry(rettangoloTwips(sinistra, alto, larghezza, altezza));
}

void disponi(QWidget* contenitore, std::initializer_list<Posto> posti)
{
    for (const Posto& p : posti) {
        // Children are found by object name: a missing one trips the assertion in debug builds and
        // is skipped otherwise.
        auto* w = contenitore->findChild<QWidget*>(QString::fromLatin1(p.nome));
        Q_ASSERT_X(w, "disponi", p.nome);
        if (w)
            disponi(w, p.sinistra, p.alto, p.larghezza, p.altezza);
    }
}

long coloreImpacchettato(const QColor& c)
{
    // For example (255, 128, 0) packs to 255 + 32768 = 33023, and coloreDaImpacchettato takes
    // 33023 back to 255, 128 and 0 through its masks and shifts.
    return c.red() + 256L * c.green() + 65536L * c.blue();
}

QColor coloreDaImpacchettato(long valore)
{
    return QColor(int(valore & 0xff), int((valore >> 8) & 0xff), int((valore >> 16) & 0xff));
}

void coloraSfondo(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Button, c);
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
    // Buttons and line edits paint their own background from the Button and Base roles, so only
    // other widgets are made to fill with Window.
    if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QLineEdit*>(w))
        w->setAutoFillBackground(true);
}

void coloraTesto(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::ButtonText, c);
    p.setColor(QPalette::Text, c);
    w->setPalette(p);
}

void rendiTrasparente(QWidget* w)
{
    w->setAutoFillBackground(false);
    w->setAttribute(Qt::WA_TranslucentBackground, false);
}

QFont fontDi(const QString& famiglia, double punti, bool grassetto)
{
    QFont f(famiglia);
    f.setPointSizeF(punti);
    f.setBold(grassetto);
    return f;
}

QFont arial(double punti, bool grassetto)
{
    return fontDi(QStringLiteral("Arial"), punti, grassetto);
}

QLabel* nuovaEtichetta(QWidget* genitore, const QString& nome, const QString& testo, const StileEtichetta& stile)
{
    auto* l = new QLabel(genitore);
    l->setObjectName(nome);
    mostraTesto(l, testo);
    // The plain-text format makes markup-like text show literally.
    l->setTextFormat(Qt::PlainText);
    if (stile.font)
        l->setFont(*stile.font);
    if (stile.colore)
        coloraTesto(l, *stile.colore);
    if (stile.trasparente)
        rendiTrasparente(l);
    if (stile.allineamento)
        l->setAlignment(*stile.allineamento);
    l->setWordWrap(stile.aCapo);
    // A screen reader reads a label by the text it shows, kept up to date by Qt as the text changes; what
    // the label is goes in its description. A fixed name would hide every later text.
    if (!stile.descrizione.isEmpty())
        l->setAccessibleDescription(stile.descrizione);
    return l;
}

void daiFuoco(QWidget* w)
{
    // Focus is given only to a widget that is shown, enabled and visible within its window; in any
    // other case the call does nothing.
    if (!w || w->isHidden() || !w->isEnabled() || !w->isVisibleTo(w->window()))
        return;
    w->setFocus(Qt::OtherFocusReason);
}

QPixmap immagineSvg(const QString& risorsa, int lato)
{
    QSvgRenderer disegno(risorsa);
    // A resource that cannot be read gives a null pixmap.
    if (!disegno.isValid())
        return {};
    QPixmap immagine(lato, lato);
    immagine.fill(Qt::transparent);
    QPainter pittore(&immagine);
    // The drawing is rendered over the whole pixmap, so it is scaled to a square of side lato on a
    // transparent fill.
    disegno.render(&pittore);
    return immagine;
}

QImage immagineIncorporata(const char* nome, int lato)
{
    const ImmagineFissa* fissa = numerella::immagineFissa(nome, lato);
    if (!fissa)
        return {};
    // The QImage wraps the table's pixels without copying them and reads that memory directly.
    return QImage(reinterpret_cast<const uchar*>(fissa->pixel), lato, lato, QImage::Format_ARGB32_Premultiplied);
}

void cursoreMano(QWidget* w)
{
    // Built once on first use, with its hot spot at (10, 1); without the embedded picture it falls
    // back to the standard pointing hand.
    static const QCursor mano = [] {
        const QImage immagine = immagineIncorporata("mano", 32);
        return immagine.isNull() ? QCursor(Qt::PointingHandCursor) : QCursor(QPixmap::fromImage(immagine), 10, 1);
    }();
    w->setCursor(mano);
}

} // namespace numerella
