// The game's statistics as far as the tick and the game start-up list reach them: the running
// game's recorder, its per-frame record, the start, resumption and end of a game's recording and
// the statistics' part of a saved game. What is recorded, the statistics file and the save's
// contents come with the legacy statistics. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/Saveable.h"

class SaveGameData;
class Universe;

// stand-in: qv_savegame_prevel
class StatLogging {
public:
    static StatLogging* Instance() { return s_instance; }
    static bool Startup();
    static bool Shutdown();
    // The game start-up list's saving and restoring of the statistics.
    static bool Save(SaveGameData* data, SaveType type);
    static bool Restore(SaveGameData* data);

    void RecordStart(const Universe* universe);
    // A loaded game goes on counting into the statistics read with it.
    void ResumeRecording(const Universe* universe);
    void RecordStop(const Universe* universe, bool gameOver);
    void RecordFrame(const Universe* universe);
    // The resource units the player has gathered in the recorded game (nothing is recorded yet: 0).
    int32_t GatheredRUs(unsigned int player) const;
    // The player's squadrons of a ship type queued for building (can be negative in the full
    // statistics; the least form counts the builders' queues as they stand).
    int32_t SquadronsQueued(unsigned int player, uint32_t type) const;

private:
    static StatLogging* s_instance;
};
