/*
 * Shows the map of addition facts for a pupil or the class. It has three fixed-size grids of sums
 * up to 20, one per shape, all drawn from the single `m_mappa` through their `ModelloGriglia`. It
 * also has a sortable table of groups of sums over 20, and on the right a table of the tries at
 * one fact. `mostra` stores the pupil, period and fluency seconds, resizes the grids, clears the
 * tries, then reads the facts; the result handler rebuilds `m_mappa` and the group rows. Clicking
 * or activating an enabled cell calls `mostraTentativi`, which reads that fact's tries on the
 * separate `m_turnoTentativi`. `scelta` builds the selection both reads use, and `stampa` prints
 * the map held.
 */
#include "teacher/views/VistaTabellina.h"

#include "teacher/data/FiloRegistro.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QScrollArea>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace numerella::docente {

namespace {

QVector<Colonna<GruppoFatti>> colonneGruppi()
{
    using G = GruppoFatti;
    // These build getters from a pointer to an int member, so the three count columns share one
    // definition: the sort value is the int and the text is its decimal.
    auto numero = [](int G::*campo) { return [campo](const G& g) { return QVariant(g.*campo); }; };
    auto testo = [](int G::*campo) { return [campo](const G& g) { return QString::number(g.*campo); }; };
    // Groups sort by decine*2 + riporto: decine 2 gives 4 with riporto 0 and 5 with riporto 1, and
    // decine 3 with riporto 0 gives 6. So while riporto is 0 or 1, each decine's groups come
    // before the next decine's.
    return {{QStringLiteral("Somme oltre il 20"), [](const G& g) { return g.nome(); },
             [](const G& g) { return QVariant(qint64(g.decine) * 2 + g.riporto); }},
            {QStringLiteral("F fluente"), testo(&G::fluenti), numero(&G::fluenti), true},
            {QStringLiteral("C in corso"), testo(&G::inCorso), numero(&G::inCorso), true},
            {QStringLiteral("R da ripassare"), testo(&G::daRipassare), numero(&G::daRipassare), true}};
}

QVector<Colonna<TentativoDiFatto>> colonneTentativi()
{
    using T = TentativoDiFatto;
    return {{QStringLiteral("Quando"),
             [](const T& t) {
                 const QDateTime quando = QDateTime::fromString(t.inizio, Qt::ISODateWithMs);
                 // A start time that does not parse is shown as stored; sorting always uses the
                 // stored string.
                 return quando.isValid() ? quando.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : t.inizio;
             },
             [](const T& t) { return QVariant(t.inizio); }},
            {QStringLiteral("Alunno"), [](const T& t) { return t.nome; }},
            {QStringLiteral("Risposta"), [](const T& t) { return t.data; }},
            {QStringLiteral("Esito"),
             [](const T& t) { return t.esatta ? QStringLiteral("giusta") : QStringLiteral("sbagliata"); }},
            {QStringLiteral("Secondi"),
             [](const T& t) { return QLocale(QLocale::Italian).toString(double(t.millisecondi) / 1000.0, 'f', 1); },
             [](const T& t) { return QVariant(t.millisecondi); }, true}};
}

// Shared setup for the four tables: read-only and without word wrap.
QTableView* nuovaTabella(QWidget* genitore, const QString& nome, const QString& accessibile)
{
    auto* t = new QTableView(genitore);
    t->setObjectName(nome);
    t->setAccessibleName(accessibile);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setWordWrap(false);
    return t;
}

} // namespace

