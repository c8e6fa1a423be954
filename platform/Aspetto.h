#pragma once
// Layout in twips (15 twips are one logical pixel), colours, fonts, focus and cursors, as the windows
// of the program use them.
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <initializer_list>
#include <optional>

class QLabel;
class QWidget;

namespace numerella {

inline constexpr int kTwipsPerPixel = 15;
inline int px(int twips)
{
    return twips / kTwipsPerPixel;
}
inline int twips(int pixel)
{
    return pixel * kTwipsPerPixel;
}
inline QRect rettangoloTwips(int sinistra, int alto, int larghezza, int altezza)
{
    return {px(sinistra), px(alto), px(larghezza), px(altezza)};
}
// A widget's place and size in twips, within its parent.
QRect geometriaTwips(const QWidget* w);

// One row of a layout table: a control's object name, its left and top edges and its size, in twips.
struct Posto
{
    const char* nome;
    int sinistra, alto, larghezza, altezza;
};
// Places the named descendants of contenitore as the table says.
void disponi(QWidget* contenitore, std::initializer_list<Posto> posti);
void disponi(QWidget* w, int sinistra, int alto, int larghezza, int altezza);

inline QColor rgb(int r, int g, int b)
{
    return QColor(r, g, b);
}
// The packed value r + 256 g + 65536 b, and back.
long coloreImpacchettato(const QColor& c);
QColor coloreDaImpacchettato(long valore);

// Background of a window, frame, label, button or text box. Labels and frames become opaque.
void coloraSfondo(QWidget* w, const QColor& c);
// Text colour of a label, button or text box.
void coloraTesto(QWidget* w, const QColor& c);
// A label that paints only its text.
void rendiTrasparente(QWidget* w);

// Arial, the design's font, also for its MS Sans Serif (on Linux both are Liberation Sans); any family by name.
QFont arial(double punti, bool grassetto = false);
QFont fontDi(const QString& famiglia, double punti, bool grassetto = false);

// How a label looks; every field left empty keeps what the label has of its own or inherits.
struct StileEtichetta
{
    std::optional<QFont> font;
    std::optional<QColor> colore; // text colour
    bool trasparente = false;     // paints only its text
    std::optional<Qt::Alignment> allineamento;
    QString descrizione; // what the label is ("Primo numero"), for screen readers
    bool aCapo = false;  // a caption wider than the label goes on to the next line
};
// A label with its object name and its caption as plain text. Its accessible name is the text it shows
// (never fixed), so a screen reader always reads what is on the screen; a caption spelled letter by letter
// is named by its words (platform/Lettore.h), and a label whose text changes takes it by mostraTesto.
QLabel* nuovaEtichetta(QWidget* genitore, const QString& nome, const QString& testo, const StileEtichetta& stile = {});

// Gives the focus to a control; a hidden or disabled control cannot take it and the request is ignored.
void daiFuoco(QWidget* w);
// One of the program's SVG pictures drawn on a transparent square of lato pixels (empty if it is missing).
QPixmap immagineSvg(const QString& risorsa, int lato);
// A picture drawn at build time (assets/ImmaginiFisse.h): `nome` at `lato` pixels, or a null image.
QImage immagineIncorporata(const char* nome, int lato);
// The pointing-hand cursor of the program's own artwork.
void cursoreMano(QWidget* w);

} // namespace numerella
