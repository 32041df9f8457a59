/*
 * Turns a gun's shot into a live object in the world and settles what it does when it strikes.
 * wfSpawnWeaponFire rolls for a hit, bends the aim, creates the fire, then gives it its accuracy
 * mark, damage multiplier, velocity and lifetime. hitsEnt later reads that mark and the bound
 * weapon type to decide whether a contact counts and to apply its results. The rolls come from
 * shared random streams, so the number and order of draws are part of the simulation's outcome: an
 * added, dropped or reordered draw changes the shots after it. The damage log and the ballistics
 * counters are file-wide and stay off until switched on.
 */
#include "Source/Engine/WeaponFire/WeaponFire.h"

#include <algorithm>
#include <cmath>

#include "Source/Engine/EntFactory.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/PhysCoordSys.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/StrikeGroupFormation.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponFire/WeaponFireKinds.h"
#include "Source/Engine/WeaponFire/WeaponFireStatic.h"
#include "Source/Engine/WeaponFire/WeaponTargetAccess.h"
#include "Source/Engine/WeaponResult.h"
#include "Source/Engine/WeaponStatic.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// One object's running damage total. The pointer serves as a key here and is not followed.
struct DamageLogEntry {
    Ent* ent;
    float amount;
};

constexpr int32_t kDamageLogSize = 32;
DamageLogEntry gDamageLog[kDamageLogSize];
// -1: the log is off.
int32_t gDamageLogCount = -1;

bool gLogBallistics = false;
WeaponFire::BallisticsCounts gBallistics{0, 0, 0, 0};

