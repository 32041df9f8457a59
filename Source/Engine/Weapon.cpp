/*
 * Runs the weapons mounted on an owner: choosing a target, keeping the firing cadence, aiming and
 * spawning the fire. bindData must come first, as it ties a weapon to its static data, its
 * mounting record and any weapon it follows. In a tick, lockOn picks m_ActualTarget and sets a
 * lock; shoot then advances the timers, uses up the lock, lets the mount aim, and spawns fire if
 * cadence, range and line of fire allow it. The fixed, gimbled and turret mounts supply the reach
 * and aim tests and report success through m_isTargeted. The last part saves this live state,
 * copies it from a restored weapon into a bound one, and mounts or unmounts whole lists.
 */
#include "Source/Engine/Weapon.h"

#include <cmath>

#include <algorithm>

#include "Source/Collision/BVH/Span.h"
#include "Source/Collision/Intersect/Intersect.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/PhysCoordSys.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/RenderAnim/AnimatorGun.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimHooks/Sound.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronTactics.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/StrikeGroupFormation.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"
#include "Source/Mathlib/fastmath.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "Source/Engine/WeaponFire/WeaponFireKinds.h"
#include "Source/Engine/WeaponLineOfFire.h"
#include "Source/Engine/WeaponStatic.h"
#include "Source/Engine/Weapon_helpers.h"


// ---- Mounting records ----

void WeaponClassSpecificInfo::bindStaticCoordSys()
{
    // Row 2 ends up as rest without its part along direction, and row 1 as direction without its
    // part along rest. With rest on z and direction on y, side is x and the rows form the
    // identity. The order matters, since the other two rows are built from side.
    const vector3 side = weapon_detail::Unit(cross(direction, rest), vector3(0.0f, 0.0f, 1.0f));
    const vector3 up = weapon_detail::Unit(cross(rest, side), vector3(0.0f, 1.0f, 0.0f));
    const vector3 forward = weapon_detail::Unit(cross(side, direction), vector3(0.0f, 0.0f, 1.0f));
    staticCoordSys.PutVector3InRow(0, side);
    staticCoordSys.PutVector3InRow(1, up);
    staticCoordSys.PutVector3InRow(2, forward);
}

// The rows are the mount's axes, so a dot product with each gives the coordinates in its frame,
// with z along the forward row. With identity rows and position (0, 2, 5), the point (1, 2, 15)
// becomes (1, 0, 10).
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

namespace {

// A gun idle for longer than this draws a new stagger.
constexpr float kIdleBeforeStagger = -0.05f;
// Frustration timers below this have not started.
constexpr float kNotStarted = -2.0f;
// An aimed gun waits this long before it turns home.
constexpr float kHomeDelay = 5.0f;

// Upper limit of the random pause drawn in updateTimers, 0.6 when no tweak object exists.
float MaxWeaponOffsetTime()
{
    const ITweak* tweak = ITweak::i();
    return tweak != nullptr ? tweak->CombatInfo.maxWeaponOffsetTime : 0.6f;
}

}  // namespace

// Stores only the owner and the slot. Until bindData runs there is no static data, which is why
// many methods here test m_static first.
Weapon::Weapon(EntWithMesh* owner, int32_t index) : m_owner(owner), m_weaponIndex(index) {}

Weapon::~Weapon() = default;

void Weapon::bindData(WeaponStatic* statics, WeaponClassSpecificInfo* info)
{
    bindStatics(statics, info);
    if (m_info != nullptr)
        m_info->bindStaticCoordSys();
    // A zero fire speed switches velocity prediction off, whatever the static data asks for.
    m_useVelocityPred = m_static != nullptr && m_static->m_useVelocityPred && m_static->m_fireSpeed != 0.0f;
    // Cleared first so that binding again cannot keep links from an earlier binding.
    m_slaveDriver = nullptr;
    m_fireOffsetFrom = nullptr;
    // The first link is the weapon that drives this one, the second the weapon whose shots it
    // follows after a delay. A negative link means none, and the second is looked at only when the
    // first is set.
    if (m_info != nullptr && m_info->slaveLinks[0] >= 0) {
        m_slaveDriver = ownersWeaponWithID(m_info->slaveLinks[0]);
        if (m_info->slaveLinks[1] >= 0)
            m_fireOffsetFrom = ownersWeaponWithID(m_info->slaveLinks[1]);
        if (m_slaveDriver == nullptr || (m_info->slaveLinks[1] >= 0 && m_fireOffsetFrom == nullptr))
            dbWarningfAux(0, "The owner of the weapon is not a ship or a subsystem!");
    }
    if (m_fireOffsetFrom != nullptr && m_static != nullptr) {
        // The ring has one slot more than the delay in ticks, because updateTimers writes a slot
        // and steps on before ourTurnToFire reads. At 10 updates a second, an offset of 0.5 gives
        // 6 slots, and the slot read was written 5 ticks earlier. It starts filled with '0', so
        // nothing fires before a recorded shot has come round.
        const int32_t len = static_cast<int32_t>(m_static->m_offsetFireTime * UniverseUpdateRate + 1.0f);
        m_delayLen = len > 1 ? len : 1;
        m_delayPos = 0;
        m_delayCache.assign(static_cast<size_t>(m_delayLen), '0');
    }
    m_dataBound = true;
}

const std::string& Weapon::getName() const
{
    // A static empty string, so that the returned reference stays valid for a weapon without any
    // data.
    static const std::string kNone;
    if (m_info != nullptr)
        return m_info->weaponName;
    return m_static != nullptr ? m_static->name : kNone;
}

int32_t Weapon::getActivation() const { return m_static != nullptr ? m_static->m_activation : 0; }

bool Weapon::isHealing() const { return m_static != nullptr && m_static->isHealing(); }

float Weapon::getPerSecondDamageRating() const { return m_static != nullptr ? m_static->getPerSecondDamageRating() : 0.0f; }

// ---- Owner queries and multipliers ----

uint32_t Weapon::getShipStance() const
{
    // A weapon without a ship or squadron uses stance 0, and so does any stance of 3 or more.
    const Ship* ship = getOwningShip();
    const Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
    const uint32_t stance = squadron != nullptr ? squadron->getStance() : 0u;
    return stance < 3 ? stance : 0u;
}

float Weapon::getStanceRange() const { return m_static != nullptr ? m_static->getRange(getShipStance()) : 0.0f; }

