// The players as the diplomacy screen of either edition reads them: the local player's index (0
// before the game settings exist), a player by index and their number (none without a universe).
// Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/Player.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"

namespace UI {

inline int32_t DiplomacyLocalPlayer()
{
    return GameSettings::Started() ? GameSettings::Instance()->GetLocalPlayerIndex() : 0;
}

inline const Player* DiplomacyPlayerAt(int32_t index) { return universe != nullptr ? universe->getPlayer(index) : nullptr; }

inline uint32_t DiplomacyPlayerCount() { return universe != nullptr ? universe->getPlayerCount() : 0u; }

}  // namespace UI
