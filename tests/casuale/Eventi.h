#pragma once
// What a pupil can do to the program, as data: a key, a pasted text, a click on a control or on a bare
// surface, a menu entry, closing or activating a window, the right answer typed by a pupil who knows it,
// and the clock moving on. The driver draws events from what is visible and enabled; a regression test
// writes the few events that matter by hand. Both go through `applica`.
#include "Falsi.h"

#include <QPoint>
#include <QString>

namespace numerella::casuale {

class Programma;

struct Evento
{
    enum Tipo
    {
        Tasto,      // a key to the active window (to the open pop-up list or menu when there is one)
        Incolla,    // Ctrl+V with `testo` on the clipboard
        Clic,       // left click on `controllo` of `finestra`, or at `punto` when no control is named
        DoppioClic, // double click at `punto` of `finestra`
        Menu,       // the menu entry `controllo` of `finestra`
        Chiudi,     // the close box of `finestra`
        Attiva,     // the pupil brings `finestra` to the front
        Orologio,   // `secondi` pass
        Risposta,   // the right answer, typed (`tastierino` false) or on the keypad
    };
    Tipo tipo = Tasto;
    QString finestra; // a window name, or "popup" for the open pop-up
    QString controllo;
    QPoint punto;
    int tasto = 0;
    Qt::KeyboardModifiers modificatori;
    QString testo;
    double secondi = 0;
    bool tastierino = false;

    static Evento diTasto(Qt::Key tasto, const QString& testo = {}, Qt::KeyboardModifiers m = {});
    static Evento clic(const QString& finestra, const QString& controllo);
    static Evento menu(const QString& finestra, const QString& voce);
    static Evento conTipo(Tipo tipo, const QString& finestra = {});
};

// How a random event is drawn: the weights of the kinds of event.
struct Pesi
{
    double tasto = 30, risposta = 10, incolla = 2, clicControllo = 30, clicSuperficie = 4, doppioClic = 1, menu = 5,
           fascia = 2, resoconti = 2, chiudi = 1.5, attiva = 2, orologio = 6;
};

// Draws an event among those that the windows on screen allow.
Evento scegli(Programma& p, Generatore& g, const Pesi& pesi = {});

// Applies the event and returns what happened, in words. An event that the screen no longer allows (a
// control that is hidden, no active window for a key) does nothing and says so.
QString applica(Programma& p, const Evento& e);

// Whether the event opens or looks at a report without leaving or printing it: such an event must not
// change the practice record.
bool guardaResoconto(Programma& p, const Evento& e);

} // namespace numerella::casuale
