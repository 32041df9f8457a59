// A ship type's custom code. Stand-in: the calls the ship makes; the commands issue completes it in place.
#pragma once

#include <cstdint>

#include "Source/Engine/StandIn.h"

#include <string>

class EntID;

// The custom-code record of a ship type: string 0 the script file it loads when a level loads,
// strings 1 to 5 the script functions it calls, and the update interval in seconds.
class CustomCodeManagerStatic {
public:
    virtual ~CustomCodeManagerStatic() = default;
    // Loads the custom-code scripts of every ship type in play once a level has loaded.
    static void postLevelLoaded();
    std::string m_strings[6];
    float m_updateInterval = 0.0f;
};

// stand-in: qv_orders
class CustomCodeManager {
public:
    explicit CustomCodeManager(const EntID& ship) { StandIn::record("CustomCodeManager::CustomCodeManager"); }
    virtual ~CustomCodeManager() = default;
    void onCreation() { StandIn::record("CustomCodeManager::onCreation"); }
    void onDeath() { StandIn::record("CustomCodeManager::onDeath"); }
};
