// Interval timing on the high-resolution performance counter. A timer adds up the counter ticks
// of its running intervals and reports the total, less the measured cost of reading the counter,
// in microseconds, milliseconds, seconds or raw ticks.
#pragma once

#include <cstdint>

class Timer {
public:
    enum timerResolution : int32_t {
        Microseconds = 0,
        Milliseconds = 1,
        Seconds = 2,
        Ticks = 3,
    };

    explicit Timer(timerResolution resolution);

    // A different resolution stops the timer and clears it; the same one changes nothing.
    void setResolution(timerResolution resolution);
    timerResolution getResolution() const { return m_resolution; }

    // The accumulated time, plus the running interval up to now, in the timer's resolution.
    float getElapsedTimeReal() const;

    void start() { m_start = getCurrentTime(); }
    void stop()
    {
        if (m_start != 0) {
            m_accumulated += static_cast<int64_t>(getCurrentTime() - m_start);
            m_start = 0;
        }
    }
    void reset()
    {
        m_accumulated = 0;
        m_start = 0;
    }
    bool isRunning() const { return m_start != 0; }

    static uint64_t getCurrentTime();
    // Where the counter comes from: the performance counter, unless a test drives time itself
    // (with a source that never reads 0, which marks a stopped timer). Null restores the counter.
    typedef uint64_t (*CounterSource)();
    static void setCounterSource(CounterSource source);
    // Counter ticks per second.
    static int64_t counterFrequency();

    // The cost in ticks of starting and stopping a timer, measured once before the program runs.
    static int64_t s_overheadTicks;

private:
    timerResolution m_resolution;
    uint64_t m_start = 0;
    int64_t m_frequency = 0;
    int64_t m_accumulated = 0;
};

// Milliseconds since 1 January 1970, UTC, from the system clock.
uint64_t GetCurrentTimeInMilliseconds();
// The same for a Windows file time (100-nanosecond units since 1 January 1601).
uint64_t FileTimeToMillisecondsSince1970(uint64_t fileTime);
