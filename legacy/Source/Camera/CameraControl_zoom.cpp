// The legacy wheel zoom: one request per step, divided or multiplied into the orbit distance and
// eased in by the cubic smoothing.
#include "Source/Camera/CameraControl.h"

#include <cmath>

#include "Source/Camera/CameraInterpolation.h"

CameraControl::CameraControl() = default;

void CameraControl::zoom(bool in) { m_zoomRequest = in ? ZoomIn : ZoomOut; }

void CameraControl::mouseWheelZoom(OrbitParameters& p, float dt)
{
    if (m_zoomRequest != ZoomNone) {
        // A request against the direction still pending drops what is left of that one.
        const bool in = m_zoomRequest == ZoomIn;
        if (in ? m_wheelRemaining > 0.0f : m_wheelRemaining < 0.0f)
            m_wheelRemaining = 0.0f;
        const float goal = in ? p.distance / m_zoomFactor : p.distance * m_zoomFactor;
        m_wheelRemaining += goal - p.distance;
        m_lastAction = 2;
        m_lastZoom = goal - p.distance;
        m_zoomRequest = ZoomNone;
    }
    if (std::fabs(m_wheelRemaining) > cameraMouseWheelEvalThreshold) {
        const int n = CameraSpringSteps(cameraMouseWheelTrackingTimeSteps, dt);
        float value = 0.0f;
        for (int i = 0; i < n; ++i)
            EvalCubic(value, m_wheelVelocity, m_wheelRemaining, cameraMouseWheelZoomTrack);
        m_wheelRemaining -= value;
        p.distance += value;
        p.held = false;
    }
}
