// A ship type's custom command. Stand-in: the calls the ship makes; the commands issue completes it in place.
#pragma once

#include <cstdint>

#include "Source/Engine/StandIn.h"

class EntID;

class CustomCommandManager {
public:
    explicit CustomCommandManager(const EntID& ship) {}
    virtual ~CustomCommandManager() = default;
    void update(float dt) { StandIn::record("CustomCommandManager::update"); }
};
