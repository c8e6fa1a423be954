#pragma once
// A pupil: the practices by date and the chart of the grade over time, one series a range.
#include "teacher/Registro.h"
#include "teacher/Tabella.h"

#include <QWidget>

class QLabel;
class QTableView;
QT_BEGIN_NAMESPACE
class QChartView;
QT_END_NAMESPACE

namespace numerella::docente {

class Lettore;

class VistaAlunno : public QWidget
{
    Q_OBJECT
public:
    explicit VistaAlunno(QWidget* genitore = nullptr);

    void mostra(Lettore* lettore, const Alunno& alunno, const Periodo& periodo);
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
    void caricata();
    void errore(const QString& testo);

private:
    int m_richiesta = 0;
    Alunno m_alunno;
    ModelloRighe<Pratica> m_modello;
    FiltroTabella m_ordinato;
    QLabel* m_titolo;
    QTableView* m_tabella;
    QChartView* m_grafico;
};

} // namespace numerella::docente
