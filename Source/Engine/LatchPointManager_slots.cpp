// Which slot a visiting ship takes: the nearest free one or its own.
#include "Source/Engine/LatchPointManager.h"
#include "Source/Engine/Ship.h"

namespace {

bool SlotHeldBy(const EntID& slot, const Ship* ship) { return ship != nullptr && slot.getID() == ship->getID(); }

}  // namespace

bool LatchPointManager::registerShip(Ship* ship, bool samePlayerOnly)
{
    if (ship == nullptr || m_managedShip == nullptr)
        return false;
    // A registered ship that is gone has no owner to compare and does not stand in the way.
    if (samePlayerOnly) {
        for (const EntID& id : m_registeredShips) {
            const Ship* other = id.getShipPtr();
            if (other != nullptr && other->getPlayerOwner() != ship->getPlayerOwner())
                return false;
        }
    }
    if (!m_managedShip->allowPassiveActions())
        return false;
    // The ship's own slot competes with the free ones, so a repeated call ends early when that
    // slot is still the nearest.
    const int32_t best = nearestSlot(ship, true);
    if (best < 0)
        return false;
    if (SlotHeldBy(m_shipSlots[static_cast<size_t>(best)], ship))
        return true;
    // Keeps one entry per ship, as registeredCount reports the length of this list.
    if (!isShipRegistered(ship))
        m_registeredShips.push_back(ship->getEntID());
    m_shipSlots[static_cast<size_t>(best)] = ship->getEntID();
    return true;
}
