// How many interface commands and command modes this edition's interface engine has: the enabled
// sets' widths and the size of every per-mode table (the selection priorities, the mouse-over
// votes). The legacy edition gives its own.
#pragma once

#include <cstdint>

namespace MainUIWidths {

constexpr uint32_t kCommandCount = 48;
constexpr int32_t kCommandModes = 28;

}  // namespace MainUIWidths
