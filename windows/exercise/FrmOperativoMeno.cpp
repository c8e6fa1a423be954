#include "windows/exercise/FrmOperativoMeno.h"

#include "core/Frasi.h"
#include "platform/Aspetto.h"
#include "platform/GestoreFinestre.h"
#include "platform/Lettore.h"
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

// Moves a control of the question row to one of its three places: left edges in twips inside the
// question frame.
void sposta(QWidget* w, Colonna colonna)
{
    constexpr int kSinistra[] = {100, 4000, 8000};
    w->move(px(kSinistra[int(colonna)]), w->y());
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
    connect(CmdVerifica, &Pulsante::clicked, this, &FrmOperativoMeno::verifica);
    connect(CmdFine, &Pulsante::clicked, this, &FrmOperativoMeno::CmdFine_Click);
    connect(CmdStampa, &Pulsante::clicked, this, &FrmOperativoMeno::CmdStampa_Click);
    connect(cmdCancella, &Pulsante::clicked, this, &FrmOperativoMeno::cmdCancella_Click);
    connect(mnuStampa, &QAction::triggered, this, &FrmOperativoMeno::mnuStampa_Click);
    connect(mnuAttestato, &QAction::triggered, this, &FrmOperativoMeno::mnuAttestato_Click);
    connect(MnuEsci, &QAction::triggered, this, &FrmOperativoMeno::CmdFine_Click);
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

namespace {

// What each phase of the flow shows, and where the focus goes.
enum class Fuoco
{
    Invariato,
    Risposta,
    Operazione,
    Esercizio,
};
struct AspettoDellaFase
{
    bool esci, visualizza, operazione, verifica, esercizio;
    // The answer on screen has been judged: the keypad is off and the answer box read-only until the next
    // question, and the menu entries count the operation on screen among those done.
    bool giudicata;
    Fuoco fuoco;
};
constexpr AspettoDellaFase kFasi[] = {
    /* PrimaDomanda  */ {true, false, false, false, false, false, Fuoco::Risposta},
    /* Domanda       */ {false, false, false, false, false, false, Fuoco::Risposta},
    /* Risposta      */ {false, false, false, true, false, false, Fuoco::Invariato},
    /* Giudicata     */ {false, false, true, false, false, true, Fuoco::Operazione},
    /* FineEsercizio */ {true, true, false, false, true, true, Fuoco::Esercizio},
};

} // namespace

bool FrmOperativoMeno::giudicata() const
{
    return kFasi[int(m_fase)].giudicata;
}

void FrmOperativoMeno::entraIn(Fase fase)
{
    m_fase = fase;
    const AspettoDellaFase& riga = kFasi[int(fase)];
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
    fraTastierino->setEnabled(!riga.giudicata);
    m_risultato->setReadOnly(riga.giudicata);
    const bool resoconti = resocontiDisponibili(s.pratica.scheda().NumeroOperazione - (riga.giudicata ? 0 : 1));
    mnuStampa->setEnabled(resoconti);
    mnuAttestato->setEnabled(resoconti);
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
    preparaPratica();
    nuovaDomanda(Fase::PrimaDomanda);
}

void FrmOperativoMeno::ricominciaPratica()
{
    preparaPratica();
    s.pratica.preparaRipartenza();
    // Exercise 1 starts on a question that the second draw replaces at once.
    iniziaEsercizio(false);
    nuovaDomanda(Fase::PrimaDomanda);
}

void FrmOperativoMeno::preparaPratica()
{
    // A certificate still open belongs to the practice that is ending: it is closed, never left showing
    // a grade that no longer exists (worked out again, it would also switch its print button off).
    s.finestre.scarica<FrmAttestato>();
    setWindowTitle(QStringLiteral("ESERCIZI SULLE NUMERELLA.1"));
    coloraSfondo(Label2, rgb(250, 200, 110));
    coloraTesto(Label2, rgb(128, 0, 0));
    coloraSfondo(Label1, rgb(255, 240, 150));
    coloraTesto(Label1, rgb(250, 170, 110));
    coloraTesto(m_risultato, rgb(128, 64, 0));

    Label2->setText(qs(s.pratica.inizia()));
    const Modulo1& r = s.pratica.scheda();
    LblEsercizio->setText(qs(testo(r.EsercizioN)));
    LblOperazione->setText(qs(testo(r.OperazioneN)));
    for (QLabel* l : {LblTempoParziale, LblTempoTotale, LblNumero1, LblNumero2})
        l->clear();
    mostraTesto(LblEsito, {});
}

void FrmOperativoMeno::CmdEsercizio_Click()
{
    // Once a practice is over (its fortieth operation judged and the review chosen), the next exercise
    // begins a new practice, exactly as declining the review does: the log has no room for a fifth exercise.
    if (s.pratica.conclusa()) {
        if (s.pratica.rispostaFinePratica(Messaggi::No))
            ricominciaPratica();
        return;
    }
    iniziaEsercizio(true);
}

void FrmOperativoMeno::iniziaEsercizio(bool annuncia)
{
    nascondiImmagini();
    s.pratica.nuovoEsercizio();
    const Modulo1& r = s.pratica.scheda();
    LblOperazione->setText(qs(testo(r.OperazioneN)));
    LblEsercizio->setText(qs(testo(r.EsercizioN)));
    for (QLabel* l : {LblTempoParziale, LblTempoTotale, LblNumero1, LblNumero2})
        l->clear();
    mostraTesto(LblEsito, {});
    nuovaDomanda(Fase::PrimaDomanda, annuncia);
}

void FrmOperativoMeno::CmdOperazione_Click()
{
    s.pratica.prossimaOperazione();
    LblTempoParziale->clear();
    LblOperazione->setText(qs(testo(s.pratica.scheda().OperazioneN)));
    nuovaDomanda(Fase::Domanda);
}

void FrmOperativoMeno::nuovaDomanda(Fase fase, bool annuncia)
{
    const Domanda d = s.pratica.nuovaDomanda(annuncia);
    if (d.disegnata) {
        LblNumero1->setText(qs(d.numero1));
        LblNumero2->setText(qs(d.numero2));
        sposta(LblNumero1, d.colonnaNumero1);
        sposta(LblNumero2, d.colonnaNumero2);
        sposta(m_risultato, d.colonnaRisultato);
    }
    // A screen reader says the question as the focus lands in the answer box, and no earlier verdict
    // before the buttons.
    m_risultato->setAccessibleDescription(qs(fraseDomanda(s.pratica.scheda(), Numeri::InCifre)));
    annunciaEsito(nullptr);
    // A new question takes a new answer.
    entraIn(fase);
    m_risultato->svuota();
    mostraTesto(LblEsito, {});
    LblIstruzione->setText(qs(kDigitaIlRisultato));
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
    m_risultato->setText(qs(s.pratica.scheda().Risposta) + cifre);
    // The box keeps three characters; the answer judged is always what the box shows, also when a
    // press on a full box leaves its text as it was.
    s.pratica.scriviRisposta(m_risultato->text().toStdString());
}

void FrmOperativoMeno::cmdCancella_Click()
{
    s.pratica.scriviRisposta({});
    m_risultato->svuota();
}

void FrmOperativoMeno::TxtRisultato_Change()
{
    const QString testoBox = m_risultato->text();
    s.pratica.scriviRisposta(testoBox.toStdString());
    if (testoBox.isEmpty())
        return;
    entraIn(Fase::Risposta);
    LblIstruzione->setText(qs(kIstruzioneVerifica));
}

void FrmOperativoMeno::TxtRisultato_KeyPress(int& KeyAscii)
{
    // A judged answer stays as it was judged: the box takes no more characters until the next question.
    if (giudicata() && KeyAscii != kTastoInvio) {
        s.cicalino.beep();
        KeyAscii = 0;
        return;
    }
    if (!eCifra(KeyAscii) && KeyAscii != kTastoInvio && KeyAscii != kTastoCancella) {
        s.cicalino.beep();
        KeyAscii = 0;
        return;
    }
    if (KeyAscii != kTastoInvio || giudicata())
        return;
    if (m_risultato->text().isEmpty()) {
        s.messaggi.mostra(QStringLiteral("Hai dimenticato il risultato"), Messaggi::SoloOk,
                          QStringLiteral("distrazione"));
        daiFuoco(m_risultato);
        return;
    }
    verifica();
}

void FrmOperativoMeno::TxtRisultato_Click()
{
    daiFuoco(CmdOperazione);
}

void FrmOperativoMeno::verifica()
{
    const Verdetto v = s.pratica.verifica(m_risultato->text().toStdString());
    if (!v.giudicata)
        return;
    mostraTesto(LblEsito, qs(v.esito));
    if (v.immagine >= 1 && v.immagine <= 2 * kFaccePerRiga)
        immagine(v.immagine)->show();
    LblIstruzione->setText(qs(v.istruzione));
    LblTempoParziale->setText(qs(v.tempoParziale));
    LblTempoTotale->setText(qs(v.tempoTotale));
    // Told before the focus moves, so that the screen reader says it with the button that takes it.
    annunciaEsito(v.fineEsercizio ? CmdEsercizio : CmdOperazione);
    entraIn(v.fineEsercizio ? Fase::FineEsercizio : Fase::Giudicata);
    praticaCambiata();
    if (!v.finePratica)
        return;
    // The box takes the focus before a screen reader has said the verdict on the button: the box says it.
    const QString esito = LblEsito->accessibleName().isEmpty() ? LblEsito->text() : LblEsito->accessibleName();
    const QString premessa = QStringList{esito + u'.', descrizioneEsito()}.join(u' ').trimmed();
    const int risposta = s.messaggi.mostraDopo(premessa, qs(v.messaggio), kStileFinePratica, qs(v.titolo));
    if (s.pratica.rispostaFinePratica(risposta))
        ricominciaPratica();
    else if (risposta == Messaggi::Si)
        s.finestre.mostra<FrmStampa>();
}

void FrmOperativoMeno::annunciaEsito(Pulsante* seguente)
{
    // The verdict labels the button: a screen reader says it first, then the button, then the times.
    LblEsito->setBuddy(seguente);
    for (Pulsante* p : {CmdOperazione, CmdEsercizio})
        p->setAccessibleDescription(p == seguente ? descrizioneEsito() : QString());
}

QString FrmOperativoMeno::descrizioneEsito() const
{
    QStringList parti;
    for (const QLabel* l : {LblTempoParziale, LblTempoTotale})
        if (const QString secondi = l->text().trimmed(); !secondi.isEmpty())
            parti << QStringLiteral("%1 %2 secondi")
                         .arg(parti.isEmpty() ? l->accessibleDescription() : l->accessibleDescription().toLower(),
                              secondi);
    return parti.isEmpty() ? QString() : parti.join(QStringLiteral(", ")) + u'.';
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

} // namespace numerella
