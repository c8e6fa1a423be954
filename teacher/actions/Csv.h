#pragma once
// CSV as an Italian spreadsheet opens it on a double click: UTF-8 with a byte-order mark, ';' between
// fields, a header row, lines ended by CR LF, and a field quoted (its quotes doubled) when it holds a
// quote, a ';' or a line break (RFC 4180). Every CSV file of the program leaves through ScrittoreCsv.
//
// A text that begins as a formula does (=, +, -, @, a tab or a carriage return) would be run by the
// spreadsheet: such a text gets a leading apostrophe, which marks it as text (OWASP's rule for CSV
// injection). Only a number the program itself writes is left as it is, its sign too.
#include "teacher/data/Registro.h"

#include <QList>
#include <QStringList>

class QAbstractItemModel;
class QIODevice;
class QVariant;

namespace numerella::docente {

class CellaCsv
{
public:
    // A text: a name someone typed, a date, a word. Made harmless when it begins as a formula.
    CellaCsv(const QString& testo) : m_campo(testoInnocuo(testo)) {}
    // A number the program computed.
    static CellaCsv numero(int n) { return numero(qint64(n)); }
    static CellaCsv numero(qint64 n);
    static CellaCsv numero(double n);
    // A value of the store or of a table: a number as a number, anything else (NULL is empty) as a text.
    static CellaCsv valore(const QVariant& v);

    // What a spreadsheet reads in the cell, before quoting.
    const QString& campo() const { return m_campo; }

    static QString testoInnocuo(const QString& testo);

private:
    struct Numero
    {};
    CellaCsv(Numero, QString campo) : m_campo(std::move(campo)) {}
    QString m_campo;
};

using RigaCsv = QList<CellaCsv>;

// A row's fields as a CSV reader reads them back (unquoted): a text behind its apostrophe when it has one.
QStringList campiCsv(const RigaCsv& riga);

class ScrittoreCsv
{
public:
    // Writes the byte-order mark at once.
    explicit ScrittoreCsv(QIODevice& uscita);
    void riga(const RigaCsv& celle);
    // A row of texts (a header, a row of names).
    void riga(const QStringList& testi);
    bool riuscito() const { return m_riuscito; }

    // The field as written in the file: quoted when it must be.
    static QString virgolette(const QString& campo);

private:
    QIODevice& m_uscita;
    bool m_riuscito = true;
};

// The columns of the practices' export: those of the view pratiche, in its order, then the seconds.
QStringList intestazionePratiche();
RigaCsv campiPratica(const Pratica& p);

// Every practice of the period. False, with errore set, when the store or the output failed.
bool esportaPratiche(Letture& archivio, const Periodo& periodo, QIODevice& uscita, QString* errore);

// The columns of the facts' export: alunno;primo;secondo;forma;tentativi;esatte;ultime3;millisecondi_mediani;stato.
QStringList intestazioneFatti();
RigaCsv campiFatto(const QString& alunno, const FattoDiAlunno& f, double secondiFluenza);

// One row per pupil and fact met in the period (the tries of its practices), by pupil (its name without
// case, its key) then fact; the state from the last three tries with `secondiFluenza` the fluency time.
// False, with errore set, when the store or the output failed.
bool esportaFatti(Letture& archivio, const Periodo& periodo, double secondiFluenza, QIODevice& uscita, QString* errore);

// A table as it is shown: its header and every row (rows not yet fetched are fetched first).
bool esportaTabella(QAbstractItemModel& modello, QIODevice& uscita);
// The same into a file, written whole or not at all. False, with errore set to the system's reason, when it
// could not be written.
bool salvaTabella(QAbstractItemModel& modello, const QString& file, QString* errore);

} // namespace numerella::docente