// Multiplies the ship's own factor by its strike group's: 1.5 and 1.2 give 1.8. A weapon that
// belongs to no ship gets the neutral 1.
float Weapon::shipMultiplier(int32_t multiplierType, int32_t sgKind) const
{
    const Ship* ship = getOwningShip();
    if (ship == nullptr)
        return 1.0f;
    return ship->getMultiplier(static_cast<MultiplierType>(multiplierType)) *
           StrikeGroup::calcMultiplier(ship->getSquadron(), sgKind);
}

float Weapon::getDamageMultiplier() const { return shipMultiplier(WEAPONDAMAGE, SGM_WEAPONDAMAGE); }
float Weapon::getConeMultiplier() const { return shipMultiplier(WEAPONCONE, SGM_WEAPONCONE); }
float Weapon::getBulletSpeedMultiplier() const { return shipMultiplier(BULLETSPEED, SGM_BULLETSPEED); }
float Weapon::getTurretSpeedMultiplier() const { return shipMultiplier(TURRETSPEED, SGM_TURRETSPEED); }

float Weapon::getFireTime() const
{
    if (m_static == nullptr)
        return 0.0f;
    if (getOwningShip() == nullptr)
        return m_static->m_fireTime;
    // The factor f sets how much of the multiplier counts: at 0 the fire time is unchanged, at 1
    // it is scaled fully. With f 0.5, a multiplier of 0.8 and a fire time of 2, the result is 0.9
    // * 2 = 1.8.
    const float f = m_static->m_fireMultFactor;
    const float m = shipMultiplier(FIRERATE, SGM_FIRERATE);
    return (1.0f - f + m * f) * m_static->m_fireTime;
}

// ---- Accuracy ----

float Weapon::getAccuracy(const Ent* target, bool withSpeed) const
{
    // No target counts as full accuracy.
    if (target == nullptr)
        return 1.0f;
    if (m_static == nullptr)
        return 0.0f;
    const EntStatic* type = target->getStatic();
    const int32_t family = type != nullptr ? type->GetAttackFamilyIndex() : -1;
    float a = m_static->getFamilyAccuracy(family);
    // Values at or beyond either end are returned at once, so neither speed nor the owner's own
    // accuracy changes them.
    if (a <= 0.0f)
        return 0.0f;
    if (a >= 1.0f)
        return 1.0f;
    const float speed = target->getVelocity().length();
    if (withSpeed || m_static->m_speedvsAccuracy)
        a *= m_static->calcSpeedvsAccuracy(speed);
    // The target's side of the calculation, made only on request. A part of a ship is judged by
    // that ship's multipliers, speed table and velocity instead of its own.
    if (withSpeed) {
        Ent* object = const_cast<Ent*>(target);
        float e = 1.0f;
        const Ent* tableOwner = target;
        if (Ship* ship = weapon_detail::WeaponShipOf(object)) {
            e = StrikeGroup::calcMultiplier(ship->getSquadron(), SGM_ACCURACYAPPLIED) *
                ship->getMultiplier(ACCURACYAPPLIED);
            tableOwner = ship;
        }
        const auto* meshType = dynamic_cast<const EntWithMeshStatic*>(tableOwner->getStatic());
        if (meshType != nullptr)
            e *= meshType->calcSpeedvsAccuracy(tableOwner->getVelocity().length());
        if (e != 1.0f) {
            // A factor below 1 scales the accuracy down; one above 1 closes part of the gap to 1,
            // so it cannot push past it. From 0.6, a factor of 0.5 gives 0.3, while a factor of 2
            // gives 0.6 + 0.5 * 0.4 = 0.8.
            if (e < 1.0f)
                a *= e;
            else
                a = static_cast<float>(static_cast<double>(a) +
                                       (1.0 - 1.0 / static_cast<double>(e)) * (1.0 - static_cast<double>(a)));
        }
    }
    // Owners that are neither a ship nor a subsystem leave the result as it is.
    float own = 1.0f;
    if (Ship* ship = weapon_detail::AsShip(m_owner))
        own = ship->getWeaponAccuracy();
    else if (SubSystem* sub = weapon_detail::AsSubSystem(m_owner))
        own = sub->getWeaponAccuracy();
    return a * own;
}

// ---- Targets ----

bool Weapon::lockOn(const WeaponTargetInfo& info, const Selection& candidates)
{
    if (!m_enabled || m_static == nullptr)
        return false;
    if (!target(info, candidates))
        return false;
    const Ent* object = m_ActualTarget.getObject();
    // Being able to reach a target is not enough: one this weapon cannot hit gets no lock. The
    // negated comparison turns down a NaN as well.
    if (object == nullptr || !(getAccuracy(object, false) > 0.0f))
        return false;
    // shoot clears this again, so lockOn has to succeed anew for each shot.
    m_bLockedOn = true;
    return true;
}

bool Weapon::target(const WeaponTargetInfo& commanded, const Selection& candidates)
{
    // One record serves every call: the primary target. It lets its object go after the call, so
    // that no handle outlives the game it belongs to.
    static WeaponTargetInfo primary;
    // choose may give the primary target a new aim point, so it works on this copy and leaves the
    // caller's record alone. Because the record is shared, this method must not be entered again
    // while choose is running.
    primary = commanded;
    const bool chosen = m_static != nullptr && choose(primary, candidates);
    primary.m_entID = EntID();
    return chosen;
}

