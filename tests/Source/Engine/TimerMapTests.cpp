// Script timers: milliseconds of unpaused real time on a clock the test drives, the skip flag, and
// the saved form.
#include <gtest/gtest.h>

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/TimerMap.h"
#include "Source/Platform/Timer.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

// Counted in raw ticks of the platform counter, not in milliseconds; AdvanceMs does the
// conversion.
uint64_t gNow = 1000;
uint64_t Now() { return gNow; }

class TimerMapTest : public ::testing::Test {
protected:
    // The driven clock and the zero overhead go in before Initialize, so that whatever the map
    // reads from its creation on comes from gNow.
    void SetUp() override
    {
        gNow = 1000;
        Timer::setCounterSource(&Now);
        // The clock the test drives costs nothing to read: the start and stop cost measured on the
        // real clock at start-up (more on a loaded machine) would shift every reading.
        mSavedOverhead = Timer::s_overheadTicks;
        Timer::s_overheadTicks = 0;
        TimerMap::Initialize();
        timers = TimerMap::Instance();
    }
    // The counter source and the overhead are statics that outlive the fixture, so both are put
    // back for later tests, after the map that uses them is gone.
    void TearDown() override
    {
        TimerMap::Shutdown();
        Timer::s_overheadTicks = mSavedOverhead;
        Timer::setCounterSource(nullptr);
    }
    // The product is cut to whole ticks: at 1,000,000 ticks a second, 1.5 ms adds 1500. The
    // argument must not be negative, since that conversion to an unsigned type is undefined.
    static void AdvanceMs(double ms)
    {
        gNow += static_cast<uint64_t>(ms * static_cast<double>(Timer::counterFrequency()) / 1000.0);
    }
    TimerMap* timers = nullptr;
    int64_t mSavedOverhead = 0;
};

}  // namespace

TEST_F(TimerMapTest, ATimerEndsAfterItsTimeOfUnpausedRealTime)
{
    EXPECT_TRUE(timers->isPaused()) << "made paused";
    const uint32_t id = timers->StartTimer(2.5f);
    EXPECT_EQ(id, 1u);
    EXPECT_EQ(timers->StartTimer(1.0f), 2u);
    EXPECT_EQ(timers->GetRemainingTime(id), 2500.0f);

    AdvanceMs(10000);
    timers->Update();
    EXPECT_FALSE(timers->CheckTimer(id)) << "paused time does not count";

    timers->Pause(false);
    AdvanceMs(1200);
    timers->Update();
    EXPECT_FALSE(timers->CheckTimer(id));
    EXPECT_TRUE(timers->CheckTimer(2));
    // The 5000 ms that follow are paused, and the Update among them must not charge them: timer 1
    // has run 1200 + 1290 = 2490 of its 2500 ms at the next check.
    timers->Pause(true);
    AdvanceMs(5000);
    timers->Update();
    timers->Pause(false);
    AdvanceMs(1290);
    timers->Update();
    EXPECT_FALSE(timers->CheckTimer(id)) << "2490 ms have run";
    AdvanceMs(20);
    timers->Update();
    EXPECT_TRUE(timers->CheckTimer(id)) << "2510 ms have run";
    EXPECT_EQ(timers->timerCount(), 0u);
    EXPECT_TRUE(timers->CheckTimer(77)) << "never started";
}

TEST_F(TimerMapTest, ATimerAtExactlyZeroStaysUntilTheNextStep)
{
    timers->Pause(false);
    const uint32_t id = timers->StartTimer(0.0f);
    // A timer with nothing left already counts as done, yet asking does not remove it: the count
    // is still 1 below. The 1 ms step then takes it below zero and out of the map.
    EXPECT_TRUE(timers->CheckTimer(id));
    timers->Update();  // no time passed: nothing happens
    EXPECT_EQ(timers->timerCount(), 1u);
    AdvanceMs(1);
    timers->Update();
    EXPECT_EQ(timers->timerCount(), 0u);
}

TEST_F(TimerMapTest, WhileSkippingNoTimerStartsAndEveryTimerIsDone)
{
    SimKit::World world;
    const uint32_t id = timers->StartTimer(30.0f);
    universe->setSkipping(true);
    EXPECT_EQ(timers->StartTimer(5.0f), 0u);
    EXPECT_TRUE(timers->CheckTimer(id));
    EXPECT_EQ(timers->timerCount(), 0u) << "the skipped timer is removed";
    universe->setSkipping(false);
    // The refused start returned 0 without using up an id, so the next one is 2.
    EXPECT_EQ(timers->StartTimer(5.0f), 2u);
}

TEST_F(TimerMapTest, TimersAreSavedWithFullSavesAndIdsContinue)
{
    timers->Pause(false);
    timers->StartTimer(4.0f);
    timers->StartTimer(9.0f);
    AdvanceMs(1000);
    timers->Update();
    SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_Binary);
    ASSERT_TRUE(TimerMap::SaveModule(&data, SaveType_Full));
    const uint32_t fullLength = data.getStream()->length();
    ASSERT_TRUE(TimerMap::SaveModule(&data, SaveType_Deterministic));
    EXPECT_EQ(data.getStream()->length(), fullLength) << "not part of deterministic saves";
    // Both saves wrote to this one stream; the restore has to read from its start.
    data.getStream()->setCursorPos(0);

    TimerMap::Shutdown();
    TimerMap::Initialize();
    timers = TimerMap::Instance();
    ASSERT_TRUE(TimerMap::RestoreModule(&data));
    EXPECT_EQ(timers->timerCount(), 2u);
    EXPECT_NEAR(timers->GetRemainingTime(1), 3000.0f, 0.01f);
    EXPECT_NEAR(timers->GetRemainingTime(2), 8000.0f, 0.01f);
    EXPECT_NEAR(timers->getCurrentTime(), 1000.0f, 0.01f);
    EXPECT_EQ(timers->StartTimer(1.0f), 3u);
    // A new map starts paused, and nothing here calls Pause(false): the running state came back
    // with the save.
    AdvanceMs(500);
    timers->Update();
    EXPECT_NEAR(timers->GetRemainingTime(1), 2500.0f, 0.01f) << "the stopwatch runs from the restore";
}
