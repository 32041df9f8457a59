// A ship type's custom code. Stand-in: the calls the ship makes; the commands issue completes it in place.
#pragma once

#include <cstdint>

#include "Source/Engine/StandIn.h"

class EntID;

class CustomCodeManager {
public:
    explicit CustomCodeManager(const EntID& ship) {}
    virtual ~CustomCodeManager() = default;
    void onCreation() { StandIn::record("CustomCodeManager::onCreation"); }
    void onDeath() { StandIn::record("CustomCodeManager::onDeath"); }
};
