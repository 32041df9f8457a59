// A debug console's function table (the legacy program's): it has a key handler, which the
// console is opened with.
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
    // A key typed while the console is being opened (a virtual key turned into its character).
    void (*keypress)(int key);
};

// A key typed to open the debug console: adds the default console when there is none, marks the
// console activated, hands the key (keypad and punctuation keys as their characters) to the first
// console with a key handler and activates the first console.
void dbgConsoleKeypress(int key);
