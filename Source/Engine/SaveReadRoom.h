// The room a read save's memory stream opens with before the file's blocks are added (it grows as
// they come). An edition's own figure: the legacy one opens with its writing streams' room.
#pragma once

#include <cstdint>

constexpr uint32_t kSaveReadFirstRoom = 4096;
