// Stand-in of the physics bodies: the kinematic state that an object's getters read, stepped by the
// physics engine stand-in (constant velocity plus the forces added since the last step, taken as
// accelerations; a turn by angular velocity × dt about the body's own axes). The physics issue
// replaces it with the real bodies, flight controllers and solver.
#pragma once

#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

class Ent;

class RigidBody {
public:
    explicit RigidBody(Ent* owner) : m_owner(owner) {}
    virtual ~RigidBody() = default;

    // One step: old values kept, velocity changed by the forces, position and orientation moved.
    // True when the body moved or turned.
    virtual bool step(float dt);

    Ent* owner() const { return m_owner; }
    void addForce(const vector3& force)
    {
        m_force += force;
        ++m_forceCount;
    }
    const vector3& pendingForce() const { return m_force; }
    int forceCount() const { return m_forceCount; }

    vector3 m_position;
    vector3 m_oldPosition;
    matrix3 m_orientation = matrix3::ident;
    matrix3 m_oldOrientation = matrix3::ident;
    vector3 m_velocity;
    vector3 m_oldVelocity;
    vector3 m_angularVelocity;
    vector3 m_oldAngularVelocity;

private:
    Ent* m_owner;
    vector3 m_force;
    int m_forceCount = 0;
};

// Zero-mass bodies move at constant velocity and never turn.
class ZeroMassBody : public RigidBody {
public:
    using RigidBody::RigidBody;
    bool step(float dt) override;
};
