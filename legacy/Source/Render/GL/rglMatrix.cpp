// Matrices and the viewport: the stacks live in OpenGL and only the matrix mode and the viewport are
// cached; the generators fill a caller's matrix without touching OpenGL, the multiply-in forms act
// on the stack OpenGL has selected.
#include <cstdint>
#include <cstdio>

#include "Source/Mathlib/fastmath.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Render/GL/rglInternal.h"

namespace {

// The single-precision pi every angle conversion of the renderer uses.
constexpr float kPi = 3.1415927f;

constexpr GLenum MODELVIEW_MATRIX = 0x0BA6, PROJECTION_MATRIX = 0x0BA7, TEXTURE_MATRIX = 0x0BA8;

// Normalised, or (0, 0, 1) for a vector without length, so that degenerate cameras still give a
// matrix OpenGL accepts.
vector3 NormalOrZ(const vector3& v)
{
    const float length = v.length();
    // The negated test also catches a NaN length, which a comparison with zero would let through
    // to the divisions.
    if (!(length > 0.0f))
        return vector3(0.0f, 0.0f, 1.0f);
    return vector3(v.x / length, v.y / length, v.z / length);
}

}  // namespace

GLenum rglMapMatrixMode(MatrixMode mode)
{
    switch (mode) {
    case modelviewMatrix: return rglgl::MODELVIEW;
    case projectionMatrix: return rglgl::PROJECTION;
    case textureMatrix: return rglgl::TEXTURE;
    default: break;
    }
    // Falls back to modelview after reporting the error, so glMatrixMode still receives a mode it
    // accepts.
    rglSetError("mapMatrixMode", "unsupported mode");
    return rglgl::MODELVIEW;
}

// Returns the cached mode so that a caller can put it back later. While a display list is being
// built the cache is neither trusted nor changed: the call is sent each time, and the result is
// still the cached mode.
MatrixMode rglSetMatrixMode(MatrixMode mode)
{
    glState& s = rglState;
    const MatrixMode previous = s.matrixMode;
    if (!s.inList && s.matrixMode == mode)
        return previous;
    // An invalid mode is kept as asked, so that a later equal request is still skipped.
    if (!s.inList)
        s.matrixMode = mode;
    rglGL.glMatrixMode(rglMapMatrixMode(mode));
    return previous;
}

MatrixMode rglGetMatrixMode() { return rglState.matrixMode; }

void rglSetIdentity() { rglGL.glLoadIdentity(); }

void rglSetMatrix(matrix4 const& matrix) { rglGL.glLoadMatrixf(matrix.m); }

// The cached mode picks which stack is read, while the 16 floats come from the driver in column
// order. An unsupported mode reports an error and reads the modelview matrix, the same fallback as
// in rglMapMatrixMode.
void rglGetMatrix(matrix4& out)
{
    GLenum which = MODELVIEW_MATRIX;
    switch (rglState.matrixMode) {
    case modelviewMatrix: which = MODELVIEW_MATRIX; break;
    case projectionMatrix: which = PROJECTION_MATRIX; break;
    case textureMatrix: which = TEXTURE_MATRIX; break;
    default: rglSetError("mapMatrix", "unsupported mode"); break;
    }
    rglGL.glGetFloatv(which, out.m);
}

void rglPushMatrix() { rglGL.glPushMatrix(); }

void rglPopMatrix() { rglGL.glPopMatrix(); }

void rglMultMatrix(matrix4 const& matrix) { rglGL.glMultMatrixf(matrix.m); }

void rglMultTranslate(float x, float y, float z) { rglGL.glTranslatef(x, y, z); }

void rglMultRotation(float angle, float x, float y, float z) { rglGL.glRotatef(angle, x, y, z); }

void rglMultScale(float x, float y, float z) { rglGL.glScalef(x, y, z); }

matrix4& rglGenIdentity(matrix4& out)
{
    out = matrix4::ident;
    return out;
}

