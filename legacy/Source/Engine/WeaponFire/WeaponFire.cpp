#include "Source/Engine/WeaponFire/WeaponFire.h"

#include <algorithm>
#include <span>

#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/WeaponResult.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponFire/WeaponFireKinds.h"
#include "Source/Engine/WeaponFire/WeaponFireScar.h"
#include "Source/Engine/WeaponFire/WeaponFireStatic.h"
#include "Source/Engine/WeaponStatic.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The saved members, in the record's order.
constexpr SaveData kFireRows[] = {
    SaveRow::Kind("m_weaponName", QV_SAVE_OFFSET(WeaponFire, m_weaponName), SDT_String, 1, sizeof(std::string),
                  SDF_Determ),
    SaveRow::Plain("m_type", QV_SAVE_OFFSET(WeaponFire, m_type), 4, 1, SDF_Determ),
    SaveRow::Plain("m_playerIndex", QV_SAVE_OFFSET(WeaponFire, m_playerIndex), 4, 1, SDF_Determ),
    EntIDSaveRow::Row("m_pOwner", QV_SAVE_OFFSET(WeaponFire, m_pOwner), SDF_Determ),
    SaveRow::Plain("m_weaponOwnerID", QV_SAVE_OFFSET(WeaponFire, m_weaponOwnerID), 4, 1, SDF_Determ),
    SaveRow::Plain("m_accurate", QV_SAVE_OFFSET(WeaponFire, m_accurate), 1, 1, SDF_Determ),
    SaveRow::Plain("m_expireTime", QV_SAVE_OFFSET(WeaponFire, m_expireTime), 4, 1, SDF_Determ),
    SaveRow::Plain("m_globalDamageMultiplier", QV_SAVE_OFFSET(WeaponFire, m_globalDamageMultiplier), 4, 1,
                   SDF_Determ),
};

constexpr SaveData kEventRows[] = {
    EntIDSaveRow::Row("m_entFiring", QV_SAVE_OFFSET(WeaponFireEvent, m_entFiring), SDF_Determ),
    EntIDSaveRow::Row("m_entBeingShot", QV_SAVE_OFFSET(WeaponFireEvent, m_entBeingShot), SDF_Determ),
    SaveRow::Kind("m_weaponName", QV_SAVE_OFFSET(WeaponFireEvent, m_weaponName), SDT_String, 1, sizeof(std::string),
                  SDF_Determ),
    SaveRow::Plain("m_eventTriggered", QV_SAVE_OFFSET(WeaponFireEvent, m_eventTriggered), 1, 1, SDF_Determ),
};

const char* FireTypeName(int32_t type)
{
    switch (type) {
    case WFT_Bullet:
        return "Bullet";
    case WFT_InstantHit:
        return "InstantHit";
    case WFT_Missile:
        return "Missile";
    case WFT_SphereBurst:
        return "SphereBurst";
    case WFT_Mine:
        return "Mine";
    default:
        return "unknown";
    }
}

// The battle scar a hit's total damage leaves, along the fire's heading.
void LeaveScar(WeaponFire& fire, Ent* object, const vector3& position, const vector3& normal, float total)
{
    wfLeaveScar(object, fire.getFireStatic(), fire.getCoordSys(), position, normal, total);
}

// Every hit result of the weapon in the definition's order; a beam (a fire speed of 0) scales its
// pushes by its share of the damage. The fire has hit.
bool ApplyHitResults(WeaponFire& fire, Ent* object, const vector3& position, const vector3& normal)
{
    const WeaponStatic* type = fire.getWeaponStatic();
    if (type == nullptr)
        return true;
    float total = 0.0f;
    for (const WeaponStatic::WeaponResult& result : type->hitResults)
        total += ApplyWeaponResult(fire, object, position, normal, result, type->weaponFireSpeed == 0.0f);
    LeaveScar(fire, object, position, normal, total);
    return true;
}

// The fire kind of a spawnable type at the gun's place, its life and flight set, entered among the
// universe's awake objects. Its record (the drawn form, found or made by its name) serves the view
// only: fire of a definition that names none still flies and hits.
WeaponFire* MakeFireKind(int32_t fireType, const WeaponStatic& type, const char* fireName, Ent* owner,
                         const WeaponTargetInfo& target, const vector3& position, const matrix3& orientation,
                         const vector3& heading, float speedMultiplier)
{
    WeaponFire* fire = nullptr;
    float life = 0.0f;
    vector3 velocity = vector3::zero;
    switch (fireType) {
    case WFT_SphereBurst:
        fire = new SphereBurst(fireName, owner);
        life = type.weaponFireLifetime;
        break;
    case WFT_InstantHit:
        fire = new InstantHit(fireName, owner, target);
        life = type.weaponFireLifetime;
        break;
    default: {
        const float speed = type.weaponFireSpeed * speedMultiplier;
        fire = new Bullet(fireName, owner, target);
        life = wfBulletLifetime(type.weaponFireRange, speed);
        velocity = heading * speed;
        break;
    }
    }
    fire->initialize(&type);
    fire->setExpireTime(life);
    fire->setTransform(position, orientation);
    fire->setVelocity(velocity);
    fire->changedPosition();
    universe->addAwakeEnt(fire);
    return fire;
}

