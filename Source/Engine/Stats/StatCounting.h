// What the statistics store's counting shares between its files: fixed-point units, the game
// clock in whole seconds and the players that have an index.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/Player.h"
#include "Source/Engine/Universe.h"

class BuildData;
class EntStatic;
class GameSettings;

namespace StatCounting {

constexpr int32_t kFixedOne = 1024;

inline int32_t GameSeconds(const Universe* world)
{
    return world != nullptr ? static_cast<int32_t>(world->getTotalTime()) : 0;
}

inline int32_t GameSeconds() { return GameSeconds(universe); }

inline bool ValidPlayer(const Player* player) { return player != nullptr && player->m_playerIndex >= 0; }

inline uint32_t IndexOf(const Player* player) { return static_cast<uint32_t>(player->m_playerIndex); }

}  // namespace StatCounting

// A type record's identifier (0 without a record), and what a build item makes, as each edition
// keeps them.
uint32_t StatTypeIdOf(const EntStatic* type);
uint32_t StatBuildThing(const BuildData& item);

// The title of the level the settings chose (empty without one), as the game's record keeps it.
std::wstring StatLevelTitle(GameSettings& settings);
