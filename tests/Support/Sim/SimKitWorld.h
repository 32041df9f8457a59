// The kit's games: a game world ticked by the test, and a game as the application runs it.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"

namespace SimKit {

// A game: settings with `players` slots (players 0 and 1 share team 0, the others play alone), the
// id counters, the static-data registry, the random streams, the interpolation clock and a
// universe with its players. Everything is torn down in reverse by the destructor.
class World {
public:
    explicit World(int players = 2, int rulesFormat = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Universe& u() { return *universe; }
    // As the network layer drives it: the frame count advances, then one tick.
    void tick(int count = 1);

private:
    bool m_ownsDecalRegistry = false;
};

// A game as the application runs it: the application's services a game relies on (the named
// interface registry, the random streams, the task scheduler with a fixed frame of one simulation
// period, a current player profile) and game settings with `players` slots (player 0 local, the
// others computer players unless the test changes them) and a level. StartGame and the scheduler
// are left to the test; a game still running is ended (ExitGame) by the destructor.
class GameApp {
public:
    explicit GameApp(int players = 2, int rulesFormat = 1);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    GameSettings& settings();
    // One pass of the scheduler (one fixed frame).
    void frame(int count = 1);
    // `count` frames, and the universe's digest after each.
    std::vector<uint64_t> frameDigests(int count);

private:
    bool m_startedRegistry;
};

}  // namespace SimKit
