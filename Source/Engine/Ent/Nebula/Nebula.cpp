#include "Source/Engine/Ent/Nebula/Nebula.h"

#include "Source/Engine/StandIn.h"

NebulaGroupManager* NebulaGroupManager::instance()
{
    static NebulaGroupManager manager;
    return &manager;
}

void NebulaGroupManager::update(float) { StandIn::record("NebulaGroupManager::update"); }

void NebulaGroupManager::applyMultipliersAndAbilities() { StandIn::record("NebulaGroupManager::applyMultipliersAndAbilities"); }
