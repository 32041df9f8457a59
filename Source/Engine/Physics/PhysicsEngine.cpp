#include "Source/Engine/Physics/PhysicsEngine.h"

#include <algorithm>

#include "Source/Engine/Ent.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/StandIn.h"

PhysicsEngine* PhysicsEngine::i()
{
    static PhysicsEngine engine;
    return &engine;
}

bool PhysicsEngine::startup() { return StandIn::succeeds("PhysicsEngine::startup"); }

bool PhysicsEngine::shutdown()
{
    i()->m_bodies.clear();
    return StandIn::succeeds("PhysicsEngine::shutdown");
}

bool PhysicsEngine::saveStatics(SaveGameData*, SaveType) { return StandIn::succeeds("PhysicsEngine::saveStatics"); }

bool PhysicsEngine::restoreStatics(SaveGameData*) { return StandIn::succeeds("PhysicsEngine::restoreStatics"); }

void PhysicsEngine::addBody(RigidBody* body) { m_bodies.push_back(body); }

void PhysicsEngine::removeBody(RigidBody* body)
{
    const auto it = std::find(m_bodies.begin(), m_bodies.end(), body);
    if (it != m_bodies.end())
        m_bodies.erase(it);
}

void PhysicsEngine::solve(float dt)
{
    StandIn::record("PhysicsEngine::solve");
    for (size_t i = 0; i < m_bodies.size(); ++i) {
        RigidBody* body = m_bodies[i];
        if (body->step(dt))
            body->owner()->changedPosition();
    }
}
