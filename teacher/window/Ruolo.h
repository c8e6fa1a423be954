#pragma once
// What the login role of the school's server may see, and the words the window uses when the server refuses
// something for that role. On the server a teacher's role reads and deletes only its classes (and the names
// no pupil has yet); the office and the tables' owner see every class. On this PC's store there is no role.
#include "register/roster/RuoloServer.h"

namespace numerella::docente {

// "Il ruolo maria può vedere le classi 2A, 4B e i nomi non ancora assegnati."
QString testoRuolo(const Ruolo& ruolo);

// The window's words for a refusal: "Il server della scuola non permette al ruolo maria di <cosa>." then the
// server's own text.
QString testoPermesso(const QString& ruolo, const QString& cosa, const ErroreRegistro& errore);

// After a deletion that the role's rights limited: what it could not delete.
QString testoLimitato(const QString& ruolo, qint64 chieste, qint64 cancellate);
// Before or after a deletion of many practices (a year's, those before a day) by a role that does not see every
// class: that the other classes' practices stay. Empty for a role that sees every class.
QString testoSoloProprie(const Ruolo& ruolo);

} // namespace numerella::docente
