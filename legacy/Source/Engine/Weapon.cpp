// The live weapon of a legacy ship: cadence, targeting, accuracy and its shot (Weapon.h).
#include "Source/Engine/Weapon.h"

#include <algorithm>
#include <cmath>

#include "Source/Engine/Ent.h"
#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Alliance.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WeaponFire/WeaponFireKinds.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "Source/Engine/WeaponLineOfFire.h"
#include "Source/Engine/WeaponStatic.h"
#include "Source/Collision/Intersect/Intersect.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The longest random pause before the first shot after an idle spell (the combat tuning's
// default).
constexpr float kMaxWeaponOffsetTime = 0.6f;
// How long a weapon without a target waits before it turns home.
constexpr float kMoveToHomeDelay = 5.0f;
// How idle a weapon must have been (seconds past its reload) to pause before it fires again.
constexpr float kIdleSpell = 0.1f;

constexpr SaveData kWeaponRows[] = {
    SaveRow::Plain("m_weaponIndex", QV_SAVE_OFFSET(Weapon, m_weaponIndex), 4, 1, SDF_Determ),
    SaveRow::Plain("m_slaveDriver", QV_SAVE_OFFSET(Weapon, m_slaveDriverIndex), 4, 1, SDF_Determ),
    SaveRow::Plain("m_fireOffsetFrom", QV_SAVE_OFFSET(Weapon, m_fireOffsetFromIndex), 4, 1, SDF_Determ),
    SaveRow::Plain("m_timeTillNextFire", QV_SAVE_OFFSET(Weapon, m_timeTillNextFire), 4, 1, SDF_Determ),
    SaveRow::Plain("m_burstTimer", QV_SAVE_OFFSET(Weapon, m_burstTimer), 4, 1, SDF_Determ),
    SaveRow::Plain("m_burstState", QV_SAVE_OFFSET(Weapon, m_burstState), 4, 1, SDF_Determ),
    SaveRow::Plain("m_enabled", QV_SAVE_OFFSET(Weapon, m_enabled), 1, 1, SDF_Determ),
    SaveRow::Plain("m_useVelocityPred", QV_SAVE_OFFSET(Weapon, m_useVelocityPred), 1, 1, SDF_Determ),
    SaveRow::Plain("m_dataBound", QV_SAVE_OFFSET(Weapon, m_dataBound), 1, 1, SDF_Determ),
    SaveRow::Plain("m_isTargeted", QV_SAVE_OFFSET(Weapon, m_isTargeted), 1, 1, SDF_Determ),
    EntIDSaveRow::Row("m_ActualTarget.m_entID", QV_SAVE_OFFSET(Weapon, m_ActualTarget.m_entID), SDF_Determ),
    SaveRow::Plain("m_ActualTarget.m_localPoint", QV_SAVE_OFFSET(Weapon, m_ActualTarget.m_localPoint), 4, 3, SDF_Determ),
    SaveRow::Plain("m_ActualTarget.m_localNormal", QV_SAVE_OFFSET(Weapon, m_ActualTarget.m_localNormal), 4, 3,
                   SDF_Determ),
    SaveRow::Plain("m_ActualTarget.m_rangeTarget", QV_SAVE_OFFSET(Weapon, m_ActualTarget.m_rangeTarget), 4, 3,
                   SDF_Determ),
    SaveRow::Plain("m_bLockedOn", QV_SAVE_OFFSET(Weapon, m_bLockedOn), 1, 1, SDF_Determ),
    SaveRow::Plain("m_moveToHomeTimer", QV_SAVE_OFFSET(Weapon, m_moveToHomeTimer), 4, 1, SDF_Determ),
    SaveRow::Plain("m_pauseBeforeFiring", QV_SAVE_OFFSET(Weapon, m_pauseBeforeFiring), 4, 1, SDF_Determ),
    SaveRow::Plain("m_azimuthOffset", QV_SAVE_OFFSET(Weapon, m_azimuthOffset), 4, 1, SDF_Determ),
    SaveRow::Plain("m_declinationOffset", QV_SAVE_OFFSET(Weapon, m_declinationOffset), 4, 1, SDF_Determ),
    SaveRow::Plain("m_bThreeSixty", QV_SAVE_OFFSET(Weapon, m_bThreeSixty), 1, 1, SDF_Determ),
    SaveRow::Plain("m_cachedAim", QV_SAVE_OFFSET(Weapon, m_cachedAim), 4, 3, SDF_Determ),
};

