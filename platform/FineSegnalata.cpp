/*
 * Turns SIGTERM and SIGHUP into a clean exit from the event loop through a socket pair. The
 * handler only writes the signal number as one byte to one end. A QSocketNotifier on the other end
 * calls leggi, which drains the bytes, keeps the last one and exits the application. The pair is
 * shared by the whole process, so only the first instance installs the handlers; its destructor
 * restores the defaults and closes both ends.
 */
#include "platform/FineSegnalata.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace numerella {

namespace {

int g_coppia[2] = {-1, -1};

void gestore(int segnale)
{
    const unsigned char byte = static_cast<unsigned char>(segnale);
    // write may change errno, and the handler can interrupt any code that reads it, so errno is
    // restored.
    const int salvato = errno;
    [[maybe_unused]] const ssize_t scritti = ::write(g_coppia[0], &byte, 1);
    errno = salvato;
}

} // namespace

FineSegnalata::FineSegnalata(QObject* genitore) : QObject(genitore)
{
    // A second instance, or a failed socketpair, leaves m_notificatore null, and its destructor
    // then does nothing.
    if (g_coppia[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_coppia) != 0)
        return;
    m_notificatore = new QSocketNotifier(g_coppia[1], QSocketNotifier::Read, this);
    connect(m_notificatore, &QSocketNotifier::activated, this, &FineSegnalata::leggi);
    struct sigaction azione = {};
    azione.sa_handler = gestore;
    sigemptyset(&azione.sa_mask);
    // System calls interrupted by the signal are restarted instead of failing with EINTR.
    azione.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &azione, nullptr);
    sigaction(SIGHUP, &azione, nullptr);
}

FineSegnalata::~FineSegnalata()
{
    if (!m_notificatore)
        return;
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
    delete m_notificatore;
    ::close(g_coppia[0]);
    ::close(g_coppia[1]);
    g_coppia[0] = g_coppia[1] = -1;
}

void FineSegnalata::leggi()
{
    unsigned char byte = 0;
    // The socket is non-blocking, so the loop ends when it is empty; with several signals queued,
    // the last one is kept.
    while (::read(g_coppia[1], &byte, 1) == 1)
        m_segnale = byte;
    // Leaves every event loop, a modal box's too, whatever the windows say to closing: the program then ends as after
    // its last window.
    QCoreApplication::exit(0);
}

} // namespace numerella
