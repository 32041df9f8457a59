// The camera command's pan in this edition: a speed ramp from the camera's distance, six
// directions (up and down too), restarted when the direction changes.
#include "Source/Engine/CameraCommand.h"

#include "Source/Engine/CameraCommandParts.h"

#include <algorithm>
#include <cmath>

#include "Source/Engine/CameraTuning.h"
#include "Source/Engine/FocalPoint.h"
#include "Source/Mathlib/fastmath.h"

using CameraCommandParts::Tuning;
using CameraCommandParts::UnitOr001;

// Turns the three inputs into a step added to m_pan, at a speed read from a ramp over m_panTime.
// Before the ramp's end the speed is maxDistance times a power of the elapsed share, after it
// maxDistance itself; the result is then scaled and limited.
void CameraCommand::cameraPan(float dt, float forward, float right, float up)
{
    const CameraTuning& tuning = Tuning();
    // With no input, m_pan and m_panDirections stay as they are and the ramp time runs back, so
    // pressing a shared direction soon afterwards can resume part-way up the ramp.
    if (forward == 0.0f && right == 0.0f && up == 0.0f) {
        if (tuning.cameraTwkPanAccelTime > 0.0f)
            m_panTime -= dt * tuning.cameraTwkPanDecelTime / tuning.cameraTwkPanAccelTime;
        return;
    }
    bool restarted = false;
    bool movedToPoint = false;
    if (std::fabs(m_pan.x) + std::fabs(m_pan.y) + std::fabs(m_pan.z) <= tuning.panThreshold) {
        if (m_focus != nullptr && m_focus->m_onShips) {
            focusOnPoint(m_focus->m_params.target);
            movedToPoint = true;
        }
        m_panTime = 0.0f;
        restarted = true;
    }
    int32_t directions = 0;
    if (forward > 0.0f)
        directions |= 1;
    if (forward < 0.0f)
        directions |= 2;
    if (right < 0.0f)
        directions |= 4;
    if (right > 0.0f)
        directions |= 8;
    if (up < 0.0f)
        directions |= 16;
    if (up > 0.0f)
        directions |= 32;
    // One shared direction bit is enough to keep the ramp: going from forward (1) to forward and
    // right (9) carries on, while forward (1) to back (2) shares nothing and restarts.
    if ((directions & m_panDirections) == 0) {
        m_panTime = 0.0f;
        restarted = true;
    }
    m_panDirections = directions;

    vector3 n, u, r;
    m_camera.getNormalVector(n);
    m_camera.getUpVector(u);
    m_camera.getRightVector(r);
    vector3 forwardAxis = n;
    if (tuning.panModel == CameraTuning::PAN_VerticalGoesForwardLocked)
        forwardAxis.y = 0.0f;
    else if (tuning.panModel == CameraTuning::PAN_VerticalGoesUp)
        forwardAxis = u;
    forwardAxis = UnitOr001(forwardAxis);
    const vector3 rightAxis = UnitOr001(vector3(r.x, 0.0f, r.z));
    const vector3 upAxis = tuning.panModifierAction == CameraTuning::PMA_UpWorld ? vector3(0.0f, 1.0f, 0.0f) : u;

    const float maxDistance = m_camera.getMaxDistance();
    if (restarted) {
        const float d = movedToPoint ? m_camera.getDistance()
                                     : std::max(m_camera.getDistance(), tuning.cameraTwkPanUnfocussedDist);
        // A distant camera starts further up the ramp: distance 250 of 1000 with an acceleration
        // time of 2 gives 0.5, a quarter of the way. At maxDistance or beyond the ramp is skipped.
        m_panTime = maxDistance > 0.0f ? d / maxDistance * tuning.cameraTwkPanAccelTime : 0.0f;
    }
    float v;
    if (m_panTime < tuning.cameraTwkPanAccelTime) {
        // The stored time may have run below 0 while the keys were released: no speed then,
        // rather than a power of a negative number.
        const float ramp = std::max(m_panTime, 0.0f) / tuning.cameraTwkPanAccelTime;
        v = fmPow(ramp, tuning.cameraTwkPanAccelCurve) * maxDistance;
    } else {
        v = maxDistance;
    }
    v *= tuning.cameraTwkPanSpeedFactor;
    if (v < tuning.cameraTwkMinPanSpeed)
        v = tuning.cameraTwkMinPanSpeed;
    else
        v = std::min(v, tuning.cameraTwkMaxPanSpeed);
    m_panTime += dt;
    // The sum of the axes is not normalised, so with perpendicular axes forward 1 and right 1
    // together move about 1.41 times as far as either alone.
    m_pan += v * dt * (forward * forwardAxis + right * rightAxis + up * upAxis);
}
