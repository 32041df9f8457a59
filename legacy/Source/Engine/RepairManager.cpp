#include "Source/Engine/RepairManager.h"

#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipAbilityStatics.h"
#include "Source/Engine/ShipStatic.h"

namespace {

bool SaveIds(void* member, SaveGameData* data, SaveType)
{
    const auto& ids = *static_cast<const std::vector<EntID>*>(member);
    SaveStream* s = data->getStream();
    s->Write(static_cast<uint32_t>(ids.size()));
    for (const EntID& id : ids)
        s->Write(id.getID());
    return true;
}

bool LoadIds(void* member, SaveGameData* data)
{
    SaveStream* s = data->getStream();
    uint32_t count = 0;
    if (!s->Read(count))
        return false;
    std::vector<EntID> read;
    for (uint32_t i = 0; i < count && !s->overran(); ++i) {
        uint32_t id = 0;
        s->Read(id);
        EntID entry;
        entry.SetLoadID(id);
        read.push_back(entry);
    }
    if (s->overran())
        return false;
    *static_cast<std::vector<EntID>*>(member) = std::move(read);
    return true;
}

constexpr SaveData kRepairManagerRows[3] = {
    EntIDSaveRow::Row("m_managedShip", QV_SAVE_OFFSET(RepairManager, m_managedShip), SDF_Determ),
    SaveRow::Custom("m_registeredShips", QV_SAVE_OFFSET(RepairManager, m_savedRegistered), &SaveIds, &LoadIds, SDF_Determ),
    SaveRow::Custom("m_shipSlots", QV_SAVE_OFFSET(RepairManager, m_savedSlots), &SaveIds, &LoadIds, SDF_Determ),
};

}  // namespace

std::vector<LatchManager::LatchPoint> RepairManager::PointsOf(const Ship* ship)
{
    std::vector<LatchManager::LatchPoint> points;
    const ShipStatic* type = ship != nullptr ? ship->getShipStatic() : nullptr;
    if (type == nullptr || type->repairData == nullptr)
        return points;
    for (const LatchPointStatic::LatchPoint& point : type->repairData->m_latchPoints)
        points.push_back(LatchManager::MakeLatchPoint(point.position, point.heading, point.left));
    return points;
}

RepairManager::RepairManager(Ship* ship)
    : SaveObject(true), m_managedShip(ship != nullptr ? ship->getEntID() : EntID()), m_latchPoints(ship, PointsOf(ship))
{
}

RepairManager::RepairManager(SaveGameData*) : SaveObject(true) {}

void RepairManager::update(float dt)
{
    m_latchPoints.update(dt);
    Ship* ship = m_managedShip.getShipPtr();
    const EntStatic* type = ship != nullptr ? ship->getStatic() : nullptr;
    if (type == nullptr)
        return;
    const int32_t family = type->GetDockFamilyIndex();
    const std::vector<EntID> registered = m_latchPoints.m_registeredShips;
    for (const EntID& id : registered) {
        const Ship* repairer = id.getShipPtr();
        if (repairer == nullptr || repairer->getWhatWeAreLatchedTo() != ship)
            continue;
        const auto* data = dynamic_cast<const RepairByLatchingCommandStaticInfo*>(repairer->getCommandDataStatic(COMMAND_Repair));
        if (data != nullptr)
            ship->increaseHealth(data->getRepairRate(family) * dt);
    }
}

bool RepairManager::save(SaveGameData* data, SaveType type)
{
    m_savedRegistered = m_latchPoints.m_registeredShips;
    m_savedSlots = m_latchPoints.m_shipSlots;
    return SaveTable::saveOf<kRepairManagerRows>(data, *this, "RepairManager", this, type);
}

bool RepairManager::restore(SaveGameData* data) { return data->readChunksOf(*this, "RepairManager", this, kRepairManagerRows); }

void RepairManager::postRestore()
{
    Ship* ship = m_managedShip.getShipPtr();
    m_latchPoints.m_registeredShips = m_savedRegistered;
    m_latchPoints.m_shipSlots = m_savedSlots;
    m_latchPoints.rebindPoints(ship, PointsOf(ship));
}
