#pragma once
// The review inside one practice: which operation brings back a fact of the plan, and which brings back
// a fact just missed. The drill asks it first and the range's recipe second; it draws through the
// drill's own random source, and draws nothing when it has nothing to bring back, so a practice without
// anything to review is drawn exactly as without the review.
#include "core/Modulo1.h"
#include "core/Osservatore.h"
#include "core/PianoRipasso.h"
#include "core/Strumenti.h"

#include <optional>
#include <span>
#include <vector>

namespace numerella {

// A fact missed comes back this many operations later, drawn evenly.
inline constexpr int kRitornoMinimo = 3;
inline constexpr int kRitornoMassimo = 5;

class Ripasso
{
public:
    explicit Ripasso(PianoRipasso piano);

    const PianoRipasso& piano() const { return m_piano; }
    // A new plan for the same pupil (the facts read again): the share already spent in this practice stays
    // spent, and the new plan is taken from its first fact.
    void cambiaPiano(PianoRipasso piano);
    // A new practice: its share is counted again from its first operation, and the misses of the one
    // before are forgotten.
    void nuovaPratica();
    // The fact that operation r.NumeroOperazione brings back, or none: then the recipe draws as always.
    // svolte are the operations judged so far in this practice, in order (the misses among them come
    // back). Asked again for the same operation (a question drawn over at once), it answers as though
    // the first asking had not happened.
    std::optional<Fatto> prossimo(const Modulo1& r, std::span<const OperazioneSvolta> svolte, FonteCasuale& caso);
    // Operations of this practice that came from the review.
    int usate() const { return m_stato.usate; }

private:
    struct Ritorno
    {
        Fatto fatto;
        long numero; // the operation from which it is due
    };
    struct Stato
    {
        long inizio = 0; // the first operation the review could take (0: not asked yet)
        int usate = 0;
        std::size_t cursore = 0; // the next fact of the plan to try
        std::size_t viste = 0;   // judged operations already looked at for misses
        std::vector<Ritorno> ritorni;
    };
    void impara(std::span<const OperazioneSvolta> svolte, FonteCasuale& caso);
    bool inAttesa(const Fatto& f) const;

    PianoRipasso m_piano;
    Stato m_stato;
    Stato m_prima;      // as it was before the last asking
    long m_chiesta = 0; // the operation of the last asking
};

} // namespace numerella
