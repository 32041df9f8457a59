// Weapons mounted on ships and subsystems: the per-mount record a definition fills (mounting frame,
// slave links), the gun bindings that tie model joints to weapons, and the live weapon.
//
// The live weapon keeps its target (choosing a reachable one when the commanded target is out of
// reach), runs its cadence (fire time, bursts, groups, a random stagger, a firing pattern repeated
// after another gun) and fires its weapon fire or missile; how it points is its mount's: a fixed
// barrel, a gimbal within a cone, or a turret turning in azimuth and declination (WeaponFixed,
// WeaponGimble, WeaponAnimatedTurret). Game thread only; deterministic (stream 5 only).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/EntID.h"
#include "Source/Engine/Saveable.h"
#include "Source/Engine/WeaponFire/WeaponTargetInfo.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

class AnimatorGun;
class Ent;
class EntWithMesh;
class HierarchyJoint;
class Player;
class SaveGameData;
class Selection;
class Ship;
class WeaponFire;
class WeaponStatic;

// One weapon mounted on a joint of a model.
struct WeaponClassSpecificInfo {
    std::string weaponName;
    std::string jointName;
    std::string fireEventName;
    vector3 position;
    vector3 direction = vector3(0.0f, 1.0f, 0.0f);
    vector3 rest = vector3(0.0f, 0.0f, 1.0f);
    // The rest frame: row 0 side, row 1 the gun's up, row 2 its forward axis.
    matrix3 staticCoordSys = matrix3::ident;
    vector3 latitudeOffset;
    vector3 muzzleOffset;
    const HierarchyJoint* muzzleJoint = nullptr;
    // Indexes into the owner's weapon list: [0] the aim master, [1] the fire master (slaves only;
    // -1 otherwise).
    int32_t slaveLinks[2] = {-1, -1};

    // The rest frame from direction d and rest r: row 0 = unit(d × r) ((0, 0, 1) when they are
    // parallel), row 1 = unit(r × row 0), row 2 = unit(row 0 × d).
    void bindStaticCoordSys();
    // The offset of a model-space point from the position, in the coordinate system.
    vector3 toStatic(const vector3& modelPoint) const;
};

// A model joint a weapon animates: its turret base (1), its elevation (2) or its muzzle moved by
// recoil (4), with the recoil distance as the value.
struct GunBinding {
    enum Kind : uint8_t { TurretBase = 1, Latitude = 2, Muzzle = 4 };
    const HierarchyJoint* joint = nullptr;
    float value = 0.0f;
    uint8_t weaponIndex = 0;
    uint8_t kind = 0;
};

// A type's mounted weapons (index = position in the list) and its gun bindings.
class Weapon;

struct WeaponStaticInfo {
    std::vector<std::unique_ptr<WeaponClassSpecificInfo>> weapons;
    std::vector<GunBinding> gunBindings;
    // Mounts these weapons on their owner (a ship or a subsystem), into the owner's empty lists:
    // first the live weapons in mount order (a mount whose weapon type does not load gets none; the
    // others keep their mount index), then one gun animator per binding in binding order, on the
    // owner's joint hierarchy, driving the weapon of the binding's mount (null when it got none).
    // The order is the order of creation, which the ids the weapons make depend on.
    void mountWeapons(EntWithMesh* owner, std::vector<Weapon*>& live,
                      std::vector<std::unique_ptr<AnimatorGun>>& gunAnimators) const;
    // The first half of mountWeapons: the live weapons alone.
    void mountLiveWeapons(EntWithMesh* owner, std::vector<Weapon*>& live) const;
    // Deletes an owner's gun animators, then the weapons they drive; both lists are left empty.
    static void unmountWeapons(std::vector<Weapon*>& weapons, std::vector<std::unique_ptr<AnimatorGun>>& gunAnimators);
    void clear()
    {
        weapons.clear();
        gunBindings.clear();
    }
};

class Weapon {
public:
    Weapon(EntWithMesh* owner, int32_t index);
    virtual ~Weapon();
    Weapon(const Weapon&) = delete;
    Weapon& operator=(const Weapon&) = delete;

