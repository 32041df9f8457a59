/*
 * Blends, weighs and clamps vectors, with the two modifying methods returning the vector itself
 * for chaining.
 */
#include "Source/Mathlib/vector4.h"

vector4& vector4::VectorsBlend(const vector4& a, const vector4& b, float t)
{
    // Each component is read before it is overwritten, so a or b may be this vector.
    const float u = 1.0f - t;
    x = b.x * t + a.x * u;
    y = b.y * t + a.y * u;
    z = b.z * t + a.z * u;
    w = b.w * t + a.w * u;
    return *this;
}

float vector4::YValue() const
{
    return 0.299f * x + 0.587f * y + 0.114f * z;
}

vector4& vector4::ClampComponents(float min, float max)
{
    for (int i = 0; i < 4; ++i) {
        float& c = (*this)[i];
        if (c > max)
            c = max;
        if (c < min)
            c = min;
    }
    return *this;
}
