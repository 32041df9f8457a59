#include "Source/Engine/Ship/Formation.h"

#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"

Formation::Formation(Squadron* squadron) : EntRigidBody(EntType::Formation, "Formation", true), m_squadron(squadron) {}

Formation::Formation(SaveGameData* data) : EntRigidBody(EntType::Formation, data), m_squadron(nullptr) {}

bool Formation::update(float dt)
{
    StandIn::record("Formation::update", getID());
    EntRigidBody::update(dt);
    if (m_squadron == nullptr)
        return true;
    // A dying ship is still updated: its die time counts down there, and its update says when it
    // is to leave.
    Ship* ship = m_squadron->m_ship;
    if (ship != nullptr && !ship->isZombie() && !ship->update(dt) && universe != nullptr)
        universe->addToZombieList(ship);
    return true;
}
