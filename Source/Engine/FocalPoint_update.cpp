// How a focal point finds its centre and the distance that frames its objects: the objects that
// settle, the box around their centres, the field of view the drawn views frame them for, and the
// camera turning with a single ship's heading while mirroring is on.
#include "Source/Engine/FocalPoint.h"

#include <algorithm>

#include "Source/Engine/Ent.h"
#include "Source/Engine/FocalPoint_fov.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Mathlib/fastmath.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Platform/CmdLine.h"

namespace {

// The option "superZoom", looked up once (-1: not yet).
int32_t CMD_HasSuperZoom = -1;

// How much of an object's bounding radius the camera frames. The object types' data carry no
// factor of their own yet: the whole radius.
constexpr float kFocusRadiusFactor = 1.0f;

constexpr float kDegreesPerRadian = 57.2957763671875f;

float HeadingOf(const Ent* ent)
{
    const matrix3 m = ent->getCoordSys();
    return fmATan2(-m[6], m[8]);
}

}  // namespace

int FocalPoint::update(float* framingDistance)
{
    if (m_unlocked) {
        if (m_selection.empty()) {
            m_unlocked = false;
        } else {
            uint32_t moving = 0, members = 0;
            for (Ent* ent : m_selection) {
                if (ent == nullptr)
                    continue;
                ++members;
                if (ent->isMoving())
                    ++moving;
            }
            if (moving == members)
                m_unlocked = false;  // the group moves as a whole: follow it
            else if (moving != 0)
                m_selection.makeElements([](const Ent* ent) { return !isEntMoving(ent); });
        }
    }

    if (!m_onShips) {
        m_mirrorState = 0;
        m_params.held = false;
        m_params.target = m_point;
        return 0;
    }
    if (!m_mirrorActive)
        m_mirrorState = 0;
    m_prevTarget = m_params.target;
    if (m_selection.empty())
        return 0;
    m_selection.makeElementsNot(&isEntInHyperspace);
    const uint32_t count = m_selection.count();
    if (count == 0)
        return 0;

    vector3 target;
    float radius = 0.0f;
    float heading = 0.0f;
    if (count == 1) {
        const Ent* ent = m_selection[0];
        if (m_mirrorActive)
            heading = HeadingOf(ent);
        target = ccEntCentre(ent);
        radius = ent->GetAOESphere().Radius * kFocusRadiusFactor;
    } else {
        shipCenters.resize(count);
        shipRadii.resize(count);
        vector3 low, high;
        for (uint32_t i = 0; i < count; ++i) {
            const Ent* ent = m_selection[i];
            shipCenters[i] = ccEntCentre(ent);
            shipRadii[i] = ent->GetAOESphere().Radius * kFocusRadiusFactor;
            if (m_mirrorActive)
                heading += (HeadingOf(ent) - heading) / static_cast<float>(i + 1);
            for (int k = 0; k < 3; ++k) {
                if (i == 0 || shipCenters[i][k] < low[k])
                    low[k] = shipCenters[i][k];
                if (i == 0 || shipCenters[i][k] > high[k])
                    high[k] = shipCenters[i][k];
            }
        }
        target = (low + high) * 0.5f;
        for (uint32_t i = 0; i < count; ++i)
            radius = std::max(radius, (shipCenters[i] - target).length() + shipRadii[i]);
    }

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
