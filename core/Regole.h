#pragma once
// Rules that every layer of the program shares, named once here: the size of a practice, the styles and
// answers of the message boxes, and the key codes that the text boxes look at.

namespace numerella {

// A practice is four exercises of ten operations; operation k is written into log slot k (1 to 40).
inline constexpr int kOperazioniPerEsercizio = 10;
inline constexpr int kEserciziPerPratica = 4;
inline constexpr int kOperazioniPerPratica = kOperazioniPerEsercizio * kEserciziPerPratica;
// The exercise window has a face for each operation of an exercise, in a row of smiling and a row of sad
// ones; the operations sheet has a column of lines for each exercise.
inline constexpr int kFaccePerRiga = kOperazioniPerEsercizio;
inline constexpr int kRighePerColonna = kOperazioniPerEsercizio;
// The review and the certificate are offered once an operation of the second exercise has been judged.
inline constexpr bool resocontiDisponibili(long giudicate)
{
    return giudicate > kOperazioniPerEsercizio;
}
// The largest times the exercise window shows, in seconds: a larger one is shown as this cap.
inline constexpr int kSecondiOperazioneMostrati = 99;
inline constexpr int kSecondiEsercizioMostrati = 999;
// The longest name (in characters) and the longest answer (in digits) the boxes take.
inline constexpr int kCaratteriNome = 15;
inline constexpr int kCifreRisposta = 3;

// Message boxes: the style of the box and the button that answered it.
inline constexpr int kStileSoloOk = 0;            // one "OK" button, no icon
inline constexpr int kStileSiNoInformazione = 68; // "Sì" and "No", information icon
inline constexpr int kRispostaOk = 1;
inline constexpr int kRispostaSi = 6;
inline constexpr int kRispostaNo = 7;

// Character codes that a key-press handler receives.
inline constexpr int kTastoCancella = 8; // Backspace
inline constexpr int kTastoInvio = 13;
inline constexpr bool eCifra(int codice)
{
    return codice >= '0' && codice <= '9';
}

} // namespace numerella
