// The geometry both editions' collision responses share (CollisionCallback_geometry.h): the
// nearest point of a model's box and the box's normal there, which a small ship bouncing off a
// bigger one is reflected about, the swerve of two small ships flying at each other, a direction
// made unit length.
#include "Source/Engine/Collision/CollisionCallback_geometry.h"

#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

vector3 NormalisedOr(const vector3& v, const vector3& fallback)
{
    if (v.lengthSquared() == 0.0f)
        return fallback;
    vector3 n = v;
    n.normalize();
    return n;
}

void GetClosestPointOnOBB(const Collision::OBB& box, const vector3& p, vector3& closest, vector3& normal)
{
    const vector3& c = box.Center;
    const vector3& e = box.Extents;
    closest = p;
    normal = vector3::zero;
    // Faces -x, -y, -z, +x, +y, +z.
    const float distance[6] = {p.x - (c.x - e.x), p.y - (c.y - e.y), p.z - (c.z - e.z),
                               (c.x + e.x) - p.x, (c.y + e.y) - p.y, (c.z + e.z) - p.z};
    const float plane[6] = {c.x - e.x, c.y - e.y, c.z - e.z, c.x + e.x, c.y + e.y, c.z + e.z};
    const vector3 normals[6] = {vector3(-1.0f, 0.0f, 0.0f), vector3(0.0f, -1.0f, 0.0f), vector3(0.0f, 0.0f, -1.0f),
                                vector3(1.0f, 0.0f, 0.0f),  vector3(0.0f, 1.0f, 0.0f),  vector3(0.0f, 0.0f, 1.0f)};
    auto axis = [](vector3& v, int i) -> float& { return i == 0 ? v.x : (i == 1 ? v.y : v.z); };
    bool outside = false;
    int nearest = 0;
    for (int face = 0; face < 6; ++face) {
        if (distance[face] < 0.0f) {
            axis(closest, face % 3) = plane[face];
            normal = normal + normals[face];
            outside = true;
        } else if (distance[face] < distance[nearest]) {
            nearest = face;
        }
    }
    if (outside) {
        // A corner or edge region sums its faces' normals.
        normal = NormalisedOr(normal, vector3(0.0f, 0.0f, 1.0f));
        return;
    }
    axis(closest, nearest % 3) = plane[nearest];
    normal = normals[nearest];
}

vector3 GetBodyBoxNormal(const matrix3& frame, const vector3& origin, const Collision::OBB& box, const vector3& position,
                         vector3& closest)
{
    const vector3 side = frame.GetRow(0);
    const vector3 up = frame.GetRow(1);
    const vector3 forward = frame.GetRow(2);
    const vector3 offset = position - origin;
    const vector3 p(dot(offset, side), dot(offset, up), dot(offset, forward));
    vector3 m;
    GetClosestPointOnOBB(box, p, closest, m);
    return side * m.x + up * m.y + forward * m.z;
}

void GlancePast(const vector3& pa, const vector3& va, const vector3& pb, const vector3& vb, float glancing, vector3& newA,
                vector3& newB)
{
    const vector3 d = pb - pa;
    const vector3 ua = NormalisedOr(va, vector3::zero);
    const vector3 ub = NormalisedOr(vb, vector3::zero);
    // Each turns from its line of flight away from the other, by the same amount.
    vector3 sideA = ua * dot(d, ua) - d;
    sideA.NormalizeToLength(glancing);
    vector3 sideB = d - ub * dot(d, ub);
    sideB.NormalizeToLength(glancing);
    newA = NormalisedOr(ua + sideA, vector3(0.0f, 0.0f, 1.0f)) * va.length();
    newB = NormalisedOr(ub + sideB, vector3(0.0f, 0.0f, 1.0f)) * vb.length();
}
