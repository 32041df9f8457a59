/*
 * Gives the time from a replaceable clock; the atomic pointer is loaded once, so the function
 * tested is the one called.
 */
#include "Source/NetworkSession/source/NetClock.h"

#include <atomic>

#include "VRK3/Public/Emu/Win/VRK.MMSystem.h"

namespace Net {

namespace {

std::atomic<ClockFunction> s_clock{nullptr};

}  // namespace

uint32_t GetTime()
{
    const ClockFunction clock = s_clock.load(std::memory_order_acquire);
    return clock != nullptr ? clock() : timeGetTime();
}

void SetClock(ClockFunction clock) { s_clock.store(clock, std::memory_order_release); }

}  // namespace Net
