// The universe's players as the in-game chat screen reads them: by index (null without a universe
// or beyond its players) and their count. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/Player.h"
#include "Source/Engine/Universe.h"

namespace UI {

inline const Player* ChatPlayerAt(int32_t index) { return universe != nullptr ? universe->getPlayer(index) : nullptr; }

inline uint32_t ChatPlayerCount() { return universe != nullptr ? universe->getPlayerCount() : 0u; }

}  // namespace UI
