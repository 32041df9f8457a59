// Debug drawing. Stand-in of clearing its queue, its category filter and its text primitive; the
// rendering issue completes it (the texts drawn are kept in order for tests).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Mathlib/vector3.h"

// stand-in: qv_rendercore
class DebugRender {
public:
    // A text at a world position.
    struct Text3D {
        vector3 position;
    };

    // Removes queued debug primitives of the channel ("" every channel) older than the time
    // (negative: all) whose category is in the mask.
    static void Clear(const char* channel, float time, uint32_t mask);
    // Whether debug drawing of the category (2: collisions) is switched on; off by default.
    static bool FilterTest(uint32_t category);
    static void SetFilter(uint32_t category, bool on);
    static void Draw(const Text3D& where, const char* text);
    // The texts drawn since the last clearing of the record, oldest first.
    static const std::vector<std::string>& drawnTexts();
    static void clearDrawnTexts();
};
