// The camera command's pan in this edition: forward and sideways only (the pan modifier turns
// forward into up), the speed ramping in from the camera's distance and starting over whenever the
// pan stopped or turned to a direction it did not move in last time.
#include "Source/Engine/CameraCommand.h"

#include "Source/Engine/CameraCommandParts.h"

#include <algorithm>
#include <cmath>

#include "Source/Engine/CameraTuning.h"
#include "Source/Engine/FocalPoint.h"
#include "Source/Mathlib/fastmath.h"

namespace {

// Forward negative 2, positive 1; right negative 4, positive 8.
int32_t PanDirectionBits(float forward, float right)
{
    return (forward < 0.0f ? 2 : 0) | (forward > 0.0f ? 1 : 0) | (right < 0.0f ? 4 : 0) | (right > 0.0f ? 8 : 0);
}

}  // namespace

// The up input is this edition's pan modifier instead and is not read.
void CameraCommand::cameraPan(float dt, float forward, float right, float /*up*/)
{
    const CameraTuning& tw = CameraCommandParts::Tuning();
    if (forward == 0.0f && right == 0.0f) {
        if (tw.cameraTwkPanAccelTime > 0.0f)
            m_panTime -= dt * tw.cameraTwkPanDecelTime / tw.cameraTwkPanAccelTime;
        return;
    }

    bool restart = false;
    bool refocused = false;
    if (std::fabs(m_pan.x) + std::fabs(m_pan.y) + std::fabs(m_pan.z) <= tw.panThreshold) {
        restart = true;
        if (m_focus != nullptr && m_focus->m_onShips) {
            focusOnPoint(m_focus->m_params.target);
            refocused = true;
        }
        m_panTime = 0.0f;
    }
    const int32_t bits = PanDirectionBits(forward, right);
    if ((m_panDirections & bits) == 0) {
        restart = true;
        m_panTime = 0.0f;
    }
    m_panDirections = bits;

    vector3 normal, up, side;
    m_camera.getNormalVector(normal);
    m_camera.getUpVector(up);
    m_camera.getRightVector(side);
    vector3 ahead = normal;
    if (tw.panModel == CameraTuning::PAN_VerticalGoesUp) {
        ahead = up;
    } else if (tw.panModel == CameraTuning::PAN_VerticalGoesForwardLocked) {
        ahead.y = 0.0f;
        // Looking up from below the plane, forward on the screen is backward on it.
        if (normal.y > tw.cameraTwkPanUnderFactor)
            ahead = -ahead;
    }
    ahead = CameraCommandParts::UnitOr001(ahead);
    side.y = 0.0f;
    side = CameraCommandParts::UnitOr001(side);
    if (mscrIsPanModifier()) {
        if (tw.panModifierAction == CameraTuning::PMA_UpCamera)
            ahead = up;
        else if (tw.panModifierAction == CameraTuning::PMA_UpWorld)
            ahead = vector3(0.0f, 1.0f, 0.0f);
    }

    const float maxDistance = m_camera.getMaxDistance();
    if (restart) {
        const float from = refocused ? m_camera.getDistance()
                                     : std::max(m_camera.getDistance(), tw.cameraTwkPanUnfocussedDist);
        m_panTime = maxDistance > 0.0f ? from / maxDistance * tw.cameraTwkPanAccelTime : 0.0f;
    }
    float speed = maxDistance;
    // Released keys run the ramp's time down past 0 while the pan still coasts: no speed then, not
    // the power of a negative number.
    if (m_panTime < tw.cameraTwkPanAccelTime)
        speed *= fmPow(std::max(m_panTime, 0.0f) / tw.cameraTwkPanAccelTime, tw.cameraTwkPanAccelCurve);
    speed = std::min(std::max(speed * tw.cameraTwkPanSpeedFactor, tw.cameraTwkMinPanSpeed), tw.cameraTwkMaxPanSpeed);
    m_panTime += dt;
    speed *= dt;
    m_pan += side * (right * speed) + ahead * (forward * speed);
}
