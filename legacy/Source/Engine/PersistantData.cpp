#include "Source/Engine/PersistantData.h"

#include <string>

#include "Source/Engine/StandIn.h"

// stand-in: qv_campaign_prevel
bool PersistantData::Save(Universe*, int mission)
{
    // The fleet's writer comes with the legacy persistent fleet: the mission is recorded.
    return StandIn::succeeds("PersistantData::Save", static_cast<uint32_t>(mission));
}

// stand-in: qv_campaign_prevel
bool PersistantData::PreLoad(int mission)
{
    return StandIn::succeeds("PersistantData::PreLoad", static_cast<uint32_t>(mission));
}

// stand-in: qv_campaign_prevel
bool PersistantData::Load(Universe*, int mission, unsigned long)
{
    return StandIn::succeeds("PersistantData::Load", static_cast<uint32_t>(mission));
}

// stand-in: qv_campaign_prevel
bool PersistantData::LoadStartFleet(uint32_t playerIndex, int32_t start, Universe*, const char* file, unsigned long)
{
    // The call names the player, the position and the file, so that a test can read all three.
    const std::string call = "PersistantData::LoadStartFleet " + std::to_string(playerIndex) + " " +
                             std::to_string(start) + " " + (file != nullptr ? file : "");
    return StandIn::succeeds(call.c_str());
}