VistaTabellina::VistaTabellina(QWidget* genitore)
    : Vista(genitore), m_gruppi(colonneGruppi()), m_gruppiOrdinati(&m_gruppi), m_tentativi(colonneTentativi())
{
    setObjectName(QStringLiteral("VistaTabellina"));
    m_titolo = new QLabel(this);
    m_titolo->setObjectName(QStringLiteral("TitoloTabellina"));
    QFont grassetto = m_titolo->font();
    grassetto.setBold(true);
    m_titolo->setFont(grassetto);
    auto* legenda = new QLabel(QStringLiteral("Legenda: ") + legendaStati(), this);
    legenda->setObjectName(QStringLiteral("LegendaTabellina"));

    // Created without a parent; the scroll area takes it over through `setWidget` below.
    auto* contenuto = new QWidget;
    auto* colonna = new QVBoxLayout(contenuto);
    for (int forma = 1; forma <= 3; ++forma) {
        // Each shape has its own model, owned by this view, and every model points at the same
        // `m_mappa`, so one read refreshes all three grids.
        auto* modello = new ModelloGriglia(forma, this);
        modello->impostaMappa(&m_mappa);
        QTableView* g = nuovaTabella(contenuto, QStringLiteral("Griglia%1").arg(forma),
                                     QStringLiteral("Somme fino a 20, ") + nomeForma(forma));
        g->setModel(modello);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        // Fixed sections and no scroll bars: `dimensionaGriglie` sizes each grid to show
        // everything, and the outer scroll area does the scrolling.
        g->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        g->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Mouse clicks and keyboard activation both open the tries; cells without `ItemIsEnabled`
        // are ignored.
        connect(g, &QTableView::clicked, this, [this, modello](const QModelIndex& indice) {
            if (indice.flags() & Qt::ItemIsEnabled)
                mostraTentativi(modello->fatto(indice));
        });
        connect(g, &QTableView::activated, this, [this, modello](const QModelIndex& indice) {
            if (indice.flags() & Qt::ItemIsEnabled)
                mostraTentativi(modello->fatto(indice));
        });
        auto* titolo =
            new QLabel(QStringLiteral("Somme fino a 20, %1 (righe a, colonne b)").arg(nomeForma(forma)), contenuto);
        colonna->addWidget(titolo);
        colonna->addWidget(g);
        // Both arrays are indexed by shape minus one, so shape 1 sits at 0.
        m_modelli[std::size_t(forma - 1)] = modello;
        m_griglie[std::size_t(forma - 1)] = g;
    }
    // Run here with no pupil yet, so the cells get the class width.
    dimensionaGriglie();
    QTableView* gruppi = nuovaTabella(contenuto, QStringLiteral("TabellaGruppi"), QStringLiteral("Somme oltre il 20"));
    gruppi->setModel(&m_gruppiOrdinati);
    gruppi->setSortingEnabled(true);
    gruppi->sortByColumn(0, Qt::AscendingOrder);
    gruppi->verticalHeader()->hide();
    gruppi->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    gruppi->setMinimumHeight(220);
    colonna->addWidget(gruppi);
    colonna->addStretch(1);

    auto* scorrimento = new QScrollArea(this);
    scorrimento->setWidget(contenuto);
    // Not resizable: the content keeps the size `dimensionaGriglie` gave it, and the area scrolls
    // when the window is smaller.
    scorrimento->setWidgetResizable(false);

    auto* destra = new QWidget(this);
    auto* colonnaDestra = new QVBoxLayout(destra);
    m_titoloTentativi = new QLabel(QStringLiteral("Fare clic su un fatto per vederne i tentativi."), destra);
    m_titoloTentativi->setObjectName(QStringLiteral("TitoloTentativi"));
    m_titoloTentativi->setWordWrap(true);
    m_tabellaTentativi = nuovaTabella(destra, QStringLiteral("TabellaTentativi"), QStringLiteral("Tentativi"));
    QTableView* tentativi = m_tabellaTentativi;
    tentativi->setModel(&m_tentativi);
    tentativi->verticalHeader()->hide();
    tentativi->horizontalHeader()->setStretchLastSection(true);
    tentativi->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    colonnaDestra->addWidget(m_titoloTentativi);
    colonnaDestra->addWidget(tentativi, 1);

    auto* divisore = new QSplitter(Qt::Horizontal, this);
    divisore->addWidget(scorrimento);
    divisore->addWidget(destra);
    // Extra width is split three to one between the grids and the tries.
    divisore->setStretchFactor(0, 3);
    divisore->setStretchFactor(1, 1);
    auto* tutto = new QVBoxLayout(this);
    tutto->addWidget(m_titolo);
    tutto->addWidget(legenda);
    tutto->addWidget(divisore, 1);
}

void VistaTabellina::dimensionaGriglie()
{
    // A pupil's cell holds a letter; the class's a letter and "fluent/met" ("F 12/25").
    const QFontMetrics misura(font());
    // A cell is as wide as "MM" for a pupil or "C 00/00" for the class, plus 6 pixels of margin.
    const int larghezzaCella =
        misura.horizontalAdvance(m_alunno ? QStringLiteral("MM") : QStringLiteral("C 00/00")) + 6;
    const int altezzaCella = misura.height() + 6;
    for (QTableView* g : m_griglie) {
        g->horizontalHeader()->setDefaultSectionSize(larghezzaCella);
        g->verticalHeader()->setDefaultSectionSize(altezzaCella);
        // Each grid is fixed at its header size, plus kMassimoGriglia + 1 cells each way, plus the
        // frame on both sides.
        g->setFixedSize(
            g->verticalHeader()->sizeHint().width() + larghezzaCella * (kMassimoGriglia + 1) + 2 * g->frameWidth(),
            g->horizontalHeader()->sizeHint().height() + altezzaCella * (kMassimoGriglia + 1) + 2 * g->frameWidth());
    }
    // The scroll area does not resize its widget, so the content must take its new size hint
    // itself after the grids change.
    if (QWidget* contenuto = m_griglie[0]->parentWidget())
        contenuto->adjustSize();
}

SceltaFatti VistaTabellina::scelta() const
{
    SceltaFatti s;
    s.periodo = m_periodo;
    // For the class only the period goes out, as stored, with no keys.
    if (!m_alunno)
        return s;
    // A pupil of the roster by itself: never another pupil who typed the same name in another year.
    s.periodo.iscritto = m_alunno->iscritto;
    // A pupil is never read as the whole class, not even one known by its name alone.
    for (const QString& v : m_alunno->varianti.isEmpty() ? QStringList{m_alunno->nome} : m_alunno->varianti)
        if (!s.chiavi.contains(chiaveAlunno(v)))
            s.chiavi.append(chiaveAlunno(v));
    return s;
}

