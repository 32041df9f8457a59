/*
 * Sets up a launched missile or mine, saves and restores it, finds its targets and settles its
 * hits and misses. Construction scales the type's data by the launch tactic, aims at a point on
 * the target and hands a controller to the rigid body. In flight, proximityCheck only marks a
 * miss, which updateMisses later turns into results and death, while hitsEnt applies a contact at
 * once. Both end in MS_Finished, which blocks further hits. Nearly all of it depends on
 * getMissileStatic, which is null for a missile that was not launched.
 */
#include "Source/Engine/Missile.h"

#include <cmath>

#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/MissileStatic.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Ship/MissileController.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "Source/Engine/WeaponFire/WeaponFireStatic.h"
#include "Source/Engine/WeaponFire/WeaponTargetAccess.h"
#include "Source/Engine/WeaponResult.h"
#include "Source/Engine/WeaponStatic.h"
#include "Source/Engine/savestream.h"

namespace {

// Scalar-first quaternions.
quat AxisAngle(const vector3& axis, float angle)
{
    // The axis must have unit length, or the result is no pure rotation; an angle of 0 gives (1,
    // 0, 0, 0).
    const float s = std::sin(angle * 0.5f);
    return quat(std::cos(angle * 0.5f), axis.x * s, axis.y * s, axis.z * s);
}

quat Multiply(const quat& a, const quat& b)
{
    // The Hamilton product. It does not commute, so the order of the arguments matters.
    return quat(a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w);
}

// Resolves an object to a ship: a ship gives itself, a subsystem the ship that carries it,
// anything else null.
Ship* ShipOf(Ent* object)
{
    if (object == nullptr)
        return nullptr;
    if (Ship* ship = object->getShipPtr())
        return ship;
    if (SubSystem* sub = object->getSubSystemPtr())
        return sub->getShip();
    return nullptr;
}

}  // namespace

// A friend of Missile, so the table can take offsets of its protected members. The two callbacks
// cast the untyped member pointer back to the weapon target, which has its own save format.
struct MissileSaveAccess {
    static bool saveTarget(void* member, SaveGameData* data, SaveType)
    {
        return weaponTargetSave(*static_cast<const WeaponTargetInfo*>(member), data);
    }
    static bool loadTarget(void* member, SaveGameData* data)
    {
        return weaponTargetLoad(*static_cast<WeaponTargetInfo*>(member), data);
    }
    static const SaveData rows[16];
};

