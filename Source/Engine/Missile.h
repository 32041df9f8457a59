// A missile or a mine. A missile flies a launch phase with its engines off, then homes on its
// target through its flight controller; it applies its weapon's hit results when it touches an
// object, its miss results when it passes the target within the proximity distance, and may split
// into sub-munitions. Launched without a target object it is a mine: it flies to the point given,
// waits there and scans for enemies every 64th tick. A missile that lost its target searches again
// every 16th tick. Random decisions come from the missile stream (6).
//
// A missile whose type has no missile data (placed by a level or a test as a plain object) only
// counts its lifetime down and hits nothing. Game thread only.
#pragma once

#include <string>

#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/WeaponFire/WeaponTargetInfo.h"

class MissileStatic;
class ShipController;
class Ship;
class WeaponFireStatic;
class WeaponStatic;

class Missile : public EntWithMesh {
public:
#include "Source/Engine/Missile_states.inl"

    Missile(const char* typeName, Player* owner, int32_t playerIndex);
    // A missile fired by `launcher` under its tactic (0 to 2) with the weapon type at the target;
    // without a target object it is a mine.
    Missile(const char* typeName, EntWithMesh* launcher, int32_t tactic, const WeaponStatic* weapon,
            const WeaponTargetInfo& target, Player* owner);
    explicit Missile(SaveGameData* data);
    ~Missile() override;

    bool save(SaveGameData* data, SaveType type) override;
    uint32_t saveSpan() const override { return sizeof(*this); }
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData* data) override;
    const char* saveToken() const override { return "Missile"; }
    bool isDeterministic() const override { return true; }

    bool update(float dt) override;
    // After the collision pass: false when the missile is to die after a miss.
    virtual bool updateMisses();
    // Whether the missile hits `other` at the contact; a hit applies its results.
    virtual bool hitsEnt(Ent* other, const vector3& point, const vector3& direction);
    bool updateTimeOfDeath(float dt) override;
    float getMainEngineUsage() const override { return 1.0f; }
    void RemoveFromSimulation() override;
    float takeDamage(float amount, const char* effectName, uint32_t attackerPlayer, ReasonDied reason,
                     bool applyMultiplier) override;
    using Ent::takeDamage;

    // The point the missile first flies to (a mine: where it is laid).
    void SetInitialGoal(const vector3& point);
    // The launching ship: the launcher, or the ship carrying a launching subsystem.
    Ship* getOwnerShip() const;
    float getDamageMultiplier() const;
    void setDamageMultiplier(float value) { m_damageMultiplier = value; }

    int32_t getPlayerIndex() const { return m_playerIndex; }
    // A missile made without a target object (a mine, or one fired blind) is seen only by the
    // players that share vision with its owner.
    bool createdWithoutTarget() const { return m_createdWithoutTarget; }
    void setCreatedWithoutTarget(bool without) { m_createdWithoutTarget = without; }
    const EntID& getLauncher() const { return m_pOwner; }
    // Whether the ship pass draws the missile's mesh this frame; in dot range it draws a dot in
    // the missile colour instead and says no.
    bool renderThisFrame();
    int32_t getTactic() const { return m_launchTactic; }
    const WeaponStatic* getWeaponStatic() const { return m_weaponStatic; }
    // The weapon-fire type of a launched missile (null for a placed one).
    const WeaponFireStatic* getFireStatic() const { return m_fireStatic; }
    const WeaponTargetInfo& getTarget() const { return m_primary; }
    int32_t getState() const { return m_State; }
    bool isMine() const { return m_mine; }
    float getExpireTime() const { return m_expireTime; }
    float getLaunchTime() const { return m_LaunchTime; }
    const vector3& getLaunchPosition() const { return m_LaunchPosition; }
    bool isLatched() const { return m_latched; }
    void setLatched(bool latched) { m_latched = latched; }
    ShipController* getController() const { return m_Controller; }
    // The missile type's data of a launched missile; null for a placed one.
    const MissileStatic* getMissileStatic() const;

    // Ranks two candidates by their squared distances from the missile: true when the candidate is
    // farther than the best by 640000 or more; within that margin the missile stream decides.
    struct CompareShipsByMissilePriority {
        const Missile* reference;
        bool Compare(const Ent& candidate, const Ent& best) const;
    };
    // The winner of a linear pass over the candidates (null for none): ranked by the launching
    // ship's attack priorities when it has them, otherwise by the comparator above.
    Ent* bestTarget(const Selection& candidates) const;

protected:
    friend struct MissileSaveAccess;

    void defaults();
    // Takes the controller off the body and deletes it (nothing without one).
    void releaseController();
    void setupFromType(EntWithMesh* launcher, const WeaponTargetInfo& target);
    void applySpeedSetting();
    void stopHere();
    void flyToTarget();
    void flyStraight();
    // The launch is over and the missile flies at its target: what each edition tells of it.
    void announceLaunch();
    void pickPointOnTarget();
    void search(bool filterForMines);
    // Whether this tick is the missile's turn of every `period` ticks.
    bool onItsTick(uint32_t period) const;
    // How often a missile that lost its target looks for another, and a laid mine for enemies.
    static constexpr uint32_t kRetargetEvery = 16;
    static constexpr uint32_t kMineScanEvery = 64;
    // Once its life has run out while latched on: lets go and tumbles away with some life left.
    void letGo(const MissileStatic& type);
    // Takes the best of the candidates as the new target and flies to it; false without one.
    bool retarget();
    bool accurate(const Ent* candidate) const;
    bool proximityCheck(Ent* target);
    bool subMunitionCheck(Ent* target);
    float tactics(int32_t type) const;
    void updateMissile(float dt);
    void updateMine(float dt);

    std::string m_weaponName;
    Selection m_Targets;
    ShipController* m_Controller = nullptr;
    EntID m_pOwner;
    int32_t m_State = MS_Launched;
    float m_LaunchTime = 0.0f;
    bool m_mine = false;
    float m_expireTime = 0.0f;
    int32_t m_playerIndex = -1;
    float m_damageMultiplier = 1.0f;
    WeaponTargetInfo m_primary;
    vector3 m_LaunchPosition;
    int32_t m_launchTactic = 0;
    bool m_latched = false;
    bool m_createdWithoutTarget = false;
    // Launched by a weapon (not placed as a plain object): flies, hits and misses as a missile.
    bool m_launched = false;
    const WeaponStatic* m_weaponStatic = nullptr;
    WeaponFireStatic* m_fireStatic = nullptr;
};
