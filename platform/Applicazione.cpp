#include "platform/Applicazione.h"

#include "platform/Interfacce.h"

#include <QEvent>
#include <QtDebug>
#include <exception>

namespace numerella {

const char* const kErroreImprevisto =
    "Si è verificato un errore imprevisto.\rIl programma continua e il tuo lavoro non è andato perso.";

Applicazione::Applicazione(int& argc, char** argv) : QApplication(argc, argv) {}

bool Applicazione::notify(QObject* destinatario, QEvent* evento)
{
    try {
        return QApplication::notify(destinatario, evento);
    } catch (const std::exception& e) {
        segnala(e.what(), destinatario, evento);
    } catch (...) {
        segnala("an exception of unknown type", destinatario, evento);
    }
    return false;
}

void Applicazione::segnala(const char* dettagli, QObject* destinatario, QEvent* evento)
{
    qCritical("numerella: unexpected error in a handler (%s \"%s\", event %d): %s",
              destinatario ? destinatario->metaObject()->className() : "no object",
              destinatario ? qPrintable(destinatario->objectName()) : "", evento ? int(evento->type()) : 0,
              dettagli);
    // A fault while the message is up is reported on standard error only: no second box over the first.
    if (!m_messaggi || m_inSegnalazione)
        return;
    m_inSegnalazione = true;
    try {
        m_messaggi->mostra(QString::fromUtf8(kErroreImprevisto));
    } catch (...) {
        qCritical("numerella: the error message itself failed");
    }
    m_inSegnalazione = false;
}

} // namespace numerella
