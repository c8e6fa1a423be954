#include "platform/RegistroRisultati.h"
#include "platform/CaricatoreModuli.h"
#include "platform/ModuloRegistro.h"

#include <QSysInfo>
#include <QUuid>
#include <pwd.h>
#include <unistd.h>

namespace numerella {

namespace {

QString accountUtente()
{
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

QString daStd(const std::string& s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

} // namespace

TimbriRegistro TimbriRegistro::veri()
{
    return {[] { return QDateTime::currentDateTime(); },
            [] { return QUuid::createUuid().toString(QUuid::WithoutBraces); }, QSysInfo::machineHostName(),
            accountUtente()};
}

ConfigurazioneRegistro configurazioneRegistro(const Impostazioni& imp)
{
    ConfigurazioneRegistro c;
    c.conservaGiorni = imp.registro.conservaGiorni;
    c.server = {imp.server.host, imp.server.porta, imp.server.database, imp.server.utente, imp.server.sslmode};
    return c;
}

RegistroRisultati::RegistroRisultati(FabbricaScrittore fabbrica, TimbriRegistro timbri)
    : m_fabbrica(std::move(fabbrica)), m_timbri(std::move(timbri))
{}

RegistroRisultati::~RegistroRisultati()
{
    termina();
}

std::unique_ptr<RegistroRisultati> RegistroRisultati::daImpostazioni(const Impostazioni& impostazioni,
                                                                     const QString& percorsoModulo)
{
    if (!impostazioni.registro.attivo)
        return nullptr;
    const ConfigurazioneRegistro configurazione = configurazioneRegistro(impostazioni);
    // The loader lives as long as the writer it made: it is kept by the factory.
    auto caricatore = std::make_shared<CaricatoreModulo>(percorsoModulo);
    return std::make_unique<RegistroRisultati>([caricatore, configurazione]() -> std::unique_ptr<ScrittoreRegistro> {
        if (auto* modulo = qobject_cast<ModuloRegistro*>(caricatore->istanza()))
            return modulo->creaScrittore(configurazione);
        return nullptr;
    });
}

ScrittoreRegistro* RegistroRisultati::scrittore()
{
    if (!m_avviato) {
        m_avviato = true;
        m_scrittore = m_fabbrica();
    }
    return m_scrittore.get();
}

void RegistroRisultati::domandaMostrata(const Modulo1&)
{
    if (m_id.isEmpty()) {
        m_id = m_timbri.nuovoId();
        m_inizio = istanteIso(m_timbri.adesso());
    }
    // The first question of the day starts the worker: it sends what waits and deletes what is too old.
    scrittore();
}

void RegistroRisultati::praticaFinita(const Resoconto& resoconto)
{
    consegna(resoconto);
}

void RegistroRisultati::praticaIncompiuta(const Resoconto& resoconto)
{
    consegna(resoconto);
}

PraticaRegistrata RegistroRisultati::registrata(const Resoconto& r)
{
    const QString fine = istanteIso(m_timbri.adesso());
    PraticaRegistrata p;
    p.id = m_id.isEmpty() ? m_timbri.nuovoId() : m_id;
    p.inizio = m_id.isEmpty() ? fine : m_inizio;
    p.fine = fine;
    p.nome = daStd(r.nome);
    p.computer = m_timbri.computer;
    p.utente = m_timbri.utente;
    p.fascia = int(r.fascia);
    p.modo = daStd(r.modo);
    p.completa = r.completa;
    p.risposte = r.risposte;
    p.esatte = r.esatte;
    p.voto = r.voto;
    p.giudizio = daStd(r.giudizio);
    for (int i = 0; i < 4; ++i)
        p.tempi[i] = r.tempi[i];
    p.operazioni.reserve(qsizetype(r.operazioni.size()));
    for (const OperazioneSvolta& o : r.operazioni)
        p.operazioni.append({o.numero, o.primo, o.secondo, o.forma, daStd(o.attesa), daStd(o.data), o.esatta, o.secondi,
                             daStd(o.riga)});
    return p;
}

void RegistroRisultati::consegna(const Resoconto& resoconto)
{
    const PraticaRegistrata p = registrata(resoconto);
    m_id.clear(); // the next question begins another practice
    m_inizio.clear();
    if (ScrittoreRegistro* s = scrittore())
        s->consegna(p);
}

bool RegistroRisultati::termina(int millisecondi)
{
    if (!m_scrittore)
        return true;
    const bool esito = m_scrittore->termina(millisecondi);
    m_scrittore.reset();
    return esito;
}

} // namespace numerella