constexpr float kPi = 3.14159265358979f;

float WrapPi(float a)
{
    while (a > kPi)
        a -= 2.0f * kPi;
    while (a <= -kPi)
        a += 2.0f * kPi;
    return a;
}

float ClampTo(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// One step of `offset` towards `angle`; whether it arrived.
bool StepTowards(float& offset, float angle, float step, bool wrap)
{
    float delta = angle - offset;
    if (wrap)
        delta = WrapPi(delta);
    const bool arrived = std::fabs(delta) <= step;
    offset += arrived ? delta : (delta < 0.0f ? -step : step);
    return arrived;
}

// An orientation from a heading (row 2) and a wanted up: right = unit(up x heading), then up made
// square to both. A heading along the wanted up takes world x as its up instead.
matrix3 CoordSysFrom(const vector3& heading, const vector3& wantedUp)
{
    vector3 h = heading;
    const float length = h.length();
    h = length > 0.0f ? h * (1.0f / length) : vector3(0.0f, 0.0f, 1.0f);
    vector3 right = cross(wantedUp, h);
    if (right.lengthSquared() < 1e-12f)
        right = cross(vector3(1.0f, 0.0f, 0.0f), h);
    right.normalize();
    matrix3 m = matrix3::ident;
    m.PutVector3InRow(0, right);
    m.PutVector3InRow(1, cross(h, right));
    m.PutVector3InRow(2, h);
    return m;
}

// The model's own box (the root joint's), none without a model.
Collision::OBB ModelBox(const EntStatic* type)
{
    const HierarchyStatic* tree = type != nullptr ? type->hierarchy : nullptr;
    const HierarchyJoint* root = tree != nullptr ? tree->getRoot() : nullptr;
    return root != nullptr ? root->box : Collision::OBB();
}

int32_t AttackFamilyOf(const Ent* ent) { return ent != nullptr && ent->getStatic() != nullptr ? ent->getStatic()->GetAttackFamilyIndex() : -1; }

}  // namespace

Weapon::Weapon(Ship* owner, WeaponStatic* type, const WeaponClassSpecificInfo* mount, int32_t index)
    : SaveObject(true), m_owner(owner), m_weaponIndex(index), m_static(type), m_mount(mount)
{
}

Weapon::Weapon(SaveGameData*) : SaveObject(true) {}

void Weapon::bindStatics(WeaponStatic* type, const WeaponClassSpecificInfo* mount)
{
    m_static = type;
    m_mount = mount;
}

void Weapon::bindData(WeaponStatic* type, const WeaponClassSpecificInfo* mount, Weapon* driver, Weapon* offsetFrom)
{
    bindStatics(type, mount);
    m_useVelocityPred = type != nullptr && type->useVelocityPred && type->weaponFireSpeed != 0.0f;
    // A turret whose azimuth limits span a whole turn turns the short way round.
    m_bThreeSixty = type != nullptr && type->type == WeaponStatic::kAnimatedTurret &&
                    type->maxAzimuth - type->minAzimuth >= 2.0f * kPi - 0.001f;
    m_slaveDriver = driver;
    m_fireOffsetFrom = driver != nullptr ? offsetFrom : nullptr;
    m_slaveDriverIndex = m_slaveDriver != nullptr ? m_slaveDriver->m_weaponIndex : -1;
    m_fireOffsetFromIndex = m_fireOffsetFrom != nullptr ? m_fireOffsetFrom->m_weaponIndex : -1;
    m_dataBound = true;
}

void Weapon::bindList(const std::vector<Weapon*>& weapons)
{
    const auto at = [&weapons](int32_t index) -> Weapon* {
        return index >= 0 && static_cast<size_t>(index) < weapons.size() ? weapons[static_cast<size_t>(index)] : nullptr;
    };
    for (Weapon* weapon : weapons) {
        if (weapon == nullptr)
            continue;
        const WeaponClassSpecificInfo* mount = weapon->m_mount;
        Weapon* driver = mount != nullptr ? at(mount->slaveDriverIndex) : nullptr;
        Weapon* offsetFrom = mount != nullptr && driver != nullptr ? at(mount->fireOffsetIndex) : nullptr;
        weapon->bindData(weapon->m_static, mount, driver == weapon ? nullptr : driver,
                         offsetFrom == weapon ? nullptr : offsetFrom);
    }
}

