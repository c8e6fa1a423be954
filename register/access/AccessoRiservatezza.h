#pragma once
// What a family's or the school's privacy asks of the register: everything about one pupil exported or erased,
// and the end of a school year (its practices deleted, its classes moved up). Each method is one unit of work
// on the connection of the store it is given (register/roster/Classi.h holds the SQL), in that store's thread;
// what goes wrong comes back as the store's typed error.
#include "register/access/Esito.h"
#include "register/roster/Classi.h"

#include <QList>
#include <QSet>

namespace numerella {

class ConnessioneSql;

class AccessoRiservatezza
{
public:
    // `registro`: an open store (the PC's file or the school's server), which outlives this object.
    explicit AccessoRiservatezza(ConnessioneSql& registro) : m_registro(registro) {}

    // Everything about the pupil the role may read, every year.
    Esito<DatiIscritto> datiIscritto(qint64 iscritto);
    // Everything about the pupil the role reaches, erased.
    Esito<Cancellati> cancellaIscritto(qint64 iscritto);
    // A school year's practices deleted; how many.
    Esito<qint64> cancellaPraticheDellAnno(const QString& anno);
    // Classes moved up to the next year; the new classes' ids.
    Esito<QList<qint64>> passaAllAnnoSeguente(const QList<Passaggio>& passaggi, const QSet<qint64>& esclusi);

private:
    ConnessioneSql& m_registro;
};

} // namespace numerella
