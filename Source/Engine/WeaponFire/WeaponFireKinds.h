// The three kinds of weapon fire the factory builds: bullets, instant hits and sphere bursts, each
// of its fire type (0, 1, 3) and its owner's player index. Stand-ins of their construction (the
// target kept); the weapons issue completes their flight and hits in place.
#pragma once

#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "Source/Engine/WeaponFire/WeaponTargetInfo.h"

// stand-in: qv_weapons
class Bullet : public WeaponFire {
public:
    Bullet(const char* typeName, Ent* owner, const WeaponTargetInfo& target);
    const WeaponTargetInfo& getTarget() const { return m_target; }
    const EntID& getOwner() const { return m_owner; }

protected:
    Bullet(const char* typeName, int32_t fireType, Ent* owner, const WeaponTargetInfo& target);
    EntID m_owner;
    WeaponTargetInfo m_target;
};

// stand-in: qv_weapons
class InstantHit : public Bullet {
public:
    InstantHit(const char* typeName, Ent* owner, const WeaponTargetInfo& target);
};

// stand-in: qv_weapons
class SphereBurst : public WeaponFire {
public:
    SphereBurst(const char* typeName, Ent* owner);
    const EntID& getOwner() const { return m_owner; }

private:
    EntID m_owner;
};

// The player index of the object that fires (its owner's), -1 for none.
int32_t weaponFireOwnerPlayerIndex(const Ent* owner);

// Fire types.
enum WeaponFireType : int32_t { WFT_Bullet = 0, WFT_InstantHit = 1, WFT_Missile = 2, WFT_SphereBurst = 3, WFT_Mine = 4 };
