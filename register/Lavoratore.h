#pragma once
// The object that lives on the register's thread (Scrittore.h): it owns the connections and the timers.
#include "register/ArchivioLocale.h"
#include "register/ArchivioServer.h"
#include "register/Scrittore.h"

#include <QObject>
#include <QTimer>
#include <atomic>

namespace numerella {

class Lavoratore : public QObject
{
public:
    Lavoratore(ConfigurazioneRegistro configurazione, PauseRegistro pause);

    // All of these run on the worker's thread.
    void avvia();
    void ricevi(const PraticaRegistrata& pratica);
    // At the program's end: one last try of what is in memory and, if the server answered last, of the
    // outbox; then the connections are closed. True when nothing is left in memory.
    bool concludi();

    std::atomic_bool fretta{false};   // set from the GUI thread: stop sending, the program is ending
    std::atomic_bool alServer{false}; // read from the GUI thread: waiting for the server (connecting, a statement)

private:
    bool scriviInMemoria();
    void inviaInAttesa();
    void guastoScrittura(const QString& testo);
    void guastoInvio(const QString& testo);

    ConfigurazioneRegistro m_conf;
    PauseRegistro m_pause;
    ArchivioLocale m_archivio;
    ArchivioServer m_server;
    QList<PraticaRegistrata> m_inMemoria;
    QTimer m_riprovaScrittura;
    QTimer m_riprovaInvio;
    int m_pausaScrittura = 0;
    int m_pausaInvio = 0;
    bool m_aperturaFatta = false;
    QString m_ultimoGuastoScrittura;
    QString m_ultimoGuastoInvio;
};

} // namespace numerella
