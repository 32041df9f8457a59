/*
 * Applies drags and rate-based turning to an orbit placement and runs the 360-degree screenshot
 * series. mouseMoved() and cameraMoved() only store a pair, which execute() turns into orbit,
 * declination and distance changes. During a series mouse input is discarded, and
 * g_bTakeScreenshot works as a handshake: it is set here, and the camera turns on only after it
 * has been cleared.
 */
#include "Source/Camera/CameraControl.h"

#include <cmath>

#include "Source/Camera/CameraInterpolation.h"
#include "Source/Mathlib/fastmath.h"
#include "Source/Platform/CmdLine.h"
#include "VRK3/Public/Emu/Win/VRK.MMSystem.h"

bool g_360Screenshot = false;
bool g_bTakeScreenshot = false;
float g_numOrbitScreenShots = 60.0f;

namespace {

constexpr uint32_t kWarnCameraKey = 0x43414D49;  // 'CAMI'

uint32_t s_lastScreenshotTime = 0;
float s_flDegreesPerShot = 6.0f;
int32_t s_nNumShotsTaken = 0;

}  // namespace

void Start360Screenshot()
{
    float shots = g_numOrbitScreenShots;
    CmdLine::Get("Screen360_Shots", shots);
    // No angle per shot comes of fewer than one shot a turn.
    if (!(shots >= 1.0f))
        return;
    g_numOrbitScreenShots = shots;
    g_360Screenshot = true;
    s_lastScreenshotTime = timeGetTime();
    s_flDegreesPerShot = 360.0f / g_numOrbitScreenShots;
    s_nNumShotsTaken = 0;
    // The first shot is requested before any turn, so it shows the starting angle.
    g_bTakeScreenshot = true;
}

bool CameraControl::loadTuning(const char* file)
{
    const char* const keys[] = {"cameraDragZoomScalar", "cameraDragRotateScalar", "cameraMouseWheelEvalThreshold",
                                "cameraMouseWheelTrackingTimeSteps", "cameraMouseWheelZoomTrack"};
    // Keys and fields are paired by position, so both lists must keep the same order and the
    // length passed below.
    float* const fields[] = {&cameraDragZoomScalar, &cameraDragRotateScalar, &cameraMouseWheelEvalThreshold,
                             &cameraMouseWheelTrackingTimeSteps, &cameraMouseWheelZoomTrack};
    return LoadCameraTuningValues(file, "CameraControl", keys, fields, 5, kWarnCameraKey);
}

void CameraControl::mouseMoved(float dx, float dy)
{
    m_mouseDX = dx;
    m_mouseDY = dy;
}

void CameraControl::cameraMoved(float dx, float dy)
{
    m_moveDX = dx;
    m_moveDY = dy;
}

void CameraControl::execute(OrbitParameters& p, float dt, bool zoomDrag, bool drag, float& rotated)
{
    p.declination = ClampDeclination(p.declination);

    if (g_360Screenshot) {
        if (!g_bTakeScreenshot) {
            const uint32_t now = timeGetTime();
            // The unsigned difference stays right when the millisecond timer wraps past its
            // maximum.
            if (now - s_lastScreenshotTime > 149u) {
                g_bTakeScreenshot = true;
                m_lastAction = 1;
                m_lastOrbit = s_flDegreesPerShot;
                p.orbit += m_lastOrbit;
                m_lastDeclination = 0.0f;
                rotated += m_lastOrbit;
                p.held = false;
                s_lastScreenshotTime = now;
                ++s_nNumShotsTaken;
            }
            // The first shot needed no turn, so 60 shots take 59 turns of 6 degrees; a sixtieth
            // would repeat the starting angle.
            if (static_cast<float>(s_nNumShotsTaken) >= g_numOrbitScreenShots - 1.0f)
                g_360Screenshot = false;
        }
        m_mouseDX = m_mouseDY = 0.0f;
    } else if (!p.held || p.userControl) {
        mouseWheelZoom(p, dt);
        if (m_mouseDX != 0.0f || m_mouseDY != 0.0f) {
            if (drag) {
                if (zoomDrag) {
                    m_lastAction = 2;
                    // Scaling by the distance makes a drag a proportional change: a movement of
                    // 0.01 with the scalar at 4 changes any distance by 4 percent.
                    const float delta = cameraDragZoomScalar * m_mouseDY * p.distance;
                    m_lastZoom = -delta;
                    p.distance -= delta;
                } else {
                    m_lastAction = 1;
                    m_lastOrbit = m_mouseDX * cameraDragRotateScalar;
                    m_lastDeclination = cameraDragRotateScalar * m_mouseDY;
                    p.orbit += m_lastOrbit;
                    p.declination += m_lastDeclination;
                    rotated += m_lastOrbit + m_lastDeclination;
                }
                p.held = false;
            }
            m_mouseDX = m_mouseDY = 0.0f;
        }
    }

    // Stands outside the branches above, so this input also turns a held placement and acts during
    // a series.
    if (m_moveDX != 0.0f || m_moveDY != 0.0f) {
        m_lastAction = 1;
        m_lastOrbit = m_moveDX * cameraDragRotateScalar * dt;
        m_lastDeclination = cameraDragRotateScalar * m_moveDY * dt;
        p.orbit += m_lastOrbit;
        p.declination += m_lastDeclination;
        rotated += m_lastOrbit + m_lastDeclination;
        p.held = false;
        m_moveDX = m_moveDY = 0.0f;
    }

    // Repeated because the input above may have pushed the declination out of the range set at the
    // start.
    p.declination = ClampDeclination(p.declination);
    p.orbit = WrapOrbit(p.orbit);
}
