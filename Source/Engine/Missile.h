// A missile or mine. Stand-in: its updates (false when it is to die), its owner's player index and
// its hit decision; the weapons issue completes it.
#pragma once

#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/WeaponFire/WeaponTargetInfo.h"

class WeaponStatic;

class Missile : public EntWithMesh {
public:
    Missile(const char* typeName, Player* owner, int32_t playerIndex);
    // A missile fired by `launcher`'s weapon of that type at the target; without a target object
    // it is made without target.
    Missile(const char* typeName, EntWithMesh* launcher, int32_t weaponIndex, const WeaponStatic* weapon,
            const WeaponTargetInfo& target, Player* owner);

    bool update(float dt) override;
    // After the collision pass: false when the missile is to die after a miss.
    virtual bool updateMisses();
    // Whether the missile hits `other` at the contact; a hit applies its results.
    virtual bool hitsEnt(Ent* other, const vector3& point, const vector3& second);
    int32_t getPlayerIndex() const { return m_playerIndex; }
    // A missile made without a target object (a mine, or one fired blind) is seen only by the
    // players that share vision with its owner.
    bool createdWithoutTarget() const { return m_createdWithoutTarget; }
    void setCreatedWithoutTarget(bool without) { m_createdWithoutTarget = without; }
    const EntID& getLauncher() const { return m_launcher; }
    int32_t getWeaponIndex() const { return m_weaponIndex; }
    const WeaponStatic* getWeaponStatic() const { return m_weaponStatic; }
    const WeaponTargetInfo& getTarget() const { return m_target; }

    const char* saveToken() const override { return "Missile"; }

protected:
    int32_t m_playerIndex;
    bool m_createdWithoutTarget = false;
    EntID m_launcher;
    int32_t m_weaponIndex = -1;
    const WeaponStatic* m_weaponStatic = nullptr;
    WeaponTargetInfo m_target;
};