constexpr SaveData kEventSaveData[] = {
    SaveRow::Kind("m_entFiring", QV_SAVE_OFFSET(WeaponFireEvent, m_entFiring), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Kind("m_entBeingShot", QV_SAVE_OFFSET(WeaponFireEvent, m_entBeingShot), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Kind("m_weaponName", QV_SAVE_OFFSET(WeaponFireEvent, m_weaponName), SDT_String, 1, sizeof(std::string),
                  SDF_Determ),
    SaveRow::Plain("m_eventTriggered", QV_SAVE_OFFSET(WeaponFireEvent, m_eventTriggered), 1, 1, SDF_Determ),
};

// The rows side, up, heading rebuilt around heading h from the old up (not normalised: the cross
// products of a unit heading and a unit up are close enough to unit).
void RebuildFromHeading(matrix3& m, const vector3& h)
{
    // The old up row must be read before the rows are overwritten. With up (0, 1, 0) and h (1, 0,
    // 0), side becomes (0, 0, -1) and up stays (0, 1, 0). An h parallel to the old up would give a
    // zero side, so callers pass headings turned less than that.
    const vector3 side = cross(m.GetRow(1), h);
    const vector3 up = cross(h, side);
    m.PutVector3InRow(0, side);
    m.PutVector3InRow(1, up);
    m.PutVector3InRow(2, h);
}

}  // namespace

uint32_t weaponRandomValue() { return randomStreams->stream(kWeaponRandomStream).hashRandom(); }

float weaponRandomUnit() { return randomUnit(randomStreams->stream(kWeaponRandomStream).hashRandom()); }

float missileRandomUnit() { return randomUnit(randomStreams->stream(kMissileRandomStream).hashRandom()); }

uint32_t missileRandomValue() { return randomStreams->stream(kMissileRandomStream).hashRandom(); }

struct WeaponFireSaveAccess {
    static const SaveData rows[8];
};

// The weapon type is saved by name and the owner by id, since pointers mean nothing in a later
// session; postRestore looks the type up again.
constexpr SaveData WeaponFireSaveAccess::rows[8] = {
    SaveRow::Kind("m_weaponName", QV_SAVE_OFFSET(WeaponFire, m_weaponName), SDT_String, 1, sizeof(std::string),
                  SDF_Determ),
    SaveRow::Plain("m_type", QV_SAVE_OFFSET(WeaponFire, m_type), 4, 1, SDF_Determ),
    SaveRow::Plain("m_playerIndex", QV_SAVE_OFFSET(WeaponFire, m_playerIndex), 4, 1, SDF_Determ),
    SaveRow::Kind("m_pOwner", QV_SAVE_OFFSET(WeaponFire, m_pOwner), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Plain("m_weaponOwnerID", QV_SAVE_OFFSET(WeaponFire, m_weaponOwnerID), 4, 1, SDF_Determ),
    SaveRow::Plain("m_accurate", QV_SAVE_OFFSET(WeaponFire, m_accurate), 4, 1, SDF_Determ),
    SaveRow::Plain("m_expireTime", QV_SAVE_OFFSET(WeaponFire, m_expireTime), 4, 1, SDF_Determ),
    SaveRow::Plain("m_globalDamageMultiplier", QV_SAVE_OFFSET(WeaponFire, m_globalDamageMultiplier), 4, 1, SDF_Determ),
};

WeaponFire::WeaponFire(const char* typeName, int32_t type, int32_t playerIndex)
    : EntZeroMassBody(EntType::WeaponFire, typeName, true), m_type(type), m_playerIndex(playerIndex)
{
    // Seen by every player.
    if (universe != nullptr) {
        const int32_t players = static_cast<int32_t>(universe->getPlayerCount());
        for (int32_t i = 0; i < players; ++i)
            m_visibility.visualSpot(static_cast<uint32_t>(i));
    }
}

// The type 0 and player -1 hold the place until restore reads the saved rows.
WeaponFire::WeaponFire(SaveGameData* data) : EntZeroMassBody(EntType::WeaponFire, data), m_type(0), m_playerIndex(-1) {}

void WeaponFire::takeOwner(Ent* owner)
{
    if (owner == nullptr)
        return;
    // Keeping the id instead of the pointer lets getOwnerShip find out later that the owner is
    // gone. A null owner leaves an earlier one in place.
    m_pOwner = owner->getEntID();
}

bool WeaponFire::save(SaveGameData* data, SaveType type)
{
    // The own chunk comes before the base class's, and restore reads them in the same order; a
    // failure in the first skips the second.
    return SaveTable::saveOf<WeaponFireSaveAccess::rows>(data, *this, "WeaponFire", this, type) &&
           EntZeroMassBody::save(data, type);
}

bool WeaponFire::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "WeaponFire", this, WeaponFireSaveAccess::rows) &&
           EntZeroMassBody::restore(data);
}

void WeaponFire::postRestore(SaveGameData* data)
{
    EntZeroMassBody::postRestore(data);
    // The type can be looked up once restore has filled in the name. An empty name means the fire
    // had no type, and the pointer stays null.
    m_weaponStatic = m_weaponName.empty() ? nullptr : WeaponStatic::Create(m_weaponName, nullptr, false);
}

void WeaponFire::initialize(const WeaponStatic* type)
{
    // The pointer is kept without a copy, so the type must outlive the fire; the name goes along
    // for saving.
    m_weaponStatic = type;
    m_weaponName = type != nullptr ? type->name : std::string();
}

void WeaponFire::calculateVisualHitNormal(const vector3& normal, const vector3&, vector3& out) const { out = normal; }

float WeaponFire::calcDistanceMult(const vector3&) { return 1.0f; }

void WeaponFire::PerformCollisionDetection() {}

Ship* WeaponFire::getOwnerShip() const
{
    // The id is resolved on each call. A gun on a subsystem counts for the ship carrying it; an
    // owner that is gone, or is neither ship nor subsystem, gives null.
    Ent* owner = m_pOwner.getEntPtr();
    if (owner == nullptr)
        return nullptr;
    if (Ship* ship = owner->getShipPtr())
        return ship;
    if (SubSystem* sub = owner->getSubSystemPtr())
        return sub->getShip();
    return nullptr;
}

