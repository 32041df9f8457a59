// The per-kind id counters as a universe's full save carries them: objects made after a load take
// the ids they would have taken in the game that was saved, though objects of a kind died before
// the save (shots, missiles). A count of kinds, then each kind's last number part. Both editions'
// universes save them; a counter is only ever raised by a load (the restored objects may already
// have raised it past the saved value).
#pragma once

#include <cstdint>

class SaveGameData;
enum SaveType : int32_t;

namespace EntIDCounters {

bool save(void* member, SaveGameData* data, SaveType type);
bool load(void* member, SaveGameData* data);

}  // namespace EntIDCounters
