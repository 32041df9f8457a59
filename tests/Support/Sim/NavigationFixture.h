// The navigation fixture: squadrons of two players given real orders through the game session for
// 2400 ticks: looped and temporary waypoint paths with attack-move into an enemy picket, a path
// flown once, a box of mine points laid, hyperspace jumps (one pulled out by a hostile inhibitor,
// one arriving, one off the map and brought back with effects), de-spawned squadrons brought back
// with and without effects. The determinism driver plays it in separate processes, under its
// perturbations (the local player drawing waypoint paths and pings of its own), at -O0 and from a
// game saved mid-transit and loaded in another process.
#pragma once

#include <cstdio>
#include <string>

#include "tests/Support/Sim/FixtureSupport.h"
#include "tests/Support/Sim/SimKit.h"

namespace SimKit {

class NavigationFixture : public PlayedFixture {
public:
    static constexpr int kPlayers = 2;

    explicit NavigationFixture(const FixturePerturbation& perturbation = FixturePerturbation(),
                               const SavedGame& save = SavedGame());

    // The tick's lines: the sync words, one "N tick id command state current points inHyperspace"
    // line per squadron (its active command's kind, its state or path index, the jump's or mine
    // list's size, whether it is in hyperspace), the hyperspace manager's groups ("H tick id
    // timer-bits offmap"), the "Q" lines of the squadrons, then on every 50th tick every object's
    // fields ("O ...").
    void dump(std::FILE* out, int tick) const;

private:
    void Orders(int tick) override;
};

}  // namespace SimKit