// Null both without a static and when the static is of another class.
WeaponFireStatic* WeaponFire::getFireStatic() const { return dynamic_cast<WeaponFireStatic*>(m_static); }

const char* WeaponFire::getDeathType() const
{
    // The fire's own death type wins over its type's. The returned pointer belongs to the string
    // it came from, so it holds only while that string is unchanged.
    if (!m_deathType.empty())
        return m_deathType.c_str();
    if (const WeaponFireStatic* fire = getFireStatic())
        return fire->deathType.c_str();
    return "cannon";
}

// False means the contact is ignored, with nothing logged and no damage done; true means it
// counted, even when the type has no results to apply.
bool WeaponFire::hitsEnt(Ent* object, const vector3& position, const vector3& normal)
{
    if (object == nullptr)
        return false;
    // A stray ballistic shot counts only against what its type may damage anyway, or against a
    // slow ship.
    if (m_accurate == WFB_BallisticMiss && !weaponDamagesFamilyOf(m_weaponStatic, object)) {
        Ship* ship = object->getShipPtr();
        if (ship == nullptr)
            return false;
        const auto* type = dynamic_cast<const EntWithMeshStatic*>(ship->getStatic());
        // A ship without a known top speed is taken as moving at full speed (s = 1), which the
        // roll below cannot reach, so the stray shot passes it.
        const float maxSpeed = type != nullptr ? type->mainEngineMaxSpeed : 0.0f;
        const float s = maxSpeed > 0.0f ? ship->getLastSpeed() / maxSpeed : 1.0f;
        // Below 5% of top speed the stray shot strikes without a draw. Above that the chance falls
        // with speed: at s = 0.1 it needs r > 0.2, at s = 0.2 it needs r > 0.6, and from s = 0.3
        // on the sum of at most 0.30 is not enough.
        if (s >= 0.05f) {
            const float r = weaponRandomUnit();
            if (!(0.05f + 0.25f * r > s))
                return false;
        }
    }
    doLogBallistics(true);
    float total = 0.0f;
    if (m_weaponStatic != nullptr) {
        // The push flag is set just for types with fire speed 0. The results run in list order,
        // and their sum goes on to the scar left on the object.
        const bool push = m_weaponStatic->m_fireSpeed == 0.0f;
        for (const WeaponStatic::WeaponResult& result : m_weaponStatic->hitResults)
            total += ApplyWeaponResult(this, object, position, normal, result, push);
    }
    if (WeaponFireStatic* fire = getFireStatic())
        fire->scarEnt(object, getCoordSys().GetCol(2), position, normal, total);
    return true;
}

void WeaponFire::computeDscl(const vector3& eye, const vector3& forward)
{
    const WeaponFireStatic* fire = getFireStatic();
    const float detail = fire != nullptr ? fire->getDscl(WeaponFireStatic::FX_Bullet) : 0.0f;
    // The distance is the depth along the view direction, not the straight line: 200 ahead with a
    // detail factor of 0.5 gives 100. A fire behind the eye has negative depth and is held at 0.
    setCurrentDscl(std::max(0.0f, dot(getPosition() - eye, forward) * detail));
}

// The count doubles as the on switch: 0 is on and empty, -1 is off. Switching on again while on
// therefore empties the log.
void WeaponFire::configDamageLog(bool on) { gDamageLogCount = on ? 0 : -1; }

bool WeaponFire::damageLogOn() { return gDamageLogCount >= 0; }

void WeaponFire::addDamageLog(Ent* ent, float amount)
{
    if (gDamageLogCount < 0)
        return;
    // Repeated damage to one object adds to its entry, so each object has at most one.
    for (int32_t i = 0; i < gDamageLogCount; ++i) {
        if (gDamageLog[i].ent == ent) {
            gDamageLog[i].amount += amount;
            return;
        }
    }
    // Once 32 objects are listed, new ones are dropped while the listed ones go on adding up.
    if (gDamageLogCount < kDamageLogSize)
        gDamageLog[gDamageLogCount++] = DamageLogEntry{ent, amount};
}

