/*
 * Opens the store a command line writes to: the school's server when the settings name an active
 * one and `soloLocale` is false, otherwise this PC's file. Either way the roster's and privacy's
 * access are then built on the store just opened, and the server's store is refused while its
 * version has no classes yet.
 */
#include "teacher/data/RegistroDaScrivere.h"

#include "platform/Impostazioni.h"
#include "platform/RegistroRisultati.h"
#include "register/PraticaRegistrata.h"

namespace numerella::docente {

namespace {

// The store's version from which it has classes and pupils.
constexpr int kVersioneClassi = 8;

} // namespace

bool RegistroDaScrivere::apri(bool soloLocale, const std::function<void(const QString&)>& avviso)
{
    const Impostazioni imp = leggiImpostazioni();
    // `soloLocale` (the --locale of the command line) wins over an active server; with no active
    // server the local file is used even without it.
    if (imp.server.attivo() && !soloLocale) {
        m_server = std::make_unique<letture::Letture>(configurazioneServer(imp.server));
        // On any false return the roster's access may not have been made, so anagrafe() and
        // riservatezza() are for callers whose apri() returned true.
        if (!m_server->apri()) {
            m_errore = m_server->errore() + QStringLiteral(". Con --locale si usa il registro di questo computer.");
            return false;
        }
        m_anagrafe = std::make_unique<AccessoAnagrafe>(*m_server);
        m_riservatezza = std::make_unique<AccessoRiservatezza>(*m_server);
        // The version is read through the roster's access, so that is built first; a server below
        // version 8 is refused, and m_server stays set, so server() is true even after this
        // failure.
        if (const int v = m_anagrafe->versione(); v < kVersioneClassi) {
            m_errore = QStringLiteral("Il registro del server della scuola non ha ancora le classi (versione %1): "
                                      "va aggiornato con registro-postgresql.sql.")
                           .arg(v);
            return false;
        }
        return true;
    }
    m_locale = std::make_unique<ArchivioLocale>();
    if (!m_locale->apri(percorsoArchivioPredefinito())) {
        m_errore = m_locale->errore();
        return false;
    }
    m_anagrafe = std::make_unique<AccessoAnagrafe>(*m_locale);
    m_riservatezza = std::make_unique<AccessoRiservatezza>(*m_locale);
    // `avviso` may be an empty function: the warning about the moved file is then skipped, and the
    // opening still succeeds.
    if (!m_locale->fileSpostato().isEmpty() && avviso)
        avviso(QStringLiteral("Il registro di questo computer era danneggiato: spostato in %1.")
                   .arg(m_locale->fileSpostato()));
    return true;
}

} // namespace numerella::docente
