#pragma once
// The texts of a pupil's facts as the database gathers them: the same query on the PC's store (register/
// reads/Fatti.h) and in the server's functions that the migrations make (fatti_alunno, ripasso_alunno).
#include <QString>

namespace numerella {

// The query of leggiFatti, for the PC's store and the server's function fatti_alunno (migration 10):
// `valori` gives the key and today's day (ISO 8601), `filtro` a condition on each practice p. `conPosto`
// adds each try's place among its fact's last three (n, 1 the latest).
QString sqlFattiAlunno(const QString& valori, const QString& filtro, bool conPosto = false);

// The body of the server's ripasso_alunno(key, fluency seconds): for the PCs' role, which learns nothing
// else of a pupil's past, the facts of that pupil due for review today by the server's clock, with their
// order (1 first), as pianoRipasso (core/PianoRipasso.h) makes the plan from the same tries.
QString sqlRipassoAlunno();

} // namespace numerella
