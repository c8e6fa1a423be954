/*
 * Shows the pupils in a table fed by ModelloRighe through FiltroTabella, with a name filter, two
 * date bounds and a class choice above it. The name filter works on the proxy alone. Date changes
 * read the classes and the pupils again, and a class change reads only the pupils. Reads go
 * through m_lettore under two turns, one for the classes and one for the pupils, so a newer
 * request overtakes an older one of its kind. After each read, the chosen pupil is chosen again by
 * enrolment and name key, not by row.
 */
#include "teacher/views/VistaAlunni.h"

#include "teacher/data/FiloRegistro.h"
#include "teacher/printouts/Stampe.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace numerella::docente {

namespace {

// The lowest date allowed is kSenzaLimite, shown as "nessun limite", and the field starts there,
// so a new field sets no bound. The width fits that text plus room for the popup button.
QDateEdit* campoData(QWidget* genitore, const QString& nome, const QString& descrizione)
{
    auto* d = new QDateEdit(genitore);
    d->setObjectName(nome);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setMinimumDate(kSenzaLimite);
    d->setSpecialValueText(QStringLiteral("nessun limite"));
    d->setDate(kSenzaLimite);
    d->setMinimumWidth(d->fontMetrics().horizontalAdvance(QStringLiteral("nessun limite")) + 48);
    d->setAccessibleDescription(descrizione);
    return d;
}

// Each column shows testiAlunno's text at its index, so the indexes must follow
// intestazioneAlunni's order. It sorts by a typed value: the name case-folded, the last practice
// parsed as an ISO date-time so it sorts by time and not as text, and the figures as numbers.
QVector<Colonna<Alunno>> colonne()
{
    const QStringList titoli = intestazioneAlunni();
    auto testo = [](int i) { return [i](const Alunno& a) { return testiAlunno(a).at(i); }; };
    return {{titoli[0], testo(0), [](const Alunno& a) { return QVariant(a.nome.toCaseFolded()); }},
            {titoli[1], testo(1), [](const Alunno& a) { return QVariant(a.complete); }, true},
            {titoli[2], testo(2), [](const Alunno& a) { return QVariant(a.incompiute); }, true},
            {titoli[3], testo(3),
             [](const Alunno& a) { return QVariant(QDateTime::fromString(a.ultima, Qt::ISODateWithMs)); }},
            {titoli[4], testo(4), [](const Alunno& a) { return QVariant(a.media()); }, true},
            {titoli[5], testo(5), [](const Alunno& a) { return QVariant(a.migliore); }, true},
            {titoli[6], testo(6), [](const Alunno& a) { return QVariant(a.secondiPerOperazione()); }, true}};
}

} // namespace

// m_filtrato takes &m_modello, which works because m_modello is declared, and so built, before it.
VistaAlunni::VistaAlunni(QWidget* genitore) : Vista(genitore), m_modello(colonne()), m_filtrato(&m_modello)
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
    m_classe = new QComboBox(this);
    m_classe->setObjectName(QStringLiteral("FiltroClasse"));
    m_classe->setAccessibleName(QStringLiteral("Classe"));
    m_classe->setAccessibleDescription(QStringLiteral("Solo gli alunni di questa classe"));
    m_classe->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Id 0 stands for every class, and periodo passes it on as it is.
    m_classe->addItem(QStringLiteral("Tutte le classi"), qint64(0));
    m_etichettaClasse = new QLabel(QStringLiteral("&Classe:"), this);
    m_etichettaClasse->setBuddy(m_classe);
    barra->addWidget(m_etichettaClasse);
    barra->addWidget(m_classe);
    // Shown once the store is known to have classes.
    m_etichettaClasse->setVisible(false);
    m_classe->setVisible(false);

    m_tabella = new QTableView(this);
    m_tabella->setObjectName(QStringLiteral("TabellaAlunni"));
    m_tabella->setAccessibleName(QStringLiteral("Alunni"));
    m_tabella->setModel(&m_filtrato);
    m_tabella->setSortingEnabled(true);
    // The table starts sorted by name, ascending.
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

    // The name filter only re-filters the proxy. Nothing is read again.
    connect(m_filtro, &QLineEdit::textChanged, &m_filtrato, &FiltroTabella::filtra);
    // A date change reads both the classes and the pupils again through ricarica.
    connect(m_da, &QDateEdit::dateChanged, this, &VistaAlunni::ricarica);
    connect(m_a, &QDateEdit::dateChanged, this, &VistaAlunni::ricarica);
    // A class change reads only the pupils, with the new class in the period.
    connect(m_classe, &QComboBox::currentIndexChanged, this, &VistaAlunni::leggiAlunni);
    // Activating a row opens its pupil, mapped back to the source row.
    connect(m_tabella, &QTableView::activated, this, &VistaAlunni::apri);
}

Periodo VistaAlunni::periodo() const
{
    Periodo p;
    // A date still at the floor leaves that bound unset, and stampa tests it with isValid.
    if (m_da->date() > kSenzaLimite)
        p.da = m_da->date();
    if (m_a->date() > kSenzaLimite)
        p.a = m_a->date();
    p.classe = m_classe->currentData().toLongLong();
    return p;
}

std::optional<Classe> VistaAlunni::classeScelta() const
{
    // Id 0, or an id no longer among m_classi, gives nullopt.
    const qint64 id = m_classe->currentData().toLongLong();
    for (const Classe& c : m_classi)
        if (c.id == id)
            return c;
    return std::nullopt;
}

