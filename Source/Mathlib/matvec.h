// Vector helpers that build bases.
#pragma once

#include "Source/Mathlib/vector3.h"

// Two unit vectors perpendicular to v (expected of unit length) and to each other: a is seeded
// with the axis v is least aligned with, b = a x v.
void mathlibMakePerpendicularVectors(const vector3& v, vector3& a, vector3& b);
