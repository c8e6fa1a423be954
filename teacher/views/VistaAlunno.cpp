/*
 * Shows one pupil's practices as a sortable table above a chart of their grades. mostra stores the
 * pupil and period, then asks the window's reader for the practices on a worker call. The reply
 * fills m_modello, which m_ordinato sorts for the table. The same rows feed the chart, its spoken
 * summary and the title's counts. Activating a row maps it back through m_ordinato to m_modello
 * and emits the practice's id.
 */
#include "teacher/views/VistaAlunno.h"

#include "teacher/data/FiloRegistro.h"
#include "teacher/views/Grafico.h"

#include <QChartView>
#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace numerella::docente {

namespace {

// Each column has a title and a function giving the cell text. Some also have a function giving
// the underlying value as a QVariant: the date as a QDateTime rather than its dd/MM/yyyy text, or
// the number itself.
QVector<Colonna<Pratica>> colonne()
{
    // Turns a pointer to a member into a column function: numero(&Pratica::voto) gives a lambda
    // returning QVariant(p.voto).
    auto numero = [](auto campo) { return [campo](const Pratica& p) { return QVariant::fromValue(p.*campo); }; };
    return {{QStringLiteral("Quando"),
             [](const Pratica& p) {
                 // The start is stored as ISO text with milliseconds; a string that does not parse
                 // is shown as it is, not as an empty cell.
                 const QDateTime quando = QDateTime::fromString(p.inizio, Qt::ISODateWithMs);
                 return quando.isValid() ? quando.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : p.inizio;
             },
             [](const Pratica& p) { return QVariant(QDateTime::fromString(p.inizio, Qt::ISODateWithMs)); }},
            {QStringLiteral("Fascia"), [](const Pratica& p) { return QString::number(p.fascia); },
             numero(&Pratica::fascia), true},
            {QStringLiteral("Modo"), [](const Pratica& p) { return p.modo.trimmed(); }},
            {QStringLiteral("Esatte"),
             [](const Pratica& p) { return QStringLiteral("%1 su %2").arg(p.esatte).arg(p.risposte); },
             numero(&Pratica::esatte), true},
            {QStringLiteral("Voto"), [](const Pratica& p) { return QString::number(p.voto); }, numero(&Pratica::voto),
             true},
            {QStringLiteral("Giudizio"), [](const Pratica& p) { return p.giudizio; }},
            {QStringLiteral("Secondi"), [](const Pratica& p) { return QString::number(p.secondi); },
             numero(&Pratica::secondi), true},
            {QStringLiteral("Ripasso"),
             [](const Pratica& p) { return p.ripasso > 0 ? QString::number(p.ripasso) : QString(); },
             numero(&Pratica::ripasso), true},
            {QStringLiteral("Pratica"),
             [](const Pratica& p) { return p.completa ? QStringLiteral("completa") : QStringLiteral("incompiuta"); },
             [](const Pratica& p) { return QVariant(int(p.completa)); }, true}};
}

} // namespace