// The weapon and weapon-fire type pointers have no row; postRestore finds them again from
// m_weaponName and the entity's name. Sizes are given by hand for the plain rows, so a member that
// changes type needs its row changed too.
constexpr SaveData MissileSaveAccess::rows[16] = {
    SaveRow::Kind("m_weaponName", QV_SAVE_OFFSET(Missile, m_weaponName), SDT_String, 1, sizeof(std::string), SDF_Determ),
    SaveRow::Embedded<Selection>("m_Targets", QV_SAVE_OFFSET(Missile, m_Targets), 1, SDF_Determ),
    SaveRow::Pointer<ShipController>("m_Controller", QV_SAVE_OFFSET(Missile, m_Controller), 1, SDF_Determ),
    SaveRow::Kind("m_pOwner", QV_SAVE_OFFSET(Missile, m_pOwner), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Plain("m_State", QV_SAVE_OFFSET(Missile, m_State), 4, 1, SDF_Determ),
    SaveRow::Plain("m_LaunchTime", QV_SAVE_OFFSET(Missile, m_LaunchTime), 4, 1, SDF_Determ),
    SaveRow::Plain("m_mine", QV_SAVE_OFFSET(Missile, m_mine), 1, 1, SDF_Determ),
    SaveRow::Plain("m_expireTime", QV_SAVE_OFFSET(Missile, m_expireTime), 4, 1, SDF_Determ),
    SaveRow::Plain("m_playerIndex", QV_SAVE_OFFSET(Missile, m_playerIndex), 4, 1, SDF_Determ),
    SaveRow::Plain("m_damageMultiplier", QV_SAVE_OFFSET(Missile, m_damageMultiplier), 4, 1, SDF_Determ),
    SaveRow::Custom("m_primary", QV_SAVE_OFFSET(Missile, m_primary), &MissileSaveAccess::saveTarget,
                    &MissileSaveAccess::loadTarget, SDF_Determ),
    SaveRow::Plain("m_LaunchPosition", QV_SAVE_OFFSET(Missile, m_LaunchPosition), 12, 1, SDF_Determ),
    SaveRow::Plain("m_launchTactic", QV_SAVE_OFFSET(Missile, m_launchTactic), 4, 1, SDF_Determ),
    SaveRow::Plain("m_latched", QV_SAVE_OFFSET(Missile, m_latched), 1, 1, SDF_Determ),
    SaveRow::Plain("m_createdWithoutTarget", QV_SAVE_OFFSET(Missile, m_createdWithoutTarget), 1, 1, SDF_Determ),
    SaveRow::Plain("m_launched", QV_SAVE_OFFSET(Missile, m_launched), 1, 1, SDF_Determ),
};

// Leaves m_launched false, so getMissileStatic returns null, the tactic multipliers are 1 and the
// missile hits nothing.
Missile::Missile(const char* typeName, Player* owner, int32_t playerIndex)
    : EntWithMesh(EntType::Missile, typeName, owner, true)
{
    defaults();
    m_playerIndex = playerIndex;
}

Missile::Missile(const char* typeName, EntWithMesh* launcher, int32_t tactic, const WeaponStatic* weapon,
                 const WeaponTargetInfo& target, Player* owner)
    : EntWithMesh(EntType::Missile, typeName, owner, true)
{
    defaults();
    // The tactic indexes the second dimension of the multiplier table, so a value outside 0 to 2,
    // such as 7, becomes 0.
    m_launchTactic = tactic >= 0 && tactic <= 2 ? tactic : 0;
    m_playerIndex = owner != nullptr ? owner->m_playerIndex : -1;
    if (launcher != nullptr) {
        // The launcher's own player takes precedence over the owner passed in; with neither, the
        // index stays -1.
        m_pOwner = launcher->getEntID();
        if (launcher->getPlayerOwner() != nullptr)
            m_playerIndex = launcher->getPlayerOwner()->m_playerIndex;
    }
    m_weaponStatic = weapon;
    // Must be set before setupFromType, which returns at once while getMissileStatic gives null.
    // The target is copied before it as well, because the aim point is picked from m_primary.
    m_launched = true;
    m_createdWithoutTarget = !target.hasTargetObject();
    m_primary = target;
    setupFromType(launcher, target);
}

// Only neutral values here; restore reads the saved rows over them and postRestore rebuilds the
// type pointers.
Missile::Missile(SaveGameData* data) : EntWithMesh(EntType::Missile, data) { defaults(); }

void Missile::defaults()
{
    m_State = MS_Launched;
    m_LaunchTime = 0.0f;
    m_mine = false;
    m_expireTime = 0.0f;
    m_damageMultiplier = 1.0f;
    m_LaunchPosition = vector3::zero;
}

const MissileStatic* Missile::getMissileStatic() const
{
    // The cast also gives null when the entity's type data is of another class, so callers test
    // one pointer for both cases.
    return m_launched ? dynamic_cast<const MissileStatic*>(m_static) : nullptr;
}

float Missile::tactics(int32_t type) const
{
    const MissileStatic* type_ = getMissileStatic();
    // 1 is the neutral factor, so callers can multiply without checking for type data or a valid
    // index.
    if (type_ == nullptr || type < 0 || type >= MT_Count)
        return 1.0f;
    return type_->tacticsMults[type][m_launchTactic];
}

void Missile::setupFromType(EntWithMesh*, const WeaponTargetInfo& target)
{
    const MissileStatic* type = getMissileStatic();
    if (type == nullptr)
        return;
    // The launcher's weapon is kept when there is one; the type's own weapon name serves only as a
    // fallback.
    if (m_weaponStatic == nullptr && !type->weaponName.empty())
        m_weaponStatic = WeaponStatic::Create(type->weaponName, nullptr, false);
    m_weaponName = m_weaponStatic != nullptr ? m_weaponStatic->name : std::string();
    m_fireStatic = dynamic_cast<WeaponFireStatic*>(staticGet(EntType::WeaponFire, getEntName(), false));
    m_expireTime = type->lifeTime * tactics(EXPIRETIME);
    m_mine = !target.hasTargetObject();
    // Runs before the controller is built and refines m_primary; for a mine it changes nothing.
    pickPointOnTarget();

    ShipController* controller = nullptr;
    if (m_mine)
        controller = new MineController();
    else
        controller = new MissileController(type);
    // These speeds leave out MAXSPEED, which multiplies only the final limits below and not the
    // accelerations. With an engine speed of 400, SPEED 1.5, MAXSPEED 1.2 and an acceleration time
    // of 2, e is 600, the acceleration 300 and the limit 720, so reaching it takes 2.4 rather than
    // 2.
    const float t = type->thrusterMaxSpeed * tactics(THRUSTER) * tactics(SPEED);
    const float e = type->mainEngineMaxSpeed * tactics(SPEED);
    const float r = type->rotationMaxSpeed * tactics(ROTATION) * tactics(SPEED);
    // A time of 0 in the type's data gives a rate of 0 instead of a division by zero.
    auto ratio = [](float top, float time) { return time != 0.0f ? top / time : 0.0f; };
    controller->m_thrusterAccel = ratio(t, type->thrusterAccelTime * tactics(THRUSTERACCEL));
    controller->m_mainEngineAccel = ratio(e, type->mainEngineAccelTime * tactics(ENGINEACCEL));
    controller->m_rotationAccel = ratio(r, type->rotationAccelTime * tactics(ROTATIONACCEL));
    controller->m_thrusterBrake = ratio(t, type->thrusterBrakeTime * tactics(THRUSTERBRAKE));
    controller->m_mainEngineBrake = ratio(e, type->mainEngineBrakeTime * tactics(ENGINEBRAKE));
    controller->recalcMaxStopDistance();
    controller->m_rotationBrake = ratio(r, type->rotationBrakeTime * tactics(ROTATIONBRAKE));
    controller->m_thrusterMaxSpeed = t * tactics(MAXSPEED);
    controller->m_mainEngineMaxSpeed = e * tactics(MAXSPEED);
    controller->recalcMaxStopDistance();
    controller->m_rotationMaxSpeed = r * tactics(MAXSPEED);
    controller->m_thrusterUsage = type->thrusterUsage;
    controller->m_descendPitch = type->descendPitch;
    controller->m_maxBankingAmount = type->maxBankingAmount;
    // Stored squared, as the member expects: an epsilon of 20 becomes 400.
    controller->m_positionEpsilonSqr = type->goalReachEpsilon * type->goalReachEpsilon;
    m_Controller = controller;
    if (m_rigidBody != nullptr)
        m_rigidBody->addController(m_Controller);

    if (universe != nullptr) {
        const uint32_t players = universe->getPlayerCount();
        for (uint32_t i = 0; i < players; ++i) {
            // A homing missile is spotted for every player at launch, a mine only for its own; a
            // mine with player index -1 is spotted for nobody.
            if (!m_mine || static_cast<int32_t>(i) == m_playerIndex)
                m_visibility.visualSpot(i);
        }
    }
}

void Missile::pickPointOnTarget()
{
    Ent* target = weaponTargetObject(m_primary);
    // Without a target object m_primary stays as it is, so a mine keeps the point it was given.
    if (target == nullptr)
        return;
    vector3 offset;
    vector3 normal;
    // Asks the target for an aim point as reached from the missile's present position, then stores
    // it as an offset and normal on that target.
    target->getTargetOnEnt(getPosition(), offset, normal, 1.0f, 0.0f);
    m_primary.reset(target, offset, normal, target->getPosition());
}

bool Missile::save(SaveGameData* data, SaveType type)
{
    // The missile's chunk is written before the base's, and restore reads them in the same order;
    // changing one means changing the other. A failed first part skips the second.
    return SaveTable::save<MissileSaveAccess::rows>(data, "Missile", this, type) && EntWithMesh::save(data, type);
}

bool Missile::restore(SaveGameData* data)
{
    return data->readChunks("Missile", this, MissileSaveAccess::rows) && EntWithMesh::restore(data);
}

void Missile::postRestore(SaveGameData* data)
{
    EntWithMesh::postRestore(data);
    m_weaponStatic = m_weaponName.empty() ? nullptr : WeaponStatic::Create(m_weaponName, nullptr, false);
    m_fireStatic = dynamic_cast<WeaponFireStatic*>(staticGet(EntType::WeaponFire, getEntName(), false));
    // The check keeps a controller that already drives the body from being added twice.
    if (m_Controller != nullptr && m_rigidBody != nullptr && !m_Controller->isControllingRigidBody())
        m_rigidBody->addController(m_Controller);
}

Ship* Missile::getOwnerShip() const { return ShipOf(m_pOwner.getEntPtr()); }

float Missile::getDamageMultiplier() const { return m_damageMultiplier * tactics(WEAPONDAMAGE); }

float Missile::takeDamage(float amount, const char* effectName, uint32_t attackerPlayer, ReasonDied reason,
                          bool useDamageLog)
{
    const MissileStatic* type = getMissileStatic();
    // Within the no-collision time, its last moment included, the missile takes no damage, just as
    // hitsEnt lets it deal none. A placed missile has no such grace.
    if (type != nullptr && getExistTime() <= type->noCollisionTime)
        return 0.0f;
    return EntWithMesh::takeDamage(amount, effectName, attackerPlayer, reason, useDamageLog);
}

void Missile::applySpeedSetting()
{
    const MissileStatic* type = getMissileStatic();
    if (m_Controller == nullptr || type == nullptr)
        return;
    // The same product as the main engine limit in setupFromType, so the cap agrees with the
    // controller's own top speed.
    m_Controller->m_maxSpeed = type->mainEngineMaxSpeed * tactics(SPEED) * tactics(MAXSPEED);
    m_Controller->m_useMaxSpeed = true;
}

// Whether the missile stands a chance against the candidate: a ship or subsystem, not just
// created, slow enough to track and of a kind its weapon can hit.
bool Missile::accurate(const Ent* candidate) const
{
    if (candidate == nullptr)
        return false;
    if (candidate->getEntType() != EntType::Ship && candidate->getEntType() != EntType::SubSystem)
        return false;
    if (!(candidate->getExistTime() > 0.011f))
        return false;
    const MissileStatic* type = getMissileStatic();
    const auto* theirs = dynamic_cast<const EntWithMeshStatic*>(candidate->getStatic());
    if (type == nullptr || theirs == nullptr)
        return false;
    // With a tracking multiplier of 0.5 and an engine speed of 600, a target type must be slower
    // than 300; exactly 300 is refused. This compares the types' top speeds, not the present
    // velocities.
    if (!(theirs->mainEngineMaxSpeed < type->trackingSpeedMultiplier * type->mainEngineMaxSpeed))
        return false;
    return weaponFamilyAccuracy(m_weaponStatic, candidate) > 0.0f;
}

void Missile::search(bool filterForMines)
{
    // Emptied first, so an early return leaves no targets from an earlier search.
    m_Targets.clear();
    const MissileStatic* type = getMissileStatic();
    if (universe == nullptr || type == nullptr)
        return;
    universe->requestEntsWithinRadius(m_Targets, Universe::QF_Enemy, 0x1 | 0x2 | 0x4, getPosition(),
                                      type->detectionDistance, m_playerIndex, true);
    if (!filterForMines)
        return;
    // Collects the accepted candidates in a second list and copies them back, which keeps their
    // order and avoids removing entries while walking them. Null entries drop out too, since
    // accurate refuses them.
    Selection kept;
    for (uint32_t i = 0; i < m_Targets.count(); ++i) {
        if (accurate(m_Targets[i]))
            kept.push_back(m_Targets[i]);
    }
    m_Targets.clear();
    for (uint32_t i = 0; i < kept.count(); ++i)
        m_Targets.push_back(kept[i]);
}

Ent* Missile::bestTarget(const Selection& candidates) const
{
    // A launcher that knows how to attack ranks for the missile as it would for itself, measured
    // from the missile; otherwise the missile's own ranking.
    const Ship* launcher = getOwnerShip();
    const ShipStatic* launcherType = launcher != nullptr ? launcher->getShipStatic() : nullptr;
    const AttackCommandStaticInfo* tuning = launcherType != nullptr ? launcherType->getAttackData() : nullptr;
    const CompareShipsByPriority byPriority{{tuning, this, nullptr}};
    const CompareShipsByMissilePriority byDistance{this};
    Ent* best = nullptr;
    for (uint32_t i = 0; i < candidates.count(); ++i) {
        Ent* candidate = candidates[i];
        if (candidate == nullptr)
            continue;
        // The first candidate that is not null is taken without a comparison, and each later one
        // meets only the best so far. The distance comparator may draw from the missile stream, so
        // the order of the candidates and the number of comparisons affect later random results
        // and must stay deterministic.
        if (best == nullptr || (tuning != nullptr ? byPriority.Compare(*candidate, *best)
                                                  : byDistance.Compare(*candidate, *best)))
            best = candidate;
    }
    return best;
}

bool Missile::proximityCheck(Ent* target)
{
    const MissileStatic* type = getMissileStatic();
    // A weapon without miss results has nothing to apply, so the missile is not marked as missed
    // and flies on.
    if (type == nullptr || m_weaponStatic == nullptr || m_weaponStatic->missResults.empty())
        return false;
    const vector3 toTarget = target->getPosition() - getPosition();
    // A negative dot product means the target now lies behind the direction of flight: an offset
    // of (0, 0, -30) at velocity (0, 0, 200) gives -6000. While still closing in, the missile is
    // left to hit. Only the state changes here; updateMisses does the rest.
    if (toTarget.length() <= type->proximityDetonationDistance && dot(toTarget, getVelocity()) < 0.0f) {
        m_State = MS_Missed;
        return true;
    }
    return false;
}

bool Missile::subMunitionCheck(Ent* target)
{
    const MissileStatic* type = getMissileStatic();
    // A count of 0 marks a type that does not split.
    if (type == nullptr || type->numberOfClusterMunitionsToSpawn == 0)
        return false;
    if ((target->getPosition() - getPosition()).length() > type->clusterSeparationDistance)
        return false;
    flyStraight();
    m_expireTime = 0.2f;
    kill();
    SimHooks::effects().clusterMissile(this, nullptr);
    // The parent's orientation is read once before the loop, so each munition spreads from the
    // same heading instead of adding to the turn of the one before.
    const matrix3 orientation = getCoordSys();
    const quat own = getCoordSysQuat();
    for (uint32_t i = 0; i < type->numberOfClusterMunitionsToSpawn; ++i) {
        const float angle = type->clusterRadiansAngle;
        // Maps a unit draw to the range from -angle to angle: 0.75 with an angle of 0.2 gives 0.1.
        // Each munition uses two draws, a before b, and that order is part of the deterministic
        // stream.
        const float a = 2.0f * angle * missileRandomUnit() - angle;
        const float b = 2.0f * angle * missileRandomUnit() - angle;
        const quat qa = AxisAngle(orientation.GetRow(0), a);
        const quat qb = AxisAngle(orientation.GetRow(1), b);
        matrix3 turned;
        Multiply(Multiply(own, qa), qb).ToMatrix3(turned);
        Ent* launcher = m_pOwner.getEntPtr();
        // Each munition inherits the tactic, weapon, target and velocity. When the launcher no
        // longer resolves, the parent missile stands in for it.
        wfSpawnMissile(launcher != nullptr ? launcher : this, getPlayerOwner(), m_launchTactic, nullptr,
                       WeaponStatic::Missile, type->subMunitionName.c_str(), getPosition(), turned, getVelocity(),
                       m_weaponStatic, m_primary, getPosition());
    }
    return true;
}

bool Missile::updateMisses()
{
    if (m_State != MS_Missed)
        return true;
    Ent* target = weaponTargetObject(m_primary);
    // Results need a living target and a weapon; without them the missile still finishes and dies
    // below.
    if (target != nullptr && !target->isDead() && m_weaponStatic != nullptr) {
        const vector3 v = weaponUnitOrForward(getVelocity());
        const float g = dot(target->getPosition() - getPosition(), v);
        // The target has been passed, so g is usually negative and the point falls behind the
        // missile, 70 percent of the way back to the target's level. Flying along +z at z = 100
        // with the target at z = 60, g is -40 and the point lies at z = 72.
        const vector3 missPoint = getPosition() + v * g * 0.7f;
        for (const WeaponStatic::WeaponResult& result : m_weaponStatic->missResults)
            ApplyWeaponResult(this, target, missPoint, getCoordSys().GetRow(2), result, false);
    }
    m_State = MS_Finished;
    kill();
    return false;
}

// Applies the hit results and returns true for an ordinary hit. A latching hit returns false
// although its results have been applied, so false does not mean that nothing happened.
bool Missile::hitsEnt(Ent* other, const vector3& point, const vector3& direction)
{
    const MissileStatic* type = getMissileStatic();
    if (type == nullptr || other == nullptr)
        return false;
    // The launcher is never hit by its own missile; it is matched by ID and by the resolved
    // pointer.
    if (other->getEntID() == m_pOwner || other == m_pOwner.getEntPtr())
        return false;
    // The state test limits a missile to one hit, even when it touches several objects.
    if (m_State == MS_Finished || getExistTime() <= type->noCollisionTime)
        return false;
    // Set before the results are applied, so a further contact finds the missile already spent.
    m_State = MS_Finished;
    float total = 0.0f;
    bool latched = false;
    if (m_weaponStatic != nullptr) {
        for (const WeaponStatic::WeaponResult& result : m_weaponStatic->hitResults) {
            total += ApplyWeaponResult(this, other, point, direction, result, false);
            // One latching result among several is enough; the others still apply and add to the
            // total.
            latched = latched || result.type == WeaponStatic::LatchWithTarget;
        }
    }
    if (!latched) {
        // An ordinary hit hides the mesh, while a latched missile stays visible on its target and
        // gets a new expiry time.
        setHidden(true);
    } else {
        SimHooks::effects().boarding(this, nullptr, true);
        m_expireTime = 3.0f;
    }
    if (m_fireStatic != nullptr)
        m_fireStatic->scarEnt(other, getCoordSys().GetCol(2), point, direction, total);
    return !latched;
}

void Missile::letGo(const MissileStatic& type)
{
    // A latched missile lets go and tumbles away.
    m_latched = false;
    SimHooks::effects().boarding(this, nullptr, false);
    // The controller goes before the velocities are set, so it cannot steer against the tumble.
    releaseController();
    m_expireTime = 3.0f;
    // Pushes the missile backwards, against row 2 of its own axes.
    setVelocity(-getCoordSys().GetRow(2) * type.tumbleSpeed);
    // The dynamic and static parts add up to the largest spin on each axis, in either direction.
    const float sx = type.tumbleDynamicX + type.tumbleStaticX;
    const float sy = type.tumbleDynamicY + type.tumbleStaticY;
    const float sz = type.tumbleDynamicZ + type.tumbleStaticZ;
    // Maps a unit draw to -sx to sx: 0.75 with sx = 4 gives 2. The draws run x, y, z, and
    // reordering them would change the results of the shared stream.
    const float x = (2.0f * missileRandomUnit() - 1.0f) * sx;
    const float y = (2.0f * missileRandomUnit() - 1.0f) * sy;
    const float z = (2.0f * missileRandomUnit() - 1.0f) * sz;
    // Added to the present spin, so a missile that was already turning keeps that motion.
    setAngularVelocity(getAngularVelocity() + vector3(x, y, z));
}
