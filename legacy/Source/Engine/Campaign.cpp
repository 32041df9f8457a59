#include "Source/Engine/Campaign.h"

#include "Source/Engine/StandIn.h"

Campaign* Campaign::Instance()
{
    static Campaign campaign;
    return &campaign;
}

// stand-in: qv_campaign_prevel
void Campaign::PreLoad() { StandIn::record("Campaign::PreLoad"); }

// stand-in: qv_campaign_prevel
void Campaign::PreLoadPersistantFleet() { StandIn::record("Campaign::PreLoadPersistantFleet"); }

// stand-in: qv_campaign_prevel
void Campaign::PostLoad() { StandIn::record("Campaign::PostLoad"); }

// stand-in: qv_campaign_prevel
void Campaign::PostLevel(bool victory) { StandIn::record("Campaign::PostLevel", victory ? 1u : 0u); }
