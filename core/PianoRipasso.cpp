/*
 * Builds the list of facts due for review. The first pianoRipasso reads each story's state and its
 * streak of right answers, keeps the facts to review or in progress whose wait from giorniDiAttesa
 * has passed, and orders them; the second first folds raw tries into stories. ricettaAccetta and
 * producibile tell whether a recipe and a shape range could draw a given fact.
 */
#include "core/PianoRipasso.h"

#include <algorithm>

namespace numerella {

int giorniDiAttesa(int esatteDiFila)
{
    // A streak past the table's end takes its last wait, and a negative one its first.
    const int k = std::clamp(esatteDiFila, 0, int(kGiorniRipasso.size()) - 1);
    return kGiorniRipasso[std::size_t(k)];
}

PianoRipasso pianoRipasso(std::span<const StoriaFatto> storie, long oggi, double secondiFluenza, int quota)
{
    struct Candidato
    {
        bool daRipassare;
        long ritardo; // days past the day it was due
        Fatto fatto;
    };
    std::vector<Candidato> candidati;
    for (const StoriaFatto& s : storie) {
        const StatoFatto stato = s.stato(secondiFluenza);
        if (stato != StatoFatto::DaRipassare && stato != StatoFatto::InCorso)
            continue;
        // ritardo 0 means due today: a fact last tried on day 100 with a wait of 3 becomes a
        // candidate on day 103.
        const long ritardo = oggi - s.ultimoGiorno - giorniDiAttesa(s.esatteDiFila);
        if (ritardo >= 0)
            candidati.push_back({stato == StatoFatto::DaRipassare, ritardo, s.fatto});
    }
    // Facts to review come first, then the most overdue, then the order of Fatto, so ties always
    // come out in the same order.
    std::sort(candidati.begin(), candidati.end(), [](const Candidato& a, const Candidato& b) {
        if (a.daRipassare != b.daRipassare)
            return a.daRipassare;
        if (a.ritardo != b.ritardo)
            return a.ritardo > b.ritardo;
        return a.fatto < b.fatto;
    });
    PianoRipasso piano;
    // quota is only clamped to 0..100 and stored; every due fact is listed whatever its value.
    piano.quota = std::clamp(quota, 0, 100);
    piano.fatti.reserve(candidati.size());
    for (const Candidato& c : candidati)
        piano.fatti.push_back(c.fatto);
    return piano;
}

PianoRipasso pianoRipasso(std::span<const TentativoFatto> tentativi, long oggi, double secondiFluenza, int quota)
{
    const std::vector<StoriaFatto> storie = storieFatti(tentativi);
    return pianoRipasso(std::span<const StoriaFatto>(storie), oggi, secondiFluenza, quota);
}

bool ricettaAccetta(const Ricetta& x, long primo, long secondo)
{
    const long somma = primo + secondo;
    // The addend ranges are half-open, base1 to base1 + n1 - 1, while both sum bounds are
    // included.
    return primo >= x.base1 && primo < long(x.base1) + x.n1 && secondo >= x.base2 && secondo < long(x.base2) + x.n2 &&
           somma >= x.minima && somma <= x.massima;
}

bool producibile(const Fatto& fatto, const Ricetta& ricetta, long formaMin, long formaMax)
{
    return fatto.forma >= formaMin && fatto.forma <= formaMax && ricettaAccetta(ricetta, fatto.primo, fatto.secondo);
}

} // namespace numerella
