#pragma once
// The random-event driver: starts the program, draws events from what is on screen, applies each one,
// checks every invariant after it, and starts the program again whenever it ends. A seed replays a run
// exactly; a failure tells the seed, the event number and the last events.
#include "ControlloRegistro.h"
#include "Eventi.h"
#include "Falsi.h"
#include "Invarianti.h"
#include "Programma.h"

#include <QMap>
#include <QStringList>
#include <deque>
#include <memory>

namespace numerella::casuale {

struct Statistiche
{
    long eventi = 0;
    long avvii = 0;       // program starts
    long finiPratica = 0; // end-of-practice questions
    long massimaOperazione = 0;
    long esatte = 0; // right answers counted
    long stampe = 0; // documents printed
    long guastiStampa = 0;
    long messaggi = 0;
    long nulla = 0; // events that found nothing to act on
    QMap<QString, long> perTipo;
};

class Pilota
{
public:
    Pilota(quint64 seme, OpzioniControllo opzioni = {});
    ~Pilota();

    // Starts the program (again).
    void avvia();
    // Draws and applies one event; the faults found after it (empty when all holds).
    QStringList passo();
    // Applies the given event; the faults found after it.
    QStringList applica(const Evento& e);

    Programma& programma() { return *m_programma; }
    Generatore& generatore() { return m_g; }
    const Statistiche& statistiche() const { return m_stat; }
    // The last events applied, oldest first, with their number.
    QStringList ultimi() const { return {m_ultimi.begin(), m_ultimi.end()}; }
    quint64 seme() const { return m_seme; }
    // The register's check, when the options asked for it.
    const ControlloRegistro* registro() const { return m_registro.get(); }
    // Every event is also written out as it is applied.
    void impostaTraccia(bool traccia) { m_traccia = traccia; }

private:
    void annota(const QString& riga);
    void assesta();
    void raccogli();

    quint64 m_seme;
    Generatore m_g;
    OrologioCasuale m_orologio;
    Controllore m_controllore;
    std::unique_ptr<ControlloRegistro> m_registro;
    std::unique_ptr<Programma> m_programma;
    std::deque<QString> m_ultimi;
    Statistiche m_stat;
    bool m_traccia = false;
    QStringList m_erroriRegistro; // found when a run's register ended, told with the next event's
};

// Runs `eventi` random events from `seme`; prints the seed first and, on a failure, the seed, the event,
// the faults and the last 50 events. True when every invariant held.
bool provaCasuale(quint64 seme, long eventi, OpzioniControllo opzioni, bool avanzamento, bool traccia = false);

} // namespace numerella::casuale
