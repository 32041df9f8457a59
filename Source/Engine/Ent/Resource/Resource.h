// Resources: asteroids and salvage, and the dust clouds and nebulae built on them. Stand-in: the
// tick hook (false when the object is to die); the resource issue completes them.
#pragma once

#include <string>
#include <vector>

#include "Source/Engine/EntWithMesh.h"
#include "Source/Mathlib/vector4.h"

class Resource : public EntWithMesh {
public:
    Resource(EntType type, const char* typeName) : EntWithMesh(type, typeName, nullptr, true) {}
    bool update(float dt) override;
};

class Asteroid : public Resource {
public:
    explicit Asteroid(const char* typeName) : Resource(EntType::Asteroid, typeName) {}
    const char* saveToken() const override { return "Asteroid"; }
};

class Salvage : public Resource {
public:
    explicit Salvage(const char* typeName) : Resource(EntType::Salvage, typeName) {}
    const char* saveToken() const override { return "Salvage"; }
};

// The arguments of one spawn of a resource object. Stand-in: the spawns are recorded in order
// (and no object is made) until the resource issue makes and files the objects.
// stand-in: qv_players
struct ResourceSpawnCall {
    std::string function;  // "SpawnAsteroid", "SpawnSalvage" or "DustCloud::Spawn"
    std::string name;      // the dust cloud's own name text; empty for the others
    std::string type;
    vector3 position;
    vector3 velocity;
    matrix3 orientation = matrix3::ident;
    vector3 angles;
    vector4 colour;
    float angle = 0.0f;
    float size = 0.0f;
    int32_t amount = 0;
    bool flag1 = false;
    bool flag2 = false;
};
// The recorded spawns, oldest first; tests clear it.
std::vector<ResourceSpawnCall>& resourceSpawnCalls();
// Records a spawn of a dust cloud or nebula (function, name, type, position, velocity, colour, the
// two numbers, amount, flags) and reports it.
void recordCloudSpawn(const char* function, const char* name, const char* type, const vector3& position,
                      const vector3& velocity, const vector4& colour, float angle, float size, int32_t amount,
                      bool flag1, bool flag2);

Asteroid* SpawnAsteroid(const char* type, const vector3& position, const vector3& velocity, const matrix3& orientation,
                        const vector3& angles, int32_t amount, bool flag1, bool flag2);
// Make and file (awake) an asteroid or salvage of the type, turning at a random rate (four draws
// from stream 7), and record the spawn; null when the type has no static data.
Asteroid* SpawnAsteroidRandomRotationSpeed(const char* type, const vector3& position, const vector3& velocity,
                                           const matrix3& orientation, int32_t amount, bool flag1, bool flag2);
Salvage* SpawnSalvageRandomRotationSpeed(const char* type, const vector3& position, const vector3& velocity,
                                         const matrix3& orientation, int32_t amount, bool flag);
// The largest rotation speed of a spawned resource (radians per second).
constexpr float kResourceMaxRotationSpeed = 0.1f;
Salvage* SpawnSalvage(const char* type, const vector3& position, const vector3& velocity, const matrix3& orientation,
                      const vector3& angles, int32_t amount, bool flag1, bool flag2);
