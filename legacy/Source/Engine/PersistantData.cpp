#include "Source/Engine/PersistantData.h"

#include <string>

#include "Source/Engine/StandIn.h"

bool PersistantData::LoadStartFleet(uint32_t playerIndex, int32_t startPosition, const char* file)
{
    // The call names the player, the position and the file, so that a test can read all three.
    const std::string call = "PersistantData::LoadStartFleet " + std::to_string(playerIndex) + " " +
                             std::to_string(startPosition) + " " + (file != nullptr ? file : "");
    return StandIn::succeeds(call.c_str());
}
