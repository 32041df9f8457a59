// A ship's build queue. Stand-in: the calls the ship makes; the players issue completes it in place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/StandIn.h"

#include <string>
#include <vector>

class Player;
class Ship;

// The build record of a ship type that can build: the families it builds and those its build menu
// shows, by name.
// stand-in: qv_players
class BuildQueueStatic {
public:
    virtual ~BuildQueueStatic() = default;
    void addBuildableFamily(const std::string& name) { m_buildableFamilies.push_back(name); }
    void addBuildableDisplayFamily(const std::string& name) { m_displayFamilies.push_back(name); }
    std::vector<std::string> m_buildableFamilies;
    std::vector<std::string> m_displayFamilies;
};

// stand-in: qv_players
class BuildQueue {
public:
    explicit BuildQueue(Ship* ship) { StandIn::record("BuildQueue::BuildQueue"); }
    virtual ~BuildQueue() = default;
    void update(float dt) { StandIn::record("BuildQueue::update"); }
    // Cancels every queued job and reports them to the previous owner.
    void changePlayerOwner(Player*) { StandIn::record("BuildQueue::changePlayerOwner"); }
    bool instantlyBuildSubSystem(uint32_t) { return false; }
};
