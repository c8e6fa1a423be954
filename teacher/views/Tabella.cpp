/*
 * Sorts a table by each column's kRuoloOrdine value and keeps only the rows whose first column
 * contains the filter text. Rows shown are mapped back to the source model's rows.
 */
#include "teacher/views/Tabella.h"

namespace numerella::docente {

FiltroTabella::FiltroTabella(QAbstractItemModel* sorgente, QObject* genitore) : QSortFilterProxyModel(genitore)
{
    setSourceModel(sorgente);
    setSortRole(kRuoloOrdine);
    // A new set of rows is sorted as the header says.
    setDynamicSortFilter(true);
}

void FiltroTabella::filtra(const QString& testo)
{
    const QString filtro = testo.trimmed().toCaseFolded();
    // After trimming and case folding, "Anna " and "anna" give the same filter, so typing that
    // changes neither skips a re-filter.
    if (filtro == m_filtro)
        return;
    m_filtro = filtro;
    invalidateRowsFilter();
}

int FiltroTabella::origine(const QModelIndex& indice) const
{
    if (!indice.isValid())
        return -1;
    // Accepts an index of this proxy, which it maps to the source, or an index already of the
    // source, which it takes as it is.
    const QModelIndex sorgente = indice.model() == this ? mapToSource(indice) : indice;
    return sorgente.isValid() ? sorgente.row() : -1;
}

bool FiltroTabella::filterAcceptsRow(int riga, const QModelIndex& genitore) const
{
    if (m_filtro.isEmpty())
        return true;
    // Only column 0's display text is tested, case-folded. The filter "an" keeps "Anna" and
    // "Giovanni".
    return sourceModel()->index(riga, 0, genitore).data().toString().toCaseFolded().contains(m_filtro);
}

} // namespace numerella::docente
