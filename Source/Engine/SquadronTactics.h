// A squadron's tactics (its rules of engagement) and the table of how readily each retaliates.
// Stand-in of the tactics table: the levels are the table's defaults until the weapons issue reads
// them from "data:scripts\tactics.lua". Game thread only.
#pragma once

#include <cstdint>

enum SquadronTactics : int32_t {
    AGGRESSIVE = 0,
    DEFENSIVE = 1,
    PASSIVE = 2,
};

// The squadron's stance: bits 8 to 11 of its tactics word.
enum SquadronStance : int32_t {
    STANCE_Aggressive = 0,
    STANCE_Evasive = 1,
    STANCE_Neutral = 2,
};

// The retaliation level of a tactics value: 0 fights what it sees, 1 what attacks it or its
// friends, 2 only what attacks it; any other level nothing. Defaults 0, 1 and 3; a value outside
// the table gives 3.
int32_t getRetaliationLevelFor(SquadronTactics tactics);
// Sets one level of the table (what the tactics script does for its three keys).
void setRetaliationLevelFor(SquadronTactics tactics, int32_t level);
// The defaults again.
void resetRetaliationLevels();
