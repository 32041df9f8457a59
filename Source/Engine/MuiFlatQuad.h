// A flat quad of the interface's 2-D layer: what the game view's flat drawing takes and what the
// cinematics' curve plots make, in both editions.
#pragma once

#include "Source/Mathlib/vector4.h"

// A screen rectangle in normalised units (0 to 1 from the bottom left) of one colour.
struct MuiFlatQuad {
    float x0, y0, x1, y1;
    vector4 colour;
};
