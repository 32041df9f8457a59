/*
 * Edits and inverts 4x4 matrices that act on row vectors. Invert copies its matrix and calls
 * invertMatrix, which tests column 3 and either inverts the 3x3 part by cofactors and derives the
 * translation, or hands over to invertGeneral. That one splits the matrix into four 2x2 blocks and
 * combines their products. Both inverses build the result in a local matrix before writing it out.
 */
#include "Source/Mathlib/matrix4.h"

#include <utility>

matrix4& matrix4::PutVector3InRow(int i, const vector3& v)
{
    m[4 * i] = v.x;
    m[4 * i + 1] = v.y;
    m[4 * i + 2] = v.z;
    return *this;
}

matrix4& matrix4::Scale(float s)
{
    // The twelve elements include column 3 of rows 0 to 2, which is zero in an affine matrix and
    // so stays zero.
    for (int i = 0; i < 12; ++i) {
        m[i] *= s;
    }
    return *this;
}

matrix4& matrix4::Scale(const vector3& s)
{
    for (int r = 0; r < 3; ++r) {
        m[4 * r] *= s.x;
        m[4 * r + 1] *= s.y;
        m[4 * r + 2] *= s.z;
    }
    return *this;
}

matrix4& matrix4::Transpose()
{
    for (int r = 0; r < 4; ++r) {
        // Starting at r + 1 visits each pair once; a full inner loop would swap every pair back.
        for (int c = r + 1; c < 4; ++c) {
            std::swap(m[4 * r + c], m[4 * c + r]);
        }
    }
    return *this;
}

matrix4& matrix4::Invert()
{
    const matrix4 source = *this;
    invertMatrix(source, *this);
    return *this;
}

void invertMatrix(const matrix4& a, matrix4& out)
{
    // The comparison is exact, so a projection matrix, or an affine one with rounding error in
    // column 3, takes the general path.
    if (a.m[3] != 0.0f || a.m[7] != 0.0f || a.m[11] != 0.0f || a.m[15] != 1.0f) {
        invertGeneral(a, out);
        return;
    }
    const float* m = a.m;
    const float c00 = m[5] * m[10] - m[6] * m[9];
    const float c01 = m[4] * m[10] - m[6] * m[8];
    const float c02 = m[4] * m[9] - m[5] * m[8];
    const float det = m[0] * c00 - m[1] * c01 + m[2] * c02;
    // Only an exact zero counts as singular here, unlike the threshold in matrix3::invert, so very
    // small scales are still inverted.
    if (det == 0.0f) {
        out = matrix4::ident;
        return;
    }
    const float inv = 1.0f / det;
    // Filling r first lets out be the same object as a, since a is still being read.
    matrix4 r;
    r.m[0] = c00 * inv;
    r.m[1] = (m[2] * m[9] - m[1] * m[10]) * inv;
    r.m[2] = (m[1] * m[6] - m[2] * m[5]) * inv;
    r.m[4] = (m[6] * m[8] - m[4] * m[10]) * inv;
    r.m[5] = (m[0] * m[10] - m[2] * m[8]) * inv;
    r.m[6] = (m[2] * m[4] - m[0] * m[6]) * inv;
    r.m[8] = c02 * inv;
    r.m[9] = (m[1] * m[8] - m[0] * m[9]) * inv;
    r.m[10] = (m[0] * m[5] - m[1] * m[4]) * inv;
    // Translation row: -t * R^-1 as a row-vector product.
    const float tx = m[12], ty = m[13], tz = m[14];
    // Solving p' = p * R + t for p gives p' * R^-1 - t * R^-1. A scale of 2 with translation 6 on
    // x inverts to scale 0.5 and translation -3.
    r.m[12] = -(tx * r.m[0] + ty * r.m[4] + tz * r.m[8]);
    r.m[13] = -(tx * r.m[1] + ty * r.m[5] + tz * r.m[9]);
    r.m[14] = -(tx * r.m[2] + ty * r.m[6] + tz * r.m[10]);
    r.m[3] = 0.0f;
    r.m[7] = 0.0f;
    r.m[11] = 0.0f;
    r.m[15] = 1.0f;
    out = r;
}

namespace {

// 2x2 blocks as {a, b, c, d} = [[a, b], [c, d]].
struct Block2 {
    float a, b, c, d;
};

// The order of the factors matters in the block formulas below, as matrix products do not commute.
Block2 Mul(const Block2& x, const Block2& y)
{
    return {x.a * y.a + x.b * y.c, x.a * y.b + x.b * y.d, x.c * y.a + x.d * y.c, x.c * y.b + x.d * y.d};
}

Block2 Sub(const Block2& x, const Block2& y) { return {x.a - y.a, x.b - y.b, x.c - y.c, x.d - y.d}; }
Block2 Neg(const Block2& x) { return {-x.a, -x.b, -x.c, -x.d}; }

// No singularity test: a zero determinant yields non-finite elements.
Block2 Inverse(const Block2& x)
{
    const float inv = 1.0f / (x.a * x.d - x.b * x.c);
    return {x.d * inv, -x.b * inv, -x.c * inv, x.a * inv};
}

}  // namespace

void invertGeneral(const matrix4& mat, matrix4& out)
{
    const float* m = mat.m;
    // The matrix is read as [[A, B], [C, D]], each block taking two columns of two rows.
    const Block2 A{m[0], m[1], m[4], m[5]};
    const Block2 B{m[2], m[3], m[6], m[7]};
    const Block2 C{m[8], m[9], m[12], m[13]};
    const Block2 D{m[10], m[11], m[14], m[15]};

    // Everything below builds on A^-1, so the upper-left 2x2 block must be invertible itself, not
    // just the whole matrix.
    const Block2 Ai = Inverse(A);
    const Block2 CAi = Mul(C, Ai);
    const Block2 AiB = Mul(Ai, B);
    // Schur complement of A.
    const Block2 Si = Inverse(Sub(D, Mul(CAi, B)));
    const Block2 outB = Neg(Mul(AiB, Si));
    const Block2 outC = Neg(Mul(Si, CAi));
    // outB already carries a minus sign, so subtracting its product gives the required A^-1 + A^-1
    // * B * Si * C * A^-1.
    const Block2 outA = Sub(Ai, Mul(outB, CAi));

    matrix4 r(outA.a, outA.b, outB.a, outB.b,
              outA.c, outA.d, outB.c, outB.d,
              outC.a, outC.b, Si.a, Si.b,
              outC.c, outC.d, Si.c, Si.d);
    out = r;
}
