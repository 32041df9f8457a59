// The built-in debug console library "DCDefault", found through the shared-library platform
// interface. Its output goes to the platform's debug output, which discards it here.
#pragma once

#include <cstdint>

typedef void (*dbgConsoleLineCB)(uint32_t index, const char* line);
typedef void (*dbgConsoleCharCB)(uint32_t index, int character);
typedef void (*dbgConsoleShutdownCB)(uint32_t index);

// A console's function table; any entry may be null.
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

constexpr uint32_t kDCDefaultLibraryID = 0xf00dba11u;

// "getLibraryID" (uint32_t ()) and "setupFunctionTable" (bool (dbgConsoleInterface*)); null for
// any other name.
void* DCDefault_GetProcAddress(const char* name);
void DCDefault_LoadLibrary();
void DCDefault_FreeLibrary();
