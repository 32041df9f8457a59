// Where a piece of weapon fire's path meets what it may hit, for both editions' bullets and beams:
// an oriented box about a centre (the surface normal points from the centre to the crossing) and a
// sphere (a fixed up normal), each giving where the path enters and leaves with the distance from
// its start and the fraction of its length.
#pragma once

#include "Source/Collision/Primitives/CollisionPrimitives.h"

class vector3;

// Where the segment crosses the box's surface; false when it misses it (or lies wholly inside).
bool SegmentMeetsBox(const Collision::OBB& box, const vector3& centre, const Collision::Segment& segment,
                     Collision::PointPair& pair);
// Where the segment meets the sphere's surface. A segment starting inside counts (entered at its
// start) only with `startInsideCounts`; false when it misses.
bool SegmentMeetsSphere(const Collision::Sphere& sphere, const Collision::Segment& segment, bool startInsideCounts,
                        Collision::PointPair& pair);
