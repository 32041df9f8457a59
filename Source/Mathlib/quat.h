// Quaternion, scalar first: (w, x, y, z).
#pragma once

class matrix3;

class quat {
public:
    float w, x, y, z;

    constexpr quat() : w(0.0f), x(0.0f), y(0.0f), z(0.0f) {}
    constexpr quat(float w_, float x_, float y_, float z_) : w(w_), x(x_), y(y_), z(z_) {}
    // Spherical blend from a (t = 0) to b (t = 1) on the shorter arc; linear (and not
    // renormalised) when the two are within a cosine of 0.975; t >= 1 gives b exactly.
    quat(const quat& a, const quat& b, float t);

    // Defined below the class, made at compile time.
    static const quat identity;

    // The rotation matrix of a unit quaternion: rows are the rotated x, y and z axes.
    void ToMatrix3(matrix3& out) const;
    // The quaternion of a rotation matrix (the inverse of ToMatrix3): from the trace when it is
    // positive, else from the largest diagonal element.
    static quat FromMatrix3(const matrix3& m);
};

// A constant, not a start-up global: other files' globals may copy it while the program's globals
// are made, in whatever order the linker gives them.
inline constexpr quat quat::identity(1.0f, 0.0f, 0.0f, 0.0f);

inline bool operator==(const quat& a, const quat& b) { return a.w == b.w && a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool operator!=(const quat& a, const quat& b) { return !(a == b); }
