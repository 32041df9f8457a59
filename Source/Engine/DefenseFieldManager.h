// A ship's defense field. Stand-in: the calls the ship makes; the weapons and abilities issue completes it in place.
#pragma once

#include <cstdint>

#include "Source/Engine/StandIn.h"

#include <string>

class EntID;

// The defense-field record of a ship type: its flag, six values and the field's effect name.
class DefenseFieldManagerStatic {
public:
    virtual ~DefenseFieldManagerStatic() = default;
    bool m_enabled = false;
    float m_values[7] = {};
    std::string m_effectName;
};

// The defense-field-shield record of a ship type (a modifier applier's three values).
class DefenseFieldShieldStatic {
public:
    virtual ~DefenseFieldShieldStatic() = default;
    float m_values[3] = {};
};

// The shield a ship's defense field raises: the modifiers it gives the ship while the field is up.
// stand-in: qv_weapons
class DefenseFieldShield {
public:
    static void applyModifierEffects(uint32_t shipId) { StandIn::record("DefenseFieldShield::applyModifierEffects", shipId); }
};

// stand-in: qv_weapons
class DefenseFieldManager {
public:
    explicit DefenseFieldManager(const EntID& ship) { StandIn::record("DefenseFieldManager::DefenseFieldManager"); }
    // Whether the field is up: the abilities issue's switch drives it; until then it stays as set.
    bool fieldActive() const { return m_fieldActive; }
    // The defense-field order's switch (force: even before the shut-down minimum).
    void activateField() { StandIn::record("DefenseFieldManager::activateField"); }
    void shutDownField(bool force) { StandIn::record("DefenseFieldManager::shutDownField", force ? 1u : 0u); }
    bool canActivate() const { return false; }
    float getTimeToActivate() const { return 0.0f; }
    float getMaxTimeToActivate() const { return 0.0f; }
    float m_usage = 0.0f;
    bool m_fieldActive = false;
    virtual ~DefenseFieldManager() = default;
    void update(float dt) { StandIn::record("DefenseFieldManager::update"); }
};