float WeaponFire::findDamageLog(Ent* ent)
{
    // With the log off the count is -1, so the loop does not run and the answer is 0.
    for (int32_t i = 0; i < gDamageLogCount; ++i) {
        if (gDamageLog[i].ent == ent)
            return gDamageLog[i].amount;
    }
    return 0.0f;
}

void WeaponFire::setLogBallistics(bool on)
{
    gLogBallistics = on;
    // Counters are cleared on switching on, not off, so the totals can still be read after logging
    // ends.
    if (on)
        gBallistics = BallisticsCounts{0, 0, 0, 0};
}

WeaponFire::BallisticsCounts WeaponFire::ballisticsCounts() { return gBallistics; }

void WeaponFire::doLogBallistics(bool hit)
{
    if (!gLogBallistics || !shouldLogBallistics())
        return;
    // The ideal pair counts the mark given at the spawn, the real pair what happened. A shot
    // marked 0 or below that strikes anyway adds to idealMisses and realHits. Each logged call
    // adds one to each pair, so both pairs have the same sum.
    if (m_accurate > 0)
        ++gBallistics.idealHits;
    else
        ++gBallistics.idealMisses;
    if (hit)
        ++gBallistics.realHits;
    else
        ++gBallistics.realMisses;
    dbTracefAux("BLOG - H=%di/%dr - M=%di/%dr", gBallistics.idealHits, gBallistics.realHits, gBallistics.idealMisses,
                gBallistics.realMisses);
}

// ---- Spawning ----