    // ---- Binding ----
    // Stores the type and mount, builds the mount's rest frame, takes the lead flag (never for a
    // type with fire speed 0) and links the aim and fire masters of a slave mount.
    virtual void bindData(WeaponStatic* statics, WeaponClassSpecificInfo* info);
    virtual void bindStatics(WeaponStatic* statics, WeaponClassSpecificInfo* info);
    // The mount kind (WeaponStatic::Fixed, Gimble, AnimatedTurret).
    virtual int32_t mountKind() const = 0;

    // ---- The tick ----
    // Takes the commanded target (or a reachable candidate); true when the gun is locked on.
    bool lockOn(const WeaponTargetInfo& info, const Selection& candidates);
    // Chooses the current target; true when it has one to aim at.
    bool target(const WeaponTargetInfo& commanded, const Selection& candidates);
    // One step: timers, aim, and a shot when the cadence allows; whether it fired.
    bool shoot(float dt);
    // Fires once without a target (drops such as mines): only a weapon whose activation shares a bit
    // with `activation`, when its cadence allows. The weapon fire (or missile, or mine) made, or null.
    Ent* blindFire(int32_t activation, const vector3& goal);
    void resetTarget();
    // Ends every live weapon fire of this gun (beams end on their next update).
    void stopShooting();

    // ---- The mount (slots the kinds supply) ----
    // Copies the aim master's aim state; whether the master's aim is on the target.
    virtual bool slave();
    virtual void getWorldSpaceMuzzle(vector3& position, vector3& direction) const = 0;
    virtual void getWorldSpaceMuzzleInterpolated(vector3& position, vector3& direction) const = 0;
    virtual void getWorldSpaceMuzzle(vector3& position, vector3& direction, vector3& up) const = 0;
    virtual float getAzimuthOffset() const { return 0.0f; }
    virtual float getDeclinationOffset() const { return 0.0f; }
    virtual bool canShoot(const WeaponTargetInfo& target);
    virtual bool canReachTarget(const WeaponTargetInfo& target) = 0;
    virtual void aimAtCurrentTarget() = 0;
    virtual void MoveToHomePosition() {}
    virtual void findNewPointOnTarget(WeaponTargetInfo& target) = 0;

    // ---- Queries ----
    // The gun's cadence allows a shot now.
    bool ourTurnToFire();
    // Whether a fixed or gimbal gun aims itself this tick: not without a type, only on its turn to
    // fire (beams always), and a slave takes its master's aim instead.
    bool aimsThisTick();
    bool isLineOfFireClear(const vector3& muzzle) const;
    // Accuracy against an object in [0, 1]; `withSpeed` adds the target's evasion.
    float getAccuracy(const Ent* target, bool withSpeed) const;
    float getPerSecondDamageRating() const;
    // The fire time after the owner's fire-rate multiplier, weighted by the type's factor.
    float getFireTime() const;
    virtual float getDamageMultiplier() const;
    float getConeMultiplier() const;
    float getTurretSpeedMultiplier() const;
    float getBulletSpeedMultiplier() const;
    // The owner's activation mode: 3 without an owner or for an owner that is no ship or subsystem.
    int32_t getWeaponActivation() const;
    Player* getPlayerOwner() const;
    // The stance of the owning ship's squadron, 0 without one.
    uint32_t getShipStance() const;
    // The ship that carries the gun: the owner, or the ship of a subsystem's hardpoint.
    Ship* getOwningShip() const;
    // The gun position in world space.
    vector3 getWSPosition() const;
    // A world point in the mount's rest coordinates.
    vector3 transformToLocalCoords(const vector3& point) const;
    vector3 getTargetInGunRestCoords() const { return getTargetInGunRestCoords(m_ActualTarget); }
    vector3 getTargetInGunRestCoords(const WeaponTargetInfo& target) const;
    bool leadsTarget() const { return m_useVelocityPred; }
    // The range of the type at the gun's stance.
    float getStanceRange() const;

