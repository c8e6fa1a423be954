#include "core/Frasi.h"

#include "core/NumeriInLettere.h"

#include <cctype>

namespace numerella {

namespace {

std::string conMaiuscola(std::string frase)
{
    if (!frase.empty())
        frase[0] = char(std::toupper(static_cast<unsigned char>(frase[0])));
    return frase;
}

bool lettera(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// Words of two or more capital letters in lower case, so that no voice spells them letter by letter.
std::string senzaMaiuscole(const std::string& testo)
{
    std::string uscita = testo;
    std::size_t i = 0;
    while (i < uscita.size()) {
        if (!lettera(uscita[i])) {
            ++i;
            continue;
        }
        std::size_t fine = i;
        bool tutteMaiuscole = true;
        while (fine < uscita.size() && lettera(uscita[fine])) {
            tutteMaiuscole = tutteMaiuscole && std::isupper(static_cast<unsigned char>(uscita[fine]));
            ++fine;
        }
        if (tutteMaiuscole && fine - i >= 2)
            for (std::size_t k = i; k < fine; ++k)
                uscita[k] = char(std::tolower(static_cast<unsigned char>(uscita[k])));
        i = fine;
    }
    return uscita;
}

} // namespace

std::string fraseDomanda(const Modulo1& r)
{
    const std::string primo = numeroInLettere(r.Addendo1);
    const std::string somma = numeroInLettere(long(r.Addendo1) + long(r.Addendo2));
    switch (r.Forma) {
    case 1: // a1 + a2 = [ ]
        return "Quanto fa " + primo + " pi\u00f9 " + numeroInLettere(r.Addendo2) + "?";
    case 2: // [ ] + a1 = sum
        return "Quale numero pi\u00f9 " + primo + " fa " + somma + "?";
    case 3: // a1 + [ ] = sum
        return conMaiuscola(primo) + " pi\u00f9 quale numero fa " + somma + "?";
    default:
        return {};
    }
}

std::string fraseEsito(const std::string& esito)
{
    std::string parola;
    for (char c : esito)
        if (c != ' ')
            parola += char(std::tolower(static_cast<unsigned char>(c)));
    return conMaiuscola(parola);
}

std::string fraseTesto(const std::string& testo)
{
    std::string frase;
    std::string riga;
    auto chiudiRiga = [&] {
        const auto inizio = riga.find_first_not_of(' ');
        if (inizio == std::string::npos) {
            riga.clear();
            return;
        }
        riga = conMaiuscola(senzaMaiuscole(riga.substr(inizio, riga.find_last_not_of(' ') - inizio + 1)));
        if (!frase.empty()) {
            const char ultimo = frase.back();
            frase += (ultimo == '.' || ultimo == '?' || ultimo == '!' || ultimo == ':' || ultimo == ')') ? " " : ". ";
        }
        frase += riga;
        riga.clear();
    };
    for (char c : testo) {
        if (c == '\r' || c == '\n') {
            chiudiRiga();
        } else if (c == ' ' && !riga.empty() && riga.back() == ' ') {
            continue;
        } else {
            riga += c;
        }
    }
    chiudiRiga();
    return cifreInLettere(frase);
}

} // namespace numerella
