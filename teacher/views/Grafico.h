#pragma once
// The chart of a pupil's grades over time: one series a range, a point per complete practice (its start
// and its grade), and a text that says the same for a screen reader.
#include "teacher/data/Registro.h"

#include <QMap>
#include <QPointF>

QT_BEGIN_NAMESPACE
class QChart;
QT_END_NAMESPACE

namespace numerella::docente {

// Range code -> points (x: the start in milliseconds since the epoch, y: the grade), oldest first.
QMap<int, QList<QPointF>> puntiDelGrafico(const QVector<Pratica>& pratiche);

// A new chart of the points; with none it says there is nothing to draw.
QChart* nuovoGrafico(const QMap<int, QList<QPointF>>& punti);

// "Voti di Anna: fascia 1, 3 pratiche complete dal 02/10/2026 al 20/11/2026, voto da 6 a 9, ultimo 9; ..."
QString sintesiDelGrafico(const QString& nome, const QMap<int, QList<QPointF>>& punti);

} // namespace numerella::docente
