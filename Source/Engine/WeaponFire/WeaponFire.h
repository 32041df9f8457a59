// Weapon fire: what a gun fires, a short-lived zero-mass object that flies or reaches out, tests
// what it touches and applies its weapon type's results. The base keeps what every kind shares
// (the weapon type, the owner, whether the shot was decided to hit, the remaining lifetime and the
// damage multiplier fixed at spawn); bullets, instant hits and sphere bursts (WeaponFireKinds.h)
// add their flight and hit tests. The spawn functions below make a shot with all its random
// decisions, drawn from the weapon random stream (5) in a fixed order. Game thread only.
#pragma once

#include <string>

#include "Source/Engine/EntID.h"
#include "Source/Engine/EntZeroMassBody.h"
#include "Source/Engine/WeaponFire/WeaponFireEvent.h"
#include "Source/Engine/WeaponFire/WeaponFireSpawn.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

class EntWithMesh;
class HierarchyJoint;
class Missile;
class Player;
class Ship;
class Weapon;
class WeaponFireStatic;
class WeaponStatic;
struct WeaponTargetInfo;

// Whether a shot was decided to hit: 1 hit, -1 miss; 2 and -2 the same for weapons with
// ballistics.
enum WeaponFireBallistic : int32_t { WFB_Hit = 1, WFB_Miss = -1, WFB_BallisticHit = 2, WFB_BallisticMiss = -2 };

class WeaponFire : public EntZeroMassBody {
public:
    WeaponFire(const char* typeName, int32_t type, int32_t playerIndex);
    explicit WeaponFire(SaveGameData* data);

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData* data) override;
    const char* saveToken() const override { return "WeaponFire"; }
    bool isDeterministic() const override { return true; }

    // True when the object has removed itself from the universe's lists during the call. The base
    // counts the lifetime down.
    bool update(float dt) override;
    // The area sphere follows the object (radius 5), then its proxies.
    void changedPosition() override;

    // Stores the weapon type and its name.
    virtual void initialize(const WeaponStatic* type);
    // Applies the type's hit results to `object`; whether the fire counts as having hit it.
    virtual bool hitsEnt(Ent* object, const vector3& position, const vector3& normal);
    // The damage factor of a hit at that position (1 in the base).
    virtual float calcDistanceMult(const vector3& position);
    // The fire's own hit test, after the collision pass (nothing in the base).
    virtual void PerformCollisionDetection();
    virtual float getDamageMultiplier() { return m_globalDamageMultiplier; }
    virtual void setAccurate(int32_t accurate) { m_accurate = accurate; }
    virtual bool shouldLogBallistics() const { return false; }
    virtual void calculateVisualHitNormal(const vector3& normal, const vector3& direction, vector3& out) const;
    // The owner while it lives, the ship carrying an owning subsystem, and every dust cloud.
    virtual bool ShouldIgnore(Ent* object);

    // Its detail scale for drawing, each drawn frame while it is visible: its depth along the
    // camera's view (from `eye` along `forward`) times its type's bullet detail value, at least 0.
    void computeDscl(const vector3& eye, const vector3& forward);
    // The death kind of the fire's type ("deathtype", "cannon" by default).
    const char* getDeathType() const;
    void setDeathType(const char* name) { m_deathType = name; }

    // The index of its drawn effect in its visual's effect container (0: none), kept for the
    // effects' later calls; drawing only, never read by the simulation.
    uint32_t getEffect() const { return m_effect; }
    void setEffect(uint32_t effect) { m_effect = effect; }

    Ent* getOwner() const { return m_pOwner.getEntPtr(); }
    const EntID& getOwnerID() const { return m_pOwner; }
    // The owner when it is a ship, the ship of an owning subsystem's hardpoint, else null.
    Ship* getOwnerShip() const;
    const WeaponStatic* getWeaponStatic() const { return m_weaponStatic; }
    WeaponFireStatic* getFireStatic() const;
    const std::string& getWeaponName() const { return m_weaponName; }
    int32_t getAccurate() const { return m_accurate; }
    float getExpireTime() const { return m_expireTime; }
    void setExpireTime(float seconds) { m_expireTime = seconds; }
    int32_t getWeaponOwnerID() const { return m_weaponOwnerID; }
    void setGlobalDamageMultiplier(float value) { m_globalDamageMultiplier = value; }
    float getGlobalDamageMultiplier() const { return m_globalDamageMultiplier; }

    // The damage log: while on, damage dealt per object is accumulated (at most 32 objects), so
    // that one instant hit does not damage an object twice. Off by default.
    static void configDamageLog(bool on);
    static void addDamageLog(Ent* ent, float amount);
    static float findDamageLog(Ent* ent);
    static bool damageLogOn();

    // The ballistics log: switching it on zeroes its counters (ideal hits, ideal misses, real hits,
    // real misses).
    static void setLogBallistics(bool on);
    void doLogBallistics(bool hit);
    struct BallisticsCounts {
        int32_t idealHits, idealMisses, realHits, realMisses;
    };
    static BallisticsCounts ballisticsCounts();

    int32_t m_type;
    int32_t m_playerIndex;

protected:
    friend struct WeaponFireSaveAccess;
    friend WeaponFire* wfSpawnWeaponFire(Ent*, Weapon*, const HierarchyJoint*, const char*, int32_t, const char*,
                                         const vector3&, const matrix3&, const WeaponStatic*, const WeaponTargetInfo&,
                                         float);
    friend WeaponFire* wfSpawnWeaponFireWithoutWeapon(const WeaponStatic*, const vector3&, const vector3&,
                                                      const matrix3&, int32_t);

    // Takes the owner's id and player index (kinds made with an owner).
    void takeOwner(Ent* owner);

    const WeaponStatic* m_weaponStatic = nullptr;
    uint32_t m_effect = 0;
    std::string m_weaponName;
    EntID m_pOwner;
    int32_t m_weaponOwnerID = -1;
    int32_t m_accurate = WFB_Hit;
    float m_expireTime = 0.0f;
    float m_globalDamageMultiplier = 1.0f;
    std::string m_deathType;
};

// Launches a missile (or, without a target object, a mine) of the named missile type; it inherits
// 80 % of `velocity` (the launcher's at the gun) and flies first towards `goal`. Null when the
// missile type does not load.
Missile* wfSpawnMissile(Ent* owner, Player* player, int32_t stance, const char* fireEventName, int32_t fireType,
                        const char* missileName, const vector3& position, const matrix3& orientation,
                        const vector3& velocity, const WeaponStatic* type, const WeaponTargetInfo& target,
                        const vector3& goal);
