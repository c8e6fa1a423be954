#pragma once
// Fluency: a fact is the two numbers of a question in their order and the question's shape; its state
// comes from its last three tries. Plain rules, used by the review of the pupil's program and by the
// teacher's map of facts.
#include <span>
#include <string>
#include <vector>

namespace numerella {

// 7 + 5 = ? (forma 1), ? + 7 = 12 (forma 2) and 7 + ? = 12 (forma 3) are three facts, and 5 + 7 = ? a
// fourth: primo and secondo are Addendo1 and Addendo2, forma the question's shape.
struct Fatto
{
    long primo = 0;
    long secondo = 0;
    int forma = 1;

    friend bool operator==(const Fatto&, const Fatto&) = default;
    // By primo, then secondo, then forma.
    friend bool operator<(const Fatto& a, const Fatto& b)
    {
        if (a.primo != b.primo)
            return a.primo < b.primo;
        return a.secondo != b.secondo ? a.secondo < b.secondo : a.forma < b.forma;
    }
};

// One answer to a fact.
struct Tentativo
{
    bool esatta = false;
    double secondi = 0; // time taken to answer
};

enum class StatoFatto
{
    MaiVista,    // never asked
    InCorso,     // tried, neither fluent nor to review
    DaRipassare, // the last try wrong, or wrong in two of the last three
    Fluente,     // right within the fluency time in at least two of the last three
};

// The fluency time in seconds unless the settings say otherwise.
inline constexpr double kSecondiFluenza = 3.0;

// The state of a fact from its tries, oldest first (only the last three count). A fact whose last try
// is wrong is to review even when the two before were fluent.
StatoFatto statoFatto(std::span<const Tentativo> tentativi, double secondiFluenza = kSecondiFluenza);

// The last three outcomes, oldest first: E right, S wrong ("EES"); empty for no tries.
std::string ultime3(std::span<const Tentativo> tentativi);

// The state's word in CSV files: fluente, in_corso, da_ripassare, mai_vista.
std::string parolaCsv(StatoFatto stato);
// The state in words: "fluente", "in corso", "da ripassare", "mai vista".
std::string nomeStato(StatoFatto stato);
// The fact as it is asked: "7 + 5", "? + 7 = 12", "7 + ? = 12".
std::string testoFatto(const Fatto& fatto);

// Everything known of one fact from a pupil's tries.
struct StoriaFatto
{
    Fatto fatto;
    std::vector<Tentativo> ultime; // the last three tries, oldest first
    int tentativi = 0;             // all tries
    int esatteDiFila = 0;          // right answers in a row up to the last try (at most 3 in a story read
                                   // from the last three tries alone)
    long ultimoGiorno = 0;         // the day of the last try (giornoDi)

    StatoFatto stato(double secondiFluenza = kSecondiFluenza) const { return statoFatto(ultime, secondiFluenza); }
};

// A cell's text for a screen reader: "7 + 5: fluente, 3 tentativi, ultimo 2,1 secondi"; a fact never
// asked reads "7 + 5: mai vista".
std::string testoAccessibile(const StoriaFatto& storia, double secondiFluenza = kSecondiFluenza);

// A day as a number, days since 1 January 1970: giornoDi(2026, 12, 13). Days are plain numbers here so
// that these headers stay free of <chrono> (and of <compare>), which the Qt meta-object compiler cannot
// read when a window's header includes the core.
long giornoDi(int anno, unsigned mese, unsigned giorno);

// One answer of a pupil to one fact, on the day it was given.
struct TentativoFatto
{
    Fatto fatto;
    Tentativo tentativo;
    long giorno = 0; // giornoDi
};

// The story of every fact tried, from the tries in the order they were made (all practices, complete
// or not); the facts in their order.
std::vector<StoriaFatto> storieFatti(std::span<const TentativoFatto> tentativi);

} // namespace numerella
