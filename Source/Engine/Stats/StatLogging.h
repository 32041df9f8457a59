// Game statistics. Stand-in of the per-tick record, the start and stop of a game's recording, its
// saved form and the telemetry dump; the statistics issue completes it.
#pragma once

#include "Source/Engine/SaveGameData.h"

class Universe;

// stand-in: qv_savegame
class StatLogging {
public:
    static StatLogging* Instance();
    void RecordFrame(Universe* universe);
    void RecordStart(Universe* universe);
    void RecordStop(Universe* universe);
    void DumpToGorvath();
    // The "StatLoggingSaveRestore" entry of the game start-up list.
    static bool Save(SaveGameData* data, SaveType type);
    static bool Restore(SaveGameData* data);
};
