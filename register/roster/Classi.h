#pragma once
// The school's roster in the register's store (the PC's file or the school's server, schema version 8):
// school years, their classes, each class's pupils with the name they type, the spellings assigned to a
// pupil, and which teacher's role has which class. A practice belongs to the pupil who, in the practice's
// school year, has the practice's key (chiaveAlunno of its name) as the name to type or as an assigned
// spelling (view pratica_iscritto); nothing in a practice is rewritten. A read limited to a class joins it:
//     FROM pratica p JOIN pratica_iscritto k ON k.pratica = p.id WHERE k.classe = ?
// (k.iscritto is the pupil: a pupil's practices under every spelling). View nomi_da_assegnare lists the
// names of no pupil by year.
//
// Each call is one unit of work in one transaction on the given connection (its thread's), with bound
// values only; on failure nothing of it stays, and `errore` gets the kind by the engine's code (a name to
// type or a class already there is Duplicato; a role that may not is Permesso). On the school's server the
// role's row-level security applies: a teacher's role reads, changes and erases only its classes.
#include "register/store/ErroreRegistro.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

namespace numerella {

struct Classe
{
    qint64 id = 0;
    QString anno; // "2026/2027"
    QString nome; // "2A"
};

struct Iscritto
{
    qint64 id = 0;
    qint64 classe = 0;
    QString anno;
    QString cognome; // empty when the roster has none
    QString nome;
    QString nomeDaDigitare;
    QString persona; // the same pupil across the years its class moves up
};

// A name of a year's practices that belongs to no pupil.
struct NomeDaAssegnare
{
    QString anno;
    QString chiave;
    QString grafia; // as typed (without outer blanks), the latest spelling
    qint64 pratiche = 0;
    QString ultima; // the latest practice's start
};

// What of a pupil the role cannot reach: on the school's server, a teacher's role sees only its classes, and
// the same person's rows of the roster (one per school year) and practices in other classes are left out of
// its export and erase. Counted by the server (dati_fuori_vista), without anything else of those rows; none
// on the PC's file and for the office.
struct FuoriVista
{
    qint64 iscrizioni = 0;
    qint64 pratiche = 0;
    bool vuota() const { return iscrizioni == 0 && pratiche == 0; }
};

// What became of the rows erased in the store's files.
enum class Ripulitura
{
    Sovrascritte,  // the PC's file: overwritten (secure_delete), and its write-ahead log emptied
    Riscritte,     // the server: the tables rewritten without them (VACUUM FULL), the role owning them
    AlProprietario // the server: still in the tables' files until the owner's VACUUM FULL
};

// What an erasure took away.
struct Cancellati
{
    qint64 pratiche = 0;
    qint64 operazioni = 0;
    qint64 assegnazioni = 0;
    qint64 iscrizioni = 0; // the pupil's rows, one per school year
    FuoriVista rimasti;    // what the role could not reach, left as it was
    Ripulitura ripulitura = Ripulitura::Sovrascritte;
};

// Rows as the store gives them, with their columns' names.
struct TabellaDati
{
    QStringList colonne;
    QList<QVariantList> righe;
};

// Everything the store holds about one pupil, every year: enrolments, assigned spellings, practices (the
// view pratiche's columns) and their operations (the view operazioni's).
struct DatiIscritto
{
    TabellaDati iscrizioni;
    TabellaDati assegnazioni;
    TabellaDati pratiche;
    TabellaDati operazioni;
    FuoriVista fuoriVista; // what the role could not read, not in the tables above
};

// A class that moves up: from `classe` to a class named `nuovoNome` in the next year.
struct Passaggio
{
    qint64 classe = 0;
    QString nuovoNome;
};

// The school year of a day (from 1 September): 2026-12-13 is "2026/2027".
QString annoScolastico(QDate giorno);
// "2026/2027" -> "2027/2028"; empty when `anno` is not a school year.
QString annoSeguente(const QString& anno);
// "2A" -> "3A": the first number of the name one more; empty when it has none.
QString nomeSeguente(const QString& classe);

// The year's row (made when missing) and a class in it; the class's id.
std::optional<qint64> aggiungiClasse(QSqlDatabase& db, const QString& anno, const QString& nome,
                                     ErroreRegistro* errore);
std::optional<QList<Classe>> classiDellAnno(QSqlDatabase& db, const QString& anno, ErroreRegistro* errore);

// A pupil in a class; the id. The name to type is unique in the year among names to type and assigned
// spellings (without regard to case and outer blanks).
std::optional<qint64> aggiungiIscritto(QSqlDatabase& db, qint64 classe, const QString& cognome, const QString& nome,
                                       const QString& nomeDaDigitare, ErroreRegistro* errore);
std::optional<QList<Iscritto>> iscrittiDellaClasse(QSqlDatabase& db, qint64 classe, ErroreRegistro* errore);

// The spelling `grafia` (a practice's name, or its key) belongs from now on to the pupil in the pupil's
// school year, for the practices there and those to come.
bool assegnaGrafia(QSqlDatabase& db, const QString& grafia, qint64 iscritto, ErroreRegistro* errore);
// The names of a year's practices that belong to no pupil, the most practices first.
std::optional<QList<NomeDaAssegnare>> nomiDaAssegnare(QSqlDatabase& db, const QString& anno, ErroreRegistro* errore);

// Which teacher's role (its login role on the server) has a class.
bool assegnaDocente(QSqlDatabase& db, const QString& ruolo, qint64 classe, ErroreRegistro* errore);
bool togliDocente(QSqlDatabase& db, const QString& ruolo, qint64 classe, ErroreRegistro* errore);
// The roles that have a class (those the role may see: a teacher's role sees only itself), by name.
std::optional<QStringList> docentiDellaClasse(QSqlDatabase& db, qint64 classe, ErroreRegistro* errore);

// A pupil's new name to type, unique in the pupil's year as aggiungiIscritto's is (the pupil's own, in another
// case or with other blanks, is not taken): the practices under the old name are nobody's from then on.
bool cambiaNomeDaDigitare(QSqlDatabase& db, qint64 iscritto, const QString& nomeDaDigitare, ErroreRegistro* errore);

// Everything about the pupil, every year of the same `persona`, for a parent's request; on the server, what
// the role could not read is counted in fuoriVista.
std::optional<DatiIscritto> esportaIscritto(QSqlDatabase& db, qint64 iscritto, ErroreRegistro* errore);
// Erases everything about the pupil that the role reaches, every year: practices (and so their operations,
// the totals and facts kept by name, the PC's outbox), assigned spellings, enrolments. The counts of what
// went and of what the role could not reach (counted in the same transaction). On the PC the rows are
// overwritten in the file; on the server, once committed, the tables that held them are rewritten
// (VACUUM FULL, a few seconds' lock on them) when the role owns them.
std::optional<Cancellati> cancellaIscritto(QSqlDatabase& db, qint64 iscritto, ErroreRegistro* errore);

// Deletes the practices of a school year (those the role may delete); how many.
std::optional<qint64> cancellaPraticheDellAnno(QSqlDatabase& db, const QString& anno, ErroreRegistro* errore);
// Moves classes up to the next year: each gets a class of the new name there, with its pupils but those in
// `esclusi` (the same persona, name to type and assigned spellings) and its teachers. The new classes' ids,
// in order. The old year stays as it was.
std::optional<QList<qint64>> passaAllAnnoSeguente(QSqlDatabase& db, const QList<Passaggio>& passaggi,
                                                  const QSet<qint64>& esclusi, ErroreRegistro* errore);

// A pupil to add by the name of the class in the year (the class is made when the year has none of that name).
struct NuovoIscritto
{
    QString classe;
    QString cognome;
    QString nome;
    QString nomeDaDigitare;
};

// Adds pupils to a school year in one transaction (a roster's import): the year's row and the classes missing
// are made, each pupil is added as aggiungiIscritto adds one. The new pupils' ids in order; on any failure
// (a name to type already taken is Duplicato) nothing of it stays.
std::optional<QList<qint64>> aggiungiIscritti(QSqlDatabase& db, const QString& anno, const QList<NuovoIscritto>& nuovi,
                                              ErroreRegistro* errore);
// The keys taken in a year (names to type and assigned spellings) that the role may see.
std::optional<QStringList> chiaviDellAnno(QSqlDatabase& db, const QString& anno, ErroreRegistro* errore);
// On the school's server, those of `chiavi` taken in the year `anno`, by a pupil of any class (another
// teacher's too), asked of the database a key at a time; empty on the PC, where every key is seen.
std::optional<QSet<QString>> chiaviNascoste(QSqlDatabase& db, const QString& anno, const QStringList& chiavi,
                                            ErroreRegistro* errore);

// The school years the store has (those the role may see), in no order.
std::optional<QStringList> anniScolastici(QSqlDatabase& db, ErroreRegistro* errore);

struct AlunnoDelRegistro
{
    qint64 id = 0; // Iscritto::id
    QString anno, classe, nomeDaDigitare, cognome, nome;
    QString persona; // the same pupil in every year
    // "Luca R. (2A)", as the window's messages name the pupil.
    QString chi() const;
};

// The roster's pupils, the latest year first, then by class, surname and name; std::nullopt on failure.
std::optional<QList<AlunnoDelRegistro>> alunniDelRegistro(QSqlDatabase& db, ErroreRegistro* errore);

} // namespace numerella
