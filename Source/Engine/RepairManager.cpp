/*
 * Heals the managed ship from the repair craft latched to it and tracks which craft have chosen
 * it. The latch slots and the list of registered ships belong to the LatchPointManager base; this
 * class adds the points of the ship's type, the healing in update and the list of interested
 * ships. RepairByLatchingCommand fills both lists and reads the interested count back when it
 * ranks targets.
 */
#include "Source/Engine/RepairManager.h"

#include <algorithm>

#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/LatchManager.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/RepairByLatchingCommand.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"

namespace {

constexpr const char* kRepairPointBaseName = "RepairPoint";

float SlowDownFactor() { return ITweak::i() != nullptr ? ITweak::i()->RepairInfo.slowDownFactor : 0.7f; }

// Compares IDs, so an entry can be matched without resolving it to a ship.
bool SameShip(const EntID& id, const Ship* ship) { return ship != nullptr && id.getID() == ship->getID(); }

}  // namespace

constexpr SaveData RepairManager::s_rows[1] = {
    SaveRow::Custom("m_interestedShips", QV_SAVE_OFFSET(RepairManager, m_interestedShips), &LatchPointManager::SaveIds,
                    &LatchPointManager::LoadIds, SDF_Determ),
};

RepairManager::RepairManager(Ship* ship) : LatchPointManager(ship, PointsOf(ship)) {}

RepairManager::RepairManager() : LatchPointManager(nullptr) {}

// Static because the constructor calls it while the base is still being built. A type without
// repair data gives an empty list, so its ships offer no points.
std::vector<LatchManager::LatchPoint> RepairManager::PointsOf(const Ship* ship)
{
    std::vector<LatchPoint> points;
    const ShipStatic* type = ship != nullptr ? ship->getShipStatic() : nullptr;
    if (type == nullptr || type->repairData == nullptr)
        return points;
    const ShipStatic::LatchPointData& data = *type->repairData;
    if (!data.m_latchPoints.empty())
        return data.m_latchPoints;
    // A record made without the type's loading: searched now, with the ability's default name.
    ShipStatic::LatchPointData search(data.m_latchPointListName);
    search.m_defaultBaseName = kRepairPointBaseName;
    search.collectLatchPoints(type, points);
    return points;
}

void RepairManager::rebind(Ship* ship) { rebindPoints(ship, PointsOf(ship)); }

void RepairManager::update(float dt)
{
    // The base's upkeep runs first and may change the registered ships, so the copy below is taken
    // after it.
    LatchPointManager::update(dt);
    if (m_managedShip == nullptr)
        return;
    const LatchManager* latches = m_managedShip->getLatchManager();
    const EntStatic* type = m_managedShip->getStatic();
    if (latches == nullptr || type == nullptr)
        return;
    const int32_t family = type->GetDockFamilyIndex();
    // A copy: healing may not change the list, but the list is the base's to change.
    const std::vector<EntID> registered = m_registeredShips;
    for (const EntID& id : registered) {
        Ship* repairer = id.getShipPtr();
        // Registration alone does not heal: the craft must really hang on this ship. Beam healers
        // are registered without a latch and are passed over here.
        if (repairer == nullptr || !latches->isLatchedToEnt(repairer))
            continue;
        const auto* data =
            dynamic_cast<const RepairByLatchingCommandStaticInfo*>(repairer->getCommandDataStatic(COMMAND_Repair));
        // Each latched craft adds its own share, so two with a rate of 4 and a multiplier of 0.5
        // give 4 health per update. The step is scaled by UniverseDOTMultiplier, not by dt.
        if (data != nullptr)
            m_managedShip->increaseHealth(data->getRepairRate(family) * UniverseDOTMultiplier, false);
    }
}

// Registration is enough, so the ship slows down while repairers are still on their way. The
// factor does not grow with their number: at the fallback of 0.7, a top speed of 100 becomes 70
// with one repairer or five.
void RepairManager::applySlowDown()
{
    if (m_managedShip == nullptr || m_registeredShips.empty())
        return;
    if (m_managedShip->getCurrentHealth() < m_managedShip->getMaxHealth())
        m_managedShip->getMultiplierContainer().addTemporaryMultiplier(MAXSPEED, SlowDownFactor());
}

// Judged by the squadron's current repair command, so the answer changes as soon as that command
// is gone.
bool RepairManager::isVirtuallyLatched(const Ship* ship) const
{
    const Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
    const auto* repair =
        squadron != nullptr ? dynamic_cast<const RepairByLatchingCommand*>(squadron->tryToGetCommand(COMMAND_Repair)) : nullptr;
    return repair != nullptr && repair->isBeamHealing();
}

void RepairManager::registerInterestedShip(Ship* ship)
{
    if (ship == nullptr)
        return;
    // A ship is listed once however often it registers, so the count is one per craft and a single
    // removal is enough.
    if (std::none_of(m_interestedShips.begin(), m_interestedShips.end(), [ship](const EntID& id) { return SameShip(id, ship); }))
        m_interestedShips.push_back(ship->getEntID());
}

void RepairManager::unRegisterInterestedShip(Ship* ship)
{
    if (ship == nullptr)
        return;
    std::erase_if(m_interestedShips, [ship](const EntID& id) { return SameShip(id, ship); });
}

// IDs that no longer resolve to a ship are not counted, so a destroyed craft that never
// unregistered does not lower this ship's rank.
int32_t RepairManager::interestedCount() const
{
    return static_cast<int32_t>(
        std::count_if(m_interestedShips.begin(), m_interestedShips.end(), [](const EntID& id) { return id.getShipPtr() != nullptr; }));
}

bool RepairManager::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<RepairManager::s_rows>(data, *this, "RepairManager", this, type) && LatchPointManager::save(data, type);
}

bool RepairManager::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "RepairManager", this, s_rows) && LatchPointManager::restore(data);
}
