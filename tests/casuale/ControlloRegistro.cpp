/*
 * Checks the results register while the random events run. collega makes a RegistroRisultati that
 * writes through its own worker to one SQLite file in a temporary folder, and registers this
 * checker, the register and, optionally, a RipassoDalRegistro as observers of the run's practice.
 * Each told report is kept in m_dette. scollega removes the observers, waits for the worker and
 * then calls controlla, which waits until the store holds as many ended practices as were told and
 * compares field by field those not yet verified, in rowid order. m_verificate carries over from
 * one run to the next, so each practice is compared only once.
 */
#include "ControlloRegistro.h"

#include "core/Scelte.h"
#include "register/worker/Scrittore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QSqlQuery>
#include <QThread>

#include <algorithm>

namespace numerella::casuale {

namespace {

QString daStd(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

// m_cartella is declared before m_file, so the temporary folder already exists when the path is
// built from it.
ControlloRegistro::ControlloRegistro(bool ripasso)
    : m_file(m_cartella.filePath(QStringLiteral("registro.sqlite"))), m_conRipasso(ripasso)
{}

ControlloRegistro::~ControlloRegistro()
{
    // A run still attached at destruction is detached, so its worker is ended and the practice
    // drops these observers.
    if (m_programma)
        scollega();
}

void ControlloRegistro::collega(Programma& p)
{
    m_programma = &p;
    // The factory captures the file path by value, so each worker it starts writes to the same
    // store.
    m_registro = std::make_unique<RegistroRisultati>([file = m_file] { return avviaScrittore({file, 0, {}}); });
    p.pratica.aggiungiOsservatore(*this);
    p.pratica.aggiungiOsservatore(*m_registro);
    if (m_conRipasso) {
        m_ripasso = std::make_unique<RipassoDalRegistro>(p.pratica, *m_registro, ImpostazioniRipasso{true, 50}, 3.0,
                                                         [] { return giornoDiOggi() + 30; });
        // Counts the plans handed over; piani() reads the count.
        m_ripasso->pianoConsegnato = [this](const PianoRipasso&) { ++m_piani; };
        p.pratica.aggiungiOsservatore(*m_ripasso);
    }
}

QStringList ControlloRegistro::scollega()
{
    QStringList errori;
    if (!m_programma)
        return errori;
    // Observers are removed before the register ends, so no further practice reaches the worker
    // during termina.
    if (m_ripasso)
        m_programma->pratica.rimuoviOsservatore(*m_ripasso);
    m_ripasso.reset();
    m_programma->pratica.rimuoviOsservatore(*m_registro);
    m_programma->pratica.rimuoviOsservatore(*this);
    m_programma = nullptr;
    // Waits up to 60000 ms. A timeout is reported, and the comparison still runs.
    if (!m_registro->termina(60000))
        errori.append(QStringLiteral("the register's worker ended with practices unwritten"));
    m_registro.reset();
    return errori + controlla();
}

int ControlloRegistro::righe()
{
    // The reading connection opens lazily, once the file exists. Until then the count is 0, so
    // controlla keeps polling; a failed query gives -1.
    if (!m_lettura.aperto() && (!QFile::exists(m_file) || !m_lettura.apri(m_file)))
        return 0;
    QSqlQuery q(m_lettura.connessione());
    // The practice under way is in the store answer by answer: the practices told are those ended.
    return q.exec(
               QStringLiteral("SELECT count(*) FROM pratica WHERE id NOT IN (SELECT pratica FROM pratica_aperta)")) &&
                   q.next()
               ? q.value(0).toInt()
               : -1;
}

// What the review brings back is what the range and the mode on screen could have drawn.
void ControlloRegistro::domandaMostrata(const Modulo1& r)
{
    // Only questions that the review brought back are checked.
    if (!m_programma || !m_programma->pratica.domandaDaRipasso())
        return;
    const Fascia* fascia = fasciaDi(r.Fascia);
    // A failure is stored, not returned, and it surfaces at the next controlla.
    if (!fascia || !producibile({long(r.Addendo1), long(r.Addendo2), r.Forma}, fascia->ricetta, r.FormaMin, r.FormaMax))
        m_erroriRipasso.append(QStringLiteral("the review brought back %1 + %2 (shape %3) on range %4, shapes %5 to %6,"
                                              " which the practice could not draw")
                                   .arg(long(r.Addendo1))
                                   .arg(long(r.Addendo2))
                                   .arg(r.Forma)
                                   .arg(long(r.Fascia))
                                   .arg(long(r.FormaMin))
                                   .arg(long(r.FormaMax)));
}

QStringList ControlloRegistro::controlla()
{
    // std::exchange empties the list, so each review error is reported once.
    const QStringList ripasso = std::exchange(m_erroriRipasso, {});
    const int attese = int(m_dette.size());
    int trovate = righe();
    // The worker writes meanwhile; it is woken as the event loop turns.
    for (QDeadlineTimer limite(60000); trovate < attese && !limite.hasExpired(); trovate = righe()) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    // Both too few and too many rows end here, and m_verificate is left as it was.
    if (trovate != attese)
        return ripasso +
               QStringList{QStringLiteral("the store has %1 practices, %2 were told").arg(trovate).arg(attese)};
    if (m_verificate == attese)
        return ripasso;
    QStringList errori = ripasso;
    QSqlQuery q(m_lettura.connessione());
    // In SQLite, LIMIT -1 means no limit. With 5 verified and 7 told, this reads the 6th and 7th
    // ended rows and pairs them with m_dette[5] and m_dette[6].
    q.prepare(QStringLiteral("SELECT id FROM pratica WHERE id NOT IN (SELECT pratica FROM pratica_aperta) ORDER BY"
                             " rowid LIMIT -1 OFFSET ?"));
    q.addBindValue(m_verificate);
    if (!q.exec())
        return {QStringLiteral("the store cannot be read")};
    for (int i = m_verificate; q.next(); ++i) {
        errori += confronta(i, q.value(0).toString());
        // Review operations are counted once, when their practice is first verified.
        for (const OperazioneSvolta& o : m_dette.at(std::size_t(i))->operazioni)
            m_daRipasso += o.ripasso ? 1 : 0;
    }
    m_verificate = attese;
    return errori;
}

// The practice told in place `indice` against the one written in the same place.
QStringList ControlloRegistro::confronta(int indice, const QString& id)
{
    // A practice that leggi cannot return yields a single error.
    const Resoconto& r = *m_dette.at(std::size_t(indice));
    const std::optional<PraticaRegistrata> letta = m_lettura.leggi(id);
    const QString chi = QStringLiteral("practice %1 in the store").arg(indice + 1);
    if (!letta)
        return {chi + QStringLiteral(" cannot be read")};
    const PraticaRegistrata& p = *letta;
    QStringList errori;
    // A start later than its end is also reported as a difference.
    if (p.nome != daStd(r.nome) || p.fascia != r.fascia || p.modo != daStd(r.modo) || p.completa != r.completa ||
        p.risposte != r.risposte || p.esatte != r.esatte || p.voto != r.voto || p.giudizio != daStd(r.giudizio) ||
        p.inizio > p.fine)
        errori.append(chi + QStringLiteral(" differs from what was told: %1, %2 answers, %3 right, grade %4")
                                .arg(p.nome)
                                .arg(p.risposte)
                                .arg(p.esatte)
                                .arg(p.voto));
    // When the lengths differ, the operations are not compared, since their indices would not pair
    // up.
    if (p.operazioni.size() != qsizetype(r.operazioni.size()))
        return errori << chi + QStringLiteral(" has %1 operations, %2 were told")
                                   .arg(p.operazioni.size())
                                   .arg(r.operazioni.size());
    for (qsizetype k = 0; k < p.operazioni.size(); ++k) {
        const OperazioneRegistrata& o = p.operazioni.at(k);
        const OperazioneSvolta& s = r.operazioni.at(std::size_t(k));
        // Gives at most one message per operation, naming its number and the line that was
        // written.
        if (o.numero != s.numero || o.primo != s.primo || o.secondo != s.secondo || o.forma != s.forma ||
            o.attesa != daStd(s.attesa) || o.data != daStd(s.data) || o.esatta != s.esatta || o.secondi != s.secondi ||
            o.riga != daStd(s.riga) || o.ripasso != s.ripasso || o.millisecondi != s.millisecondi)
            errori.append(
                chi + QStringLiteral(": operation %1 differs from what was told (\"%2\")").arg(s.numero).arg(o.riga));
    }
    return errori;
}

} // namespace numerella::casuale
