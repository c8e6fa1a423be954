#pragma once
// The map of facts as the teacher reads it, on screen and on paper: each fact's state for one pupil, or over
// the class how many pupils have it fluent out of those who met it. Each state has a colour and a letter
// (the colours from Okabe and Ito's palette, told apart by colour-blind readers; the letters read in black
// and white): F fluente, C in corso, R da ripassare, a dot for mai vista.
#include "core/Fluenza.h"
#include "teacher/data/Registro.h"

#include <QAbstractTableModel>
#include <QColor>
#include <map>

namespace numerella {
class FabbricaStampante;
class Messaggi;
} // namespace numerella

namespace numerella::docente {

struct AspettoStato
{
    QColor sfondo, testo;
    QChar lettera;
};
AspettoStato aspettoStato(StatoFatto stato);
// "F fluente, C in corso, R da ripassare, · mai vista".
QString legendaStati();

// Sums within 20 (the first three ranges) are drawn as grids, first number by second number.
inline constexpr int kMassimoGriglia = 20;
bool inGriglia(const Fatto& f);

// One fact on the map.
struct CellaMappa
{
    StatoFatto stato = StatoFatto::MaiVista;
    QString testo;       // shown in the cell: the letter, and over the class "fluente su incontrata"
    QString accessibile; // the whole of it in words
    // Over the class, how many pupils are in each state; for one pupil, one in its state.
    int fluenti = 0, inCorso = 0, daRipassare = 0;
};

// A map: the facts met, with their cells.
struct Mappa
{
    bool classe = false;
    std::map<Fatto, CellaMappa> celle;

    // The cell of a fact never met reads "7 + 5: mai vista".
    CellaMappa cella(const Fatto& f) const;
};

Mappa mappaDiAlunno(const QVector<FattoDiAlunno>& fatti, double secondiFluenza);
// A class cell takes the state of most of the pupils who met the fact; between equals, the weaker state.
Mappa mappaDiClasse(const QVector<FattoDiClasse>& fatti);

// The facts beyond the grids, by kind of calculation: with or without carrying, the tens of the result.
struct GruppoFatti
{
    bool riporto = false;
    long decine = 0;
    int fluenti = 0, inCorso = 0, daRipassare = 0;
    QString nome() const; // "Con riporto, risultato da 40 a 49"
};
QVector<GruppoFatti> gruppiFatti(const Mappa& mappa);

// The grid of one shape: rows the first number, columns the second, 0 to 20; a cell beyond 20 is empty.
class ModelloGriglia : public QAbstractTableModel
{
public:
    ModelloGriglia(int forma, QObject* genitore = nullptr) : QAbstractTableModel(genitore), m_forma(forma) {}
    void impostaMappa(const Mappa* mappa);
    Fatto fatto(const QModelIndex& indice) const { return {long(indice.row()), long(indice.column()), m_forma}; }

    int rowCount(const QModelIndex& genitore = {}) const override;
    int columnCount(const QModelIndex& genitore = {}) const override;
    QVariant data(const QModelIndex& indice, int ruolo = Qt::DisplayRole) const override;
    QVariant headerData(int sezione, Qt::Orientation verso, int ruolo = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;

private:
    int m_forma;
    const Mappa* m_mappa = nullptr;
};

// The map on paper: the heading ("Tabellina " + `chi`: "di Anna", "della classe"), the legend, the three
// grids in letters, the groups' counts.
bool stampaMappa(FabbricaStampante& stampanti, Messaggi& messaggi, const Mappa& mappa, const QString& chi,
                 const QDate& oggi);

// The shape as the pupil saw it, a the first number and b the second: "a + b = ?", "? + a = a + b",
// "a + ? = a + b".
QString nomeForma(int forma);

} // namespace numerella::docente
