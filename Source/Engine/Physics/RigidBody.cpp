#include "Source/Engine/Physics/RigidBody.h"

bool RigidBody::step(float dt)
{
    const bool stillBefore = m_position == m_oldPosition && m_orientation == m_oldOrientation;
    m_oldPosition = m_position;
    m_oldVelocity = m_velocity;
    m_oldAngularVelocity = m_angularVelocity;
    m_oldOrientation = m_orientation;
    m_velocity += m_force * dt;
    m_force = vector3::zero;
    m_position += m_velocity * dt;
    if (m_angularVelocity != vector3::zero) {
        matrix3 turn;
        turn.MakeRotateXYZ(m_angularVelocity.x * dt, m_angularVelocity.y * dt, m_angularVelocity.z * dt);
        m_orientation = turn * m_orientation;
    }
    // A body at rest that stays at rest needs no new bounding volumes.
    return !(stillBefore && m_position == m_oldPosition && m_orientation == m_oldOrientation);
}

bool ZeroMassBody::step(float dt)
{
    const bool stillBefore = m_position == m_oldPosition;
    m_oldPosition = m_position;
    m_oldVelocity = m_velocity;
    m_position += m_velocity * dt;
    return !(stillBefore && m_position == m_oldPosition);
}
