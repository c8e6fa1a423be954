/*
 * Builds the pupil picker: a read-only five-column model of the pupils given, in the order given,
 * seen through a case-insensitive proxy that filters every column as the search text changes, and
 * shown in a table that selects one row at a time. Each cell keeps its pupil's index in m_alunni,
 * so scelto() finds the pupil whatever the filter has hidden or renumbered.
 */
#include "teacher/dialogs/DialogoAlunno.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace numerella::docente {

DialogoAlunno::DialogoAlunno(const QList<AlunnoDelRegistro>& alunni, const QString& titolo, QWidget* genitore)
    : QDialog(genitore), m_alunni(alunni)
{
    setObjectName(QStringLiteral("DialogoAlunno"));
    setWindowTitle(titolo);
    auto* spiegazione = new QLabel(QStringLiteral("Scegli l'alunno:"), this);
    m_filtro = new QLineEdit(this);
    m_filtro->setObjectName(QStringLiteral("FiltroAlunno"));
    m_filtro->setPlaceholderText(QStringLiteral("Cerca per classe, nome o cognome"));
    m_filtro->setAccessibleName(QStringLiteral("Cerca un alunno"));
    spiegazione->setBuddy(m_filtro);

    // The five columns follow the header labels, and the list of texts in the loop below must keep
    // the same order.
    m_modello = new QStandardItemModel(0, 5, this);
    m_modello->setHorizontalHeaderLabels({QStringLiteral("Anno"), QStringLiteral("Classe"),
                                          QStringLiteral("Nome da digitare"), QStringLiteral("Cognome"),
                                          QStringLiteral("Nome")});
    for (int r = 0; r < m_alunni.size(); ++r) {
        const AlunnoDelRegistro& a = m_alunni[r];
        QList<QStandardItem*> riga;
        for (const QString& testo : {a.anno, a.classe, a.nomeDaDigitare, a.cognome, a.nome}) {
            auto* cella = new QStandardItem(testo);
            cella->setEditable(false);
            // Every cell of a row holds the row's index in m_alunni under Qt::UserRole, so any
            // column of the current row leads back to the pupil.
            cella->setData(r, Qt::UserRole);
            riga.append(cella);
        }
        m_modello->appendRow(riga);
    }
    m_filtrati = new QSortFilterProxyModel(this);
    m_filtrati->setSourceModel(m_modello);
    // -1 matches the filter against every column, so the same box finds a class, a name to type, a
    // surname or a name.
    m_filtrati->setFilterKeyColumn(-1);
    m_filtrati->setFilterCaseSensitivity(Qt::CaseInsensitive);
    // setFilterFixedString takes the typed text literally, with no wildcard or regular-expression
    // meaning.
    connect(m_filtro, &QLineEdit::textChanged, m_filtrati, &QSortFilterProxyModel::setFilterFixedString);

    m_tabella = new QTableView(this);
    m_tabella->setObjectName(QStringLiteral("ElencoAlunniDaScegliere"));
    m_tabella->setAccessibleName(QStringLiteral("Alunni"));
    m_tabella->setModel(m_filtrati);
    m_tabella->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tabella->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tabella->verticalHeader()->hide();
    m_tabella->horizontalHeader()->setStretchLastSection(true);
    // Activating a row (a double click or Enter) accepts the dialog with that row current.
    connect(m_tabella, &QTableView::activated, this, &QDialog::accept);

    auto* pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    pulsanti->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("CmdScegliAlunno"));
    connect(pulsanti, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(spiegazione);
    colonna->addWidget(m_filtro);
    colonna->addWidget(m_tabella);
    colonna->addWidget(pulsanti);
    resize(560, 420);
}

std::optional<AlunnoDelRegistro> DialogoAlunno::scelto() const
{
    QModelIndex i = m_tabella->currentIndex();
    // With no current row the proxy's first row is taken, so a filter that leaves one pupil can be
    // accepted without clicking; an empty filtered list gives an invalid index and std::nullopt.
    if (!i.isValid())
        i = m_filtrati->index(0, 0);
    if (!i.isValid())
        return std::nullopt;
    // The index read back is a position in m_alunni, never a row of the proxy.
    return m_alunni.value(i.data(Qt::UserRole).toInt());
}

} // namespace numerella::docente
