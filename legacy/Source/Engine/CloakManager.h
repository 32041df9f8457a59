// A legacy ship's cloak. While it is on, the ship (or, with a radius, every own and allied ship and
// subsystem around it) is hidden from the other players and a usage value climbs by the type's use
// per tick, scaled by the ship's CLOAKINGTIME multiplier; at the capacity the cloak fails. Off, the
// usage falls back by the recovery per tick over the same multiplier. The cloak is on exactly while
// the ship's animation state is DefenseFieldActivate. Saved with its ship; game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/EntID.h"
#include "Source/Engine/Saveable.h"

class CloakStatic;
class Ship;

class CloakManager : public SaveObject {
public:
    explicit CloakManager(const EntID& ship);
    // The restore constructor: no ship, usage 0.
    explicit CloakManager(SaveGameData* data);

    // The ship type's cloak record; null without a live ship or one.
    const CloakStatic* getStatic() const;
    bool cloakingActive() const;
    // Off, and at least the minimum headroom left below the capacity.
    bool canActivateCloaking() const;
    bool canShutDownCloaking() const { return cloakingActive(); }
    // The cloak order's switch: the activation cost is paid at once.
    void activateCloaking();
    // Status 2 when the usage has reached the capacity, else 1 (switched off).
    void shutDownCloaking();
    // Per tick from the ship (the step's length is not used: the figures are per tick).
    void update(float dt);
    // The fog of war's cloaking pass of the owner.
    void applyCloakEffect();
    // Usage over capacity (0 without data).
    float getCloakingUsage() const;

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override {}
    const char* saveToken() const override { return "CloakManager"; }
    bool isDeterministic() const override { return true; }

    EntID m_owner;
    float m_usage = 0.0f;

private:
    Ship* ship() const;
    void publish(int32_t status) const;
};
