#pragma once
// The program's application object. An exception that escapes an event handler would end the program
// and lose the pupil's practice: it is caught here, once for every handler, reported on standard error
// with its details and to the pupil with a short message, and the program goes on.
#include <QApplication>

namespace numerella {

class Messaggi;

class Applicazione : public QApplication
{
public:
    Applicazione(int& argc, char** argv);

    // The message-box service that tells the pupil of a fault; without one, standard error only.
    void impostaMessaggi(Messaggi* messaggi) { m_messaggi = messaggi; }

    bool notify(QObject* destinatario, QEvent* evento) override;

    // SIGTERM and SIGHUP (the session ends, the machine shuts down) leave every event loop, a modal box's
    // too, whatever the windows say to closing, so that what follows the loop in main still runs. Unix
    // only; elsewhere nothing.
    void esciSuSegnale();

private:
    void segnala(const char* dettagli, QObject* destinatario, QEvent* evento);

    Messaggi* m_messaggi = nullptr;
    bool m_inSegnalazione = false;
};

// The message the pupil sees after a fault in a handler.
extern const char* const kErroreImprevisto;

} // namespace numerella
