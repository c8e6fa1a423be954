#pragma once
// Sums most often wrong: for the class or one pupil, the operations (two numbers and a shape) with the
// most wrong answers, with how often they were asked and missed.
#include "teacher/views/Tabella.h"
#include "teacher/views/Vista.h"

#include <optional>

class QLabel;
class QTableView;

namespace numerella::docente {

class FiloRegistro;

// The operation as the pupil saw it: for 7 and 5, "7 + 5 = ?", "? + 7 = 12", "7 + ? = 12".
QString testoOperazione(qint64 primo, qint64 secondo, int forma);

// A row of the table: the sum and its place among the most missed (what the first column sorts by).
struct SommaInClassifica
{
    SommaSbagliata somma;
    int posto = 0;
};

class VistaSbagliate : public Vista
{
    Q_OBJECT
public:
    explicit VistaSbagliate(QWidget* genitore = nullptr);

    // The class when `alunno` is empty.
    void mostra(const std::optional<Alunno>& alunno, const Periodo& periodo);
    // The same pupil (or class) and period again, as the register is now.
    void ricarica() override;
    QAbstractItemModel* tabellaMostrata() override { return &m_ordinato; }
    QString nomeEsportazione() const override { return QStringLiteral("somme sbagliate"); }
    bool principale() const override { return true; }
    // The table as shown: sorted.
    FiltroTabella& modello() { return m_ordinato; }

private:
    std::optional<Alunno> m_alunno;
    Periodo m_periodo;
    ModelloRighe<SommaInClassifica> m_modello;
    FiltroTabella m_ordinato;
    QLabel* m_titolo;
    QTableView* m_tabella;
};

} // namespace numerella::docente
