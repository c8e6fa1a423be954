/*
 * Runs the program under a stream of random events and checks every invariant after each one. A
 * Pilota holds the state that outlives a run: the seeded generator, the clock, the checker, the
 * optional register check and the last 50 lines of the event log. It also holds the current
 * Programma, which avvia replaces whenever the program ends. passo draws an event from the screen
 * and hands it to applica, which applies it, lets Qt settle, runs the checks and restarts an ended
 * program. provaCasuale loops over passo, prints a replay command on the first failure and prints
 * the statistics and the collected Qt warnings at the end.
 */
#include "Pilota.h"

#include "platform/Finestra.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <exception>
#include <utility>

namespace numerella::casuale {

namespace {

// annota trims the log from the front past this size, so a failure report lists at most 50 lines.
constexpr std::size_t kUltimi = 50;

// The array is indexed directly by the enum value, so its order must follow the enumerators of
// Evento::Tipo. The words are also the keys of perTipo, so the summary lists the types
// alphabetically.
QString tipoInParole(Evento::Tipo t)
{
    static const char* nomi[] = {"key",   "paste",    "click", "double click", "menu",
                                 "close", "activate", "clock", "right answer"};
    return QString::fromLatin1(nomi[t]);
}

// The flush after each line keeps what is already printed visible even if the run stops right
// after it.
void scrivi(const QString& testo)
{
    std::fputs(qPrintable(testo + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

} // namespace

// The generator is seeded once here and shared by every run, so the whole sequence of runs depends
// only on the seed. The program starts at once, so a Pilota always has a current program.
Pilota::Pilota(quint64 seme, OpzioniControllo opzioni) : m_seme(seme), m_g(seme), m_controllore(opzioni)
{
    if (opzioni.registro)
        m_registro = std::make_unique<ControlloRegistro>(opzioni.ripasso);
    avvia();
}

// The register is unhooked before the program it was connected to goes away. Faults it reports at
// this point are dropped.
Pilota::~Pilota()
{
    if (m_registro)
        m_registro->scollega();
    m_programma.reset();
}

void Pilota::annota(const QString& riga)
{
    m_ultimi.push_back(riga);
    while (m_ultimi.size() > kUltimi)
        m_ultimi.pop_front();
}

// The order matters. raccogli reads the old program's counters before it is destroyed. The
// register's faults from unhooking are kept to be told with the next event. The old program is
// destroyed before the new one is built, so its destructor flushes the discarded windows first.
void Pilota::avvia()
{
    if (m_programma)
        raccogli();
    if (m_registro)
        m_erroriRegistro += m_registro->scollega();
    m_programma.reset();
    m_programma = std::make_unique<Programma>(m_g, m_orologio);
    if (m_registro)
        m_registro->collega(*m_programma);
    // Program messages go into the same log, indented six spaces, so they sit under the event line
    // that caused them and never start with an event number.
    m_programma->messaggi.annota = [this](const QString& riga) { annota(QStringLiteral("      ") + riga); };
    ++m_stat.avvii;
    // This line is numbered with the events applied so far, so the first start reads "0: program
    // started".
    annota(QStringLiteral("%1: program started, printer fonts [%2]")
               .arg(m_stat.eventi)
               .arg(m_programma->stampanti.fonts.join(QStringLiteral(", "))));
    m_programma->avvia();
    assesta();
}

// Lets the event loop deliver what the event set going (activations, repaints) and discards unloaded windows.
void Pilota::assesta()
{
    // processEvents does not deliver DeferredDelete events posted outside a running event loop.
    // The explicit send makes unloaded windows really go before the checks look at them.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Programma& p = *m_programma;
    // Once the exercise window has been seen, praticaIniziata stays true for this run. From then
    // on the highest operation number is tracked.
    if (p.finestra(QStringLiteral("FrmOperativoMeno")))
        p.praticaIniziata = true;
    if (p.praticaIniziata)
        m_stat.massimaOperazione = std::max(m_stat.massimaOperazione, long(p.scheda.NumeroOperazione));
}

// Adds the counts of the program that is ending to the statistics.
void Pilota::raccogli()
{
    // This is called from avvia for each program that ends, and a last time by provaCasuale's
    // final avvia.
    Programma& p = *m_programma;
    m_stat.finiPratica += p.messaggi.finiPratica;
    m_stat.stampe += p.stampanti.documenti;
    m_stat.guastiStampa += p.stampanti.guasti;
    m_stat.messaggi += p.messaggi.mostrati;
    m_stat.esatte += p.suono.suonati;
}

QStringList Pilota::passo()
{
    return applica(scegli(*m_programma, m_g));
}

QStringList Pilota::applica(const Evento& e)
{
    Programma& p = *m_programma;
    // The count is raised before applying, so the first event is number 1.
    const long numero = ++m_stat.eventi;
    ++m_stat.perTipo[tipoInParole(e.tipo)];
    // For an event that looks at a report, the record is snapshotted here and compared after the
    // checks.
    const bool resoconto = guardaResoconto(p, e);
    const std::string prima = resoconto ? Controllore::fotografia(p.scheda) : std::string();

    QStringList errori;
    // The description comes before the boxes that the event opens.
    annota(QStringLiteral("%1: ").arg(numero) + tipoInParole(e.tipo));
    QString fatto;
    // An exception from a handler becomes a fault instead of ending the run. In that case fatto
    // stays empty and assesta is skipped.
    try {
        fatto = casuale::applica(p, e);
        assesta();
    } catch (const std::exception& x) {
        errori.append(QStringLiteral("exception escaped a handler: %1").arg(QString::fromLocal8Bit(x.what())));
    } catch (...) {
        errori.append(QStringLiteral("unknown exception escaped a handler"));
    }
    // This searches from the newest line for this event's placeholder and replaces it with the
    // description that applying the event returned. The indented message lines cannot match.
    for (auto it = m_ultimi.rbegin(); it != m_ultimi.rend(); ++it)
        if (it->startsWith(QStringLiteral("%1: ").arg(numero))) {
            *it = QStringLiteral("%1: ").arg(numero) + fatto;
            break;
        }
    // Tracing prints from this event's line to the end of the log, so the messages the event
    // produced are printed with it.
    if (m_traccia) {
        const QString inizio = QStringLiteral("%1: ").arg(numero);
        bool dentro = false;
        for (const QString& riga : m_ultimi)
            if ((dentro |= riga.startsWith(inizio)))
                scrivi(riga);
    }
    // An event counts as a no-op when its description contains one of these phrases.
    if (fatto.contains(QLatin1String("not on screen")) || fatto.contains(QLatin1String("no active window")) ||
        fatto.contains(QLatin1String("not available")))
        ++m_stat.nulla;

    errori += m_controllore.controlla(p);
    if (m_registro)
        errori += m_registro->controlla();
    if (resoconto) {
        if (Controllore::fotografia(p.scheda) != prima)
            errori.append(QStringLiteral("looking at a report changed the practice record"));
    }
    // Only a clean ended program is terminated and checked again. When faults were found, the
    // ended program is left in place for the report.
    if (p.finito() && errori.isEmpty()) {
        // As the program does once its event loop has ended.
        p.pratica.termina();
        errori += m_controllore.controlla(p);
    }
    // The condition is tested again because the check after termina may have added faults.
    if (p.finito() && errori.isEmpty()) {
        annota(QStringLiteral("%1: the program ended (%2)")
                   .arg(numero)
                   .arg(p.terminazione.subito ? QStringLiteral("FINE SESSIONE") : QStringLiteral("no window left")));
        if (m_traccia)
            scrivi(m_ultimi.back());
        // The new program is checked at once. The register faults stored by avvia are added and
        // the store is emptied in the same step.
        avvia();
        if (m_traccia)
            scrivi(m_ultimi.back());
        errori += m_controllore.controlla(*m_programma);
        errori += std::exchange(m_erroriRegistro, {});
    }
    return errori;
}

namespace {

// Messages of Qt while the driver runs: kept, and told at the end (once each).
QMap<QString, int>& avvisi()
{
    // A function-local static, so the map exists whenever the handler is first called. It is never
    // cleared, so counts accumulate over every run in the process.
    static QMap<QString, int> a;
    return a;
}

void raccogliAvvisi(QtMsgType tipo, const QMessageLogContext&, const QString& testo)
{
    // Debug and info messages are ignored. Other messages are keyed by their first 200 characters,
    // so texts that differ only after that are counted together.
    if (tipo == QtDebugMsg || tipo == QtInfoMsg)
        return;
    ++avvisi()[testo.left(200)];
}

} // namespace

bool provaCasuale(quint64 seme, long eventi, OpzioniControllo opzioni, bool avanzamento, bool traccia)
{
    // The seed is printed before anything else, so it is known even if the run stops. When both
    // report options are set, only the print-out check is named.
    scrivi(QStringLiteral("random-event run: seed %1, %2 events%3")
               .arg(seme)
               .arg(eventi)
               .arg((opzioni.resocontiComeLaStampa   ? QStringLiteral(", open reports checked against the print-out")
                     : opzioni.resocontiDellaPratica ? QStringLiteral(", open reports checked against the practice")
                                                     : QString()) +
                    (opzioni.registro ? QStringLiteral(", the results register on") : QString()) +
                    (opzioni.ripasso ? QStringLiteral(", the review of facts on") : QString())));
    // The previous handler is restored only after the block below has destroyed the Pilota.
    // Warnings raised while the program is torn down are therefore collected too.
    const QtMessageHandler precedente = qInstallMessageHandler(raccogliAvvisi);
    QElapsedTimer tempo;
    tempo.start();
    bool riuscito = true;
    {
        Pilota pilota(seme, opzioni);
        pilota.impostaTraccia(traccia);
        // The loop stops at the first event that reports a fault.
        for (long i = 0; i < eventi; ++i) {
            const QStringList errori = pilota.passo();
            if (!errori.isEmpty()) {
                scrivi(QStringLiteral("FAILURE at event %1 of the run with seed %2:")
                           .arg(pilota.statistiche().eventi)
                           .arg(seme));
                for (const QString& e : errori)
                    scrivi(QStringLiteral("  ") + e);
                scrivi(QStringLiteral("The last events:"));
                for (const QString& e : pilota.ultimi())
                    scrivi(QStringLiteral("  ") + e);
                // The same seed with the failing event's number as the count replays the run up to
                // the failure.
                scrivi(QStringLiteral("Replay: prova_casuale --seme %1 --eventi %2")
                           .arg(seme)
                           .arg(pilota.statistiche().eventi));
                riuscito = false;
                break;
            }
            // Progress is printed every 50000 events. The elapsed time is clamped to 1 ms, so the
            // rate never divides by zero.
            if (avanzamento && (i + 1) % 50000 == 0)
                scrivi(QStringLiteral("  %1 events, %2 events/s")
                           .arg(i + 1)
                           .arg(double(i + 1) * 1000.0 / double(qMax<qint64>(1, tempo.elapsed())), 0, 'f', 0));
        }
        // The time is taken before the final avvia, so the restart is not included in the timing.
        const double secondi = double(qMax<qint64>(1, tempo.elapsed())) / 1000.0;
        // This also starts one more program and raises avvii. The start count printed below is
        // therefore avvii - 1. For example, one start at construction and two restarts give avvii
        // 4 here and print 3.
        pilota.avvia(); // counts the running program's figures
        const Statistiche& s = pilota.statistiche();
        if (const ControlloRegistro* r = pilota.registro())
            scrivi(QStringLiteral("  the register: %1 practices told, each found once in the store after every event")
                       .arg(r->verificate()));
        if (const ControlloRegistro* r = pilota.registro(); r && opzioni.ripasso)
            scrivi(QStringLiteral("  the review: %1 plans handed to the practice, %2 operations brought back")
                       .arg(r->piani())
                       .arg(r->daRipasso()));
        scrivi(QStringLiteral("%1 events in %2 s: %3 events/s")
                   .arg(s.eventi)
                   .arg(secondi, 0, 'f', 1)
                   .arg(double(s.eventi) / secondi, 0, 'f', 0));
        QStringList tipi;
        for (auto it = s.perTipo.cbegin(); it != s.perTipo.cend(); ++it)
            tipi.append(QStringLiteral("%1 %2").arg(it.key()).arg(it.value()));
        scrivi(QStringLiteral("  events: %1; %2 found nothing to act on")
                   .arg(tipi.join(QStringLiteral(", ")))
                   .arg(s.nulla));
        scrivi(QStringLiteral("  %1 program starts, %2 practices finished, highest operation %3, %4 right answers, "
                              "%5 boxes, %6 documents printed (%7 failed)")
                   .arg(s.avvii - 1)
                   .arg(s.finiPratica)
                   .arg(s.massimaOperazione)
                   .arg(s.esatte)
                   .arg(s.messaggi)
                   .arg(s.stampe)
                   .arg(s.guastiStampa));
    }
    qInstallMessageHandler(precedente);
    for (auto it = avvisi().cbegin(); it != avvisi().cend(); ++it)
        scrivi(QStringLiteral("  Qt said %1 times: %2").arg(it.value()).arg(it.key()));
    scrivi(riuscito ? QStringLiteral("PASSED (seed %1)").arg(seme) : QStringLiteral("FAILED (seed %1)").arg(seme));
    return riuscito;
}

} // namespace numerella::casuale
