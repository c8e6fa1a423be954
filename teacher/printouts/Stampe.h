#pragma once
// What the teacher prints, through the same printing module and messages as the pupil's sheet: one
// practice as the pupil's operations sheet, and the class list.
#include "platform/FoglioOperazioni.h"
#include "teacher/data/Registro.h"

#include <QDate>

namespace numerella {
class FabbricaStampante;
class Messaggi;
} // namespace numerella

namespace numerella::docente {

// The practice's operations sheet, the very sheet of the pupil's review window (platform/FoglioOperazioni.h):
// the heading, its forty lines in their four places and the four exercise times. False when nothing was
// printed.
bool stampaPratica(FabbricaStampante& stampanti, Messaggi& messaggi, const DettaglioPratica& pratica);

// One line a pupil with the Pupils view's columns, under a heading with the school year and the day; for
// one class ("2A", of the school year `anno`, today's when empty), "Classe 2A" in the heading.
bool stampaElenco(FabbricaStampante& stampanti, Messaggi& messaggi, const QVector<Alunno>& alunni, const QDate& oggi,
                  const QString& periodo = {}, const QString& classe = {}, const QString& anno = {});

// The Pupils view's columns as texts: name, complete, unfinished, last day, mean, best, seconds.
QStringList testiAlunno(const Alunno& a);
QStringList intestazioneAlunni();

} // namespace numerella::docente