int32_t Weapon::getActivation() const { return m_static != nullptr ? m_static->activation : 0; }

float Weapon::getMaxRange() const { return m_static != nullptr ? m_static->maxRange : 0.0f; }

float Weapon::getMinRange() const { return m_static != nullptr ? m_static->minRange : 0.0f; }

float Weapon::getAccuracy(int32_t attackFamily) const
{
    const float own = m_owner != nullptr ? m_owner->getWeaponAccuracy() : 1.0f;
    return own * (m_static != nullptr ? m_static->accuracyFor(attackFamily) : 0.0f);
}

float Weapon::getDamageMultiplier() const { return m_owner != nullptr ? m_owner->getMultiplier(WEAPONDAMAGE) : 1.0f; }

int32_t Weapon::getWeaponActivation() const { return m_owner != nullptr ? m_owner->getWeaponActivation() : WA_Both; }

vector3 Weapon::getWSPosition() const
{
    if (m_owner == nullptr)
        return vector3::zero;
    const vector3 rest = m_mount != nullptr ? m_mount->position : vector3::zero;
    // The owner's rows are its axes: the mount's point in world space is rest × coordSys.
    const matrix3 m = m_owner->getCoordSys();
    const vector3 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2);
    const vector3 p = m_owner->getPosition();
    return vector3(p.x + rest.x * r0.x + rest.y * r1.x + rest.z * r2.x, p.y + rest.x * r0.y + rest.y * r1.y + rest.z * r2.y,
                   p.z + rest.x * r0.z + rest.y * r1.z + rest.z * r2.z);
}

bool Weapon::ourTurnToFire()
{
    const float burstFireTime = m_static != nullptr ? m_static->burstFireTime : 0.0f;
    if (burstFireTime != 0.0f) {
        switch (m_burstState) {
        case 0:
            m_burstTimer = 0.0f;
            m_burstState = 1;
            break;
        case 1:
            if (burstFireTime < m_burstTimer) {
                m_burstTimer = 0.0f;
                m_burstState = 2;
                return false;
            }
            break;
        default:
            if (!(m_burstTimer > m_static->burstWaitTime))
                return false;
            m_burstTimer = 0.0f;
            m_burstState = 1;
            break;
        }
        return m_timeTillNextFire <= 0.0f && m_pauseBeforeFiring <= 0.0f;
    }
    if (m_timeTillNextFire > 0.0f || m_pauseBeforeFiring > 0.0f)
        return false;
    if (m_fireOffsetFrom != nullptr && m_fireOffsetFrom->m_isTargeted) {
        const float leader = m_fireOffsetFrom->m_timeTillNextFire;
        const float fireTime = m_static != nullptr ? m_static->fireTime : 0.0f;
        const float offset = m_static != nullptr ? m_static->offsetFireTime : 0.0f;
        return leader > 0.0f && leader <= fireTime - offset;
    }
    return true;
}

void Weapon::updateTimers(float dt)
{
    m_moveToHomeTimer = std::max(m_moveToHomeTimer - dt, 0.0f);
    m_pauseBeforeFiring -= dt;
    m_timeTillNextFire -= dt;
    if (m_timeTillNextFire < -kIdleSpell) {
        m_timeTillNextFire = 0.0f;
        // After an idle spell the guns of a fleet would all fire on the same step: each waits a
        // draw of its own. A slave keeps its place behind its driver, and a mine is dropped at once.
        if (m_slaveDriver == nullptr && m_pauseBeforeFiring <= 0.0f && getActivation() != WA_Dropped &&
            randomStreams != nullptr) {
            const float fireTime = m_static != nullptr ? m_static->fireTime : 0.0f;
            const float r = randomUnit(randomStreams->stream(5).hashRandom());
            m_pauseBeforeFiring = r * std::min(fireTime, kMaxWeaponOffsetTime);
        }
    }
    m_burstTimer += dt;
}

