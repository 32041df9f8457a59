// A start fleet: the script's fleet for a player at its start point "StartPos<n>", as games
// outside a campaign give each player; read by the persistent fleet's common reader.
#include <cstdint>
#include <cstdio>
#include <string>

#include "Source/Engine/PersistantData.h"
#include "Source/Engine/PersistantDataReading.h"
#include "Source/Engine/StandIn.h"
#include "Source/Saga/GameQuery.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

// Reports its calls so that the game session's suites can follow which fleet each player gets.
// stand-in: none
bool PersistantData::LoadStartFleet(unsigned long playerIndex, int startPosition, Universe* universe, const char* file,
                                    unsigned long anchorType)
{
    StandIn::record((std::string("PersistantData::LoadStartFleet ") + (file != nullptr ? file : "")).c_str(),
                    static_cast<uint32_t>(playerIndex) << 8 | static_cast<uint32_t>(startPosition));
    char volume[32];
    std::snprintf(volume, sizeof volume, "StartPos%d", startPosition);
    if (GameQuery::FindVolumeByName(volume, 3) == nullptr)
        return false;
    LuaConfig state("");
    std::string loaded;
    if (file == nullptr || !PersistantReading::Open(state, file, loaded))
        return false;
    PersistantReading::Name(loaded.c_str());
    const bool read = Process(playerIndex, universe, state, anchorType, volume);
    PersistantReading::Name("");
    return read;
}
