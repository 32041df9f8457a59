// The legacy kit's game world, ticked by the test: the simulation alone, without a session.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/Universe.h"

namespace SimKit {

// The unit-caps script a universe loads when it is made and after a load
// ("Data:Scripts\\Unitcaps\\Normal.lua"), served while one of these lives: a "Data" source in
// front of the others over a folder the kit writes once per process, holding only that script,
// which caps nothing (a suite sets the caps it needs). The source is gone again at the end of the
// scope, and with it the last alias when it was the only one, so a plain disk path works again.
// Nests.
class UnitCapsData {
public:
    UnitCapsData();
    ~UnitCapsData();
    UnitCapsData(const UnitCapsData&) = delete;
    UnitCapsData& operator=(const UnitCapsData&) = delete;
    // The kit's folder (made on first use) that "Data" stands for while an alias is served.
    static const std::string& folder();

private:
    bool m_added = false;
};

// A universe made as the game makes one, with the kit's unit-caps script served.
Universe* newUniverse();

// While one lives and no race file was read, the race list is three bare names, so that the kit's
// players' races 1 and 2 are races of the game: a world whose caps name them saves them, and a
// load refuses caps of more races than the list holds. Cleared again only when it set them.
class KitRaces {
public:
    KitRaces();
    ~KitRaces();
    KitRaces(const KitRaces&) = delete;
    KitRaces& operator=(const KitRaces&) = delete;

private:
    bool m_set = false;
};

// The kit's players, appended to the universe: `players` of them (players 0 and 1 allied, the
// others alone, races 1 and 2 by turns).
void addPlayers(int players);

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
    // every second period, 3 at three times), then, slowed down, the mission script's step; the
    // count of ticks run.
    int period();
};

}  // namespace SimKit