// Tries the primary target, then secondary ones, then tracking out of arc. True means
// m_ActualTarget is to be aimed at, not that it can be hit this tick.
bool Weapon::choose(WeaponTargetInfo& primary, const Selection& candidates)
{
    // A driven weapon makes no choice of its own; returning false keeps lockOn from setting a
    // lock.
    if (m_slaveDriver != nullptr) {
        slave();
        return false;
    }
    Ent* primaryObject = primary.getObject();
    if (primaryObject != nullptr) {
        // While the target stays the same its aim point is kept and only the range position is
        // refreshed, so the aim does not jump over the target's surface.
        if (primary.m_entID.getID() == m_ActualTarget.m_entID.getID() && m_ActualTarget.getObject() != nullptr) {
            m_ActualTarget.m_rangeTarget = primary.m_rangeTarget;
            if (canReachTarget(m_ActualTarget))
                return true;
        } else {
            // The aim point has to be found before the reach test that uses it. m_ActualTarget is
            // replaced only if the test succeeds.
            findNewPointOnTarget(primary);
            if (canReachTarget(primary)) {
                m_ActualTarget = primary;
                return true;
            }
        }
    } else {
        // The primary target's object is gone: fire still in flight for the old target is ended
        // before the target is replaced.
        if (m_ActualTarget.m_entID.getID() != 0)
            stopShooting();
        m_ActualTarget = primary;
    }
    if (m_static->m_shootAtSecondaries) {
        const uint32_t frame = universe != nullptr ? universe->m_frameCount : 0u;
        // The search for secondaries runs on one frame in ten, shifted by the owner's id: with an
        // id part of 4, on frames 6, 16 and so on. On the other frames the present target stands
        // without a new reach test, and lockOn rejects it if its object no longer exists.
        const uint32_t n = frame + (m_owner != nullptr ? m_owner->getEntID().getNumberPartOfID() : 0u);
        if (n % 10u != 0u)
            return true;
        const uint32_t primaryID = primary.m_entID.getID();
        Ent* current = m_ActualTarget.getObject();
        // A secondary that is still a candidate and in reach is kept, which avoids hopping between
        // targets.
        if (current != nullptr && m_ActualTarget.m_entID.getID() != primaryID && candidates.has(current) &&
            canReachTarget(m_ActualTarget))
            return true;
        // Takes the first reachable entry in list order, not the nearest or best. The primary is
        // skipped because it has already failed, and m_ActualTarget stays as it was if nothing
        // fits.
        auto tryList = [&](const Selection& list) {
            for (Ent* candidate : list) {
                if (candidate == nullptr || candidate->getEntID().getID() == primaryID)
                    continue;
                WeaponTargetInfo made(candidate, vector3::zero, vector3::zero, candidate->getPosition());
                if (canReachTarget(made)) {
                    m_ActualTarget = made;
                    return true;
                }
            }
            return false;
        };
        if (tryList(candidates))
            return true;
        const Ship* ship = getOwningShip();
        const Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
        // Passive squadrons still try the given candidates, but do not look for other enemies
        // around the owner.
        const bool passive = squadron != nullptr && squadron->getTactics() == PASSIVE;
        if (!passive && m_static->m_shootAtSurroundings && universe != nullptr && m_owner != nullptr) {
            const Player* player = getPlayerOwner();
            Selection around;
            universe->requestEntsWithinRadius(around, Universe::QF_Enemy, 0x5u, m_owner->getPosition(),
                                              getStanceRange(), player != nullptr ? player->m_playerIndex : -1, true);
            if (tryList(around))
                return true;
        }
    }
    // The unreachable primary is taken anyway, so that the mount goes on turning towards it.
    // Whether a shot follows is left to the checks in shoot.
    if (m_static->m_trackOutOfArc && primaryObject != nullptr) {
        m_ActualTarget = primary;
        return true;
    }
    return false;
}

// Both the owner and the weapon index must match, as weapons of different owners share index
// values. The fire is made to expire and is not removed while the list is being walked.
void Weapon::stopShooting()
{
    if (universe == nullptr || m_owner == nullptr)
        return;
    for (Ent* ent : universe->getAwakeEntsOfType(EntType::WeaponFire)) {
        auto* fire = static_cast<WeaponFire*>(ent);
        if (fire->getOwnerID().getID() == m_owner->getID() && fire->getWeaponOwnerID() == m_weaponIndex)
            fire->setExpireTime(0.0f);
    }
}

// ---- Cadence ----

bool Weapon::ourTurnToFire()
{
    // The grouping, reload and stagger clocks must all have run out, whichever cadence follows.
    if (m_groupingDelay > 0.0f || m_timeTillNextFire > 0.0f || m_pauseBeforeFiring > 0.0f)
        return false;
    // A following weapon ignores the burst cycle. It fires only while the other weapon is on
    // target and the ring's current slot holds a shot.
    if (m_fireOffsetFrom != nullptr) {
        if (m_fireOffsetFrom->m_isTargeted != 1)
            return false;
        return m_delayPos >= 0 && m_delayPos < static_cast<int32_t>(m_delayCache.size()) &&
               m_delayCache[static_cast<size_t>(m_delayPos)] == '1';
    }
    if (m_static == nullptr || m_static->m_burstFireTime == 0.0f)
        return true;
    // State 0 waits for a target, 1 is the firing window, 2 the pause. With a burst time of 2 and
    // a wait of 3, the answer is true until the timer passes 2, then false until it passes 3, then
    // true again from state 0. Each fallthrough lets the new state decide within the same call.
    // The timer advances only in updateTimers, so asking several times a tick does not shorten a
    // burst.
    switch (m_burstState) {
    case 0:
        if (m_isTargeted == 0)
            return true;
        m_burstTimer = 0.0f;
        m_burstState = 1;
        [[fallthrough]];
    case 1:
        if (m_burstTimer <= m_static->m_burstFireTime)
            return true;
        m_burstTimer = 0.0f;
        m_burstState = 2;
        [[fallthrough]];
    case 2:
        if (m_burstTimer <= m_static->m_burstWaitTime)
            return false;
        m_burstTimer = 0.0f;
        m_burstState = 0;
        return true;
    default:
        return true;
    }
}

