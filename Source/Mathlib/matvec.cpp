/*
 * Builds two perpendiculars to a unit vector by projecting a seed axis off it and taking a cross
 * product.
 */
#include "Source/Mathlib/matvec.h"

#include <cmath>

void mathlibMakePerpendicularVectors(const vector3& v, vector3& a, vector3& b)
{
    // Largest magnitude; the lower index wins a tie.
    int largest = 0;
    float best = std::fabs(v.x);
    if (std::fabs(v.y) > best) {
        largest = 1;
        best = std::fabs(v.y);
    }
    if (std::fabs(v.z) > best) {
        largest = 2;
    }
    // The seed is never v's dominant axis, so the projection cannot cancel it to zero.
    const vector3 seed = largest == 2 ? vector3(1.0f, 0.0f, 0.0f) : vector3(0.0f, 0.0f, 1.0f);
    a = seed - dot(seed, v) * v;
    a.NormalizeToLength(1.0f);
    b = cross(a, v);
}
