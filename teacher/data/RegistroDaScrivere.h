#pragma once
// The store a command line of numerella-registro writes to: this PC's file (made and brought up to date when
// needed) or, when the settings name one, the school's server (whose schema its owner keeps).
#include "register/access/AccessoAnagrafe.h"
#include "register/access/AccessoRiservatezza.h"
#include "register/reads/Letture.h"
#include "register/store/ArchivioLocale.h"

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
    // The roster and privacy's actions on the store opened.
    AccessoAnagrafe& anagrafe() { return *m_anagrafe; }
    AccessoRiservatezza& riservatezza() { return *m_riservatezza; }
    bool server() const { return m_server != nullptr; }
    QString errore() const { return m_errore; }

private:
    std::unique_ptr<letture::Letture> m_server;
    std::unique_ptr<ArchivioLocale> m_locale;
    std::unique_ptr<AccessoAnagrafe> m_anagrafe;
    std::unique_ptr<AccessoRiservatezza> m_riservatezza;
    QString m_errore;
};

} // namespace numerella::docente
