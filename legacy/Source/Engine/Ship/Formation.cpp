// The least legacy formation's ships, slots and tick (Formation.h).
#include "Source/Engine/Ship/Formation.h"

#include <algorithm>

#include "Source/Engine/Universe.h"

namespace {

// Objects of the ship type that are no Ship (the tests' own objects) are not ships here.
Ship* AsShip(Ent* ent) { return ent != nullptr && ent->getEntType() == EntType::Ship ? dynamic_cast<Ship*>(ent) : nullptr; }

}  // namespace

Formation::Formation(Ship* lead)
{
    m_Ships.Register_Observer(this);
    if (lead != nullptr) {
        lead->setFormation(this);
        m_ships.push_back(lead->getEntID());
        m_Ships.push_back(lead);
        m_shipsFormationPosition.push_back(lead);
    }
}

// stand-in: qv_formations_prevel
Formation::Formation(const std::string& pattern, const Selection* ships, Squadron* squadron)
    : m_pParentSquadron(squadron), m_patternName(pattern)
{
    m_Ships.Register_Observer(this);
    if (ships != nullptr) {
        for (Ent* ent : *ships) {
            Ship* ship = AsShip(ent);
            if (ship == nullptr)
                continue;
            ship->setFormation(this);
            m_Ships.push_back(ship);
            m_ships.push_back(ship->getEntID());
        }
    }
    reinitialize(true);
    m_position = getLeadShipPosition();
}

Formation::~Formation()
{
    m_Ships.Remove_Observer(this);
    for (Ent* ent : m_Ships) {
        Ship* ship = AsShip(ent);
        if (ship != nullptr && ship->getFormation() == this)
            ship->setFormation(nullptr);
    }
}

Ship* Formation::getLeadShip() const
{
    for (Ship* ship : m_shipsFormationPosition) {
        if (ship != nullptr)
            return ship;
    }
    return nullptr;
}

vector3 Formation::getLeadShipPosition() const
{
    const Ship* lead = getLeadShip();
    return lead != nullptr ? lead->getPosition() : vector3::zero;
}

// stand-in: qv_formations_prevel
void Formation::setPattern(const std::string& name, bool reassign)
{
    m_patternName = name;
    reinitialize(reassign);
}

// stand-in: qv_formations_prevel
void Formation::reinitialize(bool reassign)
{
    if (m_Ships.count() == 0) {
        m_shipsFormationPosition.clear();
        return;
    }
    if (!reassign)
        return;
    m_shipsFormationPosition.clear();
    for (Ent* ent : m_Ships) {
        if (Ship* ship = AsShip(ent))
            m_shipsFormationPosition.push_back(ship);
    }
}

void Formation::removeShips(const Selection& ships)
{
    for (Ent* ent : ships)
        m_Ships.remove(ent);
}

void Formation::Notify_Removal(Ent* ent)
{
    for (Ship*& slot : m_shipsFormationPosition) {
        if (slot == ent)
            slot = nullptr;
    }
    if (ent != nullptr) {
        const EntID id = ent->getEntID();
        m_ships.erase(std::remove(m_ships.begin(), m_ships.end(), id), m_ships.end());
        Ship* ship = AsShip(ent);
        if (ship != nullptr && ship->getFormation() == this)
            ship->setFormation(nullptr);
    }
}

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
bool Formation::update(float dt)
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
    return true;
}
