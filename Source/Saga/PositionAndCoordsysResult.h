// The answer of the script libraries' position queries: whether the thing was found, where it is
// and how it is oriented. Bound functions return it to Lua as a 13-element table.
#pragma once

#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

struct PositionAndCoordsysResult {
    bool found = false;
    vector3 position;
    matrix3 coordsys;
};
