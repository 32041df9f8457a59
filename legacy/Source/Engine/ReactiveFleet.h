// The legacy reactive fleet as far as a level reaches it: the reinforcement slots and the resource
// slots (asteroids only) its presentation chunk adds while a game is being set up. Comparing the
// player's fleet with the mission's reference fleet and acting on it comes with the legacy
// campaign's reactive fleet. Game thread only; nothing here is saved.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

class ResourceStatic;

struct ReactiveFleetSlot {
    std::string groupName;
    bool despawn = false;
    vector3 position;
    matrix3 orientation;
    int32_t player = 0;
    // The ship types the slot's reinforcements are chosen from, as the level names them.
    std::string types;
};

// A place for one asteroid.
struct ReactiveFleetResourceSlot {
    bool placed = false;
    vector3 position;
    matrix3 orientation;
    // Null when the level named a type that does not exist: such a slot never places anything.
    const ResourceStatic* asteroidType = nullptr;
};

// stand-in: qv_players_prevel
class ReactiveFleet {
public:
    // The "reactive fleet" entry of the game start-up list.
    static bool initialise();
    static bool shutdown();
    // Null outside a game.
    static ReactiveFleet* instance();

    // Ignored outside a game. Angles in degrees.
    static void addReactiveFleetSlot(const char* group, int32_t player, bool despawn, const vector3& position, float rx,
                                     float ry, float rz, const char* types);
    // Ignored outside a game. The angles are radians, used as they are.
    static void addReactiveFleetResourceSlot(const char* asteroidType, const vector3& position, float rx, float ry,
                                             float rz);

    const std::vector<std::unique_ptr<ReactiveFleetSlot>>& slots() const { return m_slots; }
    const std::vector<std::unique_ptr<ReactiveFleetResourceSlot>>& resourceSlots() const { return m_resourceSlots; }

private:
    float m_multiplierForExtraShips = 1.0f;
    float m_multiplierForExtraRU = 1.0f;
    std::vector<std::unique_ptr<ReactiveFleetSlot>> m_slots;
    std::vector<std::unique_ptr<ReactiveFleetResourceSlot>> m_resourceSlots;
};
