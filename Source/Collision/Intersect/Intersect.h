// Intersection tests between the collision shapes. Touching counts as intersecting unless a
// test says otherwise; every test is single precision and deterministic.
#pragma once

#include "Source/Collision/Primitives/CollisionPrimitives.h"

namespace Collision {

// Boolean tests.
bool Intersect(const AABB& box, const Sphere& sphere);
bool Intersect(const AABB& box, const Segment& seg);
bool Intersect(const OBB& box, const Segment& seg);
bool Intersect(const OBB& box, const Sphere& sphere);
bool Intersect(const OBB& a, const OBB& b);
// Strict: a sphere that only touches the triangle does not count.
bool Intersect(const Triangle& tri, const Sphere& sphere);
bool Intersect(const Capsule& a, const Capsule& b);

// Where the segment crosses the surface of the (hollow) box; `points` has room for two. A
// segment lying wholly inside the box does not cross it.
bool FindIntersection(const Segment& seg, const OBB& box, int& quantity, vector3* points);
// Where the segment meets the sphere's surface; `points` has room for two.
bool FindIntersection(const Segment& seg, const Sphere& sphere, int& quantity, vector3* points);
// Where the segment crosses the triangle (either face, edges included); t receives the
// parameter along the segment when not null.
bool FindIntersection(const Segment& seg, const Triangle& tri, vector3& point, float* t);
// Distance from the segment's origin to its first crossing of the box's surface (0 when the
// origin lies inside); written in every case.
bool FindFirstIntersectionDistance(const Segment& seg, const OBB& box, float& distance);

}  // namespace Collision
