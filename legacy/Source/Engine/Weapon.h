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

class AnimatorGun;
class Ent;
class EntWithMesh;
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

class Weapon;

// A type's mounts (index = position in the list) and its gun bindings.
struct WeaponStaticInfo {
    std::vector<std::unique_ptr<WeaponClassSpecificInfo>> weapons;
    std::vector<GunBinding> gunBindings;

    // Mounts these weapons on their owner (a ship or a subsystem), into its empty list: one live
    // weapon per mount in mount order (a mount whose weapon type does not load gets none; the others
    // keep their mount index), each bound as it is made, so that a slave finds its driver.
    void mountLiveWeapons(EntWithMesh* owner, std::vector<Weapon*>& live) const;
    // One gun animator per gun binding, in binding order, each turning its joint of the owner's
    // joint hierarchy after the live weapon of its mount index (a mount without a weapon leaves
    // its joint at rest). The animators go before the weapons they read.
    void mountGunAnimators(EntWithMesh* owner, const std::vector<Weapon*>& live,
                           std::vector<std::unique_ptr<AnimatorGun>>& animators) const;
    void clear()
    {
        weapons.clear();
        gunBindings.clear();
    }
};

// A weapon on a ship or on a subsystem of one, owned by that owner. The base keeps the fire
// timers (reload, a random pause after an idle spell, bursts, a following barrel's offset behind
// its leader), chooses the target and fires; how it points is its mount kind's: a fixed barrel
// (WeaponFixed), a gimbal within a cone (WeaponGimble) or a turret turning in azimuth and
// declination within its limits (WeaponAnimatedTurret).
class Weapon : public SaveObject {
public:
    Weapon(EntWithMesh* owner, int32_t index);
    // Bound to `type` and `mount` at once (no links; bindData makes them).
    Weapon(EntWithMesh* owner, WeaponStatic* type, WeaponClassSpecificInfo* mount, int32_t index);
    explicit Weapon(SaveGameData* data);
    ~Weapon() override;
    Weapon(const Weapon&) = delete;
    Weapon& operator=(const Weapon&) = delete;

    // A weapon of a mount kind (WeaponStatic::Fixed, Gimble, AnimatedTurret; any other Fixed).
    static Weapon* makeOfKind(int32_t kind, EntWithMesh* owner, int32_t index);
    // The weapon of a mount index in an owner's list, or null.
    static Weapon* withIndex(const std::vector<Weapon*>& weapons, int32_t index);
    // Binds every weapon of a list again to its type and mount, a slave to its driver and leader in
    // the same list (after a load; a list without owner).
    static void bindList(const std::vector<Weapon*>& weapons);

    // ---- Binding ----
    // bindStatics, the mount's rest frame, the lead flag (never with fire speed 0) and, for a slave
    // mount, its driver and the weapon it fires at an offset from, found among the owner's weapons.
    virtual void bindData(WeaponStatic* type, WeaponClassSpecificInfo* mount);
    // The same with the links given (a weapon outside an owner's list; either may be null; a
    // weapon given as its own driver or leader gets none).
    void bindData(WeaponStatic* type, WeaponClassSpecificInfo* mount, Weapon* driver, Weapon* offsetFrom);
    virtual void bindStatics(WeaponStatic* type, WeaponClassSpecificInfo* mount);
    // The mount kind (WeaponStatic::Fixed, Gimble, AnimatedTurret).
    virtual int32_t mountKind() const = 0;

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
    // Whether the step of universe frame `frame` tries secondaries for an owner whose id has
    // number part `ownerNumber`: one step in ten, staggered by owner.
    static bool triesSecondaries(uint32_t frame, uint32_t ownerNumber) { return (frame + ownerNumber) % 10 == 0; }

