// The orders fixture: a level of three players' carriers and fighters played by the game session,
// fed real orders that execute as the frame does: auto-launch, rally points, build queue pauses
// and jobs, research, halts, alliances and transfers, pause and unpause, scuttling, surrender,
// shader values, each also sent in another player's name, which must change nothing. The
// determinism driver plays it in separate processes and at -O0.
#pragma once

#include <cstdio>

#include "tests/Support/Sim/FixtureSupport.h"
#include "tests/Support/Sim/SimKit.h"

namespace SimKit {

class OrdersFixture : public PlayedFixture {
public:
    static constexpr int kPlayers = 3;

    explicit OrdersFixture(const FixturePerturbation& perturbation = FixturePerturbation());

    // The tick's lines: "S tick level1 level4", one "P" line per player (allies, RUs, research
    // paused), one "H" line per carrier (auto-launch, rally point, queue pauses), the "Q" lines of
    // the squadrons, then every object's fields ("O ...").
    void dump(std::FILE* out, int tick) const;

private:
    void Orders(int tick) override;
};

}  // namespace SimKit
