// Starts a program and waits for the X server to map its window with the given title, then prints the
// milliseconds from the start to the mapping and, a second later, the program's peak resident memory
// (VmHWM, kB); the program is then ended. The mapping is seen as the event itself (MapNotify on the root
// window), so nothing polls the server while the program starts.
//   attendi_finestra TITLE PROGRAM [ARGUMENT...]
#include "platform/AtomoX.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

std::string titolo(xcb_connection_t* c, xcb_window_t finestra, xcb_atom_t nome, xcb_atom_t tipo)
{
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, finestra, nome, tipo, 0, 1024), nullptr);
    std::string testo;
    if (r && r->format == 8)
        testo.assign(static_cast<const char*>(xcb_get_property_value(r)),
                     std::size_t(xcb_get_property_value_length(r)));
    std::free(r);
    return testo;
}

long piccoMemoria(pid_t pid)
{
    std::ifstream stato("/proc/" + std::to_string(pid) + "/status");
    for (std::string riga; std::getline(stato, riga);)
        if (riga.rfind("VmHWM:", 0) == 0)
            return std::strtol(riga.c_str() + 6, nullptr, 10);
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: attendi_finestra TITLE PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    const std::string cercato = argv[1];
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fputs("attendi_finestra: no X server\n", stderr);
        return 1;
    }
    const xcb_window_t radice = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const std::uint32_t maschera = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, radice, XCB_CW_EVENT_MASK, &maschera);
    const xcb_atom_t netNome = numerella::atomoX(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = numerella::atomoX(c, "UTF8_STRING");
    xcb_flush(c);

    const auto inizio = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int nulla = open("/dev/null", O_WRONLY);
        dup2(nulla, 1);
        dup2(nulla, 2);
        execv(argv[2], argv + 2);
        _exit(127);
    }
    for (;;) {
        pollfd attesa{xcb_get_file_descriptor(c), POLLIN, 0};
        poll(&attesa, 1, 100);
        int stato = 0;
        if (waitpid(pid, &stato, WNOHANG) == pid) {
            std::fprintf(stderr, "attendi_finestra: %s ended before showing \"%s\"\n", argv[2], argv[1]);
            return 1;
        }
        while (xcb_generic_event_t* evento = xcb_poll_for_event(c)) {
            const bool mappata = (evento->response_type & 0x7f) == XCB_MAP_NOTIFY;
            const xcb_window_t finestra = reinterpret_cast<xcb_map_notify_event_t*>(evento)->window;
            std::free(evento);
            if (!mappata)
                continue;
            const auto fine = std::chrono::steady_clock::now();
            if (titolo(c, finestra, netNome, utf8) != cercato &&
                titolo(c, finestra, XCB_ATOM_WM_NAME, XCB_ATOM_STRING) != cercato)
                continue;
            const auto ms = std::chrono::duration_cast<std::chrono::microseconds>(fine - inizio).count() / 1000.0;
            // Let the first paint and the idle tasks run before reading the peak.
            std::this_thread::sleep_for(std::chrono::seconds(1));
            std::printf("%.1f %ld\n", ms, piccoMemoria(pid));
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            xcb_disconnect(c);
            return 0;
        }
        if (xcb_connection_has_error(c))
            return 1;
    }
}
