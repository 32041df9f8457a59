#include "Source/Engine/Subsystems/SubSystem.h"

#include "Source/Engine/StandIn.h"

SubSystem::SubSystem(const char* typeName, Player* owner, HardPoint* hardPoint)
    : EntWithMesh(EntType::SubSystem, typeName, owner, true), m_hardPoint(hardPoint)
{
}

bool SubSystem::update(float dt)
{
    StandIn::record("SubSystem::update", getID());
    EntWithMesh::update(dt);
    return updateTimeOfDeath(dt);
}

void SubSystem::applyMultipliersAndAbilities() { StandIn::record("SubSystem::applyMultipliersAndAbilities", getID()); }

void SubSystem::overflowHealth(float amount)
{
    StandIn::record("SubSystem::overflowHealth", getID());
    m_overflowed += amount;
}
