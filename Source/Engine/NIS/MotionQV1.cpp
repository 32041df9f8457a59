/*
 * Plays cinematic motion stored as six spline channels per path, three for place and three for
 * angles, for object followers and cameras. Attaching a record starts the channels. Each step then
 * samples them, builds a matrix from the angles, converts matrix and position to the engine's axes
 * and scale, and applies the cinematic's origin frame. Followers place a game object and derive
 * its velocity from the distance moved; cameras move a point they own, whose interpolated
 * transform supplies the drawn eye and target. The debug polyline samples the same channels that
 * playback uses, so it has to put their times back afterwards.
 */
#include "Source/Engine/NIS/MotionQV1.h"

#include <cctype>
#include <cstdio>

#include "Source/Engine/Ent.h"
#include "Source/Engine/EntRigidBody.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Mathlib/fastmath.h"
#include "Source/Render/GL/DebugRender.h"

namespace {

// The loop ends with the shorter string, so the last test is true only when both ended together:
// "ship" and "Shipyard" compare a terminator with 'y' and differ. The unsigned char casts keep
// negative characters out of tolower, where they are undefined.
bool sameNoCaseQV1(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b) {
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
    }
    return *a == *b;
}

matrix3 aboutVector(const vector3& axis, float angle)
{
    matrix3 m;
    nisRotateAboutVector(m.m, &axis, angle);
    return m;
}

// All six channels get the same times and shape arrays, so a key lies at the same time in each of
// them. Every channel array must hold keyCount values.
void startChannels(splinecurve (&channels)[6], NISQV1Keys& keys)
{
    for (int i = 0; i < 6; ++i) {
        bsCurveStartPrealloced(&channels[i], int32_t(keys.keyCount), keys.channels[i].data(), keys.times.data(),
                               keys.shape.data());
    }
}

// Channel 0 at t, then 1 to 5 when it has not ended: (a, b, c) and the angles.
bool sampleChannels(splinecurve (&channels)[6], float t, vector3& abc, vector3& angles)
{
    abc.x = bsCurveEvaluate(&channels[0], t);
    // On an end, abc.x holds the end marker and the rest is untouched, so callers must not use the
    // outputs after false.
    if (abc.x == kSplineEnded) return false;
    abc.y = bsCurveEvaluate(&channels[1], t);
    abc.z = bsCurveEvaluate(&channels[2], t);
    angles.x = bsCurveEvaluate(&channels[3], t);
    angles.y = bsCurveEvaluate(&channels[4], t);
    angles.z = bsCurveEvaluate(&channels[5], t);
    return true;
}

// The debug polyline shared by both classes: samples from 0 to the last key time, each joined to
// the one before by a white debug line, then every channel back at the time it held, so that
// drawing does not disturb playback.
void samplePolyline(splinecurve (&channels)[6], const NISQV1Keys* keys, int n, uint32_t& count,
                    std::unique_ptr<vector4[]>& samples, const vector3& origin, const matrix3& originOrient)
{
    if (n < 2) return;
    if (uint32_t(n) != count) {
        // One more sample than segments: with a last key at 10 and n = 4 the step is 2.5, giving
        // points at 0, 2.5, 5, 7.5 and 10.
        samples.reset(new vector4[size_t(n) + 1]);
        count = uint32_t(n);
    }
    if (!keys || keys->keyCount < 2) return;
    float held[6];
    for (int i = 0; i < 6; ++i) held[i] = channels[i].time;
    const float T = keys->times[keys->keyCount - 1];
    if (T >= 0.0f) {
        const float step = T / float(n);
        int index = 0;
        // The index bound protects the array when rounding in the summed t would let one more
        // sample through.
        for (float t = 0.0f; t <= T && index <= n; t += step, ++index) {
            vector3 abc, angles;
            if (!sampleChannels(channels, t, abc, angles)) break;
            const vector3 p = nisPositionQV1ToQV2(abc.x, abc.y, abc.z) * originOrient + origin;
            samples[size_t(index)] = vector4(p.x, p.y, p.z, 1.0f);
            if (index > 0) {
                const vector4& from = samples[size_t(index) - 1];
                DebugRender::Line line;
                line.start = vector3(from.x, from.y, from.z);
                line.end = p;
                line.colour = vector4(1.0f, 1.0f, 1.0f, 1.0f);
                DebugRender::Draw(line);
            }
            // When the last key is at time 0, t would never advance; the first sample is enough.
            if (step <= 0.0f) break;
        }
    }
    for (int i = 0; i < 6; ++i) bsCurveEvaluate(&channels[i], held[i]);
}

}  // namespace

