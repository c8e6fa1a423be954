/*
 * Lists the sums most often answered wrong, for the class or one pupil over a period. `mostra`
 * stores the pupil and period, sets the title, then asks the reader for the wrong sums. The result
 * handler numbers the rows in the order they arrive, fills the row model and sorts the table, seen
 * through `m_ordinato`, on its first column. `ricarica` repeats `mostra` with what was stored.
 * `testoOperazione` writes an operation in one of three shapes.
 */
#include "teacher/views/VistaSbagliate.h"

#include "teacher/data/FiloRegistro.h"

#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTableView>
#include <QVBoxLayout>

namespace numerella::docente {

QString testoOperazione(qint64 primo, qint64 secondo, int forma)
{
    switch (forma) {
    case 2: // the exercise window shows the first number after the box: "? + 7 = 12" for 7 and 5
        return QStringLiteral("? + %1 = %2").arg(primo).arg(primo + secondo);
    case 3:
        return QStringLiteral("%1 + ? = %2").arg(primo).arg(primo + secondo);
    // Every shape other than 2 or 3 shows the plain sum with the result hidden.
    default:
        return QStringLiteral("%1 + %2 = ?").arg(primo).arg(secondo);
    }
}

namespace {

double errori(const SommaSbagliata& s)
{
    // The percentage of askings answered wrong: 3 wrong out of 12 asked gives 25.0. A sum never
    // asked gives 0 instead of dividing by zero.
    return s.chieste > 0 ? 100.0 * s.sbagliate / s.chieste : 0;
}

QVector<Colonna<SommaInClassifica>> colonne()
{
    using R = SommaInClassifica;
    // The Operazione column sorts by `posto` rather than by its text, so an ascending sort on it
    // brings back the order the reader returned.
    return {{QStringLiteral("Operazione"),
             [](const R& r) { return testoOperazione(r.somma.primo, r.somma.secondo, r.somma.forma); },
             [](const R& r) { return QVariant(r.posto); }},
            {QStringLiteral("Sbagliata"), [](const R& r) { return QString::number(r.somma.sbagliate); },
             [](const R& r) { return QVariant(r.somma.sbagliate); }, true},
            {QStringLiteral("Chiesta"), [](const R& r) { return QString::number(r.somma.chieste); },
             [](const R& r) { return QVariant(r.somma.chieste); }, true},
            {QStringLiteral("Errori su cento"),
             [](const R& r) { return QLocale(QLocale::Italian).toString(errori(r.somma), 'f', 0); },
             [](const R& r) { return QVariant(errori(r.somma)); }, true}};
}

} // namespace

// `m_ordinato` wraps `m_modello` by address, which works because `m_modello` is declared, and so
// constructed, first.
VistaSbagliate::VistaSbagliate(QWidget* genitore) : Vista(genitore), m_modello(colonne()), m_ordinato(&m_modello)
{
    setObjectName(QStringLiteral("VistaSbagliate"));
    m_titolo = new QLabel(this);
    m_titolo->setObjectName(QStringLiteral("TitoloSbagliate"));
    QFont grassetto = m_titolo->font();
    grassetto.setBold(true);
    m_titolo->setFont(grassetto);
    m_tabella = new QTableView(this);
    m_tabella->setObjectName(QStringLiteral("TabellaSbagliate"));
    m_tabella->setAccessibleName(QStringLiteral("Somme più sbagliate"));
    m_tabella->setModel(&m_ordinato);
    m_tabella->setSortingEnabled(true);
    m_tabella->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tabella->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabella->horizontalHeader()->setStretchLastSection(true);
    m_tabella->verticalHeader()->hide();
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(m_titolo);
    colonna->addWidget(m_tabella, 1);
}

void VistaSbagliate::ricarica()
{
    // A local copy is passed, so the reference parameter of `mostra` does not refer to the member
    // it assigns.
    const std::optional<Alunno> alunno = m_alunno;
    mostra(alunno, m_periodo);
}

void VistaSbagliate::mostra(const std::optional<Alunno>& alunno, const Periodo& periodo)
{
    m_alunno = alunno;
    m_periodo = periodo;
    m_titolo->setText(alunno ? QStringLiteral("Somme più sbagliate da %1").arg(alunno->nome)
                             : QStringLiteral("Somme più sbagliate dalla classe"));
    if (!m_lettore)
        return;
    // The pupil's spellings; for the class an empty list.
    const QStringList varianti = alunno ? alunno->varianti : QStringList();
    // A pupil of the roster by itself: never another pupil who typed the same name in another year.
    Periodo suo = periodo;
    // For the class the id is set to 0, even when the period passed in held a pupil's.
    suo.iscritto = alunno ? alunno->iscritto : 0;
    m_lettore->chiedi<QVector<SommaSbagliata>>(
        m_turno, [varianti, suo](Letture& a) { return a.sbagliate(varianti, suo); },
        [this](const QVector<SommaSbagliata>& somme, const ErroreRegistro& guasto) {
            QVector<SommaInClassifica> righe;
            righe.reserve(somme.size());
            // `posto` is the index in the order returned, so the first sum gets 0 and the next
            // gets 1.
            for (int i = 0; i < somme.size(); ++i)
                righe.append({somme[i], i});
            m_modello.impostaRighe(std::move(righe));
            // Sorting column 0 orders by `posto`, which restores the reader's order even after the
            // user sorted on another column.
            m_tabella->sortByColumn(0, Qt::AscendingOrder);
            if (guasto)
                emit errore(guasto.testo);
            emit caricata();
        });
}

} // namespace numerella::docente
