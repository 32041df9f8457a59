// Game speed, pause and the slow-down ramp, on a clock the test drives.
#include <gtest/gtest.h>

#include "Source/Engine/FogOfWar.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/TimerMap.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/Timer.h"
#include "Source/SoundManager/SoundManager.h"
#include "tests/Support/Sim/SimKit.h"

using SimKit::CallRecorder;
using SimKit::World;

namespace {

// The fake time in counter units. It is a global because the timer takes a plain function, which
// cannot carry a fixture's state.
uint64_t gNow = 1000;
uint64_t Now() { return gNow; }

class UniverseSpeedTest : public ::testing::Test, private SimKit::WithView {
protected:
    void SetUp() override
    {
        // Each test starts at the same time, whatever the one before it added to the clock.
        gNow = 1000;
        Timer::setCounterSource(&Now);
    }
    // Takes the fake clock away again; otherwise later suites would read a time that nobody
    // advances.
    void TearDown() override { Timer::setCounterSource(nullptr); }

    // Scales by the timer's own frequency, so the tests can speak in seconds whatever the
    // counter's unit is. The fraction of a unit is cut off.
    static void Advance(double seconds) { gNow += static_cast<uint64_t>(seconds * static_cast<double>(Timer::counterFrequency())); }

    // Calls UpdateUniversePause once per `seconds` of real time until the ramp ends; returns the
    // number of calls that took a step.
    int RunRamp(Universe& u, double seconds)
    {
        int steps = 0;
        // The limit of 10000 calls ends the loop even if a ramp never finishes; the caller's step
        // count then fails instead of the test hanging.
        for (int call = 0; call < 10000 && u.getSlowDownStepsLeft() != 0; ++call) {
            Advance(seconds);
            const uint32_t before = u.getSlowDownStepsLeft();
            u.UpdateUniversePause();
            const uint32_t taken = before - u.getSlowDownStepsLeft();
            EXPECT_LE(taken, 1u) << "at most one step per call";
            steps += static_cast<int>(taken);
        }
        return steps;
    }

    World world;
};

}  // namespace