void Weapon::updateTimers(float dt)
{
    if (m_fireOffsetFrom != nullptr && m_delayLen > 0 && m_delayPos >= 0 &&
        m_delayPos < static_cast<int32_t>(m_delayCache.size())) {
        // A value of exactly zero marks a shot since that weapon's last timer update, because
        // afterShot sets it and the next update adds dt.
        m_delayCache[static_cast<size_t>(m_delayPos)] = m_fireOffsetFrom->m_lastFired == 0.0f ? '1' : '0';
        m_delayPos = (m_delayPos + 1) % m_delayLen;
    }
    m_lastFired += dt;
    m_pauseBeforeFiring -= dt;
    m_burstTimer += dt;
    m_moveToHomeTimer = std::max(0.0f, m_moveToHomeTimer - dt);
    // t is the part of the tick left over once the grouping pause is paid. With dt 0.1 and 0.04 of
    // pause remaining, 0.06 goes to the reload. While the pause lasts, t is 0 and both the reload
    // and frustration timers stand still.
    float t = dt;
    if (m_groupingDelay > 0.0f) {
        if (t >= m_groupingDelay) {
            t -= m_groupingDelay;
            m_groupingDelay = 0.0f;
            m_groupingCount = 0;
        } else {
            m_groupingDelay -= t;
            t = 0.0f;
        }
    }
    m_timeTillNextFire -= t;
    // A gun that fires as soon as it is ready has its timer reset by afterShot and does not get
    // here. One that sat idle gets a random pause, so that guns do not all open fire together.
    if (m_timeTillNextFire < kIdleBeforeStagger) {
        m_timeTillNextFire = 0.0f;
        if (m_slaveDriver == nullptr && m_pauseBeforeFiring <= 0.0f && m_static != nullptr &&
            m_static->m_activation != WA_Dropped && randomStreams != nullptr) {
            // Driven and dropped weapons draw no number. Drawing at other times would change the
            // sequence taken from this stream.
            const float r = randomUnit(randomStreams->stream(5).hashRandom());
            // A draw of 0.5 with a fire time of 2 and a limit of 0.6 gives a pause of 0.3.
            m_pauseBeforeFiring = r * std::min(getFireTime(), MaxWeaponOffsetTime());
        }
    }
    const Ship* ship = getOwningShip();
    const Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
    if (squadron == nullptr || m_static == nullptr)
        return;
    const float frustrated = m_static->m_frustratedTimeOut;
    const float sphere = m_static->m_sphereFrustratedTimeOut;
    // This clock starts full, runs down while no shot is made and is refilled by shoot. When it
    // runs out the target is dropped and both clocks restart, so the weapon does not cling to a
    // target it never gets to fire at.
    if (frustrated > 0.0f) {
        if (m_frustratedTime < kNotStarted) {
            m_frustratedTime = frustrated;
        } else {
            m_frustratedTime -= t;
            if (m_frustratedTime < kIdleBeforeStagger) {
                resetTarget();
                m_frustratedTime = frustrated;
                m_sphereFrustratedTime = sphere;
            }
        }
    }
    // The second clock runs only while the squadron ignores its attack style distance.
    if (sphere > 0.0f && squadron->ignoreAttackStyleDistance()) {
        if (m_sphereFrustratedTime < kNotStarted) {
            m_sphereFrustratedTime = sphere;
        } else {
            m_sphereFrustratedTime -= t;
            if (m_sphereFrustratedTime < kIdleBeforeStagger) {
                resetTarget();
                m_frustratedTime = frustrated;
                m_sphereFrustratedTime = sphere;
            }
        }
    }
}

// Needs m_static; canShoot tests it before calling. A boost of 0.25 turns a range of 4000 into
// 5000, and a strongly negative one stops at zero range.
float Weapon::getBoostedRange() const
{
    float c = 1.0f;
    const Ship* ship = getOwningShip();
    const Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
    if (squadron != nullptr && m_static->m_rangeBoost != 0.0f && squadron->m_strikeGroup != nullptr) {
        const float boost = squadron->m_strikeGroup->boostAttackRange(squadron->m_strikeGroupMember) ? 1.0f : 0.0f;
        c = std::max(0.0f, m_static->m_rangeBoost * boost + 1.0f);
    }
    return c * getStanceRange();
}

bool Weapon::canShoot(const WeaponTargetInfo& target)
{
    // Cadence comes first, so a gun that is not ready skips the line-of-fire test and reports
    // nothing to its ship.
    if (!ourTurnToFire())
        return false;
    Ship* ownerShip = weapon_detail::AsShip(m_owner);
    // Without an object, as in blind fire, range and line of fire are not tested.
    if (target.getObject() != nullptr && m_static != nullptr) {
        const float range = getBoostedRange();
        vector3 d = target.getWSTargetPosition(*this) - getWSPosition();
        if (d.lengthSquared() > range * range)
            return false;
        if (m_static->m_lineOfFireCheck) {
            vector3 muzzle, direction;
            getWorldSpaceMuzzle(muzzle, direction);
            if (!isLineOfFireClear(muzzle)) {
                if (ownerShip != nullptr)
                    ownerShip->registerBlockedLineOfFire();
                return false;
            }
        }
    }
    if (ownerShip != nullptr)
        ownerShip->registerClearLineOfFire();
    return true;
}

bool Weapon::isLineOfFireClear(const vector3& muzzle) const
{
    static const LineOfFireRules rules = {
        [](Ent* object) { return object->getOrientedBox(); },
        [](const EntWithMesh& object, const Player* ours) { return object.isAlliedWith(ours); },
    };
    // The line is tested for m_ActualTarget, not for the target passed to canShoot, so a caller
    // with a line-of-fire weapon must pass that same target.
    return weaponLineOfFireClear(m_owner, getPlayerOwner(), m_ActualTarget, muzzle, rules);
}

// ---- Firing ----

void Weapon::afterShot()
{
    // Zero is also the signal that following weapons record in their delay ring.
    m_lastFired = 0.0f;
    // With a grouping count of 3 and a value of 2, the third shot starts a pause of 2. The reload
    // set below does not run during that pause, so the next group starts after the pause plus one
    // fire time. updateTimers resets the count when the pause ends.
    if (m_static->m_groupingCount > 0) {
        ++m_groupingCount;
        if (m_groupingCount >= m_static->m_groupingCount)
            m_groupingDelay = m_static->m_groupingValue;
    }
    m_timeTillNextFire = getFireTime();
}

bool Weapon::shoot(float dt)
{
    // The timers run whether or not there is a lock; otherwise reload and pauses would stop
    // whenever the target is lost.
    updateTimers(dt);
    if (!m_bLockedOn) {
        if (m_moveToHomeTimer <= 0.0f)
            MoveToHomePosition();
        return false;
    }
    m_moveToHomeTimer = kHomeDelay;
    m_bLockedOn = false;
    // Aiming comes before the firing checks because it sets the m_isTargeted they read. A weapon
    // whose activation is not called for still follows its target.
    aimAtCurrentTarget();
    if (m_static == nullptr || (m_static->m_activation & getWeaponActivation()) == 0)
        return false;
    Ent* object = m_ActualTarget.getObject();
    if (object == nullptr || m_isTargeted <= 0 || !canShoot(m_ActualTarget))
        return false;
    if (Ship* ship = getOwningShip()) {
        // When a part of a ship is hit, the ship it belongs to learns of the attacker.
        Ship* targetShip = weapon_detail::WeaponShipOf(object);
        if (targetShip != nullptr)
            targetShip->addAttacker(ship);
        if (weapon_detail::AsShip(object) != nullptr || weapon_detail::AsSubSystem(object) != nullptr) {
            const EntWithMesh* mesh = object->getEntMeshPtr();
            const Player* player = mesh != nullptr ? mesh->getPlayerOwner() : nullptr;
            if (player != nullptr)
                ship->attackingPlayer(static_cast<uint32_t>(player->m_playerIndex));
        }
        // Getting a shot away refills the frustration clocks, so the target is kept.
        if (m_static->m_frustratedTimeOut > 0.0f)
            m_frustratedTime = m_static->m_frustratedTimeOut;
        const Squadron* squadron = ship->getSquadron();
        if (m_static->m_sphereFrustratedTimeOut > 0.0f && squadron != nullptr && squadron->ignoreAttackStyleDistance())
            m_sphereFrustratedTime = m_static->m_sphereFrustratedTimeOut;
    }
    spawn(m_ActualTarget, nullptr);
    afterShot();
    return true;
}

