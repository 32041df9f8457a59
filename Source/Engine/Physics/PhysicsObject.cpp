/*
 * Converts body orientations between 3x3 matrices and quaternions. The two functions are inverses
 * for a rotation matrix and a unit quaternion, apart from rounding and the quaternion's overall
 * sign.
 */
#include "Source/Engine/Physics/PhysicsObject.h"

#include <cmath>

quat physQuatFromCoordSys(const matrix3& mat)
{
    auto m = [&mat](int r, int c) { return mat.m[3 * r + c]; };
    const float t = m(0, 0) + m(1, 1) + m(2, 2);
    if (t > 0.0f) {
        const float root = std::sqrt(t + 1.0f);
        const float s = 0.5f / root;
        return quat(root / 2.0f, (m(1, 2) - m(2, 1)) * s, (m(2, 0) - m(0, 2)) * s, (m(0, 1) - m(1, 0)) * s);
    }
    int i = 0;
    if (m(1, 1) > m(0, 0))
        i = 1;
    if (m(2, 2) > m(i, i))
        i = 2;
    const int j = (i + 1) % 3;
    const int k = (j + 1) % 3;
    // A half turn about the first axis has diagonal (1, -1, -1): i is 0, h is 2, and the result is
    // (0, 1, 0, 0).
    float h = std::sqrt(m(i, i) - (m(j, j) + m(k, k)) + 1.0f);
    float v[3];
    v[i] = 0.5f * h;
    if (h != 0.0f)
        h = 0.5f / h;
    const float w = (m(j, k) - m(k, j)) * h;
    v[j] = (m(i, j) + m(j, i)) * h;
    v[k] = (m(i, k) + m(k, i)) * h;
    return quat(w, v[0], v[1], v[2]);
}

matrix3 physCoordSysFromQuat(const quat& q)
{
    const float w = q.w, x = q.x, y = q.y, z = q.z;
    // The signs of the w terms must match physQuatFromCoordSys: here m(1, 2) - m(2, 1) is 4wx.
    return matrix3(1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + w * z), 2.0f * (x * z - w * y),
                   2.0f * (x * y - w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + w * x),
                   2.0f * (x * z + w * y), 2.0f * (y * z - w * x), 1.0f - 2.0f * (x * x + y * y));
}
