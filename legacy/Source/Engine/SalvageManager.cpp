/*
 * Lets a ship be salvaged, holding the registry of its latch points and watching whoever tows it.
 * Each update() looks from the managed ship to the ship it hangs from and to that squadron's dock
 * command; once docked, the towed squadron changes owner and is put to sleep. For saving, the
 * registry's two lists are copied to members that the row table can reach, and postRestore() puts
 * them back.
 */
#include "Source/Engine/SalvageManager.h"

#include "Source/Engine/DockCommand.h"
#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/LatchPointRows.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"

namespace {

constexpr SaveData kSalvageManagerRows[3] = {
    EntIDSaveRow::Row("m_managedShip", QV_SAVE_OFFSET(SalvageManager, m_managedShip), SDF_Determ),
    SaveRow::Custom("m_registeredShips", QV_SAVE_OFFSET(SalvageManager, m_savedRegistered), &LatchPointManager::SaveIds,
                    &LatchPointManager::LoadIds, SDF_Determ),
    SaveRow::Custom("m_shipSlots", QV_SAVE_OFFSET(SalvageManager, m_savedSlots), &LatchPointManager::SaveIds,
                    &LatchPointManager::LoadIds, SDF_Determ),
};

}  // namespace

std::vector<LatchManager::LatchPoint> SalvageManager::PointsOf(const Ship* ship)
{
    // The points come from the type's salvage data; without a ship or a type, null is passed on
    // instead.
    const ShipStatic* type = ship != nullptr ? ship->getShipStatic() : nullptr;
    return LatchPointRows::PointsOf(type != nullptr ? type->salvageData.get() : nullptr);
}

SalvageManager::SalvageManager(Ship* ship)
    : SaveObject(true), m_managedShip(ship != nullptr ? ship->getEntID() : EntID()), m_latchPoints(ship, PointsOf(ship))
{
}

SalvageManager::SalvageManager(SaveGameData*) : SaveObject(true) {}

void SalvageManager::update(float dt)
{
    m_latchPoints.update(dt);
    Ship* ship = m_managedShip.getShipPtr();
    Ship* tower = ship != nullptr ? Squadron::asShip(ship->getWhatWeAreLatchedTo()) : nullptr;
    const Squadron* towing = tower != nullptr ? tower->getSquadron() : nullptr;
    const auto* docking = towing != nullptr ? dynamic_cast<const DockCommand*>(towing->tryToGetCommand(LCOMMAND_Dock)) : nullptr;
    Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
    // The sleep test also makes the hand-over happen once: after anesthetize() below, later
    // updates return here while the squadron sleeps.
    if (docking == nullptr || !docking->isDocked() || squadron == nullptr || squadron->isAsleep())
        return;
    Player* owner = ship->getPlayerOwner();
    Player* taker = tower->getPlayerOwner();
    // A squadron towed home by its own side, or with an owner missing on either end, keeps its
    // owner and only goes to sleep.
    if (owner != nullptr && taker != nullptr && owner != taker)
        owner->transferOneOfOurSquadronsTo(squadron, taker);
    squadron->anesthetize();
}

bool SalvageManager::save(SaveGameData* data, SaveType type)
{
    // Copied at each save, because the rows write these members and not the registry itself.
    m_savedRegistered = m_latchPoints.m_registeredShips;
    m_savedSlots = m_latchPoints.m_shipSlots;
    return SaveTable::saveOf<kSalvageManagerRows>(data, *this, "SalvageManager", this, type);
}

bool SalvageManager::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "SalvageManager", this, kSalvageManagerRows);
}

void SalvageManager::postRestore()
{
    // Run after the whole object walk, when the managed ship can be looked up. The points are not
    // in the save: they are taken again from the ship's type.
    Ship* ship = m_managedShip.getShipPtr();
    m_latchPoints.m_registeredShips = m_savedRegistered;
    m_latchPoints.m_shipSlots = m_savedSlots;
    m_latchPoints.rebindPoints(ship, PointsOf(ship));
}
