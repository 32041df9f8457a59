// The weapons mounted on legacy ships and subsystems: the per-mount record (its joints, rest frame
// and slave links), the gun bindings that tie model joints to a mount, and the live weapon.
//
// The live weapon keeps its fire timers (reload, a random pause after an idle spell, bursts, a
// following barrel's offset behind its leader), chooses its target (the wanted one, else a
// secondary on every tenth step, or keeps tracking the wanted one out of its arc), and when it
// fires rolls its accuracy and makes its shot. Game thread only; deterministic (stream 5 only).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Saveable.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/WeaponFire/WeaponTargetInfo.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

class Ent;
class HierarchyJoint;
class RandomStream;
class Ship;
class WeaponStatic;
class Missile;
class Player;
class WeaponFire;

struct WeaponClassSpecificInfo {
    std::string weaponName;
    std::string jointName;
    std::string fireEventName;
    vector3 position;
    vector3 direction = vector3(0.0f, 1.0f, 0.0f);
    vector3 rest = vector3(0.0f, 0.0f, 1.0f);
    vector3 side = vector3(0.0f, 0.0f, 1.0f);
    // The rest frame: row 0 side, row 1 direction, row 2 rest.
    matrix3 staticCoordSys = matrix3::ident;
    vector3 latitudeOffset;
    vector3 muzzleOffset;
    const HierarchyJoint* muzzleJoint = nullptr;
    // A slave's driving mount and the mount it fires at an offset from (indices into the owner's
    // list); a master keeps -1 and 0.
    int32_t slaveDriverIndex = -1;
    int32_t fireOffsetIndex = 0;

    void bindStaticCoordSys()
    {
        staticCoordSys.PutVector3InRow(0, side);
        staticCoordSys.PutVector3InRow(1, direction);
        staticCoordSys.PutVector3InRow(2, rest);
    }
    // The offset of a model-space point from the position, in the rest frame.
    vector3 toStatic(const vector3& modelPoint) const
    {
        const vector3 d(modelPoint.x - position.x, modelPoint.y - position.y, modelPoint.z - position.z);
        const vector3 r0 = staticCoordSys.GetRow(0);
        const vector3 r1 = staticCoordSys.GetRow(1);
        const vector3 r2 = staticCoordSys.GetRow(2);
        return vector3(r0.x * d.x + r0.y * d.y + r0.z * d.z, r1.x * d.x + r1.y * d.y + r1.z * d.z,
                       r2.x * d.x + r2.y * d.y + r2.z * d.z);
    }
};

// A model joint a mount animates: its turret base (1), its elevation (2) or its muzzle moved by
// recoil (4, the recoil distance as the value).
struct GunBinding {
    enum Kind : uint8_t { TurretBase = 1, Latitude = 2, Muzzle = 4 };
    const HierarchyJoint* joint = nullptr;
    float value = 0.0f;
    uint8_t weaponIndex = 0;
    uint8_t kind = 0;
};

// A type's mounts (index = position in the list) and its gun bindings.
struct WeaponStaticInfo {
    std::vector<std::unique_ptr<WeaponClassSpecificInfo>> weapons;
    std::vector<GunBinding> gunBindings;

    void clear()
    {
        weapons.clear();
        gunBindings.clear();
    }
};

// A weapon on a ship or on a subsystem of one. Owned by the ship (or subsystem) that mounts it; it
// refers to the ship that carries it.
class Weapon : public SaveObject {
public:
    Weapon(Ship* owner, WeaponStatic* type, const WeaponClassSpecificInfo* mount, int32_t index);
    explicit Weapon(SaveGameData* data);

