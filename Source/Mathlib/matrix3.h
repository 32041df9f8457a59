// 3x3 float matrix, row-major: element (r, c) is m[3r + c].
//
// Vectors are rows: a point p is transformed as p * M. Row i of an orientation is the object's
// local axis i in world coordinates.
#pragma once

#include "Source/Mathlib/vector3.h"

class matrix3 {
public:
    float m[9];

    constexpr matrix3() : m{} {}
    constexpr matrix3(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8)
        : m{m0, m1, m2, m3, m4, m5, m6, m7, m8}
    {
    }

    // Defined below the class, made at compile time.
    static const matrix3 zero;
    static const matrix3 ident;

    float& operator[](int i) { return m[i]; }
    float operator[](int i) const { return m[i]; }
    float& operator()(int r, int c) { return m[3 * r + c]; }
    float operator()(int r, int c) const { return m[3 * r + c]; }

    vector3 GetRow(int i) const { return vector3(m[3 * i], m[3 * i + 1], m[3 * i + 2]); }
    vector3 GetCol(int i) const { return vector3(m[i], m[3 + i], m[6 + i]); }
    // Writes v into elements 3i .. 3i + 2 (PutVector3InCol: elements i, 3 + i, 6 + i).
    matrix3& PutVector3InRow(int i, const vector3& v);
    matrix3& PutVector3InCol(int i, const vector3& v);

    // Rotations by a radians (see the element lists in matrix3.cpp).
    matrix3& MakeRotateX(float a);
    matrix3& MakeRotateY(float a);
    matrix3& MakeRotateZ(float a);
    // MakeRotateX(ax) * MakeRotateY(ay) * MakeRotateZ(az).
    matrix3& MakeRotateXYZ(float ax, float ay, float az);
    // Multiplies column c by s[c].
    matrix3& Scale(const vector3& s);
    matrix3& Transpose();
    // Expanded along the first row.
    float determinant() const;
    // In place; a matrix whose determinant is at most 0.001 in magnitude becomes the identity.
    matrix3& invert();
    // Columns right, up, forward: the transpose of the orientation whose local z faces `forward`.
    matrix3& MakeRotationToFace(const vector3& forward, const vector3& up);
};

// Constants, not start-up globals: other files' globals may copy them while the program's globals
// are made, in whatever order the linker gives them.
inline constexpr matrix3 matrix3::zero{};
inline constexpr matrix3 matrix3::ident(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);

// Matrix product, each element summed over k in order.
inline matrix3 operator*(const matrix3& a, const matrix3& b)
{
    matrix3 r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r.m[3 * i + j] = a.m[3 * i] * b.m[j] + a.m[3 * i + 1] * b.m[3 + j] + a.m[3 * i + 2] * b.m[6 + j];
        }
    }
    return r;
}

// Row vector times matrix: result c = p.x * M(0, c) + p.y * M(1, c) + p.z * M(2, c).
inline vector3 operator*(const vector3& p, const matrix3& M)
{
    return vector3(p.x * M.m[0] + p.y * M.m[3] + p.z * M.m[6],
                   p.x * M.m[1] + p.y * M.m[4] + p.z * M.m[7],
                   p.x * M.m[2] + p.y * M.m[5] + p.z * M.m[8]);
}

// Row vector times the transpose of M: p's components along M's rows (world to local for an
// orientation), each a dot product summed x, y, z.
inline vector3 mulTranspose(const vector3& p, const matrix3& M)
{
    return vector3(dot(p, M.GetRow(0)), dot(p, M.GetRow(1)), dot(p, M.GetRow(2)));
}

inline bool operator==(const matrix3& a, const matrix3& b)
{
    for (int i = 0; i < 9; ++i) {
        if (a.m[i] != b.m[i]) return false;
    }
    return true;
}
inline bool operator!=(const matrix3& a, const matrix3& b) { return !(a == b); }