// Fires towards a place without a lock or an aiming step, but under the same cadence as aimed
// shots: canShoot before and afterShot after. Null means that it did not fire or that spawn made
// nothing.
Ent* Weapon::blindFire(int32_t activation, const vector3& goal)
{
    if (m_static == nullptr || (activation & m_static->m_activation) == 0)
        return nullptr;
    if (!canShoot(WeaponTargetInfo::zero))
        return nullptr;
    Ent* made = spawn(WeaponTargetInfo::zero, &goal);
    afterShot();
    return made;
}

// A null goal marks a shot at a target, a set goal a blind one. A weapon without a fire name
// spawns nothing.
Ent* Weapon::spawn(const WeaponTargetInfo& target, const vector3* goal)
{
    if (m_static == nullptr || m_owner == nullptr || universe == nullptr || m_static->m_weaponFireName.empty())
        return nullptr;
    const char* fire = m_static->m_weaponFireName.c_str();
    const char* event = m_info != nullptr ? m_info->fireEventName.c_str() : "";
    const vector3 gun = m_info != nullptr ? m_info->position : vector3::zero;
    vector3 muzzle, heading, up;
    matrix3 orientation;
    const bool missile = m_static->m_fireType == WeaponStatic::Missile || m_static->m_fireType == WeaponStatic::Mine;
    if (missile && goal == nullptr) {
        // A missile leaves the gun oriented by its muzzle's up as well.
        getWorldSpaceMuzzle(muzzle, heading, up);
        physCreateCoordSysFromHeadingAndUp(orientation, heading, up);
    } else {
        getWorldSpaceMuzzle(muzzle, heading);
        physCreateCoordSysFromHeading(orientation, heading);
    }
    if (missile) {
        // The missile is given the owner's velocity at the gun's position, not just the owner's
        // overall velocity. Without a goal the owner's position is passed in its place.
        const int32_t stance = static_cast<int32_t>(getShipStance());
        return wfSpawnMissile(m_owner, getPlayerOwner(), stance, event, m_static->m_fireType, fire, muzzle, orientation,
                              m_owner->getVelocityOfBSPosition(gun), m_static, target,
                              goal != nullptr ? *goal : m_owner->getPosition());
    }
    // Other fire gets the bullet speed multiplier, which the missile path does not pass on.
    return wfSpawnWeaponFire(m_owner, this, m_info != nullptr ? m_info->muzzleJoint : nullptr, event,
                             m_static->m_fireType, fire, muzzle, orientation, m_static, target,
                             getBulletSpeedMultiplier());
}

// ---- Mounts ----

void WeaponFixed::getWorldSpaceMuzzleInterpolated(vector3& position, vector3& direction) const
{
    getWorldSpaceMuzzle(position, direction);
}

// In the gun's rest frame the z of the unit vector is the cosine of the angle off the axis. With a
// limit of 0.866 (30 degrees), an aim of (0, 0.6, 0.8) is outside; a multiplier of 0.9 lowers the
// limit to 0.78 and lets it in. t is filled in either case.
bool WeaponFixed::inCone(const WeaponTargetInfo& target, vector3& t) const
{
    t = weapon_detail::Unit(getTargetInGunRestCoords(target), vector3(0.0f, 0.0f, 1.0f));
    return t.z >= m_static->m_cosMaxAngleFromNormal * getConeMultiplier();
}

bool WeaponFixed::coneReach(const WeaponTargetInfo& target)
{
    const Ent* object = target.getObject();
    if (object == nullptr || m_static == nullptr || getAccuracy(object, false) == 0.0f)
        return false;
    // Between shots the target counts as reachable without a range or cone test, so a reloading
    // gun does not drop it. The tests are made when its turn comes; instant-hit weapons make them
    // every time.
    if (m_static->m_fireType != WeaponStatic::InstantHit && !ourTurnToFire())
        return true;
    const float range = getStanceRange();
    if (!((target.m_rangeTarget - getWSPosition()).lengthSquared() < range * range))
        return false;
    vector3 t;
    return inCone(target, t);
}

bool WeaponFixed::canReachTarget(const WeaponTargetInfo& target) { return coneReach(target); }

bool WeaponFixed::coneAim(vector3& t)
{
    // Cleared first, so that any failed test below leaves the weapon off target.
    m_isTargeted = 0;
    const float range = getStanceRange();
    if (!((m_ActualTarget.m_rangeTarget - getWSPosition()).lengthSquared() < range * range))
        return false;
    if (!inCone(m_ActualTarget, t))
        return false;
    m_isTargeted = 1;
    return true;
}

bool Weapon::aimsThisTick()
{
    if (m_static == nullptr)
        return false;
    // Beams keep tracking between shots; other guns aim only on their turn to fire.
    if (m_static->m_fireType != WeaponStatic::InstantHit && !ourTurnToFire())
        return false;
    // The driver decides the aim, so false keeps the mount from aiming over it.
    if (m_slaveDriver != nullptr) {
        slave();
        return false;
    }
    return true;
}

void WeaponFixed::aimAtCurrentTarget()
{
    if (!aimsThisTick())
        return;
    vector3 t;
    coneAim(t);
}

void WeaponGimble::aimAtCurrentTarget()
{
    if (!aimsThisTick())
        return;
    vector3 t;
    // A failed aim keeps the last good direction.
    if (coneAim(t))
        m_cachedAim = t;
}

void WeaponGimble::getWorldSpaceMuzzleInterpolated(vector3& position, vector3& direction) const
{
    getWorldSpaceMuzzle(position, direction);
}

void WeaponGimble::takeLiveState(const Weapon& restored)
{
    Weapon::takeLiveState(restored);
    // A restored weapon of another mount kind still passes on the common state.
    if (const auto* same = dynamic_cast<const WeaponGimble*>(&restored))
        m_cachedAim = same->m_cachedAim;
}

