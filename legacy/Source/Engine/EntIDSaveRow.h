// An object handle as a member of a legacy saved class: the legacy container writes and reads a
// handle's id through its row's operations, and a handle read back names its object once that
// object's post-restore has registered it (EntID::SetLoadID).
#pragma once

#include <cstdint>

#include "Source/Engine/EntID.h"
#include "Source/Engine/SaveGameData.h"

namespace EntIDSaveRow {

inline void GetId(const void* element, uint32_t, uint32_t* words) { words[0] = static_cast<const EntID*>(element)->getID(); }
inline void SetId(void* element, const uint32_t* words) { static_cast<EntID*>(element)->SetLoadID(words[0]); }

inline constexpr SaveRowOps kOps = [] {
    SaveRowOps ops;
    ops.getWords = &GetId;
    ops.setWords = &SetId;
    ops.words = 1;
    return ops;
}();

// The row of the handle at `offset`.
constexpr SaveData Row(const char* name, uintptr_t offset, uint32_t flags)
{
    return SaveData{name, 1, 4, offset, SDT_EntID, flags, nullptr, nullptr, &kOps};
}

}  // namespace EntIDSaveRow
