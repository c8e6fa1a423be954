// The start window's handlers: name entry, the range buttons and the dispatch with the colour themes of
// the three question modes, the menus and the exits.
#include "core/Regole.h"
#include "core/Scelte.h"
#include "platform/Aspetto.h"
#include "platform/GestoreFinestre.h"
#include "platform/Pulsante.h"
#include "windows/exercise/FrmOperativoMeno.h"
#include "windows/start/AspettoScelte.h"
#include "windows/start/FrmInizio.h"
#include "windows/start/FrmValutazione.h"
#include "windows/start/frmSfondo.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace numerella {

namespace {

QColor colore(const ColoreRgb& c)
{
    return rgb(c.r, c.g, c.b);
}

} // namespace

// ---- Name entry ----

bool FrmInizio::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto != txtNome || evento->type() != QEvent::KeyPress)
        return Finestra::eventFilter(oggetto, evento);
    auto* tasto = static_cast<QKeyEvent*>(evento);
    int KeyAscii;
    if (tasto->key() == Qt::Key_Return || tasto->key() == Qt::Key_Enter)
        KeyAscii = kTastoInvio;
    else if (!tasto->text().isEmpty())
        KeyAscii = tasto->text().at(0).unicode();
    else
        return false; // not a character key: arrows, Home, End and the like go to the box
    TxtNome_KeyPress(KeyAscii);
    // Enter puts no character into the box; a discarded key never reaches it.
    return KeyAscii == 0 || KeyAscii == kTastoInvio;
}

void FrmInizio::TxtNome_KeyPress(int& KeyAscii)
{
    if (eCifra(KeyAscii)) {
        s.cicalino.beep();
        KeyAscii = 0;
    }
    if (KeyAscii == kTastoInvio) {
        if (nomeVuoto())
            rifiutaNome();
        if (!nomeVuoto())
            accettaNome();
    }
}

// Text that reaches the box without a key press (pasted, dropped, composed) obeys the same rule as typing:
// its digits are refused with one beep.
void FrmInizio::nomeModificato(const QString& testo)
{
    QString pulito;
    int cursore = txtNome->cursorPosition();
    for (int i = 0; i < testo.size(); ++i) {
        if (eCifra(testo.at(i).unicode())) {
            if (i < txtNome->cursorPosition())
                --cursore;
            continue;
        }
        pulito.append(testo.at(i));
    }
    if (pulito.size() == testo.size())
        return;
    s.cicalino.beep();
    txtNome->setText(pulito);
    txtNome->setCursorPosition(cursore);
}

void FrmInizio::cmdAvanti_Click()
{
    if (nomeVuoto())
        rifiutaNome();
    else
        accettaNome();
}

bool FrmInizio::nomeVuoto() const
{
    return txtNome->text().isEmpty();
}

void FrmInizio::accettaNome()
{
    s.pratica.impostaNome(txtNome->text().toStdString());
    Frame1->setEnabled(true);
    Frame2->hide();
    daiFuoco(Command1);
}

void FrmInizio::rifiutaNome()
{
    s.messaggi.mostra(QStringLiteral("Introduci il nome"), Messaggi::SoloOk, QStringLiteral("distrazione"));
    daiFuoco(txtNome);
}

// ---- Range buttons and dispatch ----

void FrmInizio::sceltaFascia(const Fascia& fascia)
{
    s.pratica.scegliFascia(fascia);
    Smistamento();
}

void FrmInizio::Smistamento()
{
    // The list allows only picking an entry; anything else counts as the first mode.
    const int indice = Combo1->currentIndex();
    const std::size_t riga = indice >= 0 && std::size_t(indice) < kModi.size() ? std::size_t(indice) : 0;
    const Modo& modo = kModi[riga];
    // The certificate reads the mode's caption from the record.
    s.pratica.scegliModo(modo);
    applicaTema(kColoriModi[riga]);
    const QString didascalia = QString::fromUtf8(modo.didascalia);
    if (auto* esercizio = s.finestre.caricata<FrmOperativoMeno>())
        esercizio->impostaModo(didascalia);
    s.finestre.mostra<FrmOperativoMeno>();
}

void FrmInizio::applicaTema(const ColoriModo& colori)
{
    // The first reference to the exercise window: when it is not loaded, its load handler runs here, and
    // draws the first operation before any colour of the theme is applied.
    QPointer<FrmOperativoMeno> esercizio = s.finestre.carica<FrmOperativoMeno>();
    if (!esercizio)
        return;
    esercizio->applicaSfondo(colore(colori.sfondo));
    s.pratica.scegliColoreTema(coloreImpacchettato(colore(colori.accento)));
    coloraTema();
}

void FrmInizio::coloraTema()
{
    auto* esercizio = s.finestre.caricata<FrmOperativoMeno>();
    bool valido = false;
    const long accento = QString::fromStdString(s.pratica.scheda().ColoreTema).toLong(&valido);
    if (!esercizio || !valido)
        return;
    esercizio->applicaAccento(coloreDaImpacchettato(accento));
}

// ---- Menus ----

void FrmInizio::mnuValutazione_Click()
{
    s.finestre.mostra<FrmValutazione>();
}

void FrmInizio::mnuInfo_Click()
{
    if (!s.avviatore.avvia(QStringLiteral("www.exe")))
        s.messaggi.mostra(QStringLiteral("File mancante"));
}

// ---- Exits: each closes the background window and this one; the program ends when no window is left ----

void FrmInizio::esci()
{
    s.finestre.scarica<frmSfondo>();
    s.finestre.scarica<FrmInizio>();
}

void FrmInizio::Form_QueryUnload()
{
    esci();
}

} // namespace numerella