TEST_F(UniverseSpeedTest, RepetitionsPerCallFollowSpeedAndRatio)
{
    struct Case {
        float speed;
        float ratio;
        std::vector<int> calls;
    };
    // From 1 upwards the fraction is dropped on every call: 2.5 gives 2, 2, 2 and never a 3. Below
    // 1 the product of speed and ratio accumulates until it reaches 1, so 0.25 runs on every
    // fourth call and 1.0 × 0.5 on every second. A product of 0 never runs.
    const Case cases[] = {
        {2.5f, 1.0f, {2, 2, 2}},
        {3.9f, 1.0f, {3, 3}},
        {1.0f, 1.0f, {1, 1}},
        {0.25f, 1.0f, {0, 0, 0, 1, 0, 0, 0, 1}},
        {1.0f, 0.5f, {0, 1, 0, 1}},
        {4.0f, 0.5f, {2}},
        {1.0f, 0.0f, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Universe& u = world.u();
        u.setSpeedMultiple(c.speed);
        // A duration of 0 sets the ratio at once, so no ramp is under way while the repetitions
        // are counted.
        u.SetSlowDownSpeed(c.ratio, 0.0f);
        std::vector<int> got;
        for (size_t i = 0; i < c.calls.size(); ++i)
            got.push_back(u.getSpeedRepetitions());
        EXPECT_EQ(got, c.calls) << c.speed << " x " << c.ratio;
    }
}

TEST_F(UniverseSpeedTest, SpeedMultiplesAreClampedAndOneIsOne)
{
    Universe& u = world.u();
    struct Case {
        float start, factor, result, distortion;
    };
    // In the first row it is the factor that lies near 1, and the speed goes to 1 instead of
    // staying at 0.5. Other products are clamped: 32 × 4 = 128 becomes 64, and 0.125 × 0.25 =
    // 0.03125 becomes 0.0625. The time distortion follows the speed below 1 and stays at 1 above
    // it.
    const Case cases[] = {
        {0.5f, 1.0000001f, 1.0f, 1.0f},  // within an epsilon of 1: back to 1
        {1.0f, 2.0f, 2.0f, 1.0f},        {32.0f, 4.0f, 64.0f, 1.0f},
        {0.125f, 0.25f, 0.0625f, 0.0625f}, {1.0f, 0.5f, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        u.setSpeedMultiple(c.start);
        EXPECT_EQ(u.multiplySpeed(c.factor), c.result) << c.start << " x " << c.factor;
        EXPECT_EQ(Interpolator::m_timeDistortion, c.distortion) << c.start << " x " << c.factor;
    }
    u.setSpeedMultiple(1000.0f);
    EXPECT_EQ(u.getSpeedMultiple(), 64.0f);
    u.setSpeedMultiple(0.0f);
    EXPECT_EQ(u.getSpeedMultiple(), 0.0625f);

    // Below 1 the accumulator starts again.
    u.setSpeedMultiple(0.5f);
    // One call at speed 0.5 leaves 0.5 in the accumulator, which gives the next line something to
    // clear.
    u.getSpeedRepetitions();
    EXPECT_EQ(u.getSpeedCounter(), 0.5f);
    u.multiplySpeed(0.5f);
    EXPECT_EQ(u.getSpeedCounter(), 0.0f);
}

TEST_F(UniverseSpeedTest, SuperTurboStartsAtSixteen)
{
    CmdLine::Add("superTurbo", "");
    // The option is read while a universe is constructed, so the fixture's own, made earlier,
    // would not show it.
    Universe fast;
    EXPECT_EQ(fast.getSpeedMultiple(), 16.0f);
    CmdLine::Remove("superTurbo");
}

TEST_F(UniverseSpeedTest, RampsTakeTheirStepsOneACall)
{
    Universe& u = world.u();
    // Two seconds make 20 steps of 0.1 s, each changing the ratio by (0 - 1) / 20 = -0.05.
    u.SetSlowDownSpeed(0.0f, 2.0f);
    EXPECT_EQ(u.getSlowDownStepsLeft(), 20u);
    EXPECT_FLOAT_EQ(u.getSlowDownStep(), 0.1f);
    EXPECT_FLOAT_EQ(u.getSlowDownIncrement(), -0.05f);
    EXPECT_FALSE(u.isSpeedTurboEnabled());
    Advance(0.05);
    u.UpdateUniversePause();
    EXPECT_EQ(u.getSlowDownStepsLeft(), 20u) << "not before the step's time has passed";
    // Time adds up across calls: 0.05 + 0.06 = 0.11 s passes the step's 0.1 s, although neither
    // part does so alone.
    Advance(0.06);
    u.UpdateUniversePause();
    EXPECT_EQ(u.getSlowDownStepsLeft(), 19u);
    EXPECT_FLOAT_EQ(u.getSlowDownRatio(), 0.95f);
    // Each call advances 0.11 s, just over one step, so the 19 steps left need 19 calls.
    EXPECT_EQ(RunRamp(u, 0.11), 19);
    EXPECT_EQ(u.getSlowDownRatio(), 0.0f);

    // Half a second: 40 steps of 0.0125 s, one for each call however quick the calls.
    u.SetSlowDownSpeed(1.0f, 0.5f);
    EXPECT_EQ(u.getSlowDownStepsLeft(), 40u);
    EXPECT_FLOAT_EQ(u.getSlowDownStep(), 0.0125f);
    int calls = 0;
    while (u.getSlowDownStepsLeft() != 0 && calls < 100) {
        Advance(0.2);  // calls far apart still take one step each
        u.UpdateUniversePause();
        ++calls;
    }
    // Each 0.2 s gap spans 16 steps of 0.0125 s, yet 40 calls are needed: missed steps are not
    // caught up, so a half-second ramp lasts 8 s on this clock.
    EXPECT_EQ(calls, 40);
}

TEST_F(UniverseSpeedTest, EveryRampEndsExactlyAtItsTarget)
{
    struct Case {
        const char* what;
        float from, to, seconds;
    };
    // Worked literally, a ramp out of 0 whose steps are below 1/32 never leaves 0 (0.5 s: steps
    // of 0.025), and a 0.7 s ramp's 28 steps of 0.035 stop at 0.98.
    const Case cases[] = {
        {"unpausing over 0.5 s", 0.0f, 1.0f, 0.5f},
        {"unpausing over 0.7 s", 0.0f, 1.0f, 0.7f},
        {"slowing over 0.7 s", 1.0f, 0.3f, 0.7f},
        {"to a stop over 0.3 s", 1.0f, 0.0f, 0.3f},
        {"over 3 s", 0.2f, 1.0f, 3.0f},
    };
    for (const Case& c : cases) {
        Universe& u = world.u();
        // Duration 0 puts the universe at the starting ratio first, which also ends anything left
        // from the case before.
        u.SetSlowDownSpeed(c.from, 0.0f);
        u.SetSlowDownSpeed(c.to, c.seconds);
        std::vector<float> ratios;
        while (u.getSlowDownStepsLeft() != 0) {
            Advance(0.2);
            u.UpdateUniversePause();
            ratios.push_back(u.getSlowDownRatio());
        }
        // Compared exactly, not within a tolerance: the turbo check that follows depends on the
        // ratio being 1 and not merely near it.
        EXPECT_EQ(u.getSlowDownRatio(), c.to) << c.what;
        EXPECT_EQ(u.isSpeedTurboEnabled(), c.to == 1.0f) << c.what;
        if (c.from == 0.0f) {
            // Checks the middle of the ramp, because one that stayed at 0 and jumped to its target
            // on the last step would pass the check on the final ratio.
            EXPECT_GT(ratios[ratios.size() / 2], 0.0f) << c.what << ": the ramp leaves the stop";
        }
        // No ratio may fall between 0 and the minimum. A ramp to or from a stop therefore jumps
        // across that gap.
        for (float ratio : ratios)
            EXPECT_TRUE(ratio == 0.0f || ratio >= K_MinSlowDown) << c.what << ": " << ratio;
    }
}

TEST_F(UniverseSpeedTest, ANewRampFinishesTheOldAndAnImmediateChangeRestoresTurbo)
{
    Universe& u = world.u();
    u.SetSlowDownSpeed(0.0f, 1.0f);  // 20 steps
    Advance(0.06);
    u.UpdateUniversePause();
    ASSERT_EQ(u.getSlowDownStepsLeft(), 19u);
    u.SetSlowDownSpeed(0.5f, 1.0f);
    EXPECT_EQ(u.getSlowDownStepsLeft(), 20u);
    // The ratio was 0.95 when the second ramp was requested. Starting from there the increment
    // would be (0.5 - 0.95) / 20, a negative number; from 0 it is 0.5 / 20 = 0.025.
    EXPECT_FLOAT_EQ(u.getSlowDownIncrement(), 0.5f * 0.05f) << "the new ramp starts from the old one's end, 0";

    u.SetSlowDownSpeed(1.0f, 0.0f);
    EXPECT_EQ(u.getSlowDownStepsLeft(), 0u);
    EXPECT_EQ(u.getSlowDownRatio(), 1.0f);
    EXPECT_TRUE(u.isSpeedTurboEnabled()) << "back to normal speed, turbo is usable again";

    struct Case {
        float target, ratio;
    };
    // Targets above 1 become 1, and those below 1/32 = 0.03125 become a full stop, while exactly
    // 1/32 is kept. The interpolator's real-time distortion takes the clamped value, not the
    // requested one.
    const Case clamps[] = {{1.5f, 1.0f}, {0.03f, 0.0f}, {0.03125f, 0.03125f}, {0.5f, 0.5f}, {-1.0f, 0.0f}};
    for (const Case& c : clamps) {
        u.SetSlowDownSpeed(c.target, 0.0f);
        EXPECT_EQ(u.getSlowDownRatio(), c.ratio) << c.target;
        EXPECT_EQ(Interpolator::m_realTimeDistortion, c.ratio) << c.target;
    }
}

TEST_F(UniverseSpeedTest, PausingAndTheStoppedWorldsFog)
{
    // Started before the pause because `pauseUniverse` passes its state on to the timers, which
    // the test then reads.
    TimerMap::Initialize();
    Universe& u = world.u();
    SoundManager* sound = SoundManager::i();
    ASSERT_NE(sound, nullptr) << "the view's sound manager";
    ASSERT_FALSE(sound->IsPaused());
    u.pauseUniverse(true);
    EXPECT_TRUE(u.isPaused());
    EXPECT_TRUE(TimerMap::Instance()->isPaused());
    EXPECT_TRUE(Interpolator::m_bPaused);
    EXPECT_TRUE(sound->IsPaused()) << "the sound pauses with the world";
    // A ratio of 0 stops the world without pausing it. The two states are separate, and the fog
    // checks below depend on telling them apart.
    u.SetSlowDownSpeed(0.0f, 0.0f);
    // A forced fog clears the force flag, so the flag shows whether one ran.
    FogOfWar::m_forceUpdate = true;
    u.UpdateUniversePause();
    EXPECT_TRUE(FogOfWar::m_forceUpdate) << "paused: no forced fog";
    u.pauseUniverse(false);
    EXPECT_FALSE(TimerMap::Instance()->isPaused());
    EXPECT_FALSE(sound->IsPaused());
    // The ratio is still 0 and the flag still set from before, so lifting the pause is the only
    // change that lets the forced fog run.
    u.UpdateUniversePause();
    EXPECT_FALSE(FogOfWar::m_forceUpdate) << "the stopped world's forced fog";
    TimerMap::Shutdown();
}
