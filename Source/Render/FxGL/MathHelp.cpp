/*
 * Builds and edits transforms in place on matrices whose rows hold the axes. The translation
 * helpers work on elements 12 to 14, the start of row 3. Each MakeRotate function builds a fresh
 * matrix, which its Matrix4Rotate counterpart multiplies onto the left of an existing one. The two
 * align functions grow a whole basis from one direction, taking each axis through FastNormalise.
 */
#include "Source/Render/FxGL/MathHelp.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace MathHelp {

float FastInvSqrt(float x)
{
    int32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    // Halving the bits halves the exponent, and the subtraction negates it, which gives a first
    // guess for the Newton steps. For x = 4 the guess is about 0.483, then 0.4992, then 0.499998.
    bits = 1597463007 - (bits >> 1);
    float g;
    std::memcpy(&g, &bits, sizeof g);
    g = g * (1.5f - 0.5f * x * g * g);
    g = g * (1.5f - 0.5f * x * g * g);
    return g;
}

vector3 FastNormalise(const vector3& v, const vector3& fallback)
{
    const float squared = v.x * v.x + v.y * v.y + v.z * v.z;
    // Written as a negated test so that a NaN length also takes the fallback, as do components so
    // small that their squares underflow to zero.
    if (!(squared > 0.0f))
        return fallback;
    return v * FastInvSqrt(squared);
}

vector3 GetTranslation(const matrix4& m) { return vector3(m.m[12], m.m[13], m.m[14]); }

void SetTranslation(matrix4& m, const vector3& v)
{
    m.m[12] = v.x;
    m.m[13] = v.y;
    m.m[14] = v.z;
}

void AddTranslation(matrix4& m, const vector3& v)
{
    m.m[12] += v.x;
    m.m[13] += v.y;
    m.m[14] += v.z;
}

void TranslateSelf(matrix4& m, const vector3& v)
{
    // Starting from the identity leaves the translation as the only effect of t.
    matrix4 t = matrix4::ident;
    SetTranslation(t, v);
    m = m * t;
}

vector3 GetXAxis(const matrix3& m) { return m.GetRow(0); }
vector3 GetZAxis(const matrix3& m) { return m.GetRow(2); }
vector3 GetXAxis(const matrix4& m) { return m.GetRow(0); }
vector3 GetYAxis(const matrix4& m) { return m.GetRow(1); }
vector3 GetZAxis(const matrix4& m) { return m.GetRow(2); }

namespace {

void SetAxis(matrix4& m, int row, const vector3& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    m.PutVector3InRow(row, length > 0.0f ? v / length : vector3(0.0f, 0.0f, 1.0f));
}

void MakeRotate(matrix4& m, const matrix3& r)
{
    // The loop writes rows 0 to 2 only, so the identity supplies row 3 and any earlier translation
    // in m is lost.
    m = matrix4::ident;
    for (int row = 0; row < 3; ++row)
        m.PutVector3InRow(row, r.GetRow(row));
}

}  // namespace

void SetXAxis(matrix4& m, const vector3& v) { SetAxis(m, 0, v); }
void SetYAxis(matrix4& m, const vector3& v) { SetAxis(m, 1, v); }
void SetZAxis(matrix4& m, const vector3& v) { SetAxis(m, 2, v); }

void MakeRotateX(matrix4& m, float angle)
{
    matrix3 r;
    r.MakeRotateX(angle);
    MakeRotate(m, r);
}

void MakeRotateY(matrix4& m, float angle)
{
    matrix3 r;
    r.MakeRotateY(angle);
    MakeRotate(m, r);
}

void MakeRotateZ(matrix4& m, float angle)
{
    matrix3 r;
    r.MakeRotateZ(angle);
    MakeRotate(m, r);
}

void Matrix4RotateX(matrix4& m, float angle)
{
    matrix4 r;
    MakeRotateX(r, angle);
    // Row 3 of r is that of the identity, so the product keeps m's translation and turns only its
    // axes.
    m = r * m;
}

void Matrix4RotateY(matrix4& m, float angle)
{
    matrix4 r;
    MakeRotateY(r, angle);
    m = r * m;
}

void Matrix4RotateZ(matrix4& m, float angle)
{
    matrix4 r;
    MakeRotateZ(r, angle);
    m = r * m;
}

void MakeAlignYAxis(matrix3& m, const vector3& v)
{
    const vector3 y = FastNormalise(v, vector3(0.0f, 1.0f, 0.0f));
    m.PutVector3InRow(1, y);
    // The second axis comes from swapping two components of y, which makes it perpendicular. The
    // branch keeps that vector well away from zero length: its square is above 0.81 here and at
    // least 0.19 in the other case. For v = (0, 2, 0), z is (0, 0, 1) and x is (1, 0, 0).
    if (std::fabs(y.y) > 0.9f) {
        const vector3 z = FastNormalise(vector3(0.0f, -y.z, y.y), vector3(0.0f, 0.0f, 1.0f));
        m.PutVector3InRow(2, z);
        m.PutVector3InRow(0, FastNormalise(cross(y, z), vector3(1.0f, 0.0f, 0.0f)));
    } else {
        const vector3 x = FastNormalise(vector3(-y.z, 0.0f, y.x), vector3(1.0f, 0.0f, 0.0f));
        m.PutVector3InRow(0, x);
        m.PutVector3InRow(2, FastNormalise(cross(x, y), vector3(0.0f, 0.0f, 1.0f)));
    }
}

void MakeAlignZAxis(matrix4& m, const vector3& v, const vector3& position)
{
    m = matrix4::ident;
    const vector3 z = FastNormalise(v, vector3(0.0f, 0.0f, 1.0f));
    m.PutVector3InRow(2, z);
    // The same choice as in MakeAlignYAxis, made on z.z. For v = (1, 0, 0) the other branch gives
    // x = (0, 1, 0) and y = (0, 0, 1).
    if (std::fabs(z.z) > 0.9f) {
        const vector3 y = FastNormalise(vector3(0.0f, z.z, -z.y), vector3(0.0f, 1.0f, 0.0f));
        m.PutVector3InRow(1, y);
        m.PutVector3InRow(0, FastNormalise(cross(y, z), vector3(1.0f, 0.0f, 0.0f)));
    } else {
        const vector3 x = FastNormalise(vector3(-z.y, z.x, 0.0f), vector3(1.0f, 0.0f, 0.0f));
        m.PutVector3InRow(0, x);
        m.PutVector3InRow(1, FastNormalise(cross(z, x), vector3(0.0f, 1.0f, 0.0f)));
    }
    SetTranslation(m, position);
}

}  // namespace MathHelp
