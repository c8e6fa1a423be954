#pragma once
// One operation of the drill: drawing the two addends (livello), building the question (visualizza)
// and judging the answer (verifica). Each updates the practice record and returns what the exercise
// window must show, so the window only applies it.
#include "core/Fluenza.h"
#include "core/Modulo1.h"
#include "core/Regole.h"
#include "core/Strumenti.h"

#include <string>

namespace numerella {

struct ContestoDrill
{
    Orologio& orologio;
    FonteCasuale& caso;
    Suono& suono;
    std::string cartellaProgramma; // folder of the program; the chime is cartellaProgramma + "/positivo.wav"
};

// The drill's state between its steps, kept by the practice (core/Pratica.h).
struct StatoOperativo
{
    std::string MarcaErrore;
    bool giudicata = false; // the operation on screen has already been judged
    bool ripasso = false;   // the operation on screen was brought back by the review
    long millisecondi = 0;  // the last answer's time as measured, to the millisecond (TempoParziale floors it)
};

inline const std::string kDigitaIlRisultato = " Digita il risultato";
inline const std::string kEsatto = "E S A T T O";
inline const std::string kErrato = "E R R A T O";
inline const std::string kIstruzioneNuovoEsercizio = "Clicca sul pulsante Nuovo esercizio";
inline const std::string kIstruzioneNuovaOperazione = "Clicca sul pulsante Nuova sottrazione";
inline const std::string kIstruzioneVerifica = "Clicca sul pulsante Verifica";
inline constexpr int kStileFinePratica = kStileSiNoInformazione;

// The three places of the question row, from left to right.
enum class Colonna
{
    Sinistra,
    Centrale,
    Destra,
};

// Draws Addendo1 and Addendo2 for the range code Fascia and sets the pads Spazio1 and Spazio2. A fact
// brought back by the review, when given, is taken instead of the recipe's draw (the generator is
// still seeded).
void livello(Modulo1& r, ContestoDrill& c, const Fatto* ripasso = nullptr);

struct Domanda
{
    bool disegnata = false;       // false when the mode allows no valid shape: labels and places stay as they were
    std::string numero1, numero2; // captions of LblNumero1 and LblNumero2
    Colonna colonnaNumero1 = Colonna::Sinistra, colonnaNumero2 = Colonna::Sinistra,
            colonnaRisultato = Colonna::Sinistra;
};

// Draws the shape within FormaMin..FormaMax, sets Somma, RispostaEsatta, SpazioSomma, the question half
// of ElencoOperazioni(NumeroOperazione) and TempoInizio. The window then empties the answer box and
// LblEsito and shows kDigitaIlRisultato. A shape given by the review (forma 1 to 3) is taken instead
// of the mode's draw.
Domanda visualizza(Modulo1& r, StatoOperativo& s, ContestoDrill& c, int forma = 0);

struct Verdetto
{
    bool giudicata = false; // false: the operation was judged before; nothing changed and nothing is to be shown
    bool esatta = false;
    std::string esito;          // kEsatto or kErrato
    int immagine = 0;           // face to show: 1..10 smiling, 11..20 sad; 0 none
    bool fineEsercizio = false; // the tenth operation of the exercise
    std::string istruzione;
    std::string tempoParziale, tempoTotale; // captions of LblTempoParziale and LblTempoTotale
    bool abilitaMenu = false;               // enable mnuStampa and mnuAttestato
    bool finePratica = false;      // ask messaggio / titolo with kStileFinePratica, then call rispostaFinePratica
    std::string messaggio, titolo; // the end-of-practice question and its box's title
};

// Judges Risposta, the answer typed so far, against RispostaEsatta as texts; counts it, plays the chime
// for a right answer, times it and appends the answer half to the log line, with testoRisposta (the
// answer box's text, which Risposta mirrors) in brackets.
Verdetto verifica(Modulo1& r, StatoOperativo& s, const std::string& testoRisposta, ContestoDrill& c);

// The pupil's answer to the end-of-practice question. No (7) empties log slots 1 to 40: the result is
// true when a new practice must start.
bool rispostaFinePratica(Modulo1& r, int risposta);

} // namespace numerella
