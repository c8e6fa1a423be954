/*
 * Builds the grading-scale window: two matching framed panels, one listing the marks 10 down to 5
 * with their words and one explaining when the certificate can be printed, and a note below them.
 * Panels and note keep their clicks to themselves, so a click closes the window only when it lands
 * on bare background.
 */
#include "windows/start/FrmValutazione.h"

#include "core/Valutazione.h"
#include "platform/Aspetto.h"
#include "platform/Cornice.h"
#include "platform/GestoreFinestre.h"

#include <QFrame>
#include <QLabel>
#include <iterator>

namespace numerella {

namespace {

// Both panels share this, so both get the same light background and both stop clicks from reaching
// the window.
QFrame* riquadro(const QString& nome, const QString& descrizione, QWidget* genitore)
{
    auto* f = new Cornice(genitore);
    f->setObjectName(nome);
    f->setAccessibleName(descrizione);
    coloraSfondo(f, rgb(128, 255, 255));
    // Its clicks stay inside it: only the bare window closes the scale.
    f->setAttribute(Qt::WA_NoMousePropagation);
    return f;
}

} // namespace

FrmValutazione::FrmValutazione(Servizi& servizi) : Finestra(servizi, kNome)
{
    // The title is set here, before the client area is sized and coloured.
    setWindowTitle(QStringLiteral("SCALA  DI  VALUTAZIONE"));
    impostaAreaClient(7215, 4620);
    coloraSfondo(area(), rgb(192, 255, 255));

    const QFont intestazione = arial(9.75, true);
    const QColor viola = rgb(128, 0, 128);
    const QFont voto = arial(12, true);
    const QColor blu = rgb(0, 0, 255);

    QFrame* Frame1 = riquadro(QStringLiteral("Frame1"), QStringLiteral("Scala di valutazione"), area());
    nuovaEtichetta(Frame1, QStringLiteral("Label9"), QStringLiteral("SCALA DI VALUTAZIONE"),
                   {.font = intestazione, .colore = viola, .trasparente = true});
    // One line for each passing grade, from 10 down to 5, with the certificate's word for it.
    const char* righe[] = {"Label1", "Label7", "Label6", "Label5", "Label3", "Label2"};
    for (int k = 0; k < int(std::size(righe)); ++k) {
        // k runs from 0 to 5, so v runs from 10 down to 5: Label1 shows 10, Label7 shows 9, and so
        // on down to Label2 with 5.
        const int v = 10 - k;
        // arg(v, 2) pads to two places, so a grade of 5 reads " 5/10 " and lines up with "10/10 ";
        // the word from giudizioDi is lower-cased.
        nuovaEtichetta(Frame1, QString::fromLatin1(righe[k]),
                       QStringLiteral("%1/10 ").arg(v, 2) + QString::fromStdString(giudizioDi(v)).toLower(),
                       {.font = voto, .colore = blu, .trasparente = true});
    }

    QFrame* Frame2 = riquadro(QStringLiteral("Frame2"), QStringLiteral("Attestato di valutazione"), area());
    nuovaEtichetta(Frame2, QStringLiteral("Label8"), QStringLiteral("ATTESTATO DI VALUTAZIONE"),
                   {.font = intestazione, .colore = viola, .trasparente = true});
    nuovaEtichetta(Frame2, QStringLiteral("Label4"),
                   QStringLiteral("Puoi stampare l'attestato  dopo aver eseguito per intero almeno un esercizio"),
                   {.font = voto, .colore = blu, .trasparente = true})
        ->setWordWrap(true);

    QLabel* Label10 =
        nuovaEtichetta(area(), QStringLiteral("Label10"),
                       QStringLiteral("L'attesto di valutazione va ritagliato e incollato sul quaderno accanto "
                                      "alle operazioni eseguite"),
                       {.font = arial(14.25), .colore = palette().color(QPalette::WindowText), .trasparente = true});
    Label10->setWordWrap(true);
    coloraSfondo(Label10, palette().color(QPalette::Button));
    // Like the panels, the note keeps its clicks, so clicking the text does not close the window.
    Label10->setAttribute(Qt::WA_NoMousePropagation);

    disponi(area(), {{"Frame1", 240, 90, 3345, 3300},
                     {"Label9", 285, 75, 2865, 360},
                     {"Label1", 270, 540, 2985, 360},
                     {"Label7", 270, 1050, 2985, 360},
                     {"Label6", 270, 1515, 2985, 360},
                     {"Label5", 270, 1950, 2985, 360},
                     {"Label3", 270, 2415, 2985, 360},
                     {"Label2", 285, 2895, 2985, 360},
                     {"Frame2", 3645, 90, 3345, 3300},
                     {"Label8", 150, 75, 3015, 360},
                     {"Label4", 165, 900, 2730, 1650},
                     {"Label10", 255, 3690, 6660, 675}});
}

void FrmValutazione::Form_Click()
{
    // Unloads this window by its own object name, the same way the window manager knows it.
    s.finestre.scarica(objectName());
}

} // namespace numerella
