#pragma once
// The register as the teacher reads it: the views pratiche and operazioni and the pupils' totals of the PC's
// SQLite file or of the school's PostgreSQL server, through one connection (ConnessioneSql) that belongs to
// the thread that opened it. Every value is bound; aggregates are computed by the database. Nothing here
// changes a practice: the only writes are deletions the teacher asks for. Each failure leaves its kind in
// guasto() (decided by the engine's code) and its text, in Italian, in errore().
#include "register/PraticaRegistrata.h"
#include "register/roster/Classi.h"
#include "register/store/ConnessioneSql.h"
#include "register/store/ErroreRegistro.h"

#include "core/Fluenza.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>
#include <optional>

namespace numerella::letture {

// Which practices a read takes: a range of days, both included (an invalid date leaves that end open), a
// class of the roster (register/roster/Classi.h) and one pupil of it. A class or a pupil is read through the view
// pratica_iscritto.
struct Periodo
{
    QDate da, a;
    // Only the practices of the class's pupils (Classe::id), under every spelling they own; 0: every practice.
    qint64 classe = 0;
    // Only the practices of this pupil of the roster (Iscritto::id, Alunno::iscritto), under every spelling it
    // owns, in its own school year; 0: as the rest says. A read by pupil then takes no heed of the spellings
    // it is given.
    qint64 iscritto = 0;
};

// One pupil: a pupil of the roster (its practices in its school year, whatever spellings they were typed
// with), or the names of no pupil that differ only by case and outer blanks.
struct Alunno
{
    QString nome;         // the pupil's name to type; for no pupil, the variant with most practices
    QStringList varianti; // every spelling, trimmed, as stored
    qint64 iscritto = 0;  // the pupil of the roster (Iscritto::id); 0 for a name of no pupil
    int complete = 0;
    int incompiute = 0;
    QString ultima;       // start of the latest practice, ISO 8601
    double sommaVoti = 0; // over complete practices
    int migliore = -1;    // best grade of a complete practice; -1 when none
    qint64 secondi = 0;   // the exercise times, summed
    qint64 risposte = 0;  // operations answered
    double media() const { return complete > 0 ? sommaVoti / complete : -1; }
    double secondiPerOperazione() const { return risposte > 0 ? double(secondi) / double(risposte) : -1; }
};

struct Pratica
{
    QString id, nome, computer, inizio, fine;
    int fascia = 0;
    QString modo;
    bool completa = false;
    int risposte = 0, esatte = 0, voto = 0;
    QString giudizio;
    qint64 secondi = 0; // the four exercise times, summed
    int ripasso = 0;    // operations brought back by the review of facts (read by pratiche() only)
};

struct Operazione
{
    int numero = 0;
    qint64 primo = 0, secondo = 0;
    int forma = 0;
    QString attesa, data;
    bool esatta = false;
    qint64 secondi = 0;
    QString riga;
};

struct DettaglioPratica
{
    Pratica pratica;
    QVector<Operazione> operazioni; // by number
    std::array<qint64, 4> tempi{};  // the four exercise times, 0 for one not reached
};

// An operation asked (the two numbers and the shape), how often and how often missed.
struct SommaSbagliata
{
    qint64 primo = 0, secondo = 0;
    int forma = 0;
    int chieste = 0, sbagliate = 0;
};

// Which pupils a map of facts reads: those of `chiavi` (chiaveAlunno of a name), every pupil of the register
// when empty; only the tries of practices begun in `periodo` (and of its class or pupil: then each pupil of
// the roster is one, keyed by its name to type, and `chiavi` is not heeded for a pupil).
struct SceltaFatti
{
    QStringList chiavi;
    Periodo periodo;
};

// One pupil's fact: every try counted, the last three kept (oldest first), the median time of all.
struct FattoDiAlunno
{
    QString chiave; // the pupil's key
    Fatto fatto;
    int tentativi = 0;
    int esatte = 0;
    qint64 millisecondiMediani = 0; // the median of all tries' times; the mean of the two middle ones, rounded
    std::vector<Tentativo> ultime;  // the last three tries, oldest first

    StoriaFatto storia() const;
};

// One fact over the class: how many pupils met it, and in which state each has it.
struct FattoDiClasse
{
    Fatto fatto;
    int alunni = 0; // pupils who met it
    int fluenti = 0;
    int daRipassare = 0;
    int inCorso() const { return alunni - fluenti - daRipassare; }
};

// One try of a fact, for the list of a map's cell.
struct TentativoDiFatto
{
    QString nome;   // the pupil's name as typed
    QString inizio; // the practice's start, ISO 8601
    QString data;   // the answer given
    bool esatta = false;
    qint64 millisecondi = 0;
};

// What waits to be sent to the server from this PC.
struct StatoInvio
{
    int inAttesa = 0;
    QString ultimoErrore;
};

class Letture : public ConnessioneSql
{
public:
    // The PC's store, the file at `percorso`; the file is never created here.
    explicit Letture(const QString& percorso);
    // The school's server.
    explicit Letture(const ConfigurazioneServer& server);

