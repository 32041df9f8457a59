#include "Source/Engine/Campaign.h"

#include "Source/Engine/StandIn.h"

Campaign* Campaign::Instance()
{
    static Campaign campaign;
    return &campaign;
}

void Campaign::PreLoad() { StandIn::record("Campaign::PreLoad"); }

void Campaign::PreLoadPersistantFleet() { StandIn::record("Campaign::PreLoadPersistantFleet"); }

void Campaign::PostLoad() { StandIn::record("Campaign::PostLoad"); }

void Campaign::PostLevel(bool victory) { StandIn::record("Campaign::PostLevel", victory ? 1u : 0u); }

bool Campaign::SaveGame(const char*) { return StandIn::succeeds("Campaign::SaveGame"); }
