// The legacy build queue's hardpoint reservations: a queued subsystem job keeps the first free
// hardpoint of the builder it fits on, so that the queue offers only subsystems that still have room.
#include "Source/Engine/BuildQueue.h"

#include <cstdint>
#include <vector>

#include "Source/Engine/BuildQueueItems.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/HardPointManager.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"

namespace {

bool FitsOn(const HardPoint* hardPoint, uint32_t typeId)
{
    return hardPoint->getStatic() != nullptr && hardPoint->getStatic()->doesSubSystemFit(typeId);
}

}  // namespace

void BuildQueue::reserveHardPoints(std::vector<HardPoint*>& free, std::vector<bool>& reserved) const
{
    free.clear();
    if (m_shipOwner != nullptr) {
        for (HardPoint* hardPoint : m_shipOwner->getHardPointManager().getHardPoints()) {
            if (hardPoint->isFree())
                free.push_back(hardPoint);
        }
    }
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

bool BuildQueue::unreservedFits(const std::vector<HardPoint*>& free, const std::vector<bool>& reserved, uint32_t typeId)
{
    for (size_t i = 0; i < free.size(); ++i) {
        if (!reserved[i] && FitsOn(free[i], typeId))
            return true;
    }
    return false;
}
