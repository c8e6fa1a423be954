#include "windows/exercise/FrmOperativoMeno.h"

#include "core/Flusso.h"
#include "platform/Aspetto.h"
#include "platform/GestoreFinestre.h"
#include "platform/Pulsante.h"
#include "windows/exercise/TxtRisultato.h"
#include "windows/reports/FrmAttestato.h"
#include "windows/reports/FrmStampa.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QShortcut>
#include <initializer_list>
#include <utility>

namespace numerella {

namespace {

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

void spostaASinistra(QWidget* w, int sinistraTwips)
{
    w->move(px(sinistraTwips), w->y());
}

} // namespace

FrmOperativoMeno::FrmOperativoMeno(Servizi& servizi) : Finestra(servizi, kNome)
{
    costruisciControlli();
    costruisciMenu();
    collegaGestori();
}

void FrmOperativoMeno::collegaGestori()
{
    connect(CmdEsercizio, &Pulsante::clicked, this, &FrmOperativoMeno::CmdEsercizio_Click);
    connect(CmdOperazione, &Pulsante::clicked, this, &FrmOperativoMeno::CmdOperazione_Click);
    connect(CmdVerifica, &Pulsante::clicked, this, &FrmOperativoMeno::CmdVerifica_Click);
    connect(CmdFine, &Pulsante::clicked, this, &FrmOperativoMeno::CmdFine_Click);
    connect(CmdStampa, &Pulsante::clicked, this, &FrmOperativoMeno::CmdStampa_Click);
    connect(cmdCancella, &Pulsante::clicked, this, &FrmOperativoMeno::cmdCancella_Click);
    connect(mnuStampa, &QAction::triggered, this, &FrmOperativoMeno::mnuStampa_Click);
    connect(mnuAttestato, &QAction::triggered, this, &FrmOperativoMeno::mnuAttestato_Click);
    connect(MnuEsci, &QAction::triggered, this, &FrmOperativoMeno::MnuEsci_Click);
    connect(m_risultato, &TxtRisultato::textChanged, this, &FrmOperativoMeno::TxtRisultato_Change);
    connect(m_risultato, &TxtRisultato::cliccato, this, &FrmOperativoMeno::TxtRisultato_Click);
    m_risultato->impostaGestoreTasto([this](int& KeyAscii) { TxtRisultato_KeyPress(KeyAscii); });
    connect(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, this, &FrmOperativoMeno::tastoRipeti);
}

void FrmOperativoMeno::tastoRipeti()
{
    if (s.ripetiDomanda)
        s.ripetiDomanda();
}

ContestoDrill FrmOperativoMeno::contesto() const
{
    return ContestoDrill{s.orologio, s.caso, s.suono, s.cartellaProgramma};
}

namespace {

// What each step of the flow shows, and where the focus goes.
enum class Fuoco
{
    Invariato,
    Risposta,
    Operazione,
    Esercizio,
};
struct PulsantiDellaFase
{
    bool esci, visualizza, operazione, verifica, esercizio;
    Fuoco fuoco;
};
constexpr PulsantiDellaFase kFasi[] = {
    /* PrimaDomanda  */ {true, false, false, false, false, Fuoco::Risposta},
    /* Domanda       */ {false, false, false, false, false, Fuoco::Risposta},
    /* Risposta      */ {false, false, false, true, false, Fuoco::Invariato},
    /* Giudicata     */ {false, false, true, false, false, Fuoco::Operazione},
    /* FineEsercizio */ {true, true, false, false, true, Fuoco::Esercizio},
};

} // namespace

void FrmOperativoMeno::entraIn(Fase fase)
{
    const PulsantiDellaFase& riga = kFasi[int(fase)];
    const std::pair<Pulsante*, bool> pulsanti[] = {{CmdFine, riga.esci},
                                                   {CmdStampa, riga.visualizza},
                                                   {CmdOperazione, riga.operazione},
                                                   {CmdVerifica, riga.verifica},
                                                   {CmdEsercizio, riga.esercizio}};
    // Shown first, hidden after: a focused button that goes away hands the focus to one that stays.
    for (const auto& [pulsante, visibile] : pulsanti)
        if (visibile)
            pulsante->show();
    for (const auto& [pulsante, visibile] : pulsanti)
        if (!visibile)
            pulsante->hide();
    switch (riga.fuoco) {
    case Fuoco::Risposta:
        daiFuoco(m_risultato);
        break;
    case Fuoco::Operazione:
        daiFuoco(CmdOperazione);
        break;
    case Fuoco::Esercizio:
        daiFuoco(CmdEsercizio);
        break;
    case Fuoco::Invariato:
        break;
    }
}

void FrmOperativoMeno::applicaSfondo(const QColor& sfondo)
{
    coloraSfondo(area(), sfondo);
    coloraSfondo(frmNumero, sfondo);
    coloraSfondo(m_risultato, sfondo);
    coloraTesto(m_risultato, rgb(128, 64, 0));
}

void FrmOperativoMeno::applicaAccento(const QColor& accento)
{
    for (QWidget* w : std::initializer_list<QWidget*>{frmElaborazione, frmValutazione, CmdFine, cmdSfondo, CmdVerifica,
                                                      CmdOperazione, CmdEsercizio, CmdStampa})
        coloraSfondo(w, accento);
}

void FrmOperativoMeno::impostaModo(const QString& didascalia)
{
    Label1->setText(didascalia);
}

void FrmOperativoMeno::Form_Load()
{
    if (m_stato.Ripartenza) {
        ricominciaPratica();
        return;
    }
    preparaPratica();
    entraIn(Fase::PrimaDomanda);
    nuovaDomanda();
}

void FrmOperativoMeno::ricominciaPratica()
{
    preparaPratica();
    preparaRipartenza(s.registro);
    CmdEsercizio->click();
    nuovaDomanda();
}

void FrmOperativoMeno::preparaPratica()
{
    Modulo1& r = s.registro;
    // A certificate still open belongs to the practice that is ending: it is closed, never left showing
    // a grade that no longer exists (worked out again, it would also switch its print button off).
    s.finestre.scarica<FrmAttestato>();
    mnuStampa->setEnabled(false);
    mnuAttestato->setEnabled(false);
    setWindowTitle(QStringLiteral("ESERCIZI SULLE NUMERELLA.1"));
    coloraSfondo(Label2, rgb(250, 200, 110));
    coloraTesto(Label2, rgb(128, 0, 0));
    coloraSfondo(Label1, rgb(255, 240, 150));
    coloraTesto(Label1, rgb(250, 170, 110));
    coloraTesto(m_risultato, rgb(128, 64, 0));

    Label2->setText(qs(iniziaPratica(r)));
    LblEsercizio->setText(qs(testo(r.EsercizioN)));
    LblOperazione->setText(qs(testo(r.OperazioneN)));
    for (QLabel* l : {LblTempoParziale, LblTempoTotale, LblNumero1, LblNumero2, LblEsito})
        l->clear();
}

void FrmOperativoMeno::CmdEsercizio_Click()
{
    Modulo1& r = s.registro;
    // Once a practice is over (its fortieth operation judged and the review chosen), the next exercise
    // begins a new practice, exactly as declining the review does: the log has no room for a fifth exercise.
    if (praticaConclusa(r)) {
        if (rispostaFinePratica(r, m_stato, Messaggi::No))
            ricominciaPratica();
        return;
    }
    fraTastierino->setEnabled(true);
    nascondiImmagini();
    nuovoEsercizio(r);
    LblOperazione->setText(qs(testo(r.OperazioneN)));
    LblEsercizio->setText(qs(testo(r.EsercizioN)));
    for (QLabel* l : {LblTempoParziale, LblTempoTotale, LblNumero1, LblNumero2, LblEsito})
        l->clear();
    entraIn(Fase::PrimaDomanda);
    nuovaDomanda();
}

void FrmOperativoMeno::CmdOperazione_Click()
{
    Modulo1& r = s.registro;
    fraTastierino->setEnabled(true);
    prossimaOperazione(r);
    LblTempoParziale->clear();
    LblOperazione->setText(qs(testo(r.OperazioneN)));
    entraIn(Fase::Domanda);
    m_risultato->svuota();
    nuovaDomanda();
}

void FrmOperativoMeno::nuovaDomanda()
{
    Modulo1& r = s.registro;
    ContestoDrill c = contesto();
    livello(r, c);
    const Domanda d = visualizza(r, m_stato, c);
    if (d.disegnata) {
        LblNumero1->setText(qs(d.numero1));
        LblNumero2->setText(qs(d.numero2));
        spostaASinistra(LblNumero1, d.sinistraNumero1);
        spostaASinistra(LblNumero2, d.sinistraNumero2);
        spostaASinistra(m_risultato, d.sinistraRisultato);
    }
    // A new question takes a new answer.
    m_risultato->setReadOnly(false);
    m_risultato->svuota();
    LblEsito->clear();
    LblIstruzione->setText(qs(kDigitaIlRisultato));
    daiFuoco(m_risultato);
    praticaCambiata();
}

void FrmOperativoMeno::praticaCambiata()
{
    if (auto* rivista = s.finestre.caricata<FrmStampa>())
        rivista->aggiorna();
}

void FrmOperativoMeno::nascondiImmagini()
{
    for (QLabel* img : m_immagini)
        img->hide();
}

void FrmOperativoMeno::tastoCifra(const QString& cifre)
{
    Modulo1& r = s.registro;
    r.Risposta += cifre.toStdString();
    m_risultato->setText(qs(r.Risposta));
    // The box keeps three characters; the answer judged is always what the box shows, also when a
    // press on a full box leaves its text as it was.
    r.Risposta = m_risultato->text().toStdString();
}

void FrmOperativoMeno::cmdCancella_Click()
{
    s.registro.Risposta.clear();
    m_risultato->svuota();
}

void FrmOperativoMeno::TxtRisultato_Change()
{
    const QString testoBox = m_risultato->text();
    s.registro.Risposta = testoBox.toStdString();
    if (testoBox.isEmpty())
        return;
    entraIn(Fase::Risposta);
    LblIstruzione->setText(qs(kIstruzioneVerifica));
}

void FrmOperativoMeno::TxtRisultato_KeyPress(int& KeyAscii)
{
    // A judged answer stays as it was judged: the box takes no more characters until the next question.
    if (m_stato.giudicata && KeyAscii != kTastoInvio) {
        s.cicalino.beep();
        KeyAscii = 0;
        return;
    }
    if (!eCifra(KeyAscii) && KeyAscii != kTastoInvio && KeyAscii != kTastoCancella) {
        s.cicalino.beep();
        KeyAscii = 0;
        return;
    }
    if (KeyAscii != kTastoInvio)
        return;
    if (m_stato.giudicata)
        return;
    Modulo1& r = s.registro;
    if (m_risultato->text().isEmpty()) {
        r.Messaggio = "Hai dimenticato il risultato";
        r.TitoloMsg = "distrazione";
        r.RispostaMsg = s.messaggi.mostra(qs(r.Messaggio), Messaggi::SoloOk, qs(r.TitoloMsg));
        daiFuoco(m_risultato);
        return;
    }
    verifica();
}

void FrmOperativoMeno::TxtRisultato_Click()
{
    daiFuoco(CmdOperazione);
}

void FrmOperativoMeno::CmdVerifica_Click()
{
    verifica();
}

void FrmOperativoMeno::verifica()
{
    Modulo1& r = s.registro;
    fraTastierino->setEnabled(false);
    ContestoDrill c = contesto();
    const Verdetto v = numerella::verifica(r, m_stato, m_risultato->text().toStdString(), c);
    if (!v.giudicata)
        return;
    m_risultato->setReadOnly(true);
    LblEsito->setText(qs(v.esito));
    if (v.immagine >= 1 && v.immagine <= 20)
        immagine(v.immagine)->show();
    entraIn(v.fineEsercizio ? Fase::FineEsercizio : Fase::Giudicata);
    LblIstruzione->setText(qs(v.istruzione));
    LblTempoParziale->setText(qs(v.tempoParziale));
    LblTempoTotale->setText(qs(v.tempoTotale));
    if (v.abilitaMenu) {
        mnuStampa->setEnabled(true);
        mnuAttestato->setEnabled(true);
    }
    praticaCambiata();
    if (!v.finePratica)
        return;
    const int risposta = s.messaggi.mostra(qs(r.Messaggio), kStileFinePratica, qs(r.TitoloMsg));
    if (rispostaFinePratica(r, m_stato, risposta))
        ricominciaPratica();
    else if (risposta == Messaggi::Si)
        s.finestre.mostra<FrmStampa>();
}

void FrmOperativoMeno::CmdStampa_Click()
{
    if (auto* rivista = s.finestre.mostra<FrmStampa>())
        rivista->preparaStampa();
}

void FrmOperativoMeno::mnuStampa_Click()
{
    s.finestre.mostra<FrmStampa>();
}

void FrmOperativoMeno::mnuAttestato_Click()
{
    s.finestre.mostra<FrmAttestato>();
}

void FrmOperativoMeno::CmdFine_Click()
{
    s.finestre.scarica<FrmOperativoMeno>();
}

void FrmOperativoMeno::MnuEsci_Click()
{
    s.finestre.scarica<FrmOperativoMeno>();
}

} // namespace numerella
