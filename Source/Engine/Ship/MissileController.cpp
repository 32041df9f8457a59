/*
 * Works out the speeds and turning rates that a missile or a mine wishes for in one physics step.
 * A missile aims at a point circling its goal, adds a lead for the goal's motion and flies slower
 * the further its nose is off that point. Both only write wishes, which the base class zeroes
 * beforehand, then clamps and turns into thrust.
 */
#include "Source/Engine/Ship/MissileController.h"

#include "Source/Mathlib/fastmath.h"

namespace {

const vector3 kWorldUp(0.0f, 1.0f, 0.0f);

}  // namespace

vector3 MissileController::getSwayingGoal(float dt)
{
    const vector3 goal = m_finalGoal.getPosition();
    if (m_tanTargetAngle == 0.0f)
        return goal;
    m_angle += dt * m_addedAngle;
    vector3 d = goal - bodyPosition();
    const float distance = d.length();
    if (distance > 0.0f)
        d = d * (1.0f / distance);
    vector3 s = cross(kWorldUp, d);
    const float sLength = s.length();
    // The cross product vanishes when the goal is straight above or below, so fixed axes stand in.
    if (sLength == 0.0f) {
        s = vector3(1.0f, 0.0f, 0.0f);
        d = vector3(0.0f, 1.0f, 0.0f);
    } else {
        s = s * (1.0f / sLength);
    }
    vector3 t = cross(s, d);
    const float tLength = t.length();
    t = tLength > 0.0f ? t * (1.0f / tLength) : vector3(0.0f, 0.0f, 1.0f);
    // The circle tightens on approach: a tangent of 0.1 gives a radius of 10 at distance 100 and 1
    // at 10.
    const float radius = distance * m_tanTargetAngle;
    return goal + s * (radius * fmCos(m_angle)) + t * (radius * fmSin(m_angle));
}

void MissileController::doBehaviour(float dt)
{
    vector3 g = getSwayingGoal(dt);
    vector3 delta = g - bodyPosition();
    const float distSqr = delta.lengthSquared();
    // Without a top speed the lead would divide by zero: no lead then.
    if (distSqr < m_leadingFarSqr && m_mainEngineMaxSpeed > 0.0f) {
        const float distance = delta.length();
        float a = 1.0f;
        // The lead fades between the two distances: with 100 and 300, a distance of 200 gives 0.5.
        if (distance > m_leadingNear && m_leadingFar - m_leadingNear > 0.0f)
            a = 1.0f - (distance - m_leadingNear) / (m_leadingFar - m_leadingNear);
        const float lead = distance / m_mainEngineMaxSpeed * m_leadingStrength * a;
        g += m_finalGoal.getVelocity() * lead;
        delta = g - bodyPosition();
    }
    const float length = delta.length();
    const vector3 d = length > 0.0f ? delta * (1.0f / length) : vector3(0.0f, 0.0f, 1.0f);
    const float upDot = dot(up(), d);
    m_wishRotationSpeed.x = -upDot * m_rotationMaxSpeed;
    m_wishRotationSpeed.y = dot(side(), d) * m_rotationMaxSpeed;
    const float c = dot(forward(), d);
    float h;
    if (c < m_cosAccelerationAngle) {
        // Outside the cone both axes turn at full rate; a dot of zero still picks a direction, so
        // a goal dead astern gets a turn too.
        m_wishRotationSpeed.x = upDot > 0.0f ? -m_rotationMaxSpeed : m_rotationMaxSpeed;
        m_wishRotationSpeed.y = m_wishRotationSpeed.y < 0.0f ? -m_rotationMaxSpeed : m_rotationMaxSpeed;
        h = 0.0f;
    } else if (m_cosAccelerationAngle < 1.0f) {
        h = (c - m_cosAccelerationAngle) / (1.0f - m_cosAccelerationAngle);
    } else {
        // A cone of no width: the goal dead ahead is the only point inside it.
        h = 1.0f;
    }
    m_wishForwardBackwardSpeed = ((1.0f - m_slowdownFactor) * h + m_slowdownFactor) * m_mainEngineMaxSpeed;
    m_wishRotationSpeed.z = 0.0f;
}

void MineController::doBehaviour(float)
{
    vector3 delta = m_finalGoal.getPosition() - bodyPosition();
    // A stopping mine keeps the raw offset as its wish: 30 units away asks for a speed of 30,
    // falling to zero at the goal.
    if (!m_stopAtGoal)
        delta.NormalizeToLength(m_maxSpeed);
    m_wishForwardBackwardSpeed = dot(forward(), delta);
    m_wishLeftRightSpeed = dot(side(), delta);
    m_wishUpDownSpeed = dot(up(), delta);
}
