// Where a piece of weapon fire's path meets what it may hit, for both editions' bullets and beams:
// an oriented box about a centre (the surface normal points from the centre to the crossing) and a
// sphere (a fixed up normal), each giving where the path enters and leaves with the distance from
// its start and the fraction of its length; and a bullet's sweep of one object.
#pragma once

#include "Source/Collision/Primitives/CollisionPrimitives.h"

class Ent;
class vector3;

// Where the segment crosses the box's surface; false when it misses it (or lies wholly inside).
bool SegmentMeetsBox(const Collision::OBB& box, const vector3& centre, const Collision::Segment& segment,
                     Collision::PointPair& pair);
// Where the segment meets the sphere's surface. A segment starting inside counts (entered at its
// start) only with `startInsideCounts`; false when it misses.
bool SegmentMeetsSphere(const Collision::Sphere& sphere, const Collision::Segment& segment, bool startInsideCounts,
                        Collision::PointPair& pair);

// An edition's test of a segment against an object's own shape.
using SegmentMeetsShape = bool (*)(Ent* object, const Collision::Segment& segment, Collision::PointPair& pair);
// Where a bullet's path of this tick (from `from` to `to`), taken relative to the object's own
// motion over the tick, meets the object: a defense field by its sphere (a path starting inside
// does not meet it), anything else by `meets`. The fraction along the relative path.
bool SweepMeetsObject(Ent* object, const vector3& from, const vector3& to, SegmentMeetsShape meets,
                      Collision::PointPair& pair, float& fraction);
