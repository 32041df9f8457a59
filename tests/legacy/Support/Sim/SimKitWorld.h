// The legacy kit's game world, ticked by the test: the simulation alone, without a session.
#pragma once

#include <cstdint>

#include "Source/Engine/Universe.h"

namespace SimKit {

// A legacy game: settings, the id counters, the random streams and a universe with `players`
// players (players 0 and 1 allied, the others alone, races 1 and 2 by turns). Torn down in reverse
// by the destructor; its statics (SimKitSpawn.h) go with it.
class World {
public:
    explicit World(int players = 2);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Universe& u() { return *universe; }
    // As the network layer drives it: the frame count advances, then one tick.
    void tick(int count = 1);
    // One period of the game task: as many ticks as the speed's repetitions ask (0 at half speed
    // every second period, 3 at three times); the count run.
    int period();
};

}  // namespace SimKit
