#pragma once
// The object that lives on the register's thread (Scrittore.h): it owns the connections and the timers.
#include "register/store/ArchivioLocale.h"
#include "register/store/ArchivioServer.h"
#include "register/worker/Scrittore.h"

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
    // An answer of the practice under way (ScrittoreRegistro::consegnaRisposta).
    void riceviRisposta(const PraticaRegistrata& pratica);
    // One pupil's facts, for the review of the pupil's practice; nullopt when they cannot be read.
    std::optional<FattiPerRipasso> fatti(const QString& nome, double secondiFluenza);
    // At the program's end: one last try of what is in memory and, if the server answered last, of the
    // outbox; then the connections are closed. True when nothing is left in memory.
    bool concludi();

    std::atomic_bool fretta{false};   // set from the GUI thread: stop sending, the program is ending
    std::atomic_bool alServer{false}; // read from the GUI thread: waiting for the server (connecting, a statement)

private:
    // What waits in memory to be written: a practice ended (whole), or an answer of one under way.
    struct DaScrivere
    {
        PraticaRegistrata pratica;
        bool risposta = false;
        bool inviata = false; // sent to the server straight from memory: not put in the outbox
    };

    bool apriArchivio();
    void prima();
    bool scriviInMemoria();
    void inviaDallaMemoria();
    void mettiDaParte();
    void inviaInAttesa();
    void guastoScrittura(const QString& testo);
    void guastoInvio(const QString& testo);
    void avvisaFatti(const QString& testo);

    ConfigurazioneRegistro m_conf;
    PauseRegistro m_pause;
    ArchivioLocale m_archivio;
    ArchivioServer m_server;
    QList<DaScrivere> m_inMemoria;
    int m_prese = 0;
    QStringList m_fileRipresi; // the set-aside files taken at start, removed once what they held is written
    QTimer m_riprovaScrittura;
    QTimer m_riprovaInvio;
    int m_pausaScrittura = 0;
    int m_pausaInvio = 0;
    bool m_aperturaFatta = false;
    QString m_ultimoGuastoScrittura;
    QString m_ultimoGuastoInvio;
    QString m_ultimoGuastoFatti;
};

} // namespace numerella
