/*
 * Builds the start window's widgets and fills its mode list. The constructor runs four builders in
 * a fixed order: the title strip and mode list, then the two overlapping frames, the menu, and
 * last the tab order. The later builders look up earlier widgets by object name, so that order
 * matters. The name frame sits over the disabled range frame, and accepting a name later hides the
 * one and enables the other. Form_Load fills the mode list in the order of kModi, so a list index
 * is also a row of kModi and kColoriModi.
 */
#include "windows/start/FrmInizio.h"

#include "core/Scelte.h"
#include "windows/start/AspettoScelte.h"

#include "platform/Aspetto.h"
#include "platform/Cornice.h"
#include "platform/Pulsante.h"
#include "windows/start/FormaArrotondata.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <iterator>

namespace numerella {

namespace {

// A frame with a sunken one-pixel border and no caption.
QFrame* cornice(const QString& nome, const QString& descrizione, QWidget* genitore, const QColor& sfondo)
{
    // Shared by the range frame and the name frame, which differ only in name, spoken description
    // and background.
    auto* f = new Cornice(genitore);
    f->setObjectName(nome);
    f->setAccessibleName(descrizione);
    f->setFrameShape(QFrame::Box);
    f->setFrameShadow(QFrame::Sunken);
    coloraSfondo(f, sfondo);
    return f;
}

} // namespace

FrmInizio::FrmInizio(Servizi& servizi) : Finestra(servizi, kNome)
{
    // Fixes the client area before any child is placed, since the layout tables below give every
    // rectangle in the same units.
    impostaAreaClient(11880, 8310);
    coloraSfondo(area(), rgb(192, 255, 192));
    area()->setFont(arial(8.25));
    creaTitolo();
    creaCornici();
    creaMenu();
    // This must come after the three builders, because it finds every widget it orders by object
    // name and calls it directly.
    impostaOrdineFuoco();
    // The window opens with the cursor in the name box.
    txtNome->setFocus(Qt::OtherFocusReason);
}

void FrmInizio::creaTitolo()
{
    auto* frmTitolo = new Cornice(area());
    frmTitolo->setObjectName(QStringLiteral("frmTitolo"));
    coloraSfondo(frmTitolo, rgb(192, 255, 192));
    // Two overlapping rounded shapes in different colours, offset a little from each other inside
    // the title frame.
    new FormaArrotondata(QStringLiteral("Shape1"), rgb(0, 192, 192), 2, frmTitolo);
    new FormaArrotondata(QStringLiteral("Shape2"), rgb(128, 255, 255), 1, frmTitolo);
    // The label is transparent but still gets a background colour just after; both come from the
    // layout's own settings.
    QLabel* titolo = nuovaEtichetta(frmTitolo, QStringLiteral("Label5"), QStringLiteral("NUMERELLA . 1 "),
                                    {.font = arial(48, true),
                                     .colore = rgb(192, 0, 0),
                                     .trasparente = true,
                                     .allineamento = Qt::AlignHCenter | Qt::AlignTop});
    coloraSfondo(titolo, rgb(0, 255, 255));
    QLabel* attivita = nuovaEtichetta(frmTitolo, QStringLiteral("Label9"),
                                      QStringLiteral("Attività di controllo     Stampa operazioni Stampa valutazione"),
                                      {.font = arial(14.25),
                                       .colore = rgb(192, 0, 0),
                                       .trasparente = true,
                                       .allineamento = Qt::AlignLeft | Qt::AlignTop});
    attivita->setWordWrap(true);

    // Read-only, so the current index is always one of the entries Form_Load adds, or -1 before
    // they are added.
    Combo1 = new QComboBox(area());
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setAccessibleName(QStringLiteral("Modo di calcolo"));
    Combo1->setEditable(false);
    Combo1->setFont(arial(18));
    coloraSfondo(Combo1, rgb(255, 255, 192));

    // A plain boxed frame with nothing inside it and no focus, kept only as an outline in the
    // layout.
    auto* Image1 = new Cornice(area());
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("Riquadro"));
    Image1->setFrameShape(QFrame::Box);
    Image1->setFrameShadow(QFrame::Plain);

    QLabel* ideazione =
        nuovaEtichetta(area(), QStringLiteral("Label6"), QStringLiteral("Ideazione, progettazione e realizzazione"),
                       {.font = arial(18, true),
                        .colore = rgb(0, 0, 0),
                        .trasparente = true,
                        .allineamento = Qt::AlignLeft | Qt::AlignTop});
    coloraSfondo(ideazione, rgb(128, 255, 255));
    QLabel* autore = nuovaEtichetta(area(), QStringLiteral("Label1"), QStringLiteral("Il software di Brunaldo"),
                                    {.font = arial(18, true),
                                     .colore = rgb(192, 0, 0),
                                     .trasparente = true,
                                     .allineamento = Qt::AlignLeft | Qt::AlignTop});
    coloraSfondo(autore, rgb(128, 255, 255));
    // The author's name lies over the right end of the credit line.
    autore->raise();