    const std::string& getName() const;
    const WeaponStatic* getStatic() const { return m_static; }
    const WeaponClassSpecificInfo* getInfo() const { return m_info; }
    EntWithMesh* getOwner() const { return m_owner; }
    const EntID& getTarget() const { return m_ActualTarget.m_entID; }
    const WeaponTargetInfo& getTargetInfo() const { return m_ActualTarget; }
    int32_t getIndex() const { return m_weaponIndex; }
    float getTimeUntilCanFire() const { return m_timeTillNextFire; }
    // The weapon of a mount index in an owner's list, or null.
    static Weapon* withIndex(const std::vector<Weapon*>& weapons, int32_t index);
    int32_t getActivation() const;
    bool isHealing() const;
    Weapon* getSlaveDriver() const { return m_slaveDriver; }
    Weapon* getFireMaster() const { return m_fireOffsetFrom; }

    bool m_enabled = true;

    // ---- Saving ----
    // The live state: the mount kind's chunk, then the weapon's. The type and mount are not saved;
    // the owner binds them again.
    virtual bool save(SaveGameData* data, SaveType type);
    virtual bool restore(SaveGameData* data);
    // The live state of a restored weapon taken over by the weapon made again from the type.
    virtual void takeLiveState(const Weapon& restored);

    // A saved weapon list (member of type std::vector<Weapon*>): the count, then each weapon's mount
    // kind and live state. Loading makes unbound weapons that hold the state until their owner makes
    // its weapons again from its type and calls rebindRestored.
    static bool saveList(void* member, SaveGameData* data, int32_t type);
    static bool loadList(void* member, SaveGameData* data);
    // `weapons` holds restored weapons; `setup` makes the owner's weapons again into `weapons`,
    // which then take the restored state in order.
    template <class Setup>
    static void rebindRestored(std::vector<Weapon*>& weapons, Setup setup)
    {
        std::vector<Weapon*> restored;
        restored.swap(weapons);
        setup();
        for (size_t i = 0; i < restored.size() && i < weapons.size(); ++i)
            weapons[i]->takeLiveState(*restored[i]);
        for (Weapon* weapon : restored)
            delete weapon;
    }
    // A weapon of a mount kind without owner (the holder of restored state).
    static Weapon* makeOfKind(int32_t kind, EntWithMesh* owner, int32_t index);

    // ---- Live state (in the saved order where saved) ----
    EntWithMesh* m_owner;
    int32_t m_weaponIndex;
    WeaponClassSpecificInfo* m_info = nullptr;
    WeaponStatic* m_static = nullptr;
    Weapon* m_slaveDriver = nullptr;
    Weapon* m_fireOffsetFrom = nullptr;
    int32_t m_groupingCount = 0;
    float m_groupingDelay = 0.0f;
    float m_timeTillNextFire = 0.0f;
    float m_pauseBeforeFiring = 0.0f;
    float m_burstTimer = 0.0f;
    int32_t m_burstState = 0;
    float m_frustratedTime = -2.05f;
    float m_sphereFrustratedTime = -2.05f;
    float m_lastFired = 10.0f;
    std::string m_delayCache;
    int32_t m_delayLen = -1;
    int32_t m_delayPos = -1;
    bool m_useVelocityPred = false;
    bool m_dataBound = false;
    int8_t m_isTargeted = 0;
    WeaponTargetInfo m_ActualTarget;
    bool m_bLockedOn = false;
    float m_moveToHomeTimer = 0.0f;

protected:
    // The owner's weapon of a mount index (a ship's or a subsystem's), or null.
    Weapon* ownersWeaponWithID(int32_t index) const;
    // The steps of `target` with the primary target.
    bool choose(WeaponTargetInfo& primary, const Selection& candidates);
    void updateTimers(float dt);
    // The stance range with the strike group's range boost.
    float getBoostedRange() const;
    // Weapon fire of the type's fire kind from the muzzle, filed awake; null when nothing was made.
    Ent* spawn(const WeaponTargetInfo& target, const vector3* goal);
    // Step 7 of a shot: the group count and the cooldown.
    void afterShot();
    // A multiplier of the owning ship with the strike group's of the same kind; 1 without a ship.
    float shipMultiplier(int32_t multiplierType, int32_t sgKind) const;
    // The muzzle from a local point and direction (and up) of the mount's rest frame.
    void muzzleFrom(const vector3& ownerPosition, const vector3& localPoint, const vector3& localDirection,
                    vector3& position, vector3& direction) const;
    // The save rows of the weapon's own chunk.
    bool saveWeaponChunk(SaveGameData* data, SaveType type);
    bool restoreWeaponChunk(SaveGameData* data);
    // The aim and fire master indexes, saved in place of the references.
    int32_t m_savedSlaveDriver = -1;
    int32_t m_savedFireOffsetFrom = -1;
    friend struct WeaponSaveAccess;
};

