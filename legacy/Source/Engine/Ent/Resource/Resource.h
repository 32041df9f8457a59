// The legacy salvage as far as a dying ship spawns it: the spawn's arguments kept in order, no
// object made yet. Resources, asteroids and salvage come with the legacy environment. Game thread
// only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"

class Salvage;

// The arguments of one spawn of an environment object, in the order of the calls.
struct ResourceSpawnCall {
    std::string function;  // "SpawnSalvage" or "DustCloud::Spawn"
    std::string name;      // the dust cloud's group name; empty for salvage
    std::string type;
    vector3 position;
    vector3 velocity;
    matrix3 orientation = matrix3::ident;
    vector3 angularVelocity;
    vector4 colour;
    float angle = 0.0f;
    float size = 0.0f;
    int32_t amount = 0;
    bool flag1 = false;
    bool flag2 = false;
};
// The spawns so far, oldest first; a fixture or test empties it.
// stand-in: qv_players_prevel
std::vector<ResourceSpawnCall>& resourceSpawnCalls();

// A salvage piece of the type at the transform and velocities holding `amount` whole resource
// units, or `amount` percent of the type's value with amountIsPercent. Kept as a spawn; none is
// made yet (null).
// stand-in: qv_players_prevel
Salvage* SpawnSalvage(const char* type, const vector3& position, const vector3& velocity, const matrix3& orientation,
                      const vector3& angularVelocity, int32_t amount, bool amountIsPercent, bool canBeToppedUp);
