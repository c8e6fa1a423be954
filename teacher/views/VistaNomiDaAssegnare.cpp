/*
 * Lists the names written in practices of a school year that belong to no pupil, each with the
 * nearby names of enrolled pupils, and lets the teacher assign one to a pupil. ricarica reads the
 * names, the classes and every class's pupils in one worker call, and builds the suggestions with
 * NomiVicini. mostraDati replaces the table while keeping the chosen name. A selection change
 * refills the pupil combo, with suggested pupils first. assegna writes the assignment, reports the
 * outcome and reloads.
 */
#include "teacher/views/VistaNomiDaAssegnare.h"

#include "teacher/data/FiloRegistro.h"
#include "teacher/views/VistaClassi.h"

#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace numerella::docente {

// The worker's result: the names with their suggestions, the year's pupils, the class names by id,
// and an error text when a read failed.
struct VistaNomiDaAssegnare::Dati
{
    QList<NomeConSuggerimenti> nomi;
    QList<Iscritto> iscritti;
    QHash<qint64, QString> classi;
    QString errore;
};

namespace {

// Two suggestions show as "first, second"; none gives an empty cell.
QString suggerimenti(const NomeConSuggerimenti& n)
{
    QStringList nomi;
    for (const Suggerimento& s : n.suggerimenti)
        nomi << s.nome;
    return nomi.join(QStringLiteral(", "));
}

QVector<Colonna<NomeConSuggerimenti>> colonne()
{
    using R = NomeConSuggerimenti;
    return {{QStringLiteral("Nome scritto"), [](const R& r) { return r.nome.grafia; }, {}},
            {QStringLiteral("Pratiche"), [](const R& r) { return QString::number(r.nome.pratiche); },
             [](const R& r) { return QVariant(r.nome.pratiche); }, true},
            {QStringLiteral("Ultima"),
             [](const R& r) {
                 // Unlike the practice start, this date is parsed as ISO without milliseconds;
                 // text that does not parse is shown raw.
                 const QDateTime quando = QDateTime::fromString(r.nome.ultima, Qt::ISODate);
                 return quando.isValid() ? quando.toString(QStringLiteral("dd/MM/yyyy")) : r.nome.ultima;
             },
             [](const R& r) { return QVariant(QDateTime::fromString(r.nome.ultima, Qt::ISODate)); }},
            {QStringLiteral("Nomi vicini"), &suggerimenti, {}}};
}

} // namespace

VistaNomiDaAssegnare::VistaNomiDaAssegnare(QWidget* genitore)
    : Vista(genitore), m_anno(annoScolastico(QDate::currentDate())), m_modello(colonne()), m_ordinato(&m_modello)
{
    setObjectName(QStringLiteral("VistaNomiDaAssegnare"));
    m_titolo = new QLabel(QStringLiteral("Nomi da assegnare"), this);
    m_titolo->setObjectName(QStringLiteral("TitoloNomi"));
    QFont grassetto = m_titolo->font();
    grassetto.setBold(true);
    m_titolo->setFont(grassetto);
    m_sceltaAnno = new QComboBox(this);
    m_sceltaAnno->setObjectName(QStringLiteral("SceltaAnno"));
    m_sceltaAnno->setAccessibleName(QStringLiteral("Anno scolastico"));
    m_sceltaAnno->addItems(anniProposti(m_anno));
    m_sceltaAnno->setCurrentText(m_anno);
    auto* etichettaAnno = new QLabel(QStringLiteral("&Anno scolastico:"), this);
    etichettaAnno->setBuddy(m_sceltaAnno);
    auto* spiegazione =
        new QLabel(QStringLiteral("I nomi scritti nelle pratiche che non sono di nessun alunno delle classi. "
                                  "Un nome assegnato a un alunno resta suo, anche per le pratiche che verranno."),
                   this);
    spiegazione->setWordWrap(true);
    m_tabella = new QTableView(this);
    m_tabella->setObjectName(QStringLiteral("TabellaNomi"));
    m_tabella->setAccessibleName(QStringLiteral("Nomi da assegnare"));
    m_tabella->setModel(&m_ordinato);
    m_tabella->setSortingEnabled(true);
    m_tabella->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tabella->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tabella->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabella->horizontalHeader()->setStretchLastSection(true);
    m_tabella->verticalHeader()->hide();
    m_alunni = new QComboBox(this);
    m_alunni->setObjectName(QStringLiteral("SceltaAlunno"));
    m_alunni->setAccessibleName(QStringLiteral("Alunno a cui assegnare il nome"));
    auto* etichettaAlunno = new QLabel(QStringLiteral("A&lunno:"), this);
    etichettaAlunno->setBuddy(m_alunni);
    auto* assegna = new QPushButton(QStringLiteral("Assegna il nome all'alunno"), this);
    assegna->setObjectName(QStringLiteral("AssegnaNome"));
    assegna->setAccessibleName(assegna->text());
    m_esito = new QLabel(this);
    m_esito->setObjectName(QStringLiteral("EsitoNomi"));
    m_esito->setWordWrap(true);

    auto* riga = new QHBoxLayout;
    riga->addWidget(m_titolo, 1);
    riga->addWidget(etichettaAnno);
    riga->addWidget(m_sceltaAnno);
    auto* sotto = new QHBoxLayout;
    sotto->addWidget(etichettaAlunno);
    sotto->addWidget(m_alunni, 1);
    sotto->addWidget(assegna);
    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(riga);
    colonna->addWidget(spiegazione);
    colonna->addWidget(m_tabella, 1);
    colonna->addLayout(sotto);
    colonna->addWidget(m_esito);

    connect(m_sceltaAnno, &QComboBox::textActivated, this, &VistaNomiDaAssegnare::scegliAnno);
    // Each new selection of a name refills the pupil combo with that name's suggestions first.
    connect(m_tabella->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &VistaNomiDaAssegnare::mostraAlunni);
    connect(assegna, &QPushButton::clicked, this, &VistaNomiDaAssegnare::assegna);
}

