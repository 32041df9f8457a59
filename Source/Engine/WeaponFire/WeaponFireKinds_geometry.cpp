/*
 * Turns raw segment intersections into an entry and an exit, each with a normal, a squared
 * distance from the segment's start and a fraction of its length. SweepMeetsObject shifts a
 * bullet's path by the object's motion, then hands it to the sphere test for defense fields or to
 * the caller's test for everything else. The two shape tests here write the pair only when they
 * return true.
 */
#include "Source/Engine/WeaponFire/WeaponFireKinds_geometry.h"

#include <cmath>

#include "Source/Collision/Intersect/Intersect.h"
#include "Source/Engine/Ent.h"
#include "Source/Mathlib/vector3.h"

bool SegmentMeetsBox(const Collision::OBB& box, const vector3& centre, const Collision::Segment& segment,
                     Collision::PointPair& pair)
{
    const float lengthSq = segment.Direction.lengthSquared();
    int quantity = 0;
    vector3 points[2];
    if (!Collision::FindIntersection(segment, box, quantity, points) || quantity <= 0)
        return false;
    auto fill = [&](Collision::QV2_Point& p, const vector3& at) {
        p.Position = at;
        vector3 normal = at - centre;
        // A crossing exactly at the centre gives no direction to normalize, so a fixed unit normal
        // is used.
        if (normal.lengthSquared() == 0.0f)
            normal = vector3(0.0f, 0.0f, 1.0f);
        else
            normal.normalize();
        p.Normal = normal;
        p.DistanceSqr = (at - segment.Origin).lengthSquared();
        // The root is taken after dividing the squares: a crossing 4 along a segment of length 10
        // gives 16 / 100, so T is 0.4. A segment of zero length gives 0 instead of dividing by
        // zero.
        p.T = lengthSq > 0.0f ? std::sqrt(p.DistanceSqr / lengthSq) : 0.0f;
    };
    fill(pair.Entry, points[0]);
    // With a single crossing the exit is the same point as the entry.
    fill(pair.Exit, points[quantity > 1 ? 1 : 0]);
    return true;
}

bool SegmentMeetsSphere(const Collision::Sphere& sphere, const Collision::Segment& segment, bool startInsideCounts,
                        Collision::PointPair& pair)
{
    const bool inside = (segment.Origin - sphere.Center).lengthSquared() <= sphere.Radius * sphere.Radius;
    int quantity = 0;
    vector3 points[2];
    const bool met = Collision::FindIntersection(segment, sphere, quantity, points) && quantity > 0;
    const float lengthSq = segment.Direction.lengthSquared();
    auto fill = [&](Collision::QV2_Point& p, const vector3& at) {
        p.Position = at;
        p.Normal = vector3(0.0f, 1.0f, 0.0f);
        p.DistanceSqr = (at - segment.Origin).lengthSquared();
        p.T = lengthSq > 0.0f ? std::sqrt(p.DistanceSqr / lengthSq) : 0.0f;
    };
    if (inside) {
        if (!startInsideCounts)
            return false;
        fill(pair.Entry, segment.Origin);
        // A path that also ends inside crosses no surface, so its exit is the segment's end.
        fill(pair.Exit, met ? points[quantity - 1] : segment.End());
        return true;
    }
    if (!met)
        return false;
    fill(pair.Entry, points[0]);
    fill(pair.Exit, points[quantity > 1 ? 1 : 0]);
    return true;
}

bool SweepMeetsObject(Ent* object, const vector3& from, const vector3& to, SegmentMeetsShape meets,
                      Collision::PointPair& pair, float& fraction)
{
    // The object is treated as resting at its new position. If it moved from x = 0 to 2 while the
    // bullet went from 10 to 0, the relative path runs from 12 to 0.
    const vector3 start = from + (object->getPosition() - object->getOldPosition());
    const Collision::Segment relative(start, to - start);
    const float relativeLength = relative.Direction.length();
    if (object->getEntType() == EntType::DefenseField) {
        // A field around the gun does not stop the shots fired inside it.
        if (!SegmentMeetsSphere(object->getBoundingSphere(), relative, false, pair))
            return false;
        fraction = relativeLength > 0.0f ? (pair.Entry.Position - start).length() / relativeLength : 0.0f;
        pair.Entry.Normal = vector3(0.0f, 1.0f, 0.0f);
        return true;
    }
    if (!meets(object, relative, pair))
        return false;
    fraction = pair.Entry.T;
    return true;
}