void Weapon::slave()
{
    if (m_slaveDriver == nullptr)
        return;
    m_isTargeted = m_slaveDriver->m_isTargeted;
    m_ActualTarget = m_slaveDriver->m_ActualTarget;
    m_bLockedOn = m_slaveDriver->m_bLockedOn;
}

vector3 Weapon::getTargetInGunRestCoords(const WeaponTargetInfo& t) const
{
    vector3 local = t.m_rangeTarget;
    if (m_owner != nullptr) {
        const vector3 d = t.m_rangeTarget - m_owner->getPosition();
        const matrix3 m = m_owner->getCoordSys();
        local = vector3(dot(m.GetRow(0), d), dot(m.GetRow(1), d), dot(m.GetRow(2), d));
    }
    return m_mount != nullptr ? m_mount->toStatic(local) : local;
}

bool Weapon::inCone(const WeaponTargetInfo& t) const
{
    const float range = m_static->weaponFireRange;
    if (!((t.m_rangeTarget - getWSPosition()).lengthSquared() < range * range))
        return false;
    vector3 d = getTargetInGunRestCoords(t);
    const float length = d.length();
    d = length > 0.0f ? d * (1.0f / length) : vector3(0.0f, 0.0f, 1.0f);
    return d.z >= m_static->cosMaxAngleFromNorm;
}

bool Weapon::canReachTarget(const WeaponTargetInfo& t)
{
    const Ent* object = t.getObject();
    if (object == nullptr || m_static == nullptr || !(getAccuracy(AttackFamilyOf(object)) > 0.0f))
        return false;
    // A reloading gun keeps its target: it is judged again when it may fire. A beam aims always.
    if (m_static->type != WeaponStatic::kAnimatedTurret && m_static->weaponFireType != WFT_InstantHit &&
        !ourTurnToFire())
        return true;
    if (m_static->type == WeaponStatic::kAnimatedTurret) {
        const float range = m_static->weaponFireRange;
        if ((t.m_rangeTarget - getWSPosition()).lengthSquared() > range * range)
            return false;
        float azimuth, declination;
        getAnglesToTarget(t, azimuth, declination);
        return azimuth >= m_static->minAzimuth && azimuth <= m_static->maxAzimuth &&
               declination >= m_static->minDeclination && declination <= m_static->maxDeclination;
    }
    return inCone(t);
}

void Weapon::getAnglesToTarget(const WeaponTargetInfo& t, float& azimuth, float& declination) const
{
    const vector3 d = getTargetInGunRestCoords(t);
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    azimuth = flat > 0.0f ? -std::atan2(d.x, d.z) : 0.0f;
    declination = flat > 0.0f || d.y != 0.0f ? std::atan2(d.y, flat) : 0.0f;
}

bool Weapon::moveAzimuthTo(float angle, float step)
{
    const bool arrived = StepTowards(m_azimuthOffset, angle, step, m_bThreeSixty);
    m_azimuthOffset = WrapPi(m_azimuthOffset);
    if (!m_bThreeSixty && m_static != nullptr)
        m_azimuthOffset = ClampTo(m_azimuthOffset, m_static->minAzimuth, m_static->maxAzimuth);
    return arrived;
}

bool Weapon::moveDeclinationTo(float angle, float step)
{
    const bool arrived = StepTowards(m_declinationOffset, angle, step, false);
    if (m_static != nullptr)
        m_declinationOffset = ClampTo(m_declinationOffset, m_static->minDeclination, m_static->maxDeclination);
    return arrived;
}

void Weapon::MoveToHomePosition()
{
    if (m_slaveDriver != nullptr) {
        slave();
        return;
    }
    if (m_static == nullptr || m_static->type != WeaponStatic::kAnimatedTurret)
        return;
    moveAzimuthTo(0.0f, m_static->azimuthPerStep * 0.5f);
    moveDeclinationTo(0.0f, m_static->declinationPerStep * 0.5f);
}

