/*
 * Computes the camera between two ends as x goes from 0 to 1, and the level of a fade over time.
 * makeBlendIn chooses the kind of blend and fills in its ends and starting state. After that,
 * update(x) recomputes the current state from the ends, and getCamera turns that state into a
 * position and a rotation without advancing it. The field of view is not part of getCamera; it is
 * left in fov.
 */
#include "Source/Engine/NIS/BlendTransition.h"

#include <algorithm>
#include <cmath>

#include "Source/Engine/PhysCoordSys.h"

namespace {

matrix3 transposedCopy(matrix3 m)
{
    m.Transpose();
    return m;
}

vector3 lerp(const vector3& a, const vector3& b, float x) { return a + x * (b - a); }

}  // namespace

// Points are row vectors here, so the translation sits in row 3. It is -pos * R because the
// rotation is applied to the point as well: with R the identity and pos (5, 0, 0), row 3 starts
// with -5 and pos itself maps to the origin.
matrix4 MakeCameraMatrix(const vector3& pos, const matrix3& R)
{
    matrix4 m = matrix4::ident;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) m(r, c) = R(r, c);
        m(r, 3) = 0.0f;
    }
    const vector3 t = -pos * R;
    m(3, 0) = t.x;
    m(3, 1) = t.y;
    m(3, 2) = t.z;
    m(3, 3) = 1.0f;
    return m;
}

void BlendTransition::blendFov(float x)
{
    const float c = std::clamp(x, 0.0f, 1.0f);
    fov = fovFrom + (fovTo - fovFrom) * c;
}

// The eye and look point follow x as given, so x = 1.1 carries them a tenth past their ends, while
// blendFov stops at fovTo.
void TwoNodeBlendTransition::update(float x)
{
    blendFov(x);
    eye = eyeFrom + x * (eyeTo - eyeFrom);
    look = lookFrom + x * (lookTo - lookFrom);
}

void TwoNodeBlendTransition::getCamera(vector3& pos, matrix3& orient)
{
    pos = eye;
    matrix3 heading;
    // The heading runs from the look point back to the eye. The transposed result is the rotation
    // getCamera hands out.
    physCreateCoordSysFromHeading(heading, eye - look);
    orient = transposedCopy(heading);
}

// The signs match the matrix built in OneNodeBlendTransition::getCamera, so the two must change
// together. The identity has trace 3, giving s = 2 and w = 1.
quat OneNodeBlendTransition::toQuat(const matrix3& m)
{
    const float trace = m(0, 0) + m(1, 1) + m(2, 2);
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f);
        const float k = 0.5f / s;
        return quat(s * 0.5f, (m(1, 2) - m(2, 1)) * k, (m(2, 0) - m(0, 2)) * k, (m(0, 1) - m(1, 0)) * k);
    }
    // With no positive trace, w may be near zero, so the largest diagonal element picks the
    // divisor. A half turn about x has the diagonal (1, -1, -1), giving s = 4, x = 1 and w = 0.
    if (m(0, 0) >= m(1, 1) && m(0, 0) >= m(2, 2)) {
        const float s = std::sqrt(1.0f + m(0, 0) - m(1, 1) - m(2, 2)) * 2.0f;
        return quat((m(1, 2) - m(2, 1)) / s, 0.25f * s, (m(0, 1) + m(1, 0)) / s, (m(0, 2) + m(2, 0)) / s);
    }
    if (m(1, 1) >= m(2, 2)) {
        const float s = std::sqrt(1.0f + m(1, 1) - m(0, 0) - m(2, 2)) * 2.0f;
        return quat((m(2, 0) - m(0, 2)) / s, (m(0, 1) + m(1, 0)) / s, 0.25f * s, (m(1, 2) + m(2, 1)) / s);
    }
    const float s = std::sqrt(1.0f + m(2, 2) - m(0, 0) - m(1, 1)) * 2.0f;
    return quat((m(0, 1) - m(1, 0)) / s, (m(0, 2) + m(2, 0)) / s, (m(1, 2) + m(2, 1)) / s, 0.25f * s);
}

