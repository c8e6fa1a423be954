/*
 * Builds a pupil's grade chart. puntiDelGrafico groups complete practices by range code into
 * points sorted by time. nuovoGrafico turns each group into a line series on shared date and grade
 * axes. sintesiDelGrafico describes the same groups in words, treating the first and last points
 * as the earliest and latest. It relies on the time order that puntiDelGrafico leaves.
 */
#include "teacher/views/Grafico.h"

#include "core/Scelte.h"

#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>

namespace numerella::docente {

QMap<int, QList<QPointF>> puntiDelGrafico(const QVector<Pratica>& pratiche)
{
    QMap<int, QList<QPointF>> punti;
    for (const Pratica& p : pratiche) {
        // Unfinished practices are never drawn, and a start that does not parse as ISO with
        // milliseconds is skipped silently.
        if (!p.completa)
            continue;
        const QDateTime quando = QDateTime::fromString(p.inizio, Qt::ISODateWithMs);
        if (!quando.isValid())
            continue;
        // x is milliseconds since the epoch held as a double; y is the grade.
        punti[p.fascia].append(QPointF(double(quando.toMSecsSinceEpoch()), p.voto));
    }
    // A stable sort keeps practices with equal start times in their input order. The QMap itself
    // keeps the series in ascending range code.
    for (QList<QPointF>& serie : punti)
        std::stable_sort(serie.begin(), serie.end(), [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
    return punti;
}

namespace {

QString nomeFascia(int codice)
{
    // A known code is shown as its bounds ("da X a Y"). An unknown one falls back to "fascia N" so
    // that it still gets a name.
    if (const Fascia* f = fasciaDi(codice))
        return QStringLiteral("da %1 a %2").arg(f->minimo).arg(f->massimo);
    return QStringLiteral("fascia %1").arg(codice);
}

QString giorno(double msec)
{
    // Converts x back to a day in local time for the spoken summary.
    return QDateTime::fromMSecsSinceEpoch(qint64(msec)).toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

QChart* nuovoGrafico(const QMap<int, QList<QPointF>>& punti)
{
    auto* grafico = new QChart;
    grafico->setTitle(punti.isEmpty() ? QStringLiteral("Nessuna pratica completa da disegnare")
                                      : QStringLiteral("Voto delle pratiche complete"));
    auto* asseX = new QDateTimeAxis;
    asseX->setFormat(QStringLiteral("dd/MM/yy"));
    asseX->setTitleText(QStringLiteral("Giorno"));
    auto* asseY = new QValueAxis;
    // The grade axis is fixed at 0..10 with 6 ticks, so labels fall at 0, 2, 4, 6, 8 and 10.
    asseY->setRange(0, 10);
    asseY->setTickCount(6);
    asseY->setLabelFormat(QStringLiteral("%d"));
    asseY->setTitleText(QStringLiteral("Voto"));
    grafico->addAxis(asseX, Qt::AlignBottom);
    grafico->addAxis(asseY, Qt::AlignLeft);
    double minimo = 0, massimo = 0;
    bool primo = true;
    // One series per range. The minimum and maximum x are tracked over every point of every
    // series, with primo marking the first point seen.
    for (auto it = punti.cbegin(); it != punti.cend(); ++it) {
        auto* serie = new QLineSeries;
        serie->setName(QStringLiteral("Numeri ") + nomeFascia(it.key()));
        serie->setPointsVisible(true);
        serie->append(it.value());
        grafico->addSeries(serie);
        serie->attachAxis(asseX);
        serie->attachAxis(asseY);
        for (const QPointF& p : it.value()) {
            minimo = primo ? p.x() : std::min(minimo, p.x());
            massimo = primo ? p.x() : std::max(massimo, p.x());
            primo = false;
        }
    }
    // One day or none: a week around it, so the single point stands in the middle of the chart.
    const double giornoMs = 24.0 * 3600 * 1000;
    // With no points at all, the current time becomes the centre of the empty axis.
    if (primo)
        minimo = massimo = double(QDateTime::currentMSecsSinceEpoch());
    // A span under one day is widened by three days on each side. A single point at time t gives
    // the range t-3d..t+3d. Wider spans keep their exact extremes, so the outer points sit on the
    // edges.
    if (massimo - minimo < giornoMs) {
        minimo -= 3 * giornoMs;
        massimo += 3 * giornoMs;
    }
    asseX->setRange(QDateTime::fromMSecsSinceEpoch(qint64(minimo)), QDateTime::fromMSecsSinceEpoch(qint64(massimo)));
    // The legend would be empty with no series, so it is hidden.
    grafico->legend()->setVisible(!punti.isEmpty());
    grafico->legend()->setAlignment(Qt::AlignBottom);
    return grafico;
}

QString sintesiDelGrafico(const QString& nome, const QMap<int, QList<QPointF>>& punti)
{
    if (punti.isEmpty())
        return QStringLiteral("Voti di %1: nessuna pratica completa.").arg(nome);
    QStringList parti;
    for (auto it = punti.cbegin(); it != punti.cend(); ++it) {
        const QList<QPointF>& s = it.value();
        // basso starts at the top grade and alto at the bottom one, so the first point sets both.
        // Grades are truncated to int. With grades 6, 9 and 7, the result is "voto da 6 a 9,
        // ultimo 7".
        int basso = 10, alto = 0;
        for (const QPointF& p : s) {
            basso = std::min(basso, int(p.y()));
            alto = std::max(alto, int(p.y()));
        }
        // A single practice gets the singular wording with its day. Several give the count and the
        // days of the first and last.
        const QString quante = s.size() == 1 ? QStringLiteral("1 pratica completa il %1").arg(giorno(s.first().x()))
                                             : QStringLiteral("%1 pratiche complete dal %2 al %3")
                                                   .arg(s.size())
                                                   .arg(giorno(s.first().x()), giorno(s.last().x()));
        parti << QStringLiteral("numeri %1, %2, voto da %3 a %4, ultimo %5")
                     .arg(nomeFascia(it.key()), quante)
                     .arg(basso)
                     .arg(alto)
                     .arg(int(s.last().y()));
    }
    // Each range's part is joined with "; " inside one sentence.
    return QStringLiteral("Voti di %1: %2.").arg(nome, parti.join(QStringLiteral("; ")));
}

} // namespace numerella::docente
