// Which point a visiting ship takes: a free one only, the nearest in world space, the lowest index
// when two are as near.
#include "Source/Engine/LatchPointManager.h"
#include "Source/Engine/Ship.h"

bool LatchPointManager::registerShip(Ship* ship, bool)
{
    if (ship == nullptr || m_managedShip == nullptr || !m_managedShip->allowPassiveActions())
        return false;
    const int32_t best = nearestSlot(ship, false);
    if (best < 0)
        return false;
    if (!isShipRegistered(ship))
        m_registeredShips.push_back(ship->getEntID());
    m_shipSlots[static_cast<size_t>(best)] = ship->getEntID();
    return true;
}
