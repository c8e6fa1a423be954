#pragma once
// An X atom by its name, asked of the X server through xcb; XCB_ATOM_NONE when the server does not answer.
// For the X11 parts of the program and of its tools and tests.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace numerella {

inline xcb_atom_t atomoX(xcb_connection_t* connessione, const char* nome)
{
    xcb_intern_atom_reply_t* risposta = xcb_intern_atom_reply(
        connessione, xcb_intern_atom(connessione, 0, std::uint16_t(std::strlen(nome)), nome), nullptr);
    const xcb_atom_t atomo = risposta ? risposta->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(risposta);
    return atomo;
}

} // namespace numerella
