/*
 * Provides axis rotations, vector normalizing, a matrix-vector product and a heading angle in the
 * XZ plane, all as plain arithmetic without shared state.
 */
#include "VRK3/Private/External/mtxlib/mtxlib.h"

#include <cmath>

// Starts from identity and overwrites the four entries of the turning plane, so an unknown axis
// letter returns identity.
matrix44 RotateRadMatrix44(char axis, float radians)
{
    matrix44 r{};
    for (int i = 0; i < 4; ++i)
        r.at(i, i) = 1.0f;
    const float s = static_cast<float>(std::sin(static_cast<double>(radians)));
    const float c = static_cast<float>(std::cos(static_cast<double>(radians)));
    switch (axis) {
    case 'x':
    case 'X':
        r.at(1, 1) = c;
        r.at(1, 2) = -s;
        r.at(2, 1) = s;
        r.at(2, 2) = c;
        break;
    case 'y':
    case 'Y':
        r.at(0, 0) = c;
        r.at(0, 2) = s;
        r.at(2, 0) = -s;
        r.at(2, 2) = c;
        break;
    case 'z':
    case 'Z':
        r.at(0, 0) = c;
        r.at(0, 1) = -s;
        r.at(1, 0) = s;
        r.at(1, 1) = c;
        break;
    default:
        break;
    }
    return r;
}

namespace mtxlib {

void vector3::normalize()
{
    const float length = std::sqrt(x * x + y * y + z * z);
    // A zero vector stays zero instead of being divided by 0.
    const float scale = length > 0.0f ? 1.0f / length : 0.0f;
    x *= scale;
    y *= scale;
    z *= scale;
}

// Each component of v scales four consecutive elements of m, so (0, 0, 0, 1) returns m[12] to
// m[15].
vector4 operator*(const matrix44& m, const vector4& v)
{
    vector4 r;
    r.x = v.x * m.m[0] + v.y * m.m[4] + v.z * m.m[8] + v.w * m.m[12];
    r.y = v.x * m.m[1] + v.y * m.m[5] + v.z * m.m[9] + v.w * m.m[13];
    r.z = v.x * m.m[2] + v.y * m.m[6] + v.z * m.m[10] + v.w * m.m[14];
    r.w = v.x * m.m[3] + v.y * m.m[7] + v.z * m.m[11] + v.w * m.m[15];
    return r;
}

// Angle of the reversed direction (-x, -z), from +x towards +z, in radians from 0 up to a full
// turn. For x = 1, z = 1 the quadrant is 3 and t is 1, so 0.785 + 3.142 gives 3.927.
float GetXZAngle(vector3 v)
{
    // The quadrant is taken before the flip.
    int quadrant;
    if (v.x > 0.0f)
        quadrant = v.z > 0.0f ? 3 : 2;
    else
        quadrant = v.z > 0.0f ? 4 : 1;
    v.x = -v.x;
    v.z = -v.z;
    v.normalize();
    if (v.x == 0.0f || v.z == 0.0f)
        return 0.0f;
    const float t = v.z / v.x;
    double angle = std::atan(static_cast<double>(t));
    // atan covers only half a turn: a negative flipped x needs half a turn more, and quadrant 4,
    // where atan is negative, a whole one.
    if (quadrant == 2 || quadrant == 3)
        angle += 3.141592654;
    else if (quadrant == 4)
        angle += 6.283185308;
    return static_cast<float>(angle);
}

}  // namespace mtxlib