bool Weapon::segmentMeetsTargetBox(const Ent* target) const
{
    if (target == nullptr || target->getEntType() != EntType::Ship || m_static == nullptr)
        return false;
    const ShipStatic* type = static_cast<const Ship*>(target)->getShipStatic();
    if (type == nullptr || !type->useTargetRandom)
        return false;
    vector3 muzzle, heading;
    getWorldSpaceMuzzle(muzzle, heading);
    const Collision::Segment segment(muzzle, heading * m_static->weaponFireRange);
    // The type's box in halves of the model's box: extent (max - min) x half x 0.5 per axis, its
    // centre (max + min) x half x 0.5 off the ship's origin, turned with the ship.
    const vector3 half = ModelBox(type).Extents;
    const vector3 lo(type->targetRandomPointXMin, type->targetRandomPointYMin, type->targetRandomPointZMin);
    const vector3 hi(type->targetRandomPointXMax, type->targetRandomPointYMax, type->targetRandomPointZMax);
    Collision::OBB box;
    box.Axes = target->getCoordSys();
    box.Extents = vector3((hi.x - lo.x) * half.x, (hi.y - lo.y) * half.y, (hi.z - lo.z) * half.z) * 0.5f;
    const vector3 centre = vector3((hi.x + lo.x) * half.x, (hi.y + lo.y) * half.y, (hi.z + lo.z) * half.z) * 0.5f;
    box.Center = target->getPosition() + centre * box.Axes;
    return Collision::Intersect(box, segment);
}

void Weapon::aimTurret()
{
    if (m_slaveDriver != nullptr) {
        slave();
        return;
    }
    // A ship with a random target box is on target as soon as the barrel's line meets the box:
    // the turret then slows to its pointing speed. Any other target is on target only once both
    // turns have arrived.
    const bool onTarget = segmentMeetsTargetBox(m_ActualTarget.getObject());
    float azimuth, declination;
    getAnglesToTarget(m_ActualTarget, azimuth, declination);
    const float f = onTarget ? m_static->speedMultiplierWhenPointingAtTarget : 1.0f;
    const bool a = moveAzimuthTo(azimuth, m_static->azimuthPerStep * f);
    const bool d = moveDeclinationTo(declination, m_static->declinationPerStep * f);
    m_isTargeted = onTarget || (a && d);
}

void Weapon::findNewPointOnTarget(WeaponTargetInfo& t) const
{
    if (m_static == nullptr || m_static->type != WeaponStatic::kAnimatedTurret)
        return;
    Ent* object = t.getObject();
    if (object == nullptr)
        return;
    vector3 point, normal;
    object->getTargetOnEnt(getWSPosition(), point, normal, 0.0f);
    const vector3 rangeTarget = t.m_rangeTarget;
    t.reset(object, point, normal, rangeTarget);
}

void Weapon::getWorldSpaceMuzzle(vector3& position, vector3& heading) const
{
    vector3 up;
    getWorldSpaceMuzzle(position, heading, up);
}

void Weapon::getWorldSpaceMuzzle(vector3& position, vector3& heading, vector3& up) const
{
    position = getWSPosition();
    // The barrel in its rest frame (x side, y up, z rest direction).
    vector3 barrel(0.0f, 0.0f, 1.0f);
    vector3 barrelUp(0.0f, 1.0f, 0.0f);
    const int32_t kind = m_static != nullptr ? m_static->type : WeaponStatic::kFixed;
    if (kind == WeaponStatic::kAnimatedTurret) {
        const float ca = std::cos(m_azimuthOffset), sa = std::sin(m_azimuthOffset);
        const float cd = std::cos(m_declinationOffset), sd = std::sin(m_declinationOffset);
        barrel = vector3(-sa * cd, sd, ca * cd);
        barrelUp = vector3(sa * sd, cd, -ca * sd);
    } else if (kind == WeaponStatic::kGimble) {
        barrel = m_cachedAim;
    }
    const matrix3 rest = m_mount != nullptr ? m_mount->staticCoordSys : matrix3::ident;
    const matrix3 frame = m_owner != nullptr ? m_owner->getCoordSys() : matrix3::ident;
    heading = (barrel * rest) * frame;
    up = (barrelUp * rest) * frame;
}

