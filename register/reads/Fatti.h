#pragma once
// One pupil's facts as the register holds them: the story (core/Fluenza.h) of every fact the pupil tried,
// in every practice of every spelling of the name (pratica.alunno = chiaveAlunno), complete or not. When
// the roster has a pupil who owns that key (as a name to type or an assigned spelling) today, or in the
// latest year that had one, the pupil's practices under all the pupil's spellings, this year and in the
// years the pupil's class moved up from, and not those of another pupil who had the same key in another
// year. Only
// each fact's last three tries are read, gathered by the database itself (a window over the pupil's
// answers), with the count of all its tries.
//   On the PC's store (SQLite) the query reads the tables; on the school's server it calls
//   fatti_alunno(key), which the PCs' role may call though it may read no table, so that a pupil's review
//   counts the answers given on every PC of the lab.
// The read uses the caller's connection and blocks: run it on the register's thread, never the GUI's.
#include "core/Fluenza.h"
#include "register/store/ErroreRegistro.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace numerella {

// The facts of the pupil named `nome`, in the order of the facts; empty for a pupil with no answers.
// nullopt, with the engine's error in `errore`, when the read fails.
std::optional<std::vector<StoriaFatto>> leggiFatti(QSqlDatabase& db, const QString& nome,
                                                   ErroreRegistro* errore = nullptr);

// On the school's server, the facts of the pupil named `nome` due for review today, in their order, judged
// by the fluency time `secondiFluenza` (ripasso_alunno(), which the PCs' role may call): all a PC learns of
// a pupil's past. nullopt, with the engine's error in `errore`, when the read fails.
std::optional<std::vector<Fatto>> leggiRipasso(QSqlDatabase& db, const QString& nome, double secondiFluenza,
                                               ErroreRegistro* errore = nullptr);

// The day of an ISO 8601 moment as written in the register (2026-03-02T09:15:07+01:00): its own date, as
// the pupil's clock showed it. 0 for a text that is no date.
long giornoIso(const QString& istante);

} // namespace numerella
