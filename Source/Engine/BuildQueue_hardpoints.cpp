// The build queue's hardpoint reservations, both editions': a queued subsystem job keeps the first
// free hardpoint it fits on, so that the queue offers only subsystems that still have room on the
// builder (the free hardpoints come from BuildQueueHardPoints.h).
#include "Source/Engine/BuildQueue.h"

#include <cstdint>
#include <vector>

#include "Source/Engine/BuildQueueHardPoints.h"
#include "Source/Engine/BuildQueueItems.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"

namespace {

bool FitsOn(const HardPoint* hardPoint, uint32_t thingId)
{
    return hardPoint->getStatic() != nullptr && hardPoint->getStatic()->doesSubSystemFit(thingId);
}

}  // namespace

void BuildQueue::reserveHardPoints(std::vector<HardPoint*>& free, std::vector<bool>& reserved) const
{
    free.clear();
    if (m_shipOwner != nullptr)
        BuildQueueHardPoints::FreeOf(*m_shipOwner, free);
    reserved.assign(free.size(), false);
    for (const BuildJob* job : m_jobsMasterList) {
        const BuildJobType* type = job->m_jobTypeOwner;
        const BuildData* item = BuildQueueItems::ItemOf(type);
        if (item == nullptr || item->m_TypeToBuild != BuildData::BuildSubSystem)
            continue;
        for (size_t i = 0; i < free.size(); ++i) {
            if (!reserved[i] && FitsOn(free[i], BuildQueueItems::ThingOf(type))) {
                reserved[i] = true;
                break;
            }
        }
    }
}

bool BuildQueue::unreservedFits(const std::vector<HardPoint*>& free, const std::vector<bool>& reserved, uint32_t thingId)
{
    for (size_t i = 0; i < free.size(); ++i) {
        if (!reserved[i] && FitsOn(free[i], thingId))
            return true;
    }
    return false;
}