    // Opens the connection in the calling thread and checks that the views can be read. The reads know the
    // schema's latest version only: the PC's file at an older one is brought up to it first (as the pupil's
    // program does when it opens it), a server at an older one is refused (Tipo::Versione), as it is brought
    // up by its owner.
    bool apri();
    bool suServer() const { return m_server; }
    const ErroreRegistro& guasto() const { return m_guasto; }
    // Where the data comes from, for the status bar.
    QString descrizione() const;

    qint64 contaPratiche(const Periodo& periodo = {});
    QVector<Alunno> alunni(const Periodo& periodo = {});
    // A pupil's practices, the oldest first.
    QVector<Pratica> pratiche(const QStringList& varianti, const Periodo& periodo = {});
    std::optional<DettaglioPratica> pratica(const QString& id);
    // The operations missed most often, by the class (no names) or by one pupil.
    QVector<SommaSbagliata> sbagliate(const QStringList& varianti, const Periodo& periodo, int quante = 30);
    // Deletes a pupil's practices (of the pupil of the roster `iscritto`, when not 0; by the spellings
    // otherwise), or those begun before a day (of a class's pupils only, when `classe` is not 0); the number
    // deleted, -1 on failure.
    int cancellaAlunno(const QStringList& varianti, qint64 iscritto = 0);
    int cancellaPrimaDi(const QDate& giorno, qint64 classe = 0);
    // Every class of the roster the role may see, the latest school year first, by name.
    QVector<Classe> classi();
    // The PC's outbox; empty on the server.
    StatoInvio statoInvio();
    // Streams every practice of the period, in the order of their start, to `riga` (false stops).
    bool perOgniPratica(const Periodo& periodo, const std::function<bool(const Pratica&)>& riga);

    // The map of facts (register/reads/MappaFatti.cpp). Each pupil's facts, by pupil key and fact; an answer written
    // before milliseconds were kept counts as its whole seconds plus 999.
    std::optional<QVector<FattoDiAlunno>> fattiDiAlunni(const SceltaFatti& scelta);
    // The same, one pupil at a time, by pupil key, each pupil's facts in their order (false from `alunno`
    // stops): a whole register's facts are never all held at once. False when the read failed.
    using FattiDiUnAlunno = std::function<bool(const QString& chiave, QVector<FattoDiAlunno>& fatti)>;
    bool perOgniAlunno(const SceltaFatti& scelta, const FattiDiUnAlunno& alunno);
    // The class's facts, by fact: each pupil's state from the last three tries, `secondiFluenza` the
    // fluency time; gathered by the database.
    std::optional<QVector<FattoDiClasse>> fattiDiClasse(const SceltaFatti& scelta, double secondiFluenza);
    // Every try of one fact by the chosen pupils, the latest first.
    std::optional<QVector<TentativoDiFatto>> tentativiDiFatto(const SceltaFatti& scelta, const Fatto& fatto);

private:
    void pulisci();
    // Records a failure: `cosa` is the teacher's text, the engine's error (if any) its kind and detail.
    bool fallito(const QString& cosa, const QSqlError& motivo);
    bool fallito(ErroreRegistro::Tipo tipo, const QString& cosa);
    // Runs `cancella` (the rows it deleted, or -1 when its query failed) in one transaction.
    int cancellaInUnaTransazione(const std::function<int(QSqlQuery&)>& cancella);
    QString colonnePratica() const;
    QString perAlunno() const;
    // For a read by spellings on a store with a roster: only the practices of no pupil (a name of no pupil
    // typed in one year may be a pupil's in another).
    QString senzaIscritto() const;
    void legaAlunno(QSqlQuery& q, const QString& nome) const;
    // perOgniAlunno on the PC's store: the chosen pupils' answers in their order, pupil by pupil
    // (register/reads/MappaFatti.cpp).
    bool perOgniAlunnoSqlite(const SceltaFatti& scelta, const FattiDiUnAlunno& alunno);
    // fattiDiClasse of the whole register from the counts kept by the store's triggers.
    std::optional<QVector<FattoDiClasse>> fattiDiClasseContati(double secondiFluenza);

    QString m_percorso;
    ConfigurazioneServer m_configurazione;
    bool m_server = false;
    ErroreRegistro m_guasto;
};

} // namespace numerella::letture
