// The quaternion helpers of the circling styles; both editions' styles use them as they stand.
#include "Source/Engine/FormationCommands/AttackStyle.h"

#include "Source/Mathlib/fastmath.h"
#include "Source/Mathlib/matrix3.h"

namespace AttackStyleMath {

// The order of the factors matters: a rotation by the product applies b first, then a.
quat multiply(const quat& a, const quat& b)
{
    return quat(a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w);
}

// Uses the conjugate as the inverse, which holds only for a unit quaternion; any other q also
// scales the result by its squared length.
vector3 rotate(const quat& q, const vector3& v)
{
    const quat p(0.0f, v.x, v.y, v.z);
    const quat conjugate(q.w, -q.x, -q.y, -q.z);
    const quat r = multiply(multiply(q, p), conjugate);
    return vector3(r.x, r.y, r.z);
}

quat aboutAxis(const vector3& unitAxis, float angle)
{
    const float s = fmSin(angle * 0.5f);
    return quat(fmCos(angle * 0.5f), unitAxis.x * s, unitAxis.y * s, unitAxis.z * s);
}

// Builds the rows from the axis and the direction perpendicular to it. Axis (0, 1, 0) with from
// (0, 0, 1) gives side (1, 0, 0) and third row (0, 0, 1), the identity frame.
quat circleFrame(const vector3& axis, const vector3& from)
{
    const auto unit = [](const vector3& v) {
        const float length = v.length();
        return length > 0.0f ? v / length : vector3(0.0f, 0.0f, 1.0f);
    };
    const vector3 n = unit(axis);
    const vector3 side = cross(n, unit(from));
    matrix3 frame;
    frame.PutVector3InRow(0, side);
    frame.PutVector3InRow(1, n);
    frame.PutVector3InRow(2, cross(side, n));
    return quat::FromMatrix3(frame);
}

}  // namespace AttackStyleMath
