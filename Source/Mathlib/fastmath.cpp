/*
 * Forwards each call to the library's float overload, with safeACos alone adjusting its argument
 * first.
 */
#include "Source/Mathlib/fastmath.h"

#include <cmath>

float fmSin(float a) { return std::sin(a); }
float fmCos(float a) { return std::cos(a); }
float fmTan(float a) { return std::tan(a); }
float fmASin(float x) { return std::asin(x); }
float fmACos(float x) { return std::acos(x); }
float fmATan(float x) { return std::atan(x); }
float fmATan2(float y, float x) { return std::atan2(y, x); }
float fmPow(float base, float exponent) { return std::pow(base, exponent); }
float fmLog(float x) { return std::log(x); }

float safeACos(float x)
{
    // Rounding can push the dot product of two unit vectors just past 1, where acos would return
    // NaN. A NaN argument fails both tests and passes through.
    if (x > 1.0f) {
        x = 1.0f;
    } else if (x < -1.0f) {
        x = -1.0f;
    }
    return fmACos(x);
}