void VistaNomiDaAssegnare::scegliAnno(const QString& anno)
{
    // Text that annoSeguente cannot advance is not taken as a year. Unlike VistaClassi, this view
    // has no class to reset when the year changes.
    if (annoSeguente(anno).isEmpty())
        return;
    if (m_sceltaAnno->findText(anno) < 0) {
        m_sceltaAnno->clear();
        m_sceltaAnno->addItems(anniProposti(annoScolastico(QDate::currentDate()), anno));
    }
    m_sceltaAnno->setCurrentText(anno);
    m_anno = anno;
    ricarica();
}

void VistaNomiDaAssegnare::ricarica()
{
    if (!m_lettore)
        return;
    const QString anno = m_anno;
    m_lettore->chiedi<Dati>(
        m_turno,
        [anno](Accesso& a) {
            Dati d;
            AccessoAnagrafe& anagrafe = a.anagrafe();
            const auto nomi = anagrafe.nomiDaAssegnare(anno);
            // Classes are read only if the names were read. Otherwise the names' error is carried
            // into classi, so the single check below reports either failure.
            const auto classi = nomi ? anagrafe.classi(anno) : Esito<QList<Classe>>(nomi.errore());
            if (!classi) {
                d.errore = QStringLiteral("I nomi da assegnare dell'anno %1 non si possono leggere: %2.")
                               .arg(anno, classi.errore().testo);
                return d;
            }
            // Every pupil's name to type in the year becomes a candidate for the suggestions.
            QStringList candidati;
            for (const Classe& c : *classi) {
                d.classi.insert(c.id, c.nome);
                const auto iscritti = anagrafe.iscritti(c.id);
                // Returning here leaves d.nomi empty, since names are added only after all pupils
                // are read, so a failure empties the table.
                if (!iscritti) {
                    d.errore = QStringLiteral("Gli alunni della classe %1 non si possono leggere: %2.")
                                   .arg(c.nome, iscritti.errore().testo);
                    return d;
                }
                for (const Iscritto& i : *iscritti)
                    candidati << i.nomeDaDigitare;
                d.iscritti += *iscritti;
            }
            // Built once from all candidates, then asked about each written spelling.
            const NomiVicini vicini(candidati);
            for (const NomeDaAssegnare& n : *nomi)
                d.nomi.append({n, vicini.suggerisci(n.grafia)});
            return d;
        },
        [this](const Dati& d, const ErroreRegistro&) { mostraDati(d); });
}

void VistaNomiDaAssegnare::mostraDati(const Dati& d)
{
    // The same name stays chosen after a refresh, when it is still there.
    const int prima = rigaScelta();
    // The key of the chosen row, read before the rows are replaced; an empty string when nothing
    // is chosen.
    const QString scelto = prima >= 0 ? m_modello.riga(prima).nome.chiave : QString();
    m_iscritti = d.iscritti;
    m_classi = d.classi;
    m_modello.impostaRighe(QVector<NomeConSuggerimenti>(d.nomi.begin(), d.nomi.end()));
    // The most practised names come first.
    m_tabella->sortByColumn(1, Qt::DescendingOrder);
    m_titolo->setText(QStringLiteral("Nomi da assegnare"));
    // Rows are compared by key in view order; if the old name is gone, the first row is chosen
    // instead.
    for (int r = 0; r < m_ordinato.rowCount(); ++r)
        if (m_modello.riga(m_ordinato.origine(m_ordinato.index(r, 0))).nome.chiave == scelto)
            m_tabella->selectRow(r);
    if (rigaScelta() < 0 && m_ordinato.rowCount() > 0)
        m_tabella->selectRow(0);
    // Called even when the selection did not change, so the combo follows the newly read pupils.
    mostraAlunni();
    if (!d.errore.isEmpty())
        emit errore(d.errore);
    emit caricata();
}

