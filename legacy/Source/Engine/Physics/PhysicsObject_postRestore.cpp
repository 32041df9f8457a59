// The legacy physics family's post-restores, without a container: a body binds its current and
// previous state to its two records by its buffer flag; the rest do nothing.
#include "Source/Engine/Physics/PhysicsEngine.h"
#include "Source/Engine/Physics/PhysicsObject.h"
#include "Source/Engine/Physics/PointMass.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/Physics/RigidBodyController.h"
#include "Source/Engine/Physics/ZeroMassBody.h"

void PhysicsObject::postRestore() {}

void RigidBody::postRestore()
{
    PhysicsObject::postRestore();
    PointStates();
}

void ZeroMassBody::postRestore()
{
    PhysicsObject::postRestore();
    PointStates();
}

void PointMass::postRestore()
{
    PhysicsObject::postRestore();
    PointStates();
}

void RigidBodyController::postRestore() {}

void PhysicsEngine::postRestore() {}
