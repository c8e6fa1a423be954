/*
 * Writes 0 to 999 as Italian words from two tables, one for 0 to 19 and one for the tens, applying
 * the elisions and the stressed "tré" of compounds. cifreInLettere runs numeroInLettere over every
 * run of digits in a text.
 */
#include "core/NumeriInLettere.h"

#include <array>
#include <string_view>

namespace numerella {

namespace {

constexpr std::array<std::string_view, 20> kFinoADiciannove{
    "zero",        "uno",      "due",    "tre",         "quattro",  "cinque",    "sei",
    "sette",       "otto",     "nove",   "dieci",       "undici",   "dodici",    "tredici",
    "quattordici", "quindici", "sedici", "diciassette", "diciotto", "diciannove"};

constexpr std::array<std::string_view, 10> kDecine{"",          "",         "venti",    "trenta",  "quaranta",
                                                   "cinquanta", "sessanta", "settanta", "ottanta", "novanta"};

bool iniziaConVocale(std::string_view parola)
{
    // Only u and o are tested: among the units 1 to 9, only "uno" and "otto" start with them.
    return !parola.empty() && (parola.front() == 'u' || parola.front() == 'o');
}

// 1 to 99 at the end of a longer number or alone; "tre" at the end of a compound is stressed: "ventitré".
std::string finoANovantanove(long n, bool inComposto)
{
    if (n < 20) {
        // Three alone is "tre"; the 3 of 103 arrives here with inComposto set and becomes "tré".
        if (n == 3 && inComposto)
            return "tr\u00e9";
        return std::string(kFinoADiciannove[std::size_t(n)]);
    }
    // For 48, decina is "quaranta" and the unit word is "otto", which starts with o, so the a is
    // dropped: "quarantotto".
    std::string decina(kDecine[std::size_t(n / 10)]);
    const long unita = n % 10;
    if (unita == 0)
        return decina;
    const std::string_view parola = kFinoADiciannove[std::size_t(unita)];
    // The tens lose their last vowel before "uno" and "otto": "ventuno", "ventotto".
    if (iniziaConVocale(parola))
        decina.pop_back();
    // A 3 after tens is always stressed, alone or within hundreds: 23 gives "ventitré".
    return decina + (unita == 3 ? std::string("tr\u00e9") : std::string(parola));
}

} // namespace

std::string numeroInLettere(long numero)
{
    if (numero < 0 || numero > 999)
        return std::to_string(numero);
    if (numero < 100)
        return finoANovantanove(numero, false);
    const long centinaia = numero / 100;
    // A single hundred is "cento" rather than "unocento"; 200 gives "duecento".
    std::string cento = centinaia == 1 ? "cento" : std::string(kFinoADiciannove[std::size_t(centinaia)]) + "cento";
    const long resto = numero % 100;
    if (resto == 0)
        return cento;
    const std::string coda = finoANovantanove(resto, true);
    // "cento" loses its vowel before "otto" and "ottanta": "centotto", "centottanta"; "centouno" keeps it.
    if (coda.rfind("ott", 0) == 0)
        cento.pop_back();
    return cento + coda;
}

std::string cifreInLettere(const std::string& testo)
{
    std::string uscita;
    std::size_t i = 0;
    while (i < testo.size()) {
        // Only ASCII digits start a number; a minus sign is copied as text, so "-5" reads
        // "-cinque".
        if (testo[i] < '0' || testo[i] > '9') {
            uscita += testo[i++];
            continue;
        }
        std::size_t fine = i;
        while (fine < testo.size() && testo[fine] >= '0' && testo[fine] <= '9')
            ++fine;
        const std::string cifre = testo.substr(i, fine - i);
        // Runs of four or more digits stay in digits. Leading zeros vanish in stol, so "007" is
        // read "sette".
        uscita += cifre.size() <= 3 ? numeroInLettere(std::stol(cifre)) : cifre;
        i = fine;
    }
    return uscita;
}

} // namespace numerella
