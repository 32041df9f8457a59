// The level catalogue. Stand-in of the level description the game settings hold and of loading a
// level into the universe; the data-scripts issue completes it.
#pragma once

#include <cstdint>
#include <string>

// A playable level.
struct LevelDesc {
    std::string name;
    // The level file (also the loading screen's picture).
    std::string path;
    int32_t maxPlayers = 2;
};

class LevelManager {
public:
    // Runs the level's script: with `newGame` its deterministic and presentation chunks, otherwise
    // (a restored game) only the presentation chunk. False when the level does not load.
    static bool LoadLevel(LevelDesc* level, bool newGame);
};
