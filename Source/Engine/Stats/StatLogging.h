// Game statistics. Stand-in of the per-tick record, the start and stop of a game's recording, its
// saved form and the telemetry dump; the statistics issue completes it.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "Source/Engine/SaveGameData.h"

#include <cstdint>

class Universe;

// stand-in: qv_savegame
class StatLogging {
public:
    static StatLogging* Instance();
    void RecordFrame(Universe* universe);
    void RecordStart(Universe* universe);
    void RecordStop(Universe* universe);
    void DumpToGorvath();
    // The player's squadrons of that ship type in play, and those queued for building (never
    // below 0). The stand-in counts them from the universe as it stands.
    uint32_t SquadronsActive(int32_t player, uint32_t shipType) const;
    uint32_t SquadronsQueued(int32_t player, uint32_t shipType) const;
    // The whole resource units recorded as gathered by the player (0 for an index the statistics
    // do not know). The stand-in records nothing gathered yet.
    int32_t GatheredRUs(int32_t player) const;
    // The "StatLoggingSaveRestore" entry of the game start-up list.
    static bool Save(SaveGameData* data, SaveType type);
    static bool Restore(SaveGameData* data);

    // What the play-balance statistics read: the game's duration and the time of its first combat
    // (seconds), and per player index the ship types it lost (static ids, in the order of their
    // first loss) with their counts.
    int32_t TotalDuration() const { return m_totalDuration; }
    int32_t FirstCombatTime() const { return m_firstCombatTime; }
    uint32_t NumShipTypes(uint32_t player) const;
    uint32_t GetShipType(uint32_t player, uint32_t index) const;
    int32_t ShipsLost(uint32_t player, uint32_t index) const;

    // Scripted by tests until the statistics exist.
    int32_t m_totalDuration = 0;
    int32_t m_firstCombatTime = 0;
    std::map<uint32_t, std::vector<std::pair<uint32_t, int32_t>>> m_shipsLost;
};
