// A missile's end, the same in both editions: its life counted down (a missile without missile
// data dies as any mesh object does), and its controller let go of when it is deleted or leaves
// the simulation, with the boarding effect switched off.
#include "Source/Engine/Missile.h"

#include "Source/Engine/MissileStatic.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/SimHooks/Effects.h"

Missile::~Missile()
{
    releaseController();
}

bool Missile::updateTimeOfDeath(float dt)
{
    if (isDead() || getMissileStatic() == nullptr)
        return EntWithMesh::updateTimeOfDeath(dt);
    m_expireTime -= dt;
    return m_expireTime > 0.0f;
}

void Missile::RemoveFromSimulation()
{
    SimHooks::effects().boarding(this, nullptr, false);
    releaseController();
    EntWithMesh::RemoveFromSimulation();
}

void Missile::releaseController()
{
    if (m_Controller == nullptr)
        return;
    if (m_rigidBody != nullptr)
        m_rigidBody->removeController(m_Controller);
    delete m_Controller;
    m_Controller = nullptr;
}