    // Each entry refers to a child by the object name set above, so a renamed widget must be
    // renamed here too.
    disponi(area(), {{"frmTitolo", 30, 90, 11745, 1845},
                     {"Shape1", 90, 90, 11655, 1515},
                     {"Shape2", 120, 60, 11595, 1515},
                     {"Label5", 735, 270, 7950, 1095},
                     {"Label9", 8910, 420, 2685, 960},
                     {"Combo1", 195, 2070, 11385, 525},
                     {"Image1", 360, 2820, 4560, 4560},
                     {"Label6", 510, 7710, 11265, 495},
                     {"Label1", 7680, 7740, 3945, 435}});
}

void FrmInizio::creaCornici()
{
    const QFont grassetto = arial(9.75, true);
    const QColor giallo = rgb(255, 255, 128);

    // The range frame. It stays disabled while the name frame covers it: a range is chosen only after
    // a name has been accepted, so the covered buttons take neither the focus nor a click.
    Frame1 = cornice(QStringLiteral("Frame1"), QStringLiteral("Scelta dei numeri"), area(), rgb(192, 255, 192));
    // Enabled again only when a name is accepted, which also hides the name frame lying on top.
    Frame1->setEnabled(false);
    // One button per row of the range table, each choosing its row.
    for (std::size_t i = 0; i < kFasce.size(); ++i) {
        // kPulsantiFasce has exactly kFasce.size() entries, so the same index i is valid for the
        // object name and the caption.
        Pulsante* p = nuovoPulsante(Frame1, QString::fromLatin1(kPulsantiFasce[i]),
                                    QString::fromLatin1(kFasce[i].didascalia), grassetto, giallo);
        // The lambda copies i, so each button keeps its own row, e.g. the third button always
        // chooses kFasce[2].
        connect(p, &QPushButton::clicked, this, [this, i] { sceltaFascia(kFasce[i]); });
        // Only the first range button is kept, as the place the focus goes once a name is
        // accepted.
        if (i == 0)
            Command1 = p;
    }
    Pulsante* Command9 =
        nuovoPulsante(Frame1, QStringLiteral("Command9"), QStringLiteral("E S C I"), grassetto, rgb(255, 224, 192));
    // This exit, the name frame's exit and the File menu's Esci item all call the same esci.
    connect(Command9, &QPushButton::clicked, this, &FrmInizio::esci);

    // The name frame, over the range frame.
    Frame2 = cornice(QStringLiteral("Frame2"), QStringLiteral("Nome dell'alunno"), area(), rgb(255, 192, 255));
    const Qt::Alignment centro = Qt::AlignHCenter | Qt::AlignTop;
    nuovaEtichetta(Frame2, QStringLiteral("Label4"), QStringLiteral("   IMMETTI   IL  TUO  NOME"),
                   {.font = arial(14.25, true), .colore = rgb(192, 0, 0), .trasparente = true, .allineamento = centro});
    txtNome = new QLineEdit(Frame2);
    txtNome->setObjectName(QStringLiteral("txtNome"));
    txtNome->setAccessibleName(QStringLiteral("Nome"));
    // The caption below speaks of the 15th letter; the actual limit is whatever kCaratteriNome
    // holds.
    txtNome->setMaxLength(kCaratteriNome);
    txtNome->setAlignment(Qt::AlignCenter);
    txtNome->setFont(arial(21.75, true));
    coloraSfondo(txtNome, rgb(255, 192, 255));
    coloraTesto(txtNome, rgb(192, 0, 0));
    // Typed keys go through this window's eventFilter first, where digits are refused and Enter
    // accepts or refuses the name.
    txtNome->installEventFilter(this);
    // textEdited covers text that arrives without a key press, such as pasted digits; programmatic
    // setText does not fire it.
    connect(txtNome, &QLineEdit::textEdited, this, &FrmInizio::nomeModificato);
    // Taken from the window's palette, so the two hint lines follow the system text colour instead
    // of a fixed one.
    const QColor testoSistema = palette().color(QPalette::WindowText);
    nuovaEtichetta(Frame2, QStringLiteral("Label7"),
                   QStringLiteral("Il nome viene troncato automaticamente alla 15a lettera"),
                   {.font = arial(8.25), .colore = testoSistema, .trasparente = true, .allineamento = centro});
    nuovaEtichetta(Frame2, QStringLiteral("Label3"), QStringLiteral("Presta attenzione all'ortografia"),
                   {.font = arial(8.25), .colore = testoSistema, .trasparente = true, .allineamento = centro});
    nuovaEtichetta(Frame2, QStringLiteral("Label8"), QStringLiteral("Buon lavoro"),
                   {.font = arial(24), .colore = rgb(128, 0, 128), .trasparente = true, .allineamento = centro});
    cmdAvanti = nuovoPulsante(Frame2, QStringLiteral("cmdAvanti"), QStringLiteral("AVANTI"), arial(21.75, true),
                              rgb(255, 255, 0));
    Pulsante* cmdFine = nuovoPulsante(Frame2, QStringLiteral("cmdFine"), QStringLiteral("E S C I"), arial(21.75, true),
                                      rgb(255, 128, 255));
    connect(cmdAvanti, &QPushButton::clicked, this, &FrmInizio::cmdAvanti_Click);
    connect(cmdFine, &QPushButton::clicked, this, &FrmInizio::esci);

    disponi(area(), {{"Frame1", 5010, 3030, 6750, 4530},
                     {"Command1", 120, 255, 3090, 705},
                     {"Command2", 90, 1560, 3090, 705},
                     {"Command3", 60, 2670, 3090, 705},
                     {"Command4", 3450, 285, 3090, 705},
                     {"Command5", 3495, 1575, 3090, 705},
                     {"Command6", 3450, 2685, 3090, 705},
                     {"Command9", 105, 3675, 6435, 495},
                     {"Frame2", 5010, 3135, 6720, 4500},
                     {"Label4", 720, 195, 4950, 465},
                     {"txtNome", 240, 855, 5940, 690},
                     {"Label7", 255, 1530, 5925, 300},
                     {"Label3", 270, 1740, 5925, 300},
                     {"Label8", 1395, 2040, 3825, 480},
                     {"cmdAvanti", 2010, 2700, 2700, 675},
                     {"cmdFine", 300, 3825, 6210, 510}});
    // The name frame overlaps the range frame almost exactly, so it must sit above it in the stack
    // to hide it until a name is accepted.
    Frame2->raise();
    // The credit line stays above the frames (it does not overlap them, but keeps its place in the stack).
    findChild<QLabel*>(QStringLiteral("Label6"))->raise();
    findChild<QLabel*>(QStringLiteral("Label1"))->raise();
}

