// The formation fixture: one player's fighters and gunships, two strike groups of them and the
// rest loose, sent by real move orders to the far side of a wall of big ships that they must not
// fly through: each formation plans its way round the wall and the others, holding its route as
// two or more goals, while the groups' members hold their stations. Back again, then to one
// side. The
// determinism driver plays it in separate processes, under its perturbations, at -O0 and from
// games saved on the way (routes and stations held) and loaded in other processes.
#pragma once

#include <cstdio>

#include "tests/Support/Sim/FixtureSupport.h"
#include "tests/Support/Sim/SimKit.h"

namespace SimKit {

class FormationFixture : public PlayedFixture {
public:
    static constexpr int kPlayers = 2;
    static constexpr int kFlyers = 12;
    static constexpr int kWall = 3;

    // With `save`, the game saved there goes on.
    explicit FormationFixture(const FixturePerturbation& perturbation = FixturePerturbation(),
                              const SavedGame& save = SavedGame());

    // The tick's lines: one "F tick id command goals group x y z" line per squadron (its active
    // command's kind, the goals its formation holds, its strike group's id or 0 and the bits of
    // its formation's first goal), then every object's fields ("O ...").
    void dump(std::FILE* out, int tick) const;

private:
    void Orders(int tick) override;
};

}  // namespace SimKit
