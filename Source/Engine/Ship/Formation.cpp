#include "Source/Engine/Ship/Formation.h"

#include "Source/Engine/SaveGameData.h"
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

struct FormationSaveRows {
    static const SaveData rows[1];
};

const SaveData FormationSaveRows::rows[1] = {
    SaveRow::Pointer<Squadron>("m_squadron", QV_SAVE_OFFSET(Formation, m_squadron), 1, SDF_Determ),
};

bool Formation::save(SaveGameData* data, SaveType type)
{
    return data->saveChunksOf(*this, "Formation", this, FormationSaveRows::rows, 1, type) &&
           EntRigidBody::save(data, type);
}

bool Formation::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "Formation", this, FormationSaveRows::rows, 1) && EntRigidBody::restore(data);
}
