#pragma once
// A pupil's data exported or erased from the command line, for the office answering a parent's request:
//     numerella-registro --esporta-alunno NOME --cartella DIR [--anno A] [--locale]
//     numerella-registro --cancella-alunno NOME [--anno A] [--locale]
// on the store the settings name (the school's server, or this PC's file with --locale). Nothing is asked.
// The pupil is looked for among those the role may see, by the name to type or by surname and name (in either
// order), without regard to case and blanks, in the school year `anno` when given, else in any; the same
// person in several years is one pupil (named by its latest year), and the export and the erase take every
// year of it, as the window's do. Each run prints, in Italian, what it wrote or erased, what the role could
// not reach (a teacher's role sees its classes only) and what stays in the server's files.
//
// Exit codes: 0 done, nothing left; 1 the store or the files failed, or something was left that the role could
// not reach; 2 a name, year or folder that is not one (told on standard error, nothing done).
#include "register/roster/Classi.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace numerella::docente {

// The pupil named `nome` (in `anno` when not empty) among `alunni` (alunniDelRegistro's order: the latest year
// first); std::nullopt with the reason in `errore` when none is, or when several persons are.
std::optional<AlunnoDelRegistro> cercaAlunno(const QList<AlunnoDelRegistro>& alunni, const QString& nome,
                                             const QString& anno, QString* errore);

int esportaAlunnoDaRigaDiComando(const QString& nome, const QString& cartella, const QString& anno, bool soloLocale,
                                 const QDateTime& adesso);
int cancellaAlunnoDaRigaDiComando(const QString& nome, const QString& anno, bool soloLocale);

} // namespace numerella::docente
