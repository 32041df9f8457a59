// What the reactive fleet's files share: its draws, ship type look-ups and the reading of the
// campaign's files (ReactiveFleet_reading.cpp). Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/ReactiveFleetScore.h"
#include "Source/Engine/ShipStatic.h"

class Player;
class ReactiveFleet;
struct ReactiveFleetSlot;

namespace ReactiveFleetReading {

// The computer players' stream: the reactive fleet's choices are the campaign's, like theirs.
inline uint32_t NextChoice()
{
    return randomStreams != nullptr ? randomStreams->m_diceyAIPlayer.hashRandom() : 0u;
}

inline const ShipStatic* ShipType(const std::string& name)
{
    return dynamic_cast<const ShipStatic*>(staticGet(EntType::Ship, name, false));
}

// The ship type names of a comma-separated list (blanks before a name ignored) that have static
// data, in order; null or empty: none.
std::vector<std::string> AllowedTypes(const char* types);

// A player's name as the traces print it: ASCII kept, anything else '?'.
std::string Narrow(const std::wstring& text);

// Appends the entries of the reinforcement file's "Reinforcements" table whose type has static data
// and is allowed (`allowed` empty: all); a missing or broken file adds nothing, an unknown type is
// traced.
void ReadReinforcements(const char* path, int32_t player, const std::vector<std::string>& allowed,
                        std::vector<ReinforcementShipList::ReinforcementShipType>& out);

// Reads the reference fleet file at `path` into `out` and the three figures. False without the file;
// a file that does not load (the log `logName` has the details) or lacks "Fleet" is reported
// fatally and gives false.
bool ReadReferenceFleet(const std::string& path, const char* logName, ReactiveFleetScore& out, float& ru,
                        float& multiplierForExtraShips, float& multiplierForExtraRU);

// The fleet of every player slot of the universe in index order (a missing player: a zero score).
std::vector<ReactiveFleetScore> ScoreUniversePlayers();

// Player 0's strength against the reference fleet's; a reference of no strength (or less) makes
// every player at least as strong.
inline float StrengthRatio(float player, float reference) { return reference > 0.0f ? player / reference : 1.0f; }

// What a weaker player (ratio below 1) is short of, in score units: a player without a fleet is
// short of the whole reference.
inline float Shortfall(float player, float reference, float ratio)
{
    return ratio > 0.0f ? player / ratio - player : reference;
}

// Every existing player not allied with the local one: reinforcements until its fleet's cost (its
// score in `scores`) grows by `extraScore`, countering player 0's; then `extraRU` (raw, ten fraction
// bits) as resource units of kind 1, also when it has no slots.
void ReinforceEnemies(ReactiveFleet& fleet, const std::vector<ReactiveFleetScore>& scores, float extraScore,
                      int32_t extraRU);

// Traces a reinforcement squadron sent to the slot.
void TraceReinforcement(const std::string& typeName, const Player* player, const ReactiveFleetSlot& slot);

}  // namespace ReactiveFleetReading
