#include "Source/Engine/Physics/RigidBody.h"

#include <algorithm>
#include <cmath>

#include "Source/Engine/Ship/ShipController.h"

bool RigidBody::step(float dt)
{
    for (RigidBodyController* controller : m_controllers) {
        if (controller->isControllingRigidBody())
            controller->applyForcesAndTorques(dt);
    }
    const bool stillBefore = m_position == m_oldPosition && m_orientation == m_oldOrientation;
    m_oldPosition = m_position;
    m_oldVelocity = m_velocity;
    m_oldAngularVelocity = m_angularVelocity;
    m_oldOrientation = m_orientation;
    m_velocity += m_force * dt;
    m_force = vector3::zero;
    m_position += m_velocity * dt;
    m_angularVelocity += m_torque * dt;
    m_torque = vector3::zero;
    if (m_angularVelocity != vector3::zero) {
        // q + (dt / 2) q (0, w), normalised: the angular velocity is in the body's own frame.
        const quat q = quat::FromMatrix3(m_orientation);
        const vector3& w = m_angularVelocity;
        const float h = dt * 0.5f;
        quat n(q.w + h * (-q.x * w.x - q.y * w.y - q.z * w.z), q.x + h * (q.w * w.x + q.y * w.z - q.z * w.y),
               q.y + h * (q.w * w.y - q.x * w.z + q.z * w.x), q.z + h * (q.w * w.z + q.x * w.y - q.y * w.x));
        const float length = std::sqrt(n.w * n.w + n.x * n.x + n.y * n.y + n.z * n.z);
        n = length > 0.0f ? quat(n.w / length, n.x / length, n.y / length, n.z / length) : quat::identity;
        n.ToMatrix3(m_orientation);
    }
    // A body at rest that stays at rest needs no new bounding volumes.
    return !(stillBefore && m_position == m_oldPosition && m_orientation == m_oldOrientation);
}

void RigidBody::stop()
{
    m_velocity = vector3::zero;
    m_oldVelocity = vector3::zero;
    m_angularVelocity = vector3::zero;
    m_oldAngularVelocity = vector3::zero;
    m_force = vector3::zero;
    m_torque = vector3::zero;
}

void RigidBody::addController(RigidBodyController* controller)
{
    m_controllers.push_back(controller);
    controller->setRigidBody(this);
}

void RigidBody::removeController(RigidBodyController* controller)
{
    m_controllers.erase(std::remove(m_controllers.begin(), m_controllers.end(), controller), m_controllers.end());
    controller->setRigidBody(nullptr);
}

void RigidBody::removeAllControllers()
{
    for (RigidBodyController* controller : m_controllers)
        controller->setRigidBody(nullptr);
    m_controllers.clear();
}

bool ZeroMassBody::step(float dt)
{
    const bool stillBefore = m_position == m_oldPosition;
    m_oldPosition = m_position;
    m_oldVelocity = m_velocity;
    m_position += m_velocity * dt;
    return !(stillBefore && m_position == m_oldPosition);
}
