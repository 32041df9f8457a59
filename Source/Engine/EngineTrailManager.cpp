// What both editions' trail managers share: the singleton, new trails for the systems and the
// hand-over of a stopped trail, kept as an orphan while it has frames.
#include "Source/Engine/EngineTrailManager.h"

#include "Source/Engine/EngineTrail.h"

EngineTrailManager* EngineTrailManager::s_instance = nullptr;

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
