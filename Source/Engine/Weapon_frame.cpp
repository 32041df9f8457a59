// The weapon's frame and ties, which every edition's weapon shares: the kind made for a mount, the
// type and mount it is bound to, the ship and player it answers to, the gun's position and the
// gun's rest coordinates, a muzzle from the mount's rest frame, the target let go, the weapons of
// an owner looked up by mount index and made for its mounts.
#include "Source/Engine/Weapon.h"

#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/WeaponStatic.h"
#include "Source/Engine/Weapon_helpers.h"


Weapon* Weapon::makeOfKind(int32_t kind, EntWithMesh* owner, int32_t index)
{
    switch (kind) {
    case WeaponStatic::Gimble:
        return new WeaponGimble(owner, index);
    case WeaponStatic::AnimatedTurret:
        return new WeaponAnimatedTurret(owner, index);
    default:
        return new WeaponFixed(owner, index);
    }
}

void Weapon::bindStatics(WeaponStatic* statics, WeaponClassSpecificInfo* info)
{
    m_static = statics;
    m_info = info;
}

Ship* Weapon::getOwningShip() const { return weapon_detail::WeaponShipOf(m_owner); }

Player* Weapon::getPlayerOwner() const
{
    const Ship* ship = getOwningShip();
    return ship != nullptr ? ship->getPlayerOwner() : nullptr;
}

int32_t Weapon::getWeaponActivation() const
{
    if (SubSystem* sub = weapon_detail::AsSubSystem(m_owner))
        return sub->getWeaponActivation();
    if (Ship* ship = weapon_detail::AsShip(m_owner))
        return ship->getWeaponActivation();
    return WA_Both;
}

vector3 Weapon::getWSPosition() const
{
    if (m_owner == nullptr)
        return vector3::zero;
    const vector3 gun = m_info != nullptr ? m_info->position : vector3::zero;
    return m_owner->getPosition() + gun * m_owner->getCoordSys();
}

vector3 Weapon::transformToLocalCoords(const vector3& point) const
{
    vector3 d = point - (m_owner != nullptr ? m_owner->getPosition() : vector3::zero);
    if (m_owner != nullptr)
        d = mulTranspose(d, m_owner->getCoordSys());
    if (m_info == nullptr)
        return d;
    d = d - m_info->position;
    return mulTranspose(d, m_info->staticCoordSys);
}

vector3 Weapon::getTargetInGunRestCoords(const WeaponTargetInfo& target) const
{
    return transformToLocalCoords(target.getWSTargetPosition(*this));
}

void Weapon::muzzleFrom(const vector3& ownerPosition, const vector3& localPoint, const vector3& localDirection,
                        vector3& position, vector3& direction) const
{
    const matrix3 orientation = m_owner != nullptr ? m_owner->getCoordSys() : matrix3::ident;
    const matrix3& rest = m_info != nullptr ? m_info->staticCoordSys : matrix3::ident;
    const vector3 gun = m_info != nullptr ? m_info->position : vector3::zero;
    position = ownerPosition + (localPoint * rest + gun) * orientation;
    direction = localDirection * rest * orientation;
}

Weapon* Weapon::ownersWeaponWithID(int32_t index) const
{
    if (Ship* ship = weapon_detail::AsShip(m_owner))
        return ship->getWeaponWithID(index);
    if (SubSystem* sub = weapon_detail::AsSubSystem(m_owner))
        return sub->getWeaponWithID(index);
    return nullptr;
}

void Weapon::resetTarget() { m_ActualTarget = WeaponTargetInfo(); }

Weapon* Weapon::withIndex(const std::vector<Weapon*>& weapons, int32_t index)
{
    for (Weapon* weapon : weapons) {
        if (weapon->getIndex() == index)
            return weapon;
    }
    return nullptr;
}

Weapon* WeaponStatic::CreateAndBindWeapon(EntWithMesh* owner, int32_t index, WeaponClassSpecificInfo* mount)
{
    // The definition loader stores only the three kinds.
    Weapon* weapon = Weapon::makeOfKind(m_weaponType, owner, index);
    weapon->bindData(this, mount);
    return weapon;
}

void WeaponStaticInfo::mountLiveWeapons(EntWithMesh* owner, std::vector<Weapon*>& live) const
{
    for (size_t i = 0; i < weapons.size(); ++i) {
        WeaponClassSpecificInfo* info = weapons[i].get();
        WeaponStatic* statics = WeaponStatic::Create(info->weaponName, nullptr, false);
        if (statics == nullptr)
            continue;
        // In the owner's list before the next mount binds: a slave finds its master there.
        live.push_back(statics->CreateAndBindWeapon(owner, static_cast<int32_t>(i), info));
    }
}
