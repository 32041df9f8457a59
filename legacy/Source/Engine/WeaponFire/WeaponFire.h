// Legacy weapon fire: the short-lived zero-mass object a gun spawns (its kinds, bullets, beams and
// sphere bursts, are in WeaponFireKinds.h). The base keeps what every kind shares and saves it (the
// weapon's name, the fire type, the shooter's player, id and weapon index, whether the shot was
// decided to hit, the life left and the damage multiplier fixed at spawn); the bound weapon type is
// found again from its name after a load. A hit first asks whether a shot decided to miss still
// meets the object (WeaponResult.h's rule), then applies the weapon's hit results. Its scale for
// distance is the viewer's, each drawn frame. Game thread only.
#pragma once

#include <string>

#include "Source/Engine/EntID.h"
#include "Source/Engine/EntZeroMassBody.h"
#include "Source/Engine/WeaponFire/WeaponFireEvent.h"
#include "Source/Engine/WeaponFire/WeaponFireSpawn.h"
#include "Source/Engine/WeaponStatic.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

class Ship;
class WeaponFireStatic;
class WeaponStatic;

class WeaponFire : public EntZeroMassBody {
public:
    WeaponFire(const char* typeName, int32_t type, int32_t playerIndex);
    explicit WeaponFire(SaveGameData* data);

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    // The zero-mass body's, then the weapon type found again by its name.
    void postRestore() override;
    const char* saveToken() const override { return "WeaponFire"; }
    bool isDeterministic() const override { return true; }

    // The life counts down, then the body's motion is followed; false (the fire stays).
    bool update(float dt) override;
    // The fire's area sphere (radius 5) follows it, then its proxies.
    void changedPosition() override;

    // Binds the weapon type and keeps its name.
    virtual void initialize(const WeaponStatic* type);
    // A shot decided to miss passes what it may not meet; otherwise the weapon's hit results are
    // applied. Whether the fire hit.
    virtual bool hitsEnt(Ent* object, const vector3& position, const vector3& normal);
    // Each kind's own hit test, after the collision pass.
    virtual void PerformCollisionDetection() = 0;
    virtual float getDamageMultiplier() const { return m_globalDamageMultiplier; }
    virtual void setAccurate(bool accurate) { m_accurate = accurate; }
    virtual void calculateVisualHitNormal(const vector3& normal, const vector3& direction, vector3& out) const;
    // The shooter while it lives, the ship of a shooting subsystem, every dust cloud.
    virtual bool ShouldIgnore(Ent* object);

    // The fire's depth in front of the camera (its eye, the direction it looks in) times its
    // type's distance scale, never below 0.
    void computeDscl(const vector3& eye, const vector3& forward);

    Ent* getOwner() const { return m_pOwner.getEntPtr(); }
    const EntID& getOwnerID() const { return m_pOwner; }
    void setOwner(Ent* owner, int32_t weaponIndex);
    // The shooter when it is a ship, the ship of a shooting subsystem, else null.
    Ship* getOwnerShip() const;
    const WeaponStatic* getWeaponStatic() const { return m_weaponStatic; }
    // The fire type's effects, sounds and scar kind (its .wf record); null when the type has none.
    const WeaponFireStatic* getFireStatic() const;
    const std::string& getWeaponName() const { return m_weaponName; }
    bool getAccurate() const { return m_accurate; }
    float getExpireTime() const { return m_expireTime; }
    void setExpireTime(float seconds) { m_expireTime = seconds; }
    int32_t getWeaponOwnerID() const { return m_weaponOwnerID; }
    void setGlobalDamageMultiplier(float value) { m_globalDamageMultiplier = value; }
    // The view's drawn effect of the fire (its index in the fire's effect container, 0: none): set
    // once, when the effects' hooks make it; never saved and never read by the simulation.
    uint32_t getEffect() const { return m_effect; }
    void setEffect(uint32_t effect) { m_effect = effect; }
    float getGlobalDamageMultiplier() const { return m_globalDamageMultiplier; }

    // The saved members, in the record's order.
    std::string m_weaponName;
    int32_t m_type = WFT_Bullet;
    int32_t m_playerIndex = -1;
    EntID m_pOwner;
    int32_t m_weaponOwnerID = -1;
    bool m_accurate = true;
    float m_expireTime = 0.0f;
    float m_globalDamageMultiplier = 1.0f;

protected:
    // Bound at initialize and found again from the name after a load.
    const WeaponStatic* m_weaponStatic = nullptr;
    uint32_t m_effect = 0;
};

// Offers a hit to the view's battle scars: the hit object, its ship and the ship's other
// subsystems, scarred along the third axis of the fire's (or missile's) coordinate system with the
// fire type's scar kind (the default kind without a type).
void wfLeaveScar(Ent* object, const WeaponFireStatic* fireType, const matrix3& coordSys, const vector3& position,
                 const vector3& normal, float total);
// Whether wfSpawnWeaponFire makes fire of this type; when not (a missile, a mine, an unknown type)
// it is reported naming the type and weapon.
bool wfFireTypeSpawnable(int32_t fireType, const WeaponStatic* type);
