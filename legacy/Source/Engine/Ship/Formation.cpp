// The least legacy formation's ship list and tick (Formation.h).
#include "Source/Engine/Ship/Formation.h"

#include <algorithm>

#include "Source/Engine/Universe.h"

// stand-in: qv_formations_prevel
void Formation::addShip(Ship* ship)
{
    if (ship == nullptr)
        return;
    const EntID id = ship->getEntID();
    if (std::find(m_ships.begin(), m_ships.end(), id) == m_ships.end())
        m_ships.push_back(id);
}

// stand-in: qv_formations_prevel
void Formation::update(float dt)
{
    m_ships.erase(std::remove_if(m_ships.begin(), m_ships.end(), [](const EntID& id) { return id.getEntPtr() == nullptr; }),
                  m_ships.end());
    // A copy: a ship's update may change the list (a death, a new member).
    const std::vector<EntID> ships = m_ships;
    for (const EntID& id : ships) {
        Ent* ent = id.getEntPtr();
        if (ent == nullptr || ent->getEntType() != EntType::Ship || ent->isZombie())
            continue;
        if (!ent->update(dt) && universe != nullptr)
            universe->addToZombieList(ent);
    }
}
