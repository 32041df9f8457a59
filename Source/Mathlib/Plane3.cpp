/*
 * Rescales a plane in place and multiplies one by a matrix4, the compound form assigning the
 * copying product back.
 */
#include "Source/Mathlib/Plane3.h"

#include "Source/Mathlib/matrix4.h"

Plane3& Plane3::normalize()
{
    // Dividing d along with the normal keeps the same points on the plane: normal (0, 0, 2) with d
    // = 6 becomes (0, 0, 1) with d = 3.
    const float len = normal.length();
    normal.x /= len;
    normal.y /= len;
    normal.z /= len;
    d /= len;
    return *this;
}

Plane3 Plane3::operator*(const matrix4& m) const
{
    const vector3 n = normal;
    const vector3 t(m.m[12], m.m[13], m.m[14]);
    Plane3 r;
    r.normal = RotateVector(n, m);
    // d - sum over i of n_i * (row_i . t)
    const float moved = n.x * dot(m.GetRow(0), t) + n.y * dot(m.GetRow(1), t) + n.z * dot(m.GetRow(2), t);
    r.d = d - moved;
    return r;
}

Plane3& Plane3::operator*=(const matrix4& m)
{
    *this = *this * m;
    return *this;
}
