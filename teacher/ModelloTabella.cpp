/*
 * Implements a table model over rows of Cella that filters, sorts and shows them a page at a time.
 * m_righe holds every row, and ricostruisci turns the filter and sort state into m_visibili, a
 * list of indices into m_righe, then shows one page. Each public change wraps ricostruisci in a
 * model reset. Views see only the first m_mostrate visible rows, and fetchMore grows that count by
 * kPagina.
 */
#include "teacher/ModelloTabella.h"

#include <algorithm>

namespace numerella::docente {

ModelloTabella::ModelloTabella(QStringList intestazione, QObject* genitore)
    : QAbstractTableModel(genitore), m_intestazione(std::move(intestazione))
{}

void ModelloTabella::impostaRighe(QVector<QVector<Cella>> righe)
{
    beginResetModel();
    m_righe = std::move(righe);
    ricostruisci();
    endResetModel();
}

void ModelloTabella::filtra(const QString& testo)
{
    beginResetModel();
    m_filtro = testo.trimmed().toCaseFolded();
    ricostruisci();
    endResetModel();
}

void ModelloTabella::ricostruisci()
{
    m_visibili.clear();
    for (int i = 0; i < m_righe.size(); ++i)
        if (m_filtro.isEmpty() || (!m_righe[i].isEmpty() && m_righe[i][0].testo.toCaseFolded().contains(m_filtro)))
            m_visibili.append(i);
    // A negative or out-of-range column leaves the rows in their source order.
    if (m_colonna >= 0 && m_colonna < m_intestazione.size()) {
        const int c = m_colonna;
        auto chiave = [this, c](int i) {
            const Cella& cella = m_righe[i][c];
            // A valid valore is compared in place of the text, so 9 sorts before 10 instead of
            // after it as text would.
            return cella.valore.isValid() ? cella.valore : QVariant(cella.testo);
        };
        std::stable_sort(m_visibili.begin(), m_visibili.end(), [&](int x, int y) {
            const QPartialOrdering o = QVariant::compare(chiave(x), chiave(y));
            // Descending order tests for Greater instead of reversing the list, so with
            // stable_sort equal keys keep their source order in both directions.
            return m_ordine == Qt::AscendingOrder ? o == QPartialOrdering::Less : o == QPartialOrdering::Greater;
        });
    }
    m_mostrate = int(std::min<qsizetype>(kPagina, m_visibili.size()));
}

int ModelloTabella::origine(int riga) const
{
    // Returns -1 for rows outside the shown page, including negative ones.
    return riga >= 0 && riga < m_mostrate ? m_visibili[riga] : -1;
}

int ModelloTabella::rowCount(const QModelIndex& genitore) const
{
    return genitore.isValid() ? 0 : m_mostrate;
}

int ModelloTabella::columnCount(const QModelIndex& genitore) const
{
    return genitore.isValid() ? 0 : int(m_intestazione.size());
}

QVariant ModelloTabella::data(const QModelIndex& indice, int ruolo) const
{
    // Rows past the shown count give no data, even though m_visibili holds more.
    if (!indice.isValid() || indice.row() >= m_mostrate)
        return {};
    const QVector<Cella>& riga = m_righe[m_visibili[indice.row()]];
    // A row shorter than the header shows empty cells in its missing columns.
    if (indice.column() >= riga.size())
        return {};
    const Cella& cella = riga[indice.column()];
    if (ruolo == Qt::DisplayRole || ruolo == Qt::AccessibleTextRole)
        return cella.testo;
    if (ruolo == Qt::UserRole)
        return cella.valore.isValid() ? cella.valore : QVariant(cella.testo);
    // Only cells whose valore is valid and not a string are right-aligned. Text stays at the
    // default alignment.
    if (ruolo == Qt::TextAlignmentRole && cella.valore.isValid() && cella.valore.typeId() != QMetaType::QString)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ModelloTabella::headerData(int sezione, Qt::Orientation verso, int ruolo) const
{
    if (verso == Qt::Horizontal && ruolo == Qt::DisplayRole && sezione >= 0 && sezione < m_intestazione.size())
        return m_intestazione[sezione];
    return QAbstractTableModel::headerData(sezione, verso, ruolo);
}

bool ModelloTabella::canFetchMore(const QModelIndex& genitore) const
{
    return !genitore.isValid() && m_mostrate < m_visibili.size();
}

void ModelloTabella::fetchMore(const QModelIndex& genitore)
{
    if (!canFetchMore(genitore))
        return;
    // The last page may be short. With kPagina shown and kPagina + 30 visible, only 30 rows are
    // inserted.
    const int fino = int(std::min<qsizetype>(m_mostrate + kPagina, m_visibili.size()));
    beginInsertRows({}, m_mostrate, fino - 1);
    m_mostrate = fino;
    endInsertRows();
}

void ModelloTabella::sort(int colonna, Qt::SortOrder ordine)
{
    beginResetModel();
    // The column and order are stored, so later calls to filtra and impostaRighe keep the same
    // sorting.
    m_colonna = colonna;
    m_ordine = ordine;
    ricostruisci();
    endResetModel();
}

} // namespace numerella::docente
