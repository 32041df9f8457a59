// Races. Stand-in of the name of a race, which start-fleet file names carry; the players issue
// completes it (the race list read at start).
#pragma once

#include <cstdint>

// stand-in: qv_players
class Race {
public:
    // The race's name, or `fallback` for a race that does not exist.
    static const char* GetRaceName(uint32_t race, const char* fallback);
    // The id of a race name (compared without regard to case), 0 when no race has it.
    static uint32_t GetIdFromName(const char* name);
};
