#pragma once
// The login role of a connection to the school's server, and what it may see: a teacher's role reads and
// deletes only its classes (and the names no pupil has yet); the office and the tables' owner see every class.
#include "register/store/ErroreRegistro.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace numerella {

struct Ruolo
{
    QString nome;               // the login role (current_user)
    bool tutteLeClassi = false; // the office or the tables' owner
    QStringList classi;         // a teacher's classes (docente_classe), by year then name: "2A", or "2A (2025/2026)"
};

// The role of the connection to the school's server; std::nullopt, with `errore` set, when it cannot be read.
std::optional<Ruolo> leggiRuolo(QSqlDatabase& db, ErroreRegistro* errore);

} // namespace numerella
