/*
 * Rescales by one common factor; a length that underflows to zero also takes the fixed direction.
 */
#include "Source/Mathlib/vector2.h"

vector2& vector2::NormalizeToLength(float len)
{
    const float current = length();
    if (current == 0.0f) {
        x = 0.0f;
        y = len;
        return *this;
    }
    const float scale = len / current;
    x *= scale;
    y *= scale;
    return *this;
}
