// Game statistics. Stand-in of the per-tick record, the start and stop of a game's recording, its
// saved form and the telemetry dump; the statistics issue completes it.
#pragma once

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
    // The "StatLoggingSaveRestore" entry of the game start-up list.
    static bool Save(SaveGameData* data, SaveType type);
    static bool Restore(SaveGameData* data);
};
