// The goal orientation a move that ends on a heading gives its formations (both editions).
#pragma once

#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

// The goal frame for arriving facing `heading`: rows right = normalize(cross(heading, (0,1,0)))
// ((1,0,0) when that is zero), up = normalize(cross(right, heading)) ((0,0,1) when that is zero),
// and the heading itself as given.
matrix3 moveGoalFrame(const vector3& heading);
