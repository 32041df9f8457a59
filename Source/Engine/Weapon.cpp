#include "Source/Engine/Weapon.h"

#include <cmath>

#include "Source/Engine/EntFactory.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RenderAnim/AnimatorGun.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "Source/Engine/WeaponFire/WeaponFireKinds.h"
#include "Source/Engine/WeaponFire/WeaponTargetAccess.h"
#include "Source/Engine/WeaponStatic.h"

// ---- Mounting records ----

void WeaponClassSpecificInfo::bindStaticCoordSys()
{
    vector3 side = cross(direction, rest);
    const float length = side.length();
    side = length > 0.0f ? vector3(side.x / length, side.y / length, side.z / length) : vector3(0.0f, 0.0f, 1.0f);
    staticCoordSys.PutVector3InRow(0, side);
    staticCoordSys.PutVector3InRow(1, direction);
    staticCoordSys.PutVector3InRow(2, rest);
}

vector3 WeaponClassSpecificInfo::toStatic(const vector3& modelPoint) const
{
    const vector3 d(modelPoint.x - position.x, modelPoint.y - position.y, modelPoint.z - position.z);
    const vector3 r0 = staticCoordSys.GetRow(0);
    const vector3 r1 = staticCoordSys.GetRow(1);
    const vector3 r2 = staticCoordSys.GetRow(2);
    return vector3(r0.x * d.x + r0.y * d.y + r0.z * d.z, r1.x * d.x + r1.y * d.y + r1.z * d.z,
                   r2.x * d.x + r2.y * d.y + r2.z * d.z);
}

// ---- The live weapon ----

Weapon::Weapon(EntWithMesh* owner, int32_t index) : m_owner(owner), m_index(index) {}

Weapon::~Weapon() = default;

void Weapon::bindStatics(WeaponStatic* statics, WeaponClassSpecificInfo* info)
{
    m_static = statics;
    m_info = info;
}

const std::string& Weapon::getName() const
{
    static const std::string kNone;
    if (m_info != nullptr)
        return m_info->weaponName;
    return m_static != nullptr ? m_static->name : kNone;
}

int32_t Weapon::getActivation() const { return m_static != nullptr ? m_static->m_activation : 0; }

bool Weapon::isHealing() const { return m_static != nullptr && m_static->isHealing(); }

float Weapon::getFireTime() const { return m_static != nullptr ? m_static->m_fireTime : 0.0f; }

float Weapon::getPerSecondDamageRating() const
{
    if (m_static == nullptr || m_static->m_fireTime <= 0.0f)
        return 0.0f;
    float damage = 0.0f;
    for (const WeaponStatic::WeaponResult& result : m_static->hitResults) {
        if (result.type == WeaponStatic::DamageHealth && result.affectee == WeaponStatic::Target)
            damage += (result.parameter1 + result.parameter2) * 0.5f;
    }
    return damage / m_static->m_fireTime;
}

// stand-in: none
void Weapon::lockOn(const WeaponTargetInfo& info, const Selection&)
{
    StandIn::record("Weapon::lockOn", m_owner != nullptr ? m_owner->getID() : 0);
    m_target = info.target;
}

void Weapon::resetTarget() { m_target = EntID(); }

// stand-in: none
bool Weapon::shoot(float dt)
{
    StandIn::record("Weapon::shoot", m_owner != nullptr ? m_owner->getID() : 0);
    if (m_timeUntilFire > 0.0f)
        m_timeUntilFire -= dt;
    if (!m_enabled || m_timeUntilFire > 0.0f)
        return false;
    Ent* target = m_target.getAliveEntPtr();
    if (target == nullptr)
        return false;
    if (fireAt(target->getPosition()) == nullptr)
        return false;
    m_timeUntilFire = getFireTime();
    return true;
}

// stand-in: none
Ent* Weapon::blindFire(int32_t activation, const vector3& position)
{
    StandIn::record("Weapon::blindFire", m_owner != nullptr ? m_owner->getID() : 0);
    if (!m_enabled || (getActivation() & activation) == 0)
        return nullptr;
    return fireAt(position);
}

Ent* Weapon::fireAt(const vector3& position)
{
    if (m_static == nullptr || m_owner == nullptr || universe == nullptr || m_static->m_weaponFireName.empty())
        return nullptr;
    WeaponTargetInfo target;
    target.target = m_target;
    target.position = position;
    // From the owner, heading for the aim point.
    const vector3 from = m_owner->getPosition();
    vector3 heading = position - from;
    matrix3 orientation = matrix3::ident;
    if (heading.lengthSquared() > 0.0f) {
        heading.normalize();
        vector3 up = std::fabs(heading.y) < 0.99f ? vector3(0.0f, 1.0f, 0.0f) : vector3(1.0f, 0.0f, 0.0f);
        vector3 side = cross(up, heading);
        side.normalize();
        up = cross(heading, side);
        orientation.PutVector3InRow(0, side);
        orientation.PutVector3InRow(1, up);
        orientation.PutVector3InRow(2, heading);
    }
    const char* fire = m_static->m_weaponFireName.c_str();
    switch (m_static->m_fireType) {
    case WeaponStatic::Missile:
    case WeaponStatic::Mine:
        return wfSpawnMissile(m_owner, m_owner->getPlayerOwner(), 0, "", m_static->m_fireType, fire, from, orientation,
                              m_owner->getVelocity(), m_static, target,
                              target.hasTargetObject() ? m_owner->getPosition() : position);
    default:
        return wfSpawnWeaponFire(m_owner, this, nullptr, "", m_static->m_fireType, fire, from, orientation, m_static,
                                 target, 1.0f);
    }
}

