#include "Source/Engine/Ent/Nebula/Nebula.h"

#include "Source/Engine/StandIn.h"

NebulaGroupManager* NebulaGroupManager::instance()
{
    static NebulaGroupManager manager;
    return &manager;
}

void NebulaGroupManager::update(float) { StandIn::record("NebulaGroupManager::update"); }

void NebulaGroupManager::applyMultipliersAndAbilities() { StandIn::record("NebulaGroupManager::applyMultipliersAndAbilities"); }

void Nebula::SetAmbientOverride(bool on, const vector4&) { StandIn::record("Nebula::SetAmbientOverride", on ? 1 : 0); }

bool NebulaGroupManager::startup() { return StandIn::succeeds("NebulaGroupManager::startup"); }

bool NebulaGroupManager::shutdown() { return StandIn::succeeds("NebulaGroupManager::shutdown"); }

bool NebulaGroupManager::saveStatics(SaveGameData*, SaveType) { return StandIn::succeeds("NebulaGroupManager::saveStatics"); }

bool NebulaGroupManager::restoreStatics(SaveGameData*) { return StandIn::succeeds("NebulaGroupManager::restoreStatics"); }