// A barrel that fires along its rest axis.
class WeaponFixed : public Weapon {
public:
    using Weapon::Weapon;
    int32_t mountKind() const override { return 0; }
    void getWorldSpaceMuzzle(vector3& position, vector3& direction) const override;
    void getWorldSpaceMuzzleInterpolated(vector3& position, vector3& direction) const override;
    void getWorldSpaceMuzzle(vector3& position, vector3& direction, vector3& up) const override;
    bool canReachTarget(const WeaponTargetInfo& target) override;
    void aimAtCurrentTarget() override;
    void findNewPointOnTarget(WeaponTargetInfo&) override {}
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;

protected:
    // The cone test and aim shared with the gimbal; `t` is the unit direction to the aim point in
    // rest coordinates.
    bool inCone(const WeaponTargetInfo& target, vector3& t) const;
    bool coneReach(const WeaponTargetInfo& target);
    // Aims; true (and `t`) when the aim is on the target.
    bool coneAim(vector3& t);
};

// A gun that fires in any direction inside a cone around its rest axis.
class WeaponGimble : public WeaponFixed {
public:
    using WeaponFixed::WeaponFixed;
    int32_t mountKind() const override { return 1; }
    bool slave() override;
    void getWorldSpaceMuzzle(vector3& position, vector3& direction) const override;
    void getWorldSpaceMuzzleInterpolated(vector3& position, vector3& direction) const override;
    void getWorldSpaceMuzzle(vector3& position, vector3& direction, vector3& up) const override;
    void aimAtCurrentTarget() override;
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void takeLiveState(const Weapon& restored) override;

    vector3 m_cachedAim = vector3(0.0f, 0.0f, 1.0f);
};

// A turret turning in azimuth and declination at a limited rate within its angle limits.
class WeaponAnimatedTurret : public Weapon {
public:
    using Weapon::Weapon;
    ~WeaponAnimatedTurret() override;
    int32_t mountKind() const override { return 2; }
    // The base binding, then the limit checks (each failure reported, naming the type).
    void bindData(WeaponStatic* statics, WeaponClassSpecificInfo* info) override;
    bool slave() override;
    void getWorldSpaceMuzzle(vector3& position, vector3& direction) const override;
    void getWorldSpaceMuzzleInterpolated(vector3& position, vector3& direction) const override;
    void getWorldSpaceMuzzle(vector3& position, vector3& direction, vector3& up) const override;
    float getAzimuthOffset() const override { return m_azimuthOffset; }
    float getDeclinationOffset() const override { return m_declinationOffset; }
    bool canReachTarget(const WeaponTargetInfo& target) override;
    void aimAtCurrentTarget() override;
    void MoveToHomePosition() override;
    void findNewPointOnTarget(WeaponTargetInfo& target) override;
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void takeLiveState(const Weapon& restored) override;

    // Azimuth and declination of a target's aim point in rest coordinates.
    void getAnglesToTarget(const WeaponTargetInfo& target, float& azimuth, float& declination) const;
    // One step towards an angle; whether it reached it.
    bool moveAzimuthTo(float angle, float step);
    bool moveDeclinationTo(float angle, float step);
    // Both moves at the type's steps × the turret multiplier × `scale` (or, with a declination
    // step, `scale` as the azimuth step); true when both reached their angles.
    bool moveTurretTo(float azimuth, float declination, float scale, const float* declinationStep);
    // The firing segment from the muzzle meets one of the target's boxes.
    bool segmentMeetsTarget(const Ent* target) const;

    float m_azimuthOffset = 0.0f;
    float m_declinationOffset = 0.0f;
    bool m_bThreeSixty = false;
    // The turning sound's emitter while it plays (0: none); the view's, never saved.
    uint32_t m_turningSound = 0;

private:
    void localMuzzle(vector3& point, vector3& direction, vector3& up) const;
};