// Builds the axis-angle matrix in column order from an angle in degrees; the axis may have any
// length. For 90 degrees about (0, 0, 2), z is 1, s about 1 and c about 0, so m[1] is 1 and m[4]
// is -1, which turns the x axis onto the y axis.
void rglGenRotation(matrix4& out, vector3 const& axis, float angle)
{
    const float length = axis.length();
    // An axis without length names no direction and would divide by zero below, so it means no
    // rotation.
    if (length == 0.0f) {
        out = matrix4::ident;
        return;
    }
    const float radians = angle * kPi / 180.0f;
    const float s = fmSin(radians);
    const float c = fmCos(radians);
    const float x = axis.x / length, y = axis.y / length, z = axis.z / length;
    const float t = 1.0f - c;
    out = matrix4();
    out.m[0] = x * x * t + c;
    out.m[1] = x * y * t + z * s;
    out.m[2] = z * x * t - y * s;
    out.m[4] = x * y * t - z * s;
    out.m[5] = y * y * t + c;
    out.m[6] = y * z * t + x * s;
    out.m[8] = y * s + z * x * t;
    out.m[9] = y * z * t - x * s;
    out.m[10] = z * z * t + c;
    out.m[15] = 1.0f;
}

// Maps the near plane to -1 and the far plane to 1 after the divide by w, which m[11] sets to -z.
// With n = 1 and f = 3, m[10] is -2 and m[14] is -3: z = -1 gives -1 / 1, and z = -3 gives 3 / 3.
void rglGenFrustum(matrix4& out, float l, float r, float b, float t, float n, float f)
{
    // On this error the caller's matrix keeps its former contents.
    if (n <= 0.0f || f <= 0.0f) {
        rglSetError("genFrustum", "invalid frustum");
        return;
    }
    out = matrix4();
    out.m[0] = 2.0f * n / (r - l);
    out.m[5] = 2.0f * n / (t - b);
    out.m[8] = (r + l) / (r - l);
    out.m[9] = (t + b) / (t - b);
    out.m[10] = -(f + n) / (f - n);
    out.m[11] = -1.0f;
    out.m[14] = -(2.0f * f * n) / (f - n);
}

namespace {
// Dividing by 360 instead of 180 halves the angle while converting it to radians. A fovY of 90
// with nearZ 2 and aspect 1.5 gives ymax 2 and xmax 3.
void PerspectiveExtent(float fovY, float aspect, float nearZ, float& xmax, float& ymax)
{
    ymax = fmTan(fovY * kPi / 360.0f) * nearZ;
    xmax = aspect * ymax;
}
}  // namespace

void rglGenPerspective(matrix4& out, float fovY, float aspect, float nearZ, float farZ)
{
    float xmax = 0.0f, ymax = 0.0f;
    PerspectiveExtent(fovY, aspect, nearZ, xmax, ymax);
    rglGenFrustum(out, -xmax, xmax, -ymax, ymax, nearZ, farZ);
}

// The window holds left, right, bottom and top as fractions of the full view, in that order. (0,
// 1, 0, 1) gives the same frustum as rglGenPerspective; with xmax 3, a left of 0.5 and a right of
// 1 become 0 and 3.
void rglGenPerspectiveWindow(matrix4& out, float fovY, float aspect, float nearZ, float farZ, vector4& window)
{
    float xmax = 0.0f, ymax = 0.0f;
    PerspectiveExtent(fovY, aspect, nearZ, xmax, ymax);
    rglGenFrustum(out, 2.0f * xmax * window.x - xmax, 2.0f * xmax * window.y - xmax, 2.0f * ymax * window.z - ymax,
                  2.0f * ymax * window.w - ymax, nearZ, farZ);
}

void rglMultPerspective(float fovY, float aspect, float nearZ, float farZ)
{
    float xmax = 0.0f, ymax = 0.0f;
    PerspectiveExtent(fovY, aspect, nearZ, xmax, ymax);
    rglGL.glFrustum(-xmax, xmax, -ymax, ymax, nearZ, farZ);
}

