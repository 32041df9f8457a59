#include "Source/Platform/Timer.h"

#include "VRK3/Public/Emu/Win/windows.h"

int64_t Timer::s_overheadTicks = 0;

namespace {
Timer::CounterSource gCounterSource = nullptr;
}

void Timer::setCounterSource(CounterSource source) { gCounterSource = source; }

int64_t Timer::counterFrequency()
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart;
}

Timer::Timer(timerResolution resolution) : m_resolution(resolution)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    m_frequency = frequency.QuadPart;
}

void Timer::setResolution(timerResolution resolution)
{
    if (resolution == m_resolution)
        return;
    m_resolution = resolution;
    m_start = 0;
    m_accumulated = 0;
}

uint64_t Timer::getCurrentTime()
{
    if (gCounterSource != nullptr)
        return gCounterSource();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<uint64_t>(counter.QuadPart);
}

float Timer::getElapsedTimeReal() const
{
    int64_t ticks = m_accumulated;
    if (m_start != 0)
        ticks += static_cast<int64_t>(getCurrentTime() - m_start);
    ticks -= s_overheadTicks;
    if (ticks < 0)
        ticks = 0;
    switch (m_resolution) {
    case Microseconds: return static_cast<float>(ticks * 1000000) / static_cast<float>(m_frequency);
    case Milliseconds: return static_cast<float>(ticks * 1000) / static_cast<float>(m_frequency);
    case Seconds: return static_cast<float>(ticks) / static_cast<float>(m_frequency);
    default: return static_cast<float>(ticks);
    }
}

namespace {

// Measures the cost of a start and stop pair before the program runs, so that very short
// intervals are not inflated by the measurement itself.
struct timerOverheadTester {
    timerOverheadTester()
    {
        if (Timer::s_overheadTicks != 0)
            return;
        Timer timer(Timer::Ticks);
        float readings[3];
        for (float& reading : readings) {
            timer.start();
            timer.stop();
            reading = timer.getElapsedTimeReal();
            timer.reset();
        }
        Timer::s_overheadTicks = (static_cast<int64_t>(readings[1]) + static_cast<int64_t>(readings[2])) / 2;
    }
} sOverheadTester;

}  // namespace

uint64_t GetCurrentTimeInMilliseconds()
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return FileTimeToMillisecondsSince1970((static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime);
}

uint64_t FileTimeToMillisecondsSince1970(uint64_t fileTime) { return fileTime / 10000 - 11644473600000ull; }
