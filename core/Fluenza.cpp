/*
 * Turns a pupil's tries into fluency states and texts. ultime trims any list of tries to its last
 * three, statoFatto judges them, and ultime3, parolaCsv, nomeStato and testoFatto write the
 * results out. storieFatti folds tries, given in the order they were made, into one StoriaFatto
 * per fact, holding its last three tries, a count and a streak. testoAccessibile reads such a
 * story through nomeStato and decimale, and giornoDi gives the day numbers that storieFatti
 * compares.
 */
#include "core/Fluenza.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

namespace numerella {

namespace {

constexpr std::size_t kUltime = 3;

std::span<const Tentativo> ultime(std::span<const Tentativo> tentativi)
{
    // span::last needs at least kUltime elements, so shorter spans come back whole; five tries
    // keep the third, fourth and fifth.
    return tentativi.size() > kUltime ? tentativi.last(kUltime) : tentativi;
}

// "2,1": one decimal, with the decimal comma.
std::string decimale(double x)
{
    // Negative times become 0 and rounding happens once, on tenths: 2.14 gives decimi 21 and
    // "2,1", and 2.96 gives 30 and "3,0", never "2,10".
    const long decimi = std::lround(std::max(0.0, x) * 10.0);
    return std::to_string(decimi / 10) + "," + std::to_string(decimi % 10);
}

} // namespace

long giornoDi(int anno, unsigned mese, unsigned giorno)
{
    // sys_days counts from 1 January 1970, so giornoDi(1970, 1, 2) is 1.
    const std::chrono::sys_days d{std::chrono::year{anno} / std::chrono::month{mese} / std::chrono::day{giorno}};
    return long(d.time_since_epoch().count());
}

StatoFatto statoFatto(std::span<const Tentativo> tentativi, double secondiFluenza)
{
    const std::span<const Tentativo> t = ultime(tentativi);
    if (t.empty())
        return StatoFatto::MaiVista;
    const auto errate = std::count_if(t.begin(), t.end(), [](const Tentativo& x) { return !x.esatta; });
    // This is checked before fluency. Right-fast, right-fast, wrong is DaRipassare although two
    // tries were fluent, while wrong, right, right has one wrong try only and goes on to the
    // fluency count.
    if (!t.back().esatta || errate >= 2)
        return StatoFatto::DaRipassare;
    // Two fluent tries are needed, so a single right try of 1 second is still InCorso.
    const auto fluenti =
        std::count_if(t.begin(), t.end(), [&](const Tentativo& x) { return x.esatta && x.secondi <= secondiFluenza; });
    return fluenti >= 2 ? StatoFatto::Fluente : StatoFatto::InCorso;
}

std::string ultime3(std::span<const Tentativo> tentativi)
{
    std::string s;
    for (const Tentativo& t : ultime(tentativi))
        s += t.esatta ? 'E' : 'S';
    return s;
}

std::string parolaCsv(StatoFatto stato)
{
    switch (stato) {
    case StatoFatto::Fluente:
        return "fluente";
    case StatoFatto::InCorso:
        return "in_corso";
    case StatoFatto::DaRipassare:
        return "da_ripassare";
    case StatoFatto::MaiVista:
        break;
    }
    // MaiVista, and any value outside the four cases, falls through to mai_vista.
    return "mai_vista";
}

std::string nomeStato(StatoFatto stato)
{
    std::string s = parolaCsv(stato);
    // Only underscores change, so "da_ripassare" becomes "da ripassare" and stays lower case.
    std::replace(s.begin(), s.end(), '_', ' ');
    return s;
}

std::string testoFatto(const Fatto& f)
{
    const std::string a = std::to_string(f.primo);
    const std::string somma = std::to_string(f.primo + f.secondo);
    switch (f.forma) {
    case 2:
        return "? + " + a + " = " + somma;
    case 3:
        return a + " + ? = " + somma;
    // Forma 1 and any other shape read as a sum still to work out, with no "= ?".
    default:
        return a + " + " + std::to_string(f.secondo);
    }
}

std::string testoAccessibile(const StoriaFatto& storia, double secondiFluenza)
{
    std::string s = testoFatto(storia.fatto) + ": " + nomeStato(storia.stato(secondiFluenza));
    // A story with no tries stops at its state; ultime.back() below needs at least one try.
    if (storia.tentativi <= 0 || storia.ultime.empty())
        return s;
    s += ", " + std::to_string(storia.tentativi) + (storia.tentativi == 1 ? " tentativo" : " tentativi");
    s += ", ultimo " + decimale(storia.ultime.back().secondi) + " secondi";
    return s;
}

std::vector<StoriaFatto> storieFatti(std::span<const TentativoFatto> tentativi)
{
    std::map<Fatto, StoriaFatto> perFatto;
    for (const TentativoFatto& t : tentativi) {
        // operator[] makes an empty story the first time a fact is met. The map orders facts by
        // primo, secondo, forma, which is the order returned.
        StoriaFatto& s = perFatto[t.fatto];
        s.fatto = t.fatto;
        // Dropping the oldest keeps ultime at three: the fourth try of a fact removes the first.
        if (s.ultime.size() == kUltime)
            s.ultime.erase(s.ultime.begin());
        s.ultime.push_back(t.tentativo);
        ++s.tentativi;
        // A wrong try resets the streak. Right, wrong, right, right ends at 2, while tentativi
        // counts all four.
        s.esatteDiFila = t.tentativo.esatta ? s.esatteDiFila + 1 : 0;
        // max keeps the latest day even when tries are not given in day order.
        s.ultimoGiorno = std::max(s.ultimoGiorno, t.giorno);
    }
    std::vector<StoriaFatto> storie;
    storie.reserve(perFatto.size());
    for (auto& [fatto, storia] : perFatto)
        storie.push_back(std::move(storia));
    return storie;
}

} // namespace numerella
