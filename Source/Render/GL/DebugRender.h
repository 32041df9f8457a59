// Debug drawing. Stand-in of clearing its queue; the rendering issue completes it.
#pragma once

#include <cstdint>

class DebugRender {
public:
    // Removes queued debug primitives of the channel ("" every channel) older than the time
    // (negative: all) whose category is in the mask.
    static void Clear(const char* channel, float time, uint32_t mask);
};
