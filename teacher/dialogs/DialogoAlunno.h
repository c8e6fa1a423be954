#pragma once
// The choice of one pupil of the roster (for a parent's request): the pupils of every school year the role may
// see, by year, class and surname, with a filter on every column.
#include "register/roster/Classi.h"

#include <QDialog>
#include <QList>
#include <optional>

class QLineEdit;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

namespace numerella::docente {

class DialogoAlunno : public QDialog
{
    Q_OBJECT
public:
    DialogoAlunno(const QList<AlunnoDelRegistro>& alunni, const QString& titolo, QWidget* genitore = nullptr);

    QLineEdit* filtro() const { return m_filtro; }
    QTableView* tabella() const { return m_tabella; }
    // The pupil of the row chosen (the first row shown when none is); std::nullopt when none is shown.
    std::optional<AlunnoDelRegistro> scelto() const;

private:
    QList<AlunnoDelRegistro> m_alunni;
    QLineEdit* m_filtro;
    QTableView* m_tabella;
    QStandardItemModel* m_modello;
    QSortFilterProxyModel* m_filtrati;
};

} // namespace numerella::docente
