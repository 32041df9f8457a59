// The visitors that are neither latched to the managed ship nor flying a latch onto it leave;
// gone ships free their points.
#include <vector>

#include "Source/Engine/FormationCommands/FormationLatchCommand.h"
#include "Source/Engine/LatchPointManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"

namespace {

bool FliesLatchOnto(const Ship* ship, const Ship* managed)
{
    const Formation* formation = ship->getFormation();
    const FormationCommand* command = formation != nullptr ? formation->getFormationCommand() : nullptr;
    return command != nullptr && command->getType() == FormationCommand::Latch &&
           static_cast<const FormationLatchCommand*>(command)->m_latchWith.getID() == managed->getID();
}

}  // namespace

void LatchPointManager::updateList()
{
    freeSlotsOfGoneShips();
    std::vector<EntID> staying;
    std::vector<Ship*> leaving;
    for (const EntID& id : m_registeredShips) {
        Ship* ship = id.getShipPtr();
        if (ship == nullptr)
            continue;
        const bool stays = m_managedShip == nullptr || ship->getWhatWeAreLatchedTo() == m_managedShip ||
                           FliesLatchOnto(ship, m_managedShip) || isVirtuallyLatched(ship);
        if (stays)
            staying.push_back(id);
        else
            leaving.push_back(ship);
    }
    m_registeredShips = std::move(staying);
    // Their points are free again.
    for (Ship* ship : leaving)
        unRegisterShip(ship);
}
