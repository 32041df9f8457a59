// The rigid-body object's body: made with the object and given to the physics engine, taken out
// and deleted with it; its transform, read and set, the orientation matrix kept once a universe
// frame, the random spin, and being carried by another object. Both editions'.
#include "Source/Engine/EntRigidBody.h"

#include "Source/Engine/Physics/PhysicsEngine.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Universe.h"

EntRigidBody::EntRigidBody(EntType type, const char* name, bool saveable) : Ent(type, name, saveable)
{
    // The saveable flag goes to the object and its body alike, so the two agree on whether they
    // belong in a save.
    m_rigidBody = new RigidBody(name, saveable);
    PhysicsEngine::i()->addPhysicsObject(m_rigidBody);
}

// The saved body is restored by the save system and linked through "m_rigidBody".
EntRigidBody::EntRigidBody(EntType type, SaveGameData* data) : Ent(type, data) {}

// After RemoveFromSimulation this finds no body and does nothing, so the body is deleted once
// whichever path comes first.
EntRigidBody::~EntRigidBody() { RemoveAllSimData(); }

void EntRigidBody::RemoveAllSimData()
{
    if (m_rigidBody == nullptr)
        return;
    // The engine may already be gone when objects are torn down late, so a null result is accepted
    // and the body is still deleted. It is unregistered first so that the engine is not left with
    // a pointer to freed memory.
    if (PhysicsEngine* engine = PhysicsEngine::current())
        engine->removePhysicsObject(m_rigidBody);
    delete m_rigidBody;
    // The accessors below test this pointer and fall back to identity or zero, so an object that
    // has left the simulation can still be asked.
    m_rigidBody = nullptr;
}

void EntRigidBody::RemoveFromSimulation()
{
    RemoveAllSimData();
    Ent::RemoveFromSimulation();
}

bool EntRigidBody::s_cacheFillsHeld = false;

matrix3 EntRigidBody::getCoordSys() const
{
    const bool cached = universe != nullptr && static_cast<int32_t>(universe->m_frameCount) == cacheFrame;
    if (cached)
        return cachedCoordSys;
    const matrix3 fresh = physCoordSysFromQuat(getCoordSysQuat());
    // A held fill leaves both the matrix and its frame number alone. The caller still gets the
    // fresh result, and the next reader computes its own.
    if (!s_cacheFillsHeld) {
        cachedCoordSys = fresh;
        if (universe != nullptr)
            cacheFrame = static_cast<int32_t>(universe->m_frameCount);
    }
    return fresh;
}

// Read straight from the body, so it can be newer than getCoordSys when the body has turned since
// the matrix was kept this frame.
quat EntRigidBody::getCoordSysQuat() const
{
    return m_rigidBody != nullptr ? m_rigidBody->getOrientation() : quat::identity;
}

vector3 EntRigidBody::getOldPosition() const
{
    return m_rigidBody != nullptr ? m_rigidBody->previous().position : vector3::zero;
}

quat EntRigidBody::getOldCoordSysQuat() const
{
    return m_rigidBody != nullptr ? m_rigidBody->previous().orientation : quat::identity;
}

vector3 EntRigidBody::getOldVelocity() const
{
    return m_rigidBody != nullptr ? m_rigidBody->previous().velocity : vector3::zero;
}

vector3 EntRigidBody::getOldAngularVelocity() const
{
    return m_rigidBody != nullptr ? m_rigidBody->previous().angularVelocity : vector3::zero;
}

// Setting a place or an orientation also calls jumpedPosition, even without a body; the velocity
// setters do not.
void EntRigidBody::setPosition(const vector3& position)
{
    if (m_rigidBody != nullptr)
        m_rigidBody->setPosition(position);
    jumpedPosition();
}

void EntRigidBody::setCoordSys(const quat& orientation)
{
    // Without this, getCoordSys would return the matrix from before the change until the universe
    // frame advances.
    invalidateOrientationCache();
    if (m_rigidBody != nullptr)
        m_rigidBody->setOrientation(orientation);
    jumpedPosition();
}

void EntRigidBody::setCoordSys(const matrix3& orientation)
{
    invalidateOrientationCache();
    if (m_rigidBody != nullptr)
        m_rigidBody->setOrientation(orientation);
    jumpedPosition();
}

void EntRigidBody::setTransform(const vector3& position, const matrix3& orientation)
{
    if (m_rigidBody != nullptr)
        m_rigidBody->setPosition(position);
    invalidateOrientationCache();
    if (m_rigidBody != nullptr)
        m_rigidBody->setOrientation(orientation);
    jumpedPosition();
}

void EntRigidBody::setVelocity(const vector3& velocity)
{
    if (m_rigidBody != nullptr)
        m_rigidBody->setVelocity(velocity);
}

void EntRigidBody::setAngularVelocity(const vector3& velocity)
{
    if (m_rigidBody != nullptr)
        m_rigidBody->setAngularVelocity(velocity);
}

void EntRigidBody::setRandomAngularVelocity(float maxSpeed)
{
    RandomStream& stream = randomStreams->m_diceyEnt;
    // The four draws are separate statements because C++ leaves the evaluation order of function
    // arguments open. Changing their number or order shifts what later users of this stream
    // receive.
    const float ux = randomUnit(stream.hashRandom());
    const float uy = randomUnit(stream.hashRandom());
    const float uz = randomUnit(stream.hashRandom());
    const float us = randomUnit(stream.hashRandom());
    vector3 direction(2.0f * ux - 1.0f, 2.0f * uy - 1.0f, 2.0f * uz - 1.0f);
    // Draws of 0.5 on all three axes give a zero vector, which has no direction to normalise, so
    // the z axis is used instead.
    if (direction.lengthSquared() == 0.0f)
        direction = vector3(0.0f, 0.0f, 1.0f);
    else
        direction.normalize();
    // The fourth draw scales the speed: 0.25 with a maxSpeed of 2 spins at 0.5.
    setAngularVelocity(direction * (us * maxSpeed));
}

bool EntRigidBody::isMoving() const
{
    // The body is switched off while latched, so it cannot tell whether the carrier moves; a
    // latched object therefore counts as moving.
    if (m_bLatched)
        return true;
    return m_rigidBody != nullptr && m_rigidBody->hasMoved();
}

bool EntRigidBody::isRotating() const { return m_rigidBody != nullptr && m_rigidBody->hasMoved(); }

void EntRigidBody::fullStop()
{
    if (m_rigidBody != nullptr)
        m_rigidBody->stop();
}

void EntRigidBody::addForce(const vector3& force)
{
    if (m_rigidBody != nullptr)
        m_rigidBody->addForce(force);
}

// May be called again while latched: the new target simply replaces the old one.
void EntRigidBody::setLatched(const EntID& target)
{
    m_latchedObjectID = target;
    invalidateOrientationCache();
    if (m_rigidBody != nullptr)
        m_rigidBody->m_simulationEnabled = false;
    m_bLatched = true;
}

void EntRigidBody::unSetLatched()
{
    // Leaving early matters: an object that was not latched may have its body switched off for
    // another reason, and this must not switch it on.
    if (!m_bLatched)
        return;
    m_latchedObjectID = EntID();
    invalidateOrientationCache();
    if (m_rigidBody != nullptr)
        m_rigidBody->m_simulationEnabled = true;
    m_bLatched = false;
}
