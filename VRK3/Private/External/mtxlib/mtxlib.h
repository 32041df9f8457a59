// Small matrix routines.
#pragma once

// A 4 x 4 matrix of floats stored column by column: element (row r, column k) at m[4k + r].
struct matrix44 {
    float m[16];
    float& at(int row, int column) { return m[4 * column + row]; }
    float at(int row, int column) const { return m[4 * column + row]; }
};

// Rotation by `radians` about the axis 'x', 'y' or 'z' (either case). For any other letter the
// result is the identity.
matrix44 RotateRadMatrix44(char axis, float radians);
