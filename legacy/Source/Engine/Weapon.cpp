// The live weapon of a legacy ship: cadence, targeting, accuracy and its shot (Weapon.h).
#include "Source/Engine/Weapon.h"

#include <algorithm>
#include <cmath>

#include "Source/Engine/Ent.h"
#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WeaponFire/WeaponFireKinds.h"
#include "Source/Engine/WeaponStatic.h"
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

vector3 Weapon::getTargetInGunRestCoords(const WeaponAim& t) const
{
    vector3 local = t.m_rangeTarget;
    if (m_owner != nullptr) {
        const vector3 d = t.m_rangeTarget - m_owner->getPosition();
        const matrix3 m = m_owner->getCoordSys();
        local = vector3(dot(m.GetRow(0), d), dot(m.GetRow(1), d), dot(m.GetRow(2), d));
    }
    return m_mount != nullptr ? m_mount->toStatic(local) : local;
}

bool Weapon::inCone(const WeaponAim& t) const
{
    const float range = m_static->weaponFireRange;
    if (!((t.m_rangeTarget - getWSPosition()).lengthSquared() < range * range))
        return false;
    vector3 d = getTargetInGunRestCoords(t);
    const float length = d.length();
    d = length > 0.0f ? d * (1.0f / length) : vector3(0.0f, 0.0f, 1.0f);
    return d.z >= m_static->cosMaxAngleFromNorm;
}

bool Weapon::canReachTarget(const WeaponAim& t)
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

void Weapon::getAnglesToTarget(const WeaponAim& t, float& azimuth, float& declination) const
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

void Weapon::aimTurret()
{
    if (m_slaveDriver != nullptr) {
        slave();
        return;
    }
    // The aim at a ship's random target box comes with the legacy ships' target boxes: until
    // then no target counts as on target before the turret has turned onto it.
    const bool onTarget = false;
    float azimuth, declination;
    getAnglesToTarget(m_ActualTarget, azimuth, declination);
    const float f = onTarget ? m_static->speedMultiplierWhenPointingAtTarget : 1.0f;
    const bool a = moveAzimuthTo(azimuth, m_static->azimuthPerStep * f);
    const bool d = moveDeclinationTo(declination, m_static->declinationPerStep * f);
    m_isTargeted = onTarget || (a && d);
}

bool Weapon::target(const WeaponAim& wanted, const std::vector<Ent*>& enemies)
{
    WeaponAim scratch = wanted;
    if (m_slaveDriver != nullptr) {
        slave();
        return false;
    }
    if (wanted.m_entID.getID() == m_ActualTarget.m_entID.getID() && m_ActualTarget.hasTargetObject()) {
        m_ActualTarget.m_rangeTarget = wanted.m_rangeTarget;
        if (canReachTarget(m_ActualTarget))
            return true;
    } else if (canReachTarget(scratch)) {
        m_ActualTarget = scratch;
        return true;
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
            WeaponAim candidate;
            candidate.m_entID = enemy->getEntID();
            candidate.m_rangeTarget = enemy->getPosition();
            if (canReachTarget(candidate)) {
                m_ActualTarget = candidate;
                return true;
            }
        }
        // The surroundings (objects near the owner that are no listed enemy) come with the
        // universe's radius queries of the legacy players.
    }
    if (m_static != nullptr && m_static->trackOutOfArc && wantedObject != nullptr) {
        m_ActualTarget = scratch;
        return true;
    }
    return false;
}

bool Weapon::lockOn(const WeaponAim& wanted, const std::vector<Ent*>& enemies)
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
    m_isTargeted = m_static != nullptr && m_ActualTarget.hasTargetObject() && inCone(m_ActualTarget);
}

bool Weapon::fireAt(const WeaponAim& t)
{
    if (m_static == nullptr) {
        dbWarningfAux(0, "Weapon: the mount %s has no weapon definition; its shot is skipped",
                      m_mount != nullptr ? m_mount->weaponName.c_str() : "(none)");
        return false;
    }
    const vector3 position = getWSPosition();
    const vector3 heading = m_owner != nullptr ? m_owner->getCoordSys().GetRow(2) : vector3(0.0f, 0.0f, 1.0f);
    if (m_static->weaponFireType == WFT_Missile || m_static->weaponFireType == WFT_Mine) {
        // Missiles and mines are launched through the missile spawn, which comes with the legacy
        // missiles; the shot is counted.
        ++m_shots;
        return true;
    }
    if (!wfSpawnWeaponFire(*this, m_static->weaponFireType, position, heading, t))
        return false;
    ++m_shots;
    return true;
}

bool Weapon::shoot(float dt)
{
    updateTimers(dt);
    if (m_bLockedOn) {
        m_moveToHomeTimer = kMoveToHomeDelay;
        m_bLockedOn = false;
        aimAtCurrentTarget();
        if ((getActivation() & getWeaponActivation()) != 0 && m_ActualTarget.hasTargetObject() && m_isTargeted &&
            ourTurnToFire()) {
            if (m_owner != nullptr) {
                // The target's ship learns who attacks it, the owner whose player it attacks.
                Ent* object = m_ActualTarget.getObject();
                if (object->getEntType() == EntType::Ship)
                    static_cast<Ship*>(object)->addAttacker(m_owner);
                const EntWithMesh* mesh = object->getEntMeshPtr();
                if (mesh != nullptr && mesh->getPlayerOwner() != nullptr)
                    m_owner->attackingPlayer(static_cast<uint32_t>(mesh->getPlayerOwner()->getPlayerIndex()));
                m_owner->registerClearLineOfFire();
            }
            if (!fireAt(m_ActualTarget))
                return false;
            m_timeTillNextFire = m_static->fireTime;
            return true;
        }
        return false;
    }
    if (m_moveToHomeTimer <= 0.0f)
        MoveToHomePosition();
    return false;
}

bool Weapon::blindFire(int32_t activation, const vector3&)
{
    if ((activation & getActivation()) == 0 || !ourTurnToFire())
        return false;
    if (!fireAt(WeaponAim{}))
        return false;
    m_timeTillNextFire = m_static->fireTime;
    return true;
}

void Weapon::resetTarget()
{
    m_ActualTarget = WeaponAim{};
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

bool wfSpawnWeaponFire(Weapon& weapon, int32_t fireType, const vector3& position, const vector3& heading,
                       const WeaponAim& target)
{
    const WeaponTargetInfo aim(target.m_entID.getAliveEntPtr(), target.m_localPoint, target.m_localNormal,
                               target.m_rangeTarget);
    const WeaponStatic* type = weapon.getStatic();
    return wfSpawnWeaponFire(weapon.getOwner(), &weapon, nullptr, nullptr, fireType,
                             type != nullptr ? type->weaponFireName.c_str() : nullptr, position,
                             wfFrameFromHeading(heading), type, aim, 1.0f) != nullptr;
}
