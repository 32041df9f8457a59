// Interval timing on the performance counter.
#include <gtest/gtest.h>

#include <ctime>

#include "Source/Platform/Timer.h"

namespace {

const Timer::timerResolution kResolutions[] = {Timer::Microseconds, Timer::Milliseconds, Timer::Seconds, Timer::Ticks};

TEST(Timer, ANeverStartedTimerReportsZero)
{
    for (Timer::timerResolution resolution : kResolutions) {
        Timer timer(resolution);
        EXPECT_EQ(timer.getElapsedTimeReal(), 0.0f) << resolution;
        timer.stop();  // stopping a stopped timer changes nothing
        EXPECT_EQ(timer.getElapsedTimeReal(), 0.0f) << resolution;
        EXPECT_FALSE(timer.isRunning());
    }
}

TEST(Timer, IntervalsShorterThanTheOverheadReportZero)
{
    const int64_t saved = Timer::s_overheadTicks;
    Timer::s_overheadTicks = int64_t(1) << 50;
    Timer timer(Timer::Ticks);
    timer.start();
    timer.stop();
    EXPECT_EQ(timer.getElapsedTimeReal(), 0.0f);
    Timer::s_overheadTicks = saved;
}

TEST(Timer, AccumulatesOverIntervalsUntilReset)
{
    Timer timer(Timer::Ticks);
    timer.start();
    const float running = timer.getElapsedTimeReal();
    EXPECT_TRUE(timer.isRunning());
    timer.stop();
    const float first = timer.getElapsedTimeReal();
    EXPECT_GE(first, running);
    EXPECT_EQ(timer.getElapsedTimeReal(), first);  // stopped: stays put
    timer.stop();
    EXPECT_EQ(timer.getElapsedTimeReal(), first);
    timer.start();
    timer.stop();
    EXPECT_GE(timer.getElapsedTimeReal(), first);

    timer.setResolution(Timer::Ticks);  // the same resolution keeps the total
    EXPECT_GE(timer.getElapsedTimeReal(), first);
    timer.start();
    timer.setResolution(Timer::Seconds);  // another one stops and clears
    EXPECT_FALSE(timer.isRunning());
    EXPECT_EQ(timer.getElapsedTimeReal(), 0.0f);
    EXPECT_EQ(timer.getResolution(), Timer::Seconds);

    timer.start();
    timer.reset();
    EXPECT_FALSE(timer.isRunning());
    EXPECT_EQ(timer.getElapsedTimeReal(), 0.0f);
}

TEST(Timer, TheOverheadIsMeasuredBeforeTheProgramRuns)
{
    EXPECT_GE(Timer::s_overheadTicks, 0);
}

TEST(Timer, MillisecondsSince1970)
{
    const struct {
        uint64_t fileTime;
        uint64_t milliseconds;
    } cases[] = {
        {116444736000000000ull, 0},
        {116444736000009999ull, 0},
        {116444736000010000ull, 1},
        {116444736000000000ull + 14255000000000000ull, 1425500000000ull},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileTimeToMillisecondsSince1970(c.fileTime), c.milliseconds) << c.fileTime;

    const uint64_t now = GetCurrentTimeInMilliseconds();
    const uint64_t seconds = uint64_t(std::time(nullptr));
    EXPECT_LE(now / 1000, seconds + 1);
    EXPECT_GE(now / 1000 + 1, seconds);
}

}  // namespace
