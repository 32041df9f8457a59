// The fleets a game begins with: a start-fleet script loaded for a player at a start position.
#pragma once

#include <cstdint>

namespace PersistantData {

// Loads the script's fleet for the player at the level's start position; false when it cannot.
// stand-in: qv_campaign_prevel
bool LoadStartFleet(uint32_t playerIndex, int32_t startPosition, const char* file);

}  // namespace PersistantData
