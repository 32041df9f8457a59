// The strike-group fixture: a level of one player's fighters and gunships and the other player's
// target ship, played by the game session. At the start the fixture forms three strike groups of
// 3, 9 and 20 squadrons (node, sphere and node formations); the groups fly to their goals with each
// member steered to its station, lose members on the way, and the sphere group surrounds the
// target. The determinism driver plays it in separate processes, under its perturbations, at -O0
// and from games saved on the way and loaded in other processes.
#pragma once

#include <cstdio>
#include <vector>

#include "tests/Support/Sim/FixtureSupport.h"
#include "tests/Support/Sim/SimKit.h"

class StrikeGroup;

namespace SimKit {

class StrikeGroupFixture : public PlayedFixture {
public:
    static constexpr int kSizes[3] = {3, 9, 20};
    static constexpr int kLossTick = 150;
    static constexpr int kSurroundTick = 100;

    // With `save`, the game saved there goes on; the groups are found again by their members' names.
    explicit StrikeGroupFixture(const FixturePerturbation& perturbation = FixturePerturbation(),
                                const SavedGame& save = SavedGame());

    // Starts the level again, or the saved game, in this fixture's session (after its game ended
    // or a load was refused); false when it did not start (loadRefusal() says why for a save).
    bool load(const SavedGame& save);

    // The tick's lines: one "G tick group slot squadron group follow flags x y z" line per member
    // slot and one "C tick group index leader population flags popNow" line per combat group, then
    // every object's fields ("O ...").
    void dump(std::FILE* out, int tick) const;
    // The strike groups the fixture formed, in forming order (null once a group has ended).
    std::vector<StrikeGroup*> groups() const;

private:
    void Orders(int tick) override;

    std::vector<uint32_t> m_groupIds;
};

}  // namespace SimKit
