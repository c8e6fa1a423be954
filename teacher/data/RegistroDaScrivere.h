#pragma once
// The store a command line of numerella-registro writes to: this PC's file (made and brought up to date when
// needed) or, when the settings name one, the school's server (whose schema its owner keeps).
#include "register/store/ArchivioLocale.h"
#include "register/reads/Letture.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>

namespace numerella::docente {

class RegistroDaScrivere
{
public:
    // False, with the reason in errore(), when the store cannot be opened or the server's has no classes yet.
    // `avviso` tells what the opening did that the user should know (a damaged file moved away).
    bool apri(bool soloLocale, const std::function<void(const QString&)>& avviso);
    QSqlDatabase& db() { return m_server ? m_server->connessione() : m_locale->connessione(); }
    bool server() const { return m_server != nullptr; }
    QString errore() const { return m_errore; }

private:
    std::unique_ptr<letture::Letture> m_server;
    std::unique_ptr<ArchivioLocale> m_locale;
    QString m_errore;
};

} // namespace numerella::docente
