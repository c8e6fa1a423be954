#pragma once
// The exercise window: shows each operation in large type, takes the answer from the keyboard or the
// on-screen keypad, judges it through the drill core and leads the pupil from one operation and
// exercise to the next. Every change to the practice goes through the practice (core/Pratica.h); the
// window keeps only the phase of its flow.
#include "core/Drill.h"
#include "platform/Finestra.h"

#include <array>

class QAction;
class QColor;
class QGroupBox;
class QLabel;
class QWidget;

namespace numerella {

class Pulsante;
class TxtRisultato;

class FrmOperativoMeno : public Finestra
{
    Q_OBJECT
public:
    // The window's name, by which the window manager knows it.
    static inline const QString kNome = QStringLiteral("FrmOperativoMeno");

    explicit FrmOperativoMeno(Servizi& servizi);

    // Start of a practice: counters, captions and buttons of a first question, then the first question.
    void Form_Load() override;

    // What the start window sets for the mode the pupil chose: the background of the window, its question
    // strip and its answer box; the accent of the two frames and six buttons; the mode caption.
    void applicaSfondo(const QColor& sfondo);
    void applicaAccento(const QColor& accento);
    void impostaModo(const QString& didascalia);

    // The phases of the flow: each decides the action buttons shown, the keypad, the answer box's
    // read-only state, the menu entries and the focus (the table kFasi).
    enum class Fase
    {
        PrimaDomanda,  // the first question of an exercise: only "Esci" beside the answer box
        Domanda,       // a later question: no action button until an answer is typed
        Risposta,      // an answer typed: "V e r i f i c a "
        Giudicata,     // judged: "N u o v a   s o t t r a z i o n e"
        FineEsercizio, // the tenth judged: "Nuovo esercizio", "Visualizza  esercizio", "Esci"
    };
    Fase fase() const { return m_fase; }
    // The answer on screen has been judged.
    bool giudicata() const;

private:
    // Builds every control at its design place, colour and font (FrmOperativoMenoControlli.cpp).
    void costruisciControlli();
    void costruisciMenu();
    void collegaGestori();

    void CmdEsercizio_Click();
    void CmdOperazione_Click();
    void CmdFine_Click();
    void CmdStampa_Click();
    void mnuStampa_Click();
    void mnuAttestato_Click();
    void cmdCancella_Click();
    // A digit key of the keypad: appends its caption to the answer.
    void tastoCifra(const QString& cifre);
    void TxtRisultato_Change();
    void TxtRisultato_KeyPress(int& KeyAscii);
    void TxtRisultato_Click();
    // F5: the question on screen asked for again (Servizi::ripetiDomanda); nothing on screen changes.
    void tastoRipeti();

    // A new practice after "No" at the end of one: exercise 1 is started (it draws a question), then the
    // load handler draws once more.
    void ricominciaPratica();
    // Counters, captions and colours of the start of a practice (both load and restart).
    void preparaPratica();
    // The next exercise: counters, captions and faces cleared, its first question.
    void iniziaEsercizio(bool annuncia);
    // Stores the phase and applies its row of the table.
    void entraIn(Fase fase);
    // Hides Image1 to Image20.
    void nascondiImmagini();
    // Draws the next pair, builds the question, shows it and enters the phase of a question.
    void nuovaDomanda(Fase fase, bool annuncia = true);
    // Judges the answer in the box and shows the verdict; at the end of a practice asks whether to
    // review the operations.
    void verifica();
    // What a screen reader says of a judged answer as the focus moves to `seguente`, the button that takes
    // it: the verdict as a word before the button, the times after it; nullptr takes it back.
    void annunciaEsito(Pulsante* seguente);
    // The times of the answer on screen as a sentence ("Tempo parziale 4 secondi, tempo totale 12 secondi.").
    QString descrizioneEsito() const;
    // Keeps an open review window showing the practice as it is now, what its print-out would print.
    void praticaCambiata();
    QLabel* immagine(int k) const { return m_immagini.at(std::size_t(k - 1)); }

    Fase m_fase = Fase::PrimaDomanda;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* LblEsito = nullptr;
    QLabel* LblIstruzione = nullptr;
    QWidget* frmNumero = nullptr;
    QLabel* LblNumero1 = nullptr;
    QLabel* LblNumero2 = nullptr;
    TxtRisultato* m_risultato = nullptr;
    QGroupBox* fraTastierino = nullptr;
    QGroupBox* frmValutazione = nullptr;
    QGroupBox* frmElaborazione = nullptr;
    Pulsante* cmdCancella = nullptr;
    Pulsante* CmdEsercizio = nullptr;
    Pulsante* CmdOperazione = nullptr;
    Pulsante* CmdVerifica = nullptr;
    Pulsante* cmdSfondo = nullptr;
    Pulsante* CmdStampa = nullptr;
    Pulsante* CmdFine = nullptr;
    QLabel* LblEsercizio = nullptr;
    QLabel* LblOperazione = nullptr;
    QLabel* LblTempoParziale = nullptr;
    QLabel* LblTempoTotale = nullptr;
    std::array<QLabel*, 2 * kFaccePerRiga> m_immagini{};
    QAction* mnuStampa = nullptr;
    QAction* mnuAttestato = nullptr;
    QAction* MnuEsci = nullptr;
};

} // namespace numerella
