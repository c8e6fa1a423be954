#include "platform/Applicazione.h"

#include "platform/Interfacce.h"

#include <QEvent>
#include <QtDebug>
#include <exception>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace numerella {

const char* const kErroreImprevisto =
    "Si è verificato un errore imprevisto.\rIl programma continua e il tuo lavoro non è andato perso.";

Applicazione::Applicazione(int& argc, char** argv) : QApplication(argc, argv) {}

#ifdef Q_OS_UNIX
namespace {
// The write end of the pipe that carries a signal into the event loop: a handler may only write.
int g_segnale = -1;
void annotaSegnale(int)
{
    const char c = 1;
    [[maybe_unused]] const auto scritti = ::write(g_segnale, &c, 1);
}
} // namespace

void Applicazione::esciSuSegnale()
{
    int capi[2];
    if (g_segnale >= 0 || ::pipe2(capi, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    g_segnale = capi[1];
    auto* avviso = new QSocketNotifier(capi[0], QSocketNotifier::Read, this);
    connect(avviso, &QSocketNotifier::activated, this, [lettura = capi[0]] {
        char c;
        while (::read(lettura, &c, 1) > 0) {
        }
        // exit, not quit: quit first asks every window to close and gives up when one refuses (the
        // program's windows do, and a box waiting for its answer), and it would run their unloading.
        // exit leaves every event loop, a modal box's too.
        QCoreApplication::exit(0);
    });
    struct sigaction azione = {};
    azione.sa_handler = annotaSegnale;
    sigemptyset(&azione.sa_mask);
    azione.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &azione, nullptr);
    sigaction(SIGHUP, &azione, nullptr);
}
#else
void Applicazione::esciSuSegnale() {}
#endif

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
              destinatario ? qPrintable(destinatario->objectName()) : "", evento ? int(evento->type()) : 0, dettagli);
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
