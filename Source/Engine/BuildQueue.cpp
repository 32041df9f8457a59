#include "Source/Engine/BuildQueue.h"

#include "Source/Engine/Ship.h"
#include "Source/Engine/Subsystems/HardPointManager.h"

bool BuildQueue::instantlyBuildSubSystem(uint32_t subSystemId)
{
    StandIn::record("BuildQueue::instantlyBuildSubSystem", subSystemId);
    return m_ship != nullptr && m_ship->getHardPointManager().buildSubSystem(subSystemId) != nullptr;
}
