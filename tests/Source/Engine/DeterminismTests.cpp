// Twin runs of the scripted game in one process: the same orders give the same state after every
// tick, whatever the heap layout, the display hooks, the display-only random stream and the beams
// drawn between ticks (whose random factors and jitter use the process-wide generator) do.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "Source/Render/FxGL/FXBeam.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCRand.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

struct Game {
    std::vector<uint64_t> digests;
    size_t maxObjects = 0;
    uint32_t lastShipId = 0;
    size_t zombiesSeen = 0;
};

Game Play(uint32_t seed, SimKit::Perturbation perturbation, int ticks,
          const std::function<void(int)>& betweenTicks = nullptr)
{
    Game run;
    SimKit::Scenario scenario(seed, perturbation);
    SimKit::World world(2);
    for (int tick = 0; tick < ticks; ++tick) {
        if (betweenTicks)
            betweenTicks(tick);
        run.digests.push_back(scenario.step(world, tick));
        run.maxObjects = std::max<size_t>(run.maxObjects, universe->getAwakeEnts().count());
        run.zombiesSeen += universe->getZombieList().count();
    }
    run.lastShipId = EntID::lastNumberPart(EntType::Missile);
    return run;
}

// Between ticks, as the effect worker and the drawing would: a beam with random factors made and
// updated, and its jittered strip built, from a generator seeded anew each tick.
void DrawBeams(int tick)
{
    FXBeam::Type type("determinism_beam");
    type.texture.clear();
    type.lengthEpsilon = 0.5f;
    type.widthEpsilon = 0.5f;
    type.noise = {{0.0f, 0.5f}, {1.0f, 0.5f}};
    type.segments = {{0.0f, 10.0f}, {1.0f, 10.0f}};
    srand_wincompatible(static_cast<unsigned>(tick) * 7919u + 13u);
    alignas(16) unsigned char room[FXMemory::kObjectRoom];
    type.CreateObject(room, FXManager::InvalidHandle, FXManager::InvalidHandle, 0);
    auto* beam = reinterpret_cast<FXBeam::Obj*>(room);
    beam->SetLength(100.0f);
    beam->Update(0.5f);
    FXBeam::Parms p;
    p.state = beam->Evaluate();
    p.noiseAmplitude = p.state.noise * p.state.length * 100.0f;
    p.baseLength = 100.0f;
    FXBeam::Strip strip;
    for (int i = 0; i < 4; ++i)
        FXBeam::BuildStrip(p, FXBeam::Look(), vector3(0, 50, 0), strip);
    beam->~Obj();
}

}  // namespace

TEST(DeterminismTest, BeamsDrawnBetweenTicksLeaveTheGameAsItWas)
{
    const Game plain = Play(7, {}, 120);
    const Game beams = Play(7, {}, 120, DrawBeams);
    for (size_t i = 0; i < plain.digests.size(); ++i)
        ASSERT_EQ(plain.digests[i], beams.digests[i]) << "first difference at tick " << i;
}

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
