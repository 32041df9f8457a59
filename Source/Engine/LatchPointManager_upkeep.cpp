// The visitors that are neither latched nor on their way leave; gone ships free their slots.
#include <algorithm>

#include "Source/Engine/FormationCommands/FormationCommand.h"
#include "Source/Engine/FormationCommands/FormationLatchCommand.h"
#include "Source/Engine/LatchPointManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Squadron.h"

namespace {

bool UpkeepShipLatchedTo(const Ship* owner, Ship* ship)
{
    const LatchManager* latches = owner != nullptr ? owner->getLatchManager() : nullptr;
    return latches != nullptr && latches->isLatchedToEnt(ship);
}

}  // namespace

void LatchPointManager::updateList()
{
    // Gone ships free their slots first.
    freeSlotsOfGoneShips();
    // Collected first and removed afterwards, because unRegisterShip erases from the list this
    // loop walks.
    std::vector<Ship*> leaving;
    for (const EntID& id : m_registeredShips) {
        Ship* ship = id.getShipPtr();
        if (ship == nullptr) {
            // A null entry stands for a ship that is gone and can't be passed to unRegisterShip.
            leaving.push_back(nullptr);
            continue;
        }
        if (isVirtuallyLatched(ship) || (UpkeepShipLatchedTo(m_managedShip, ship)))
            continue;
        // On its way: its squadron's formation is flying the latch onto this ship.
        const Squadron* squadron = ship->getSquadron();
        // The squadron's formation is the one asked; the ship's own counts only when it has no
        // squadron.
        const Formation* formation = squadron != nullptr ? squadron->m_formation : ship->getFormation();
        const FormationCommand* command = formation != nullptr ? formation->getFormationCommand() : nullptr;
        // While the managed ship has m_beingSalCap set, a running formation command of whatever
        // type keeps the visitor. Otherwise it must be a latch command aimed at this very ship,
        // and its type is tested before the cast that relies on it.
        if (command != nullptr && m_managedShip != nullptr &&
            (m_managedShip->m_beingSalCap ||
             (command->getType() == FormationCommand::Latch &&
              static_cast<const FormationLatchCommand*>(command)->getEntTarget() == m_managedShip)))
            continue;
        leaving.push_back(ship);
    }
    for (Ship* ship : leaving) {
        if (ship != nullptr) {
            unRegisterShip(ship);
            continue;
        }
        // One pass erases every gone ship at once, so further null entries find nothing left to
        // erase.
        m_registeredShips.erase(std::remove_if(m_registeredShips.begin(), m_registeredShips.end(),
                                               [](const EntID& id) { return id.getShipPtr() == nullptr; }),
                                m_registeredShips.end());
    }
}
