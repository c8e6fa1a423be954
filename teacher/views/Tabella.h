#pragma once
// The tables of the views: a model over its own typed rows (ModelloRighe<T>), each column saying what it
// shows and what it sorts by, behind a FiltroTabella (QSortFilterProxyModel) that sorts by those values
// (numbers as numbers, moments as moments) and keeps the rows whose first column holds a text. The
// selection lives on the proxy's persistent indexes: a sort or a filter keeps it; a row shown is mapped back
// to its own row by the proxy, never by a list kept beside it.
#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QVariant>
#include <QVector>
#include <functional>

namespace numerella::docente {

// What a column's cells sort by (QSortFilterProxyModel::sortRole).
inline constexpr int kRuoloOrdine = Qt::UserRole;

template <class T> struct Colonna
{
    QString titolo;
    std::function<QString(const T&)> testo;
    // What the column sorts by (a number, a QDateTime, a text); the text shown when empty.
    std::function<QVariant(const T&)> valore;
    bool aDestra = false; // figures line up on the right
};

template <class T> class ModelloRighe : public QAbstractTableModel
{
public:
    explicit ModelloRighe(QVector<Colonna<T>> colonne, QObject* genitore = nullptr)
        : QAbstractTableModel(genitore), m_colonne(std::move(colonne))
    {}

    void impostaRighe(QVector<T> righe)
    {
        beginResetModel();
        m_righe = std::move(righe);
        endResetModel();
    }
    const QVector<T>& righe() const { return m_righe; }
    const T& riga(int i) const { return m_righe[i]; }

    int rowCount(const QModelIndex& genitore = {}) const override
    {
        return genitore.isValid() ? 0 : int(m_righe.size());
    }
    int columnCount(const QModelIndex& genitore = {}) const override
    {
        return genitore.isValid() ? 0 : int(m_colonne.size());
    }
    QVariant data(const QModelIndex& indice, int ruolo = Qt::DisplayRole) const override
    {
        if (!indice.isValid() || indice.row() >= m_righe.size() || indice.column() >= m_colonne.size())
            return {};
        const Colonna<T>& c = m_colonne[indice.column()];
        const T& r = m_righe[indice.row()];
        switch (ruolo) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return c.testo(r);
        case kRuoloOrdine:
            return c.valore ? c.valore(r) : QVariant(c.testo(r));
        case Qt::TextAlignmentRole:
            return c.aDestra ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
        default:
            return {};
        }
    }
    QVariant headerData(int sezione, Qt::Orientation verso, int ruolo = Qt::DisplayRole) const override
    {
        if (verso == Qt::Horizontal && ruolo == Qt::DisplayRole && sezione >= 0 && sezione < m_colonne.size())
            return m_colonne[sezione].titolo;
        return QAbstractTableModel::headerData(sezione, verso, ruolo);
    }

private:
    QVector<Colonna<T>> m_colonne;
    QVector<T> m_righe;
};

class FiltroTabella : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit FiltroTabella(QAbstractItemModel* sorgente, QObject* genitore = nullptr);

    // Keeps only the rows whose first column holds `testo`, ignoring case (Unicode's, not ASCII's only).
    void filtra(const QString& testo);
    // The source's row of a row shown, or -1.
    int origine(const QModelIndex& indice) const;

protected:
    bool filterAcceptsRow(int riga, const QModelIndex& genitore) const override;

private:
    QString m_filtro;
};

} // namespace numerella::docente
