// Letting every visitor go at once: the managed ship no longer allows passive actions.
#include <algorithm>

#include "Source/Engine/Command.h"
#include "Source/Engine/LatchPointManager.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"

void LatchPointManager::detatchAll(bool orderIdle)
{
    // Works on a copy, so the loop stays valid even if one of the calls below changes the
    // registrations.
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
            // Undone in both directions, since either ship may be the one that holds the latch.
            m_managedShip->unLatchObject(ship);
            ship->unLatchObject(m_managedShip);
        }
        // A beam healer never latched physically; it loses its registration but gets no idle
        // order.
        const bool beamHealer = isVirtuallyLatched(ship);
        if (orderIdle && squadron != nullptr && !beamHealer) {
            const Player* owner = ship->getPlayerOwner();
            squadron->orderIdleCommand(owner != nullptr ? owner->m_playerIndex : -1, Command::CO_Internal);
        }
    }
    // Also drops the ids of ships already gone, which the loop skipped.
    m_registeredShips.clear();
    // The slots go with the registrations.
    std::fill(m_shipSlots.begin(), m_shipSlots.end(), EntID());
}
