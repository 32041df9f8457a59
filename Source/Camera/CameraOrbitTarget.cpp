/*
 * Converts a placement (target, angles, distance) into a view matrix, and an eye position back
 * into a placement. The setters change the shared m_param; update() then runs clampPlacement
 * before it reads the values and passes them to buildView. getEye and buildView use the same
 * rotation order and signs, which setDistanceAngleDeclination inverts, so a change to one of them
 * must be carried into the others.
 */
#include "Source/Camera/CameraOrbitTarget.h"

#include <cstddef>

#include "Source/Mathlib/fastmath.h"
#include "Source/Mathlib/matrix3.h"

// orientation() reads and writes the three floats starting at orbit as a vector3, so a field put
// between them would corrupt the angles.
static_assert(offsetof(OrbitParameters, declination) == offsetof(OrbitParameters, orbit) + sizeof(float) &&
                  offsetof(OrbitParameters, roll) == offsetof(OrbitParameters, orbit) + 2 * sizeof(float),
              "orbit, declination and roll must lie together as one vector3");

namespace {

constexpr float kOrbitDegToRad = 0.017453292f;
constexpr float kOrbitRadToDeg = 57.295776f;

// The 4x4 extension (row and column 3 = 0, 0, 0, 1) of a 3x3 rotation.
matrix4 Extend(const matrix3& r)
{
    return matrix4(r.m[0], r.m[1], r.m[2], 0.0f, r.m[3], r.m[4], r.m[5], 0.0f, r.m[6], r.m[7], r.m[8], 0.0f, 0.0f,
                   0.0f, 0.0f, 1.0f);
}

}  // namespace

float ClampDeclination(float declination)
{
    if (-kOrbitMaxDeclination > declination)
        return -kOrbitMaxDeclination;
    return declination < kOrbitMaxDeclination ? declination : kOrbitMaxDeclination;
}

float ClampDistance(float distance, float minimum, float maximum)
{
    // The minimum is tested first, so with crossed limits 5 and 3 a distance of 4 gives 5.
    if (minimum > distance)
        return minimum;
    return maximum < distance ? maximum : distance;
}

// The roll is left alone. The declination is in effect the arcsine of -d.y / distance: an eye 5
// below the target at distance 10 gives 30 degrees.
bool OrbitParameters::setDistanceAngleDeclination(const vector3& newTarget, const vector3& eye)
{
    held = false;
    target = newTarget;
    const vector3 d = eye - newTarget;
    distance = d.length();
    bool changed = false;
    // An eye at offset (-5, 0, 0) gives atan2(5, 0), an orbit of 90. Eyes on the +x side give
    // negative angles, which clampPlacement later wraps.
    const float a = fmATan2(-d.x, d.z) * kOrbitRadToDeg;
    if (a != 0.0f) {
        orbit = a;
        changed = true;
    }
    // A zero distance has no direction: the declination stays.
    if (distance > 0.0f)
        declination = (1.5707964f - safeACos(-d.y / distance)) * kOrbitRadToDeg;
    return changed;
}

vector3 OrbitParameters::getEye() const
{
    matrix3 ry, rx, rz;
    ry.MakeRotateY(orbit * -kOrbitDegToRad);
    rx.MakeRotateX(declination * kOrbitDegToRad);
    rz.MakeRotateZ(roll * kOrbitDegToRad);
    // Roll is multiplied in last, about the line of sight, so it leaves column 2, and with it the
    // eye, unchanged.
    const matrix3 r = (ry * rx) * rz;
    return target + vector3(r.m[2], r.m[5], r.m[8]) * distance;
}

CameraOrbitTarget::CameraOrbitTarget() = default;
CameraOrbitTarget::~CameraOrbitTarget() = default;

