#pragma once
// A roster imported into a school year: the pupils of a CSV file (register/roster/Anagrafe.h) that the year does not
// have yet, each with a name to type unique in the year (register/roster/NomiDaDigitare.h), stored with the classes
// they need in one transaction (register/roster/Classi.h). The window's import and the command line's
// (numerella-registro --importa-alunni FILE) are the same.
//
// A pupil is already there when the year has one of the same class, surname and name (without regard to case
// and blanks): importing a file twice adds nothing the second time. A pupil already stored keeps the name to
// type it has, even when a new pupil shares it: the report lists it, with the name proposed instead, for the
// teacher to change in the window. A class is matched by its name without regard to case ("2a" is "2A").
#include "register/access/AccessoAnagrafe.h"
#include "register/roster/Anagrafe.h"
#include "register/roster/Classi.h"

#include <QDate>
#include <QStringList>

namespace numerella::docente {

struct AlunnoAggiunto
{
    QString classe, cognome, nome, nomeDaDigitare;
    int riga = 0; // the file's line
};

// A pupil already stored whose name to type is now also a new pupil's first name.
struct NomeDaRivedere
{
    QString classe, cognome, nome, nomeDaDigitare;
    QString proposto;
};

struct PianoImportazione
{
    QList<AlunnoAggiunto> nuovi;
    QList<RigaRifiutata> rifiutate; // the file's lines that are no pupil
    QList<AlunnoLetto> presenti;    // already in the year
    int altreClassi = 0;            // pupils of other classes left out (a class named on a file with classes)
    QStringList classiNuove;        // in the order of the file
    QList<NomeDaRivedere> daRivedere;
};

// What importing `anteprima` into a year adds. `classe`: on a file without a Classe column, the class of every
// pupil (required); on a file with one, only that class's pupils are taken. `classi`, `iscritti` and `chiavi`
// are the year's classes, pupils (of every class) and taken keys (names to type and assigned spellings).
// `nascoste`: on the school's server, keys the database said are taken in classes the role may not see
// (chiaviNascoste), taken too.
PianoImportazione pianificaImportazione(const AnteprimaAnagrafe& anteprima, const QString& classe,
                                        const QList<Classe>& classi, const QList<Iscritto>& iscritti,
                                        const QStringList& chiavi, const QSet<QString>& nascoste = {});

struct EsitoImportazione
{
    QString errore; // not empty: nothing was stored, and why (in Italian)
    PianoImportazione piano;
};

// Reads the year's roster, plans and stores the new pupils in one transaction. `anteprima` must be valid.
EsitoImportazione importaAlunni(AccessoAnagrafe& registro, const AnteprimaAnagrafe& anteprima, const QString& anno,
                                const QString& classe);

// The same in two steps, for a preview between them: the plan of importing `anteprima` into the year as the
// store has it now (nothing stored; `errore` set when the store could not be read), then the plan's new
// pupils stored in one transaction: empty when done, or why nothing was (in Italian, the store's kind in
// `errore`).
EsitoImportazione pianificaNelRegistro(AccessoAnagrafe& registro, const AnteprimaAnagrafe& anteprima,
                                       const QString& anno, const QString& classe);
QString salvaImportazione(AccessoAnagrafe& registro, const QString& anno, const PianoImportazione& piano,
                          ErroreRegistro* errore = nullptr);

// Why a file's pupils cannot go anywhere (no Classe column and no class given: the text names the command
// line's --classe), or why a class name given cannot be one; empty when the import can go on.
QString motivoSenzaClasse(const AnteprimaAnagrafe& anteprima, const QString& classe);

// The report of an import done, in Italian, one line each: what was added, what refused, what was there.
QStringList resocontoImportazione(const PianoImportazione& piano, const QString& anno);

// numerella-registro --importa-alunni FILE [--anno A] [--classe C] [--locale]: the import into the store the
// settings name (this PC's with --locale; made when missing), the year `anno` or the one of `oggi`. The report
// on standard output; 0 done (something added or nothing to add), 1 the file, the store or the class failed,
// 2 a school year or class name that is not one (told on standard error).
int importaDaRigaDiComando(const QString& file, const QString& anno, const QString& classe, bool soloLocale,
                           const QDate& oggi);

} // namespace numerella::docente
