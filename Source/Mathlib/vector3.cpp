/*
 * Rescales, limits and combines vectors in place, returning *this for chaining. The two
 * normalising methods differ on zero input, so they are not interchangeable.
 */
#include "Source/Mathlib/vector3.h"

vector3& vector3::normalize()
{
    const float len = length();
    const float scale = len > 0.0f ? 1.0f / len : 0.0f;
    x *= scale;
    y *= scale;
    z *= scale;
    return *this;
}

vector3& vector3::NormalizeToLength(float len)
{
    const float current = length();
    if (current == 0.0f) {
        x = 0.0f;
        y = 0.0f;
        z = len;
        return *this;
    }
    const float scale = len / current;
    x *= scale;
    y *= scale;
    z *= scale;
    return *this;
}

vector3& vector3::ClampMagnitudeMax(float max)
{
    if (length() > max) {
        NormalizeToLength(max);
    }
    return *this;
}

vector3& vector3::minimum(const vector3& o)
{
    // Folding points through minimum and maximum yields the corners of their bounding box; a NaN
    // in o is ignored.
    if (o.x < x) x = o.x;
    if (o.y < y) y = o.y;
    if (o.z < z) z = o.z;
    return *this;
}

vector3& vector3::maximum(const vector3& o)
{
    if (o.x > x) x = o.x;
    if (o.y > y) y = o.y;
    if (o.z > z) z = o.z;
    return *this;
}

vector3& vector3::VectorsBlend(const vector3& a, const vector3& b, float t)
{
    // t is not clamped, so values outside 0 to 1 extrapolate. Each component is read before it is
    // written, so a or b may be this vector.
    const float u = 1.0f - t;
    x = b.x * t + a.x * u;
    y = b.y * t + a.y * u;
    z = b.z * t + a.z * u;
    return *this;
}
