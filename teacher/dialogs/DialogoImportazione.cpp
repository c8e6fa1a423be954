/*
 * Turns an import plan into its preview. righeAnteprima flattens the plan's four lists into
 * six-cell text rows, riassuntoAnteprima puts its counts into one sentence, and the dialog shows
 * both in a label and a read-only table. Accepting only closes the dialog with Accepted: nothing
 * here stores the plan.
 */
#include "teacher/dialogs/DialogoImportazione.h"

#include "teacher/actions/ImportaAlunni.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace numerella::docente {

QList<QStringList> righeAnteprima(const PianoImportazione& piano)
{
    // Rows keep a fixed order: new pupils, refused lines, pupils already there, names to review,
    // each group in the plan's own order.
    QList<QStringList> righe;
    for (const AlunnoAggiunto& a : piano.nuovi)
        righe << QStringList{
            QStringLiteral("Da aggiungere"), QString::number(a.riga), a.classe, a.cognome, a.nome, a.nomeDaDigitare};
    for (const RigaRifiutata& r : piano.rifiutate)
        righe << QStringList{QStringLiteral("Rifiutata"), QString::number(r.riga), {}, {}, r.testo, r.motivo};
    for (const AlunnoLetto& a : piano.presenti)
        righe << QStringList{QStringLiteral("Già presente"), QString::number(a.riga), a.classe, a.cognome, a.nome, {}};
    for (const NomeDaRivedere& d : piano.daRivedere)
        righe << QStringList{QStringLiteral("Da rivedere"),
                             {},
                             d.classe,
                             d.cognome,
                             d.nome,
                             QStringLiteral("scrive «%1», che ora è anche il nome di un alunno nuovo: si propone «%2»")
                                 .arg(d.nomeDaDigitare, d.proposto)};
    return righe;
}

QString riassuntoAnteprima(const PianoImportazione& piano, const QString& anno)
{
    // Each .arg fills the lowest %n still left, so the calls follow %1 to %4: 3 new, 1 refused and
    // 0 present give "…: 3 alunni da aggiungere, 1 righe rifiutate, 0 alunni già presenti."
    QString testo = QStringLiteral("Anno scolastico %1: %2 alunni da aggiungere, %3 righe rifiutate, %4 alunni già "
                                   "presenti.")
                        .arg(anno)
                        .arg(piano.nuovi.size())
                        .arg(piano.rifiutate.size())
                        .arg(piano.presenti.size());
    // The optional parts are added only when there is something to tell, so a plain import gives
    // just the counts.
    if (!piano.classiNuove.isEmpty())
        testo += QStringLiteral(" Classi nuove: %1.").arg(piano.classiNuove.join(QStringLiteral(", ")));
    if (piano.altreClassi > 0)
        testo += QStringLiteral(" Alunni di altre classi lasciati fuori: %1.").arg(piano.altreClassi);
    if (!piano.daRivedere.isEmpty())
        testo += QStringLiteral(" Nomi da rivedere dopo l'importazione: %1.").arg(piano.daRivedere.size());
    return testo;
}

DialogoImportazione::DialogoImportazione(const PianoImportazione& piano, const QString& anno, QWidget* genitore)
    : QDialog(genitore)
{
    setObjectName(QStringLiteral("DialogoImportazione"));
    setWindowTitle(QStringLiteral("Importa gli alunni"));
    m_riassunto = new QLabel(riassuntoAnteprima(piano, anno), this);
    m_riassunto->setObjectName(QStringLiteral("RiassuntoImportazione"));
    // The accessible name is the summary itself, so a screen reader speaks the counts.
    m_riassunto->setAccessibleName(m_riassunto->text());
    m_riassunto->setWordWrap(true);
    const QList<QStringList> righe = righeAnteprima(piano);
    const QStringList titoli{QStringLiteral("Esito"),  QStringLiteral("Riga"),
                             QStringLiteral("Classe"), QStringLiteral("Cognome"),
                             QStringLiteral("Nome"),   QStringLiteral("Nome da digitare o motivo")};
    // The table is sized from the rows up front; every row righeAnteprima builds has exactly six
    // cells, one per title.
    m_tabella = new QTableWidget(int(righe.size()), int(titoli.size()), this);
    m_tabella->setObjectName(QStringLiteral("TabellaAnteprima"));
    m_tabella->setAccessibleName(QStringLiteral("Anteprima dell'importazione"));
    m_tabella->setHorizontalHeaderLabels(titoli);
    m_tabella->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabella->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tabella->verticalHeader()->hide();
    m_tabella->horizontalHeader()->setStretchLastSection(true);
    for (int r = 0; r < righe.size(); ++r)
        for (int c = 0; c < righe[r].size(); ++c)
            m_tabella->setItem(r, c, new QTableWidgetItem(righe[r][c]));
    // Widths fit the texts once, after filling; the last column then takes the remaining width.
    m_tabella->resizeColumnsToContents();
    auto* pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    pulsanti->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Importa"));
    // With nothing to add, Importa stays disabled, so a plan of only refused or present lines can
    // only be cancelled.
    pulsanti->button(QDialogButtonBox::Ok)->setEnabled(!piano.nuovi.isEmpty());
    pulsanti->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annulla"));
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(m_riassunto);
    colonna->addWidget(m_tabella, 1);
    colonna->addWidget(pulsanti);
    connect(pulsanti, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(760, 480);
}

} // namespace numerella::docente