// Each call wraps by at most one turn: 370 becomes 10, while -400 becomes -40 and reaches 320 on
// the next call.
void CameraOrbitTarget::clampPlacement()
{
    m_param.distance = ClampDistance(m_param.distance, m_minDistance, m_maxDistance);
    m_param.held = false;
    m_param.declination = ClampDeclination(m_param.declination);
    // One step, not a modulo: exactly 360 stays.
    if (m_param.orbit < 0.0f)
        m_param.orbit += 360.0f;
    else if (m_param.orbit > 360.0f)
        m_param.orbit -= 360.0f;
}

void CameraOrbitTarget::buildView(const vector3& t, float distance, float roll, float declination, float orbit)
{
    m_view = matrix4::ident;
    if (m_cameraMode != CameraMode_Orbit)
        return;
    m_view.m[14] = -distance;
    // The input matrix replaces the whole view, so the target, distance and angles have no effect
    // here; the rotation is the same matrix without its translation.
    if (m_useInputMatrix) {
        m_view = m_inputMatrix;
        m_viewRotation = m_inputMatrix;
        m_viewRotation.m[12] = m_viewRotation.m[13] = m_viewRotation.m[14] = 0.0f;
        return;
    }
    matrix3 step;
    m_viewRotation = matrix4::ident;
    // Each new factor goes in front, so the steps Z, X, Y build Ry * Rx * Rz, and a row vector is
    // turned about Y first.
    m_viewRotation = Extend(step.MakeRotateZ(roll * kOrbitDegToRad)) * m_viewRotation;
    m_viewRotation = Extend(step.MakeRotateX(declination * kOrbitDegToRad)) * m_viewRotation;
    m_viewRotation = Extend(step.MakeRotateY(-orbit * kOrbitDegToRad)) * m_viewRotation;
    m_view = m_viewRotation * m_view;
    // Goes in front of the rotation so that points become relative to the target before they are
    // turned; the -distance offset applies after it.
    matrix4 translate = matrix4::ident;
    translate.m[12] = -t.x;
    translate.m[13] = -t.y;
    translate.m[14] = -t.z;
    m_view = translate * m_view;
}

void CameraOrbitTarget::setCameraMode(CameraMode mode) { m_cameraMode = mode; }

void CameraOrbitTarget::setTarget(const vector3& target)
{
    m_param.target = target;
    m_param.held = false;
}

void CameraOrbitTarget::setMinDistance(float d) { m_minDistance = d; }
void CameraOrbitTarget::setMaxDistance(float d) { m_maxDistance = d; }

void CameraOrbitTarget::setDistance(float d)
{
    m_param.distance = ClampDistance(d, m_minDistance, m_maxDistance);
    m_param.held = false;
}

// The angle setters leave the hold flag as it is; clampPlacement clears it.
void CameraOrbitTarget::setOrientation(const vector3& v) { m_param.orientation() = v; }
void CameraOrbitTarget::setOrbit(float orbit) { m_param.orbit = orbit; }
void CameraOrbitTarget::setDeclination(float declination) { m_param.declination = declination; }
void CameraOrbitTarget::setRoll(float roll) { m_param.roll = roll; }
const vector3& CameraOrbitTarget::getTarget() const { return m_param.target; }
float CameraOrbitTarget::getMinDistance() const { return m_minDistance; }
float CameraOrbitTarget::getMaxDistance() const { return m_maxDistance; }
float CameraOrbitTarget::getDistance() const { return m_param.distance; }
const vector3& CameraOrbitTarget::getOrientation() const { return m_param.orientation(); }
float CameraOrbitTarget::getOrbit() const { return m_param.orbit; }
float CameraOrbitTarget::getDeclination() const { return m_param.declination; }
float CameraOrbitTarget::getRoll() const { return m_param.roll; }
void CameraOrbitTarget::incDistance(float dx) { setDistance(m_param.distance + dx); }
void CameraOrbitTarget::incOrbit(float d) { m_param.orbit += d; }
void CameraOrbitTarget::incDeclination(float d) { m_param.declination = ClampDeclination(m_param.declination + d); }
void CameraOrbitTarget::incRoll(float d) { m_param.roll += d; }
vector3 CameraOrbitTarget::updateGetTarget() { return m_param.target; }
