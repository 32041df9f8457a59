// Which slot a visiting ship takes, letting every visitor go, and dropping the visitors that are
// neither latched nor on their way.
#include <algorithm>

#include "Source/Engine/FormationCommands/FormationCommand.h"
#include "Source/Engine/FormationCommands/FormationLatchCommand.h"
#include "Source/Engine/LatchPointManager.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Squadron.h"

namespace {

bool SlotHeldBy(const EntID& slot, const Ship* ship) { return ship != nullptr && slot.getID() == ship->getID(); }

bool SlotShipLatchedTo(const Ship* owner, Ship* ship)
{
    const LatchManager* latches = owner != nullptr ? owner->getLatchManager() : nullptr;
    return latches != nullptr && latches->isLatchedToEnt(ship);
}

}  // namespace

bool LatchPointManager::registerShip(Ship* ship, bool samePlayerOnly)
{
    if (ship == nullptr || m_managedShip == nullptr)
        return false;
    if (samePlayerOnly) {
        for (const EntID& id : m_registeredShips) {
            const Ship* other = id.getShipPtr();
            if (other != nullptr && other->getPlayerOwner() != ship->getPlayerOwner())
                return false;
        }
    }
    if (!m_managedShip->allowPassiveActions())
        return false;
    int32_t best = -1;
    float bestDistance = 0.0f;
    for (size_t i = 0; i < m_shipSlots.size() && i < m_points.size(); ++i) {
        if (m_shipSlots[i].getID() != 0 && !SlotHeldBy(m_shipSlots[i], ship))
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
    if (SlotHeldBy(m_shipSlots[static_cast<size_t>(best)], ship))
        return true;
    if (!isShipRegistered(ship))
        m_registeredShips.push_back(ship->getEntID());
    m_shipSlots[static_cast<size_t>(best)] = ship->getEntID();
    return true;
}

void LatchPointManager::detatchAll(bool orderIdle)
{
    const std::vector<EntID> registered = m_registeredShips;
    for (const EntID& id : registered) {
        Ship* ship = id.getShipPtr();
        if (ship == nullptr)
            continue;
        Squadron* squadron = ship->getSquadron();
        Command* active = squadron != nullptr ? squadron->getActiveCommand() : nullptr;
        if (orderIdle && active != nullptr)
            active->resetCommand();
        if (m_managedShip != nullptr) {
            m_managedShip->unLatchObject(ship);
            ship->unLatchObject(m_managedShip);
        }
        const bool beamHealer = isVirtuallyLatched(ship);
        if (orderIdle && squadron != nullptr && !beamHealer) {
            const Player* owner = ship->getPlayerOwner();
            squadron->orderIdleCommand(owner != nullptr ? owner->m_playerIndex : -1, Command::CO_Internal);
        }
    }
    m_registeredShips.clear();
    // The slots go with the registrations.
    std::fill(m_shipSlots.begin(), m_shipSlots.end(), EntID());
}

void LatchPointManager::update(float)
{
    updateList();
    if (!m_registeredShips.empty() && m_managedShip != nullptr && !m_managedShip->allowPassiveActions())
        detatchAll(true);
}

void LatchPointManager::updateList()
{
    // Gone ships free their slots first.
    for (EntID& slot : m_shipSlots) {
        if (slot.getID() != 0 && slot.getShipPtr() == nullptr)
            slot = EntID();
    }
    std::vector<Ship*> leaving;
    for (const EntID& id : m_registeredShips) {
        Ship* ship = id.getShipPtr();
        if (ship == nullptr) {
            leaving.push_back(nullptr);
            continue;
        }
        if (isVirtuallyLatched(ship) || (SlotShipLatchedTo(m_managedShip, ship)))
            continue;
        // On its way: its squadron's formation is flying the latch onto this ship.
        const Squadron* squadron = ship->getSquadron();
        const Formation* formation = squadron != nullptr ? squadron->m_formation : ship->getFormation();
        const FormationCommand* command = formation != nullptr ? formation->getFormationCommand() : nullptr;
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
        m_registeredShips.erase(std::remove_if(m_registeredShips.begin(), m_registeredShips.end(),
                                               [](const EntID& id) { return id.getShipPtr() == nullptr; }),
                                m_registeredShips.end());
    }
}