WeaponFire* wfSpawnWeaponFire(Ent* owner, Weapon* gun, const HierarchyJoint*, const char* fireEventName,
                              int32_t fireType, const char* weaponFireName, const vector3& position,
                              const matrix3& orientation, const WeaponStatic* type, const WeaponTargetInfo& target,
                              float speedMultiplier)
{
    if (type == nullptr || weaponFireName == nullptr || universe == nullptr)
        return nullptr;
    // Other kinds leave here before any random draw is made.
    if (fireType != WeaponStatic::Bullet && fireType != WeaponStatic::InstantHit &&
        fireType != WeaponStatic::SphereBurst)
        return nullptr;
    // A fire type that does not load spawns nothing (its loader has said why).
    if (staticGet(EntType::WeaponFire, weaponFireName, false) == nullptr)
        return nullptr;

    // Aim and miss turn this copy; the given orientation stays as the barrel's own, which the
    // muzzle effect uses at the end.
    matrix3 m = orientation;
    Ent* targetObject = weaponTargetObject(target);

    // 1. Hit roll.
    bool hit = true;
    if (targetObject != nullptr) {
        const float a = gun != nullptr ? gun->getAccuracy(targetObject, true) : 1.0f;
        // Full accuracy takes no draw, and neither does a shot without a target object; both count
        // as hits.
        if (a < 1.0f) {
            const float d = (weaponTargetRangePoint(target) - position).length();
            const float r = weaponRandomUnit();
            const float rate = weaponAccuracyFalloffRate(*type);
            const float start = weaponAccuracyFalloffStart(*type);
            // Accuracy falls in a straight line beyond the start distance. With a = 0.8, rate
            // 0.001, start 1000 and d = 1500, f is 0.5 and c is 0.4, so r up to 0.4 hits. Far
            // enough out f passes 1, c turns negative and the shot misses.
            const float f = (rate > 0.0f && d > start) ? rate * (d - start) : 0.0f;
            const float c = a * (1.0f - f);
            hit = c >= r;
        }
    }

    // 2. Ballistic aim of a bullet that hits.
    if (fireType == WeaponStatic::Bullet && hit && type->m_ballisticValues[0] > 0.0f && targetObject != nullptr) {
        vector3 p = weaponTargetAimPoint(target);
        const float d = (weaponTargetRangePoint(target) - position).length();
        const float speed = type->m_fireSpeed * speedMultiplier;
        // Leads a living target by the flight time: 600 away at speed 300 adds two seconds of its
        // velocity. A dead target or a zero speed gets no lead, which also avoids dividing by
        // zero.
        if (!targetObject->isDead() && speed != 0.0f)
            p = p + targetObject->getVelocity() * (d / speed);
        const float r = weaponRandomUnit();
        // b is how far the shot bends from the barrel to the target, drawn between the two
        // ballistic values. Values 0.2 and 0.6 with r = 0.5 give 0.4: 60% barrel heading, 40%
        // target direction.
        const float b = type->m_ballisticValues[0] + (type->m_ballisticValues[1] - type->m_ballisticValues[0]) * r;
        const vector3 heading = m.GetRow(2);
        const vector3 v = (1.0f - b) * heading + b * weaponUnitOrForward(p - position);
        // A blend pointing sideways or backwards from the barrel is dropped and the shot keeps the
        // barrel heading; the draw has been used either way.
        if (dot(v, heading) > 0.0f)
            RebuildFromHeading(m, weaponUnitOrForward(v));
    }

    // 3. Create.
    EntFactory* factory = EntFactory::instance();
    WeaponFire* fire = nullptr;
    switch (fireType) {
    case WeaponStatic::SphereBurst:
        fire = factory->createSphereBurst(weaponFireName, owner, position, m);
        break;
    case WeaponStatic::InstantHit:
        fire = factory->createInstantHit(weaponFireName, owner, target, position, m);
        break;
    default:
        fire = factory->createBullet(weaponFireName, owner, target, position, m);
        break;
    }
    if (fire == nullptr)
        return nullptr;

    // hitsEnt tests for the ballistic miss mark, so its stray shot rule applies to misses of
    // ballistic types and not to plain ones.
    if (type->m_ballistic)
        fire->setAccurate(hit ? WFB_BallisticHit : WFB_BallisticMiss);
    else
        fire->setAccurate(hit ? WFB_Hit : WFB_Miss);
    // k weighs how much of the gun's multiplier counts: 0 gives 1, 1 gives all of it, and k = 0.5
    // with a gun at 1.4 gives 1.2.
    const float k = type->m_damageMultFactor;
    const float gunMult = gun != nullptr ? gun->getDamageMultiplier() : 1.0f;
    fire->m_globalDamageMultiplier = 1.0f - k + gunMult * k;

    float lifetime = 0.0f;
    switch (fireType) {
    case WeaponStatic::SphereBurst:
        lifetime = type->m_lifetime;
        // The cast rests on the switch above, which made this fire with createSphereBurst for the
        // same fireType.
        static_cast<SphereBurst*>(fire)->setRadius(type->m_radius);
        break;
    case WeaponStatic::InstantHit:
        lifetime = type->m_lifetime;
        fire->setVelocity(vector3::zero);
        break;
    default: {
        float x = type->m_fireSpeed * speedMultiplier;
        // Lifetime is the time needed to cover the range, so a faster bullet lives shorter and
        // reaches as far. Range 1200 at speed 400 with multiplier 1.1 gives 3.3; speed 0 gives 0.
        lifetime = (x != 0.0f ? type->m_range / x : 0.0f) * type->m_lifetimeMult;
        vector3 heading = m.GetRow(2);
        if (!hit) {
            const float* mp = type->m_missProperties;
            const float m1 = mp[0];
            const float m2 = mp[1];
            // Maps a draw to a sideways offset that keeps clear of the centre, so that a miss
            // really leaves the heading. With m1 = 0.1 and m2 = 0.3, r = 0.75 gives 0.05 + 0.2 =
            // 0.25 and r = 0.25 gives -0.25; sizes run from 0.2 to 0.3.
            auto deviation = [&](float r) {
                float e = m1 * (2.0f * r - 1.0f);
                const float push = m2 - m1;
                e += e < 0.0f ? -push : push;
                return e;
            };
            // Each draw has its own statement because C++ leaves the order of calls inside one
            // expression open, and a swapped order would change the result.
            const float r1 = weaponRandomUnit();
            const float r2 = weaponRandomUnit();
            const float e1 = deviation(r1);
            const float e2 = deviation(r2);
            heading = weaponUnitOrForward(m.GetRow(2) + e1 * m.GetRow(0) + e2 * m.GetRow(1));
            RebuildFromHeading(m, heading);
            // The fire was created with the orientation before the miss, so it has to be given the
            // turned one.
            fire->setCoordSys(m);
            const float r3 = weaponRandomUnit();
            // Speed is scaled to between mp[5] and 1 of itself: mp[5] = 0.8 with r = 0.5 gives
            // 0.9. The lifetime gets its own draw below and is not worked out again from the
            // slower speed, so strays can end short of the range.
            x = x * ((1.0f - mp[5]) * r3 + mp[5]);
            const float r4 = weaponRandomUnit();
            lifetime = lifetime * ((1.0f - mp[4]) * r4 + mp[4]);
        }
        fire->setVelocity(heading * x);
        break;
    }
    }

    fire->m_type = fireType;
    fire->m_expireTime = lifetime;
    fire->m_weaponOwnerID = gun != nullptr ? gun->getIndex() : -1;
    // The type is bound before the effects below are handed the fire.
    fire->initialize(type);

    // Uses the given orientation, so the flash follows the barrel even when the shot was bent or
    // missed.
    SimHooks::effects().muzzle(fire->getFireStatic(), owner, position, orientation.GetRow(2));
    SimHooks::effects().fireEvent(fire, 1.0f, owner, fireEventName);
    if (fireType == WeaponStatic::InstantHit) {
        // An instant hit marks the matching event of this shooter, target and weapon type, if
        // there is one; other kinds get a bullet effect instead.
        if (WeaponFireEvent* event = owner != nullptr && targetObject != nullptr
                                         ? universe->FindWeaponFireEvent(owner->getEntID(), targetObject->getEntID(),
                                                                         type->name.c_str())
                                         : nullptr)
            event->m_eventTriggered = true;
    } else {
        fire->setEffect(SimHooks::effects().bullet(fire));
    }
    return fire;
}

