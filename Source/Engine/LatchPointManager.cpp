#include "Source/Engine/LatchPointManager.h"

#include <algorithm>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"

void LatchPointManager::registerShip(Ship* ship)
{
    if (ship != nullptr && !isShipRegistered(ship))
        m_registeredShips.push_back(ship->getEntID());
}

void LatchPointManager::unRegisterShip(Ship* ship)
{
    if (ship == nullptr)
        return;
    const EntID id = ship->getEntID();
    m_registeredShips.erase(std::remove(m_registeredShips.begin(), m_registeredShips.end(), id), m_registeredShips.end());
}

bool LatchPointManager::isShipRegistered(const Ship* ship) const
{
    return ship != nullptr && std::find(m_registeredShips.begin(), m_registeredShips.end(), ship->getEntID()) !=
                                  m_registeredShips.end();
}

bool LatchPointManager::isLatchedToPlayerOrAllyShip(int32_t playerIndex) const
{
    for (const EntID& id : m_registeredShips) {
        Ent* ent = id.getAliveEntPtr();
        EntWithMesh* mesh = ent != nullptr ? ent->getEntMeshPtr() : nullptr;
        const Player* owner = mesh != nullptr ? mesh->getPlayerOwner() : nullptr;
        if (owner != nullptr && Alliance::isAllied(owner->m_playerIndex, playerIndex))
            return true;
    }
    return false;
}
