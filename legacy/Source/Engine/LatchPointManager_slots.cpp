// Which point a visiting ship takes, letting every visitor go and dropping the visitors that are
// neither latched nor on their way. A ship takes a free point only: the nearest one in world
// space, the lowest index when two are as near.
#include <algorithm>

#include "Source/Engine/FormationCommands/FormationLatchCommand.h"
#include "Source/Engine/LatchPointManager.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Squadron.h"

namespace {

bool FliesLatchOnto(const Ship* ship, const Ship* managed)
{
    const Formation* formation = ship->getFormation();
    const FormationCommand* command = formation != nullptr ? formation->getFormationCommand() : nullptr;
    return command != nullptr && command->getType() == FormationCommand::Latch &&
           static_cast<const FormationLatchCommand*>(command)->m_latchWith.getID() == managed->getID();
}

}  // namespace

bool LatchPointManager::registerShip(Ship* ship, bool)
{
    if (ship == nullptr || m_managedShip == nullptr || !m_managedShip->allowPassiveActions())
        return false;
    int32_t best = -1;
    float bestDistance = 0.0f;
    for (size_t i = 0; i < m_shipSlots.size() && i < m_points.size(); ++i) {
        if (m_shipSlots[i].getID() != 0)
            continue;
        const vector3 d = m_managedShip->getPositionOfBSPosition(m_points[i].position) - ship->getPosition();
        const float distance = dot(d, d);
        if (best < 0 || distance < bestDistance) {
            best = static_cast<int32_t>(i);
            bestDistance = distance;
        }
    }
    if (best < 0)
        return false;
    if (!isShipRegistered(ship))
        m_registeredShips.push_back(ship->getEntID());
    m_shipSlots[static_cast<size_t>(best)] = ship->getEntID();
    return true;
}

// The visitors' commands are reset and those latched somewhere go idle; their points are free
// again (a manager that kept them would refuse every later visitor).
void LatchPointManager::detatchAll(bool)
{
    const std::vector<EntID> registered = m_registeredShips;
    for (const EntID& id : registered) {
        Ship* ship = id.getShipPtr();
        Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
        if (squadron == nullptr)
            continue;
        if (Command* active = squadron->getActiveCommand())
            active->resetCommand();
        if (ship->isLatched()) {
            const Player* owner = ship->getPlayerOwner();
            squadron->orderIdleCommand(owner != nullptr ? static_cast<uint32_t>(owner->m_playerIndex) : 0u,
                                       Command::CO_Internal);
        }
    }
    m_registeredShips.clear();
    std::fill(m_shipSlots.begin(), m_shipSlots.end(), EntID());
}

void LatchPointManager::update(float)
{
    updateList();
    if (m_managedShip != nullptr && !m_managedShip->allowPassiveActions())
        detatchAll(true);
}

void LatchPointManager::updateList()
{
    for (EntID& slot : m_shipSlots) {
        if (slot.getID() != 0 && slot.getShipPtr() == nullptr)
            slot = EntID();
    }
    const std::vector<EntID> registered = m_registeredShips;
    for (const EntID& id : registered) {
        Ship* ship = id.getShipPtr();
        if (ship == nullptr) {
            const uint32_t gone = id.getID();
            m_registeredShips.erase(std::remove_if(m_registeredShips.begin(), m_registeredShips.end(),
                                                   [gone](const EntID& e) { return e.getID() == gone; }),
                                    m_registeredShips.end());
            continue;
        }
        if (m_managedShip == nullptr || ship->getWhatWeAreLatchedTo() == m_managedShip || FliesLatchOnto(ship, m_managedShip))
            continue;
        if (isVirtuallyLatched(ship))
            continue;
        unRegisterShip(ship);
    }
}
