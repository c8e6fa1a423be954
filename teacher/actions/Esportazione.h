#pragma once
// numerella-registro --esporta FILE: every practice of the store the settings name (this PC's with
// --locale) as CSV, to a file or ("-") to standard output, without a window.
#include "teacher/data/Registro.h"

namespace numerella::docente {

// A day given on the command line: 2026-09-15 or 15/09/2026. Invalid when it is neither.
QDate leggiGiorno(const QString& testo);

// What is exported: the practices (--esporta) or each pupil's facts (--esporta-fatti).
enum class Esportato
{
    Pratiche,
    Fatti
};

// The program's exit status: 0 done, 1 the store or the file failed, 2 the class named is not in the school
// year (each told on standard error in Italian). With `classe` (null for every class) only the practices of
// that class of the school year `anno` (null: the one of `oggi`).
int esportaDaRigaDiComando(const QString& file, const Periodo& periodo, bool soloLocale,
                           Esportato cosa = Esportato::Pratiche, const QString& classe = {}, const QString& anno = {},
                           const QDate& oggi = QDate::currentDate());

} // namespace numerella::docente
