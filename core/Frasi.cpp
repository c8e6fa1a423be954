/*
 * Builds the Italian sentences a voice or screen reader says. fraseDomanda reads Addendo1,
 * Addendo2 and Forma from the record, and paroleDellaDidascalia undoes spaced-out captions.
 * fraseRigaOperazione splits a log line into tokens and rebuilds it in words. fraseTesto joins the
 * lines of a box into sentences, then hands them to cifreInLettere. conMaiuscola, senzaMaiuscole
 * and lettera are shared by these.
 */
#include "core/Frasi.h"

#include "core/NumeriInLettere.h"

#include <cctype>
#include <vector>

namespace numerella {

namespace {

std::string conMaiuscola(std::string frase)
{
    // Only the first byte is raised; an empty sentence passes through unchanged.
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
        // Each run of letters is scanned whole: "ESCI" becomes "esci", but a lone capital such as
        // "A" and a mixed word such as "Nuova" stay as they are.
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

std::string fraseDomanda(const Modulo1& r, Numeri numeri)
{
    const auto numero = [numeri](long n) {
        return numeri == Numeri::InLettere ? numeroInLettere(n) : std::to_string(n);
    };
    const std::string primo = numero(r.Addendo1);
    // The sum is widened to long before adding. With Addendo1 7 and Addendo2 5, shape 2 says
    // "Quale numero più sette fa dodici?".
    const std::string somma = numero(long(r.Addendo1) + long(r.Addendo2));
    switch (r.Forma) {
    case 1: // a1 + a2 = [ ]
        return "Quanto fa " + primo + " pi\u00f9 " + numero(r.Addendo2) + "?";
    case 2: // [ ] + a1 = sum
        return "Quale numero pi\u00f9 " + primo + " fa " + somma + "?";
    case 3: // a1 + [ ] = sum
        // Only shape 3 opens with a number, so only it needs the capital.
        return conMaiuscola(primo) + " pi\u00f9 quale numero fa " + somma + "?";
    default:
        return {};
    }
}

std::string fraseEsito(const std::string& esito)
{
    return paroleDellaDidascalia(esito);
}

std::string paroleDellaDidascalia(const std::string& didascalia)
{
    // Spelled out: every run of non-blanks is a single character, and there are at least two of them.
    std::string parole;
    int lettere = 0;
    int spazi = 0;
    for (char c : didascalia) {
        if (c == ' ') {
            ++spazi;
            continue;
        }
        // Two non-blanks with no blank between them mean an ordinary word, so the caption goes
        // back untouched.
        if (lettere > 0 && spazi == 0)
            return didascalia;
        // One blank separates letters and two or more separate words, so "N u o v a   s o t t r a
        // z i o n e" gets a single blank after "nuova".
        if (lettere > 0 && spazi > 1)
            parole += ' ';
        parole += char(std::tolower(static_cast<unsigned char>(c)));
        ++lettere;
        spazi = 0;
    }
    // A single letter is not taken as spelled out and is returned as given.
    return lettere >= 2 ? conMaiuscola(parole) : didascalia;
}

std::string fraseRigaOperazione(const std::string& riga)
{
    const auto numero = [](const std::string& t) {
        return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
    };
    std::vector<std::string> parti;
    std::string parola;
    // The answer's brackets and the wrong mark stand apart from the figures they touch.
    for (char c : riga + ' ') {
        // The blank added to riga flushes the last word into parti. Brackets and "*" become tokens
        // of their own even when they touch a figure, as in "(7)".
        const bool segno = c == '(' || c == ')' || c == '*';
        if (c == ' ' || segno) {
            if (!parola.empty())
                parti.push_back(parola);
            parola.clear();
            if (segno)
                parti.emplace_back(1, c);
        } else {
            parola += c;
        }
    }
    std::string domanda;
    std::size_t i = 0;
    // Tokens before "(" are the question. Any token other than a number, +, = or ? means this is
    // no log line, and the line is returned unchanged.
    for (; i < parti.size() && parti[i] != "("; ++i) {
        const std::string& t = parti[i];
        std::string detta;
        if (numero(t))
            detta = t;
        else if (t == "+")
            detta = "pi\u00f9";
        else if (t == "=")
            detta = "fa";
        else if (t == "?")
            detta = "quale numero";
        else
            return riga;
        domanda += (domanda.empty() ? "" : " ") + detta;
    }
    // No "(" means the question has not been answered yet, so only the question half is said.
    if (i == parti.size())
        return conMaiuscola(domanda);
    // "(", the answer, ")", "*" when wrong, the seconds, "Tp".
    if (i + 2 >= parti.size() || parti[i + 2] != ")")
        return riga;
    const std::string risposta = parti[i + 1];
    i += 3;
    const bool errata = i < parti.size() && parti[i] == "*";
    i += errata ? 1 : 0;
    // Exactly two tokens must remain, the seconds and "Tp". For " 3 +  4 =  ?   (7)   4 Tp", i
    // stops on 4; anything after "Tp" sends the whole line back as it is.
    if (i + 2 != parti.size() || !numero(parti[i]) || parti[i + 1] != "Tp")
        return riga;
    return conMaiuscola(domanda) + ", risposta " + risposta + (errata ? ", errata, " : ", esatta, ") + parti[i] +
           " secondi";
}

std::string fraseTesto(const std::string& testo)
{
    std::string frase;
    std::string riga;
    // Each finished line is trimmed, its capital words are lowered and its first letter is raised.
    // A blank line is dropped. The line is joined to the text so far with ". " unless that text
    // already ends in ., ?, !, : or ).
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
        // A \r\n pair closes a line and then an empty one, which chiudiRiga drops.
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
