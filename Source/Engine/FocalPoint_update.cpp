// How a focal point finds its centre and the distance that frames its objects: the objects that
// settle, the box around their centres, the field of view the drawn views frame them for, and the
// camera turning with a single ship's heading while mirroring is on.
#include "Source/Engine/FocalPoint.h"

#include "Source/Engine/FocalPointFrame.h"
#include "Source/Engine/FocalPoint_fov.h"
#include "Source/Mathlib/fastmath.h"
#include "Source/Platform/CmdLine.h"

namespace {

// The option "superZoom", looked up once (-1: not yet).
int32_t CMD_HasSuperZoom = -1;

constexpr float kDegreesPerRadian = 57.2957763671875f;

}  // namespace

int FocalPoint::update(float* framingDistance)
{
    if (m_unlocked)
        focalSettle(m_selection, m_unlocked);

    if (!m_onShips) {
        m_mirrorState = 0;
        m_params.held = false;
        m_params.target = m_point;
        return 0;
    }
    if (!m_mirrorActive)
        m_mirrorState = 0;
    m_prevTarget = m_params.target;
    vector3 target;
    float radius = 0.0f;
    float heading = 0.0f;
    const uint32_t count = focalFrame(m_selection, target, radius, m_mirrorActive ? &heading : nullptr);
    if (count == 0)
        return 0;

    if (m_mirrorActive) {
        if (m_mirrorState == 0) {
            m_mirrorHeading = heading;
            m_mirrorState = 1;
        } else {
            float delta = (heading - m_mirrorHeading) * kDegreesPerRadian;
            m_mirrorHeading = heading;
            if (delta > 180.0f)
                delta -= 360.0f;
            m_params.orbit += delta;
        }
    }

    m_params.held = false;
    m_params.target = target;

    if (CMD_HasSuperZoom < 0)
        CMD_HasSuperZoom = CmdLine::Exist("superZoom") ? 1 : 0;
    float framing;
    if (CMD_HasSuperZoom == 1) {
        framing = 2.0f;
    } else {
        const float minFov = FocalPointMinFov();
        framing = radius / fmSin(minFov * 0.5f * 0.017453292f);
    }
    if (framingDistance != nullptr)
        *framingDistance = framing;
    return static_cast<int>(count);
}
