#include "register/worker/Lavoratore.h"
#include "register/reads/Fatti.h"
#include "register/worker/PraticheSospese.h"

#include <QFile>
#include <algorithm>
#include <cstdio>
#include <utility>

namespace numerella {

namespace {

void avvisa(const QString& testo)
{
    std::fprintf(stderr, "numerella: registro: %s\n", qPrintable(testo));
}

int raddoppia(int pausa, const PauseRegistro& limiti)
{
    return pausa == 0 ? limiti.primaMs : qMin(pausa * 2, limiti.massimaMs);
}

// While it lasts, the worker may be held by the server.
struct AlServer
{
    std::atomic_bool& b;
    explicit AlServer(std::atomic_bool& b) : b(b) { b = true; }
    ~AlServer() { b = false; }
};

} // namespace

Lavoratore::Lavoratore(ConfigurazioneRegistro configurazione, PauseRegistro pause)
    : m_conf(std::move(configurazione)), m_pause(pause)
{
    if (m_conf.percorso.isEmpty())
        m_conf.percorso = percorsoArchivioPredefinito();
    for (QTimer* t : {&m_riprovaScrittura, &m_riprovaInvio}) {
        t->setParent(this);
        t->setSingleShot(true);
    }
    connect(&m_riprovaScrittura, &QTimer::timeout, this, [this] {
        if (scriviInMemoria())
            inviaInAttesa();
    });
    connect(&m_riprovaInvio, &QTimer::timeout, this, &Lavoratore::inviaInAttesa);
}

void Lavoratore::avvia()
{
    prima();
    if (scriviInMemoria())
        inviaInAttesa();
}

// At start: the practices earlier runs set aside, before anything handed over now.
void Lavoratore::prima()
{
    QList<DaScrivere> riprese;
    for (const QString& file : prendiSospese(m_conf.percorso)) {
        QList<PraticaSospesa> lette;
        if (!leggiSospese(file, &lette)) {
            avvisa(QStringLiteral("pratiche messe da parte illeggibili, lasciate in %1").arg(file));
            continue;
        }
        for (PraticaSospesa& s : lette)
            riprese.append({std::move(s.pratica), false, s.inviata});
        m_prese += int(lette.size());
        m_fileRipresi << file;
    }
    m_inMemoria = riprese + m_inMemoria;
}

void Lavoratore::ricevi(const PraticaRegistrata& pratica)
{
    // The whole practice holds every answer: those of it still in memory are not written one by one.
    m_inMemoria.removeIf([&](const DaScrivere& d) { return d.risposta && d.pratica.id == pratica.id; });
    m_inMemoria.append({pratica, false, false});
    if (m_riprovaScrittura.isActive()) // the store is failing: the next try takes this one too
        return;
    if (scriviInMemoria() && !m_riprovaInvio.isActive())
        inviaInAttesa();
}

void Lavoratore::riceviRisposta(const PraticaRegistrata& pratica)
{
    // While the store fails, the answers of one practice gather in one entry.
    if (!m_inMemoria.isEmpty() && m_inMemoria.constLast().risposta &&
        m_inMemoria.constLast().pratica.id == pratica.id) {
        PraticaRegistrata& p = m_inMemoria.last().pratica;
        QList<OperazioneRegistrata> operazioni = std::move(p.operazioni);
        operazioni.append(pratica.operazioni);
        p = pratica;
        p.operazioni = std::move(operazioni);
    } else {
        m_inMemoria.append({pratica, true, false});
    }
    if (m_riprovaScrittura.isActive())
        return;
    scriviInMemoria();
}

// Opens the store; at its first opening, what is left of earlier runs is put right: a damaged file's
// waiting practices told, the practices a crash left open ended, the old ones deleted.
bool Lavoratore::apriArchivio()
{
    if (m_archivio.aperto())
        return true;
    if (!m_archivio.apri(m_conf.percorso)) {
        guastoScrittura(m_archivio.errore());
        return false;
    }
    if (!m_archivio.fileSpostato().isEmpty()) {
        avvisa(QStringLiteral("archivio guasto spostato in %1, ne comincio uno nuovo").arg(m_archivio.fileSpostato()));
        if (m_archivio.perseNelGuasto() < 0)
            avvisa(QStringLiteral("pratiche in attesa del server nell'archivio guasto: %1 salvate, le altre "
                                  "illeggibili")
                       .arg(m_archivio.salvateDalGuasto()));
        else if (m_archivio.salvateDalGuasto() + m_archivio.perseNelGuasto() > 0)
            avvisa(QStringLiteral("pratiche in attesa del server nell'archivio guasto: %1 salvate, %2 illeggibili")
                       .arg(m_archivio.salvateDalGuasto())
                       .arg(m_archivio.perseNelGuasto()));
    }
    if (!m_aperturaFatta) {
        m_aperturaFatta = true;
        const int chiuse = m_archivio.chiudiAbbandonate(m_conf.server.attivo());
        if (chiuse < 0)
            avvisa(QStringLiteral("pratiche interrotte non chiuse: %1").arg(m_archivio.errore()));
        else if (chiuse > 0)
            avvisa(QStringLiteral("%1 pratiche interrotte chiuse come incompiute").arg(chiuse));
        int tenute = 0;
        if (m_archivio.eliminaPiuVecchie(m_conf.conservaGiorni, &tenute) < 0)
            avvisa(QStringLiteral("pratiche vecchie non eliminate: %1").arg(m_archivio.errore()));
        else if (tenute > 0)
            avvisa(QStringLiteral("%1 pratiche vecchie tenute perché attendono il server").arg(tenute));
    }
    return true;
}

// Opens the store when needed and writes what is in memory, in the order it came. True when all is written.
bool Lavoratore::scriviInMemoria()
{
    if (!apriArchivio()) {
        inviaDallaMemoria();
        return false;
    }
    while (!m_inMemoria.isEmpty()) {
        const DaScrivere& d = m_inMemoria.constFirst();
        // One the server already has is queued all the same when the PC keeps no copy of what the server has:
        // sent again (the server keeps it once), it is then deleted as any other.
        const bool daInviare = m_conf.server.attivo() && (!d.inviata || !m_conf.conservaDopoInvio);
        const bool scritta =
            d.risposta ? m_archivio.scriviRisposta(d.pratica) : m_archivio.scrivi(d.pratica, daInviare);
        if (!scritta) {
            const QString testo = m_archivio.errore();
            m_archivio.chiudi(); // reopened at the next try: the folder or the disk may be mended by then
            guastoScrittura(testo);
            inviaDallaMemoria();
            return false;
        }
        m_inMemoria.removeFirst();
    }
    if (!m_fileRipresi.isEmpty()) {
        for (const QString& file : std::exchange(m_fileRipresi, {}))
            QFile::remove(file);
        avvisa(QStringLiteral("%1 pratiche messe da parte riprese").arg(m_prese));
    }
    if (!m_ultimoGuastoScrittura.isEmpty())
        avvisa(QStringLiteral("scrittura ripresa"));
    m_ultimoGuastoScrittura.clear();
    m_pausaScrittura = 0;
    return true;
}

// The store cannot be written: the ended practices in memory go to the server straight away when it takes
// them, and stay in memory (and set aside at the end) for the store.
void Lavoratore::inviaDallaMemoria()
{
    if (!m_conf.server.attivo() || fretta || m_riprovaInvio.isActive())
        return;
    for (DaScrivere& d : m_inMemoria) {
        if (d.risposta || d.inviata)
            continue;
        if (!m_server.aperto() && !m_server.apri(m_conf.server, 5)) {
            guastoInvio(m_server.errore());
            return;
        }
        if (!m_server.invia(d.pratica)) {
            const QString testo = m_server.errore();
            m_server.chiudi();
            guastoInvio(testo);
            return;
        }
        d.inviata = true;
        if (fretta)
            return;
    }
}

// At the end, what the store could not take goes to a small file that the next start writes into it. The
// answers of a practice that never ended are kept as that practice, unfinished.
void Lavoratore::mettiDaParte()
{
    QList<PraticaSospesa> sospese;
    for (const DaScrivere& d : std::as_const(m_inMemoria)) {
        auto stessa = std::find_if(sospese.begin(), sospese.end(),
                                   [&](const PraticaSospesa& s) { return s.pratica.id == d.pratica.id; });
        if (d.risposta && stessa != sospese.end()) {
            QList<OperazioneRegistrata> operazioni = std::move(stessa->pratica.operazioni);
            operazioni.append(d.pratica.operazioni);
            stessa->pratica = d.pratica;
            stessa->pratica.operazioni = std::move(operazioni);
        } else {
            sospese.append({d.pratica, d.inviata});
        }
    }
    QString errore;
    const QString file = numerella::mettiDaParte(m_conf.percorso, sospese, &errore);
    if (file.isEmpty()) {
        avvisa(QStringLiteral("%1 pratiche non scritte alla chiusura, perse: %2").arg(sospese.size()).arg(errore));
        return;
    }
    for (const QString& ripreso : std::exchange(m_fileRipresi, {}))
        QFile::remove(ripreso);
    avvisa(QStringLiteral("%1 pratiche messe da parte in %2").arg(sospese.size()).arg(file));
}

void Lavoratore::guastoScrittura(const QString& testo)
{
    if (testo != m_ultimoGuastoScrittura)
        avvisa(QStringLiteral("archivio non scrivibile, %1 pratiche tenute in memoria, riprovo: %2")
                   .arg(m_inMemoria.size())
                   .arg(testo));
    m_ultimoGuastoScrittura = testo;
    m_pausaScrittura = raddoppia(m_pausaScrittura, m_pause);
    if (!fretta)
        m_riprovaScrittura.start(m_pausaScrittura);
}

void Lavoratore::inviaInAttesa()
{
    if (!m_conf.server.attivo() || !m_archivio.aperto())
        return;
    bool inviato = false;
    while (!fretta) {
        const QStringList ids = m_archivio.inAttesa();
        if (ids.isEmpty())
            break;
        const AlServer alServerOra(alServer);
        if (!m_server.aperto() && !m_server.apri(m_conf.server, 5)) {
            guastoInvio(m_server.errore());
            return;
        }
        // Taken off the outbox after the server's commits, a batch at a time: a crash between the two sends
        // them again, which the server ignores (the id is its key).
        QStringList inviate;
        const auto togli = [&] {
            if (inviate.isEmpty() || m_archivio.inviate(inviate, !m_conf.conservaDopoInvio))
                return true;
            guastoScrittura(m_archivio.errore());
            return false;
        };
        for (const QString& id : ids) {
            if (fretta) {
                togli();
                return;
            }
            const auto pratica = m_archivio.leggi(id);
            if (!pratica && m_archivio.guasto()) {
                // Not read (the store failing): it stays in the outbox, never dropped unsent.
                togli();
                guastoScrittura(m_archivio.errore());
                return;
            }
            if (pratica && !m_server.invia(*pratica)) {
                const QString testo = m_server.errore();
                m_server.chiudi(); // a fresh connection at the next try
                togli();
                guastoInvio(testo);
                return;
            }
            inviate << id;
            inviato = true;
        }
        if (!togli())
            return;
    }
    if (fretta)
        return;
    if (!m_ultimoGuastoInvio.isEmpty())
        avvisa(QStringLiteral("il server risponde di nuovo"));
    if (inviato || !m_ultimoGuastoInvio.isEmpty())
        m_archivio.annotaInvio(QString());
    m_ultimoGuastoInvio.clear();
    m_pausaInvio = 0;
}

void Lavoratore::guastoInvio(const QString& testo)
{
    if (testo != m_ultimoGuastoInvio)
        avvisa(QStringLiteral("invio al server rimandato: %1").arg(testo));
    m_ultimoGuastoInvio = testo;
    m_archivio.annotaInvio(testo); // for the teacher's program
    m_pausaInvio = raddoppia(m_pausaInvio, m_pause);
    if (!fretta)
        m_riprovaInvio.start(m_pausaInvio);
}

// From the school's server when one is set and answers, so that the answers given on every PC of the lab
// count; from the PC's store otherwise, or when the server cannot tell (an older server, a refusal).
std::optional<FattiPerRipasso> Lavoratore::fatti(const QString& nome, double secondiFluenza)
{
    if (m_conf.server.attivo() && !fretta && !m_riprovaInvio.isActive()) {
        const AlServer alServerOra(alServer);
        if (m_server.aperto() || m_server.apri(m_conf.server, 5)) {
            ErroreRegistro guasto;
            if (auto dovuti = leggiRipasso(m_server.connessione(), nome, secondiFluenza, &guasto))
                return FattiPerRipasso{{}, std::move(*dovuti)};
            avvisaFatti(QStringLiteral("dal server: %1").arg(guasto.testo));
            if (guasto.tipo == ErroreRegistro::Tipo::Connessione || guasto.tipo == ErroreRegistro::Tipo::Interrotto)
                m_server.chiudi(); // a fresh connection at the next try
        } else {
            avvisaFatti(QStringLiteral("dal server: %1").arg(m_server.errore()));
        }
    }
    if (!apriArchivio())
        return std::nullopt;
    ErroreRegistro guasto;
    auto letti = leggiFatti(m_archivio.connessione(), nome, &guasto);
    if (!letti) {
        avvisaFatti(guasto.testo);
        return std::nullopt;
    }
    return FattiPerRipasso{std::move(*letti), std::nullopt};
}

// Once per kind of fault, not at every name typed.
void Lavoratore::avvisaFatti(const QString& testo)
{
    if (std::exchange(m_ultimoGuastoFatti, testo) != testo)
        avvisa(QStringLiteral("fatti dell'alunno non letti %1").arg(testo));
}

bool Lavoratore::concludi()
{
    m_riprovaScrittura.stop();
    const bool invioInPausa = m_riprovaInvio.isActive();
    m_riprovaInvio.stop();
    const bool scritto = scriviInMemoria();
    m_riprovaScrittura.stop();
    if (scritto && !invioInPausa)
        inviaInAttesa();
    m_riprovaInvio.stop();
    if (!scritto)
        mettiDaParte();
    m_server.chiudi();
    m_archivio.chiudi();
    return scritto;
}

} // namespace numerella
