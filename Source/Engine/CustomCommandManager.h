// A ship type's custom command. Stand-in: the calls the ship makes; the commands issue completes it in place.
#pragma once

#include <cstdint>

#include "Source/Engine/StandIn.h"

class EntID;

class CustomCommandManager {
public:
    bool customCommandActive() const { return false; }
    bool canActivateCustomCommand() const { return false; }
    bool canShutDownCustomCommand() const { return false; }
    float getCooldownPercent() const { return 0.0f; }
    explicit CustomCommandManager(const EntID& ship) {}
    virtual ~CustomCommandManager() = default;
    void update(float dt) { StandIn::record("CustomCommandManager::update"); }
};
