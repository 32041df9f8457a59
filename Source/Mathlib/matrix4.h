// 4x4 float matrix, row-major: element (r, c) is m[4r + c]; rows 0 to 2 hold the 3x3 part, row 3
// (elements 12 to 14) the translation, column 3 is 0, 0, 0, 1 in an affine transform.
#pragma once

#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"

class matrix4 {
public:
    float m[16];

    constexpr matrix4() : m{} {}
    constexpr matrix4(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7,
            float m8, float m9, float m10, float m11, float m12, float m13, float m14, float m15)
        : m{m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15}
    {
    }

    // Defined below the class, made at compile time.
    static const matrix4 ident;

    constexpr float& operator[](int i) { return m[i]; }
    constexpr float operator[](int i) const { return m[i]; }
    constexpr float& operator()(int r, int c) { return m[4 * r + c]; }
    constexpr float operator()(int r, int c) const { return m[4 * r + c]; }

    // The first three elements of row i (row 3 is the translation).
    vector3 GetRow(int i) const { return vector3(m[4 * i], m[4 * i + 1], m[4 * i + 2]); }
    // Writes v into elements 4i .. 4i + 2; element 4i + 3 is unchanged.
    matrix4& PutVector3InRow(int i, const vector3& v);

    // Multiplies elements 0 to 11 by s; the translation row is unchanged.
    matrix4& Scale(float s);
    // Multiplies element (r, c) by s[c] for r, c in 0..2.
    matrix4& Scale(const vector3& s);
    matrix4& Transpose();
    // this = invertMatrix(this).
    matrix4& Invert();
};

// A constant, not a start-up global: the globals of other files (the effects' view, the sky's clip
// matrix) copy it while the program's globals are made, in whatever order the linker gives them.
inline constexpr matrix4 matrix4::ident(1.0f, 0.0f, 0.0f, 0.0f,
                                        0.0f, 1.0f, 0.0f, 0.0f,
                                        0.0f, 0.0f, 1.0f, 0.0f,
                                        0.0f, 0.0f, 0.0f, 1.0f);

// Inverse with a fast path for affine matrices (a singular 3x3 part gives the identity);
// anything else goes to invertGeneral.
void invertMatrix(const matrix4& m, matrix4& out);
// Full inverse by 2x2 blocks, without pivoting or a singularity test.
void invertGeneral(const matrix4& m, matrix4& out);

inline matrix4 operator*(const matrix4& a, const matrix4& b)
{
    matrix4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.m[4 * i + j] = a.m[4 * i] * b.m[j] + a.m[4 * i + 1] * b.m[4 + j] +
                             a.m[4 * i + 2] * b.m[8 + j] + a.m[4 * i + 3] * b.m[12 + j];
        }
    }
    return r;
}

// A point as (p, 1) times M: the 3x3 part first, then the translation.
inline vector3 operator*(const vector3& p, const matrix4& M)
{
    return vector3(p.x * M.m[0] + p.y * M.m[4] + p.z * M.m[8] + M.m[12],
                   p.x * M.m[1] + p.y * M.m[5] + p.z * M.m[9] + M.m[13],
                   p.x * M.m[2] + p.y * M.m[6] + p.z * M.m[10] + M.m[14]);
}

inline vector4 operator*(const vector4& p, const matrix4& M)
{
    return vector4(p.x * M.m[0] + p.y * M.m[4] + p.z * M.m[8] + p.w * M.m[12],
                   p.x * M.m[1] + p.y * M.m[5] + p.z * M.m[9] + p.w * M.m[13],
                   p.x * M.m[2] + p.y * M.m[6] + p.z * M.m[10] + p.w * M.m[14],
                   p.x * M.m[3] + p.y * M.m[7] + p.z * M.m[11] + p.w * M.m[15]);
}

// A direction times the 3x3 part only (no translation).
inline vector3 RotateVector(const vector3& v, const matrix4& M)
{
    return vector3(v.x * M.m[0] + v.y * M.m[4] + v.z * M.m[8],
                   v.x * M.m[1] + v.y * M.m[5] + v.z * M.m[9],
                   v.x * M.m[2] + v.y * M.m[6] + v.z * M.m[10]);
}

inline bool operator==(const matrix4& a, const matrix4& b)
{
    for (int i = 0; i < 16; ++i) {
        if (a.m[i] != b.m[i]) return false;
    }
    return true;
}
inline bool operator!=(const matrix4& a, const matrix4& b) { return !(a == b); }
