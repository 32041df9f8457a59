// A debug console's function table, in a header of its own: the editions' tables differ (the
// legacy one has a key handler).
#pragma once

#include <cstdint>

#include "src/Shared/Cross/Debug/DebugConsoleCallbacks.h"

// A console's function table, filled by the library's "setupFunctionTable"; any entry may be null.
struct dbgConsoleInterface {
    void (*print)(const char* prefix, const char* text);
    void (*lineFeed)();
    void (*clear)();
    void (*keywordAdd)(const char* keyword);
    void (*keywordRemove)(const char* keyword);
    int (*setInputCallback)(dbgConsoleLineCB callback, uint32_t index);
    int (*setCharInputCallback)(dbgConsoleCharCB callback, uint32_t index);
    int (*setShutdownCallback)(dbgConsoleShutdownCB callback, uint32_t index);
    int (*activate)(uint32_t index);
    void (*validate)();
};
