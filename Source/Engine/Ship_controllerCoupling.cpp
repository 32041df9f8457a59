// A ship's flight controller as the ship steers it: switches, point-to settings, the goal, the
// objects in its way and the thrusters' usage as the engine sounds and trails read it (both
// editions).
#include <cmath>

#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/ControllerTuning.h"
#include "Source/Engine/Ship/ShipController.h"

namespace {

float ClampUsage(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

// Like the other setters here, this does nothing on a ship without a controller, which is the
// state doDeathEffects leaves behind.
void Ship::enableControllerSteering(bool enable)
{
    if (m_shipController != nullptr)
        m_shipController->m_enabled = enable;
}

void Ship::setPointToBehaviour(int32_t behaviour)
{
    // A value outside PTB_None to PTB_GoalOrientation is ignored and the earlier behaviour stays.
    if (m_shipController != nullptr && behaviour >= PTB_None && behaviour <= PTB_GoalOrientation)
        m_shipController->m_pointToBehaviour = behaviour;
}

void Ship::setPointToTarget(const DynamicPoint& target, float angle)
{
    if (m_shipController == nullptr)
        return;
    m_shipController->m_pointToTarget = target;
    m_shipController->m_angleToTarget = angle;
}

void Ship::flyShipToDynamicPosition(const DynamicPoint& point, float speed)
{
    if (m_shipController == nullptr)
        return;
    m_shipController->m_maxSpeed = speed;
    // A speed of 0 is stored but does not switch the limit on; the flag keeps the value it had.
    if (speed != 0.0f)
        m_shipController->m_useMaxSpeed = true;
    m_shipController->setGoal(point);
}

void Ship::setEnforceMaximumAngles(bool enforce)
{
    if (m_shipController != nullptr)
        m_shipController->m_enforceMaximumAngles = enforce;
}

void Ship::avoid(Ent* obstacle)
{
    if (m_shipController != nullptr)
        m_shipController->avoid(obstacle);
}

// Takes the larger of the controller's own usage and the wished speed as a share of the
// formation-scaled top speed. A wish of 50 against a divisor of 100 gives 0.5, which beats a usage
// of 0.3. A negative result, as from a backward wish, is clamped to 0.
float Ship::getMainEngineUsage() const
{
    if (m_shipController == nullptr || m_disabledTime > 0.0f)
        return 0.0f;
    const float divisor = m_shipController->m_mainEngineMaxSpeed * ControllerTuning::formationVelocityMultiplier();
    // A zero divisor counts as no wish, which keeps infinities and NaN out of the result.
    const float s = divisor != 0.0f ? m_shipController->m_wishForwardBackwardSpeed / divisor : 0.0f;
    const float usage = m_shipController->m_mainEngineUsage > s ? m_shipController->m_mainEngineUsage : s;
    return ClampUsage(usage, 0.0f, 1.0f);
}

namespace {

// Compares by magnitude but returns the signed value, so the direction of the turn survives: a
// share of -0.8 against an output of 0.5 gives -0.8. On a tie the output is taken.
float TurnUsage(const ShipController* c, float wish, float output)
{
    const float divisor = c->m_rotationMaxSpeed * ControllerTuning::formationTurnVelocityMultiplier();
    const float a = divisor != 0.0f ? wish / divisor : 0.0f;
    const float larger = std::fabs(a) > std::fabs(output) ? a : output;
    return ClampUsage(larger, -1.0f, 1.0f);
}

}  // namespace

float Ship::getHorizontalRotationalThrusterUsage() const
{
    if (m_shipController == nullptr || m_disabledTime > 0.0f)
        return 0.0f;
    // Horizontal turning is rotation about y, paired with the yaw output; the vertical one pairs x
    // with pitch.
    return TurnUsage(m_shipController, m_shipController->m_wishRotationSpeed.y, m_shipController->m_yawUsage);
}

float Ship::getVerticalRotationalThrusterUsage() const
{
    if (m_shipController == nullptr || m_disabledTime > 0.0f)
        return 0.0f;
    return TurnUsage(m_shipController, m_shipController->m_wishRotationSpeed.x, m_shipController->m_pitchUsage);
}
