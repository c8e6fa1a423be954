#pragma once
// CSV as an Italian spreadsheet opens it on a double click: UTF-8 with a byte-order mark, ';' between
// fields, a header row, lines ended by CR LF, and a field quoted (its quotes doubled) when it holds a
// quote, a ';' or a line break (RFC 4180).
#include "teacher/Registro.h"

#include <QStringList>

class QAbstractItemModel;
class QIODevice;

namespace numerella::docente {

class ScrittoreCsv
{
public:
    // Writes the byte-order mark at once.
    explicit ScrittoreCsv(QIODevice& uscita);
    void riga(const QStringList& campi);
    bool riuscito() const { return m_riuscito; }

    static QString campo(const QString& testo);

private:
    QIODevice& m_uscita;
    bool m_riuscito = true;
};

// The columns of the practices' export: those of the view pratiche, in its order, then the seconds.
QStringList intestazionePratiche();
QStringList campiPratica(const Pratica& p);

// Every practice of the period. False, with errore set, when the store or the output failed.
bool esportaPratiche(Letture& archivio, const Periodo& periodo, QIODevice& uscita, QString* errore);

// The columns of the facts' export: alunno;primo;secondo;forma;tentativi;esatte;ultime3;millisecondi_mediani;stato.
QStringList intestazioneFatti();
QStringList campiFatto(const QString& alunno, const FattoDiAlunno& f, double secondiFluenza);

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
