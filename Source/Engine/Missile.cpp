#include "Source/Engine/Missile.h"

#include "Source/Engine/Player.h"
#include "Source/Engine/StandIn.h"

Missile::Missile(const char* typeName, Player* owner, int32_t playerIndex)
    : EntWithMesh(EntType::Missile, typeName, owner, true), m_playerIndex(playerIndex)
{
}

Missile::Missile(const char* typeName, EntWithMesh* launcher, int32_t weaponIndex, const WeaponStatic* weapon,
                 const WeaponTargetInfo& target, Player* owner)
    : EntWithMesh(EntType::Missile, typeName, owner, true),
      m_playerIndex(owner != nullptr ? owner->m_playerIndex : -1),
      m_createdWithoutTarget(!target.hasTargetObject()),
      m_weaponIndex(weaponIndex),
      m_weaponStatic(weapon),
      m_target(target)
{
    if (launcher != nullptr)
        m_launcher = launcher->getEntID();
}

// stand-in: qv_weapons
bool Missile::update(float dt)
{
    StandIn::record("Missile::update", getID());
    EntWithMesh::update(dt);
    return updateTimeOfDeath(dt);
}

// stand-in: qv_weapons
bool Missile::updateMisses()
{
    StandIn::record("Missile::updateMisses", getID());
    return true;
}

// stand-in: qv_weapons
bool Missile::hitsEnt(Ent* other, const vector3&, const vector3&)
{
    StandIn::record("Missile::hitsEnt", other != nullptr ? other->getID() : 0);
    return false;
}
