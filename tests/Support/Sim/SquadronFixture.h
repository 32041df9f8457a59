// The squadron fixture: a level of a dozen squadrons of three players and a carrier, played by the
// game session, with a scripted order feed through the kit's orders: moves, stops, attacks and
// their merging, returns into the world, commands a dock or a launch refuses (dropped, or waiting
// as the frustrated command), a waypoint path with the command given with it, squadrons built in
// the carrier that launch, retaliation by idle squadrons. The determinism driver plays it in
// separate processes, under the perturbations that must not matter and at -O0, and from a save.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tests/Support/Sim/FixtureSupport.h"
#include "tests/Support/Sim/SimKit.h"

namespace SimKit {

class SquadronFixture : public PlayedFixture {
public:
    static constexpr int kPlayers = 3;

    // A new game of the level; with `save` not empty, the saved game instead.
    explicit SquadronFixture(const FixturePerturbation& perturbation = FixturePerturbation(),
                             const SavedGame& save = SavedGame());

    // The tick's lines: "S tick level1 level4" (the sync checker's words), one "Q" line per
    // squadron (id, slots' kinds and states), then every object's fields ("O ...").
    void dump(std::FILE* out, int tick) const;

    // The squadron of that name, null when none (or gone).
    Squadron* squadron(const char* name) const;

private:
    void Orders(int tick) override;
};

}  // namespace SimKit
