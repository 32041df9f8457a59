// Twin runs of the scripted game in one process: the same orders give the same state after every
// tick, whatever the heap layout, the display hooks and the display-only random stream do.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "tests/Support/Sim/SimKit.h"

namespace {

struct Game {
    std::vector<uint64_t> digests;
    size_t maxObjects = 0;
    uint32_t lastShipId = 0;
    size_t zombiesSeen = 0;
};

Game Play(uint32_t seed, SimKit::Perturbation perturbation, int ticks)
{
    Game run;
    SimKit::Scenario scenario(seed, perturbation);
    SimKit::World world(2);
    for (int tick = 0; tick < ticks; ++tick) {
        run.digests.push_back(scenario.step(world, tick));
        run.maxObjects = std::max<size_t>(run.maxObjects, universe->getAwakeEnts().count());
        run.zombiesSeen += universe->getZombieList().count();
    }
    run.lastShipId = EntID::lastNumberPart(EntType::Missile);
    return run;
}

}  // namespace

TEST(DeterminismTest, TwinRunsOf200TicksAgreeTickByTick)
{
    const Game plain = Play(7, {}, 200);
    const Game noisy = Play(7, {true, 99}, 200);
    ASSERT_EQ(plain.digests.size(), 200u);
    for (size_t i = 0; i < plain.digests.size(); ++i)
        ASSERT_EQ(plain.digests[i], noisy.digests[i]) << "first difference at tick " << i;

    // The game is not standing still: the state changes, objects are made and die.
    const std::set<uint64_t> distinct(plain.digests.begin(), plain.digests.end());
    EXPECT_EQ(distinct.size(), plain.digests.size());
    EXPECT_GT(plain.maxObjects, 40u);
    EXPECT_GT(plain.zombiesSeen, 10u);
    EXPECT_GT(plain.lastShipId, 10u) << "missiles were fired";

    // Other orders give another game.
    const Game other = Play(8, {}, 50);
    EXPECT_NE(other.digests.back(), plain.digests[49]);
}
