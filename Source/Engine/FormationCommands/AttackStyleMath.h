// Quaternion helpers the attack styles of both editions share (w first).
#pragma once

#include "Source/Mathlib/quat.h"
#include "Source/Mathlib/vector3.h"

namespace AttackStyleMath {
quat multiply(const quat& a, const quat& b);
vector3 rotate(const quat& q, const vector3& v);
quat aboutAxis(const vector3& unitAxis, float angle);
// The first point's frame of a circle about `axis` for a flier at `from` (relative to the circle's
// centre): rows side (axis × direction), axis, and side × axis, each of the two unit vectors (0, 0, 1)
// when it has no length.
quat circleFrame(const vector3& axis, const vector3& from);
}  // namespace AttackStyleMath
