/*
 * Blends quaternions and converts them to and from rotation matrices laid out for row vectors. The
 * two conversions share one sign convention, so a sign changed in one must change in the other.
 */
#include "Source/Mathlib/quat.h"

#include <cmath>

#include "Source/Mathlib/fastmath.h"
#include "Source/Mathlib/matrix3.h"

quat::quat(const quat& a, const quat& b, float t)
{
    if (t >= 1.0f) {
        *this = b;
        return;
    }
    float cosTheta = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
    float sign = 1.0f;
    // q and -q are the same rotation, so flipping b when the dot product is negative picks the
    // shorter way round.
    if (cosTheta < 0.0f) {
        sign = -1.0f;
        cosTheta = -cosTheta;
    }
    const quat to(sign * b.w, sign * b.x, sign * b.y, sign * b.z);

    float weightA, weightB;
    // Near a cosine of 1 the sine of theta nears zero and k would blow up, so angles under about
    // 12.8 degrees blend linearly. Unit inputs then give a length no lower than about 0.994, at
    // the midpoint.
    if (cosTheta < 0.975f) {
        const float theta = safeACos(cosTheta);
        const float k = 1.0f / fmSin(theta);
        weightA = fmSin((1.0f - t) * theta) * k;
        weightB = fmSin(t * theta) * k;
    } else {
        weightA = 1.0f - t;
        weightB = t;
    }
    w = a.w * weightA + to.w * weightB;
    x = a.x * weightA + to.x * weightB;
    y = a.y * weightA + to.y * weightB;
    z = a.z * weightA + to.z * weightB;
}

void quat::ToMatrix3(matrix3& out) const
{
    out = matrix3(1.0f - 2.0f * (y * y + z * z), 2.0f * x * y + 2.0f * w * z, 2.0f * x * z - 2.0f * w * y,
                  2.0f * x * y - 2.0f * w * z, 1.0f - 2.0f * (x * x + z * z), 2.0f * y * z + 2.0f * w * x,
                  2.0f * x * z + 2.0f * w * y, 2.0f * y * z - 2.0f * w * x, 1.0f - 2.0f * (x * x + y * y));
}

quat quat::FromMatrix3(const matrix3& m)
{
    const float trace = m.m[0] + m.m[4] + m.m[8];
    if (trace > 0.0f) {
        // For a rotation the trace is 4w^2 - 1. A positive trace puts w above 0.5, which keeps the
        // divisor above 2.
        const float w = 0.5f * std::sqrt(trace + 1.0f);
        const float d = 4.0f * w;
        return quat(w, (m.m[5] - m.m[7]) / d, (m.m[6] - m.m[2]) / d, (m.m[1] - m.m[3]) / d);
    }
    // With w small, the largest diagonal element marks the largest of x, y and z, avoiding a tiny
    // divisor. A half turn about x has diagonal 1, -1, -1 and trace -1, giving x = 1 and w = 0.
    if (m.m[0] >= m.m[4] && m.m[0] >= m.m[8]) {
        const float x = 0.5f * std::sqrt(1.0f + m.m[0] - m.m[4] - m.m[8]);
        const float d = 4.0f * x;
        return quat((m.m[5] - m.m[7]) / d, x, (m.m[1] + m.m[3]) / d, (m.m[2] + m.m[6]) / d);
    }
    if (m.m[4] >= m.m[8]) {
        const float y = 0.5f * std::sqrt(1.0f + m.m[4] - m.m[0] - m.m[8]);
        const float d = 4.0f * y;
        return quat((m.m[6] - m.m[2]) / d, (m.m[1] + m.m[3]) / d, y, (m.m[5] + m.m[7]) / d);
    }
    const float z = 0.5f * std::sqrt(1.0f + m.m[8] - m.m[0] - m.m[4]);
    const float d = 4.0f * z;
    return quat((m.m[1] - m.m[3]) / d, (m.m[2] + m.m[6]) / d, (m.m[5] + m.m[7]) / d, z);
}
