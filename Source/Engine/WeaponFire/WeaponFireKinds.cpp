#include "Source/Engine/WeaponFire/WeaponFireKinds.h"

#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/WeaponFire/WeaponTargetInfo.h"


int32_t weaponFireOwnerPlayerIndex(const Ent* owner)
{
    const auto* withMesh = dynamic_cast<const EntWithMesh*>(owner);
    const Player* player = withMesh != nullptr ? withMesh->getPlayerOwner() : nullptr;
    return player != nullptr ? player->m_playerIndex : -1;
}

Bullet::Bullet(const char* typeName, int32_t fireType, Ent* owner, const WeaponTargetInfo& target)
    : WeaponFire(typeName, fireType, weaponFireOwnerPlayerIndex(owner)), m_target(target)
{
    if (owner != nullptr)
        m_owner = owner->getEntID();
}

Bullet::Bullet(const char* typeName, Ent* owner, const WeaponTargetInfo& target)
    : Bullet(typeName, WFT_Bullet, owner, target)
{
}

InstantHit::InstantHit(const char* typeName, Ent* owner, const WeaponTargetInfo& target)
    : Bullet(typeName, WFT_InstantHit, owner, target)
{
}

SphereBurst::SphereBurst(const char* typeName, Ent* owner)
    : WeaponFire(typeName, WFT_SphereBurst, weaponFireOwnerPlayerIndex(owner))
{
    if (owner != nullptr)
        m_owner = owner->getEntID();
}
