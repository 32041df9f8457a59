// How many interface commands and command modes this edition's interface engine has: 42 command
// ids (0 to 41) and 24 command modes (normal 0 to military 23); the enabled sets' widths and the
// size of every per-mode table (the selection priorities, the mouse-over votes).
#pragma once

#include <cstdint>

namespace MainUIWidths {

constexpr uint32_t kCommandCount = 42;
constexpr int32_t kCommandModes = 24;

}  // namespace MainUIWidths
