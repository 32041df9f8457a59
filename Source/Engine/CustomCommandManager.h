// A ship type's custom command. Stand-in: the calls the ship makes; the commands issue completes it in place.
#pragma once

#include <cstdint>

#include "Source/Engine/StandIn.h"

#include <string>

class EntID;

// The custom-command record of a ship type: its name, three flags, five values, five names, one
// more value and its display index (0 to 31).
class CustomCommandManagerStatic {
public:
    virtual ~CustomCommandManagerStatic() = default;
    std::wstring m_name;
    bool m_flags[3] = {};
    float m_values[5] = {};
    std::string m_names[5];
    float m_value = 0.0f;
    int32_t m_index = 0;
};

// stand-in: qv_orders
class CustomCommandManager {
public:
    explicit CustomCommandManager(const EntID& ship) { StandIn::record("CustomCommandManager::CustomCommandManager"); }
    bool customCommandActive() const { return false; }
    bool canActivateCustomCommand() const { return false; }
    bool canShutDownCustomCommand() const { return false; }
    float getCooldownPercent() const { return 0.0f; }
    virtual ~CustomCommandManager() = default;
    void update(float dt) { StandIn::record("CustomCommandManager::update"); }
};
