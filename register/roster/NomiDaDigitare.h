#pragma once
// The names pupils type: the one the program proposes for each pupil of a school year, the check of one the
// teacher writes, and the closest names to one that matches nobody. Names are compared by their pupil key
// (chiaveAlunno: without outer blanks, case folded), as practices are grouped. Qt Core only.
//
// The proposal:
//   - by default the first name ("Luca"), capitalised when the roster has it all in capitals, cut to the
//     name box's 15 characters as the box would cut it;
//   - when two pupils of the school year share a first name, each new one has the surname's first letters
//     added, as few as tell it apart from the others' surnames: "Luca R." and "Luca B.", "Luca Ro." and
//     "Luca Ru."; a number last ("Luca R. 2") when surnames cannot (the same surname, no surname);
//   - an existing pupil keeps the name to type it has, except the bare first name that a new pupil's arrival
//     makes ambiguous: an existing "Luca" with a new Luca gets "Luca R." proposed too, and is flagged
//     `cambiato` so that the teacher sees it and may edit it before anything is stored;
//   - every proposal is unique by key in the school year and at most 15 characters long.
#include <QList>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace numerella {

struct AlunnoDaNominare
{
    QString cognome;
    QString nome;
    QString nomeDaDigitare; // an existing pupil's name to type; empty for a new pupil
};

struct NomeProposto
{
    QString nome;          // the name to type proposed
    bool cambiato = false; // an existing pupil whose name to type the proposal changes

    friend bool operator==(const NomeProposto&, const NomeProposto&) = default;
};

// One proposal for each pupil of the school year, in the same order.
QList<NomeProposto> proponiNomiDaDigitare(const QList<AlunnoDaNominare>& alunni);

// Why `nome` cannot be a name to type beside `altri` (the school year's other names to type), in Italian;
// empty when it can.
QString motivoNomeNonValido(const QString& nome, const QStringList& altri);

// The Damerau-Levenshtein distance (insertions, deletions, substitutions and transpositions of adjacent
// characters, each 1) between two texts, by Unicode code point.
int distanzaNomi(const QString& a, const QString& b);

struct Suggerimento
{
    QString nome; // a name of `candidati` as given
    int distanza = 0;

    friend bool operator==(const Suggerimento&, const Suggerimento&) = default;
};

// The names of `candidati` closest to `nome`, compared on keys: at most `quanti`, best first, ties by key;
// only those within a third of the typed key's length (at least 1), so "Lcua" finds "Luca" and "Xyz" finds
// nothing. A key that several candidates share is suggested once.
QList<Suggerimento> suggerisciNomi(const QString& nome, const QStringList& candidati, int quanti = 3);

// The same for many names against one school year's: the candidates' keys are worked out once.
class NomiVicini
{
public:
    explicit NomiVicini(const QStringList& candidati);
    QList<Suggerimento> suggerisci(const QString& nome, int quanti = 3) const;

private:
    struct Candidato
    {
        QString nome;
        QString chiave;
        std::u32string punti; // the key's code points
    };
    std::vector<Candidato> m_candidati; // one per key, by key
};

} // namespace numerella
