/*
 * Mends the managed ship from the repair craft latched to it and carries its point registry
 * through saves. The registry's two lists are not saved in place: save() copies them into
 * m_savedRegistered and m_savedSlots, restore() fills those copies, and postRestore() hands them
 * back. Until postRestore() has run, a loaded manager's registry has neither its ship nor its
 * holders.
 */
#include "Source/Engine/RepairManager.h"

#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/LatchPointRows.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"

namespace {

constexpr SaveData kRepairManagerRows[3] = {
    EntIDSaveRow::Row("m_managedShip", QV_SAVE_OFFSET(RepairManager, m_managedShip), SDF_Determ),
    SaveRow::Custom("m_registeredShips", QV_SAVE_OFFSET(RepairManager, m_savedRegistered), &LatchPointManager::SaveIds,
                    &LatchPointManager::LoadIds, SDF_Determ),
    SaveRow::Custom("m_shipSlots", QV_SAVE_OFFSET(RepairManager, m_savedSlots), &LatchPointManager::SaveIds,
                    &LatchPointManager::LoadIds, SDF_Determ),
};

}  // namespace

std::vector<LatchManager::LatchPoint> RepairManager::PointsOf(const Ship* ship)
{
    const ShipStatic* type = ship != nullptr ? ship->getShipStatic() : nullptr;
    return LatchPointRows::PointsOf(type != nullptr ? type->repairData.get() : nullptr);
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
    // The loop walks a copy, so a change to the registry along the way cannot invalidate it.
    const std::vector<EntID> registered = m_latchPoints.m_registeredShips;
    for (const EntID& id : registered) {
        const Ship* repairer = id.getShipPtr();
        // A craft still on its approach holds a point but mends nothing until it is latched to
        // this very ship.
        if (repairer == nullptr || repairer->getWhatWeAreLatchedTo() != ship)
            continue;
        const auto* data = dynamic_cast<const RepairByLatchingCommandStaticInfo*>(repairer->getCommandDataStatic(COMMAND_Repair));
        // Rates add up: two craft with rates 20 and 30 for this family give 2 + 3 = 5 health for a
        // dt of 0.1.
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
    // Both lists must be in place before rebindPoints(), which decides whether the holders read
    // are kept.
    m_latchPoints.m_registeredShips = m_savedRegistered;
    m_latchPoints.m_shipSlots = m_savedSlots;
    m_latchPoints.rebindPoints(ship, PointsOf(ship));
}
