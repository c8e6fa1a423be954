#pragma once
// Seams for what the outside world does: message boxes, the beep, starting another program,
// ending the program. The program uses the Qt implementations; tests use scripted fakes.
#include "core/Regole.h"

#include <QString>

namespace numerella {

// Modal message boxes. A line break in the text is the character 13.
class Messaggi
{
public:
    enum Stile
    {
        SoloOk = kStileSoloOk,
        SiNoInformazione = kStileSiNoInformazione
    };
    enum Risposta
    {
        Ok = kRispostaOk,
        Si = kRispostaSi,
        No = kRispostaNo,
        // Neither button: the box was left by the program's end (every event loop left), so the caller
        // runs the action of neither.
        Nessuna = 0
    };
    virtual ~Messaggi() = default;
    // Shows the box and returns the pressed button: 1 (OK), 6 (Yes) or 7 (No), or 0 (Nessuna) for a
    // Yes/No question that the program's end closed. An empty title means the application's own title.
    virtual int mostra(const QString& testo, int stile = SoloOk, const QString& titolo = {}) = 0;
    // The same box, read by a screen reader with `premessa` before its text: what the window behind had just
    // shown and the box, taking the focus, kept from being read. The screen shows the box as mostra() does.
    virtual int mostraDopo(const QString& premessa, const QString& testo, int stile, const QString& titolo)
    {
        Q_UNUSED(premessa);
        return mostra(testo, stile, titolo);
    }
};

class Cicalino
{
public:
    virtual ~Cicalino() = default;
    virtual void beep() = 0;
};

class Avviatore
{
public:
    virtual ~Avviatore() = default;
    // Starts a program by bare file name (searched on PATH), without waiting. False when it cannot start.
    virtual bool avvia(const QString& programma) = 0;
};

class Terminazione
{
public:
    virtual ~Terminazione() = default;
    // Ends the whole program at once: no window's closing handler runs.
    virtual void terminaSubito() = 0;
    // The last window has been unloaded: the program ends.
    virtual void nessunaFinestra() = 0;
};

} // namespace numerella
