#pragma once
// The six number ranges and the three question modes, one row each: their captions, what a choice writes
// into the practice record and how the operands are drawn. How the windows draw them (button names,
// colours) is the windows' own (windows/start/AspettoScelte.h).
#include <array>
#include <string>

namespace numerella {

// The draw of a range: two uniform whole numbers n * r + base, drawn again until their sum is accepted.
struct Ricetta
{
    int n1, base1, n2, base2;
    long minima, massima; // accepted sums, both included
    bool risemina;        // seed again from the clock before every attempt
};

struct Fascia
{
    const char* didascalia; // caption of its button on the start window
    long minimo;            // NumeroMin
    short massimo;          // NumeroMax
    long codice;            // Fascia
    Ricetta ricetta;
};

inline constexpr std::array<Fascia, 6> kFasce{{
    {"NUMERO MAX DA 1 A 10", 1, 10, 1, {10, 1, 10, 0, 0, 9, false}},        // sums 1 to 9
    {"NUMERO MAX DA 1 A  20", 1, 20, 2, {20, 1, 20, 0, 0, 19, true}},       // sums 1 to 19, reseeded
    {"NUMERO MAX DA 10 A 30", 10, 20, 3, {20, 1, 20, 0, 10, 20, false}},    // sums 10 to 20
    {"NUMERO MAX DA 10 A 40", 10, 40, 4, {15, 5, 15, 5, 10, 40, false}},    // every pair accepted
    {"NUMERO MAX DA 40 A  99", 40, 98, 5, {40, 20, 40, 20, 40, 90, false}}, // sums 40 to 90
    {"NUMERO MAX DA 10 A 99", 10, 98, 6, {45, 5, 45, 5, 10, 99, false}},    // every pair accepted
}};

// The row of a range code, or nullptr for a code outside 1 to 6.
inline const Fascia* fasciaDi(long codice)
{
    return codice >= 1 && codice <= long(kFasce.size()) ? &kFasce[std::size_t(codice - 1)] : nullptr;
}

struct Modo
{
    const char* voce;        // the entry of the mode list on the start window
    long formaMin, formaMax; // the question shapes the mode allows
    const char* didascalia;  // caption of the exercise window's mode line
};

inline constexpr std::array<Modo, 3> kModi{{
    {"Calcolo della somma", 1, 1, " Calcola la somma"},
    {"Calcolo degli addendi", 2, 3, " Calcola gli addendi"},
    {"Calcolo casuale della somma o degli addendi", 1, 3, " Calcola la somma o gli addendi"},
}};

// The list's entry of the mode whose caption is `didascalia`; the caption itself when no mode has it.
inline std::string voceDelModo(const std::string& didascalia)
{
    for (const Modo& m : kModi)
        if (didascalia == m.didascalia)
            return m.voce;
    return didascalia;
}

} // namespace numerella
