#pragma once
// What a voice says of the exercise: the question on screen as an Italian sentence, the verdict as a
// word, a text of a box or of the certificate as it reads. Numbers are written as words (NumeriInLettere.h).
#include "core/Modulo1.h"

#include <string>

namespace numerella {

// How a sentence writes its numbers: as words for a voice, in digits for a screen reader (which says them
// itself and shows them on a braille line as the screen does).
enum class Numeri
{
    InLettere,
    InCifre,
};

// The question on screen, the box as a question: shape 1 "Quanto fa sette più cinque?", shape 2 "Quale
// numero più cinque fa dodici?", shape 3 "Sette più quale numero fa dodici?"; in digits "Quanto fa 7 più
// 5?". Empty for any other shape.
std::string fraseDomanda(const Modulo1& r, Numeri numeri = Numeri::InLettere);

// The verdict word as the screen spells it ("E S A T T O") said as a word: "Esatto".
std::string fraseEsito(const std::string& esito);

// A caption spelled with a blank between its letters, and more blanks between its words, as its words:
// "N u o v a   s o t t r a z i o n e" is "Nuova sottrazione", "E S C I" is "Esci". Any other caption is
// given back as it is.
std::string paroleDellaDidascalia(const std::string& didascalia);

// A line of the operation log (" 3 +  4 =  ?   (7)   4 Tp", "*" after the answer when it was wrong) as a screen
// reader says it, numbers in digits: "3 più 4 fa quale numero, risposta 7, esatta, 4 secondi"; the question
// half of a question not answered yet alone. Any other text is given back as it is.
std::string fraseRigaOperazione(const std::string& riga);

// A text of a box or of the certificate: each line (lines end at character 13) is a sentence that starts
// with a capital, blanks are folded, words in capitals are said as words, numbers as words.
std::string fraseTesto(const std::string& testo);

} // namespace numerella
