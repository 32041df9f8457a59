// Four-component float vector; as a colour, x red, y green, z blue, w alpha.
#pragma once

#include <cmath>

class vector4 {
public:
    float x, y, z, w;

    constexpr vector4() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
    constexpr vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    // Defined below the class, made at compile time.
    static const vector4 zero;

    float& operator[](int i) { return (&x)[i]; }
    float operator[](int i) const { return (&x)[i]; }

    vector4& operator+=(const vector4& o) { x += o.x; y += o.y; z += o.z; w += o.w; return *this; }
    vector4& operator-=(const vector4& o) { x -= o.x; y -= o.y; z -= o.z; w -= o.w; return *this; }
    vector4& operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }

    float lengthSquared() const { return x * x + y * y + z * z + w * w; }
    float length() const { return std::sqrt(lengthSquared()); }

    // this = b * t + a * (1 - t), all four components.
    vector4& VectorsBlend(const vector4& a, const vector4& b, float t);
    // Luminance of the colour (alpha unused).
    float YValue() const;
    // Each component first limited to at most `max`, then to at least `min` (so `min` wins when it
    // is the greater).
    vector4& ClampComponents(float min, float max);
};

// A constant, not a start-up global: other files' globals may copy it while the program's globals
// are made, in whatever order the linker gives them.
inline constexpr vector4 vector4::zero(0.0f, 0.0f, 0.0f, 0.0f);

inline vector4 operator+(const vector4& a, const vector4& b) { return vector4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w); }
inline vector4 operator-(const vector4& a, const vector4& b) { return vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); }
inline vector4 operator-(const vector4& a) { return vector4(-a.x, -a.y, -a.z, -a.w); }
inline vector4 operator*(const vector4& a, float s) { return vector4(a.x * s, a.y * s, a.z * s, a.w * s); }
inline vector4 operator*(float s, const vector4& a) { return vector4(s * a.x, s * a.y, s * a.z, s * a.w); }
inline bool operator==(const vector4& a, const vector4& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
inline bool operator!=(const vector4& a, const vector4& b) { return !(a == b); }
inline float dot(const vector4& a, const vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
