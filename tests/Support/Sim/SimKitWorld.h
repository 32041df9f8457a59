// The kit's game world, ticked by the test: the simulation alone.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "tests/Support/SoundPatches.h"

namespace SimKit {

// The view's hooks into the simulation (SimView::install) for the guard's life, as the application
// installs them at its start: for the suites that watch what the simulation tells the screen, the
// sound, the interface or the camera. Declared before the world, so that its objects are made and
// deleted with the view there. Pure simulation suites go without. A sound engine that makes a
// patch for every name comes with it, as the application starts the sound engine with the view.
class WithView {
public:
    WithView();
    ~WithView();
    WithView(const WithView&) = delete;
    WithView& operator=(const WithView&) = delete;

private:
    QvTest::AnyPatchSounds m_sounds;
};

// A game: settings with `players` slots (players 0 and 1 share team 0, the others play alone), the
// statistics facade (without a store until something starts recording), the id counters, the static-data registry, the random streams, the interpolation clock and a
// universe with its players. Everything is torn down in reverse by the destructor. The simulation
// alone: it installs none of the session's hooks (a test that watches them installs them).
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
    // The statistics facade, as the application's start-up makes it, when none was there.
    bool m_ownsStatistics = false;
};

}  // namespace SimKit
