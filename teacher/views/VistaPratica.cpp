/*
 * Shows one practice: a bold title, forty fixed-font boxed labels in four columns of ten, four
 * time labels under them and a print button. `mostra` first empties the view, then asks the reader
 * for the practice by id; the result handler stores the detail, redraws through `riempi`, reports
 * any error and emits `caricata`. `riempi` is the only method that fills the labels, and it
 * enables the print button only while a detail is held. `stampa` prints only then, and the button
 * itself only emits `stampaChiesta`.
 */
#include "teacher/views/VistaPratica.h"

#include "teacher/data/FiloRegistro.h"
#include "teacher/printouts/Stampe.h"

#include <QDateTime>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace numerella::docente {

VistaPratica::VistaPratica(QWidget* genitore) : Vista(genitore)
{
    setObjectName(QStringLiteral("VistaPratica"));
    m_titolo = new QLabel(this);
    m_titolo->setObjectName(QStringLiteral("TitoloPratica"));
    m_titolo->setWordWrap(true);
    QFont grassetto = m_titolo->font();
    grassetto.setBold(true);
    m_titolo->setFont(grassetto);

    auto* griglia = new QGridLayout;
    const QFont fisso = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (int k = 1; k <= 40; ++k) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("LblOp%1").arg(k));
        l->setFont(fisso);
        l->setFrameStyle(QFrame::Box | QFrame::Plain);
        l->setAccessibleDescription(QStringLiteral("Operazione %1").arg(k));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Label k goes to row (k-1)%10, column (k-1)/10: k=1..10 fill the first column, k=11
        // starts the second at row 0, and k=40 ends at row 9, column 3.
        griglia->addWidget(l, (k - 1) % 10, (k - 1) / 10);
        m_righe.append(l);
    }
    for (int k = 1; k <= 4; ++k) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("Tempo%1").arg(k));
        l->setAccessibleDescription(QStringLiteral("Tempo totale dell'esercizio %1").arg(k));
        // Row 10 is just below the ten operation rows, so time k sits under column k-1, the column
        // of exercise k.
        griglia->addWidget(l, 10, k - 1);
        m_tempi.append(l);
    }
    m_stampa = new QPushButton(QStringLiteral("&Stampa le operazioni"), this);
    m_stampa->setObjectName(QStringLiteral("StampaPratica"));
    // Stays disabled until `riempi` finds a loaded practice.
    m_stampa->setEnabled(false);

    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(m_titolo);
    colonna->addLayout(griglia);
    colonna->addWidget(m_stampa, 0, Qt::AlignLeft);
    colonna->addStretch(1);
    connect(m_stampa, &QPushButton::clicked, this, &VistaPratica::stampaChiesta);
}

void VistaPratica::mostra(const QString& id, const std::optional<Alunno>& alunno)
{
    m_alunno = alunno;
    // Dropping the old detail before the read means the previous practice is neither shown nor
    // printable while the new one loads.
    m_dettaglio.reset();
    riempi();
    // Without a reader the view stays empty.
    if (!m_lettore)
        return;
    m_lettore->chiedi<std::optional<DettaglioPratica>>(
        m_turno, [id](Letture& a) { return a.pratica(id); },
        [this](std::optional<DettaglioPratica> dettaglio, const ErroreRegistro& guasto) {
            // The detail is stored and shown even when an error came with it; the error text is
            // emitted afterwards and `caricata` follows in every case.
            m_dettaglio = std::move(dettaglio);
            riempi();
            if (guasto)
                emit errore(guasto.testo);
            emit caricata();
        });
}

bool VistaPratica::stampa(FabbricaStampante& stampanti, Messaggi& messaggi)
{
    // With no practice held, this returns false without calling `stampaPratica`.
    return m_dettaglio && stampaPratica(stampanti, messaggi, *m_dettaglio);
}

void VistaPratica::riempi()
{
    for (QLabel* l : m_righe)
        l->clear();
    for (QLabel* l : m_tempi)
        l->clear();
    m_stampa->setEnabled(m_dettaglio.has_value());
    if (!m_dettaglio) {
        m_titolo->clear();
        return;
    }
    const Pratica& p = m_dettaglio->pratica;
    // If `inizio` does not parse as ISO with milliseconds, `quando` is invalid and its date in the
    // title comes out empty.
    const QDateTime quando = QDateTime::fromString(p.inizio, Qt::ISODateWithMs);
    // The chained `arg` calls fill %1-%3, then %4-%5, then %6, %7 and %8 one by one, and last %9
    // and %10; %10 is empty for a complete practice and ", pratica incompiuta" otherwise.
    m_titolo->setText(QStringLiteral("%1, %2 sul computer %3: %4, %5. Esatte %6 su %7, voto %8 (%9)%10")
                          .arg(p.nome.trimmed(), quando.toString(QStringLiteral("dd/MM/yyyy HH:mm")), p.computer)
                          .arg(QStringLiteral("fascia %1").arg(p.fascia), p.modo.trimmed())
                          .arg(p.esatte)
                          .arg(p.risposte)
                          .arg(p.voto)
                          .arg(p.giudizio, p.completa ? QString() : QStringLiteral(", pratica incompiuta")));
    // Operation numbers outside 1..40 are skipped, so they cannot index past the forty labels;
    // when a number appears twice, the later line wins.
    for (const Operazione& o : m_dettaglio->operazioni)
        if (o.numero >= 1 && o.numero <= 40)
            m_righe[o.numero - 1]->setText(o.riga);
    // The four totals are read at indices 0 to 3, one per column.
    for (int k = 0; k < 4; ++k)
        m_tempi[k]->setText(QStringLiteral("Tempo totale:    %1 sec.").arg(m_dettaglio->tempi[std::size_t(k)]));
}

} // namespace numerella::docente