// Fills nine floats, row by row, for row vectors. The axis must have unit length, as it is not
// normalized here. A quarter turn about z gives the rows (0, 1, 0), (-1, 0, 0), (0, 0, 1), so x
// goes to y.
void nisRotateAboutVector(float* m, const vector3* axis, float angle)
{
    const double s = double(fmSin(angle));
    const double c = double(fmCos(angle));
    const double t = 1.0 - c;
    const double x = axis->x, y = axis->y, z = axis->z;
    m[0] = float(x * x * t + c);
    m[1] = float(x * y * t + z * s);
    m[2] = float(x * z * t - y * s);
    m[3] = float(x * y * t - z * s);
    m[4] = float(y * y * t + c);
    m[5] = float(y * z * t + x * s);
    m[6] = float(x * z * t + y * s);
    m[7] = float(y * z * t - x * s);
    m[8] = float(z * z * t + c);
}

// Each turn is multiplied on the right, and the second and third take their axis from a row of the
// matrix as turned so far, so they go about the object's own axes. Reordering the lines changes
// the result. The rows stay unit length, as the rotation helper requires.
void nisShipEulerToMatrix(matrix3* m, const vector3* angles)
{
    matrix3 M(0.0f, 0.0f, 1.0f, -1.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f);
    M = M * aboutVector(vector3(0.0f, 0.0f, 1.0f), -angles->x);
    M = M * aboutVector(M.GetRow(2), angles->y);
    M = M * aboutVector(M.GetRow(1), -angles->z);
    *m = M;
}

namespace {
// The columns are rearranged to change the outer axes, and R on the left then reassigns the
// object's own axes. Negating one column offsets the swap of the other two; without it the frame
// would be mirrored.
void convert(matrix3* m, const matrix3& R)
{
    matrix3 swapped;
    swapped.PutVector3InCol(0, -m->GetCol(0));
    swapped.PutVector3InCol(1, m->GetCol(2));
    swapped.PutVector3InCol(2, m->GetCol(1));
    *m = R * swapped;
}
}  // namespace

// With all angles zero, nisShipEulerToMatrix followed by this gives the rows (-1, 0, 0), (0, 1,
// 0), (0, 0, -1), a half turn about y.
void nisCoordinatesQV1ToQV2Object(matrix3* m)
{
    convert(m, matrix3(0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f));
}

void nisCoordinatesQV1ToQV2Camera(matrix3* m)
{
    convert(m, matrix3(0.0f, 0.0f, -1.0f, 1.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f));
}

// The first and third components trade places as all are scaled: (10, 20, 30) becomes (10.5, 7,
// 3.5).
vector3 nisPositionQV1ToQV2(float a, float b, float c) { return vector3(0.35f * c, 0.35f * b, 0.35f * a); }

// ---- MotionFollowerQV1 ----

void MotionFollowerQV1::attachToMotionPath(NISQV1ObjectPath* record)
{
    m_path = record;
    if (!record) return;
    m_followerName = record->name;
    // Instance 2 of "scout" becomes "scout2"; instance 0 leaves the bare name.
    if (record->instance > 0) m_followerName += std::to_string(record->instance);
    m_name = m_followerName;
    startChannels(m_channels, record->keys);
}

void MotionFollowerQV1::start()
{
    if (m_path) {
        // The centre-ship mark shares the type field, so it has to be masked off before the value
        // is used as an EntType.
        m_type = static_cast<EntType>(m_path->type & ~NISQV1ObjectPath::kCentreShipBit);
        m_entName = m_path->name;
        m_instance = m_path->instance;
    }
    MotionFollowerBase::start();
    if (m_type == EntType::Ship) maybeTransfer();
}

// Past the end of the curves this reports the origin and identity, whereas update leaves the
// object where it last stood.
void MotionFollowerQV1::evaluateCurves(float t, vector3& pos, matrix3& orient)
{
    vector3 abc, angles;
    if (!sampleChannels(m_channels, t, abc, angles)) {
        pos = vector3::zero;
        orient = matrix3::ident;
        return;
    }
    nisShipEulerToMatrix(&orient, &angles);
    nisCoordinatesQV1ToQV2Object(&orient);
    pos = nisPositionQV1ToQV2(abc.x, abc.y, abc.z);
}

