// The room a read save's memory stream opens with before the file's blocks are added: the legacy
// edition opens it as large as a stream being written.
#pragma once

#include <cstdint>

constexpr uint32_t kSaveReadFirstRoom = 500000;