OneNodeBlendTransition::OneNodeBlendTransition(const vector3& posFrom, const matrix3& oFrom, const vector3& posTo,
                                               const matrix3& oTo)
{
    setEnds(posFrom, oFrom, posTo, oTo);
    position = positionFrom;
    orient = orientFrom;
    const quat& q = orient;
    // The look point lies 10 units from the position against the third column of the matrix
    // getCamera builds; for the identity that is (0, 0, -10) from it.
    look = position - 10.0f * vector3(2.0f * (q.x * q.z - q.w * q.y), 2.0f * (q.y * q.z + q.w * q.x),
                                      1.0f - 2.0f * (q.x * q.x + q.y * q.y));
}

// Changes only the ends; position, orient and look keep their values until the next update.
void OneNodeBlendTransition::setEnds(const vector3& posFrom, const matrix3& oFrom, const vector3& posTo,
                                     const matrix3& oTo)
{
    positionFrom = posFrom;
    positionTo = posTo;
    orientFrom = toQuat(oFrom);
    orientTo = toQuat(oTo);
}

void OneNodeBlendTransition::update(float x)
{
    blendFov(x);
    // Unlike the two-node blend, position and orientation are also held at the ends when x leaves
    // 0 to 1.
    const float c = std::clamp(x, 0.0f, 1.0f);
    position = lerp(positionFrom, positionTo, c);
    orient = quat(orientFrom, orientTo, c);
    const quat& q = orient;
    look = position - 10.0f * vector3(2.0f * (q.x * q.z - q.w * q.y), 2.0f * (q.y * q.z + q.w * q.x),
                                      1.0f - 2.0f * (q.x * q.x + q.y * q.y));
}

void OneNodeBlendTransition::getCamera(vector3& pos, matrix3& m)
{
    pos = position;
    const float w = orient.w, x = orient.x, y = orient.y, z = orient.z;
    m = matrix3(1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + w * z), 2.0f * (x * z - w * y),
                2.0f * (x * y - w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + w * x),
                2.0f * (x * z + w * y), 2.0f * (y * z - w * x), 1.0f - 2.0f * (x * x + y * y));
}

void StaticBlendTransition::getCamera(vector3& pos, matrix3& orient)
{
    pos = position;
    matrix3 heading;
    physCreateCoordSysFromHeading(heading, position - look);
    orient = transposedCopy(heading);
}

std::unique_ptr<BlendTransition> makeBlendIn(const NISGameCamera& game, const vector3& eye, const matrix3& eyeOrient,
                                             float fov, const vector3* target)
{
    if (target) {
        auto blend = std::make_unique<TwoNodeBlendTransition>();
        blend->fovFrom = game.fov;
        blend->fovTo = fov;
        blend->fov = game.fov;
        blend->eyeFrom = game.position;
        blend->eyeTo = eye;
        blend->lookFrom = game.target;
        blend->lookTo = *target;
        // The current values start at the game camera, so getCamera gives a usable view before the
        // first update. eyeOrient is not used on this path.
        blend->eye = blend->eyeFrom;
        blend->look = blend->lookFrom;
        return blend;
    }
    auto blend = std::make_unique<OneNodeBlendTransition>(game.position, game.orientation, eye, eyeOrient);
    blend->fovFrom = game.fov;
    blend->fovTo = fov;
    blend->fov = game.fov;
    return blend;
}

// With a = 2, b = 1, c = 4 and duration 7, the level is 0.5 at e = 1, 1 at 2.5, 0.5 at 5 and 0
// from 7 on. When a is zero, any e from 0 up skips the first branch and its division.
float fadeLevel(float e, float a, float b, float c, float duration)
{
    float fade = 0.0f;
    if (duration > 0.0001f) {
        if (e < a) {
            fade = e / a;
        } else if (e < a + b) {
            fade = 1.0f;
        } else if (e < duration) {
            fade = 1.0f - (e - a - b) / c;
        }
    }
    return fade;
}