bool Weapon::target(const WeaponTargetInfo& wanted, const std::vector<Ent*>& enemies)
{
    WeaponTargetInfo scratch = wanted;
    if (m_slaveDriver != nullptr) {
        slave();
        return false;
    }
    if (wanted.m_entID.getID() == m_ActualTarget.m_entID.getID() && m_ActualTarget.hasTargetObject()) {
        m_ActualTarget.m_rangeTarget = wanted.m_rangeTarget;
        if (canReachTarget(m_ActualTarget))
            return true;
    } else {
        findNewPointOnTarget(scratch);
        if (canReachTarget(scratch)) {
            m_ActualTarget = scratch;
            return true;
        }
    }
    const Ent* wantedObject = wanted.getObject();
    if (m_static != nullptr && m_static->shootAtSecondaries) {
        const uint32_t frame = universe != nullptr ? universe->m_frameCount : 0;
        const uint32_t owner = m_owner != nullptr ? m_owner->getEntID().getNumberPartOfID() : 0;
        if (!triesSecondaries(frame, owner))
            return true;
        Ent* current = m_ActualTarget.getObject();
        if (current != nullptr && current != wantedObject &&
            std::find(enemies.begin(), enemies.end(), current) != enemies.end() && canReachTarget(m_ActualTarget))
            return true;
        for (Ent* enemy : enemies) {
            if (enemy == nullptr || enemy == wantedObject)
                continue;
            WeaponTargetInfo candidate(enemy, vector3::zero, vector3::zero, enemy->getPosition());
            if (canReachTarget(candidate)) {
                m_ActualTarget = candidate;
                return true;
            }
        }
        if (m_static->shootAtSurroundings && universe != nullptr && m_owner != nullptr) {
            // Awake ships and subsystems of other real players the owner's player sees, within
            // the fire range: one list kept from call to call (no allocation per weapon).
            static std::vector<Ent*> around;
            around.clear();
            const Player* player = m_owner->getPlayerOwner();
            const int32_t playerIndex = player != nullptr ? player->m_playerIndex : -1;
            const float range = m_static->weaponFireRange;
            for (EntType type : {EntType::Ship, EntType::SubSystem})
                universe->filterEntsWithinRadius(universe->getAwakeEntsOfType(type), around, UFB_Enemy,
                                                 m_owner->getPosition(), range * range, playerIndex, true);
            for (Ent* candidate : around) {
                if (candidate == nullptr || candidate == wantedObject)
                    continue;
                WeaponTargetInfo made(candidate, vector3::zero, vector3::zero, candidate->getPosition());
                if (canReachTarget(made)) {
                    m_ActualTarget = made;
                    return true;
                }
            }
        }
    }
    if (m_static != nullptr && m_static->trackOutOfArc && wantedObject != nullptr) {
        m_ActualTarget = scratch;
        return true;
    }
    return false;
}

bool Weapon::lockOn(const WeaponTargetInfo& wanted, const std::vector<Ent*>& enemies)
{
    if (!m_enabled || !target(wanted, enemies))
        return false;
    const Ent* object = m_ActualTarget.getObject();
    if (object == nullptr || !(getAccuracy(AttackFamilyOf(object)) > 0.0f))
        return false;
    m_bLockedOn = true;
    return true;
}

void Weapon::aimAtCurrentTarget()
{
    if (m_static != nullptr && m_static->type == WeaponStatic::kAnimatedTurret) {
        aimTurret();
        return;
    }
    if (m_static != nullptr && m_static->weaponFireType != WFT_InstantHit && !ourTurnToFire())
        return;
    if (m_slaveDriver != nullptr) {
        slave();
        return;
    }
    m_isTargeted = false;
    if (m_static == nullptr || !m_ActualTarget.hasTargetObject())
        return;
    const float range = m_static->weaponFireRange;
    if (!((m_ActualTarget.m_rangeTarget - getWSPosition()).lengthSquared() < range * range))
        return;
    vector3 d = getTargetInGunRestCoords(m_ActualTarget);
    const float length = d.length();
    d = length > 0.0f ? d * (1.0f / length) : vector3(0.0f, 0.0f, 1.0f);
    m_isTargeted = d.z >= m_static->cosMaxAngleFromNorm;
    if (m_static->type == WeaponStatic::kGimble)
        m_cachedAim = d;
}