// The accuracy roll of a shot from the weapon stream (no draw without streams: a tool's shot hits).
bool RollAccurate(Weapon* gun, const Ent* object)
{
    if (randomStreams == nullptr)
        return true;
    const EntStatic* type = object != nullptr ? object->getStatic() : nullptr;
    const int32_t family = type != nullptr ? type->GetAttackFamilyIndex() : -1;
    const float accuracy = gun != nullptr ? gun->getAccuracy(family) : 1.0f;
    return wfRollAccurate(accuracy, object != nullptr, randomStreams->stream(kWeaponResultStream));
}

}  // namespace

WeaponFire::WeaponFire(const char* typeName, int32_t type, int32_t playerIndex)
    : EntZeroMassBody(EntType::WeaponFire, typeName, true), m_type(type), m_playerIndex(playerIndex)
{
}

WeaponFire::WeaponFire(SaveGameData* data) : EntZeroMassBody(EntType::WeaponFire, data) {}

bool WeaponFire::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<kFireRows>(data, *this, "WeaponFire", this, type) &&
           EntZeroMassBody::save(data, type);
}

bool WeaponFire::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "WeaponFire", this, kFireRows) && EntZeroMassBody::restore(data);
}

void WeaponFire::postRestore()
{
    EntZeroMassBody::postRestore();
    m_weaponStatic = m_weaponName.empty() ? nullptr : WeaponStatic::Create(m_weaponName);
}

void WeaponFire::initialize(const WeaponStatic* type)
{
    m_weaponStatic = type;
    m_weaponName = type != nullptr ? type->getName() : std::string();
}

void WeaponFire::setOwner(Ent* owner, int32_t weaponIndex)
{
    m_pOwner = owner != nullptr ? owner->getEntID() : EntID();
    m_weaponOwnerID = weaponIndex;
}

Ship* WeaponFire::getOwnerShip() const
{
    Ent* owner = m_pOwner.getEntPtr();
    if (owner == nullptr)
        return nullptr;
    if (owner->getEntType() == EntType::Ship)
        return static_cast<Ship*>(owner);
    if (SubSystem* sub = owner->getSubSystemPtr())
        return sub->getShip();
    return nullptr;
}

void WeaponFire::calculateVisualHitNormal(const vector3& normal, const vector3&, vector3& out) const { out = normal; }

bool WeaponFire::hitsEnt(Ent* object, const vector3& position, const vector3& normal)
{
    if (object == nullptr)
        return false;
    if (!m_accurate) {
        // The weapon's accuracy may scale damage for the object's family instead of deciding hits:
        // then a miss still meets it.
        // The family is looked up only for weapons that set such flags.
        const EntStatic* type = object->getStatic();
        const bool flags = m_weaponStatic != nullptr && !m_weaponStatic->accuracyIsDamage.empty();
        const int32_t family = flags && type != nullptr ? type->GetAttackFamilyIndex() : -1;
        const bool damageOnly = family >= 0 && static_cast<size_t>(family) < m_weaponStatic->accuracyIsDamage.size() &&
                                m_weaponStatic->accuracyIsDamage[static_cast<size_t>(family)];
        if (!damageOnly) {
            const bool isShip = object->getEntType() == EntType::Ship;
            const ShipStatic* ship = isShip ? static_cast<Ship*>(object)->getShipStatic() : nullptr;
            const float top = ship != nullptr ? ship->mainEngineMaxSpeed : 0.0f;
            if (!weaponMissedShotHits(isShip, object->getVelocity().length(), top))
                return false;
        }
    }
    return ApplyHitResults(*this, object, position, normal);
}

void WeaponFire::computeDscl(const vector3& eye, const vector3& forward)
{
    const float scale = m_static != nullptr ? m_static->dscl : 0.0f;
    const float dscl = dot(getPosition() - eye, forward) * scale;
    m_currentDscl = dscl > 0.0f ? dscl : 0.0f;
}

// The view's hook answers only while new scars are allowed ("noBattleScar" turns them off), and
// nothing it does comes back to the simulation.
void wfLeaveScar(Ent* object, const WeaponFireStatic* fireType, const matrix3& coordSys, const vector3& position,
                 const vector3& normal, float total)
{
    if (fireType != nullptr)
        fireType->scarEnt(object, coordSys.GetCol(2), position, normal, total);
    else
        wfScarConnected(object, "default", 0, coordSys.GetCol(2), position, normal, total);
}

const WeaponFireStatic* WeaponFire::getFireStatic() const { return dynamic_cast<const WeaponFireStatic*>(m_static); }

