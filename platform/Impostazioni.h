#pragma once
// The settings of the capabilities beyond the pupil's drill (the results register, the school's server,
// the voice): an INI file numerella/numerella.conf in the XDG configuration folders. A lab's image puts
// one in /etc/xdg (or any folder of XDG_CONFIG_DIRS); a user's own file, in XDG_CONFIG_HOME, wins key by
// key. Every key has a default; a malformed file or value falls back to it with one line on standard
// error. No password is ever kept here: the server's come from libpq's own ways (~/.pgpass, PGPASSFILE).
#include <QString>
#include <QStringList>

namespace numerella {

struct ImpostazioniRegistro
{
    bool attivo = false;      // [registro] attivo: keep each practice
    int conservaGiorni = 365; // [registro] conserva_giorni: older practices are deleted; 0 keeps them for ever
    // [registro] conserva_dopo_invio: with a server set, the PC keeps its copy of a practice the server has;
    // by default it does not, so that a pupil's results live in one place.
    bool conservaDopoInvio = false;
    // [registro] conserva_utente: the computer account's name is kept with each practice (a lab's shared
    // account says nothing useful; a family's names a person).
    bool conservaUtente = false;
};

struct ImpostazioniServer
{
    QString host;                                   // [server] host: empty, no server; a folder, a Unix socket
    int porta = 5432;                               // [server] porta
    QString database = QStringLiteral("numerella"); // [server] database
    QString utente;                                 // [server] utente
    QString sslmode = QStringLiteral("prefer");     // [server] sslmode, passed to libpq as it is
    bool attivo() const { return !host.trimmed().isEmpty(); }
};

struct ImpostazioniVoce
{
    bool attiva = false; // [voce] attiva
    int velocita = 0;    // [voce] velocita: -1 slower, 0, 1 faster
};

struct ImpostazioniFluenza
{
    // [fluenza] secondi: a fact is known when answered right within this time; halves of a second from 0.5 to
    // 10 (the register counts the class's fluent pupils by half seconds).
    double secondi = 3;
};

struct ImpostazioniRipasso
{
    bool attivo = false; // [ripasso] attivo: a practice brings back the facts the pupil misses (register on)
    int quota = 25;      // [ripasso] quota: the most, in percent, of a practice's operations the review takes
};

struct Impostazioni
{
    ImpostazioniRegistro registro;
    ImpostazioniServer server;
    ImpostazioniVoce voce;
    ImpostazioniFluenza fluenza;
    ImpostazioniRipasso ripasso;
};

// Reads the settings through the cascade. Each fault (a file that cannot be parsed, a value of the wrong
// kind or out of range) is told as one line on standard error and, when avvisi is given, appended to it.
Impostazioni leggiImpostazioni(QStringList* avvisi = nullptr);

// Writes every key to the user's own file (XDG_CONFIG_HOME), leaving the system-wide one alone.
// False when the file cannot be written.
bool scriviImpostazioniUtente(const Impostazioni& impostazioni);

// The path of the user's own settings file.
QString fileImpostazioniUtente();

// The settings files that are there, in the order they are read (the weakest first).
QStringList fileImpostazioniPresenti();

} // namespace numerella