    WeaponStatic* getStatic() const { return m_static; }
    const WeaponClassSpecificInfo* getMount() const { return m_mount; }
    // The type and the mount again (after a load, or a reload of the type).
    void bindStatics(WeaponStatic* type, const WeaponClassSpecificInfo* mount);
    // bindStatics, the lead flag (never with fire speed 0) and the slave links: `driver` is the
    // weapon this one copies its aim from, `offsetFrom` the one whose shot it follows (either null).
    void bindData(WeaponStatic* type, const WeaponClassSpecificInfo* mount, Weapon* driver, Weapon* offsetFrom);
    // Binds every weapon of an owner's list to its type and mount with its slave links (the mount's
    // driver and fire-offset indexes into the same list).
    static void bindList(const std::vector<Weapon*>& weapons);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    int32_t getActivation() const;
    float getMaxRange() const;
    float getMinRange() const;
    int32_t getIndex() const { return m_weaponIndex; }
    Ship* getOwner() const { return m_owner; }
    Weapon* getSlaveDriver() const { return m_slaveDriver; }
    Weapon* getFireOffsetFrom() const { return m_fireOffsetFrom; }

    // ---- The step ----
    // Chooses the target (`enemies` the owner's candidates, in their order); false when disabled,
    // without a target or with no chance to hit it. True sets the lock for this step's shoot.
    bool lockOn(const WeaponTargetInfo& wanted, const std::vector<Ent*>& enemies);
    bool target(const WeaponTargetInfo& wanted, const std::vector<Ent*>& enemies);
    // The timers, the aim and a shot when locked on and it is the weapon's turn; whether it fired.
    bool shoot(float dt);
    // Fires at no target when `activation` shares a bit with the weapon's and its cadence allows:
    // the fire or missile made, else null (`point` is a missile's launch point, a mine's place).
    Ent* blindFire(int32_t activation, const vector3& point);
    void resetTarget();

    // ---- Cadence ----
    bool ourTurnToFire();
    void updateTimers(float dt);
    // A slave takes its driver's aim state: on target, target and lock.
    void slave();
    // Whether the step of universe frame `frame` tries secondaries for an owner whose id has
    // number part `ownerNumber`: one step in ten, staggered by owner.
    static bool triesSecondaries(uint32_t frame, uint32_t ownerNumber) { return (frame + ownerNumber) % 10 == 0; }

    // ---- Queries ----
    // The owner's accuracy multiplier times the type's accuracy against the attack family.
    float getAccuracy(int32_t attackFamily) const;
    // The owner's damage multiplier (1 without a ship).
    float getDamageMultiplier() const;
    // The owner's activation mode (3 without a ship).
    int32_t getWeaponActivation() const;
    // The gun position in world space.
    vector3 getWSPosition() const;
    // A target's range point in the mount's rest frame (z along the barrel).
    vector3 getTargetInGunRestCoords(const WeaponTargetInfo& t) const;
    // Whether the target can be shot at from here: its object alive, some chance to hit, and (for
    // a gun that may fire now, or a beam) within the fire range and the cone around the barrel.
    // A reloading fixed or gimbled gun answers yes, so that its target stays.
    bool canReachTarget(const WeaponTargetInfo& t);
    // Whether it may fire at `t` now: its turn, the target within the fire range of the mount and,
    // when the type checks it, a clear line of fire (the owner counts blocked and clear shots).
    bool canShoot(const WeaponTargetInfo& t);
    // Whether nothing of the shooter's own side stands between the muzzle and the target.
    bool isLineOfFireClear(const vector3& muzzle) const;
    // The muzzle in world space and the barrel's direction (and its up): a fixed gun along its
    // rest direction, a gimbled one along its last aim, a turret turned by its angles.
    void getWorldSpaceMuzzle(vector3& position, vector3& heading) const;
    void getWorldSpaceMuzzle(vector3& position, vector3& heading, vector3& up) const;
    // A turret aims at a point of the target's own choosing (its target box); the other kinds aim
    // at the record as given.
    void findNewPointOnTarget(WeaponTargetInfo& t) const;
    // Whether the barrel's line meets the random target box of a ship that has one.
    bool segmentMeetsTargetBox(const Ent* target) const;
    // ---- The turret ----
    // Azimuth (about the mount's up, positive to the mount's -x) and declination of a target's
    // range point in the rest frame.
    void getAnglesToTarget(const WeaponTargetInfo& t, float& azimuth, float& declination) const;
    // One step towards an angle, clamped to the type's limits (the azimuth wraps for a turret
    // turning all round); whether it arrived.
    bool moveAzimuthTo(float angle, float step);
    bool moveDeclinationTo(float angle, float step);
    // Back towards the rest direction at half the steps.
    void MoveToHomePosition();

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override {}
    const char* saveToken() const override { return "WeaponFixed"; }
    bool isDeterministic() const override { return true; }