// Depth is linear here, as w stays 1: with n = 1 and f = 3, m[10] is -1 and m[14] is -2, so z = -1
// gives -1 and z = -3 gives 1.
void rglGenOrthographic(matrix4& out, float l, float r, float b, float t, float n, float f)
{
    out = matrix4();
    out.m[0] = 2.0f / (r - l);
    out.m[5] = 2.0f / (t - b);
    out.m[10] = -2.0f / (f - n);
    out.m[12] = -(r + l) / (r - l);
    out.m[13] = -(t + b) / (t - b);
    out.m[14] = -(f + n) / (f - n);
    out.m[15] = 1.0f;
}

void rglMultOrthographic(float l, float r, float b, float t, float n, float f) { rglGL.glOrtho(l, r, b, t, n, f); }

// The depth range of -1 to 1 keeps flat drawing at z = 0 inside the volume.
void rglMultOrthographic2D(float l, float r, float b, float t) { rglGL.glOrtho(l, r, b, t, -1.0, 1.0); }

// The third axis points along the view direction, whereas rglMultLookAt uses its negative, so the
// two results are not interchangeable. An eye at the origin looking at (0, 0, 5) with up (0, 1, 0)
// gives the identity.
void rglGenLookAt(matrix4& out, vector3 const& eye, vector3 const& centre, vector3 const& up)
{
    const vector3 forward = NormalOrZ(vector3(centre.x - eye.x, centre.y - eye.y, centre.z - eye.z));
    // The side and up axes come from the caller's up as given; only then are they normalised.
    const vector3 side = cross(up, forward);
    const vector3 upward = cross(forward, side);
    const vector3 x = NormalOrZ(side);
    const vector3 y = NormalOrZ(upward);
    out = matrix4();
    out.m[0] = x.x, out.m[4] = x.y, out.m[8] = x.z;
    out.m[1] = y.x, out.m[5] = y.y, out.m[9] = y.z;
    out.m[2] = forward.x, out.m[6] = forward.y, out.m[10] = forward.z;
    out.m[15] = 1.0f;
    out.Invert();
    // The eye's translation acts after the rotation: it is not rotated into the camera's frame.
    out.m[12] -= eye.x;
    out.m[13] -= eye.y;
    out.m[14] -= eye.z;
}

void rglMultLookAt(vector3 const& eye, vector3 const& centre, vector3 const& up)
{
    const vector3 f = NormalOrZ(vector3(centre.x - eye.x, centre.y - eye.y, centre.z - eye.z));
    const vector3 u = NormalOrZ(up);
    // An up vector parallel to the view makes this cross product zero, and NormalOrZ then supplies
    // (0, 0, 1).
    const vector3 s = NormalOrZ(cross(f, u));
    const vector3 v = NormalOrZ(cross(s, f));
    matrix4 view;
    view.m[0] = s.x, view.m[4] = s.y, view.m[8] = s.z;
    view.m[1] = v.x, view.m[5] = v.y, view.m[9] = v.z;
    view.m[2] = -f.x, view.m[6] = -f.y, view.m[10] = -f.z;
    view.m[15] = 1.0f;
    rglGL.glMultMatrixf(view.m);
    // Multiplied in after the rotation, so it acts on vertices first: they are moved relative to
    // the eye, then turned.
    rglGL.glTranslatef(-eye.x, -eye.y, -eye.z);
}

// Sent without comparing against the cache, which is kept only so that rglGetViewport can answer
// without asking OpenGL.
void rglSetViewport(int x, int y, int width, int height)
{
    glState& s = rglState;
    s.viewX = x;
    s.viewY = y;
    s.viewWidth = width;
    s.viewHeight = height;
    rglGL.glViewport(x, y, width, height);
}

void rglGetViewport(int* x, int* y, int* width, int* height)
{
    if (x != nullptr)
        *x = rglState.viewX;
    if (y != nullptr)
        *y = rglState.viewY;
    if (width != nullptr)
        *width = rglState.viewWidth;
    if (height != nullptr)
        *height = rglState.viewHeight;
}
