// The two steps every focal point's update takes: the settle step of an unlocked focus, and the
// centre and radius of the objects it frames.
#pragma once

#include <cstdint>

#include "Source/Mathlib/vector3.h"

class Selection;

// While unlocked: an empty focus, or one whose objects all move, locks again; one whose objects
// partly move drops the moving ones.
void focalSettle(Selection& selection, bool& unlocked);
// The objects in hyperspace leave the selection; the rest give the middle of the box around their
// centres and the radius that holds them all (one object: its own centre and radius). With a
// heading asked for, the mean of their headings in radians. Returns how many are framed (0: the
// target and radius are not written).
uint32_t focalFrame(Selection& selection, vector3& target, float& radius, float* heading);