void WeaponAnimatedTurret::bindData(WeaponStatic* statics, WeaponClassSpecificInfo* info)
{
    Weapon::bindData(statics, info);
    if (m_static == nullptr)
        return;
    const WeaponStatic& w = *m_static;
    const char* name = w.name.c_str();
    // A span within 0.0001 of a full turn counts as all-round: limits of -180 and 180 degrees
    // qualify.
    m_bThreeSixty = std::fabs(w.m_maxAzimuth - w.m_minAzimuth) >= weapon_detail::kTwoPi - 1e-4f;
    const float halfPi = weapon_detail::kPi * 0.5f;
    // Degrees converted to radians in single precision land a hair beyond the limit.
    const float slack = 1e-5f;
    if (w.m_maxAzimuth < -weapon_detail::kPi - slack || w.m_maxAzimuth > weapon_detail::kPi + slack)
        dbFatalfAux("The Max Azimuth for weapon %s is not between -180 and 180 degrees. This needs to be fixed.", name);
    if (w.m_minAzimuth < -weapon_detail::kPi - slack || w.m_minAzimuth > weapon_detail::kPi + slack)
        dbFatalfAux("The Min Azimuth for weapon %s is not between -180 and 180 degrees. This needs to be fixed.", name);
    if (w.m_minAzimuth > w.m_maxAzimuth)
        dbFatalfAux("The Min Azimuth for weapon %s is bigger than the Max Azimuth. It always needs to be lower. This "
                    "needs to be fixed.",
                    name);
    if (w.m_maxDeclination < -halfPi - slack || w.m_maxDeclination > halfPi + slack)
        dbFatalfAux("The Max Declination for weapon %s is not between -90 and 90 degrees. This needs to be fixed.", name);
    if (w.m_minDeclination < -halfPi - slack || w.m_minDeclination > halfPi + slack)
        dbFatalfAux("The Min Declination for weapon %s is not between -90 and 90 degrees. This needs to be fixed.", name);
    if (w.m_minDeclination > w.m_maxDeclination)
        dbFatalfAux("The Min Declination for weapon %s is bigger than the Max Declination. It always needs to be lower. "
                    "This needs to be fixed.",
                    name);
}

void WeaponAnimatedTurret::getWorldSpaceMuzzleInterpolated(vector3& position, vector3& direction) const
{
    getWorldSpaceMuzzle(position, direction);
}

// scale has two meanings. Without declinationStep it multiplies the step sizes from the static
// data; with it, scale is the azimuth step itself.
bool WeaponAnimatedTurret::moveTurretTo(float azimuth, float declination, float scale, const float* declinationStep)
{
    float azimuthStep, decStep;
    if (declinationStep == nullptr) {
        const float m = getTurretSpeedMultiplier() * scale;
        azimuthStep = m_static->m_azimuthPerStep * m;
        decStep = m_static->m_declinationPerStep * m;
    } else {
        azimuthStep = scale;
        decStep = *declinationStep;
    }
    // Both moves are made before the results are combined; joining the calls with && would hold
    // the declination back until the azimuth had arrived.
    const bool a = moveAzimuthTo(azimuth, azimuthStep);
    const bool d = moveDeclinationTo(declination, decStep);
    return a && d;
}

// Unlike the cone mounts this does not ask for the firing turn, so range and angle limits apply on
// every call. Both limits are inclusive.
bool WeaponAnimatedTurret::canReachTarget(const WeaponTargetInfo& target)
{
    const Ent* object = target.getObject();
    if (object == nullptr || m_static == nullptr || getAccuracy(object, false) == 0.0f)
        return false;
    const float range = getStanceRange();
    if ((target.m_rangeTarget - getWSPosition()).lengthSquared() > range * range)
        return false;
    float azimuth, declination;
    getAnglesToTarget(target, azimuth, declination);
    return m_static->m_minAzimuth <= azimuth && azimuth <= m_static->m_maxAzimuth &&
           m_static->m_minDeclination <= declination && declination <= m_static->m_maxDeclination;
}

// Tests whether the barrel's present line, as long as the stance range, passes through the target.
// The target must not be null.
bool WeaponAnimatedTurret::segmentMeetsTarget(const Ent* target) const
{
    const auto* type = dynamic_cast<const EntWithMeshStatic*>(target->getStatic());
    if (type == nullptr || type->model == nullptr)
        return false;
    vector3 muzzle, direction;
    getWorldSpaceMuzzle(muzzle, direction);
    const Collision::Segment segment(muzzle, direction * getStanceRange());
    const vector3 half = type->model->GetLocalOBB().Extents;
    const matrix3 orientation = target->getCoordSys();
    Collision::OBB box;
    box.Axes = orientation;
    // Without target boxes a quarter-size box at the centre stands for the target: half extents of
    // (40, 20, 100) become (10, 5, 25).
    if (type->targetBoxCount <= 0) {
        box.Center = target->getPosition();
        box.Extents = half * 0.25f;
        return Collision::Intersect(box, segment);
    }
    for (int32_t i = 0; i < type->targetBoxCount && i < 8; ++i) {
        const vector3& lo = type->targetBoxes[i][0];
        const vector3& hi = type->targetBoxes[i][1];
        // A box without thickness on any axis is skipped.
        if (lo.x == hi.x || lo.y == hi.y || lo.z == hi.z)
            continue;
        // Box corners are fractions of the model's half extents. With a half extent of 40, a box
        // from 0 to 1 gets an extent of 20 and a centre at 20; from -1 to 1 it covers the whole
        // axis.
        box.Extents = vector3((hi.x - lo.x) * half.x, (hi.y - lo.y) * half.y, (hi.z - lo.z) * half.z) * 0.5f;
        const vector3 centre = vector3((hi.x + lo.x) * half.x, (hi.y + lo.y) * half.y, (hi.z + lo.z) * half.z) * 0.5f;
        box.Center = target->getPosition() + centre * orientation;
        if (Collision::Intersect(box, segment))
            return true;
    }
    return false;
}