void Weapon::save(SaveGameData* data) const
{
    SaveStream* s = data->getStream();
    s->Write(static_cast<uint32_t>(m_index));
    s->Write(static_cast<uint8_t>(m_enabled ? 1 : 0));
    s->Write(m_timeUntilFire);
    s->Write(m_target.getID());
}

void Weapon::restore(SaveGameData* data)
{
    SaveStream* s = data->getStream();
    uint32_t index = 0;
    uint8_t enabled = 1;
    uint32_t target = 0;
    s->Read(index);
    s->Read(enabled);
    s->Read(m_timeUntilFire);
    s->Read(target);
    m_index = static_cast<int32_t>(index);
    m_enabled = enabled != 0;
    m_target.SetLoadID(target);
}

void Weapon::takeLiveState(const Weapon& restored)
{
    m_enabled = restored.m_enabled;
    m_timeUntilFire = restored.m_timeUntilFire;
    m_target = restored.m_target;
}

bool Weapon::saveList(void* member, SaveGameData* data, int32_t)
{
    const auto& weapons = *static_cast<const std::vector<Weapon*>*>(member);
    data->getStream()->Write(static_cast<uint32_t>(weapons.size()));
    for (const Weapon* weapon : weapons)
        weapon->save(data);
    return true;
}

bool Weapon::loadList(void* member, SaveGameData* data)
{
    auto& weapons = *static_cast<std::vector<Weapon*>*>(member);
    for (Weapon* weapon : weapons)
        delete weapon;
    weapons.clear();
    uint32_t count = 0;
    data->getStream()->Read(count);
    for (uint32_t i = 0; i < count && !data->getStream()->overran(); ++i) {
        auto* weapon = new Weapon(nullptr, static_cast<int32_t>(i));
        weapon->restore(data);
        weapons.push_back(weapon);
    }
    return !data->getStream()->overran();
}

void WeaponStaticInfo::mountWeapons(EntWithMesh* owner, std::vector<Weapon*>& live,
                                    std::vector<std::unique_ptr<AnimatorGun>>& gunAnimators) const
{
    for (size_t i = 0; i < weapons.size(); ++i) {
        WeaponClassSpecificInfo* info = weapons[i].get();
        WeaponStatic* statics = WeaponStatic::Create(info->weaponName, nullptr, false);
        if (statics == nullptr)
            continue;
        Weapon* weapon = statics->CreateAndBindWeapon(owner, static_cast<int32_t>(i));
        weapon->bindStatics(statics, info);
        live.push_back(weapon);
    }
    for (const GunBinding& binding : gunBindings) {
        Weapon* driven = Weapon::withIndex(live, binding.weaponIndex);
        gunAnimators.emplace_back(new AnimatorGun(binding, driven, owner->getHierarchy()));
    }
}

void WeaponStaticInfo::unmountWeapons(std::vector<Weapon*>& weapons,
                                      std::vector<std::unique_ptr<AnimatorGun>>& gunAnimators)
{
    gunAnimators.clear();
    for (Weapon* weapon : weapons)
        delete weapon;
    weapons.clear();
}

Weapon* Weapon::withIndex(const std::vector<Weapon*>& weapons, int32_t index)
{
    for (Weapon* weapon : weapons) {
        if (weapon->getIndex() == index)
            return weapon;
    }
    return nullptr;
}

// stand-in: qv_weapons
float Weapon::getAccuracy(Ent* target, bool) const
{
    if (target == nullptr)
        return 1.0f;
    const float a = weaponFamilyAccuracy(m_static, target);
    return a <= 0.0f ? 0.0f : a >= 1.0f ? 1.0f : a;
}

// stand-in: qv_weapons
float Weapon::getDamageMultiplier() const { return 1.0f; }

// stand-in: qv_weapons
void Weapon::getWorldSpaceMuzzle(vector3& position, vector3& direction) const
{
    if (m_owner == nullptr) {
        position = vector3::zero;
        direction = vector3(0.0f, 0.0f, 1.0f);
        return;
    }
    const matrix3 coordSys = m_owner->getCoordSys();
    position = m_owner->getPosition();
    direction = coordSys.GetRow(2);
    if (m_info != nullptr) {
        position = position + m_info->position * coordSys;
        direction = m_info->direction * coordSys;
    }
}
