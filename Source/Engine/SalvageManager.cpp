/*
 * Holds the latch points of a ship that can be salvaged and, on each update, looks at the ship
 * carrying it. The carrier is found through the latch that SalvageCommand turns round, and the
 * dock command of the carrier's squadron tells when the tow is over.
 */
#include "Source/Engine/SalvageManager.h"

#include "Source/Engine/DockCommand.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimHooks/Interface.h"
#include "Source/Engine/Squadron.h"

namespace {

// saveChunks stops at the End row, so the chunk holds no members and its closing name follows its
// opening one.
constexpr SaveData kSalvageManagerRows[1] = {SaveRow::End()};

}  // namespace

std::vector<LatchManager::LatchPoint> SalvageManager::PointsOf(const Ship* ship)
{
    const ShipStatic* type = ship != nullptr ? ship->getShipStatic() : nullptr;
    return type != nullptr && type->salvageData != nullptr ? type->salvageData->m_latchPoints
                                                            : std::vector<LatchManager::LatchPoint>();
}

SalvageManager::SalvageManager(Ship* ship) : LatchPointManager(ship, PointsOf(ship)) {}

// Starts with no ship and no points; rebind supplies both.
SalvageManager::SalvageManager(SaveGameData*) : LatchPointManager(nullptr) {}

void SalvageManager::rebind(Ship* ship) { rebindPoints(ship, PointsOf(ship)); }

const SalvageManagerStatic* SalvageManager::getStaticData() const
{
    const ShipStatic* type = m_managedShip != nullptr ? m_managedShip->getShipStatic() : nullptr;
    return type != nullptr ? type->salvageData.get() : nullptr;
}

void SalvageManager::update(float dt)
{
    LatchPointManager::update(dt);
    Ship* ship = m_managedShip;
    const auto* carrier = ship != nullptr ? dynamic_cast<const Ship*>(ship->getWhatWeAreLatchedTo()) : nullptr;
    const Squadron* carrying = carrier != nullptr ? carrier->getSquadron() : nullptr;
    const auto* docking =
        carrying != nullptr ? dynamic_cast<const DockCommand*>(carrying->tryToGetCommand(COMMAND_Dock)) : nullptr;
    Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
    // A sleeping squadron is passed over, so the hand-over is not repeated while the carrier stays
    // docked.
    if (docking == nullptr || docking->m_dockState != DOCKSTATE_Docked || squadron == nullptr || squadron->m_sleeping)
        return;
    Player* owner = ship->getPlayerOwner();
    Player* taker = carrier->getPlayerOwner();
    // Without a player on either side nothing is transferred, but the squadron is still put to
    // sleep and reported as taken.
    if (taker != nullptr && owner != nullptr)
        owner->transferOneOfOurSquadronsTo(squadron, taker);
    squadron->anesthetize();
    SimHooks::interface().shipTaken(ship);
}

bool SalvageManager::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<kSalvageManagerRows>(data, *this, "SalvageManager", this, type) && LatchPointManager::save(data, type);
}

bool SalvageManager::restore(SaveGameData* data)
{
    // Same order as in save: the search for a chunk's name only runs forward through the stream.
    return data->readChunksOf(*this, "SalvageManager", this, kSalvageManagerRows) && LatchPointManager::restore(data);
}