// m_modello is declared before m_ordinato, so it is already built when its address is handed to
// the proxy.
VistaAlunno::VistaAlunno(QWidget* genitore) : Vista(genitore), m_modello(colonne()), m_ordinato(&m_modello)
{
    setObjectName(QStringLiteral("VistaAlunno"));
    m_titolo = new QLabel(this);
    m_titolo->setObjectName(QStringLiteral("TitoloAlunno"));
    QFont grande = m_titolo->font();
    grande.setPointSizeF(grande.pointSizeF() * 1.3);
    grande.setBold(true);
    m_titolo->setFont(grande);

    m_tabella = new QTableView(this);
    m_tabella->setObjectName(QStringLiteral("TabellaPratiche"));
    m_tabella->setAccessibleName(QStringLiteral("Pratiche dell'alunno"));
    m_tabella->setModel(&m_ordinato);
    m_tabella->setSortingEnabled(true);
    m_tabella->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tabella->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tabella->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabella->horizontalHeader()->setStretchLastSection(true);
    m_tabella->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The widths from the rows in sight: the cells of every row have the same form (a date, numbers, a
    // word), and measuring a long history's every row made the view slower the more a pupil practised.
    m_tabella->horizontalHeader()->setResizeContentsPrecision(0);
    m_tabella->setWordWrap(false);
    m_tabella->verticalHeader()->hide();

    // Starts without a chart; each load in mostra replaces it.
    m_grafico = new QChartView(this);
    m_grafico->setObjectName(QStringLiteral("GraficoVoti"));
    m_grafico->setAccessibleName(QStringLiteral("Grafico dei voti"));
    m_grafico->setRenderHint(QPainter::Antialiasing);
    m_grafico->setMinimumHeight(260);

    auto* divisore = new QSplitter(Qt::Vertical, this);
    divisore->addWidget(m_tabella);
    divisore->addWidget(m_grafico);
    divisore->setStretchFactor(0, 1);
    divisore->setStretchFactor(1, 1);
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(m_titolo);
    colonna->addWidget(divisore, 1);

    // Row numbers in the view belong to the sorted proxy, so origine maps them back to m_modello;
    // a negative result means no source row and emits nothing.
    connect(m_tabella, &QTableView::activated, this, [this](const QModelIndex& indice) {
        const int i = m_ordinato.origine(indice);
        if (i >= 0)
            emit praticaAperta(m_modello.riga(i).id);
    });
}

// Empty until a load has set the chart's description in mostra.
QString VistaAlunno::sintesi() const
{
    return m_grafico->accessibleDescription();
}

void VistaAlunno::mostra(const Alunno& alunno, const Periodo& periodo)
{
    // Kept before any read so ricarica can repeat the same request, and so the name shows at once
    // even with no reader.
    m_alunno = alunno;
    m_periodo = periodo;
    m_titolo->setText(alunno.nome);
    if (!m_lettore)
        return;
    // Copied into the worker lambda by value, so the request does not read the view's members
    // while it runs.
    const QStringList varianti = alunno.varianti;
    // A pupil of the roster by itself: never another pupil who typed the same name in another year.
    Periodo suo = periodo;
    suo.iscritto = alunno.iscritto;
    m_lettore->chiedi<QVector<Pratica>>(
        m_turno, [varianti, suo](Letture& a) { return a.pratiche(varianti, suo); },
        [this](QVector<Pratica> lette, const ErroreRegistro& guasto) {
            // Sorting by the first column after the rows are set lists the practices oldest first.
            m_modello.impostaRighe(std::move(lette));
            m_tabella->sortByColumn(0, Qt::AscendingOrder);
            const QVector<Pratica>& pratiche = m_modello.righe();
            const auto punti = puntiDelGrafico(pratiche);
            // The previous chart is taken before setChart, since the view releases it without
            // deleting it; deleting it afterwards keeps charts from piling up across reloads.
            QChart* vecchio = m_grafico->chart();
            m_grafico->setChart(nuovoGrafico(punti));
            delete vecchio;
            const QString testo = sintesiDelGrafico(m_alunno.nome, punti);
            m_grafico->setAccessibleDescription(testo);
            m_grafico->setToolTip(testo);
            // Counted from the practices just read: the pupil's row of the list may be older than they are.
            const auto complete =
                std::count_if(pratiche.cbegin(), pratiche.cend(), [](const Pratica& p) { return p.completa; });
            // With 5 practices of which 3 are complete, this reads "name: 3 pratiche complete, 2
            // incompiute".
            m_titolo->setText(QStringLiteral("%1: %2 pratiche complete, %3 incompiute")
                                  .arg(m_alunno.nome)
                                  .arg(complete)
                                  .arg(pratiche.size() - complete));
            // The rows read so far are shown before a failure is reported, and caricata is emitted
            // in either case.
            if (guasto)
                emit errore(guasto.testo);
            emit caricata();
        });
}

} // namespace numerella::docente
