/*
 * Puts new subsystems on the ship's hardpoints and carries the hardpoint list through save and
 * load. A save writes the manager's chunk, a count, then each hardpoint in list order, and restore
 * reads them back in that order. Loaded hardpoints have no static data until postRestore binds it
 * by index, so postPostRestoreCleanup, which deletes those without any, must run after it.
 */
#include "Source/Engine/Subsystems/HardPointManager.h"

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"

SubSystem* HardPointManager::buildSubSystem(uint32_t subSystemId)
{
    for (HardPoint* hardPoint : m_hardPoints) {
        // The first match ends the search: if createSubSystem returns null, later hardpoints are
        // not tried.
        if (hardPoint->isFree() && hardPoint->getStatic() != nullptr && hardPoint->getStatic()->doesSubSystemFit(subSystemId))
            return hardPoint->createSubSystem(subSystemId);
    }
    return nullptr;
}

bool HardPointManager::canRetrofitSubSystem(uint32_t subSystemId) const
{
    // Two production hardpoints give false even if one would take the type, so the loop below has
    // a single candidate.
    if (getNumberOfFamilyHardpoints(SSF_Production) != 1)
        return false;
    for (const HardPoint* hardPoint : m_hardPoints) {
        const HardPointStatic* frame = hardPoint->getStatic();
        if (frame == nullptr || frame->m_family != SSF_Production)
            continue;
        const bool kind = frame->m_type == SubSystemStatic::SST_System || frame->m_type == SubSystemStatic::SST_Hidden;
        if (kind && hardPoint->getSubSystem() != nullptr && frame->doesSubSystemFit(subSystemId))
            return true;
    }
    return false;
}

bool HardPointManager::save(SaveGameData* data, SaveType type)
{
    if (type == SaveType_Deterministic && !isDeterministic())
        return true;
    if (!data->saveChunks("HardPointManager", this, type))
        return false;
    data->getStream()->Write(static_cast<uint32_t>(m_hardPoints.size()));
    for (HardPoint* hardPoint : m_hardPoints) {
        if (!hardPoint->save(data, type))
            return false;
    }
    return true;
}

bool HardPointManager::restore(SaveGameData* data)
{
    if (!data->readChunks("HardPointManager", this))
        return true;
    uint32_t count = 0;
    data->getStream()->Read(count);
    // The overrun test ends the loop when the stream holds less than the count promises.
    for (uint32_t i = 0; i < count && !data->getStream()->overran(); ++i) {
        auto* hardPoint = new HardPoint();
        if (!hardPoint->restore(data)) {
            // Not in the list yet, so it must be freed here; those already added stay with the
            // manager.
            delete hardPoint;
            return false;
        }
        hardPoint->setManager(this);
        m_hardPoints.push_back(hardPoint);
    }
    return true;
}

void HardPointManager::postRestore(SaveGameData*)
{
    updateHardPointStatics();
    for (HardPoint* hardPoint : m_hardPoints) {
        if (SubSystem* subSystem = hardPoint->getSubSystem())
            subSystem->setHardPointAfterRestore(hardPoint);
    }
}

void HardPointManager::postPostRestoreCleanup()
{
    std::vector<HardPoint*> all;
    all.swap(m_hardPoints);
    for (HardPoint* hardPoint : all) {
        // With five loaded hardpoints and a type that has three, 0 to 2 stay while 3 and 4 are
        // deleted with their subsystems; keeping the order leaves each index matching its static
        // hardpoint.
        if (hardPoint->getStatic() != nullptr)
            m_hardPoints.push_back(hardPoint);
        else
            delete hardPoint;
    }
    // Every object of the load exists now: the subsystems take their hardpoints again.
    for (HardPoint* hardPoint : m_hardPoints) {
        if (SubSystem* subSystem = hardPoint->getSubSystem())
            subSystem->setHardPointAfterRestore(hardPoint);
    }
}