void WeaponAnimatedTurret::aimAtCurrentTarget()
{
    // The firing turn is not asked for here, so a turret goes on turning while it reloads.
    if (m_slaveDriver != nullptr) {
        slave();
        return;
    }
    if (m_static == nullptr)
        return;
    bool on = false;
    if (Ent* object = m_ActualTarget.getObject()) {
        on = segmentMeetsTarget(object);
        // The turning sound: the view's alone, it changes nothing here.
        if (object->getEntMeshPtr() != nullptr && (m_static->m_animTurretSound != PatchID::ID_Invalid || m_turningSound != 0)) {
            vector3 muzzle, direction;
            getWorldSpaceMuzzle(muzzle, direction);
            SimHooks::sound().turretTurning(m_turningSound, m_static->m_animTurretSound, muzzle, object, on);
        }
    }
    float azimuth, declination;
    getAnglesToTarget(m_ActualTarget, azimuth, declination);
    // The turning speed changes while the barrel already points at the target. That was tested
    // before this move, so it reflects the direction from the start of the tick.
    const bool reached =
        moveTurretTo(azimuth, declination, on ? m_static->m_speedMultWhenPointingAtTarget : 1.0f, nullptr);
    // Either is enough: the line meets the target, or both axes have arrived at the wanted angles.
    m_isTargeted = (on || reached) ? 1 : 0;
}

WeaponAnimatedTurret::~WeaponAnimatedTurret()
{
    // A turning sound still held must be ended here, as no later aim call will do it.
    if (m_turningSound != 0)
        SimHooks::sound().turretSilenced(m_turningSound);
}

void WeaponAnimatedTurret::findNewPointOnTarget(WeaponTargetInfo& target)
{
    Ent* object = target.getObject();
    if (object == nullptr)
        return;
    vector3 point, normal;
    object->getTargetOnEnt(getWSPosition(), point, normal, 0.0f, 0.0f);
    // Copied before the reset, which would otherwise be handed a part of the record it is
    // overwriting.
    const vector3 rangeTarget = target.m_rangeTarget;
    target.reset(object, point, normal, rangeTarget);
}

void WeaponAnimatedTurret::takeLiveState(const Weapon& restored)
{
    Weapon::takeLiveState(restored);
    if (const auto* same = dynamic_cast<const WeaponAnimatedTurret*>(&restored)) {
        m_bThreeSixty = same->m_bThreeSixty;
        m_azimuthOffset = same->m_azimuthOffset;
        m_declinationOffset = same->m_declinationOffset;
    }
}

// ---- Saving ----

struct WeaponSaveAccess {
    static const SaveData weapon[22];
    static const SaveData gimble[1];
    static const SaveData turret[3];
};

// The two links are stored as weapon indices, through members that saveWeaponChunk fills just
// before writing, since pointers mean nothing in a later session.
constexpr SaveData WeaponSaveAccess::weapon[22] = {
    SaveRow::Plain("m_weaponIndex", QV_SAVE_OFFSET(Weapon, m_weaponIndex), 4, 1, SDF_Determ),
    SaveRow::Plain("m_slaveDriver", QV_SAVE_OFFSET(Weapon, m_savedSlaveDriver), 4, 1, SDF_Determ),
    SaveRow::Plain("m_fireOffsetFrom", QV_SAVE_OFFSET(Weapon, m_savedFireOffsetFrom), 4, 1, SDF_Determ),
    SaveRow::Plain("m_timeTillNextFire", QV_SAVE_OFFSET(Weapon, m_timeTillNextFire), 4, 1, SDF_Determ),
    SaveRow::Plain("m_burstTimer", QV_SAVE_OFFSET(Weapon, m_burstTimer), 4, 1, SDF_Determ),
    SaveRow::Plain("m_burstState", QV_SAVE_OFFSET(Weapon, m_burstState), 4, 1, SDF_Determ),
    SaveRow::Plain("m_enabled", QV_SAVE_OFFSET(Weapon, m_enabled), 1, 1, SDF_Determ),
    SaveRow::Plain("m_useVelocityPred", QV_SAVE_OFFSET(Weapon, m_useVelocityPred), 1, 1, SDF_Determ),
    SaveRow::Plain("m_dataBound", QV_SAVE_OFFSET(Weapon, m_dataBound), 1, 1, SDF_Determ),
    SaveRow::Plain("m_isTargeted", QV_SAVE_OFFSET(Weapon, m_isTargeted), 1, 1, SDF_Determ),
    SaveRow::Embedded<WeaponTargetInfo>("m_ActualTarget", QV_SAVE_OFFSET(Weapon, m_ActualTarget), 1, SDF_Determ),
    SaveRow::Plain("m_bLockedOn", QV_SAVE_OFFSET(Weapon, m_bLockedOn), 1, 1, SDF_Determ),
    SaveRow::Plain("m_moveToHomeTimer", QV_SAVE_OFFSET(Weapon, m_moveToHomeTimer), 4, 1, SDF_Determ),
    SaveRow::Plain("m_pauseBeforeFiring", QV_SAVE_OFFSET(Weapon, m_pauseBeforeFiring), 4, 1, SDF_Determ),
    SaveRow::Plain("m_groupingDelay", QV_SAVE_OFFSET(Weapon, m_groupingDelay), 4, 1, SDF_Determ),
    SaveRow::Plain("m_groupingCount", QV_SAVE_OFFSET(Weapon, m_groupingCount), 4, 1, SDF_Determ),
    SaveRow::Plain("m_lastFired", QV_SAVE_OFFSET(Weapon, m_lastFired), 4, 1, SDF_Determ),
    SaveRow::Plain("m_delayLen", QV_SAVE_OFFSET(Weapon, m_delayLen), 4, 1, SDF_Determ),
    SaveRow::Plain("m_delayPos", QV_SAVE_OFFSET(Weapon, m_delayPos), 4, 1, SDF_Determ),
    SaveRow::Kind("m_delayCache", QV_SAVE_OFFSET(Weapon, m_delayCache), SDT_String, 1, sizeof(std::string), SDF_Determ),
    SaveRow::Plain("m_frustratedTime", QV_SAVE_OFFSET(Weapon, m_frustratedTime), 4, 1, SDF_Determ),
    SaveRow::Plain("m_sphereFrustratedTime", QV_SAVE_OFFSET(Weapon, m_sphereFrustratedTime), 4, 1, SDF_Determ),
};

// One row of three 4-byte values covers the whole vector.
constexpr SaveData WeaponSaveAccess::gimble[1] = {
    SaveRow::Plain("m_cachedAim", QV_SAVE_OFFSET(WeaponGimble, m_cachedAim), 4, 3, SDF_Determ),
};

