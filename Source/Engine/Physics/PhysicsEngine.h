// Stand-in of the physics engine: steps the registered bodies in registration order, then lets
// their objects follow (bounding volumes and proxies). The physics issue replaces it.
#pragma once

#include <cstddef>
#include <vector>

#include "Source/Engine/SaveGameData.h"

class RigidBody;

class PhysicsEngine {
public:
    static PhysicsEngine* i();

    void solve(float dt);
    void addBody(RigidBody* body);
    void removeBody(RigidBody* body);
    size_t bodyCount() const { return m_bodies.size(); }

    // Before a save: every body that is not registered for saving is (none are saved yet).
    static void AddMissingSaveObjects() {}
    // The "PhysicsEngine" entry of the game start-up list.
    static bool startup();
    static bool shutdown();
    static bool saveStatics(SaveGameData* data, SaveType type);
    static bool restoreStatics(SaveGameData* data);

private:
    std::vector<RigidBody*> m_bodies;
};
