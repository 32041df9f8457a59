// Small vector and matrix routines.
#pragma once

// The vectors live in a namespace of their own: the engine's maths library has classes of the same
// names, and both are linked into one program.
namespace mtxlib {

struct vector3 {
    float x;
    float y;
    float z;
    // Scales to length 1 (each component times 1 / length); a zero vector stays zero.
    void normalize();
};

struct vector4 {
    float x;
    float y;
    float z;
    float w;
};

}  // namespace mtxlib

// A 4 x 4 matrix of floats stored column by column: element (row r, column k) at m[4k + r].
struct matrix44 {
    float m[16];
    float& at(int row, int column) { return m[4 * column + row]; }
    float at(int row, int column) const { return m[4 * column + row]; }
};

// Rotation by `radians` about the axis 'x', 'y' or 'z' (either case). For any other letter the
// result is the identity.
matrix44 RotateRadMatrix44(char axis, float radians);

namespace mtxlib {

// The matrix times a column vector: x * column 0 + y * column 1 + z * column 2 + w * column 3.
vector4 operator*(const matrix44& m, const vector4& v);

// The angle of (-v.x, -v.z) in the x-z plane, from +x towards +z, in [0, 2 pi); a vector with a
// zero x or z after normalising yields 0.
float GetXZAngle(vector3 v);

}  // namespace mtxlib
