// A subsystem built on the builder at once, on the first free hardpoint the queued jobs leave.
#include "Source/Engine/BuildQueue.h"

#include <cstdint>
#include <vector>

#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"

namespace {

bool TakesSubSystem(const HardPoint* hardPoint, uint32_t thingId)
{
    return hardPoint->getStatic() != nullptr && hardPoint->getStatic()->doesSubSystemFit(thingId);
}

}  // namespace

bool BuildQueue::instantlyBuildSubSystem(uint32_t subSystemTypeId)
{
    std::vector<HardPoint*> free;
    std::vector<bool> reserved;
    reserveHardPoints(free, reserved);
    for (size_t i = 0; i < free.size(); ++i) {
        if (!reserved[i] && TakesSubSystem(free[i], subSystemTypeId))
            return free[i]->createSubSystem(subSystemTypeId) != nullptr;
    }
    return false;
}
