// Legacy weapon fire as far as the render lists reach it: a zero-mass object of the weapon-fire
// kind whose scale for distance the viewer computes for its camera each drawn frame. Its flight,
// hits, kinds and save come with the legacy weapons. Game thread only.
#pragma once

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntZeroMassBody.h"

// stand-in: qv_weapons_prevel
class WeaponFire : public EntZeroMassBody {
public:
    WeaponFire(const char* name, bool saveable) : EntZeroMassBody(EntType::WeaponFire, name, saveable) {}

    // The fire's depth in front of the camera (its eye, the direction it looks in) times its
    // type's distance scale, never below 0.
    void computeDscl(const vector3& eye, const vector3& forward)
    {
        const float scale = m_static != nullptr ? m_static->dscl : 0.0f;
        const float dscl = dot(getPosition() - eye, forward) * scale;
        m_currentDscl = dscl > 0.0f ? dscl : 0.0f;
    }
};
