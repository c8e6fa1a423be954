#pragma once
// A pupil: the practices by date and the chart of the grade over time, one series a range.
#include "teacher/views/Tabella.h"
#include "teacher/views/Vista.h"

class QLabel;
class QTableView;
QT_BEGIN_NAMESPACE
class QChartView;
QT_END_NAMESPACE

namespace numerella::docente {

class FiloRegistro;

class VistaAlunno : public Vista
{
    Q_OBJECT
public:
    explicit VistaAlunno(QWidget* genitore = nullptr);

    // Shows the pupil's practices of the period, read from the register.
    void mostra(const Alunno& alunno, const Periodo& periodo);
    void ricarica() override { mostra(m_alunno, m_periodo); }
    QAbstractItemModel* tabellaMostrata() override { return &m_ordinato; }
    QString nomeEsportazione() const override { return QStringLiteral("pratiche di ") + m_alunno.nome; }
    std::optional<Alunno> alunnoMostrato() const override { return m_alunno; }
    const Alunno& alunno() const { return m_alunno; }
    const QVector<Pratica>& pratiche() const { return m_modello.righe(); }
    QString sintesi() const;

    // The table as shown: sorted.
    FiltroTabella& modello() { return m_ordinato; }
    QTableView* tabella() const { return m_tabella; }
    QChartView* grafico() const { return m_grafico; }
    QLabel* titolo() const { return m_titolo; }

signals:
    void praticaAperta(const QString& id);

private:
    Alunno m_alunno;
    Periodo m_periodo;
    ModelloRighe<Pratica> m_modello;
    FiltroTabella m_ordinato;
    QLabel* m_titolo;
    QTableView* m_tabella;
    QChartView* m_grafico;
};

} // namespace numerella::docente
