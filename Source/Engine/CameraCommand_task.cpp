// The camera command's per-frame run, both editions': pan, focus maintenance, mouse control,
// limits, collision and chase, the scripted glide, then the hooks.
#include "Source/Engine/CameraCommand.h"

#include "Source/Engine/CameraCommandParts.h"

#include "Source/Camera/CameraControl.h"
#include "Source/Engine/FocalPoint.h"
#include "Source/Mathlib/fastmath.h"

using CameraCommandParts::kPi;
using CameraCommandParts::LMOUSE_BUTTON;
using CameraCommandParts::MouseButtonDown;
using CameraCommandParts::RMOUSE_BUTTON;
using CameraCommandParts::ScriptTimersRan;

int CameraCommand::taskFunction(float dt)
{
    if (m_focus != nullptr) {
        const bool heldBefore = m_focus->m_params.held;
        // 1. The player's pan, unless a scripted move holds the camera without user control.
        if (!(m_focus->m_params.held && !m_focus->m_params.userControl)) {
            vector3 step;
            calculatePan(dt, step);
            clampToWorldBounds(step);
            m_focus->m_point += step;
            const float squared = step.lengthSquared();
            m_panned += squared;
            if (squared > 0.0f)
                ClampFocusDistance(m_focus);
        }
        // 2. Follow the objects and validate the focus (both may change the focal point).
        float closest = -1.0f;
        bool held = heldBefore;
        if (!m_manualOverride) {
            held = updateFocusDistance();
            if (m_focus != nullptr)
                m_focus->update(&closest);
            if (m_focus != nullptr)
                ensureValidFocus(dt);
            if (m_focus != nullptr)
                m_focus->m_params.held = held;
        }
        if (m_focus != nullptr) {
            // 3. Mouse control.
            if (m_allowControl && (!held || m_focus->m_params.userControl)) {
                const bool zoomDrag = MouseButtonDown(LMOUSE_BUTTON);
                const bool drag = MouseButtonDown(RMOUSE_BUTTON);
                m_control->execute(m_focus->m_params, dt, zoomDrag, drag, m_rotated);
                held = m_focus->m_params.held;
            }
            // 4. - 6. Distance limits, ships, and never closer than the objects' framing.
            ClampFocusDistance(m_focus);
            if (m_useShipCollision)
                collideWithShips();
            if (!m_manualOverride && closest > m_focus->m_params.distance) {
                m_focus->m_params.distance = closest;
                m_focus->m_params.held = false;
            }
            // 7. Chase.
            cameraChase(dt);
            m_focus->m_params.held = held;
        }
    }

    // 8. The eye/target glide, while the script timers run.
    if (m_interpolating && ScriptTimersRan()) {
        m_interpolationElapsed += dt;
        if (m_interpolationElapsed >= m_interpolationTime || (m_focus != nullptr && !m_focus->m_params.held)) {
            focusOnPointGivenEye(m_endTarget, m_endEye, false, true);
            m_interpolating = false;
            m_manualOverride = false;
        } else {
            const float t = m_interpolationElapsed / m_interpolationTime;
            const float g = (1.0f - fmCos(kPi * t)) * 0.5f;
            focusOnPointGivenEye((1.0f - g) * m_startTarget + g * m_endTarget, (1.0f - g) * m_startEye + g * m_endEye,
                                 true, false);
        }
    }

    // 9. Hooks.
    for (CameraCommandExtUpdate* hook : m_extUpdates)
        hook->Update(m_camera);
    return 0;
}