bool Weapon::canShoot(const WeaponTargetInfo& t)
{
    if (!ourTurnToFire())
        return false;
    if (t.hasTargetObject() && m_static != nullptr) {
        // The target in the owner's frame, from the mount (a weapon without an owner stands at the
        // origin, unturned).
        const vector3 from = m_owner != nullptr ? m_owner->getPosition() : vector3::zero;
        const matrix3 frame = m_owner != nullptr ? m_owner->getCoordSys() : matrix3::ident;
        const vector3 local = mulTranspose(t.getWSTargetPosition(*this) - from, frame) -
                              (m_mount != nullptr ? m_mount->position : vector3::zero);
        const float range = m_static->weaponFireRange;
        if (local.lengthSquared() > range * range)
            return false;
        if (m_static->doLineOfFireCheck) {
            vector3 muzzle, heading;
            getWorldSpaceMuzzle(muzzle, heading);
            if (!isLineOfFireClear(muzzle)) {
                if (m_owner != nullptr)
                    m_owner->registerBlockedLineOfFire();
                return false;
            }
        }
    }
    if (m_owner != nullptr)
        m_owner->registerClearLineOfFire();
    return true;
}

bool Weapon::isLineOfFireClear(const vector3& muzzle) const
{
    // This edition's objects keep no oriented box of their own: their model's box, carried along.
    static const LineOfFireRules rules = {
        [](Ent* object) {
            Collision::OBB box = ModelBox(object->getStatic());
            const matrix3 frame = object->getCoordSys();
            box.Center = object->getPosition() + box.Center * frame;
            box.Axes = box.Axes * frame;
            return box;
        },
        [](const EntWithMesh& object, const Player* ours) {
            const Player* owner = object.getPlayerOwner();
            return ours != nullptr && owner != nullptr && Alliance::isAllied(ours->m_playerIndex, owner->m_playerIndex);
        },
    };
    return weaponLineOfFireClear(m_owner, m_owner != nullptr ? m_owner->getPlayerOwner() : nullptr, m_ActualTarget,
                                 muzzle, rules);
}

Ent* Weapon::fireAt(const WeaponTargetInfo& t, const vector3& launchPoint, bool blind)
{
    if (m_static == nullptr) {
        dbWarningfAux(0, "Weapon: the mount %s has no weapon definition; its shot is skipped",
                      m_mount != nullptr ? m_mount->weaponName.c_str() : "(none)");
        return nullptr;
    }
    const int32_t fireType = m_static->weaponFireType;
    const char* eventName = m_mount != nullptr ? m_mount->fireEventName.c_str() : "";
    Ent* made = nullptr;
    if (fireType == WFT_Missile || fireType == WFT_Mine) {
        vector3 muzzle, heading, up;
        if (blind)
            getWorldSpaceMuzzle(muzzle, heading);
        else
            getWorldSpaceMuzzle(muzzle, heading, up);
        const matrix3 orientation = CoordSysFrom(heading, blind ? vector3(0.0f, 1.0f, 0.0f) : up);
        const vector3 rest = m_mount != nullptr ? m_mount->position : vector3::zero;
        const vector3 ownerVelocity = m_owner != nullptr ? m_owner->getVelocityOfBSPosition(rest) : vector3::zero;
        made = wfSpawnMissile(m_owner, m_owner != nullptr ? m_owner->getPlayerOwner() : nullptr, eventName, fireType,
                              m_static->weaponFireName.c_str(), muzzle, orientation, ownerVelocity, m_static, t,
                              launchPoint);
    } else {
        if (!wfFireTypeSpawnable(fireType, m_static))
            return nullptr;
        vector3 muzzle, heading;
        getWorldSpaceMuzzle(muzzle, heading);
        made = wfSpawnWeaponFire(m_owner, this, m_mount != nullptr ? m_mount->muzzleJoint : nullptr, eventName,
                                 fireType, m_static->weaponFireName.c_str(), muzzle,
                                 CoordSysFrom(heading, vector3(0.0f, 1.0f, 0.0f)), m_static, t, 1.0f);
    }
    // The cadence runs whether or not the spawn could make its object (it reports why not).
    ++m_shots;
    m_timeTillNextFire = m_static->fireTime;
    return made;
}

