// Wheel zoom in this edition: steps add up between frames and the factor comes from the command
// line; a smooth zoom amount is applied beside them.
#include "Source/Camera/CameraControl.h"

#include <cmath>

#include "Source/Camera/CameraInterpolation.h"
#include "Source/Mathlib/fastmath.h"
#include "Source/Platform/CmdLine.h"

CameraControl::CameraControl()
{
    CmdLine::Get("CameraZoomFactor", m_zoomFactor);
    m_zoomFactor *= 1.0001f;
}

void CameraControl::zoom(bool in) { m_zoomSteps += in ? -1.0f : 1.0f; }
void CameraControl::zoom(float steps) { m_zoomSteps += steps; }
void CameraControl::zoomSmooth(float amount) { m_zoomSmooth += amount; }

// Converts pending steps into a distance still to travel and lets a damped tracker release it over
// several frames. m_wheelRemaining and m_wheelVelocity carry that motion between calls.
void CameraControl::mouseWheelZoom(OrbitParameters& p, float dt)
{
    const float z = m_zoomSteps;
    float goalDistance = p.distance;
    if (z > 0.0f) {
        // A change of direction drops the unfinished opposite travel, so new steps are not spent
        // cancelling it.
        if (m_wheelRemaining < 0.0f)
            m_wheelRemaining = 0.0f;
        // With a factor of 1.5, two steps take a distance of 100 to 225, and one step the other
        // way takes it to about 66.7.
        goalDistance = p.distance * fmPow(m_zoomFactor, z);
    } else if (z < 0.0f) {
        if (m_wheelRemaining > 0.0f)
            m_wheelRemaining = 0.0f;
        goalDistance = p.distance / fmPow(m_zoomFactor, -z);
    }
    m_zoomSteps = 0.0f;
    m_lastAction = 2;
    m_lastZoom = goalDistance - p.distance;
    m_wheelRemaining += m_lastZoom;

    if (std::fabs(m_wheelRemaining) > cameraMouseWheelEvalThreshold) {
        const int n = CameraSpringSteps(cameraMouseWheelTrackingTimeSteps, dt);
        float acc = 0.0f;
        for (int i = 0; i < n; ++i)
            EvalCubic(acc, m_wheelVelocity, m_wheelRemaining, cameraMouseWheelZoomTrack);
        // acc started at 0 and chased the remaining travel, so it is this frame's share.
        m_wheelRemaining -= acc;
        p.held = false;
        p.distance += acc;
    }

    if (m_zoomSmooth != 0.0f) {
        const float delta = m_zoomSmooth * cameraDragZoomScalar * dt * p.distance;
        m_zoomSmooth = 0.0f;
        m_lastZoom -= delta;
        p.held = false;
        p.distance -= delta;
    }
}
