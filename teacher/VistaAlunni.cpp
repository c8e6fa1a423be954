/*
 * Shows the pupils read through a Lettore in a sortable table, one row a pupil, with a name filter
 * and two date fields that bound the period asked for. Typing in the name filter only filters the
 * model, while each date change reads the pupils again. carica keeps the Lettore and a request
 * counter, so only the latest answer fills m_alunni and the model. The model's origine maps a
 * shown row back to an index in m_alunni, and activating a row emits that pupil.
 */
#include "teacher/VistaAlunni.h"

#include "teacher/Lettore.h"
#include "teacher/Stampe.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace numerella::docente {

namespace {

// Builds a date field whose lowest date, kSenzaLimite, stands for no bound: at its minimum a
// QDateEdit shows the special text instead of a date, and the field starts there.
QDateEdit* campoData(QWidget* genitore, const QString& nome, const QString& descrizione)
{
    auto* d = new QDateEdit(genitore);
    d->setObjectName(nome);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setMinimumDate(kSenzaLimite);
    d->setSpecialValueText(QStringLiteral("nessun limite"));
    d->setDate(kSenzaLimite);
    // The field is as wide as the special text plus 48 pixels, so that text is not cut.
    d->setMinimumWidth(d->fontMetrics().horizontalAdvance(QStringLiteral("nessun limite")) + 48);
    d->setAccessibleDescription(descrizione);
    return d;
}

// Pairs each shown text with the value sorting compares. The case-folded name makes names sort
// without regard to case, and the figures sort by their numbers rather than by their formatted
// text.
QVector<Cella> celle(const Alunno& a)
{
    const QStringList t = testiAlunno(a);
    return {{t[0], a.nome.toCaseFolded()},
            {t[1], a.complete},
            {t[2], a.incompiute},
            {t[3], a.ultima},
            {t[4], a.media()},
            {t[5], a.migliore},
            {t[6], a.secondiPerOperazione()}};
}

} // namespace

VistaAlunni::VistaAlunni(QWidget* genitore) : QWidget(genitore), m_modello(intestazioneAlunni())
{
    setObjectName(QStringLiteral("VistaAlunni"));
    m_filtro = new QLineEdit(this);
    m_filtro->setObjectName(QStringLiteral("FiltroNome"));
    m_filtro->setPlaceholderText(QStringLiteral("Cerca un nome"));
    m_filtro->setClearButtonEnabled(true);
    m_filtro->setAccessibleName(QStringLiteral("Cerca un nome"));
    m_da = campoData(this, QStringLiteral("Dal"), QStringLiteral("Solo le pratiche da questo giorno"));
    m_a = campoData(this, QStringLiteral("Al"), QStringLiteral("Solo le pratiche fino a questo giorno"));

    auto* barra = new QHBoxLayout;
    auto* etichettaNome = new QLabel(QStringLiteral("&Nome:"), this);
    etichettaNome->setBuddy(m_filtro);
    auto* etichettaDa = new QLabel(QStringLiteral("&Dal:"), this);
    etichettaDa->setBuddy(m_da);
    auto* etichettaA = new QLabel(QStringLiteral("A&l:"), this);
    etichettaA->setBuddy(m_a);
    barra->addWidget(etichettaNome);
    barra->addWidget(m_filtro, 1);
    barra->addWidget(etichettaDa);
    barra->addWidget(m_da);
    barra->addWidget(etichettaA);
    barra->addWidget(m_a);

    m_tabella = new QTableView(this);
    m_tabella->setObjectName(QStringLiteral("TabellaAlunni"));
    m_tabella->setAccessibleName(QStringLiteral("Alunni"));
    m_tabella->setModel(&m_modello);
    m_tabella->setSortingEnabled(true);
    m_tabella->sortByColumn(0, Qt::AscendingOrder);
    m_tabella->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tabella->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tabella->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabella->horizontalHeader()->setStretchLastSection(true);
    m_tabella->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tabella->setWordWrap(false);
    m_tabella->verticalHeader()->hide();

    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(barra);
    colonna->addWidget(m_tabella);

    // The name filter needs no new read, only the model's filter; a date change reads the pupils
    // again for the new period.
    connect(m_filtro, &QLineEdit::textChanged, &m_modello, &ModelloTabella::filtra);
    connect(m_da, &QDateEdit::dateChanged, this, &VistaAlunni::ricarica);
    connect(m_a, &QDateEdit::dateChanged, this, &VistaAlunni::ricarica);
    connect(m_tabella, &QTableView::activated, this, &VistaAlunni::apri);
}

Periodo VistaAlunni::periodo() const
{
    Periodo p;
    // A field left at kSenzaLimite leaves that end of the Periodo unset.
    if (m_da->date() > kSenzaLimite)
        p.da = m_da->date();
    if (m_a->date() > kSenzaLimite)
        p.a = m_a->date();
    return p;
}

void VistaAlunni::carica(Lettore* lettore)
{
    m_lettore = lettore;
    // A newer request, or none: an answer still on its way from the reader before is dropped.
    const int richiesta = ++m_richiesta;
    // Counting up before this check means that even a call with no reader makes any pending answer
    // stale; without a reader the table is emptied.
    if (!m_lettore) {
        m_alunni.clear();
        m_modello.impostaRighe({});
        return;
    }
    const Periodo p = periodo();
    struct Risposta
    {
        QVector<Alunno> alunni;
        QString errore;
    };
    // The first lambda runs on the reader's Letture and builds the Risposta; the second receives
    // it back on this widget.
    m_lettore->chiedi<Risposta>(
        this,
        [p](Letture& a) {
            Risposta r{a.alunni(p), {}};
            // The reader's error is passed on only when no pupils came back, so a non-empty list
            // is shown without an error.
            if (r.alunni.isEmpty() && !a.errore().isEmpty())
                r.errore = a.errore();
            return r;
        },
        [this, richiesta](Risposta r) {
            // An answer to a request that a newer one has replaced is dropped.
            if (richiesta != m_richiesta)
                return;
            m_alunni = std::move(r.alunni);
            QVector<QVector<Cella>> righe;
            righe.reserve(m_alunni.size());
            for (const Alunno& a : m_alunni)
                righe.append(celle(a));
            m_modello.impostaRighe(std::move(righe));
            if (!r.errore.isEmpty())
                emit errore(r.errore);
            emit caricata();
        });
}

QVector<Alunno> VistaAlunni::mostrati() const
{
    QVector<Alunno> elenco;
    // The model shows rows a page of kPagina at a time. Every page is fetched first so that
    // rowCount covers all filtered rows, and fetching changes the model, hence the const_cast.
    auto& modello = const_cast<ModelloTabella&>(m_modello);
    while (modello.canFetchMore({}))
        modello.fetchMore({});
    for (int r = 0; r < m_modello.rowCount(); ++r)
        elenco.append(m_alunni[m_modello.origine(r)]);
    return elenco;
}

std::optional<Alunno> VistaAlunni::scelto() const
{
    const QModelIndex corrente = m_tabella->currentIndex();
    // With no current row, or a row origine cannot map (-1), no pupil is chosen.
    const int i = corrente.isValid() ? m_modello.origine(corrente.row()) : -1;
    if (i < 0)
        return std::nullopt;
    return m_alunni[i];
}

void VistaAlunni::apri(const QModelIndex& indice)
{
    // origine turns the activated view row, which may be sorted and filtered, into the pupil's
    // index in m_alunni.
    const int i = m_modello.origine(indice.row());
    if (i >= 0)
        emit alunnoAperto(m_alunni[i]);
}

} // namespace numerella::docente
