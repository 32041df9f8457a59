// The built-in debug console library "DCDefault", found through the shared-library platform
// interface. Its output goes to the platform's debug output, which discards it here.
#pragma once

#include <cstdint>

#include "src/Shared/Cross/Debug/DebugConsole.h"

constexpr uint32_t kDCDefaultLibraryID = kDebugConsoleLibraryID;

// "getLibraryID" (uint32_t ()) and "setupFunctionTable" (bool (dbgConsoleInterface*)); null for
// any other name.
void* DCDefault_GetProcAddress(const char* name);
void DCDefault_LoadLibrary();
void DCDefault_FreeLibrary();
