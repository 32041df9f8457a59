// A plane n . p = d; a point lies on its inner side when n . p - d <= 0.
#pragma once

#include "Source/Mathlib/vector3.h"

class matrix4;

class Plane3 {
public:
    vector3 normal;
    float d;

    Plane3() : d(0.0f) {}
    Plane3(float nx, float ny, float nz, float d_) : normal(nx, ny, nz), d(d_) {}

    // Signed distance for a unit normal: n . p - d.
    float Distance(const vector3& p) const { return dot(normal, p) - d; }

    // Divides all four components by the length of the normal (a zero normal is not guarded).
    Plane3& normalize();
    // Normal times the 3x3 part of m (as a row vector); distance d - n' . t, t the translation.
    Plane3 operator*(const matrix4& m) const;
    Plane3& operator*=(const matrix4& m);
};