Missile* wfSpawnMissile(Ent* owner, Player* player, int32_t stance, const char* fireEventName, int32_t, const char* missileName,
                        const vector3& position, const matrix3& orientation, const vector3& velocity,
                        const WeaponStatic* type, const WeaponTargetInfo& target, const vector3& goal)
{
    if (missileName == nullptr || universe == nullptr)
        return nullptr;
    auto* launcher = owner != nullptr ? owner->getEntMeshPtr() : nullptr;
    Missile* missile =
        EntFactory::instance()->createMissile(missileName, position, orientation, launcher, stance, type, target, player);
    if (missile == nullptr)
        return nullptr;
    uint32_t axis = type != nullptr ? type->m_fireAxis : 0;
    // Fire axis 1 launches along the side row, 2 along the up row, and other values along the
    // forward row.
    const int32_t row = axis == 1 ? 0 : axis == 2 ? 1 : 2;
    const float speed = type != nullptr ? type->m_fireSpeed : 0.0f;
    // The missile takes over 80% of the given velocity: a launch speed of 100 with 50 in the same
    // direction gives 140.
    missile->setVelocity(orientation.GetRow(row) * speed + 0.8f * velocity);
    missile->setLocalFlag(0x800000, true);
    missile->SetInitialGoal(goal);
    // Without an owner the missile keeps the multiplier it was made with. A ship's and its strike
    // group's factors multiply, 1.2 and 1.5 giving 1.8, in full and without the weighting guns
    // get; an owner with no ship gives 1.
    if (owner != nullptr) {
        float mult = 1.0f;
        Ship* ship = owner->getShipPtr();
        if (ship == nullptr && owner->getSubSystemPtr() != nullptr)
            ship = owner->getSubSystemPtr()->getShip();
        if (ship != nullptr)
            mult = ship->getMultiplier(WEAPONDAMAGE) * StrikeGroup::calcMultiplier(ship->getSquadron(), SGM_WEAPONDAMAGE);
        missile->setDamageMultiplier(mult);
    }
    universe->addAwakeEnt(missile);
    SimHooks::effects().fireEvent(nullptr, 1.0f, owner, fireEventName);
    return missile;
}

