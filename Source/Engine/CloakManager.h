// A cloaking ship's cloak: while it is on, the ship (or every own and allied object within the
// type's radius) is hidden from the other players, and a usage value climbs towards the type's
// capacity, where the cloak fails; off, the usage falls back. The cloak counts as on exactly when
// the ship's mesh animation state DefenseFieldActivate is set, the same state a defense field uses
// (a type with both sees one as the other). Saved with its ship. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/EntID.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Saveable.h"

class Ship;

// The cloak record of a ship type: the ability's seven values in their argument order.
class CloakStatic {
public:
    virtual ~CloakStatic() = default;
    float m_values[7] = {};

    // Strength given to the hidden objects.
    float strength() const { return m_values[0]; }
    // Above 0: every own and allied object within it is cloaked; else the ship alone.
    float radius() const { return m_values[1]; }
    // Usage at which the cloak fails.
    float capacity() const { return m_values[2]; }
    // Usage gained per tick while on, and lost per tick while off (before the DOT multiplier).
    float usageRate() const { return m_values[3]; }
    float recoveryRate() const { return m_values[5]; }
    // Usage added at once when the cloak goes on.
    float activationCost() const { return m_values[4]; }
    // The cloak goes on only when capacity - usage is at least this.
    float activationMargin() const { return m_values[6]; }
};

class CloakManager : public SaveObject {
public:
    explicit CloakManager(const EntID& ship);
    // The restore constructor: no ship, usage 0.
    explicit CloakManager(SaveGameData* data);
    // Switches the cloak off first.
    ~CloakManager() override;

    // The owner type's cloak record; null without a live ship.
    const CloakStatic* getStatic() const;
    bool cloakingActive() const;
    bool canActivateCloaking() const;
    // Whether the cloak is on and may be switched off (a cloak that is on always may).
    bool canShutDownCloaking() const { return cloakingActive(); }
    // The cloak order's switch.
    void activateCloaking();
    void shutDownCloaking();
    // Per tick from the ship.
    void update(float dt);
    // The fog of war's cloaking pass of the owner: cloaks the ship, or the own and allied objects
    // around it, for the owner while the cloak is on.
    void applyCloakEffect();

    // The interface's values: seconds until the cloak may go on again (-1 while on or without a
    // ship; 0 or less once it may), the seconds a full margin takes, and usage / capacity.
    float getTimeToActivate() const;
    float getMaxTimeToActivate() const;
    float getCloakingUsage() const;

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override {}
    const char* saveToken() const override { return "CloakManager"; }
    bool isDeterministic() const override { return true; }

    EntID m_owner;
    float m_usage = 0.0f;

private:
    Ship* ship() const;
    // The recovery per second (R of the interface's values); 0 without a ship or data.
    float recoveryPerSecond() const;

    static const SaveData s_rows[2];
};