bool wfFireTypeSpawnable(int32_t fireType, const WeaponStatic* type)
{
    const char* weapon = type != nullptr ? type->getName().c_str() : "(no weapon)";
    if (fireType == WFT_Missile || fireType == WFT_Mine) {
        dbWarningfAux(0, "wfSpawnWeaponFire: weapon %s fires %s, which only wfSpawnMissile launches; shot skipped",
                      weapon, FireTypeName(fireType));
        return false;
    }
    if (fireType != WFT_Bullet && fireType != WFT_InstantHit && fireType != WFT_SphereBurst) {
        dbWarningfAux(0, "wfSpawnWeaponFire: weapon %s has unknown fire type %d; shot skipped", weapon, fireType);
        return false;
    }
    return true;
}

WeaponFire* wfSpawnWeaponFire(Ent* owner, Weapon* gun, const HierarchyJoint*, const char* fireEventName, int32_t fireType,
                              const char* weaponFireName, const vector3& position, const matrix3& orientation,
                              const WeaponStatic* type, const WeaponTargetInfo& target, float speedMultiplier)
{
    if (!wfFireTypeSpawnable(fireType, type))
        return nullptr;
    if (type == nullptr) {
        dbWarningfAux(0, "wfSpawnWeaponFire: a %s shot without a weapon definition; shot skipped", FireTypeName(fireType));
        return nullptr;
    }
    // Fire lives in a universe, which owns it.
    if (universe == nullptr)
        return nullptr;
    const char* fireName = weaponFireName != nullptr && *weaponFireName != '\0' ? weaponFireName : type->weaponFireName.c_str();
    // One roll per shot; an inaccurate bullet's scatter follows it on the same stream, a beam's
    // offset is drawn when it is told.
    const bool accurate = RollAccurate(gun, target.getObject());
    vector3 heading = orientation.GetRow(2);
    if (fireType == WFT_Bullet && !accurate && randomStreams != nullptr)
        heading = wfScatterDirection(heading, randomStreams->stream(kWeaponResultStream));
    WeaponFire* fire = MakeFireKind(fireType, *type, fireName, owner, target, position, orientation, heading,
                                    speedMultiplier);
    fire->setOwner(owner, gun != nullptr ? gun->getIndex() : -1);
    fire->setAccurate(accurate);
    fire->setGlobalDamageMultiplier(gun != nullptr ? gun->getDamageMultiplier() : 1.0f);
    // What the view shows of the shot: the muzzle flash, the gun's fire event on the shooter, and
    // a bullet's or burst's travelling effect (a beam's is made once it deals damage). Nothing of
    // it comes back to the simulation.
    SimHooks::effects().muzzle(fire->getFireStatic(), owner, position, orientation.GetRow(2));
    SimHooks::effects().fireEvent(fire, 1.0f, owner, fireEventName);
    if (fireType == WFT_InstantHit) {
        // A mission script waiting for this shooter's beam of this weapon at this target hears it.
        Ent* aimedAt = target.getObject();
        if (WeaponFireEvent* watch = owner != nullptr && aimedAt != nullptr
                                         ? universe->FindWeaponFireEvent(owner->getEntID(), aimedAt->getEntID(),
                                                                         type->getName().c_str())
                                         : nullptr)
            watch->m_eventTriggered = true;
    } else {
        fire->setEffect(SimHooks::effects().bullet(fire));
    }
    return fire;
}

WeaponFire* wfSpawnWeaponFireWithoutWeapon(const WeaponStatic* type, const vector3& position, const vector3& direction,
                                           const matrix3& orientation, int32_t playerIndex)
{
    if (type == nullptr) {
        dbWarningfAux(0, "wfSpawnWeaponFireWithoutWeapon: no weapon definition; spawn skipped");
        return nullptr;
    }
    if (!wfFireTypeSpawnable(type->weaponFireType, type) || universe == nullptr)
        return nullptr;
    WeaponFire* fire = MakeFireKind(type->weaponFireType, *type, type->weaponFireName.c_str(), nullptr,
                                    WeaponTargetInfo(), position, orientation, direction, 1.0f);
    fire->m_playerIndex = playerIndex;
    fire->setAccurate(true);
    return fire;
}

// ---- Fire events ----

WeaponFireEvent::WeaponFireEvent(const EntID& firing, const EntID& beingShot, const char* weaponName)
    : SaveObject(true), m_entFiring(firing), m_entBeingShot(beingShot), m_weaponName(weaponName)
{
}

WeaponFireEvent::WeaponFireEvent(SaveGameData*) : SaveObject(true) {}

bool WeaponFireEvent::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<kEventRows>(data, *this, "WeaponFireEvent", this, type);
}

bool WeaponFireEvent::restore(SaveGameData* data) { return data->readChunksOf(*this, "WeaponFireEvent", this, kEventRows); }
