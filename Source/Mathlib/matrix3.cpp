/*
 * Fills, scales, transposes and inverts 3x3 matrices in place, the changing methods returning
 * *this so that calls can be chained. Vectors multiply from the left as rows, so the left factor
 * of a product acts first. The rotation makers replace the whole matrix, while Scale works on what
 * is already there.
 */
#include "Source/Mathlib/matrix3.h"

#include "Source/Mathlib/fastmath.h"

#include <cmath>
#include <utility>

matrix3& matrix3::PutVector3InRow(int i, const vector3& v)
{
    m[3 * i] = v.x;
    m[3 * i + 1] = v.y;
    m[3 * i + 2] = v.z;
    return *this;
}

matrix3& matrix3::PutVector3InCol(int i, const vector3& v)
{
    m[i] = v.x;
    m[3 + i] = v.y;
    m[6 + i] = v.z;
    return *this;
}

matrix3& matrix3::MakeRotateX(float a)
{
    // Row 1 is where the y axis lands, (0, c, -s), so a positive quarter turn takes +y to -z.
    const float c = fmCos(a);
    const float s = fmSin(a);
    *this = matrix3(1.0f, 0.0f, 0.0f,
                    0.0f, c, -s,
                    0.0f, s, c);
    return *this;
}

matrix3& matrix3::MakeRotateY(float a)
{
    // Here a positive quarter turn takes +x to +z.
    const float c = fmCos(a);
    const float s = fmSin(a);
    *this = matrix3(c, 0.0f, s,
                    0.0f, 1.0f, 0.0f,
                    -s, 0.0f, c);
    return *this;
}

matrix3& matrix3::MakeRotateZ(float a)
{
    // Here a positive quarter turn takes +x to -y.
    const float c = fmCos(a);
    const float s = fmSin(a);
    *this = matrix3(c, -s, 0.0f,
                    s, c, 0.0f,
                    0.0f, 0.0f, 1.0f);
    return *this;
}

matrix3& matrix3::MakeRotateXYZ(float ax, float ay, float az)
{
    // With row vectors the turn about x is applied first, then y, then z; reordering the product
    // gives a different orientation.
    matrix3 rx, ry, rz;
    rx.MakeRotateX(ax);
    ry.MakeRotateY(ay);
    rz.MakeRotateZ(az);
    *this = (rx * ry) * rz;
    return *this;
}

matrix3& matrix3::Scale(const vector3& s)
{
    // Scaling columns stretches the result of p * M along the output axes, so the scale acts after
    // the matrix.
    for (int r = 0; r < 3; ++r) {
        m[3 * r] *= s.x;
        m[3 * r + 1] *= s.y;
        m[3 * r + 2] *= s.z;
    }
    return *this;
}

matrix3& matrix3::Transpose()
{
    // Swapping the three pairs across the diagonal is also the inverse when the matrix is a pure
    // rotation.
    std::swap(m[1], m[3]);
    std::swap(m[2], m[6]);
    std::swap(m[5], m[7]);
    return *this;
}

float matrix3::determinant() const
{
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) + m[2] * (m[3] * m[7] - m[4] * m[6]);
}

matrix3& matrix3::invert()
{
    // These are unsigned minors of the first row; the minus on c01 supplies its cofactor sign.
    const float c00 = m[4] * m[8] - m[5] * m[7];
    const float c01 = m[3] * m[8] - m[5] * m[6];
    const float c02 = m[3] * m[7] - m[4] * m[6];
    // A uniform scale of 0.05 has determinant 0.000125, so it takes the identity branch below.
    const float det = m[0] * c00 - m[1] * c01 + m[2] * c02;
    // An absolute threshold: a uniformly small matrix counts as singular too.
    if (std::fabs(det) <= 0.001f) {
        *this = ident;
        return *this;
    }
    const float inv = 1.0f / det;
    // The elements are overwritten one by one while later ones still need the old values, hence
    // the copy.
    const matrix3 a = *this;
    m[0] = c00 * inv;
    m[1] = (a.m[2] * a.m[7] - a.m[1] * a.m[8]) * inv;
    m[2] = (a.m[1] * a.m[5] - a.m[2] * a.m[4]) * inv;
    m[3] = (a.m[5] * a.m[6] - a.m[3] * a.m[8]) * inv;
    m[4] = (a.m[0] * a.m[8] - a.m[2] * a.m[6]) * inv;
    m[5] = (a.m[2] * a.m[3] - a.m[0] * a.m[5]) * inv;
    m[6] = c02 * inv;
    m[7] = (a.m[1] * a.m[6] - a.m[0] * a.m[7]) * inv;
    m[8] = (a.m[0] * a.m[4] - a.m[1] * a.m[3]) * inv;
    return *this;
}

matrix3& matrix3::MakeRotationToFace(const vector3& forward, const vector3& up)
{
    vector3 f = forward;
    f.NormalizeToLength(1.0f);
    // Removing the part of up along f makes the two perpendicular, so up need not be exact but
    // must not be parallel to forward. With up = y and forward = z, the cross product below gives
    // r = x.
    vector3 u = up - dot(up, f) * f;
    u.NormalizeToLength(1.0f);
    const vector3 r = cross(u, f);
    PutVector3InCol(0, r);
    PutVector3InCol(1, u);
    PutVector3InCol(2, f);
    return *this;
}
