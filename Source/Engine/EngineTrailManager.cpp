#include "Source/Engine/EngineTrailManager.h"

#include "Source/Engine/EngineTrail.h"

EngineTrailManager* EngineTrailManager::s_instance = nullptr;

bool engineTrailStartup() { return EngineTrailManager::startup(); }

bool engineTrailShutdown() { return EngineTrailManager::shutdown(); }

bool EngineTrailManager::startup()
{
    if (s_instance != nullptr)
        return false;
    s_instance = new EngineTrailManager;
    return true;
}

bool EngineTrailManager::shutdown()
{
    delete s_instance;
    s_instance = nullptr;
    return true;
}

EngineTrailManager::~EngineTrailManager()
{
    for (Orphan& orphan : m_orphans)
        delete orphan.trail;
}

EngineTrail* EngineTrailManager::startTrail(unsigned int nozzleIndex, const EngineTrailStatic* trailStatic)
{
    return new EngineTrail(nozzleIndex, trailStatic);
}

void EngineTrailManager::endTrail(const TeamColour* teamColour, EngineTrail* trail, float time)
{
    if (trail == nullptr)
        return;
    if (trail->frames().empty()) {
        delete trail;
        return;
    }
    trail->m_endTime = time;
    m_orphans.push_back(Orphan{teamColour, trail, time, trail->m_boundsMin, trail->m_boundsMax});
}

int EngineTrailManager::updateAllOrphans(float now, float dt)
{
    size_t kept = 0;
    for (size_t i = 0; i < m_orphans.size(); ++i) {
        Orphan orphan = m_orphans[i];
        if (orphan.trail != nullptr) {
            if (orphan.trail->expireFrames(now) < 2) {
                delete orphan.trail;
                continue;
            }
            orphan.trail->decayFrames(now, dt);
        }
        m_orphans[kept++] = orphan;
    }
    m_orphans.resize(kept);
    return static_cast<int>(m_orphans.size());
}
