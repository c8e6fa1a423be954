// The exercise window's controls at their design places (twips), colours, fonts and captions.
#include "platform/Aspetto.h"
#include "platform/Cornice.h"
#include "platform/Pulsante.h"
#include "windows/exercise/FrmOperativoMeno.h"
#include "windows/exercise/TxtRisultato.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>

namespace numerella {

namespace {

// One key of the on-screen keypad: the object name it gets, the caption that a click appends to
// the answer through tastoCifra, and its top-left corner in twips inside the keypad frame.
struct TastoCifra
{
    const char* nome;
    const char* cifre;
    int sinistra, alto;
};

// The keypad, row by row; every digit key is 765 x 405 twips.
constexpr TastoCifra kTastierino[] = {
    {"Command2", "1", 240, 240},   {"Command3", "2", 1020, 240},    {"Command4", "3", 1800, 240},
    {"Command5", "4", 240, 690},   {"Command6", "5", 1020, 690},    {"Command7", "6", 1800, 690},
    {"Command8", "7", 240, 1140},  {"Command9", "8", 1020, 1140},   {"Command10", "9", 1800, 1140},
    {"Command13", "0", 240, 1605}, {"Command11", "00", 1020, 1605}, {"Command12", "000", 1800, 1605},
};

// Left edges of the columns of faces.
constexpr int kColonneFacce[kFaccePerRiga] = {1875, 2370, 2865, 3360, 3840, 4335, 4815, 5295, 5790, 6270};

// The desktop font of the design is narrower than its substitute: a caption that would not fit its
// label is set a little smaller, so that it is read whole.
void adattaAllaLarghezza(QLabel* l)
{
    // Shrinks the label's own font a quarter point at a time until the caption fits the label's
    // current width. That width comes from disponi, so this runs only after the label is placed. A
    // 12-point caption too wide at 12 and 11.75 but fitting at 11.5 ends two steps down. The loop
    // stops once the size is no longer above 6, so the quarter-point sizes used here never drop
    // below 6 points.
    QFont f = l->font();
    while (f.pointSizeF() > 6 && QFontMetrics(f).horizontalAdvance(l->text()) > l->width())
        f.setPointSizeF(f.pointSizeF() - 0.25);
    l->setFont(f);
}

QGroupBox* cornice(QWidget* genitore, const char* nome, const QString& titolo, const QFont& font)
{
    // The object name is the one under which the layout tables below place the frame, and the
    // title also serves as its accessible name.
    auto* g = new QGroupBox(titolo, genitore);
    g->setObjectName(QString::fromLatin1(nome));
    g->setAccessibleName(titolo);
    g->setFont(font);
    return g;
}

} // namespace

// Builds each group in turn: it is created, coloured and filled, then its children are placed with
// disponi in twips relative to their parent, and the client area is sized last. Several colours
// set here are only design defaults that preparaPratica, applicaSfondo and applicaAccento replace
// at load or when a mode is chosen.
void FrmOperativoMeno::costruisciControlli()
{
    QWidget* a = area();
    // The desktop palette is read once. Its Window colour goes to the answer box and four action
    // buttons. Its Button colour goes to the blank bar, CmdStampa and both lower frames. Its
    // WindowText colour goes to several captions and the separators.
    const QPalette sistema = QApplication::palette();
    const QColor coloreMenu = sistema.color(QPalette::Window);
    const QColor colorePulsante = sistema.color(QPalette::Button);

    // Only the window itself takes this green; applicaSfondo later colours area(), the strip and
    // the answer box, not the window.
    coloraSfondo(this, rgb(192, 255, 192));

    // Top lines and instruction line.
    Label2 = nuovaEtichetta(a, QStringLiteral("Label2"), QString(),
                            {.font = arial(21.75, true), .descrizione = QStringLiteral("Intervallo dei numeri")});
    // Lasts only until Form_Load: preparaPratica sets Label2 to a 250,200,110 background with
    // 128,0,0 text.
    coloraSfondo(Label2, rgb(255, 224, 192));
    coloraTesto(Label2, rgb(128, 0, 0));
    Label1 = nuovaEtichetta(a, QStringLiteral("Label1"), QString(),
                            {.font = arial(20.25, true), .descrizione = QStringLiteral("Tipo di esercizio")});
    // Also replaced at load: preparaPratica gives Label1 a 255,240,150 background and 250,170,110
    // text.
    coloraSfondo(Label1, rgb(255, 224, 192));
    coloraTesto(Label1, rgb(255, 0, 0));

    // The operation strip.
    frmNumero = new Cornice(a);
    frmNumero->setObjectName(QStringLiteral("frmNumero"));
    frmNumero->setAccessibleName(QStringLiteral("Operazione"));
    coloraSfondo(frmNumero, rgb(255, 255, 192));
    // One 72-point bold font is shared by both numbers, both signs and the answer box, so the five
    // read as a single line.
    const QFont grande = arial(72, true);
    const QColor rosso = rgb(255, 0, 0);
    LblNumero1 = nuovaEtichetta(
        frmNumero, QStringLiteral("LblNumero1"), QString(),
        {.font = grande, .colore = rosso, .trasparente = true, .descrizione = QStringLiteral("Primo numero")});
    // The two signs stay unnamed locals: nothing changes them after this, and sposta moves only
    // the numbers and the answer box.
    auto* segno = nuovaEtichetta(frmNumero, QStringLiteral("LblSegno"), QStringLiteral("+"),
                                 {.font = grande, .colore = rosso, .trasparente = true});
    m_risultato = new TxtRisultato(frmNumero);
    m_risultato->setFont(grande);
    // Both colours are overwritten later: applicaSfondo sets the background, and preparaPratica
    // and applicaSfondo set the text to 128,64,0.
    coloraSfondo(m_risultato, coloreMenu);
    coloraTesto(m_risultato, rgb(0, 0, 192));
    auto* uguale = nuovaEtichetta(frmNumero, QStringLiteral("LblUguale"), QStringLiteral("="),
                                  {.font = grande, .colore = rosso, .trasparente = true});
    LblNumero2 = nuovaEtichetta(
        frmNumero, QStringLiteral("LblNumero2"), QString(),
        {.font = grande, .colore = rosso, .trasparente = true, .descrizione = QStringLiteral("Secondo numero")});
    // Only the two numbers get a sunken panel; the signs stay plain and transparent.
    for (QLabel* l : {LblNumero1, LblNumero2}) {
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setLineWidth(1);
    }
    for (QLabel* l : {LblNumero1, segno, uguale, LblNumero2})
        l->setAlignment(Qt::AlignCenter);
    // The three wide slots start at 120, 3990 and 7980 twips, with "+" at 3180 and "=" at 7020
    // between them. nuovaDomanda then moves the numbers and the answer box among left edges 100,
    // 4000 and 8000 through sposta, so the slot holding the answer can change from one question to
    // the next while the signs stay put.
    disponi(frmNumero, {{"LblNumero1", 120, 150, 3015, 1845},
                        {"LblSegno", 3180, 180, 765, 1815},
                        {"TxtRisultato", 3990, 150, 3015, 1875},
                        {"LblUguale", 7020, 120, 915, 1815},
                        {"LblNumero2", 7980, 150, 3015, 1845}});

    LblEsito = nuovaEtichetta(
        a, QStringLiteral("LblEsito"), QString(),
        {.font = arial(48, true), .colore = rosso, .trasparente = true, .descrizione = QStringLiteral("Esito")});
    LblEsito->setAlignment(Qt::AlignCenter);

    // The keypad.
    fraTastierino = cornice(a, "fraTastierino", QStringLiteral("TASTIERINO"), arial(9.75));
    coloraSfondo(fraTastierino, rgb(255, 255, 192));
    // Each table row becomes one key, named, captioned and placed from its row.
    for (const TastoCifra& t : kTastierino) {
        const QString cifre = QString::fromLatin1(t.cifre);
        Pulsante* p = nuovoPulsante(fraTastierino, t.nome, cifre, arial(14.25, true), rgb(255, 255, 128));
        // A key press leaves the focus in the answer box, so that Enter then checks the answer.
        p->setFocusPolicy(Qt::TabFocus);
        disponi(p, t.sinistra, t.alto, 765, 405);
        // The caption is captured by value, so each key keeps its own string after the loop ends;
        // the "000" key appends three zeros in one press.
        connect(p, &Pulsante::clicked, this, [this, cifre] { tastoCifra(cifre); });
    }
    // Spans from 240 to 2565 twips, exactly under the three key columns, whose last ends at 1800 +
    // 765.
    cmdCancella =
        nuovoPulsante(fraTastierino, "cmdCancella", QStringLiteral("Cancella"), arial(14.25, true), rgb(255, 255, 128));
    cmdCancella->setFocusPolicy(Qt::TabFocus);
    disponi(cmdCancella, 240, 2055, 2325, 435);

    // The row of buttons; the blank bar lies beneath the three action buttons that share its place.
    const QFont fontAzione = arial(12, true);
    // Created before the action buttons: siblings stack in creation order, so the buttons are
    // drawn over the bar. When entraIn hides all three, the bar alone fills the row.
    cmdSfondo = nuovoPulsante(a, "cmdSfondo", {}, arial(8.25, true), colorePulsante, false);
    cmdSfondo->setAccessibleName(QStringLiteral("Barra dei pulsanti"));
    // Disabled, so the bar takes neither clicks nor focus.
    cmdSfondo->setEnabled(false);
    // At most one of these three shows at a time. kFasi shows Verifica in Risposta, the
    // new-subtraction button in Giudicata and this one in FineEsercizio, and none of them in the
    // two question phases.
    CmdEsercizio = nuovoPulsante(a, "CmdEsercizio", QStringLiteral("Nuovo esercizio"), fontAzione, coloreMenu);
    CmdOperazione =
        nuovoPulsante(a, "CmdOperazione", QStringLiteral("N u o v a   s o t t r a z i o n e"), fontAzione, coloreMenu);
    CmdVerifica = nuovoPulsante(a, "CmdVerifica", QStringLiteral("V e r i f i c a "), fontAzione, coloreMenu);
    // Design colour only: applicaAccento recolours both lower frames, the bar and the five other
    // buttons with the mode's accent.
    CmdStampa =
        nuovoPulsante(a, "CmdStampa", QStringLiteral("Visualizza  esercizio"), arial(9.75, true), colorePulsante);
    CmdFine = nuovoPulsante(a, "CmdFine", QStringLiteral("Esci"), arial(9.75, true), coloreMenu);

    // The tally of faces.
    QGroupBox* valutazione = frmValutazione = cornice(a, "frmValutazione", QStringLiteral("VALUTAZIONE"), arial(8.25));
    coloraSfondo(valutazione, colorePulsante);
    const QColor blu = rgb(0, 0, 128);
    const QColor testoSistema = sistema.color(QPalette::WindowText);
    nuovaEtichetta(valutazione, QStringLiteral("Label4"), QStringLiteral("Risp. esatte"),
                   {.font = arial(12, true), .colore = blu, .trasparente = true});
    nuovaEtichetta(valutazione, QStringLiteral("Label8"), QStringLiteral("Esercizio n."),
                   {.font = arial(12, true), .colore = testoSistema, .trasparente = true});
    nuovaEtichetta(valutazione, QStringLiteral("Label6"), QStringLiteral("Risp. errate"),
                   {.font = arial(12, true), .colore = blu, .trasparente = true});
    nuovaEtichetta(valutazione, QStringLiteral("LblContatore"),
                   QStringLiteral("  1      2       3      4      5      6      7      8      9     10"),
                   {.font = arial(9.75, true),
                    .colore = testoSistema,
                    .trasparente = true,
                    .descrizione = QStringLiteral("Colonne")});
    // The tally captions are placed first, because the width that adattaAllaLarghezza measures
    // against is set here.
    disponi(valutazione, {{"Label4", 120, 240, 1575, 375},
                          {"Label8", 120, 600, 1215, 375},
                          {"Label6", 120, 1080, 1455, 375},
                          {"LblContatore", 1935, 720, 4815, 270}});
    // Each name must match one given above; findChild would otherwise yield no label to shrink.
    for (const char* nome : {"Label4", "Label8", "Label6", "LblContatore"})
        adattaAllaLarghezza(valutazione->findChild<QLabel*>(QString::fromLatin1(nome)));
    const QPixmap sorride = immagineSvg(QStringLiteral(":/assets/faccia_sorride.svg"), 32);
    const QPixmap triste = immagineSvg(QStringLiteral(":/assets/faccia_triste.svg"), 32);
    // The first kFaccePerRiga faces smile in the upper row at 255 twips and the rest are sad in
    // the lower row at 990. With ten per row, k = 13 gives column 3, left edge 2865, name Image13
    // and "Risposta errata 3".
    for (int k = 1; k <= 2 * kFaccePerRiga; ++k) {
        const bool esatta = k <= kFaccePerRiga;
        const int colonna = esatta ? k : k - kFaccePerRiga;
        auto* img = new QLabel(valutazione);
        img->setObjectName(QStringLiteral("Image%1").arg(k));
        img->setAccessibleName(esatta ? QStringLiteral("Risposta esatta %1").arg(colonna)
                                      : QStringLiteral("Risposta errata %1").arg(colonna));
        img->setPixmap(esatta ? sorride : triste);
        img->setAlignment(Qt::AlignCenter);
        disponi(img, kColonneFacce[colonna - 1], esatta ? 255 : 990, 480, 480);
        // Every face starts hidden; verifica shows one per judged answer and nascondiImmagini
        // hides them again for a new exercise.
        img->hide();
        // Stored at k - 1, so immagine(k) returns the face named Image k.
        m_immagini.at(std::size_t(k - 1)) = img;
    }
    immagine(1)->setCursor(QCursor(sorride));

    // The counters and timers.
    QGroupBox* elaborazione = frmElaborazione =
        cornice(a, "frmElaborazione", QStringLiteral("ELABORAZIONE"), arial(8.25));
    coloraSfondo(elaborazione, colorePulsante);
    nuovaEtichetta(elaborazione, QStringLiteral("Label5"), QStringLiteral(" Eser.    Oper.   Tempo      Tempo "),
                   {.font = arial(8.25, true), .colore = testoSistema, .trasparente = true});
    nuovaEtichetta(elaborazione, QStringLiteral("Label3"), QStringLiteral("                        parziale    totale"),
                   {.font = arial(8.25, true), .colore = testoSistema, .trasparente = true});
    const QFont contatore = arial(14.25, true);
    LblEsercizio = nuovaEtichetta(elaborazione, QStringLiteral("LblEsercizio"), QString(),
                                  {.font = contatore,
                                   .colore = rgb(0, 192, 0),
                                   .trasparente = true,
                                   .descrizione = QStringLiteral("Esercizio numero")});
    LblOperazione = nuovaEtichetta(elaborazione, QStringLiteral("LblOperazione"), QString(),
                                   {.font = contatore,
                                    .colore = rgb(0, 192, 0),
                                    .trasparente = true,
                                    .descrizione = QStringLiteral("Operazione numero")});
    LblTempoParziale = nuovaEtichetta(
        elaborazione, QStringLiteral("LblTempoParziale"), QString(),
        {.font = contatore, .colore = rosso, .trasparente = true, .descrizione = QStringLiteral("Tempo parziale")});
    LblTempoTotale = nuovaEtichetta(
        elaborazione, QStringLiteral("LblTempoTotale"), QString(),
        {.font = contatore, .colore = rosso, .trasparente = true, .descrizione = QStringLiteral("Tempo totale")});
    LblEsercizio->setAlignment(Qt::AlignCenter);
    LblOperazione->setAlignment(Qt::AlignCenter);
    LblTempoParziale->setToolTip(QStringLiteral("Secondi impiegati per ogni risposta"));
    LblTempoTotale->setToolTip(QStringLiteral("Secondi impiegati per ogni esercizio"));
    // The separators are 15-twip-wide frames filled with the text colour, drawn as thin vertical
    // lines between the counter columns.
    for (const char* nome : {"Line1", "Line2", "Line4"}) {
        auto* linea = new Cornice(elaborazione);
        linea->setObjectName(QString::fromLatin1(nome));
        linea->setAccessibleName(QStringLiteral("Separatore"));
        coloraSfondo(linea, testoSistema);
    }
    // The four counters are 480 twips wide at 255, 975, 1695 and 2535. The lines at 840, 1560 and
    // 2400 fall in the gaps between them, such as 735 to 975 for the first.
    disponi(elaborazione, {{"Label5", 240, 360, 3015, 255},
                           {"Label3", 240, 600, 3015, 255},
                           {"LblEsercizio", 255, 960, 480, 480},
                           {"LblOperazione", 975, 960, 480, 480},
                           {"LblTempoParziale", 1695, 960, 480, 480},
                           {"LblTempoTotale", 2535, 960, 480, 480},
                           {"Line1", 840, 360, 15, 840},
                           {"Line2", 1560, 360, 15, 840},
                           {"Line4", 2400, 360, 15, 840}});
    for (const char* nome : {"Label5", "Label3"})
        adattaAllaLarghezza(elaborazione->findChild<QLabel*>(QString::fromLatin1(nome)));

    LblIstruzione = nuovaEtichetta(a, QStringLiteral("LblIstruzione"), QString(),
                                   {.font = arial(11.25, true), .descrizione = QStringLiteral("Istruzione")});
    coloraSfondo(LblIstruzione, rgb(192, 255, 255));
    coloraTesto(LblIstruzione, rgb(0, 0, 192));

    // Both top lines run from -30 to 11955 twips, past both edges of the 11910-twip client area
    // set below.
    disponi(a, {{"Label2", -30, 0, 11985, 555},
                {"Label1", -30, 540, 11985, 555},
                {"frmNumero", 90, 1080, 11535, 2265},
                {"fraTastierino", 8220, 3090, 2805, 2595},
                {"LblEsito", 600, 3870, 6375, 975},
                {"cmdSfondo", 960, 5715, 6810, 495},
                {"CmdEsercizio", 945, 5715, 6810, 495},
                {"CmdOperazione", 975, 5715, 6810, 495},
                {"CmdVerifica", 960, 5715, 6810, 495},
                {"CmdStampa", 7875, 5715, 1965, 525},
                {"CmdFine", 9900, 5715, 1335, 525},
                {"frmValutazione", 870, 6285, 6900, 1695},
                {"frmElaborazione", 7815, 6285, 3375, 1695},
                {"LblIstruzione", 900, 7965, 10245, 270}});
    // Sized after everything is placed; the lowest control, LblIstruzione, ends at 7965 + 270 =
    // 8235, inside the 8340 height.
    impostaAreaClient(11910, 8340);
}

// Must run before collegaGestori, which connects these three actions; the constructor calls it
// right after costruisciControlli.
void FrmOperativoMeno::costruisciMenu()
{
    QMenuBar* barra = barraMenu();
    // The menu bar keeps the desktop's colours whatever colour the window takes.
    QPalette sistema = QApplication::palette();
    // Setting each role to its own value marks it as explicitly set in the bar's palette, so
    // palette changes propagated from the window leave these three roles alone.
    for (QPalette::ColorRole ruolo : {QPalette::Window, QPalette::Button, QPalette::Base})
        sistema.setColor(ruolo, sistema.color(ruolo));
    barra->setPalette(sistema);

    QMenu* file = barra->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("MnuFile"));
    // The File menu and its menu action carry the same name, so either object can be found by it.
    file->menuAction()->setObjectName(QStringLiteral("MnuFile"));
    // entraIn enables or disables this entry and the next one together, according to
    // resocontiDisponibili.
    mnuStampa = file->addAction(QStringLiteral("Visualizza operazioni"));
    mnuStampa->setObjectName(QStringLiteral("mnuStampa"));
    mnuAttestato = file->addAction(QStringLiteral("Visualizza attestato"));
    mnuAttestato->setObjectName(QStringLiteral("mnuAttestato"));
    file->addSeparator()->setObjectName(QStringLiteral("mnuseparatore"));
    MnuEsci = file->addAction(QStringLiteral("Esci"));
    MnuEsci->setObjectName(QStringLiteral("MnuEsci"));
}

} // namespace numerella
