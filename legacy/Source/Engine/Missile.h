// A legacy missile or mine: one class serves both. Fired at an object it is a missile, seen by
// every player; fired at nothing it is a mine, seen only by its owner. It flies through its own
// controller (a MissileController homing on the target, a MineController for a mine), applies its
// weapon's hit results once when it touches something other than its launcher, and its miss
// results when it has passed a target within its proximity distance. A hit that latches on keeps
// the missile 3 s more; any other hit hides it at once. Random draws come from the missile stream
// (6). Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/WeaponFire/WeaponTargetInfo.h"

class MissileStatic;
class Ship;
class ShipController;
class WeaponFireStatic;
class WeaponStatic;

class Missile : public EntWithMesh {
public:
#include "Source/Engine/Missile_states.inl"
    static constexpr int32_t kStateHit = MS_Finished;
    // How long a missile that latched on stays after its hit.
    static constexpr float kLatchedStay = 3.0f;

    // The weapon is the launcher's; without one the missile type's weapon name is looked up.
    Missile(const char* name, Ent* launcher, const WeaponStatic* weapon, const WeaponTargetInfo& target, Player* player);
    explicit Missile(SaveGameData* data);
    ~Missile() override;

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override;
    const char* saveToken() const override { return "Missile"; }
    bool isDeterministic() const override { return true; }
    bool update(float dt) override;
    void RemoveFromSimulation() override;
    // At once while the missile's life runs (one that dies early goes without delay).
    float getEntDieTime() const override;
    bool updateTimeOfDeath(float dt) override;
    float getMainEngineUsage() const override { return 1.0f; }
    // The broad phase's box covers the whole step's path, so that a fast missile meets what it
    // passes through between two steps.
    void UpdateCollisionProxies() override;

    // The impact on `target` at `point` with the surface `normal`: true when the missile is used
    // up, false when it did not hit (its launcher, or a second hit) or latched on.
    bool hitsEnt(Ent* target, const vector3& point, const vector3& normal);
    // Detonation by proximity against one candidate that the missile has passed.
    void checkSpawnWeaponFire(Ent* target);
    // The point the missile first flies to (a mine: where it is laid).
    void SetInitialGoal(const vector3& point);
    // Hit and still holding on to what it struck (a hit whose results latch on).
    bool isLatched() const;
    float getLaunchTime() const { return m_LaunchTime; }
    const vector3& getLaunchPosition() const { return m_LaunchPosition; }

    // Ranks two candidates by their squared distances from the missile: true when the candidate is
    // farther than the best by 640000 or more; within that margin the missile stream decides.
    struct CompareShipsByMissilePriority {
        const Missile* reference;
        bool Compare(const Ent& candidate, const Ent& best) const;
    };
    // The winner of a linear pass over the candidates by the comparator above (null for none).
    Ent* bestTarget(const Selection& candidates) const;

    bool isMine() const { return m_mine; }
    // The launching ship: the launcher, or the ship carrying a launching subsystem (null for none).
    Ship* getOwnerShip() const;
    // The fog of war's question: a missile made without a target object shows only to its owner.
    bool createdWithoutTarget() const { return m_mine; }
    int32_t getState() const { return m_State; }
    float getExpireTime() const { return m_expireTime; }
    int32_t getPlayerIndex() const { return m_playerIndex; }
    const EntID& getLauncher() const { return m_pOwner; }
    const WeaponTargetInfo& getTarget() const { return m_primary; }
    const WeaponStatic* getWeaponStatic() const { return m_weaponStatic; }
    // The weapon fire type the missile data names (its hit effects and scar kind), or null.
    const WeaponFireStatic* getFireStatic() const;
    const std::string& getWeaponName() const { return m_weaponName; }
    ShipController* getController() const { return m_Controller; }
    float getDamageMultiplier() const { return m_damageMultiplier; }
    void setDamageMultiplier(float value) { m_damageMultiplier = value; }
    // The missile type's data, or null for an object of another type under the name.
    const MissileStatic* getMissileStatic() const;

private:
    friend struct MissileSaveAccess;

    void makeController(const MissileStatic& type);
    // Takes the controller off the body and deletes it (nothing without one).
    void releaseController();
    void findNewPointOnTarget(WeaponTargetInfo& target);
    void lookUpFireStatic();

    // The flight (both editions' Missile_flight.cpp) and this edition's parts of it.
    static constexpr uint32_t kRetargetEvery = 32;
    static constexpr uint32_t kMineScanEvery = 16;
    void applySpeedSetting();
    void stopHere();
    void flyToTarget();
    void flyStraight();
    // The launch is over and the missile flies at its target: what each edition tells of it.
    void announceLaunch();
    void pickPointOnTarget() { findNewPointOnTarget(m_primary); }
    // The enemy ships and subsystems within the detection distance into m_Targets; for a mine
    // only those it can catch.
    void search(bool filterForMines);
    bool accurate(const Ent* candidate) const;
    bool onItsTick(uint32_t period) const;
    bool retarget();
    // Detonation by proximity: true when the missile went off.
    bool proximityCheck(Ent* target);
    bool subMunitionCheck(Ent* target);
    void updateMissile(float dt);
    void updateMine(float dt);
    void letGo(const MissileStatic& type);

    // Saved, in this order.
    std::string m_weaponName;
    Selection m_Targets;
    ShipController* m_Controller = nullptr;
    EntID m_pOwner;
    int32_t m_State = 0;
    float m_LaunchTime = 0.0f;
    bool m_mine = false;
    float m_expireTime = 0.0f;
    int32_t m_playerIndex = -1;
    float m_damageMultiplier = 1.0f;
    WeaponTargetInfo m_primary;
    vector3 m_LaunchPosition;
    const WeaponStatic* m_weaponStatic = nullptr;
    // Not saved: the weapon fire type the missile data names, for hit effects and scars.
    EntStatic* m_fireStatic = nullptr;
};
