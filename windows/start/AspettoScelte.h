#pragma once
// How the start window draws the range and mode tables (core/Scelte.h), row by row: the object names of
// the six range buttons, and the two colours of each mode on the exercise window.
#include "core/Scelte.h"

#include <array>

namespace numerella {

inline constexpr std::array<const char*, kFasce.size()> kPulsantiFasce = {"Command1", "Command2", "Command3",
                                                                          "Command4", "Command5", "Command6"};

struct ColoreRgb
{
    int r, g, b;
};

struct ColoriModo
{
    ColoreRgb sfondo;  // background of the exercise window, its question strip and answer box
    ColoreRgb accento; // two frames and six buttons of the exercise window
};

inline constexpr std::array<ColoriModo, kModi.size()> kColoriModi{{
    {{250, 250, 200}, {240, 220, 150}}, // the sum
    {{200, 255, 255}, {200, 200, 255}}, // the addends
    {{255, 215, 220}, {240, 180, 220}}, // either, at random
}};

} // namespace numerella
