// A cloaking ship's cloak. Stand-in: the calls the ship makes; the weapons and abilities issue completes it in place.
#pragma once

#include <cstdint>

#include "Source/Engine/StandIn.h"

class EntID;

// The cloak record of a ship type (its seven values in the ability's argument order).
class CloakStatic {
public:
    virtual ~CloakStatic() = default;
    float m_values[7] = {};
};

// stand-in: qv_weapons
class CloakManager {
public:
    explicit CloakManager(const EntID& ship) { StandIn::record("CloakManager::CloakManager"); }
    bool canActivateCloaking() const { return false; }
    float getTimeToActivate() const { return 0.0f; }
    float getMaxTimeToActivate() const { return 0.0f; }
    float m_usage = 0.0f;
    virtual ~CloakManager() = default;
    void update(float dt) { StandIn::record("CloakManager::update"); }
    // Whether the cloak is on: the abilities issue's switch drives it; until then it stays as set.
    bool cloakingActive() const { return m_cloakingActive; }
    bool m_cloakingActive = false;
    // The cloak order's switch.
    void activateCloaking() { StandIn::record("CloakManager::activateCloaking"); }
    void shutDownCloaking() { StandIn::record("CloakManager::shutDownCloaking"); }
    // Cloaks the ship and its subsystems for every player (cloakByPlayer) while cloaking is on.
    void applyCloakEffect() { StandIn::record("CloakManager::applyCloakEffect"); }
};
