#include "Source/Engine/Ship.h"

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StandIn.h"

bool Ship::s_recoverCostOnDestroy = false;

Ship::Ship(const char* typeName, Player* owner) : EntWithMesh(EntType::Ship, typeName, owner, true) {}

Ship::Ship(SaveGameData* data) : EntWithMesh(EntType::Ship, data) {}

Ship::~Ship()
{
    if (m_squadron != nullptr)
        m_squadron->removeShip();
}

void Ship::RemoveFromSimulation()
{
    if (m_squadron != nullptr)
        m_squadron->removeShip();
    EntWithMesh::RemoveFromSimulation();
}

bool Ship::update(float dt)
{
    StandIn::record("Ship::update", getID());
    EntWithMesh::update(dt);
    return updateTimeOfDeath(dt);
}

void Ship::removeTemporaryAbilities() { StandIn::record("Ship::removeTemporaryAbilities", getID()); }

void Ship::applyMultipliersAndAbilities() { StandIn::record("Ship::applyMultipliersAndAbilities", getID()); }

void Ship::weaponUpdate(float) { StandIn::record("Ship::weaponUpdate", getID()); }

void Ship::postPostRestore() { StandIn::record("Ship::postPostRestore", getID()); }

bool Ship::save(SaveGameData* data, SaveType type)
{
    return data->saveChunks("Ship", this, nullptr, 0, type) && EntWithMesh::save(data, type);
}

bool Ship::restore(SaveGameData* data)
{
    return data->readChunks("Ship", this, nullptr, 0) && EntWithMesh::restore(data);
}