int VistaNomiDaAssegnare::rigaScelta() const
{
    const QModelIndexList scelte = m_tabella->selectionModel()->selectedRows();
    // Maps the selected proxy row back to m_modello, or -1 when none.
    return scelte.isEmpty() ? -1 : m_ordinato.origine(scelte.first());
}

bool VistaNomiDaAssegnare::scegliNome(const QString& grafia)
{
    for (int r = 0; r < m_ordinato.rowCount(); ++r)
        if (m_ordinato.index(r, 0).data().toString() == grafia) {
            m_tabella->selectRow(r);
            return true;
        }
    return false;
}

void VistaNomiDaAssegnare::mostraAlunni()
{
    m_alunni->clear();
    const int r = rigaScelta();
    if (r < 0)
        return;
    // A pupil typing "x" in class 2A, with surname "S" and name "N", shows as "x (2A, S N)"; with
    // no surname, as "x (2A)".
    const auto voce = [this](const Iscritto& i) {
        return QStringLiteral("%1 (%2%3)")
            .arg(i.nomeDaDigitare, m_classi.value(i.classe),
                 i.cognome.isEmpty() ? QString() : QStringLiteral(", ") + i.cognome + u' ' + i.nome);
    };
    QSet<qint64> suggeriti;
    for (const Suggerimento& s : m_modello.riga(r).suggerimenti)
        for (const Iscritto& i : std::as_const(m_iscritti))
            if (chiaveAlunno(i.nomeDaDigitare) == chiaveAlunno(s.nome) && !suggeriti.contains(i.id)) {
                m_alunni->addItem(voce(i), i.id);
                suggeriti.insert(i.id);
            }
    // The separator is added only when suggested pupils are followed by others.
    if (!suggeriti.isEmpty() && suggeriti.size() < m_iscritti.size())
        m_alunni->insertSeparator(m_alunni->count());
    for (const Iscritto& i : std::as_const(m_iscritti))
        if (!suggeriti.contains(i.id))
            m_alunni->addItem(voce(i), i.id);
}

void VistaNomiDaAssegnare::assegna()
{
    const int r = rigaScelta();
    // Each item holds the pupil's id; an empty combo gives an invalid value, which reads as 0.
    const qint64 iscritto = m_alunni->currentData().toLongLong();
    if (r < 0 || iscritto == 0) {
        emit errore(QStringLiteral("Scegli prima un nome nell'elenco e l'alunno a cui assegnarlo."));
        return;
    }
    if (!m_lettore)
        return;
    // The write gets its own Turno, released by finita when the reply arrives.
    Turno& turno = m_scritture.nuova();
    // The spelling and the shown pupil are copied now, since the selection may change before the
    // reply.
    const QString grafia = m_modello.riga(r).nome.grafia;
    const QString alunno = m_alunni->currentText();
    m_lettore->chiedi<ErroreRegistro>(
        turno, [grafia, iscritto](Accesso& a) { return a.anagrafe().assegnaGrafia(grafia, iscritto); },
        [this, grafia, alunno, t = &turno](const ErroreRegistro& esito, const ErroreRegistro&) {
            m_scritture.finita(t);
            // On success the outcome names the spelling and the pupil. On refusal the outcome is
            // cleared and testoRifiuto builds the error from the general, permission and duplicate
            // texts.
            m_esito->setText(!esito ? QStringLiteral("«%1» ora è di %2: le sue pratiche, e quelle che verranno, "
                                                     "contano per quell'alunno.")
                                          .arg(grafia, alunno)
                                    : QString());
            if (esito)
                emit errore(testoRifiuto(
                    esito, QStringLiteral("assegnare il nome «%1»").arg(grafia),
                    QStringLiteral("Il registro non permette a questo utente di assegnare nomi agli alunni di "
                                   "questa classe."),
                    QStringLiteral("Il nome «%1» è già di un alunno di quest'anno.").arg(grafia)));
            // Reloads after either outcome, so an assigned name leaves the list.
            ricarica();
        });
}

} // namespace numerella::docente
