// A ship's build queue. Stand-in: the calls the ship makes; the players issue completes it in place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/StandIn.h"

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
    explicit BuildQueue(Ship* ship) : m_ship(ship) { StandIn::record("BuildQueue::BuildQueue"); }
    virtual ~BuildQueue() = default;
    void update(float dt) { StandIn::record("BuildQueue::update"); }
    // Cancels every queued job and reports them to the previous owner.
    void changePlayerOwner(Player*) { StandIn::record("BuildQueue::changePlayerOwner"); }
    // Fits a subsystem of the type at once, unpaid, on the first free hardpoint of the ship that
    // takes it; false when none does. (The queue holds no jobs yet, so no hardpoint is kept for
    // one.)
    bool instantlyBuildSubSystem(uint32_t subSystemId);

private:
    Ship* m_ship;
};
