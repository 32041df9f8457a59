// Orientations built from a heading: rows right (x), up (y) and heading (z).
#pragma once

#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

// The heading normalised (a zero heading faces (0, 0, 1)) with up taken from world up, or from a
// nearby vector when the heading is world up itself.
void physCreateCoordSysFromHeading(matrix3& m, const vector3& heading);
// Right = unit(up x heading); up and heading are used as given.
void physCreateCoordSysFromHeadingAndUp(matrix3& m, const vector3& heading, const vector3& up);
