// A ship's build queue. Stand-in: the calls the ship makes; the players issue completes it in place.
#pragma once

#include <cstdint>

#include "Source/Engine/StandIn.h"

class Player;
class Ship;

class BuildQueue {
public:
    explicit BuildQueue(Ship* ship) {}
    virtual ~BuildQueue() = default;
    void update(float dt) { StandIn::record("BuildQueue::update"); }
    // Cancels every queued job and reports them to the previous owner.
    void changePlayerOwner(Player*) { StandIn::record("BuildQueue::changePlayerOwner"); }
    bool instantlyBuildSubSystem(uint32_t) { return false; }
};
