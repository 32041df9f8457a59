// The legacy hardpoints' making, tick, building, saving and re-binding after a load (their
// questions are both editions', HardPointManager_queries.cpp).
#include "Source/Engine/Subsystems/HardPointManager.h"

#include <memory>

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Subsystems/SubSystem.h"

namespace {

const ShipStatic* TypeOf(const Ship* ship)
{
    return ship != nullptr ? dynamic_cast<const ShipStatic*>(ship->getStatic()) : nullptr;
}

// The hardpoints' count, then each hardpoint's own record.
bool SaveHardPoints(void* member, SaveGameData* data, SaveType type)
{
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
    auto& hardPoints = *static_cast<std::vector<HardPoint*>*>(member);
    uint32_t count = 0;
    data->getStream()->Read(count);
    for (uint32_t i = 0; i < count && !data->getStream()->overran(); ++i) {
        auto hardPoint = std::make_unique<HardPoint>();
        if (!hardPoint->restore(data))
            return false;
        hardPoints.push_back(hardPoint.release());
    }
    return !data->getStream()->overran();
}

}  // namespace

struct HardPointManagerSaveAccess {
    static constexpr SaveData rows[1] = {
        SaveRow::Custom("m_hardPoints", QV_SAVE_OFFSET(HardPointManager, m_hardPoints), &SaveHardPoints, &LoadHardPoints,
                        SDF_Determ),
    };
};

HardPointManager::~HardPointManager() { RemoveAllSimData(); }

void HardPointManager::bind(Ship* ship)
{
    m_ship = ship;
    bindStatics();
}

void HardPointManager::bindStatics()
{
    const ShipStatic* type = TypeOf(m_ship);
    for (size_t i = 0; i < m_hardPoints.size(); ++i) {
        m_hardPoints[i]->setManager(this);
        m_hardPoints[i]->setStatic(type != nullptr && i < type->hardPoints.size() ? type->hardPoints[i].get() : nullptr);
    }
}

void HardPointManager::init()
{
    const ShipStatic* type = TypeOf(m_ship);
    if (type == nullptr)
        return;
    for (size_t i = 0; i < type->hardPoints.size(); ++i)
        m_hardPoints.push_back(new HardPoint());
    bindStatics();
    for (HardPoint* hardPoint : m_hardPoints) {
        if (hardPoint->getStatic()->m_defaultSubSystem != 0)
            hardPoint->addSubSystem(hardPoint->getStatic()->m_defaultSubSystem);
    }
}

void HardPointManager::update(float dt)
{
    for (HardPoint* hardPoint : m_hardPoints)
        hardPoint->update(dt);
}

void HardPointManager::RemoveAllSimData()
{
    // Out of the list first: a subsystem deleted with its hardpoint finds no list holding it.
    std::vector<HardPoint*> gone;
    gone.swap(m_hardPoints);
    for (HardPoint* hardPoint : gone)
        delete hardPoint;
}

SubSystem* HardPointManager::buildSubSystem(uint32_t subSystemId)
{
    for (HardPoint* hardPoint : m_hardPoints) {
        const HardPointStatic* frame = hardPoint->getStatic();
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
        if (frame != nullptr && frame->m_family == SSF_Production && frame->m_type == SST_System &&
            !hardPoint->isFree() && frame->doesSubSystemFit(subSystemId))
            return true;
    }
    return false;
}

bool HardPointManager::save(SaveGameData* data, SaveType type)
{
    if (type == SaveType_Deterministic && !isDeterministic())
        return true;
    return data->saveChunks("HardPointManager", this, HardPointManagerSaveAccess::rows, type);
}

bool HardPointManager::restore(SaveGameData* data)
{
    return data->readChunks("HardPointManager", this, HardPointManagerSaveAccess::rows);
}

void HardPointManager::postRestore() { bindStatics(); }