    // ---- The mount (the kinds' slots) ----
    // Takes the driver's aim state (on target, target, lock); whether the driver is on target.
    virtual bool slave();
    // The muzzle in world space and the barrel's direction (and its up).
    virtual void getWorldSpaceMuzzle(vector3& position, vector3& direction) const = 0;
    virtual void getWorldSpaceMuzzle(vector3& position, vector3& direction, vector3& up) const = 0;
    virtual float getAzimuthOffset() const { return 0.0f; }
    virtual float getDeclinationOffset() const { return 0.0f; }
    // Whether it may fire at `t` now: its turn, the target within the fire range of the mount and,
    // when the type checks it, a clear line of fire (the owning ship counts blocked and clear shots).
    virtual bool canShoot(const WeaponTargetInfo& t);
    // Whether the target can be shot at from this mount.
    virtual bool canReachTarget(const WeaponTargetInfo& t) = 0;
    virtual void aimAtCurrentTarget() = 0;
    virtual void MoveToHomePosition() {}
    virtual void findNewPointOnTarget(WeaponTargetInfo& t) = 0;

    // ---- Queries ----
    // The owner's accuracy multiplier times the type's accuracy against the attack family.
    float getAccuracy(int32_t attackFamily) const;
    // The owning ship's damage multiplier (1 without a ship).
    float getDamageMultiplier() const;
    // The owner's activation mode (3 without a ship or subsystem).
    int32_t getWeaponActivation() const;
    Player* getPlayerOwner() const;
    // The ship that carries the gun: the owner, or the ship of a subsystem's hardpoint.
    Ship* getOwningShip() const;
    // The gun position in world space.
    vector3 getWSPosition() const;
    // A world point in the mount's rest coordinates.
    vector3 transformToLocalCoords(const vector3& point) const;
    // A target's aim point (led when the weapon leads) in the mount's rest coordinates.
    vector3 getTargetInGunRestCoords(const WeaponTargetInfo& t) const;
    // Whether nothing of the shooter's own side stands between the muzzle and the target.
    bool isLineOfFireClear(const vector3& muzzle) const;

    WeaponStatic* getStatic() const { return m_static; }
    WeaponClassSpecificInfo* getMount() const { return m_info; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    int32_t getActivation() const;
    float getMaxRange() const;
    float getMinRange() const;
    // Its type's damage a second (0 without a type).
    float getPerSecondDamageRating() const;
    int32_t getIndex() const { return m_weaponIndex; }
    EntWithMesh* getOwner() const { return m_owner; }
    Weapon* getSlaveDriver() const { return m_slaveDriver; }
    Weapon* getFireOffsetFrom() const { return m_fireOffsetFrom; }

    // ---- Saving: the kind's chunk, then the weapon's. The type and mount are bound again. ----
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override {}
    bool isDeterministic() const override { return true; }

    // ---- Live state (saved in this order) ----
    EntWithMesh* m_owner = nullptr;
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
    // Shots made since construction (not saved; the driver's lines count them).
    uint32_t m_shots = 0;

    WeaponClassSpecificInfo* m_info = nullptr;
    WeaponStatic* m_static = nullptr;

protected:
    // The owner's weapon of a mount index (a ship's or a subsystem's), or null.
    Weapon* ownersWeaponWithID(int32_t index) const;
    void linkTo(Weapon* driver, Weapon* offsetFrom);
    // The muzzle from a local point and direction of the mount's rest frame.
    void muzzleFrom(const vector3& ownerPosition, const vector3& localPoint, const vector3& localDirection,
                    vector3& position, vector3& direction) const;
    // The weapon's own save chunk.
    bool saveWeaponChunk(SaveGameData* data, SaveType type);
    bool restoreWeaponChunk(SaveGameData* data);

private:
    // Makes one shot at `t` (a bullet, beam or burst through the weapon-fire spawn, a missile or
    // mine through the missile spawn; `launchPoint` a missile's start), then the fire time runs.
    // Null when the type makes nothing (reported).
    Ent* fireAt(const WeaponTargetInfo& t, const vector3& launchPoint, bool blind);
};

// A barrel that fires along its rest axis.
class WeaponFixed : public Weapon {
public:
    using Weapon::Weapon;
    int32_t mountKind() const override { return 0; }
    void getWorldSpaceMuzzle(vector3& position, vector3& direction) const override;
    void getWorldSpaceMuzzle(vector3& position, vector3& direction, vector3& up) const override;
    // No target object or no chance to hit: no. A reloading gun that fires no beam: yes, so that
    // its target stays. Else within the fire range and the cone around the barrel.
    bool canReachTarget(const WeaponTargetInfo& t) override;
    // On its turn to fire (a beam always): on target within the fire range and the cone; a slave
    // takes its driver's aim instead.
    void aimAtCurrentTarget() override;
    void findNewPointOnTarget(WeaponTargetInfo&) override {}
    const char* saveToken() const override { return "WeaponFixed"; }
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;

protected:
    // The unit direction to the aim point in rest coordinates, when within the range and cone.
    bool inCone(const WeaponTargetInfo& t, vector3& direction) const;
    // The aim of both cone mounts; true (and the direction) when on target.
    bool coneAim(vector3& direction);
};

// A gun that fires in any direction inside a cone around its rest axis.
class WeaponGimble : public WeaponFixed {
public:
    using WeaponFixed::WeaponFixed;
    int32_t mountKind() const override { return 1; }
    bool slave() override;
    void getWorldSpaceMuzzle(vector3& position, vector3& direction) const override;
    void getWorldSpaceMuzzle(vector3& position, vector3& direction, vector3& up) const override;
    // The fixed gun's aim, keeping the direction when on target.
    void aimAtCurrentTarget() override;
    const char* saveToken() const override { return "WeaponGimble"; }
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;

