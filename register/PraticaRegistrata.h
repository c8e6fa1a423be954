#pragma once
// The results register: what it keeps of one practice, how it is configured, and the writer that the
// pupil's program hands practices to. Qt Core only: the pupil's program includes this without Qt SQL.
//
// Library API (numerella_registro, register/):
//   ArchivioLocale archivio;                          // the SQLite store on the PC (ArchivioLocale.h)
//   archivio.apri(percorsoArchivioPredefinito());     // opens, moves a corrupt file aside, migrates
//   archivio.scrivi(pratica);                         // one practice in one transaction; the same id twice
//                                                     // changes nothing
//   The public face is two views, on the PC and on the server alike (Schema.h):
//     pratiche(id, nome, computer, inizio, fine, fascia, modo, completa, risposte, esatte, voto, giudizio)
//     operazioni(pratica, numero, primo, secondo, forma, attesa, data, esatta, secondi, riga, millisecondi)
//     (millisecondi NULL for answers written before it was kept; table operazione also has ripasso, 0 or 1)
//   Also readable: table pratica (utente, tempo1..tempo4 beside the views' columns) and view stato_invio
//   (in_attesa: practices waiting for the server; ultimo_errore: the server's last error text, NULL when
//   the last send went through; ultimo_tentativo).
//   On the PC, pratica.alunno is chiaveAlunno(nome), and table riepilogo_alunno (one row per pupil's key and
//   spelling, kept by triggers) has each pupil's totals (Schema.cpp).
//   ArchivioServer (ArchivioServer.h): the same store on the school's PostgreSQL server.
//   avviaScrittore(configurazione) (Scrittore.h): a worker thread that writes and sends without blocking.
#include "core/Fluenza.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace numerella {

struct OperazioneRegistrata
{
    int numero = 0; // 1 to 40
    qint64 primo = 0;
    qint64 secondo = 0;
    int forma = 0;  // 1: a + b = ?   2: ? + a = s   3: a + ? = s
    QString attesa; // the expected answer
    QString data;   // the answer as typed
    bool esatta = false;
    qint64 secondi = 0;
    QString riga;             // the log line as the review window shows it
    qint64 millisecondi = -1; // the answer's time to the millisecond; -1: not measured (written before it was)
    bool ripasso = false;     // the question was brought back by the review of facts

    friend bool operator==(const OperazioneRegistrata&, const OperazioneRegistrata&) = default;
};

struct PraticaRegistrata
{
    QString id;       // a random UUID, without braces, made when the practice's first question appeared
    QString nome;     // as typed
    QString computer; // host name
    QString utente;   // user account
    QString inizio;   // ISO 8601 local time with offset, e.g. 2026-03-02T09:15:07+01:00
    QString fine;
    int fascia = 0; // range code 1 to 6
    QString modo;   // the mode's caption
    bool completa = false;
    int risposte = 0;
    int esatte = 0;
    int voto = 0;
    QString giudizio;
    std::array<qint64, 4> tempi{}; // the four exercise times, in seconds
    QList<OperazioneRegistrata> operazioni;

    friend bool operator==(const PraticaRegistrata&, const PraticaRegistrata&) = default;
};

// Where the school's server is; an empty host means no server.
struct ConfigurazioneServer
{
    QString host; // a name, an address, or a folder holding the Unix socket
    int porta = 5432;
    QString database = QStringLiteral("numerella");
    QString utente;
    QString sslmode = QStringLiteral("prefer");
    bool attivo() const { return !host.trimmed().isEmpty(); }
};

struct ConfigurazioneRegistro
{
    QString percorso;         // the SQLite file; empty: percorsoArchivioPredefinito()
    int conservaGiorni = 365; // older practices are deleted at start; 0 keeps them for ever
    ConfigurazioneServer server;
    // With a server: a practice the server has is kept in the PC's store too (false: deleted from it once sent).
    bool conservaDopoInvio = true;
};

// What a pupil's review is made of: the stories of the pupil's facts, as the PC's store holds them; or, from
// the school's server, which tells the lab's PCs nothing of a pupil's past, only the facts due for review
// today, in their order.
struct FattiPerRipasso
{
    std::vector<StoriaFatto> storie;
    std::optional<std::vector<Fatto>> dovuti; // from the server
};

// Takes practices from the GUI thread and writes them on a thread of its own: first to the PC's store,
// then, when a server is configured, to the server. No call blocks but termina().
class ScrittoreRegistro
{
public:
    virtual ~ScrittoreRegistro() = default;
    // Hands over a copy; returns at once.
    virtual void consegna(const PraticaRegistrata& pratica) = 0;
    // Hands over a practice that `prepara` makes on the worker's thread, so that the caller pays for no
    // copy (prepara must hold its own copies of what it reads). The worker is woken when the calling
    // thread's event loop next turns, or at once on a thread without one: the caller pays for no wake-up.
    // Practices come from one thread at a time, never while termina() runs.
    virtual void consegnaDaPreparare(std::function<PraticaRegistrata()> prepara) { consegna(prepara()); }
    // An answer of the practice under way: `prepara` makes the practice as it stands, unfinished, with the
    // operation just judged; the worker writes it at once, so that a crash loses no answer given. The same
    // practice handed over whole later (consegna) completes it.
    virtual void consegnaRisposta(std::function<PraticaRegistrata()> prepara) { (void)prepara; }
    // What the review of the pupil named `nome` is made of, read on the worker's thread once what was handed
    // over before is written: from the school's server when one is set and answers, so that every PC's
    // answers count; from the PC's store otherwise. `secondiFluenza` is the fluency time the server judges
    // the facts by. `risposta` is called on the worker's thread, with nullopt when nothing can be read; it may
    // come after termina() (a worker left to a server that does not answer).
    using RispostaFatti = std::function<void(std::optional<FattiPerRipasso>)>;
    virtual void chiediFatti(const QString& nome, double secondiFluenza, RispostaFatti risposta)
    {
        (void)nome;
        (void)secondiFluenza;
        risposta(std::nullopt);
    }
    // At the program's end: waits, at most `millisecondi`, until everything handed over is written on the
    // PC and, when the server answers, sent; then stops the thread. False when something is left unwritten.
    virtual bool termina(int millisecondi) = 0;
};

// A wall-clock moment as ISO 8601 local time with its offset: 2026-03-02T09:15:07+01:00. A moment in UTC
// (the clock's, cheap to read) is shown in the computer's time zone; any other keeps its own offset.
inline QString istanteIso(const QDateTime& t)
{
    const QDateTime locale = t.timeSpec() == Qt::UTC ? t.toLocalTime() : t;
    return locale.toOffsetFromUtc(locale.offsetFromUtc()).toString(Qt::ISODate);
}

// $XDG_DATA_HOME/numerella/registro.sqlite (~/.local/share/numerella/registro.sqlite by default).
QString percorsoArchivioPredefinito();

// The key that makes one pupil of the spellings of a name: without outer blanks, case folded (Unicode's,
// which SQLite's lower() does not know).
inline QString chiaveAlunno(const QString& nome)
{
    return nome.trimmed().toCaseFolded();
}

} // namespace numerella
