// Letting every visitor go at once: the managed ship no longer allows passive actions.
#include <algorithm>

#include "Source/Engine/Command.h"
#include "Source/Engine/LatchPointManager.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"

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