WeaponFire* wfSpawnWeaponFireWithoutWeapon(const WeaponStatic* type, const vector3& position, const vector3& direction,
                                           const matrix3& orientation, int32_t playerIndex)
{
    if (type == nullptr || universe == nullptr)
        return nullptr;
    const int32_t kind = type->m_fireType;
    // Checked before the switch, whose default case would otherwise make a bullet of an unknown
    // kind.
    if (kind != WeaponStatic::Bullet && kind != WeaponStatic::InstantHit && kind != WeaponStatic::SphereBurst) {
        dbFatalfAux("Unknown WeaponFireType in wfSpawnWeaponFire");
        // Nothing was made: there is no fire to go on with.
        return nullptr;
    }
    const char* name = type->m_weaponFireName.c_str();
    if (staticGet(EntType::WeaponFire, type->m_weaponFireName, false) == nullptr)
        return nullptr;
    EntFactory* factory = EntFactory::instance();
    WeaponFire* fire = nullptr;
    float lifetime = 0.0f;
    switch (kind) {
    case WeaponStatic::SphereBurst:
        fire = factory->createSphereBurst(name, nullptr, position, orientation);
        // The null test is needed here because the common one comes after the switch.
        if (fire != nullptr)
            static_cast<SphereBurst*>(fire)->setRadius(type->m_radius);
        lifetime = type->m_lifetime;
        break;
    case WeaponStatic::InstantHit:
        fire = factory->createInstantHit(name, nullptr, WeaponTargetInfo::zero, position, orientation);
        if (fire != nullptr)
            fire->setVelocity(vector3::zero);
        lifetime = type->m_lifetime;
        break;
    default:
        fire = factory->createBullet(name, nullptr, WeaponTargetInfo::zero, position, orientation);
        // The speed is the length of direction times the fire speed, so direction should be a unit
        // vector. It is not checked against orientation.
        if (fire != nullptr)
            fire->setVelocity(direction * type->m_fireSpeed);
        // A fixed 10% beyond the time to cover the range, without the type's lifetime multiplier:
        // range 1000 at speed 500 gives 2.2.
        lifetime = type->m_fireSpeed != 0.0f ? type->m_range / type->m_fireSpeed * 1.1f : 0.0f;
        break;
    }
    if (fire == nullptr)
        return nullptr;
    // There is no target and no roll, so the shot is marked as a plain hit and hitsEnt skips the
    // stray shot rule.
    fire->setAccurate(WFB_Hit);
    // With no owner passed to the factory, the player has to be set by hand.
    fire->m_playerIndex = playerIndex;
    fire->m_type = kind;
    fire->m_expireTime = lifetime;
    fire->initialize(type);
    if (kind != WeaponStatic::InstantHit)
        fire->setEffect(SimHooks::effects().bullet(fire));
    return fire;
}

// ---- Fire events ----

WeaponFireEvent::WeaponFireEvent(const EntID& firing, const EntID& beingShot, const char* weaponName)
    : SaveObject(true), m_entFiring(firing), m_entBeingShot(beingShot), m_weaponName(weaponName)
{
}

// Leaves the members at their defaults for restore to fill.
WeaponFireEvent::WeaponFireEvent(SaveGameData*) : SaveObject(true) {}

bool WeaponFireEvent::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<kEventSaveData>(data, "WeaponFireEvent", this, type);
}

bool WeaponFireEvent::restore(SaveGameData* data)
{
    // The chunk name and rows must match those in save, or the event cannot be read back.
    return data->readChunks("WeaponFireEvent", this, kEventSaveData);
}
