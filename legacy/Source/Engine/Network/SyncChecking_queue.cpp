// Reading a ship's build queue for the sync word: its count of job types and its first job, with
// that job's type when it still has one.
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/Network/SyncCheckingQueue.h"
#include "Source/Engine/Ship.h"

SyncQueueView SyncQueueOf(const Ship& ship)
{
    SyncQueueView view;
    const BuildQueue* queue = ship.getBuildQueue();
    if (queue == nullptr)
        return view;
    view.present = true;
    view.jobTypes = static_cast<uint32_t>(queue->m_jobTypes.size());
    if (queue->m_jobsMasterList.empty())
        return view;
    const BuildJob* first = queue->m_jobsMasterList.front();
    if (first == nullptr)
        return view;
    view.hasJob = true;
    view.id = first->m_id;
    view.unitCapsReached = first->m_unitCapsReached;
    view.costLeftRaw = first->m_costLeft.Raw();
    if (const BuildJobType* type = first->m_jobTypeOwner) {
        view.hasType = true;
        view.typeIdToBuild = type->typeIdToBuild;
        view.useUnitCaps = type->m_useUnitCaps;
        view.familyIndex = type->m_UCFamilyIndex;
        view.shipTypeIndex = type->m_UCShipTypeIndex;
    }
    return view;
}
