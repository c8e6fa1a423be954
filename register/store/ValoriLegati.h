#pragma once
// The values a practice and its operations bind, in the order of the columns that the PC's store and the
// school's server both insert: pratica (id ... giudizio, tempo1 ... tempo4) and operazione (pratica ... riga,
// millisecondi, ripasso).
#include "register/PraticaRegistrata.h"

#include <QSqlQuery>
#include <QVariant>

namespace numerella {

// A text as a bound value: an empty one is stored as '' (a null QString would be bound as NULL).
inline QVariant testoLegato(const QString& s)
{
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

inline void legaPratica(QSqlQuery& q, const PraticaRegistrata& p)
{
    for (const QVariant& v :
         {testoLegato(p.id), testoLegato(p.nome), testoLegato(p.computer), testoLegato(p.utente), testoLegato(p.inizio),
          testoLegato(p.fine), QVariant(p.fascia), testoLegato(p.modo), QVariant(p.completa ? 1 : 0),
          QVariant(p.risposte), QVariant(p.esatte), QVariant(p.voto), testoLegato(p.giudizio)})
        q.addBindValue(v);
    for (qint64 t : p.tempi)
        q.addBindValue(t);
}

// INSERT of a practice's `righe` operations (at least one) in one statement; `pratica` is the placeholder of
// its id, as the engine needs it ("?", or "CAST(? AS uuid)").
inline QString inserisciOperazioni(int righe, const QString& pratica)
{
    QString sql = QStringLiteral("INSERT INTO operazione (pratica, numero, primo, secondo, forma, attesa, data, esatta,"
                                 " secondi, riga, millisecondi, ripasso) VALUES ");
    const QString riga = QStringLiteral("(") + pratica + QStringLiteral(", ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int r = 0; r < qMax(righe, 1); ++r)
        sql += r == 0 ? riga : QStringLiteral(", ") + riga;
    return sql;
}

inline void legaOperazione(QSqlQuery& q, const QString& pratica, const OperazioneRegistrata& o)
{
    for (const QVariant& v :
         {testoLegato(pratica), QVariant(o.numero), QVariant(o.primo), QVariant(o.secondo), QVariant(o.forma),
          testoLegato(o.attesa), testoLegato(o.data), QVariant(o.esatta ? 1 : 0), QVariant(o.secondi),
          testoLegato(o.riga), o.millisecondi < 0 ? QVariant(QMetaType::fromType<qint64>()) : QVariant(o.millisecondi),
          QVariant(o.ripasso ? 1 : 0)})
        q.addBindValue(v);
}

} // namespace numerella