void FrmInizio::creaMenu()
{
    QMenuBar* barra = barraMenu();
    QMenu* mnuFile = barra->addMenu(QStringLiteral("File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    // The menu and its title action share one object name, so either can be found under it.
    mnuFile->menuAction()->setObjectName(QStringLiteral("mnuFile"));
    QAction* mnuEsci = mnuFile->addAction(QStringLiteral("Esci"));
    mnuEsci->setObjectName(QStringLiteral("mnuEsci"));
    QAction* mnuVuoto = mnuFile->addAction(QStringLiteral(" "));
    mnuVuoto->setObjectName(QStringLiteral("mnuVuoto"));
    QAction* mnuInfo = barra->addAction(QStringLiteral("?"));
    mnuInfo->setObjectName(QStringLiteral("mnuInfo"));
    QAction* voce = barra->addAction(QStringLiteral(" "));
    voce->setObjectName(QStringLiteral("voce"));
    QAction* mnuValutazione = barra->addAction(QStringLiteral("Scala di valutazione"));
    mnuValutazione->setObjectName(QStringLiteral("mnuValutazione"));
    // Only three of the five entries get a handler; the two single-space entries do nothing when
    // chosen.
    connect(mnuEsci, &QAction::triggered, this, &FrmInizio::esci);
    connect(mnuInfo, &QAction::triggered, this, &FrmInizio::mnuInfo_Click);
    connect(mnuValutazione, &QAction::triggered, this, &FrmInizio::mnuValutazione_Click);
}

void FrmInizio::impostaOrdineFuoco()
{
    // Tab moves through these in this order: name box, mode list, the six range buttons, the range
    // exit, then the name frame's two buttons.
    const char* ordine[] = {"txtNome",  "Combo1",   "Command1", "Command2",  "Command3", "Command4",
                            "Command5", "Command6", "Command9", "cmdAvanti", "cmdFine"};
    QWidget* precedente = nullptr;
    for (const char* nome : ordine) {
        auto* w = findChild<QWidget*>(QString::fromLatin1(nome));
        // StrongFocus lets each of these take the focus by both tab and click.
        w->setFocusPolicy(Qt::StrongFocus);
        // Each widget is chained after the one before it, so every name here must exist or the
        // lookup has nothing to act on.
        if (precedente)
            setTabOrder(precedente, w);
        precedente = w;
    }
    // Labels, the outline and the frames themselves never take the focus, so tabbing skips
    // straight to the controls.
    for (const char* nome : {"Label5", "Label9", "Label6", "Label1", "Image1", "frmTitolo", "Frame1", "Frame2"})
        findChild<QWidget*>(QString::fromLatin1(nome))->setFocusPolicy(Qt::NoFocus);
}

void FrmInizio::Form_Load()
{
    // Added in table order, so list index 2 means kModi[2], which Smistamento also uses to pick
    // the colours in kColoriModi.
    for (const Modo& modo : kModi)
        Combo1->addItem(QString::fromUtf8(modo.voce));
    // The first mode starts out selected, the same one Smistamento falls back to for an invalid
    // index.
    Combo1->setCurrentIndex(0);
    setWindowTitle(QStringLiteral("NUMERELLA.1!"));
}

} // namespace numerella
