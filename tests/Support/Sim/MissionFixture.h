// The mission fixture: two players' squadrons moving on real orders while a mission script runs in
// the game (rules on every step, on intervals and with parameters, rules adding and removing
// rules, table work, a scripted event of four blocks waiting on the script's state, game events
// listened to, groups filled and filtered from the players' ships, moved and set to attack; two
// fighters brought out of hyperspace at a volume and docked in their carrier, multipliers, a
// weapon-fire watch, a target others may not retaliate against, damage, healing and a frigate
// handed to the other player), for 1200 ticks. The determinism driver plays it in separate
// processes, under its perturbations, at -O0 and from a game saved while rules and the event run
// and loaded in another process; each tick adds an "M" line with the hash of the host's saved chunk.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "tests/Support/Sim/FixtureSupport.h"
#include "tests/Support/Sim/SimKit.h"

namespace QvTest {
class AliasFolder;
class TempDir;
}  // namespace QvTest

namespace SimKit {

class MissionFixture : public PlayedFixture {
public:
    static constexpr int kPlayers = 2;

    explicit MissionFixture(const FixturePerturbation& perturbation = FixturePerturbation(),
                            const SavedGame& save = SavedGame());
    ~MissionFixture() override;

    // The tick's lines: the sync words, "M tick hash rules playing" (the FNV-1a hash of the host's
    // chunk "Saga" saved alone, its rule count and its playing events), the "Q" lines, and on
    // every 50th tick every object's fields.
    void dump(std::FILE* out, int tick) const;

private:
    void Orders(int tick) override;

    std::unique_ptr<QvTest::TempDir> m_folder;
    std::unique_ptr<QvTest::AliasFolder> m_alias;
    std::unique_ptr<QvTest::AliasFolder> m_data;
};

// The host's chunk saved alone, hashed (FNV-1a, 64 bits); 0 without a host.
uint64_t missionHash();

}  // namespace SimKit