constexpr SaveData WeaponSaveAccess::turret[3] = {
    SaveRow::Plain("m_bThreeSixty", QV_SAVE_OFFSET(WeaponAnimatedTurret, m_bThreeSixty), 1, 1, SDF_Determ),
    SaveRow::Plain("m_azimuthOffset", QV_SAVE_OFFSET(WeaponAnimatedTurret, m_azimuthOffset), 4, 1, SDF_Determ),
    SaveRow::Plain("m_declinationOffset", QV_SAVE_OFFSET(WeaponAnimatedTurret, m_declinationOffset), 4, 1, SDF_Determ),
};

bool Weapon::saveWeaponChunk(SaveGameData* data, SaveType type)
{
    // -1 stands for no link. The live pointers are set by bindData from the mounting record, not
    // from these numbers.
    m_savedSlaveDriver = m_slaveDriver != nullptr ? m_slaveDriver->m_weaponIndex : -1;
    m_savedFireOffsetFrom = m_fireOffsetFrom != nullptr ? m_fireOffsetFrom->m_weaponIndex : -1;
    return SaveTable::save<WeaponSaveAccess::weapon>(data, "Weapon", this, type);
}

bool Weapon::restoreWeaponChunk(SaveGameData* data) { return data->readChunks("Weapon", this, WeaponSaveAccess::weapon); }

bool Weapon::save(SaveGameData* data, SaveType type) { return saveWeaponChunk(data, type); }

bool Weapon::restore(SaveGameData* data) { return restoreWeaponChunk(data); }

bool WeaponFixed::save(SaveGameData* data, SaveType type)
{
    // The mount's own chunk comes before the common one, and restore has to read them in the same
    // order. This mount adds no fields, but its named chunk is still written.
    return data->saveChunks("WeaponFixed", this, type) && saveWeaponChunk(data, type);
}

bool WeaponFixed::restore(SaveGameData* data) { return data->readChunks("WeaponFixed", this) && restoreWeaponChunk(data); }

bool WeaponGimble::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<WeaponSaveAccess::gimble>(data, "WeaponGimble", this, type) && saveWeaponChunk(data, type);
}

bool WeaponGimble::restore(SaveGameData* data)
{
    return data->readChunks("WeaponGimble", this, WeaponSaveAccess::gimble) && restoreWeaponChunk(data);
}

bool WeaponAnimatedTurret::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<WeaponSaveAccess::turret>(data, "WeaponAnimatedTurret", this, type) &&
           saveWeaponChunk(data, type);
}

bool WeaponAnimatedTurret::restore(SaveGameData* data)
{
    return data->readChunks("WeaponAnimatedTurret", this, WeaponSaveAccess::turret) && restoreWeaponChunk(data);
}

// Copies only what changes during play into a weapon that is already bound. Owner, index, static
// data and links keep the values of the target weapon, so the source may be an unbound one.
void Weapon::takeLiveState(const Weapon& restored)
{
    m_groupingCount = restored.m_groupingCount;
    m_groupingDelay = restored.m_groupingDelay;
    m_timeTillNextFire = restored.m_timeTillNextFire;
    m_pauseBeforeFiring = restored.m_pauseBeforeFiring;
    m_burstTimer = restored.m_burstTimer;
    m_burstState = restored.m_burstState;
    m_frustratedTime = restored.m_frustratedTime;
    m_sphereFrustratedTime = restored.m_sphereFrustratedTime;
    m_lastFired = restored.m_lastFired;
    // The delay ring belongs to the binding; a restored one of the same length carries on.
    if (restored.m_delayLen == m_delayLen) {
        m_delayCache = restored.m_delayCache;
        m_delayPos = restored.m_delayPos;
    }
    m_enabled = restored.m_enabled;
    m_isTargeted = restored.m_isTargeted;
    m_ActualTarget = restored.m_ActualTarget;
    m_bLockedOn = restored.m_bLockedOn;
    m_moveToHomeTimer = restored.m_moveToHomeTimer;
}

// member must point to a vector of weapon pointers without nulls. Each entry is preceded by its
// mount kind, which loadList needs to build the right class before it can restore it.
bool Weapon::saveList(void* member, SaveGameData* data, int32_t type)
{
    const auto& weapons = *static_cast<const std::vector<Weapon*>*>(member);
    SaveStream* s = data->getStream();
    s->Write(static_cast<uint32_t>(weapons.size()));
    bool ok = true;
    for (Weapon* weapon : weapons) {
        s->Write(static_cast<uint32_t>(weapon->mountKind()));
        // save stands before ok in the condition, so the remaining weapons are still written after
        // one has failed and the count stays true.
        ok = weapon->save(data, static_cast<SaveType>(type)) && ok;
    }
    return ok;
}

// The old weapons are deleted, so no pointer to them may be kept. The new ones have no owner or
// static data yet.
bool Weapon::loadList(void* member, SaveGameData* data)
{
    auto& weapons = *static_cast<std::vector<Weapon*>*>(member);
    for (Weapon* weapon : weapons)
        delete weapon;
    weapons.clear();
    SaveStream* s = data->getStream();
    uint32_t count = 0;
    s->Read(count);
    // The overrun test ends the loop early when the stored count is larger than the data that
    // follows.
    for (uint32_t i = 0; i < count && !s->overran(); ++i) {
        uint32_t kind = 0;
        s->Read(kind);
        Weapon* weapon = makeOfKind(static_cast<int32_t>(kind), nullptr, static_cast<int32_t>(i));
        // Added to the list before restoring, so that a weapon that fails to restore still has an
        // owner to delete it.
        weapons.push_back(weapon);
        if (!weapon->restore(data))
            return false;
    }
    return !s->overran();
}

void WeaponStaticInfo::mountWeapons(EntWithMesh* owner, std::vector<Weapon*>& live,
                                    std::vector<std::unique_ptr<AnimatorGun>>& gunAnimators) const
{
    // The weapons come first, because each gun animator looks up the weapon it is driven by in the
    // finished list.
    mountLiveWeapons(owner, live);
    for (const GunBinding& binding : gunBindings) {
        Weapon* driven = Weapon::withIndex(live, binding.weaponIndex);
        gunAnimators.emplace_back(new AnimatorGun(binding, driven, owner->getHierarchy()));
    }
}

void WeaponStaticInfo::unmountWeapons(std::vector<Weapon*>& weapons,
                                      std::vector<std::unique_ptr<AnimatorGun>>& gunAnimators)
{
    // The animators were built with pointers to the weapons, so they go before the weapons are
    // deleted.
    gunAnimators.clear();
    for (Weapon* weapon : weapons)
        delete weapon;
    weapons.clear();
}

