#pragma once
// The end of a school year: the year's practices exported into a folder (a CSV file of every class's practices,
// one of all the year's practices, names assigned to no pupil included, and each class's list as a PDF file),
// before the year's practices are deleted and the classes move up.
#include "register/roster/Classi.h"
#include "teacher/data/Registro.h"

#include <QDate>
#include <QList>
#include <QStringList>

namespace numerella {
class Messaggi;
}

namespace numerella::docente {

// The days of a school year, 1 September to 31 August; no period at all (every day) when `anno`
// is not a school year: check it first with annoSeguente().
Periodo periodoDellAnno(const QString& anno);

// A text fit for a file name (no folder separators nor characters that file systems refuse).
QString perNomeDiFile(const QString& testo);

struct ClasseDellAnno
{
    Classe classe;
    QList<Iscritto> iscritti; // the roster's pupils, for the move up
    QVector<Alunno> elenco;   // the class list's rows
};

struct EsportazioneAnno
{
    QString anno;
    qint64 pratiche = 0; // the year's practices that the role may see
    QList<ClasseDellAnno> classi;
    QStringList file; // written so far, full paths
    QString errore;   // empty when every file was written
};

// On the reader's thread: the year's count, classes and pupils, the CSV files (each class's practices, then all
// the year's) written into `cartella`, and the rows of each class's list. Stops at the first failure.
EsportazioneAnno esportaAnno(Letture& archivio, const QString& anno, const QString& cartella);

// On the window's thread: each class's list as a PDF file in `cartella`, with the class in its heading (the
// list of the day `oggi`, or of the year's last day once the year is over). False, with e.errore set, at the
// first that fails.
bool salvaElenchiPdf(EsportazioneAnno& e, const QString& cartella, const QDate& oggi, Messaggi& messaggi);

} // namespace numerella::docente
