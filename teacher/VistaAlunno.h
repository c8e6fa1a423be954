#pragma once
// A pupil: the practices by date and the chart of the grade over time, one series a range.
#include "teacher/Registro.h"
#include "teacher/ModelloTabella.h"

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
    const QVector<Pratica>& pratiche() const { return m_pratiche; }
    QString sintesi() const;

    ModelloTabella& modello() { return m_modello; }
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
    QVector<Pratica> m_pratiche;
    ModelloTabella m_modello;
    QLabel* m_titolo;
    QTableView* m_tabella;
    QChartView* m_grafico;
};

} // namespace numerella::docente
