// A named target and eye that levels and saved games keep: the universe owns the list of a
// level's focus points, and the game camera can be focused on one.
#pragma once

#include <string>

#include "Source/Mathlib/vector3.h"

struct FocusPoint {
    // A null name is kept as the empty name.
    FocusPoint(const char* name, const vector3& target, const vector3& eye);

    std::string name;
    vector3 target;
    vector3 eye;
};
