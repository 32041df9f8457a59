// The legacy hardpoints' binding to the ship, building, saving and re-binding after a load (their
// making, tick and questions are both editions', HardPointManager_hardPoints.cpp and
// HardPointManager_queries.cpp).
#include "Source/Engine/Subsystems/HardPointManager.h"

#include <memory>

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Subsystems/SubSystem.h"

namespace {

// The hardpoints' count, then each hardpoint's own record.
bool SaveHardPoints(void* member, SaveGameData* data, SaveType type)
{
    // The order written here, the count and then the records in list order, is the order
    // LoadHardPoints reads back; change both together.
    const auto& hardPoints = *static_cast<const std::vector<HardPoint*>*>(member);
    data->getStream()->Write(static_cast<uint32_t>(hardPoints.size()));
    for (HardPoint* hardPoint : hardPoints) {
        if (!hardPoint->save(data, type))
            return false;
    }
    return true;
}

bool LoadHardPoints(void* member, SaveGameData* data)
{
    // Loaded hardpoints are appended to whatever the list already holds, so it has to be empty
    // beforehand to match the saved one.
    auto& hardPoints = *static_cast<std::vector<HardPoint*>*>(member);
    uint32_t count = 0;
    data->getStream()->Read(count);
    // The overrun check stops a count larger than the stream's data from making hardpoints without
    // end.
    for (uint32_t i = 0; i < count && !data->getStream()->overran(); ++i) {
        // Held here until its record is read: a failed restore deletes this one, while those
        // already in the list stay with the manager.
        auto hardPoint = std::make_unique<HardPoint>();
        if (!hardPoint->restore(data))
            return false;
        hardPoints.push_back(hardPoint.release());
    }
    // Also catches a stream that ended while the count was read, when the loop may not run at all.
    return !data->getStream()->overran();
}

}  // namespace

struct HardPointManagerSaveAccess {
    static constexpr SaveData rows[1] = {
        SaveRow::Custom("m_hardPoints", QV_SAVE_OFFSET(HardPointManager, m_hardPoints), &SaveHardPoints, &LoadHardPoints,
                        SDF_Determ),
    };
};

void HardPointManager::bind(Ship* ship)
{
    // Set first, because the statics come from this ship's type.
    m_ship = ship;
    updateHardPointStatics();
}

SubSystem* HardPointManager::buildSubSystem(uint32_t subSystemId)
{
    for (HardPoint* hardPoint : m_hardPoints) {
        const HardPointStatic* frame = hardPoint->getStatic();
        // The first match decides: if its addSubSystem gives null, later hardpoints are not tried.
        if (frame != nullptr && hardPoint->isFree() && frame->doesSubSystemFit(subSystemId))
            return hardPoint->addSubSystem(subSystemId);
    }
    return nullptr;
}

bool HardPointManager::canRetrofitSubSystem(uint32_t subSystemId) const
{
    if (getNumberOfFamilyHardpoints(SSF_Production) != 1)
        return false;
    for (const HardPoint* hardPoint : m_hardPoints) {
        const HardPointStatic* frame = hardPoint->getStatic();
        // Unlike buildSubSystem, this wants an occupied hardpoint.
        if (frame != nullptr && frame->m_family == SSF_Production && frame->m_type == SST_System &&
            !hardPoint->isFree() && frame->doesSubSystemFit(subSystemId))
            return true;
    }
    return false;
}

bool HardPointManager::save(SaveGameData* data, SaveType type)
{
    // Leaving the record out counts as success, so the caller's save goes on.
    if (type == SaveType_Deterministic && !isDeterministic())
        return true;
    return data->saveChunks("HardPointManager", this, HardPointManagerSaveAccess::rows, type);
}

bool HardPointManager::restore(SaveGameData* data)
{
    return data->readChunks("HardPointManager", this, HardPointManagerSaveAccess::rows);
}

// The ship is not among the saved rows; bind() repeats this step once it is given.
void HardPointManager::postRestore() { updateHardPointStatics(); }
