#include "Source/Engine/EntRigidBody.h"

#include "Source/Engine/Physics/PhysicsEngine.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/SaveGameData.h"

namespace {

RigidBody* MakeBody(EntType type, Ent* owner)
{
    if (type == EntType::WeaponFire)
        return new ZeroMassBody(owner);
    return new RigidBody(owner);
}

}  // namespace

struct EntRigidBodySaveAccess {
    static bool SaveBody(void* member, SaveGameData* data, SaveType)
    {
        const RigidBody* body = *static_cast<RigidBody**>(member);
        SaveStream* s = data->getStream();
        s->Write(body->m_position);
        s->Write(body->m_oldPosition);
        for (float f : body->m_orientation.m)
            s->Write(f);
        s->Write(body->m_velocity);
        s->Write(body->m_angularVelocity);
        return true;
    }
    static bool LoadBody(void* member, SaveGameData* data)
    {
        RigidBody* body = *static_cast<RigidBody**>(member);
        SaveStream* s = data->getStream();
        s->Read(body->m_position);
        s->Read(body->m_oldPosition);
        for (float& f : body->m_orientation.m)
            s->Read(f);
        s->Read(body->m_velocity);
        s->Read(body->m_angularVelocity);
        return true;
    }
    static const SaveData rows[1];
};

const SaveData EntRigidBodySaveAccess::rows[1] = {
    SaveRow::Custom("m_body", QV_SAVE_OFFSET(EntRigidBody, m_body), &EntRigidBodySaveAccess::SaveBody,
                    &EntRigidBodySaveAccess::LoadBody, SDF_Determ),
};

EntRigidBody::EntRigidBody(EntType type, const char* name, bool saveable)
    : Ent(type, name, saveable), m_body(MakeBody(type, this))
{
    PhysicsEngine::i()->addBody(m_body);
}

EntRigidBody::EntRigidBody(EntType type, SaveGameData* data) : Ent(type, data), m_body(MakeBody(type, this))
{
    PhysicsEngine::i()->addBody(m_body);
}

EntRigidBody::~EntRigidBody()
{
    PhysicsEngine::i()->removeBody(m_body);
    delete m_body;
}

vector3 EntRigidBody::getPosition() const { return m_body->m_position; }
matrix3 EntRigidBody::getCoordSys() const { return m_body->m_orientation; }
quat EntRigidBody::getCoordSysQuat() const { return quat::FromMatrix3(m_body->m_orientation); }
vector3 EntRigidBody::getVelocity() const { return m_body->m_velocity; }
vector3 EntRigidBody::getAngularVelocity() const { return m_body->m_angularVelocity; }
vector3 EntRigidBody::getOldPosition() const { return m_body->m_oldPosition; }
quat EntRigidBody::getOldCoordSysQuat() const { return quat::FromMatrix3(m_body->m_oldOrientation); }
vector3 EntRigidBody::getOldVelocity() const { return m_body->m_oldVelocity; }
vector3 EntRigidBody::getOldAngularVelocity() const { return m_body->m_oldAngularVelocity; }

void EntRigidBody::setPosition(const vector3& position)
{
    m_body->m_position = position;
    m_body->m_oldPosition = position;
}

void EntRigidBody::setCoordSys(const quat& orientation) { orientation.ToMatrix3(m_body->m_orientation); }

void EntRigidBody::setCoordSys(const matrix3& orientation) { m_body->m_orientation = orientation; }

void EntRigidBody::setTransform(const vector3& position, const matrix3& orientation)
{
    setPosition(position);
    setCoordSys(orientation);
}

void EntRigidBody::setVelocity(const vector3& velocity) { m_body->m_velocity = velocity; }

void EntRigidBody::setAngularVelocity(const vector3& velocity) { m_body->m_angularVelocity = velocity; }

bool EntRigidBody::isMoving() const { return m_body->m_velocity != vector3::zero; }

bool EntRigidBody::isRotating() const { return m_body->m_angularVelocity != vector3::zero; }

void EntRigidBody::addForce(const vector3& force) { m_body->addForce(force); }

void EntRigidBody::RemoveFromSimulation()
{
    PhysicsEngine::i()->removeBody(m_body);
    Ent::RemoveFromSimulation();
}

bool EntRigidBody::save(SaveGameData* data, SaveType type)
{
    return data->saveChunksOf(*this, "EntRigidBody", this, EntRigidBodySaveAccess::rows, 1, type) &&
           Ent::save(data, type);
}

bool EntRigidBody::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "EntRigidBody", this, EntRigidBodySaveAccess::rows, 1) && Ent::restore(data);
}
