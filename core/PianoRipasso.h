#pragma once
// The review plan of a pupil: the facts to bring back into a practice, in order of need, and the share
// of the practice they may take. Built from the pupil's tries; the drill reads it (core/Ripasso.h).
#include "core/Fluenza.h"
#include "core/Scelte.h"

#include <array>
#include <span>
#include <vector>

namespace numerella {

// The share of a practice's operations, in percent, that the review may take unless the settings say otherwise.
inline constexpr int kQuotaRipasso = 25;

struct PianoRipasso
{
    std::vector<Fatto> fatti;  // in order of need: those to review first, then those in progress
    int quota = kQuotaRipasso; // percent of a practice's operations, 0 to 100

    bool vuoto() const { return fatti.empty(); }
    friend bool operator==(const PianoRipasso&, const PianoRipasso&) = default;
};

// Days a fact not yet fluent waits after its last try before it comes back, by the right answers it has
// had in a row since its last wrong one (0, 1, 2, 3, 4 or more).
inline constexpr std::array<int, 5> kGiorniRipasso{1, 2, 4, 7, 14};
int giorniDiAttesa(int esatteDiFila);

// The facts due on the day oggi (giornoDi): not fluent, tried, and waited long enough since their last try. Those to
// review come first, then those in progress; within each, the longest overdue first, then in the facts' order.
PianoRipasso pianoRipasso(std::span<const StoriaFatto> storie, long oggi, double secondiFluenza = kSecondiFluenza,
                          int quota = kQuotaRipasso);
PianoRipasso pianoRipasso(std::span<const TentativoFatto> tentativi, long oggi, double secondiFluenza = kSecondiFluenza,
                          int quota = kQuotaRipasso);

// True when the range's recipe can draw the pair (each addend within its draw, the sum accepted).
bool ricettaAccetta(const Ricetta& ricetta, long primo, long secondo);
// True when the range can draw the fact's pair and the mode's shapes include its shape.
bool producibile(const Fatto& fatto, const Ricetta& ricetta, long formaMin, long formaMax);

} // namespace numerella
