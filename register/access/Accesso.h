#pragma once
// The register as the teacher's reader thread holds it: one store with its one connection (Letture, the lists
// and the facts), and the roster's and privacy's access on that same connection. Made, used and let go in one
// thread.
#include "register/access/AccessoAnagrafe.h"
#include "register/access/AccessoRiservatezza.h"
#include "register/reads/Letture.h"

#include <memory>

namespace numerella {

class Accesso
{
public:
    explicit Accesso(std::unique_ptr<letture::Letture> letture)
        : m_letture(std::move(letture)), m_anagrafe(*m_letture), m_riservatezza(*m_letture)
    {}
    Accesso(const Accesso&) = delete;
    Accesso& operator=(const Accesso&) = delete;

    // The lists and the facts; its guasto() is the last read's error.
    letture::Letture& letture() { return *m_letture; }
    AccessoAnagrafe& anagrafe() { return m_anagrafe; }
    AccessoRiservatezza& riservatezza() { return m_riservatezza; }

private:
    std::unique_ptr<letture::Letture> m_letture;
    AccessoAnagrafe m_anagrafe;
    AccessoRiservatezza m_riservatezza;
};

} // namespace numerella