void VistaAlunni::ricarica()
{
    // With no register open, both pending requests are dropped, the table is emptied and the class
    // choice is hidden.
    if (!m_lettore) {
        m_turno.annulla();
        m_turnoClassi.annulla();
        m_modello.impostaRighe({});
        mostraClassi({});
        return;
    }
    // The classes first (the pupils are read again when the class chosen is gone), then the pupils.
    m_lettore->chiedi<QVector<Classe>>(
        m_turnoClassi, [](Letture& a) { return a.classi(); },
        [this](const QVector<Classe>& classi, const ErroreRegistro&) { mostraClassi(classi); });
    // The pupils are read at once with the class chosen now. If the classes read later change that
    // choice, mostraClassi reads them again, and the newer request overtakes this one.
    leggiAlunni();
}

void VistaAlunni::mostraClassi(const QVector<Classe>& classi)
{
    // The class chosen stays chosen by its year and name (a store opened anew may number it otherwise).
    const qint64 scelta = m_classe->currentData().toLongLong();
    const std::optional<Classe> prima = classeScelta();
    m_classi = classi;
    {
        // Keeps clear, addItem and setCurrentIndex from firing currentIndexChanged and so from
        // reading the pupils at each step.
        const QSignalBlocker fermo(m_classe);
        m_classe->clear();
        m_classe->addItem(QStringLiteral("Tutte le classi"), qint64(0));
        // This school year's classes by name, those of the years before with their year.
        const QString anno = annoScolastico(QDate::currentDate());
        for (const Classe& c : classi)
            m_classe->addItem(c.anno == anno ? c.nome : QStringLiteral("%1 (%2)").arg(c.nome, c.anno), c.id);
        int indice = 0;
        // A match on year and name gives index i + 1, because item 0 is "Tutte le classi". With no
        // match the choice falls back to every class.
        for (int i = 0; prima && i < classi.size(); ++i)
            if (classi[i].anno == prima->anno && classi[i].nome == prima->nome)
                indice = i + 1;
        m_classe->setCurrentIndex(indice);
    }
    m_etichettaClasse->setVisible(!classi.isEmpty());
    m_classe->setVisible(!classi.isEmpty());
    // Reads only when the id changed, for example class 7 renumbered 12, or a class that is gone.
    // Otherwise ricarica's read already stands.
    if (m_classe->currentData().toLongLong() != scelta)
        leggiAlunni();
}

void VistaAlunni::leggiAlunni()
{
    if (!m_lettore)
        return;
    const Periodo p = periodo();
    m_lettore->chiedi<QVector<Alunno>>(
        m_turno, [p](Letture& a) { return a.alunni(p); },
        [this](QVector<Alunno> alunni, const ErroreRegistro& guasto) {
            // The pupil chosen stays chosen when the list is read again.
            const std::optional<Alunno> prima = scelto();
            m_modello.impostaRighe(std::move(alunni));
            if (prima)
                scegli(*prima);
            // On error the rows received are still shown, and caricata is still emitted after
            // errore.
            if (guasto)
                emit errore(guasto.testo);
            emit caricata();
        });
}

void VistaAlunni::scegli(const Alunno& alunno)
{
    // Matches by enrolment and name key, since sorting, filtering and reloading move rows.
    const QString chiave = chiaveAlunno(alunno.nome);
    for (int i = 0; i < m_modello.rowCount(); ++i)
        if (m_modello.riga(i).iscritto == alunno.iscritto && chiaveAlunno(m_modello.riga(i).nome) == chiave) {
            const QModelIndex mostrato = m_filtrato.mapFromSource(m_modello.index(i, 0));
            // A pupil hidden by the filter is left unchosen. The loop still stops at the first
            // match.
            if (mostrato.isValid()) {
                m_tabella->setCurrentIndex(mostrato);
                m_tabella->selectRow(mostrato.row());
            }
            return;
        }
}

bool VistaAlunni::stampa(FabbricaStampante& stampanti, Messaggi& messaggi)
{
    const Periodo p = periodo();
    QString testo;
    // The heading is "dal <day>", "al <day>", both joined by a space, or empty with no bound.
    if (p.da.isValid())
        testo += QStringLiteral("dal ") + p.da.toString(QStringLiteral("dd/MM/yyyy"));
    if (p.a.isValid())
        testo += (testo.isEmpty() ? QString() : QStringLiteral(" ")) + QStringLiteral("al ") +
                 p.a.toString(QStringLiteral("dd/MM/yyyy"));
    const std::optional<Classe> classe = classeScelta();
    // Prints the rows in the order and filter shown, with today's date, and with the class's name
    // and year, or empty strings for every class.
    return stampaElenco(stampanti, messaggi, mostrati(), QDate::currentDate(), testo, classe ? classe->nome : QString(),
                        classe ? classe->anno : QString());
}

QVector<Alunno> VistaAlunni::mostrati() const
{
    QVector<Alunno> elenco;
    // Walks the proxy's rows in their shown order and maps each one back to its pupil through
    // origine.
    for (int r = 0; r < m_filtrato.rowCount(); ++r)
        elenco.append(m_modello.riga(m_filtrato.origine(m_filtrato.index(r, 0))));
    return elenco;
}

std::optional<Alunno> VistaAlunni::scelto() const
{
    // origine gives -1 when there is no current index, so no pupil is chosen.
    const int i = m_filtrato.origine(m_tabella->currentIndex());
    if (i < 0)
        return std::nullopt;
    return m_modello.riga(i);
}

void VistaAlunni::apri(const QModelIndex& indice)
{
    const int i = m_filtrato.origine(indice);
    // An index that maps to no source row is ignored.
    if (i >= 0)
        emit alunnoAperto(m_modello.riga(i));
}

} // namespace numerella::docente
