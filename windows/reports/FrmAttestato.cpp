/*
 * Builds the frameless certificate window: a cyan frame holding an SVG scroll drawn under a column
 * of labels, with three buttons below it. The constructor only lays the widgets out. Form_Activate
 * fills the empty labels from the practice sheet and its evaluation each time the window is
 * activated, then calls leggiAlFuoco. leggiAlFuoco turns the label texts into one sentence that
 * becomes the accessible description of every button. Enter reaches the print button through
 * keyPressEvent. Command2_Click hides the buttons while the window prints its own image, so the
 * printed page shows only the certificate.
 */
#include "windows/reports/FrmAttestato.h"

#include "core/Valutazione.h"
#include "platform/Aspetto.h"
#include "platform/Cornice.h"
#include "platform/GestoreFinestre.h"
#include "platform/Pulsante.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>

namespace numerella {

namespace {

// Pink fills the window, the outer frame and the buttons' surroundings; blue marks the title, name
// and grade; red marks the three goal lines.
const QColor kRosa = rgb(255, 192, 192);
const QColor kBlu = rgb(0, 0, 255);
const QColor kRosso = rgb(255, 0, 0);
const QColor kPulsanti = rgb(255, 192, 255);

// The scroll artwork, stretched to the control's box.
class Pergamena : public QWidget
{
public:
    // The scroll artwork is loaded from the resource once, when the widget is built; each paint
    // only renders the already parsed drawing.
    explicit Pergamena(QWidget* genitore) : QWidget(genitore), m_disegno(QStringLiteral(":/assets/pergamena.svg"))
    {
        setObjectName(QStringLiteral("Image1"));
        setAccessibleName(QStringLiteral("Pergamena"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter pittore(this);
        // The drawing is rendered into the whole widget rectangle on every paint, so any size
        // disponi later gives Image1 rescales the vector artwork rather than clipping it.
        m_disegno.render(&pittore, QRectF(rect()));
    }

private:
    QSvgRenderer m_disegno;
};

} // namespace

FrmAttestato::FrmAttestato(Servizi& servizi) : Finestra(servizi, kNome)
{
    // No border and no title bar, kept out of the task bar: its own buttons are the only ways out.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("ATTESTATO"));
    // The client area is 12000 wide, and Form_Activate uses that width to centre Frame2.
    impostaAreaClient(12000, 9000);
    coloraSfondo(this, kRosa);
    coloraSfondo(area(), kRosa);

    Frame2 = new QWidget(area());
    Frame2->setObjectName(QStringLiteral("Frame2"));
    coloraSfondo(Frame2, kRosa);
    // This first placement puts Frame2 at left 2955, the same left that Form_Activate computes
    // again on each activation.
    disponi(Frame2, 2955, 465, 6090, 8460);

    Frame1 = new Cornice(Frame2);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setAccessibleName(QStringLiteral("Attestato"));
    Frame1->setFrameStyle(QFrame::Box | QFrame::Plain);
    coloraSfondo(Frame1, rgb(192, 255, 255));
    disponi(Frame1, 465, 150, 5205, 6840);

    // The scroll is a child of Frame1, like the labels that follow, so lowering it later puts it
    // beneath all of them.
    Image1 = new Pergamena(Frame1);
    disponi(Image1, 75, 345, 4890, 6390);

    const auto centro = Qt::AlignHCenter;
    const auto sinistra = Qt::AlignLeft;
    Label1 = nuovaEtichetta(Frame1, QStringLiteral("Label1"), QStringLiteral("ATTESTATO"),
                            {.font = arial(18, true),
                             .colore = kBlu,
                             .trasparente = true,
                             .allineamento = centro | Qt::AlignTop,
                             .descrizione = QStringLiteral("ATTESTATO"),
                             .aCapo = true});
    coloraSfondo(Label1, QApplication::palette().color(QPalette::Base));
    Label2 = nuovaEtichetta(Frame1, QStringLiteral("Label2"), QStringLiteral("rilasciato a"),
                            {.font = arial(9.75, true),
                             .colore = Qt::black,
                             .trasparente = true,
                             .allineamento = centro | Qt::AlignTop,
                             .descrizione = QStringLiteral("rilasciato a"),
                             .aCapo = true});
    // The name, motive, goal, grade, reason and date labels start empty; Form_Activate writes them
    // on every activation.
    lblNome = nuovaEtichetta(Frame1, QStringLiteral("lblNome"), QString(),
                             {.font = arial(20.25, true),
                              .colore = kBlu,
                              .trasparente = true,
                              .allineamento = centro | Qt::AlignTop,
                              .descrizione = QStringLiteral("Nome"),
                              .aCapo = true});
    lblMotivo = nuovaEtichetta(Frame1, QStringLiteral("lblMotivo"), QString(),
                               {.font = arial(9.75, true),
                                .colore = Qt::black,
                                .trasparente = true,
                                .allineamento = centro | Qt::AlignTop,
                                .descrizione = QStringLiteral("Motivo"),
                                .aCapo = true});
    lblObiettivo1 = nuovaEtichetta(Frame1, QStringLiteral("lblObiettivo1"), QString(),
                                   {.font = arial(8.25, true),
                                    .colore = kRosso,
                                    .trasparente = true,
                                    .allineamento = sinistra | Qt::AlignTop,
                                    .descrizione = QStringLiteral("Obiettivo"),
                                    .aCapo = true});
    lblObiettivo3 = nuovaEtichetta(Frame1, QStringLiteral("lblObiettivo3"), QString(),
                                   {.font = arial(8.25, true),
                                    .colore = kRosso,
                                    .trasparente = true,
                                    .allineamento = sinistra | Qt::AlignTop,
                                    .descrizione = QStringLiteral("Modo"),
                                    .aCapo = true});
    lblObiettivo2 = nuovaEtichetta(Frame1, QStringLiteral("lblObiettivo2"), QString(),
                                   {.font = arial(8.25, true),
                                    .colore = kRosso,
                                    .trasparente = true,
                                    .allineamento = sinistra | Qt::AlignTop,
                                    .descrizione = QStringLiteral("Numeri"),
                                    .aCapo = true});
    Label3 = nuovaEtichetta(Frame1, QStringLiteral("Label3"), QStringLiteral("con la valutazione"),
                            {.font = arial(9.75, true),
                             .colore = Qt::black,
                             .trasparente = true,
                             .allineamento = centro | Qt::AlignTop,
                             .descrizione = QStringLiteral("con la valutazione"),
                             .aCapo = true});
    lblRapporto = nuovaEtichetta(Frame1, QStringLiteral("lblRapporto"), QString(),
                                 {.font = arial(14.25, true),
                                  .colore = kBlu,
                                  .trasparente = true,
                                  .allineamento = centro | Qt::AlignTop,
                                  .descrizione = QStringLiteral("Valutazione"),
                                  .aCapo = true});
    lblPerche = nuovaEtichetta(Frame1, QStringLiteral("lblPerche"), QString(),
                               {.font = arial(8.25, true),
                                .colore = Qt::black,
                                .trasparente = true,
                                .allineamento = centro | Qt::AlignTop,
                                .descrizione = QStringLiteral("Perché"),
                                .aCapo = true});
    lblData = nuovaEtichetta(Frame1, QStringLiteral("lblData"), QString(),
                             {.font = arial(8.25, true),
                              .colore = Qt::black,
                              .trasparente = true,
                              .allineamento = sinistra | Qt::AlignTop,
                              .descrizione = QStringLiteral("Data"),
                              .aCapo = true});
    // This must run after every label has been created: it stacks the scroll under the sibling
    // labels so their text paints over the artwork.
    Image1->lower();

    Command2 = new Pulsante(QStringLiteral("Command2"), QStringLiteral("STAMPA  L'ATTESTATO "), Frame2);
    Command1 = new Pulsante(QStringLiteral("Command1"), QStringLiteral("FINE SESSIONE"), Frame2);
    CmdFine = new Pulsante(QStringLiteral("CmdFine"), QStringLiteral("ESCI"), Frame2);
    // All three buttons share one bold font and the pink button colour.
    for (Pulsante* p : {Command2, Command1, CmdFine}) {
        p->setFont(arial(8.25, true));
        coloraSfondo(p, kPulsanti);
    }

    // Each key in this table is an object name given above, so a renamed widget needs its entry
    // here renamed too.
    disponi(Frame2, {{"Label1", 1080, 1020, 2175, 390},
                     {"Label2", 1290, 1425, 1695, 255},
                     {"lblNome", 600, 1695, 3450, 555},
                     {"lblMotivo", 1005, 2190, 3030, 360},
                     {"lblObiettivo1", 1245, 2580, 2535, 330},
                     {"lblObiettivo3", 1260, 2910, 2910, 405},
                     {"lblObiettivo2", 1230, 3360, 2535, 315},
                     {"Label3", 1395, 3600, 2505, 195},
                     {"lblRapporto", 1110, 3945, 3315, 375},
                     {"lblPerche", 1395, 4500, 2385, 375},
                     {"lblData", 1680, 5100, 2475, 255},
                     {"Command2", 465, 7050, 5205, 450},
                     {"Command1", 450, 7590, 2550, 450},
                     {"CmdFine", 3045, 7605, 2580, 450}});

    connect(Command2, &QPushButton::clicked, this, &FrmAttestato::Command2_Click);
    // FINE SESSIONE ends the whole program, while ESCI only unloads this window by its object
    // name.
    connect(Command1, &QPushButton::clicked, this, [this] { s.finestre.terminaSubito(); });
    connect(CmdFine, &QPushButton::clicked, this, [this] { s.finestre.scarica(objectName()); });
}

// The first code point is raised and every later one lowered. For example "mARIO" becomes "Mario"
// and "éLISA" becomes "Élisa"; an empty name never enters the loop and gives an empty string.
QString FrmAttestato::nomeConIniziale(const QString& nome)
{
    // Character by character, each into one character (a surrogate pair counts as one): the name keeps its
    // length, and writing it again at the next activation leaves it as it is ("ß" stays "ß" instead of
    // becoming "SS" and then "Ss").
    QString risultato;
    risultato.reserve(nome.size());
    bool primo = true;
    for (const char32_t c : nome.toUcs4()) {
        const char32_t cambiato = primo ? QChar::toUpper(c) : QChar::toLower(c);
        risultato.append(QString::fromUcs4(&cambiato, 1));
        // Cleared after the first pass, so only the very first code point is raised, even when it
        // is a digit or a space.
        primo = false;
    }
    return risultato;
}

void FrmAttestato::Form_Activate()
{
    // The sheet is read again on every activation, so the certificate reflects the practice as it
    // stands at this moment.
    const Modulo1& r = s.pratica.scheda();
    // (12000 − 6090) / 2 = 2955: Frame2, 6090 wide, is centred in the 12000-wide client area.
    const int sinistra = (12000 - 6090) / 2;
    disponi(Frame2, sinistra, 465, 6090, 8460);
    lblData->setText(QStringLiteral("Data        ") + QString::fromStdString(s.orologio.data()));

    // The pupil's name as stored, case-normalised before display.
    lblNome->setText(nomeConIniziale(QString::fromStdString(r.NomeAlunno)));

    lblMotivo->setText(QStringLiteral("per aver  conseguito l'obiettivo"));
    lblObiettivo1->setText(QStringLiteral("Saper eseguire le numerella.1"));
    // The caption of the mode chosen at the last range choice, as the exercise window shows it.
    lblObiettivo3->setText(QString::fromStdString(r.TestoModo));
    // The range line joins the sheet's minimum and maximum through Str, e.g. NumeroMin 1 and
    // NumeroMax 20 give " Numeri da " + Str(1) + " a" + Str(20).
    lblObiettivo2->setText(QStringLiteral(" Numeri da ") + QString::fromStdString(Str(r.NumeroMin)) +
                           QStringLiteral(" a") + QString::fromStdString(Str(r.NumeroMax)));

    // The grade word comes from the practice's evaluation. When it equals kNonClassificato,
    // printing is refused by disabling Command2 and changing its caption.
    const Pratica::Valutazione valutazione = s.pratica.valuta();
    lblRapporto->setText(QString::fromStdString(valutazione.giudizio));
    if (valutazione.giudizio == kNonClassificato) {
        Command2->setText(QStringLiteral("ATTESTATO NON STAMPABILE"));
        Command2->setEnabled(false);
    }
    // With the print button off, a pupil's habitual Enter must not land on "FINE SESSIONE", which ends
    // the program: the focus goes to "ESCI", which only closes the certificate.
    if (!Command2->isEnabled() && focusWidget() != CmdFine)
        daiFuoco(CmdFine);
    // The reason counts the exact answers against the total operations, both formatted through
    // testo.
    lblPerche->setText(QStringLiteral("Per aver dato ") + QString::fromStdString(testo(r.TotaleEsatte)) +
                       QStringLiteral(" risposte esatte su ") + QString::fromStdString(testo(r.NumeroOperazione)));
    // Called last, so the spoken text is built from the label texts just set above.
    leggiAlFuoco();
}

void FrmAttestato::leggiAlFuoco()
{
    // The certificate's lines take no focus: a screen reader says them, top to bottom, with whichever button
    // the focus lands on.
    const auto t = [](const QLabel* l) { return l->text().simplified(); };
    QStringList obiettivo; // the goal's lines that say something (the mode may be empty)
    for (const QLabel* l : {lblObiettivo1, lblObiettivo3, lblObiettivo2})
        if (!t(l).isEmpty())
            obiettivo << t(l);
    // simplified() collapses runs of spaces, so "per aver  conseguito" and "Data        …" are
    // read with single spaces. Example shape: "ATTESTATO rilasciato a Mario per aver conseguito
    // l'obiettivo: …, con la valutazione … . Per aver dato … ."
    const QString lettura = QStringList{t(Label1), t(Label2), t(lblNome), t(lblMotivo)}.join(u' ') +
                            QStringLiteral(": ") + obiettivo.join(QStringLiteral(", ")) + QStringLiteral(", ") +
                            t(Label3) + u' ' + t(lblRapporto) + QStringLiteral(". ") + t(lblPerche) +
                            QStringLiteral(". ") + t(lblData) + u'.';
    // Every button carries the same description, since the focus may land on any of them.
    for (Pulsante* p : {Command2, Command1, CmdFine})
        p->setAccessibleDescription(lettura);
}

void FrmAttestato::keyPressEvent(QKeyEvent* e)
{
    // Enter anywhere else in the window presses the print button, the window's default button.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && Command2->isEnabled() && Command2->isVisible()) {
        Command2->click();
        return;
    }
    Finestra::keyPressEvent(e);
}

void FrmAttestato::Command2_Click()
{
    // The buttons are hidden so that the window image sent to the printer shows the certificate
    // alone.
    Pulsante* pulsanti[] = {Command2, Command1, CmdFine};
    for (Pulsante* p : pulsanti)
        p->hide();
    {
        // The inner block ends the printer's life before the buttons are shown again, so the
        // document is finished with the buttons still hidden.
        std::unique_ptr<Stampante> stampante = s.stampanti.crea(QStringLiteral("Attestato"));
        stampante->stampaImmagine(this);
        // fineDocumento must follow stampaImmagine to close the one-page document.
        stampante->fineDocumento();
    }
    for (Pulsante* p : pulsanti)
        p->show();
}

} // namespace numerella
