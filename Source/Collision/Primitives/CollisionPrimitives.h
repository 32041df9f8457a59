// The primitive shapes of collision and picking: plain values of 32-bit floats.
#pragma once

#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

namespace Collision {

class AABB {
public:
    vector3 Min;
    vector3 Max;

    AABB() : Min(vector3::zero), Max(vector3::zero) {}
    AABB(const vector3& min, const vector3& max) : Min(min), Max(max) {}

    // Grows the box to contain o.
    void Add(const AABB& o);

    // The box that contains nothing: adding any box to it gives that box.
    static const AABB EMPTY;
};

// Oriented box: row i of Axes is local axis i in world coordinates (unit length), with half
// extent Extents[i] along it.
class OBB {
public:
    vector3 Center;
    matrix3 Axes;
    vector3 Extents;

    OBB() : Center(vector3::zero), Axes(matrix3::ident), Extents(vector3::zero) {}
    // The axis-aligned box between two corners.
    OBB(const vector3& min, const vector3& max) { Set(min, max); }
    void Set(const vector3& min, const vector3& max);

    vector3 Axis(int i) const { return Axes.GetRow(i); }
    // The eight corners, signs (axis0, axis1, axis2): (-,-,-), (+,-,-), (+,+,-), (-,+,-),
    // (-,-,+), (+,-,+), (+,+,+), (-,+,+).
    void ComputeVertices(vector3* out) const;
    void ComputeAABB(AABB& out) const;
};

class Sphere {
public:
    vector3 Center;
    float Radius;

    Sphere() : Radius(0.0f) {}
    Sphere(const vector3& centre, float radius) : Center(centre), Radius(radius) {}

    void ComputeAABB(AABB& out) const;
};

// The points Origin + t * Direction for t in [0, 1]; Direction runs from the first end point to
// the second.
class Segment {
public:
    vector3 Origin;
    vector3 Direction;

    Segment() {}
    Segment(const vector3& origin, const vector3& direction) : Origin(origin), Direction(direction) {}

    vector3 End() const { return Origin + Direction; }
};

class Capsule {
public:
    Segment Seg;
    float Radius;

    Capsule() : Radius(0.0f) {}
    Capsule(const Segment& seg, float radius) : Seg(seg), Radius(radius) {}
    // The sphere swept along `direction`.
    Capsule(const Sphere& s, const vector3& direction) : Seg(s.Center, direction), Radius(s.Radius) {}

    void ComputeAABB(AABB& out) const;
};

// The points V0 + s * E0 + t * E1 with s >= 0, t >= 0, s + t <= 1 (E0 = V1 - V0, E1 = V2 - V0).
class Triangle {
public:
    vector3 V0;
    vector3 E0;
    vector3 E1;

    Triangle() {}
    Triangle(const vector3& v0, const vector3& e0, const vector3& e1) : V0(v0), E0(e0), E1(e1) {}
};

// One contact of a segment with a surface.
struct QV2_Point {
    vector3 Position;
    vector3 Normal;
    float DistanceSqr;  // from the segment's origin
    float T;            // parameter along the segment
};

// The first (entry) and last (exit) contacts along a segment.
struct PointPair {
    QV2_Point Entry;
    QV2_Point Exit;
};

}  // namespace Collision
