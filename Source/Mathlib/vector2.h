// Two-component float vector.
#pragma once

#include <cmath>

// A plain value type: the compound operators change it in place, while the free operators below
// return new vectors.
class vector2 {
public:
    // Indexing counts from x, so y must stay directly after it.
    float x, y;

    vector2() : x(0.0f), y(0.0f) {}
    vector2(float x_, float y_) : x(x_), y(y_) {}

    // i must be 0 or 1, as nothing checks it.
    float& operator[](int i) { return (&x)[i]; }
    float operator[](int i) const { return (&x)[i]; }

    vector2& operator+=(const vector2& o) { x += o.x; y += o.y; return *this; }
    vector2& operator-=(const vector2& o) { x -= o.x; y -= o.y; return *this; }
    vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    // s is not tested; a zero gives infinities or NaN.
    vector2& operator/=(float s) { x /= s; y /= s; return *this; }

    // Comparing squared lengths saves the square root: (3, 4) gives 25 here and 5 from length().
    float lengthSquared() const { return x * x + y * y; }
    float length() const { return std::sqrt(lengthSquared()); }

    // Scales to length `len`; a zero vector becomes (0, len).
    vector2& NormalizeToLength(float len);
};

inline vector2 operator+(const vector2& a, const vector2& b) { return vector2(a.x + b.x, a.y + b.y); }
inline vector2 operator-(const vector2& a, const vector2& b) { return vector2(a.x - b.x, a.y - b.y); }
inline vector2 operator-(const vector2& a) { return vector2(-a.x, -a.y); }
inline vector2 operator*(const vector2& a, float s) { return vector2(a.x * s, a.y * s); }
inline vector2 operator*(float s, const vector2& a) { return vector2(s * a.x, s * a.y); }
inline vector2 operator/(const vector2& a, float s) { return vector2(a.x / s, a.y / s); }
// Exact comparison with no tolerance, so a vector holding a NaN is unequal even to itself.
inline bool operator==(const vector2& a, const vector2& b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(const vector2& a, const vector2& b) { return !(a == b); }
inline float dot(const vector2& a, const vector2& b) { return a.x * b.x + a.y * b.y; }
