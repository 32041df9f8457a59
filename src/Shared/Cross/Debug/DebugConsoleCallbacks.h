// The callbacks a debug console is given and the application's handler of a typed line.
#pragma once

#include <cstdint>

typedef void (*dbgConsoleLineCB)(uint32_t index, char* line);
typedef void (*dbgConsoleCharCB)(uint32_t index, int character);
typedef void (*dbgConsoleShutdownCB)(uint32_t index);
// The application's handler of a typed line.
typedef bool (*dbgConsoleInputCallback)(char* line);
