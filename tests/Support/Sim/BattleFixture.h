// The battle fixture: two fleets (fighters, frigates, a capital ship, a kamikaze wing) fighting for
// 2400 ticks, given real orders through the game session's order sending as the interface would
// send them: attacks by a strike group and by loose squadrons, a second attack on the same target,
// a kamikaze run, guards round each capital ship (and a second guard order on the same target),
// attack-moves of a strike group and of passive squadrons, and tactics changes. The ships carry a
// beam each, which they fire on the move. The determinism driver plays it in separate processes,
// under its perturbations, at -O0 and from a game saved mid-battle and loaded in another process.
#pragma once

#include <cstdio>
#include <string>

#include "tests/Support/Sim/FixtureSupport.h"
#include "tests/Support/Sim/SimKit.h"

namespace SimKit {

class BattleFixture : public PlayedFixture {
public:
    static constexpr int kPlayers = 2;

    // With `save` not empty, the game saved there goes on.
    explicit BattleFixture(const FixturePerturbation& perturbation = FixturePerturbation(),
                           const SavedGame& save = SavedGame());

    // The tick's lines: the sync words, one "A tick id command state target listed health" line per
    // squadron (its active command's kind, the attack or guard state or -1, the attack's current
    // target or guard target id or 0, the number of objects its attack or guard lists, its lead
    // ship's health bits), the "Q" lines of the squadrons, then on every 50th tick (on every tick
    // with BTF_ALL set in the environment) every object's fields ("O ...").
    void dump(std::FILE* out, int tick) const;

private:
    void Orders(int tick) override;
};

}  // namespace SimKit
