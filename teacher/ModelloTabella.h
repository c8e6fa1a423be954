#pragma once
// A table of rows already computed by the database (a few hundred at most: pupils, one pupil's
// practices, the most-missed sums), shown to the view a page at a time (canFetchMore/fetchMore), sorted
// by the value under each cell rather than by its text, and filtered by the first column's text.
#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace numerella::docente {

struct Cella
{
    QString testo;
    QVariant valore; // what sorting compares; the text when empty
};

class ModelloTabella : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int kPagina = 100;

    explicit ModelloTabella(QStringList intestazione, QObject* genitore = nullptr);

    void impostaRighe(QVector<QVector<Cella>> righe);
    // Keeps only the rows whose first column holds `testo`, ignoring case and accents' case.
    void filtra(const QString& testo);
    // The row's position in the full list given to impostaRighe, or -1.
    int origine(int riga) const;

    int rowCount(const QModelIndex& genitore = {}) const override;
    int columnCount(const QModelIndex& genitore = {}) const override;
    QVariant data(const QModelIndex& indice, int ruolo = Qt::DisplayRole) const override;
    QVariant headerData(int sezione, Qt::Orientation verso, int ruolo = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& genitore) const override;
    void fetchMore(const QModelIndex& genitore) override;
    void sort(int colonna, Qt::SortOrder ordine = Qt::AscendingOrder) override;

private:
    void ricostruisci();

    QStringList m_intestazione;
    QVector<QVector<Cella>> m_righe;
    QVector<int> m_visibili; // positions in m_righe, filtered and sorted
    int m_mostrate = 0;
    QString m_filtro;
    int m_colonna = -1;
    Qt::SortOrder m_ordine = Qt::AscendingOrder;
};

} // namespace numerella::docente
