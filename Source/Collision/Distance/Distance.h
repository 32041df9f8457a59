// Squared distances between collision shapes, by closed-form minimisation over regions.
#pragma once

#include "Source/Collision/Primitives/CollisionPrimitives.h"

namespace Collision {

// Squared distance from p to the triangle; s and t (when not null) receive the parameters of
// the closest point V0 + s * E0 + t * E1.
float DistanceSqr(const vector3& p, const Triangle& tri, float* s, float* t);
// Squared distance between two segments; s and t (when not null) receive the parameters on a
// and on b of the closest pair, both in [0, 1].
float DistanceSqr(const Segment& a, const Segment& b, float* s, float* t);

}  // namespace Collision
