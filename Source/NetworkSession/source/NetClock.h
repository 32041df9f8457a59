// The session layer's millisecond clock: the porting layer's timeGetTime (32 bits, wrapping),
// unless a test puts a clock of its own in its place. Times are compared by their difference, so
// the wrap does not matter.
#pragma once

#include <cstdint>

namespace Net {

typedef uint32_t (*ClockFunction)();

// Now, in milliseconds; any thread.
uint32_t GetTime();
// Replaces the clock (null: timeGetTime again). For tests, before the sessions that read it run.
void SetClock(ClockFunction clock);

// Milliseconds from `since` to `now`, negative when `since` lies ahead.
inline int32_t ElapsedSince(uint32_t now, uint32_t since) { return static_cast<int32_t>(now - since); }
// A time that is never 0, which stands for "never".
inline uint32_t NonZeroTime(uint32_t time) { return time != 0 ? time : 1; }

}  // namespace Net
