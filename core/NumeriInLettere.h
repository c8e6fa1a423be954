#pragma once
// Numbers as Italian words, written by the program itself so that every voice says the same words.
#include <string>

namespace numerella {

// 0 to 999 as one Italian word: "zero", "ventuno", "ventotto", "centotré", "centottanta". A number outside
// that span is given back in digits.
std::string numeroInLettere(long numero);

// The text with each run of digits written as words ("Hai eseguito 4 esercizi." becomes "Hai eseguito
// quattro esercizi.").
std::string cifreInLettere(const std::string& testo);

} // namespace numerella
