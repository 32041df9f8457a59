/*
 * Builds a view volume from bounding planes and tests points, spheres and boxes against it. Either
 * setter fills the planes with the eye at the origin, and transform then turns them to the
 * camera's axes and position. The tests treat a positive plane distance as outside, so normals
 * must point outwards.
 */
#include "Source/Mathlib/Frustum.h"

#include "Source/Mathlib/matrix4.h"

void Frustum::setFromFOVs(float nearDist, float left, float right, float top, float bottom)
{
    // The side arguments are slopes per unit of depth, not angles, and left and bottom are
    // positive for a symmetric view. With left = 0.5, the boundary at z = 10 is x = -5.
    planes[Top] = Plane3(0.0f, 1.0f, -top, 0.0f);
    planes[Left] = Plane3(-1.0f, 0.0f, -left, 0.0f);
    planes[Bottom] = Plane3(0.0f, -1.0f, -bottom, 0.0f);
    planes[Right] = Plane3(1.0f, 0.0f, -right, 0.0f);
    planes[Near] = Plane3(0.0f, 0.0f, -1.0f, -nearDist);
    for (Plane3& p : planes) {
        p.normalize();
    }
    eye = vector3::zero;
}

void Frustum::setFromMatrix(matrix4 m)
{
    // Column c of m as a plane (n.x, n.y, n.z, d).
    auto column = [&m](int c) { return Plane3(m.m[c], m.m[4 + c], m.m[8 + c], m.m[12 + c]); };
    auto sum = [](const Plane3& a, const Plane3& b) {
        return Plane3(a.normal.x + b.normal.x, a.normal.y + b.normal.y, a.normal.z + b.normal.z, a.d + b.d);
    };
    auto difference = [](const Plane3& a, const Plane3& b) {
        return Plane3(a.normal.x - b.normal.x, a.normal.y - b.normal.y, a.normal.z - b.normal.z, a.d - b.d);
    };
    const Plane3 c0 = column(0), c1 = column(1), c2 = column(2), c3 = column(3);
    // With c1 = (0, 2, 0, 0) and c3 = (0, 0, -1, 0), Top becomes (0, 2, -1, 0), the same direction
    // as setFromFOVs with top = 0.5.
    planes[Top] = sum(c1, c3);
    planes[Left] = difference(c3, c0);
    planes[Bottom] = difference(c3, c1);
    planes[Right] = sum(c0, c3);
    planes[Near] = sum(c2, c3);
    for (Plane3& p : planes) {
        p.normalize();
    }
    eye = vector3::zero;
}

void Frustum::transform(const vector3& forward, const vector3& up, const vector3& right, const vector3& eyePos)
{
    for (Plane3& p : planes) {
        const vector3 n = p.normal;
        // A normal of (1, 0, 0) becomes `right`. The axes must be orthonormal, as the normals are
        // not normalised again.
        p.normal = vector3(n.x * right.x + n.y * up.x + n.z * forward.x,
                           n.x * right.y + n.y * up.y + n.z * forward.y,
                           n.x * right.z + n.y * up.z + n.z * forward.z);
        p.d = dot(p.normal, eyePos);
    }
    eye = eyePos;
}

bool Frustum::insideFrustum(const vector3& p) const
{
    for (const Plane3& plane : planes) {
        if (plane.Distance(p) > 0.0f) {
            return false;
        }
    }
    return true;
}

bool Frustum::isSphereInside(const vector3& centre, float radius) const
{
    for (const Plane3& plane : planes) {
        // A sphere that only touches or partly enters also passes.
        if (plane.Distance(centre) > radius) {
            return false;
        }
    }
    return true;
}

int Frustum::AABBIntersection(const vector3& min, const vector3& max) const
{
    bool crosses = false;
    for (const Plane3& plane : planes) {
        vector3 nearCorner, farCorner;
        for (int j = 0; j < 3; ++j) {
            // Picks the box corners lying least and furthest along the normal, which requires min
            // <= max on each axis.
            if (plane.normal[j] >= 0.0f) {
                nearCorner[j] = min[j];
                farCorner[j] = max[j];
            } else {
                nearCorner[j] = max[j];
                farCorner[j] = min[j];
            }
        }
        if (plane.Distance(nearCorner) > 0.0f) {
            return 0;
        }
        if (plane.Distance(farCorner) >= 0.0f) {
            crosses = true;
        }
    }
    // 0 is outside, 1 fully inside, 2 touching or crossing a plane.
    return crosses ? 2 : 1;
}
