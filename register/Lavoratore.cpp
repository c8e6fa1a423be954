#include "register/Lavoratore.h"

#include <cstdio>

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
    if (scriviInMemoria())
        inviaInAttesa();
}

void Lavoratore::ricevi(const PraticaRegistrata& pratica)
{
    m_inMemoria.append(pratica);
    if (m_riprovaScrittura.isActive()) // the store is failing: the next try takes this one too
        return;
    if (scriviInMemoria() && !m_riprovaInvio.isActive())
        inviaInAttesa();
}

// Opens the store when needed and writes what is in memory, in the order it came. True when all is written.
bool Lavoratore::scriviInMemoria()
{
    if (!m_archivio.aperto()) {
        if (!m_archivio.apri(m_conf.percorso)) {
            guastoScrittura(m_archivio.errore());
            return false;
        }
        if (!m_archivio.fileSpostato().isEmpty())
            avvisa(
                QStringLiteral("archivio guasto spostato in %1, ne comincio uno nuovo").arg(m_archivio.fileSpostato()));
        if (!m_aperturaFatta) {
            m_aperturaFatta = true;
            if (m_archivio.eliminaPiuVecchie(m_conf.conservaGiorni) < 0)
                avvisa(QStringLiteral("pratiche vecchie non eliminate: %1").arg(m_archivio.errore()));
        }
    }
    while (!m_inMemoria.isEmpty()) {
        if (!m_archivio.scrivi(m_inMemoria.constFirst(), m_conf.server.attivo())) {
            const QString testo = m_archivio.errore();
            m_archivio.chiudi(); // reopened at the next try: the folder or the disk may be mended by then
            guastoScrittura(testo);
            return false;
        }
        m_inMemoria.removeFirst();
    }
    if (!m_ultimoGuastoScrittura.isEmpty())
        avvisa(QStringLiteral("scrittura ripresa"));
    m_ultimoGuastoScrittura.clear();
    m_pausaScrittura = 0;
    return true;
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
        struct AlServer // while it lasts, the worker may be held by the server
        {
            std::atomic_bool& b;
            explicit AlServer(std::atomic_bool& b) : b(b) { b = true; }
            ~AlServer() { b = false; }
        };
        const AlServer alServerOra(alServer);
        if (!m_server.aperto() && !m_server.apri(m_conf.server, 5)) {
            guastoInvio(m_server.errore());
            return;
        }
        // Taken off the outbox after the server's commits, a batch at a time: a crash between the two sends
        // them again, which the server ignores (the id is its key).
        QStringList inviate;
        const auto togli = [&] {
            if (inviate.isEmpty() || m_archivio.inviate(inviate))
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
            if (!pratica && !m_archivio.errore().isEmpty()) {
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
        avvisa(QStringLiteral("%1 pratiche non scritte alla chiusura").arg(m_inMemoria.size()));
    m_server.chiudi();
    m_archivio.chiudi();
    return scritto;
}

} // namespace numerella
