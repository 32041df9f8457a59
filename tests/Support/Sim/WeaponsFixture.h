// The weapons fixture: two fleets of gunships facing each other, each ship carrying a gun of every
// mount kind and fire kind (a fixed bullet gun and its offset slave, a gimbal instant hit, a turret
// sphere burst, a turret bullet gun firing in bursts and groups, a missile launcher and a mine
// dropper), played by the game session and fed targets through `fireWeaponsAtTarget` by its order
// feed. The determinism driver plays it in separate processes, at -O0 and from a game saved
// mid-volley and loaded in another process.
#pragma once

#include <cstdio>
#include <string>

#include "tests/Support/Sim/FixtureSupport.h"
#include "tests/Support/Sim/SimKit.h"

namespace SimKit {

class WeaponsFixture : public PlayedFixture {
public:
    static constexpr int kPlayers = 2;

    // With `save` not empty, the game saved there goes on.
    explicit WeaponsFixture(const FixturePerturbation& perturbation = FixturePerturbation(),
                            const SavedGame& save = SavedGame());

    // The tick's lines: the sync words, one "W" line per weapon of each ship (cadence, aim, target,
    // turret angles), an "F" line with the counts of live weapon fire and missiles, then on every
    // 50th tick every object's fields ("O ...").
    void dump(std::FILE* out, int tick) const;

private:
    void Orders(int tick) override;
};

}  // namespace SimKit
