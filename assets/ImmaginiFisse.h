#pragma once
// Pictures drawn from the program's SVG files at build time, at the sides shown at start (the hand cursor
// and the window icon), so that starting the program reads no image file and parses no SVG.
#include <cstdint>

namespace numerella {

struct ImmagineFissa
{
    const char* nome; // the SVG file's name without ".svg"
    int lato;
    const std::uint32_t* pixel; // lato x lato premultiplied ARGB values, row by row
};

// The picture `nome` drawn at `lato` pixels, or nullptr when it was not drawn at that side.
const ImmagineFissa* immagineFissa(const char* nome, int lato);

// The sides at which the window icon is drawn; the desktop takes larger ones from the icon theme.
inline constexpr int kLatiIcona[] = {16, 24, 32, 48};

} // namespace numerella