void MotionFollowerQV1::update(float t, const vector3& origin, const matrix3& originOrient)
{
    Ent* ent = getEnt();
    if (!ent) return;
    // Read before placeObject moves the object, since the velocity comes from the difference
    // between the two places.
    const vector3 old = ent->getPosition();
    vector3 abc, angles;
    if (!sampleChannels(m_channels, t, abc, angles)) return;
    matrix3 orient;
    nisShipEulerToMatrix(&orient, &angles);
    nisCoordinatesQV1ToQV2Object(&orient);
    const vector3 pos = nisPositionQV1ToQV2(abc.x, abc.y, abc.z) * originOrient + origin;
    orient = orient * originOrient;
    placeObject(ent, t, pos, orient);
    m_velocity = (pos - old) / UniverseUpdatePeriod;
    if (EntWithMesh* mesh = ent->getEntMeshPtr()) {
        if (EngineTrailSystem* trails = mesh->getEngineTrails()) {
            // At t = 0 the move is a jump to the start of the path, not travel, so its velocity is
            // not handed to the trails, and a rigid body is stopped instead.
            if (t > 0.0f) {
                trails->setVelocity(m_velocity);
                if (ent->getEntType() == EntType::Missile) trails->simUpdate();
            }
        }
    }
    if (EntRigidBody* body = ent->getEntRigidBodyPtr()) {
        if (t > 0.0f) {
            ent->setVelocity(m_velocity);
        } else {
            body->fullStop();
        }
    }
}

// Gives 2 for a marked path whatever the arguments, 1 for a match and 0 otherwise. A null name or
// an instance of -1 matches anything, so (null, -1) gives 1 on any attached path.
int MotionFollowerQV1::isCentreShip(const char* name, int instance)
{
    if (!m_path) return 0;
    if (m_path->type & NISQV1ObjectPath::kCentreShipBit) return 2;
    if (instance != -1 && uint32_t(instance) != m_path->instance) return 0;
    if (name && !sameNoCaseQV1(name, m_path->name.c_str())) return 0;
    return 1;
}

void MotionFollowerQV1::setCentreShip()
{
    // The mark is written into the record itself, so whatever else reads that record sees it too.
    if (m_path) m_path->type |= NISQV1ObjectPath::kCentreShipBit;
}

void MotionFollowerQV1::draw3d(int n, const vector3& origin, const matrix3& originOrient)
{
    samplePolyline(m_channels, m_path ? &m_path->keys : nullptr, n, m_sampleCount, m_samples, origin, originOrient);
}

// ---- MotionCameraQV1 ----

MotionCameraQV1::MotionCameraQV1() : m_eyeObject(new QV2_Point("CameraTarget", vector3::zero, false)) {}

MotionCameraQV1::~MotionCameraQV1() { delete m_eyeObject; }

void MotionCameraQV1::setCameraPath(NISQV1CameraPath* record)
{
    m_path = record;
    if (record) startChannels(m_channels, record->keys);
}

void MotionCameraQV1::updateGeneric(float t, const vector3& origin, const matrix3& originOrient)
{
    vector3 abc, angles;
    // Once the curve has ended, the eye keeps its last place and a pending snap stays pending.
    if (!sampleChannels(m_channels, t, abc, angles)) return;
    m_eyePosition = nisPositionQV1ToQV2(abc.x, abc.y, abc.z) * originOrient + origin;
    matrix3 orient;
    nisShipEulerToMatrix(&orient, &angles);
    nisCoordinatesQV1ToQV2Camera(&orient);
    m_eyeOrientation = orient * originOrient;
    m_targetPosition = m_eyePosition + 2000.0f * m_eyeOrientation.GetCol(2);
    if (m_eyeObject) {
        // A snap serves a single update: the flag is cleared here, and later steps go back to
        // setTransform.
        if (t == 0.0f || m_snap) {
            m_eyeObject->resetTransform(m_eyePosition, m_eyeOrientation);
            m_snap = false;
        } else {
            m_eyeObject->setTransform(m_eyePosition, m_eyeOrientation);
        }
    }
}

void MotionCameraQV1::renderTimeUpdate(float, float dt, const vector3&, const matrix3&)
{
    if (!m_eyeObject) return;
    // Has to run before the interpolated getters are read for a frame, as they take their values
    // from this data.
    m_eyeObject->getInterpolData().update(true, 1.0f);
    DOFParametersUpdate(dt);
}

void MotionCameraQV1::getEyeInterpolPosition(vector3& out)
{
    if (m_eyeObject) out = m_eyeObject->getInterpolData().getInterpolPosition();
}

void MotionCameraQV1::getEyeInterpolCoordSys(matrix3& out)
{
    if (m_eyeObject) out = m_eyeObject->getInterpolData().getInterpolCoordSys();
}

bool MotionCameraQV1::getTargetInterpolPosition(vector3& out)
{
    if (!m_eyeObject) return true;
    const InterpolEntData& data = m_eyeObject->getInterpolData();
    // Built from the interpolated eye, not from m_targetPosition, so that target and drawn eye
    // agree between steps. The distance and column must match those in updateGeneric.
    out = data.getInterpolPosition() + 2000.0f * data.getInterpolCoordSys().GetCol(2);
    return true;
}

void MotionCameraQV1::draw3d(int n, const vector3& origin, const matrix3& originOrient)
{
    samplePolyline(m_channels, m_path ? &m_path->keys : nullptr, n, m_sampleCount, m_samples, origin, originOrient);
}
