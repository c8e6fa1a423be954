/*
 * Builds the year-end tree and reads it back. Each class is a top-level item, ticked and editable,
 * with its id under Qt::UserRole and the name nomeSeguente proposes in column 1. Under it each
 * pupil is a ticked, non-editable item with its Iscritto id. scelta() walks the same tree and
 * turns the ticks and texts into moves and exclusions, going by the ids stored, never by the texts
 * shown.
 */
#include "teacher/dialogs/DialogoFineAnno.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace numerella::docente {

DialogoFineAnno::DialogoFineAnno(const QString& anno, const QList<ClasseDaPassare>& classi, QWidget* genitore)
    : QDialog(genitore), m_classi(classi)
{
    setObjectName(QStringLiteral("DialogoFineAnno"));
    setWindowTitle(QStringLiteral("Passa le classi all'anno seguente"));
    auto* spiegazione = new QLabel(
        QStringLiteral("Le classi spuntate passano all'anno scolastico %1 con il nome nuovo scritto accanto (si può "
                       "cambiare). Gli alunni senza spunta restano fuori dalla classe nuova.")
            .arg(annoSeguente(anno)),
        this);
    spiegazione->setWordWrap(true);
    m_albero = new QTreeWidget(this);
    m_albero->setObjectName(QStringLiteral("AlberoPassaggi"));
    m_albero->setAccessibleName(QStringLiteral("Classi e alunni"));
    m_albero->setHeaderLabels({QStringLiteral("Classe e alunni"), QStringLiteral("Nome nel nuovo anno")});
    // Any click or key starts editing an editable item; only class items are editable, and
    // scelta() reads only their column 1 and id, so an edit of column 0 changes nothing returned.
    m_albero->setEditTriggers(QAbstractItemView::AllEditTriggers);
    for (const ClasseDaPassare& c : m_classi) {
        auto* classe = new QTreeWidgetItem(m_albero, {c.classe.nome, nomeSeguente(c.classe.nome)});
        classe->setFlags(classe->flags() | Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
        classe->setCheckState(0, Qt::Checked);
        classe->setData(0, Qt::UserRole, c.classe.id);
        for (const Iscritto& i : c.iscritti) {
            // A pupil without a surname shows only the name, with no leading blank: "Rossi Anna
            // (ANNA)" or "Anna (ANNA)".
            const QString chi = i.cognome.isEmpty() ? i.nome : i.cognome + u' ' + i.nome;
            auto* alunno = new QTreeWidgetItem(classe, {QStringLiteral("%1 (%2)").arg(chi, i.nomeDaDigitare)});
            // A pupil item can be ticked, but its text is never edited.
            alunno->setFlags((alunno->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
            alunno->setCheckState(0, Qt::Checked);
            alunno->setData(0, Qt::UserRole, i.id);
        }
        classe->setExpanded(true);
    }
    m_albero->header()->setSectionResizeMode(0, QHeaderView::Stretch);

    auto* pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    pulsanti->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Passa all'anno seguente"));
    pulsanti->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("CmdPassa"));
    pulsanti->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Non passare"));
    connect(pulsanti, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(spiegazione);
    colonna->addWidget(m_albero);
    colonna->addWidget(pulsanti);
    resize(520, 480);
}

SceltaPassaggio DialogoFineAnno::scelta() const
{
    SceltaPassaggio s;
    for (int c = 0; c < m_albero->topLevelItemCount(); ++c) {
        const QTreeWidgetItem* classe = m_albero->topLevelItem(c);
        // simplified() trims and collapses inner blanks, so " 3  A " becomes "3 A"; a name cleared
        // to nothing keeps the class from moving, just as an unticked class does.
        const QString nuovo = classe->text(1).simplified();
        if (classe->checkState(0) != Qt::Checked || nuovo.isEmpty())
            continue;
        s.passaggi.append({classe->data(0, Qt::UserRole).toLongLong(), nuovo});
        // Unticked pupils are collected only for classes that move; the class's tick is not
        // tristate, so unticking a class leaves its pupils' ticks as they are, and they are
        // ignored.
        for (int i = 0; i < classe->childCount(); ++i)
            if (classe->child(i)->checkState(0) != Qt::Checked)
                s.esclusi.insert(classe->child(i)->data(0, Qt::UserRole).toLongLong());
    }
    return s;
}

} // namespace numerella::docente
