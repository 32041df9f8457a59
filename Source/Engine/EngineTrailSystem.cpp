// What both editions' trail systems share: the thrust and velocity setters, the trails started
// for the nozzles, the state changes and the restart of every trail.
#include "Source/Engine/EngineTrailSystem.h"

#include <cmath>

#include "Source/Engine/EngineTrail.h"
#include "Source/Engine/EngineTrailManager.h"
#include "Source/Engine/EntWithMesh.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The four-character warning key "EGTS".
constexpr uint32_t kSharedTrailWarningKey = 1162302547u;

}  // namespace

void EngineTrailSystem::setThrustStrength(float thrust)
{
    m_thrustStrength = thrust;
    const float d = thrust - m_displayedThrust;
    if (std::fabs(d) >= 0.01f) {
        m_displayedThrust = thrust;
        m_thrustRate = 0.0f;
    } else {
        m_thrustRate = d;
    }
}

void EngineTrailSystem::setVelocity(const vector3& velocity) { m_velocity = velocity; }

void EngineTrailSystem::startTrail()
{
    if (m_started)
        return;
    EngineTrailManager* manager = EngineTrailManager::i();
    for (unsigned int i = 0; i < m_nozzles.size(); ++i) {
        if (manager != nullptr && m_nozzles[i] != nullptr && m_trails[i] == nullptr)
            setTrail(i, manager->startTrail(i, m_trailStatic));
    }
    m_started = true;
}

void EngineTrailSystem::setTrail(unsigned int index, EngineTrail* trail)
{
    if (index >= m_trails.size()) {
        dbWarningfAux(kSharedTrailWarningKey, "Engine Nozzle Joint:%d, doesn't match ship file: %s", static_cast<int>(index),
                      m_owner != nullptr ? m_owner->getEntName().c_str() : "");
        index = 0;
        if (m_trails.empty()) {
            delete trail;
            return;
        }
    }
    m_trails[index] = trail;
}

void EngineTrailSystem::setTrailState(int state)
{
    if (state == TS_None || state == m_state)
        return;
    switch (state) {
    case TS_On:
        startTrail();
        break;
    case TS_Off:
        stopTrail();
        break;
    case TS_Auto:
        break;
    default:
        return;
    }
    m_state = state;
}

void EngineTrailSystem::setZero()
{
    for (EngineTrail* trail : m_trails) {
        if (trail != nullptr)
            trail->setZero();
    }
}
