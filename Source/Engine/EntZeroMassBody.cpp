/*
 * Passes an object's placement and motion on to one ZeroMassBody registered with the physics
 * engine. Getters read the body's current or previous state and give zero or identity when there
 * is no body. Setters that place or turn the object also call jumpedPosition, while movement the
 * body makes by itself is picked up in update through changedPosition. All teardown goes through
 * RemoveAllSimData.
 */
#include "Source/Engine/EntZeroMassBody.h"

#include "Source/Engine/Physics/PhysicsEngine.h"
#include "Source/Engine/Physics/ZeroMassBody.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"

// The array bound is repeated in the class declaration, so another saved field needs both changed.
constexpr SaveData EntZeroMassBody::s_rows[1] = {
    SaveRow::Pointer<ZeroMassBody>("m_zeroMassBody", QV_SAVE_OFFSET(EntZeroMassBody, m_zeroMassBody), 1, SDF_Determ),
};

EntZeroMassBody::EntZeroMassBody(EntType type, const char* name, bool saveable) : Ent(type, name, saveable)
{
    m_zeroMassBody = new ZeroMassBody(saveable);
    if (m_zeroMassBody != nullptr) {
        // The body gets its position before the engine learns of it.
        m_zeroMassBody->setPosition(vector3::zero);
        PhysicsEngine::i()->addPhysicsObject(m_zeroMassBody);
    }
    jumpedPosition();
}

// The body stays null, from the member's initialiser, until restore reads it.
EntZeroMassBody::EntZeroMassBody(EntType type, SaveGameData* data) : Ent(type, data) {}

EntZeroMassBody::~EntZeroMassBody() { RemoveAllSimData(); }

bool EntZeroMassBody::save(SaveGameData* data, SaveType type)
{
    // Own chunk first, then Ent's; restore reads in the same order, and a failure in the first
    // skips the second.
    return SaveTable::saveOf<EntZeroMassBody::s_rows>(data, *this, "EntZeroMassBody", this, type) && Ent::save(data, type);
}

bool EntZeroMassBody::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "EntZeroMassBody", this, s_rows) && Ent::restore(data);
}

void EntZeroMassBody::RemoveAllSimData()
{
    if (m_zeroMassBody == nullptr)
        return;
    // The body is unregistered before it is deleted, so the engine keeps no dangling pointer. With
    // no current engine it is still deleted.
    if (PhysicsEngine* engine = PhysicsEngine::current())
        engine->removePhysicsObject(m_zeroMassBody);
    delete m_zeroMassBody;
    // Makes a second call, such as the destructor's after RemoveFromSimulation, return at once.
    m_zeroMassBody = nullptr;
}

void EntZeroMassBody::RemoveFromSimulation()
{
    RemoveAllSimData();
    Ent::RemoveFromSimulation();
}

bool EntZeroMassBody::update(float)
{
    // Without a body both velocities read as zero, so nothing happens.
    if (isMoving() || isRotating())
        changedPosition();
    return false;
}

vector3 EntZeroMassBody::getPosition() const
{
    return m_zeroMassBody != nullptr ? m_zeroMassBody->current().position : vector3::zero;
}

vector3 EntZeroMassBody::getVelocity() const
{
    return m_zeroMassBody != nullptr ? m_zeroMassBody->current().velocity : vector3::zero;
}

vector3 EntZeroMassBody::getAngularVelocity() const
{
    return m_zeroMassBody != nullptr ? m_zeroMassBody->current().angularVelocity : vector3::zero;
}

quat EntZeroMassBody::getCoordSysQuat() const
{
    return m_zeroMassBody != nullptr ? m_zeroMassBody->current().orientation : quat::identity;
}

vector3 EntZeroMassBody::getOldPosition() const
{
    return m_zeroMassBody != nullptr ? m_zeroMassBody->previous().position : vector3::zero;
}

vector3 EntZeroMassBody::getOldVelocity() const
{
    return m_zeroMassBody != nullptr ? m_zeroMassBody->previous().velocity : vector3::zero;
}

vector3 EntZeroMassBody::getOldAngularVelocity() const
{
    return m_zeroMassBody != nullptr ? m_zeroMassBody->previous().angularVelocity : vector3::zero;
}

quat EntZeroMassBody::getOldCoordSysQuat() const
{
    return m_zeroMassBody != nullptr ? m_zeroMassBody->previous().orientation : quat::identity;
}

void EntZeroMassBody::setPosition(const vector3& position)
{
    if (m_zeroMassBody != nullptr)
        m_zeroMassBody->setPosition(position);
    jumpedPosition();
}

void EntZeroMassBody::setTransform(const vector3& position, const matrix3& orientation)
{
    if (m_zeroMassBody != nullptr) {
        m_zeroMassBody->setPosition(position);
        m_zeroMassBody->setOrientation(orientation);
    }
    // Called once, after position and orientation are both in place.
    jumpedPosition();
}

void EntZeroMassBody::setCoordSys(const quat& orientation)
{
    if (m_zeroMassBody != nullptr)
        m_zeroMassBody->setOrientation(orientation);
    jumpedPosition();
}

void EntZeroMassBody::setCoordSys(const matrix3& orientation)
{
    if (m_zeroMassBody != nullptr)
        m_zeroMassBody->setOrientation(orientation);
    jumpedPosition();
}

void EntZeroMassBody::setVelocity(const vector3& velocity)
{
    // No jump here: the object has not moved yet, and update follows it from now on.
    if (m_zeroMassBody != nullptr)
        m_zeroMassBody->setVelocity(velocity);
}

void EntZeroMassBody::setAngularVelocity(const vector3& velocity)
{
    if (m_zeroMassBody != nullptr)
        m_zeroMassBody->setAngularVelocity(velocity);
}
