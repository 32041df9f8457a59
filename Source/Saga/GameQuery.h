// The mission scripts' queries of the world. So far the volume lookup by name that levels use;
// the mission-scripting issue brings the others.
#pragma once

#include <cstdint>

class Volume;

namespace GameQuery {

// The kind that matches every volume.
constexpr uint32_t kAnyVolumeKind = 3;

// The first volume of the universe's awake volumes, in list order, that is not a null point,
// whose kind is `kind` (3: any) and whose name is `name`; null when there is none.
Volume* FindVolumeByName(const char* name, uint32_t kind);

}  // namespace GameQuery