void VistaTabellina::ricarica()
{
    // The fluency time as the settings say now.
    const std::optional<Alunno> alunno = m_alunno;
    mostra(alunno, m_periodo, secondiFluenza());
}

void VistaTabellina::mostra(const std::optional<Alunno>& alunno, const Periodo& periodo, double secondiFluenza)
{
    m_alunno = alunno;
    m_periodo = periodo;
    m_secondi = secondiFluenza;
    // Resized first because the cell width depends on whether a pupil is shown.
    dimensionaGriglie();
    // In Italian format, 2.5 is written "2,5".
    const QString secondi = QLocale(QLocale::Italian).toString(secondiFluenza);
    m_titolo->setText(alunno ? QStringLiteral("Tabellina di %1 (fluente: giusta entro %2 secondi in due delle ultime "
                                              "tre volte)")
                                   .arg(alunno->nome, secondi)
                             : QStringLiteral("Tabellina della classe: alunni che sanno ciascun fatto, su quelli che "
                                              "l'hanno incontrato (fluente: entro %1 secondi)")
                                   .arg(secondi));
    // The tries shown belonged to the old pupil or period, so their read turn is cancelled and the
    // table emptied before the new map is read.
    m_turnoTentativi.annulla();
    m_tentativi.impostaRighe({});
    // The pupil's name among the tries only for the class.
    m_tabellaTentativi->setColumnHidden(1, alunno.has_value());
    m_titoloTentativi->setText(QStringLiteral("Fare clic su un fatto per vederne i tentativi."));
    if (!m_lettore)
        return;
    const SceltaFatti s = scelta();
    // The result handler shared by both reads below.
    auto poi = [this](std::optional<Mappa> letta, const ErroreRegistro& guasto) {
        // The models are detached before `m_mappa` is replaced and attached again afterwards with
        // the same address, so no grid reads the map while it is being overwritten.
        for (ModelloGriglia* m : m_modelli)
            m->impostaMappa(nullptr);
        // A read that returns nothing leaves an empty map, so the grids and groups are cleared
        // rather than still showing the previous data.
        m_mappa = letta ? std::move(*letta) : Mappa{};
        for (ModelloGriglia* m : m_modelli)
            m->impostaMappa(&m_mappa);
        m_gruppi.impostaRighe(gruppiFatti(m_mappa));
        if (guasto)
            emit errore(guasto.testo);
        emit caricata();
    };
    // For a pupil, the facts are read raw and the map is built here with the fluency seconds. For
    // the class, the seconds go to the read itself.
    if (alunno)
        m_lettore->chiedi<std::optional<Mappa>>(
            m_turno,
            [s, secondiFluenza](Letture& a) -> std::optional<Mappa> {
                const auto fatti = a.fattiDiAlunni(s);
                return fatti ? std::optional(mappaDiAlunno(*fatti, secondiFluenza)) : std::nullopt;
            },
            poi);
    else
        m_lettore->chiedi<std::optional<Mappa>>(
            m_turno,
            [s, secondiFluenza](Letture& a) -> std::optional<Mappa> {
                const auto fatti = a.fattiDiClasse(s, secondiFluenza);
                return fatti ? std::optional(mappaDiClasse(*fatti)) : std::nullopt;
            },
            poi);
}

void VistaTabellina::mostraTentativi(const Fatto& fatto)
{
    // The title is set at once from the cell's text in the current map, before the tries arrive.
    m_titoloTentativi->setText(QStringLiteral("Tentativi di ") + m_mappa.cella(fatto).accessibile);
    if (!m_lettore)
        return;
    const SceltaFatti s = scelta();
    // This uses `m_turnoTentativi`, not `m_turno`, so reading tries is kept apart from reading the
    // map.
    m_lettore->chiedi<QVector<TentativoDiFatto>>(
        m_turnoTentativi,
        [s, fatto](Letture& a) { return a.tentativiDiFatto(s, fatto).value_or(QVector<TentativoDiFatto>{}); },
        [this](QVector<TentativoDiFatto> letti, const ErroreRegistro& guasto) {
            m_tentativi.impostaRighe(std::move(letti));
            if (guasto)
                emit errore(guasto.testo);
            emit tentativiMostrati();
        });
}

bool VistaTabellina::stampa(FabbricaStampante& stampanti, Messaggi& messaggi)
{
    // Prints whatever map is held now, titled "di" plus the name or "della classe", with today's
    // date.
    return stampaMappa(stampanti, messaggi, m_mappa,
                       m_alunno ? QStringLiteral("di ") + m_alunno->nome : QStringLiteral("della classe"),
                       QDate::currentDate());
}

} // namespace numerella::docente
