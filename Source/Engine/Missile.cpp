#include "Source/Engine/Missile.h"

#include "Source/Engine/StandIn.h"

Missile::Missile(const char* typeName, Player* owner, int32_t playerIndex)
    : EntWithMesh(EntType::Missile, typeName, owner, true), m_playerIndex(playerIndex)
{
}

bool Missile::update(float dt)
{
    StandIn::record("Missile::update", getID());
    EntWithMesh::update(dt);
    return updateTimeOfDeath(dt);
}

bool Missile::updateMisses()
{
    StandIn::record("Missile::updateMisses", getID());
    return true;
}

bool Missile::hitsEnt(Ent* other, const vector3&, const vector3&)
{
    StandIn::record("Missile::hitsEnt", other != nullptr ? other->getID() : 0);
    return false;
}
