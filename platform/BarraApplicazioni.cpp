/*
 * Lets an X11 window, before it is shown, be filled with a plain colour by the X server or be kept
 * out of the task bar and pager; without NUMERELLA_XCB both entry points do nothing. Each entry
 * point first checks that a connection exists, which happens only on the xcb platform, and that
 * the window is not yet visible, and then takes the window's native id. The colour path finds the
 * window's visual, turns the colour into a pixel value for it and sets that as the back pixel. The
 * task-bar path reads the window's _NET_WM_STATE atoms, adds the missing skip states and writes
 * the whole list back.
 */
#include "platform/BarraApplicazioni.h"

#include <QColor>
#include <QGuiApplication>
#include <QWidget>

#ifdef NUMERELLA_XCB
#include "platform/AtomoX.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>
#endif

namespace numerella {

#ifdef NUMERELLA_XCB
namespace {

xcb_connection_t* connessioneX()
{
    // Only the xcb platform has a usable X connection (the offscreen one may offer the interface without one).
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The pixel value of a colour in a true-colour visual with the given masks.
std::uint32_t pixel(const xcb_visualtype_t& visuale, const QColor& colore)
{
    // Scales an 8-bit channel to the width of its mask. For a 16-bit visual's red mask 0xF800 the
    // shift is 11 and the maximum is 31, so 255 gives 31 << 11 = 0xF800 and 128 gives 128 * 31 /
    // 255 = 15, then 15 << 11 = 0x7800.
    const auto canale = [](std::uint32_t maschera, int valore) {
        // An empty mask is answered at once, because the loop below would never find a set bit.
        if (!maschera)
            return std::uint32_t(0);
        int spostamento = 0;
        while (!((maschera >> spostamento) & 1u))
            ++spostamento;
        const std::uint32_t massimo = maschera >> spostamento;
        return (std::uint32_t(valore) * massimo / 255u) << spostamento;
    };
    return canale(visuale.red_mask, colore.red()) | canale(visuale.green_mask, colore.green()) |
           canale(visuale.blue_mask, colore.blue());
}

// Only a true-colour visual is returned; any other class, or a visual id not found among the
// screens, gives nullptr, and dipintaDalServer then returns false.
const xcb_visualtype_t* visualeDellaFinestra(xcb_connection_t* connessione, xcb_window_t id)
{
    xcb_get_window_attributes_reply_t* attributi =
        xcb_get_window_attributes_reply(connessione, xcb_get_window_attributes(connessione, id), nullptr);
    if (!attributi)
        return nullptr;
    const xcb_visualid_t cercata = attributi->visual;
    // Only the visual id is needed, so the reply is freed before the search.
    std::free(attributi);
    for (auto schermi = xcb_setup_roots_iterator(xcb_get_setup(connessione)); schermi.rem; xcb_screen_next(&schermi))
        for (auto profondita = xcb_screen_allowed_depths_iterator(schermi.data); profondita.rem;
             xcb_depth_next(&profondita))
            for (auto visuali = xcb_depth_visuals_iterator(profondita.data); visuali.rem; xcb_visualtype_next(&visuali))
                if (visuali.data->visual_id == cercata)
                    return visuali.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR ? visuali.data : nullptr;
    return nullptr;
}

} // namespace
#endif

bool dipintaDalServer(QWidget* finestra, const QColor& colore)
{
#ifdef NUMERELLA_XCB
    // A null or already visible window gets no connection, so nothing is changed and the caller
    // paints it itself.
    xcb_connection_t* connessione = finestra && !finestra->isVisible() ? connessioneX() : nullptr;
    if (!connessione)
        return false;
    const auto id = xcb_window_t(finestra->winId());
    const xcb_visualtype_t* visuale = visualeDellaFinestra(connessione, id);
    if (!visuale)
        return false;
    const std::uint32_t valore = pixel(*visuale, colore);
    // The flush sends the request at once instead of leaving it in xcb's buffer.
    xcb_change_window_attributes(connessione, id, XCB_CW_BACK_PIXEL, &valore);
    xcb_flush(connessione);
    // Qt must not paint over what the server fills: the window gives up its own background fill
    // and paints directly on screen.
    finestra->setAutoFillBackground(false);
    finestra->setAttribute(Qt::WA_PaintOnScreen);
    finestra->setAttribute(Qt::WA_NoSystemBackground);
    finestra->setAttribute(Qt::WA_OpaquePaintEvent);
    return true;
#else
    (void)finestra;
    (void)colore;
    return false;
#endif
}

void tieniFuoriDallaBarra(QWidget* finestra)
{
#ifdef NUMERELLA_XCB
    xcb_connection_t* connessione = finestra && !finestra->isVisible() ? connessioneX() : nullptr;
    if (!connessione)
        return;
    const auto id = xcb_window_t(finestra->winId());
    const xcb_atom_t stato = atomoX(connessione, "_NET_WM_STATE");
    std::vector<xcb_atom_t> atomi;
    // Keep whatever states the window already carries; Qt adds its own when it maps the window.
    xcb_get_property_reply_t* attuale = xcb_get_property_reply(
        connessione, xcb_get_property(connessione, 0, id, stato, XCB_ATOM_ATOM, 0, 1024), nullptr);
    // A reply of another type or format leaves the list empty, so only the skip states are
    // written. The request asks for at most 1024 atoms.
    if (attuale && attuale->format == 32 && attuale->type == XCB_ATOM_ATOM) {
        const auto* dati = static_cast<const xcb_atom_t*>(xcb_get_property_value(attuale));
        // The value length is in bytes, hence the division into a count of atoms.
        atomi.assign(dati, dati + xcb_get_property_value_length(attuale) / int(sizeof(xcb_atom_t)));
    }
    std::free(attuale);
    for (const char* nome : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
        const xcb_atom_t a = atomoX(connessione, nome);
        // An atom the server did not give is skipped, and one the window already carries is not
        // added twice.
        if (a != XCB_ATOM_NONE && std::find(atomi.begin(), atomi.end(), a) == atomi.end())
            atomi.push_back(a);
    }
    // REPLACE writes back the kept states together with the added ones.
    xcb_change_property(connessione, XCB_PROP_MODE_REPLACE, id, stato, XCB_ATOM_ATOM, 32, std::uint32_t(atomi.size()),
                        atomi.data());
    xcb_flush(connessione);
#else
    (void)finestra;
#endif
}

} // namespace numerella
