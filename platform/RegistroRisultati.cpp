#include "platform/RegistroRisultati.h"
#include "platform/CaricatoreModuli.h"
#include "register/ModuloRegistro.h"

#include <QSysInfo>
#include <QUuid>
#include <pwd.h>
#include <unistd.h>
#include <utility>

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

// What the listener adds to the core's copy of a practice.
struct Timbri
{
    QString id;
    QDateTime inizio, fine;
    QString computer, utente;
};

// The practice as it will be kept: the core's copy with the stamps. Made on the register's thread.
PraticaRegistrata registrata(const Resoconto& r, const Timbri& t)
{
    PraticaRegistrata p;
    p.id = t.id;
    p.inizio = istanteIso(t.inizio);
    p.fine = istanteIso(t.fine);
    p.nome = daStd(r.nome);
    p.computer = t.computer;
    p.utente = t.utente;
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
                             daStd(o.riga), o.millisecondi, o.ripasso});
    return p;
}

} // namespace

TimbriRegistro TimbriRegistro::veri()
{
    // The host name and the account are read at the first question (the account may come from the school's
    // directory over the network), not while the program starts.
    return {[] { return QDateTime::currentDateTimeUtc(); },
            [] { return QUuid::createUuid().toString(QUuid::WithoutBraces); },
            {},
            {},
            true};
}

ConfigurazioneServer configurazioneServer(const ImpostazioniServer& s)
{
    return {s.host, s.porta, s.database, s.utente, s.sslmode};
}

ConfigurazioneRegistro configurazioneRegistro(const Impostazioni& imp)
{
    ConfigurazioneRegistro c;
    c.conservaGiorni = imp.registro.conservaGiorni;
    c.server = configurazioneServer(imp.server);
    c.conservaDopoInvio = imp.registro.conservaDopoInvio;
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
    TimbriRegistro timbri = TimbriRegistro::veri();
    timbri.utenteDaTenere = impostazioni.registro.conservaUtente;
    return std::make_unique<RegistroRisultati>(
        [caricatore, configurazione]() -> std::unique_ptr<ScrittoreRegistro> {
            if (auto* modulo = qobject_cast<ModuloRegistro*>(caricatore->istanza()))
                return modulo->creaScrittore(configurazione);
            return nullptr;
        },
        std::move(timbri));
}

ScrittoreRegistro* RegistroRisultati::scrittore()
{
    if (!m_avviato) {
        m_avviato = true;
        m_scrittore = m_fabbrica();
    }
    return m_scrittore.get();
}

bool RegistroRisultati::chiediFatti(const QString& nome, double secondiFluenza,
                                    ScrittoreRegistro::RispostaFatti risposta)
{
    ScrittoreRegistro* s = scrittore();
    if (!s)
        return false;
    s->chiediFatti(nome, secondiFluenza, std::move(risposta));
    return true;
}

void RegistroRisultati::praticaIniziata()
{
    // A practice left before its first answer is not kept: the next one has its own id and start.
    m_id.clear();
    m_inizio = {};
}

void RegistroRisultati::domandaMostrata(const Modulo1&)
{
    if (m_id.isEmpty()) {
        m_id = m_timbri.nuovoId();
        m_inizio = m_timbri.adesso();
    }
    if (std::exchange(m_timbri.macchinaDaLeggere, false)) {
        m_timbri.computer = QSysInfo::machineHostName();
        m_timbri.utente = m_timbri.utenteDaTenere ? accountUtente() : QString();
    }
    // The worker, if the program has not started it yet.
    scrittore();
}

void RegistroRisultati::rispostaRegistrata(const Resoconto& inCorso)
{
    ScrittoreRegistro* s = scrittore();
    if (!s || inCorso.operazioni.empty() || m_id.isEmpty())
        return;
    // The practice's fields and only the operation just judged: the GUI thread copies a few short texts.
    Resoconto parte;
    parte.nome = inCorso.nome;
    parte.fascia = inCorso.fascia;
    parte.modo = inCorso.modo;
    parte.risposte = inCorso.risposte;
    parte.esatte = inCorso.esatte;
    parte.voto = inCorso.voto;
    parte.giudizio = inCorso.giudizio;
    parte.tempi = inCorso.tempi;
    parte.operazioni.push_back(inCorso.operazioni.back());
    Timbri t{m_id, m_inizio, m_timbri.adesso(), m_timbri.computer, m_timbri.utente};
    s->consegnaRisposta([parte = std::move(parte), t = std::move(t)] { return registrata(parte, t); });
}

void RegistroRisultati::praticaFinita(const ResocontoCondiviso& resoconto)
{
    consegna(resoconto);
}

void RegistroRisultati::praticaIncompiuta(const ResocontoCondiviso& resoconto)
{
    consegna(resoconto);
}

void RegistroRisultati::consegna(const ResocontoCondiviso& resoconto)
{
    ScrittoreRegistro* s = scrittore();
    Timbri t{m_id, m_inizio, m_timbri.adesso(), m_timbri.computer, m_timbri.utente};
    if (t.id.isEmpty()) {
        t.id = m_timbri.nuovoId();
        t.inizio = t.fine;
    }
    m_id.clear(); // the next question begins another practice
    m_inizio = {};
    if (s)
        s->consegnaDaPreparare([resoconto, t = std::move(t)] { return registrata(*resoconto, t); });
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