    // The last aim in the rest frame (z along the barrel).
    vector3 m_cachedAim = vector3(0.0f, 0.0f, 1.0f);
};

// A turret turning in azimuth and declination at its steps within its angle limits.
class WeaponAnimatedTurret : public Weapon {
public:
    using Weapon::Weapon;
    // Its turning sound stops with it.
    ~WeaponAnimatedTurret() override;
    int32_t mountKind() const override { return 2; }
    // The base binding, and whether its azimuth limits span a whole turn.
    void bindData(WeaponStatic* type, WeaponClassSpecificInfo* mount) override;
    using Weapon::bindData;
    bool slave() override;
    void getWorldSpaceMuzzle(vector3& position, vector3& direction) const override;
    void getWorldSpaceMuzzle(vector3& position, vector3& direction, vector3& up) const override;
    float getAzimuthOffset() const override { return m_azimuthOffset; }
    float getDeclinationOffset() const override { return m_declinationOffset; }
    // No target object or no chance to hit: no; beyond the fire range: no; else whether both
    // angles lie within the limits (it never asks the cadence).
    bool canReachTarget(const WeaponTargetInfo& t) override;
    // Turns towards the target by its steps (slower once its barrel line meets a target ship's
    // random target box); on target then, or once both turns arrive.
    void aimAtCurrentTarget() override;
    void MoveToHomePosition() override;
    // Aims at a point of the target's own choosing.
    void findNewPointOnTarget(WeaponTargetInfo& t) override;
    const char* saveToken() const override { return "WeaponAnimatedTurret"; }
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;

    // Azimuth and declination of a target's aim point in rest coordinates.
    void getAnglesToTarget(const WeaponTargetInfo& t, float& azimuth, float& declination) const;
    // One step towards an angle, clamped to the type's limits (the azimuth wraps for a turret
    // turning all round); whether it arrived.
    bool moveAzimuthTo(float angle, float step);
    bool moveDeclinationTo(float angle, float step);
    // Whether the barrel's line meets the random target box of a ship that has one.
    bool segmentMeetsTargetBox(const Ent* target) const;

    float m_azimuthOffset = 0.0f;
    float m_declinationOffset = 0.0f;
    bool m_bThreeSixty = false;
    // The view's handle of the turning sound (0: none); not saved, never read by the simulation.
    uint32_t m_turningSound = 0;

private:
    void localMuzzle(vector3& point, vector3& direction, vector3& up) const;
    // The turning sound while it aims at a ship with a random target box: stopped on target, else
    // started or moved to the muzzle (the view's hook plays it only for a target the local player
    // sees fully). Other targets leave the sound as it is.
    void turningSound(Ent* target, bool onTarget);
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
