// What weapon fire, weapon results and missiles read of a target record and of a weapon type,
// in one place: the random draws of weapons (stream 5) and missiles (stream 6), the target's
// object and points, and the weapon type's falloff and family tables.
#pragma once

#include <cstdint>

class SaveGameData;

#include "Source/Engine/Ent.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/WeaponFire/WeaponTargetInfo.h"
#include "Source/Engine/WeaponStatic.h"

constexpr int32_t kWeaponRandomStream = 5;
constexpr int32_t kMissileRandomStream = 6;

// The next value of the weapon stream as a unit float in [0, 1).
float weaponRandomUnit();
uint32_t weaponRandomValue();
// The next value of the missile stream, as a unit float and raw.
float missileRandomUnit();
uint32_t missileRandomValue();

// The unit vector of v, or (0, 0, 1) for the zero vector.
inline vector3 weaponUnitOrForward(const vector3& v)
{
    if (v.lengthSquared() == 0.0f)
        return vector3(0.0f, 0.0f, 1.0f);
    vector3 u = v;
    u.normalize();
    return u;
}

// The target's object (null without one or once it has left the simulation).
inline Ent* weaponTargetObject(const WeaponTargetInfo& target) { return target.m_entID.getEntPtr(); }
// The world aim point: the point on the object, or without an object the record's range point.
inline vector3 weaponTargetAimPoint(const WeaponTargetInfo& target)
{
    return weaponTargetObject(target) != nullptr ? target.getWSTargetPosition() : target.m_rangeTarget;
}
// The world position of the target for range and falloff distances.
inline vector3 weaponTargetRangePoint(const WeaponTargetInfo& target)
{
    Ent* object = weaponTargetObject(target);
    return object != nullptr ? object->getPosition() : target.m_rangeTarget;
}

// The drawing side's effect of an object: fire, a missile, a field stopping fire or a cloaking ship
// (a neighbour not built yet: the call is recorded with the object's id).
void weaponFireEffect(const char* call, const Ent* fire);

// A target record in a saved game: its object's id and the aim point.
bool weaponTargetSave(const WeaponTargetInfo& target, SaveGameData* data);
bool weaponTargetLoad(WeaponTargetInfo& target, SaveGameData* data);

// The definition's setAccuracyFalloff and setDamageFalloff: the rate (argument 2) and the start
// distance (argument 3 times the range).
inline float weaponAccuracyFalloffRate(const WeaponStatic& w) { return w.m_accuracyFalloffStart; }
inline float weaponAccuracyFalloffStart(const WeaponStatic& w) { return w.m_accuracyFalloffEnd; }
inline float weaponDamageFalloffRate(const WeaponStatic& w) { return w.m_damageFalloffStart; }
inline float weaponDamageFalloffStart(const WeaponStatic& w) { return w.m_damageFalloffEnd; }

// Whether the type's damage flag is set for the object's attack family.
inline bool weaponDamagesFamilyOf(const WeaponStatic* w, const Ent* object)
{
    if (w == nullptr || object == nullptr || object->getStatic() == nullptr)
        return false;
    const int32_t family = object->getStatic()->GetAttackFamilyIndex();
    return family >= 0 && static_cast<size_t>(family) < w->m_familyDamage.size() &&
           w->m_familyDamage[static_cast<size_t>(family)] != 0;
}

// The weapon's accuracy against the object's attack family (1 for a family it does not list).
inline float weaponFamilyAccuracy(const WeaponStatic* w, const Ent* object)
{
    if (w == nullptr || object == nullptr || object->getStatic() == nullptr)
        return 0.0f;
    const int32_t family = object->getStatic()->GetAttackFamilyIndex();
    if (family < 0 || static_cast<size_t>(family) >= w->m_familyAccuracy.size())
        return 1.0f;
    return w->m_familyAccuracy[static_cast<size_t>(family)];
}

// The weapon's penetration against an armour family (1 for one it does not list).
inline float weaponPenetrationVs(const WeaponStatic& w, int32_t armourFamily)
{
    if (armourFamily < 0 || static_cast<size_t>(armourFamily) >= w.m_armourPenetration.size())
        return 1.0f;
    return w.m_armourPenetration[static_cast<size_t>(armourFamily)];
}
