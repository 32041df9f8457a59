// The random seed of a new game.
#pragma once

#include <cstdint>

#include "VRK3/Public/Emu/Win/VRK.MMSystem.h"

// The seed of a new game is the one thing of its settings that differs from run to run; a recorded
// or saved game carries it, and network peers take the host's. It is the Windows-compatible
// generator's first number after seeding it with the clock, worked out here on a copy: the
// thread's own sequence, which the game's other draws go on from, is left as it was, so that
// making settings never feeds the clock into a game.
inline uint32_t NewGameSeed()
{
    uint32_t state = static_cast<uint32_t>(timeGetTime());
    state = state * 214013u + 2531011u;
    return (state >> 16) & 0x7FFFu;
}
