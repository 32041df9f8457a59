// Profiling slots of a broad phase; nothing updates them after construction.
#pragma once

#include <cstdint>

namespace Collision {

struct BVHStatistics {
    uint64_t counters[4] = {0, 0, 0, 0};
    uint32_t counter = 0;
};

}  // namespace Collision
