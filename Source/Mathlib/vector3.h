// Three-component float vector: points, directions, extents.
#pragma once

#include <cmath>

class vector3 {
public:
    float x, y, z;

    constexpr vector3() : x(0.0f), y(0.0f), z(0.0f) {}
    constexpr vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    // Defined below the class, made at compile time.
    static const vector3 zero;

    float& operator[](int i) { return (&x)[i]; }
    float operator[](int i) const { return (&x)[i]; }

    vector3& operator+=(const vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    vector3& operator-=(const vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }

    float lengthSquared() const { return x * x + y * y + z * z; }
    float length() const { return std::sqrt(lengthSquared()); }

    // Each component times (1 / length); a zero vector stays zero.
    vector3& normalize();
    // Scales to length `len`; a zero vector becomes (0, 0, len).
    vector3& NormalizeToLength(float len);
    // NormalizeToLength(max) when the length is strictly greater than max.
    vector3& ClampMagnitudeMax(float max);
    // Per component, takes o's component where it is smaller (greater).
    vector3& minimum(const vector3& o);
    vector3& maximum(const vector3& o);
    // this = b * t + a * (1 - t), per component.
    vector3& VectorsBlend(const vector3& a, const vector3& b, float t);
};

// A constant, not a start-up global: other files' globals may copy it while the program's globals
// are made, in whatever order the linker gives them.
inline constexpr vector3 vector3::zero(0.0f, 0.0f, 0.0f);

inline vector3 operator+(const vector3& a, const vector3& b) { return vector3(a.x + b.x, a.y + b.y, a.z + b.z); }
inline vector3 operator-(const vector3& a, const vector3& b) { return vector3(a.x - b.x, a.y - b.y, a.z - b.z); }
inline vector3 operator-(const vector3& a) { return vector3(-a.x, -a.y, -a.z); }
inline vector3 operator*(const vector3& a, float s) { return vector3(a.x * s, a.y * s, a.z * s); }
inline vector3 operator*(float s, const vector3& a) { return vector3(s * a.x, s * a.y, s * a.z); }
inline vector3 operator/(const vector3& a, float s) { return vector3(a.x / s, a.y / s, a.z / s); }
inline bool operator==(const vector3& a, const vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool operator!=(const vector3& a, const vector3& b) { return !(a == b); }

inline float dot(const vector3& a, const vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Right-handed cross product.
inline vector3 cross(const vector3& a, const vector3& b)
{
    return vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
