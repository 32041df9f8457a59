// The salvage-capture fixture: player 0's carrier and boarding craft, player 1's frigates, for
// 2400 ticks, given real salvage-capture orders through the game session's order sending: two
// craft latch onto a frigate, the second tows it to the carrier and it changes sides; a third craft
// carries a salvage object home and it is credited; two more craft go for a second frigate and the
// one towing it is lost on the way. The determinism driver plays it in separate processes, under
// its perturbations, at -O0 and from games saved mid-latch and mid-tow and loaded in other
// processes.
#pragma once

#include <cstdio>
#include <string>

#include "tests/Support/Sim/FixtureSupport.h"
#include "tests/Support/Sim/SimKit.h"

namespace SimKit {

class SalCapFixture : public PlayedFixture {
public:
    static constexpr int kPlayers = 2;
    static constexpr int kFirstTick = 2;
    static constexpr int kSecondTick = 300;
    static constexpr int kLoseTowerTick = 900;

    // With `save` not empty, the game saved there goes on.
    explicit SalCapFixture(const FixturePerturbation& perturbation = FixturePerturbation(),
                           const SavedGame& save = SavedGame());

    // The tick's lines: the sync words, one "C tick id owner state registered" line per ship that
    // can be salvage-captured (its owner, its ability's state, its capturers), one "K tick id state
    // target" line per squadron on a salvage-capture command, the players' RUs, the "Q" lines, and
    // on every 50th tick every object's fields.
    void dump(std::FILE* out, int tick) const;

private:
    void Orders(int tick) override;
};

}  // namespace SimKit