bool Weapon::shoot(float dt)
{
    updateTimers(dt);
    if (m_bLockedOn) {
        m_moveToHomeTimer = kMoveToHomeDelay;
        m_bLockedOn = false;
        aimAtCurrentTarget();
        if ((getActivation() & getWeaponActivation()) != 0 && m_ActualTarget.hasTargetObject() && m_isTargeted &&
            canShoot(m_ActualTarget)) {
            Ent* object = m_ActualTarget.getObject();
            if (m_owner != nullptr) {
                // The target's ship learns who attacks it, the owner whose player it attacks.
                Ship* targetShip = nullptr;
                if (object->getEntType() == EntType::Ship)
                    targetShip = static_cast<Ship*>(object);
                else if (object->getEntType() == EntType::SubSystem)
                    targetShip = static_cast<SubSystem*>(object)->getShip();
                if (targetShip != nullptr) {
                    targetShip->addAttacker(m_owner);
                    const EntWithMesh* mesh = object->getEntMeshPtr();
                    if (mesh != nullptr && mesh->getPlayerOwner() != nullptr)
                        m_owner->attackingPlayer(static_cast<uint32_t>(mesh->getPlayerOwner()->getPlayerIndex()));
                }
            }
            const vector3 from = m_owner != nullptr ? m_owner->getPosition() : vector3::zero;
            const uint32_t shots = m_shots;
            fireAt(m_ActualTarget, from, false);
            return m_shots != shots;
        }
        return false;
    }
    if (m_moveToHomeTimer <= 0.0f)
        MoveToHomePosition();
    return false;
}

Ent* Weapon::blindFire(int32_t activation, const vector3& point)
{
    if ((activation & getActivation()) == 0 || !canShoot(WeaponTargetInfo::zero))
        return nullptr;
    return fireAt(WeaponTargetInfo::zero, point, true);
}

void Weapon::resetTarget()
{
    m_ActualTarget = WeaponTargetInfo{};
    m_isTargeted = false;
    m_bLockedOn = false;
}

bool Weapon::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<kWeaponRows>(data, *this, "WeaponFixed", this, type);
}

bool Weapon::restore(SaveGameData* data) { return data->readChunksOf(*this, "WeaponFixed", this, kWeaponRows); }

bool wfRollAccurate(float accuracy, bool hasTargetObject, RandomStream& stream)
{
    if (!hasTargetObject)
        return true;
    return accuracy >= randomUnit(stream.hashRandom());
}

vector3 wfScatterDirection(const vector3& heading, RandomStream& stream)
{
    float d[3] = {heading.x, heading.y, heading.z};
    for (float& component : d) {
        const float r = randomUnit(stream.hashRandom());
        const float offset = 0.01f + 0.01f * r;
        component += (stream.hashRandom() & 1u) != 0 ? -offset : offset;
    }
    return vector3(d[0], d[1], d[2]);
}

float wfBulletLifetime(float range, float speed) { return speed != 0.0f ? (range / speed) * 1.1f : 0.0f; }

Missile* wfSpawnMissile(Ent* owner, Player* player, const char*, int32_t, const char* weaponFireName,
                        const vector3& position, const matrix3& orientation, const vector3& ownerVelocity,
                        const WeaponStatic* type, const WeaponTargetInfo& target, const vector3& launchPoint)
{
    EntFactory* factory = EntFactory::instance();
    if (factory == nullptr || type == nullptr)
        return nullptr;
    Missile* missile = factory->createMissile(weaponFireName, position, orientation, owner, type, target, player);
    if (missile == nullptr)
        return nullptr;
    const vector3 axis = type->weaponFireAxis == 1   ? orientation.GetRow(0)
                         : type->weaponFireAxis == 2 ? orientation.GetRow(1)
                                                     : orientation.GetRow(2);
    missile->setVelocity(axis * type->weaponFireSpeed + ownerVelocity * 0.8f);
    missile->setLocalFlag(Ent::LF_NotSelectable, true);
    missile->SetInitialGoal(launchPoint);
    if (owner != nullptr) {
        Ship* ship = owner->getEntType() == EntType::Ship ? static_cast<Ship*>(owner)
                     : owner->getEntType() == EntType::SubSystem ? static_cast<SubSystem*>(owner)->getShip()
                                                                 : nullptr;
        missile->setDamageMultiplier(ship != nullptr ? ship->getMultiplier(WEAPONDAMAGE) : 1.0f);
    }
    if (universe != nullptr)
        universe->addAwakeEnt(missile);
    return missile;
}
