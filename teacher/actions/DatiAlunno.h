#pragma once
// A pupil's data for a parent's request: everything the store holds about the pupil (register/roster/Classi.h,
// esportaIscritto) as one CSV file and one readable PDF, and the question asked before it is all erased.
//
// The CSV file is written as the other exports are (teacher/actions/Csv.h: UTF-8 with its byte-order mark, ';',
// RFC 4180 quoting, CR LF). It holds four sections, one per table, in this order: iscrizioni (the pupil's
// class in each school year, the surname and name as the roster gave them, the name to type), grafie (the
// spellings assigned to the pupil), pratiche (every column the store keeps of each practice, the account's
// name included when the school keeps it) and operazioni (each practice's operations). The first field of
// every row names its section: a section starts with its title row, whose first field is "tabella" and whose
// other fields are the store's column names; its rows follow, with the section's name first; an empty line
// ends it. A section without rows has its title row alone. The totals and facts the register keeps by name
// (riepilogo_alunno, fatto_alunno) are not exported: they are worked out from the operations exported, and a
// name's row may also count another pupil who typed the same name in another year.
#include "register/roster/Classi.h"

#include <QDateTime>
#include <QString>

class QIODevice;

namespace numerella::docente {

// The sections' names, in the file's order.
QStringList sezioniDatiAlunno();

// Writes the CSV; false, with `errore` set, when the output failed.
bool scriviDatiAlunnoCsv(const DatiIscritto& dati, QIODevice& uscita, QString* errore = nullptr);
// The same into a file, written whole or not at all.
bool salvaDatiAlunnoCsv(const DatiIscritto& dati, const QString& file, QString* errore = nullptr);

// The CSV and the PDF written into `cartella` (made when missing), named "Dati di Rossi Luca 2A 2026-06-20"
// by the pupil and the day `adesso`, " (2)" and on added when a file of that name is there already; `errore`
// set when a file could not be written.
struct FileDatiAlunno
{
    QString csv, pdf;
};
FileDatiAlunno salvaDatiAlunno(const DatiIscritto& dati, const AlunnoDelRegistro& alunno, const QString& cartella,
                               const QDateTime& adesso, QString* errore);

// A PDF for people to read (A4, as many pages as it takes): the pupil's name and classes, the spellings, each
// practice with its operations, and the day `quando` it was made. Needs a QGuiApplication (the fonts).
bool salvaDatiAlunnoPdf(const DatiIscritto& dati, const QString& file, const QDateTime& quando,
                        QString* errore = nullptr);

// The pupil's name to type and class of the latest school year, as the teacher's lists show them: "Luca R.",
// "2A"; empty when the data has no enrolment.
QString nomeDaDigitareDi(const DatiIscritto& dati);
QString classeDi(const DatiIscritto& dati);
// The rows that an erasure of the pupil takes away, counted on the data exported.
Cancellati contaDati(const DatiIscritto& dati);

// The question before the erasure: "Cancellare tutti i dati di Luca R. (2A): 12 pratiche, 480 operazioni,
// 2 grafie? ...", with the pupil's name and class and the counts of what goes. When the server's role `ruolo`
// cannot reach all of the pupil (conteggi.rimasti), it asks only for what the role sees, and says what stays
// and that the office can erase it.
QString domandaCancellazione(const QString& alunno, const QString& classe, const Cancellati& conteggi,
                             const QString& ruolo = {});
// What an erasure took away: "Cancellati i dati di Luca R. (2A): 2 pratiche, 80 operazioni, 1 grafie,
// 1 iscrizioni.", "... di Giulia (3A) che il ruolo luigi vede: ..." when it left something.
QString resocontoCancellazione(const QString& chi, const Cancellati& cancellati, const QString& ruolo);
// The teacher's box after an export that lacks what the role could not read.
QString testoEsportazioneParziale(const QString& chi, const FuoriVista& fuori, const QString& ruolo);
// "1 iscrizione e 2 pratiche".
QString cosaFuoriVista(const FuoriVista& fuori);
// "il ruolo luigi"; "questo utente" when the role is not known.
QString chiRuolo(const QString& ruolo);

} // namespace numerella::docente
