// The physics family's post-restores: the bodies point their state pointers at the records their
// buffer flag names; the base, the controllers and the engine have nothing left to do by then. The
// legacy edition's post-restore takes no container, so these are the one file it has its own of.
#include "Source/Engine/Physics/PhysicsEngine.h"
#include "Source/Engine/Physics/PhysicsObject.h"
#include "Source/Engine/Physics/PointMass.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/Physics/RigidBodyController.h"
#include "Source/Engine/Physics/ZeroMassBody.h"

void PhysicsObject::postRestore(SaveGameData*) {}

void RigidBody::postRestore(SaveGameData* data)
{
    PhysicsObject::postRestore(data);
    PointStates();
}

void ZeroMassBody::postRestore(SaveGameData* data)
{
    PhysicsObject::postRestore(data);
    PointStates();
}

void PointMass::postRestore(SaveGameData* data)
{
    PhysicsObject::postRestore(data);
    PointStates();
}

void RigidBodyController::postRestore(SaveGameData*) {}

void PhysicsEngine::postRestore(SaveGameData*) {}
