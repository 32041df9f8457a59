// The production fixture: two players' carriers and fighters played by the game session, fed the
// production orders of the two-process match test on the frames they executed there: builds
// (their job ids predicted beforehand by the local player's interface, as its send functions do),
// a cancel, builds past the supply limit, research started, cancelled and moved to the top, an
// alliance, RU and squadron transfers, a job paused and moved, and a surrender. The determinism driver plays it in
// separate processes and at -O0; with another local player the predictions move to the other
// side and must change nothing. It also goes on from games saved at its first tick and with builds
// queued, loaded in other processes.
#pragma once

#include <cstdio>

#include "tests/Support/Sim/FixtureSupport.h"
#include "tests/Support/Sim/SimKit.h"

namespace SimKit {

class ProductionFixture : public PlayedFixture {
public:
    static constexpr int kPlayers = 2;

    // With `save` not empty, the game saved there goes on.
    explicit ProductionFixture(const FixturePerturbation& perturbation = FixturePerturbation(),
                               const SavedGame& save = SavedGame());

    // The tick's lines: "S tick level1 level4", one "P" line per player (RUs, alive, fighter
    // supply used, research queue, done research), one "J" line per build queue (each job's id, cost left and pause),
    // the "Q" lines of the squadrons, then every object's fields ("O ...").
    void dump(std::FILE* out, int tick) const;

private:
    void Orders(int tick) override;
};

}  // namespace SimKit
