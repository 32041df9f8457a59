// Interval timing on the performance counter.
#include <gtest/gtest.h>

#include <ctime>

#include "Source/Platform/Timer.h"
#include "VRK3/Public/Emu/Win/windows.h"
#include "tests/Support/Waiting.h"

namespace {

int64_t CounterFrequency()
{
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart;
}

// Reads the counter until it has moved at least `ticks` past `from`; the last reading. (A counter
// that stands still fails the test.)
uint64_t CounterPast(uint64_t from, uint64_t ticks)
{
    uint64_t now = Timer::getCurrentTime();
    EXPECT_TRUE(QvTest::Eventually([&] {
        now = Timer::getCurrentTime();
        return now - from >= ticks;
    })) << "the performance counter stands still";
    return now;
}

// The counter's readings around a timed interval: the timer started after `before` and before
// `started`, the interval lasted past `inner`, and the timer stopped before `after`. What it reports
// lies between the inner and the outer span, less the measured overhead, in ticks.
struct Bracket {
    uint64_t before = 0, started = 0, inner = 0, after = 0;
    double Least() const { return double(int64_t(inner - started) - Timer::s_overheadTicks); }
    double Most() const { return double(int64_t(after - before) - Timer::s_overheadTicks); }
};

// Runs `timer` for at least `ticks` beyond the overhead and reports the readings around it.
Bracket TimeAnInterval(Timer& timer, uint64_t ticks)
{
    Bracket bracket;
    bracket.before = Timer::getCurrentTime();
    timer.start();
    bracket.started = Timer::getCurrentTime();
    bracket.inner = CounterPast(bracket.started, uint64_t(Timer::s_overheadTicks) + ticks);
    timer.stop();
    bracket.after = Timer::getCurrentTime();
    return bracket;
}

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
    const uint64_t kTicks = uint64_t(CounterFrequency() / 10000);  // a tenth of a millisecond
    Timer timer(Timer::Ticks);

    // While it runs, the timer counts up to now.
    const uint64_t before = Timer::getCurrentTime();
    timer.start();
    const uint64_t started = Timer::getCurrentTime();
    const uint64_t inner = CounterPast(started, uint64_t(Timer::s_overheadTicks) + kTicks);
    const float running = timer.getElapsedTimeReal();
    const uint64_t later = Timer::getCurrentTime();
    EXPECT_TRUE(timer.isRunning());
    EXPECT_GE(running, float(int64_t(inner - started) - Timer::s_overheadTicks));
    EXPECT_LE(running, float(int64_t(later - before) - Timer::s_overheadTicks));
    EXPECT_GT(running, 0.0f);

    timer.stop();
    const float first = timer.getElapsedTimeReal();
    EXPECT_FALSE(timer.isRunning());
    EXPECT_GE(first, running);
    EXPECT_LE(first, float(int64_t(Timer::getCurrentTime() - before) - Timer::s_overheadTicks));
    EXPECT_EQ(timer.getElapsedTimeReal(), first);  // stopped: stays put
    timer.stop();
    EXPECT_EQ(timer.getElapsedTimeReal(), first);

    // A second interval adds to the first (the overhead is taken off the total once).
    const Bracket second = TimeAnInterval(timer, kTicks);
    const double total = timer.getElapsedTimeReal();
    const double inTicks = double(first) + double(second.inner - second.started);
    EXPECT_GE(total, inTicks * (1 - 1e-6) - 1) << "first " << first;
    EXPECT_LE(total, (double(first) + double(second.after - second.before)) * (1 + 1e-6) + 1) << "first " << first;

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

TEST(Timer, ReportsInItsResolution)
{
    const double frequency = double(CounterFrequency());
    const struct {
        Timer::timerResolution resolution;
        double perSecond;
    } cases[] = {{Timer::Microseconds, 1e6}, {Timer::Milliseconds, 1e3}, {Timer::Seconds, 1}, {Timer::Ticks, frequency}};
    for (const auto& c : cases) {
        Timer timer(c.resolution);
        const Bracket bracket = TimeAnInterval(timer, uint64_t(frequency / 500));  // 2 ms
        const double reported = timer.getElapsedTimeReal();
        EXPECT_GE(reported, bracket.Least() * c.perSecond / frequency * (1 - 1e-6)) << c.resolution;
        EXPECT_LE(reported, bracket.Most() * c.perSecond / frequency * (1 + 1e-6)) << c.resolution;
        EXPECT_GT(reported, 0.0) << c.resolution;
    }
}

TEST(Timer, TheOverheadIsMeasuredBeforeTheProgramRuns)
{
    // Reading the counter twice costs something, and far less than a second.
    EXPECT_GT(Timer::s_overheadTicks, 0);
    EXPECT_LT(Timer::s_overheadTicks, CounterFrequency());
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
