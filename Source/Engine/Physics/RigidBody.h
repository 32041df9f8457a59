// Stand-in of the physics bodies: the kinematic state that an object's getters read, stepped by the
// physics engine stand-in (constant velocity plus the forces added since the last step, taken as
// accelerations, the controllers' included; torques change the angular velocity, which turns the
// body about its own axes as a quaternion step). The physics issue
// replaces it with the real bodies, flight controllers and solver.
#pragma once

#include <vector>

#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/quat.h"
#include "Source/Mathlib/vector3.h"

class Ent;
class RigidBodyController;

class RigidBody {
public:
    explicit RigidBody(Ent* owner) : m_owner(owner) {}
    virtual ~RigidBody() { removeAllControllers(); }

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

    // What the flight controllers use of a body: its current state, torques, a full stop and
    // the controllers called at the start of every step (not owned).
    vector3 getPosition() const { return m_position; }
    vector3 getVelocity() const { return m_velocity; }
    vector3 getAngularVelocity() const { return m_angularVelocity; }
    quat getOrientation() const { return quat::FromMatrix3(m_orientation); }
    void addTorque(const vector3& torque) { m_torque += torque; }
    void stop();
    void addController(RigidBodyController* controller);
    void removeController(RigidBodyController* controller);
    void removeAllControllers();
    const std::vector<RigidBodyController*>& controllers() const { return m_controllers; }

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
    vector3 m_torque;
    int m_forceCount = 0;
    std::vector<RigidBodyController*> m_controllers;
};

// Zero-mass bodies move at constant velocity and never turn.
class ZeroMassBody : public RigidBody {
public:
    using RigidBody::RigidBody;
    bool step(float dt) override;
};