    // ---- Live state (saved in this order) ----
    Ship* m_owner = nullptr;
    int32_t m_weaponIndex = 0;
    Weapon* m_slaveDriver = nullptr;
    Weapon* m_fireOffsetFrom = nullptr;
    float m_timeTillNextFire = 0.0f;
    float m_burstTimer = 0.0f;
    // 0 not started, 1 firing a burst, 2 waiting between bursts.
    int32_t m_burstState = 0;
    bool m_enabled = true;
    bool m_useVelocityPred = false;
    bool m_dataBound = false;
    bool m_isTargeted = false;
    WeaponTargetInfo m_ActualTarget;
    bool m_bLockedOn = false;
    float m_moveToHomeTimer = 0.0f;
    float m_pauseBeforeFiring = 0.0f;
    // The links as the owner's weapon indexes (-1 none), saved in place of the pointers.
    int32_t m_slaveDriverIndex = -1;
    int32_t m_fireOffsetFromIndex = -1;
    // A turret's angles off its rest direction (radians) and whether it turns all round.
    float m_azimuthOffset = 0.0f;
    float m_declinationOffset = 0.0f;
    bool m_bThreeSixty = false;
    // A gimbled gun's last aim in its rest frame (z along the barrel).
    vector3 m_cachedAim = vector3(0.0f, 0.0f, 1.0f);
    // Shots made since construction (not saved; the driver's lines count them).
    uint32_t m_shots = 0;

private:
    // Makes one shot at `t` (a bullet, beam or burst through the weapon-fire spawn, a missile or
    // mine through the missile spawn; `launchPoint` a missile's start), then the fire time runs.
    // Null when the type makes nothing (reported).
    Ent* fireAt(const WeaponTargetInfo& t, const vector3& launchPoint, bool blind);
    // The fixed and gimbled mounts' aim: on target within the range and the cone.
    void aimAtCurrentTarget();
    bool inCone(const WeaponTargetInfo& t) const;
    // The turret's aim: it turns by its steps (faster on target), on target once both turns arrive.
    void aimTurret();

    WeaponStatic* m_static = nullptr;
    const WeaponClassSpecificInfo* m_mount = nullptr;
};

// The accuracy roll of a shot: a shot at no object is always accurate, else accurate when the
// accuracy is at least a draw of `stream`.
bool wfRollAccurate(float accuracy, bool hasTargetObject, RandomStream& stream);
// An inaccurate bullet's heading: each component off by 0.01 to 0.02 (a draw scales the offset, a
// further odd draw makes it negative), not renormalised.
vector3 wfScatterDirection(const vector3& heading, RandomStream& stream);
// A bullet's life: 1.1 times the time it needs to cover the range (0 for a speed of 0).
float wfBulletLifetime(float range, float speed);

// Launches a missile (or, at no target, a mine) of `type` from `position` with `orientation`:
// along the type's launch axis at its fire speed plus 0.8 of the owner's velocity, seen only by
// its owner while it has no target, carrying the owning ship's damage multiplier. Null (reported
// by the factory) when the missile type has no missile data.
Missile* wfSpawnMissile(Ent* owner, Player* player, const char* fireEventName, int32_t fireType,
                        const char* weaponFireName, const vector3& position, const matrix3& orientation,
                        const vector3& ownerVelocity, const WeaponStatic* type, const WeaponTargetInfo& target,
                        const vector3& launchPoint);
