// An object handle as a member of a saved class, one row: the handle's id, which this edition's
// container writes and reads itself (an edition whose container needs the row's operations keeps
// its own form of this header).
#pragma once

#include <cstdint>

#include "Source/Engine/EntID.h"
#include "Source/Engine/SaveGameData.h"

namespace EntIDSaveRow {

// The row of the handle at `offset`.
constexpr SaveData Row(const char* name, uintptr_t offset, uint32_t flags)
{
    return SaveRow::Kind(name, offset, SDT_EntID, 1, 4, flags);
}

}  // namespace EntIDSaveRow
