// Weapon fire: bullets, instant hits and sphere bursts. Stand-in: the tick hooks (an update that
// may remove the object from the universe, its own hit test), its kind, owner's player index and
// death kind; the weapons issue completes it. The damage log and the fire-event records are
// complete here.
#pragma once

#include <string>

#include "Source/Engine/EntID.h"
#include "Source/Engine/EntZeroMassBody.h"

class WeaponFire : public EntZeroMassBody {
public:
    WeaponFire(const char* typeName, int32_t type, int32_t playerIndex);
    explicit WeaponFire(SaveGameData* data);

    // True when the object has removed itself from the universe's lists during the call.
    bool update(float dt) override;
    // The fire's own hit test, after the collision pass.
    virtual void PerformCollisionDetection();
    // Its near-plane-of-interest scale for drawing, each drawn frame while it is visible.
    void computeDscl();
    // The death kind of the fire's type ("deathtype", "cannon" by default).
    const char* getDeathType() const { return m_deathType.c_str(); }
    void setDeathType(const char* name) { m_deathType = name; }

    const char* saveToken() const override { return "WeaponFire"; }

    // The damage log: while on, damage dealt per object is accumulated (at most 32 objects), so
    // that one instant hit does not damage an object twice. Off by default.
    static void configDamageLog(bool on);
    static void addDamageLog(Ent* ent, float amount);
    static float findDamageLog(Ent* ent);
    static bool damageLogOn();

    int32_t m_type;
    int32_t m_playerIndex;

protected:
    std::string m_deathType = "cannon";
};

// A mission script's watch for one object shooting another with a named weapon type.
class WeaponFireEvent : public SaveObject {
public:
    WeaponFireEvent(const EntID& firing, const EntID& beingShot, const char* weaponName);
    explicit WeaponFireEvent(SaveGameData* data);

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData*) override {}
    const char* saveToken() const override { return "WeaponFireEvent"; }
    bool isDeterministic() const override { return true; }

    EntID m_entFiring;
    EntID m_entBeingShot;
    std::string m_weaponName;
    bool m_eventTriggered = false;
};
