/*
 * Flies a body toward a goal by turning wishes into limited accelerations. Each step refreshes the
 * body's axes, zeroes the wishes, lets the behaviour set them, clamps them, thrusts along and
 * about each axis, and lastly clears the path finder's objects. The ship's normal behaviour first
 * settles this step's goal, which may be a waypoint round an obstacle, then steers one way beyond
 * the stopping distance and another within it. Both ways hand a heading and an up direction to
 * doHeading, which sets the turning rates.
 */
#include "Source/Engine/Ship/ShipController.h"

#include <cmath>

#include "Source/Engine/Avoidance/PathFinder.h"
#include "Source/Engine/FixedSizeObjAllocator.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/Ship/ControllerTuning.h"
#include "Source/Mathlib/fastmath.h"
#include "Source/Mathlib/quat.h"

namespace {

const vector3 kControllerWorldUp(0.0f, 1.0f, 0.0f);

float Clamp(float v, float limit)
{
    if (v > limit)
        return limit;
    if (v < -limit)
        return -limit;
    return v;
}

// Normalised copy, or `fallback` when the length is zero.
vector3 NormalOr(const vector3& v, const vector3& fallback)
{
    const float length = v.length();
    if (length > 0.0f)
        return v * (1.0f / length);
    return fallback;
}

// Hamilton product, scalar first.
[[gnu::always_inline]] inline quat Mul(const quat& a, const quat& b)
{
    return quat(a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w);
}

// The controller's own rows of an orientation (w, x, y, z).
void RowsOf(const quat& q, matrix3& out)
{
    // The quaternion must be of unit length, or the rows are neither unit nor perpendicular and
    // every speed projected on them is wrong.
    const float w = q.w, x = q.x, y = q.y, z = q.z;
    out = matrix3(1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + z * w), 2.0f * (x * z - y * w),
                  2.0f * (x * y - z * w), 1.0f - 2.0f * (z * z + x * x), 2.0f * (y * z + x * w),
                  2.0f * (y * w + x * z), 2.0f * (y * z - x * w), 1.0f - 2.0f * (y * y + x * x));
}

// One axis of the thruster law, inline into the step: six calls a step for every controlled body,
// each a handful of operations against a call's cost.
[[gnu::always_inline]] inline void Thrust(RigidBody& body, float dt, const vector3& axis, float current, float wish,
                                          float accel, float brake, float* usage, bool turn = false)
{
    // Gaps smaller than this are left alone; turning has the finer limit.
    const float threshold = turn ? 0.0001f : 0.001f;
    if (current > wish) {
        // The speed must drop here. A body already moving backward is speeding up, so it uses the
        // acceleration; one moving forward is slowing, so it uses the brake.
        const float rate = current < 0.0f ? accel : brake;
        float g = 0.0f;
        if (current - wish > threshold) {
            // The rate that would close the gap in exactly one step, capped by the limit. From 10
            // to 4 in 0.1 s needs 60, so a brake of 20 gives 20; a gap of 1 needs only 10 and is
            // closed without overshoot.
            g = (current - wish) / dt;
            if (rate < g)
                g = rate;
            const vector3 push = axis * -g;
            if (turn)
                body.addTorque(push);
            else
                body.addForce(push);
        }
        // Usage is the signed share of the available rate, negative in this direction; a rate of
        // zero reports 0 instead of dividing by it.
        if (usage != nullptr)
            *usage = rate > 0.0f ? -g / rate : 0.0f;
    } else if (current < wish) {
        // Below the threshold nothing is thrust and the usage keeps last step's value.
        const float rate = current < 0.0f ? brake : accel;
        if (wish - current > threshold) {
            float g = (wish - current) / dt;
            if (rate < g)
                g = rate;
            const vector3 push = axis * g;
            if (turn)
                body.addTorque(push);
            else
                body.addForce(push);
            if (usage != nullptr)
                *usage = rate > 0.0f ? g / rate : 0.0f;
        }
    }
}

}  // namespace

// The axis must be of unit length, since the conjugate undoes the rotation only for a unit
// quaternion. A quarter turn of (0, 0, 1) about (0, 1, 0) gives (1, 0, 0).
vector3 rotateAboutAxis(const vector3& v, const vector3& axis, float angle)
{
    const float half = angle * 0.5f;
    const float s = fmSin(half);
    const quat q(fmCos(half), axis.x * s, axis.y * s, axis.z * s);
    const quat conj(q.w, -q.x, -q.y, -q.z);
    const quat r = Mul(Mul(q, quat(0.0f, v.x, v.y, v.z)), conj);
    return vector3(r.x, r.y, r.z);
}

// ---- AdvRigidBodyController ----

vector3 AdvRigidBodyController::bodyPosition() const
{
    return m_rigidBody != nullptr ? m_rigidBody->getPosition() : vector3::zero;
}

vector3 AdvRigidBodyController::bodyVelocity() const
{
    return m_rigidBody != nullptr ? m_rigidBody->getVelocity() : vector3::zero;
}

void AdvRigidBodyController::recalcMaxStopDistance()
{
    // The distance needed to brake from top speed, v * v / (2 * brake): a speed of 100 with a
    // brake of 50 gives 100. Ships change from far to close behaviour at this range.
    if (m_mainEngineMaxSpeed > 1.0f && m_mainEngineBrake > 1.0f)
        m_maxStopDistance = m_mainEngineMaxSpeed * m_mainEngineMaxSpeed * 0.5f / m_mainEngineBrake;
    else
        m_maxStopDistance = 1.0f;
}

void AdvRigidBodyController::doThruster(float dt, const vector3& axis, float current, float wish, float accel,
                                        float brake, float* usage, bool turn)
{
    // A body must be attached, as it is dereferenced directly.
    Thrust(*m_rigidBody, dt, axis, current, wish, accel, brake, usage, turn);
}

void AdvRigidBodyController::applyForcesAndTorques(float dt)
{
    if (m_rigidBody == nullptr)
        return;
    // Done before the enabled test, so the axes stay current while the controller is switched off.
    RowsOf(m_rigidBody->getOrientation(), m_coordSys);
    if (m_enabled) {
        recalcMaxStopDistance();
        m_ignoreLimits = false;
        // A behaviour need set only the wishes it cares about. One left at zero is not ignored:
        // the thrusters brake that motion to rest.
        m_wishForwardBackwardSpeed = 0.0f;
        m_wishLeftRightSpeed = 0.0f;
        m_wishUpDownSpeed = 0.0f;
        m_wishRotationSpeed = vector3::zero;
        m_mainEngineMultiplier = 1.0f;
        m_thrusterMultiplier = 1.0f;
        m_rotationMultiplier = 1.0f;

        doBehaviour(dt);

        // The flag was cleared above, so a behaviour that wants to exceed the limits must set it
        // again in each step.
        if (!m_ignoreLimits) {
            m_wishLeftRightSpeed = Clamp(m_wishLeftRightSpeed, m_thrusterMaxSpeed);
            m_wishUpDownSpeed = Clamp(m_wishUpDownSpeed, m_thrusterMaxSpeed);
            m_wishForwardBackwardSpeed = Clamp(m_wishForwardBackwardSpeed, m_mainEngineMaxSpeed);
            m_wishRotationSpeed.x = Clamp(m_wishRotationSpeed.x, m_rotationMaxSpeed);
            m_wishRotationSpeed.y = Clamp(m_wishRotationSpeed.y, m_rotationMaxSpeed);
            m_wishRotationSpeed.z = Clamp(m_wishRotationSpeed.z, m_rotationMaxSpeed);
        }

        RigidBody& body = *m_rigidBody;
        // Read once, so that the three axes work from the same velocity. Its projection on each
        // axis is that axis's current speed.
        const vector3 v = body.getVelocity();
        Thrust(body, dt, forward(), dot(forward(), v), m_wishForwardBackwardSpeed,
               m_mainEngineAccel * m_mainEngineMultiplier, m_mainEngineBrake * m_mainEngineMultiplier,
               &m_mainEngineUsage);
        Thrust(body, dt, side(), dot(side(), v), m_wishLeftRightSpeed, m_thrusterAccel * m_thrusterMultiplier,
               m_thrusterBrake * m_thrusterMultiplier, nullptr);
        Thrust(body, dt, up(), dot(up(), v), m_wishUpDownSpeed, m_thrusterAccel * m_thrusterMultiplier,
               m_thrusterBrake * m_thrusterMultiplier, nullptr);

        // Angular velocity is in the body's own frame, so the plain unit axes are used here and
        // not side(), up() and forward().
        const vector3 w = body.getAngularVelocity();
        const float rotAccel = m_rotationAccel * m_rotationMultiplier;
        const float rotBrake = m_rotationBrake * m_rotationMultiplier;
        Thrust(body, dt, vector3(1.0f, 0.0f, 0.0f), w.x, m_wishRotationSpeed.x, rotAccel, rotBrake, &m_pitchUsage,
               true);
        Thrust(body, dt, vector3(0.0f, 1.0f, 0.0f), w.y, m_wishRotationSpeed.y, rotAccel, rotBrake, &m_yawUsage, true);
        // Scales only how fast the roll rate changes; its top rate stays m_rotationMaxSpeed.
        const float zBoost = ControllerTuning::zRotationAccelerationMultiplier();
        Thrust(body, dt, vector3(0.0f, 0.0f, 1.0f), w.z, m_wishRotationSpeed.z, rotAccel * zBoost, rotBrake * zBoost,
               nullptr, true);
    }
    // Also runs while the controller is disabled, so objects given to the path finder do not pile
    // up.
    doFrameCleanup();
}

void AdvRigidBodyController::adjustHeadingAndUpForMaximumAngles(vector3& heading, vector3& upv) const
{
    // The heading flattened onto the horizon. A vertical heading has no such direction, so +z
    // stands in for it.
    vector3 h(heading.x, 0.0f, heading.z);
    const float hLength = h.length();
    h = hLength < 1e-9f ? vector3(0.0f, 0.0f, 1.0f) : h * (1.0f / hLength);
    const vector3 a = cross(kControllerWorldUp, h);
    const float pitch = safeACos(dot(heading, h));
    if (pitch > m_descendPitch) {
        // A positive turn about the side axis lowers the nose. Climbing at 0.8 with a limit of 0.5
        // gives -0.3, negated to 0.3, which brings the heading down to 0.5; in a dive the negative
        // angle raises it.
        float angle = m_descendPitch - pitch;
        if (heading.y >= 0.0f)
            angle = -angle;
        heading = rotateAboutAxis(heading, a, angle);
        // The up direction takes the same turn, so it keeps its angle to the heading.
        upv = rotateAboutAxis(upv, a, angle);
    }
    // The cross product is the up direction of level wings for this heading, so it must be formed
    // after the pitch is corrected. Only the excess is undone: a bank of 0.7 with a limit of 0.5
    // turns back by 0.2.
    const float bank = safeACos(dot(upv, cross(heading, a)));
    if (bank > m_maxBankingAmount) {
        float angle = bank - m_maxBankingAmount;
        if (dot(a, upv) < 0.0f)
            angle = -angle;
        upv = rotateAboutAxis(upv, heading, angle);
    }
}

// ---- ShipController ----

ShipController::ShipController() : m_pathFinder(new PathFinder(1.0f, true, false)) {}

// The path finder is created anew on loading too, so the destructor and the cleanup can rely on
// having one.
ShipController::ShipController(SaveGameData* data)
    : AdvRigidBodyController(data), m_pathFinder(new PathFinder(1.0f, true, false))
{
}

ShipController::~ShipController() { delete m_pathFinder; }

void ShipController::doBehaviour(float dt)
{
    // A negative mark lasts only until the next behaviour step, which resets it to zero before
    // anything else.
    if (m_flightManeuverFinished < 0)
        m_flightManeuverFinished = 0;
    // In any other state no wish is set, so the body brakes to rest.
    if (m_movementState == 1)
        doFlightManeuver(dt);
    else if (m_movementState == 0)
        doNormalBehaviour(dt);
}

void ShipController::doFrameCleanup() { m_pathFinder->clearObjects(); }

void ShipController::doNormalBehaviour(float dt)
{
    // Must come first: it sets m_currentGoalPosition, from which the range is measured next.
    doAvoidance();
    const vector3 toGoal = m_currentGoalPosition - bodyPosition();
    if (toGoal.lengthSquared() < m_maxStopDistance * m_maxStopDistance)
        doCloseToDestinationBehaviour(dt);
    else
        doFarFromDestinationBehaviour(dt);
    // This cap applies to each axis separately and comes on top of the body's own limits, which
    // are applied after the behaviour returns.
    if (m_useMaxSpeed) {
        m_wishForwardBackwardSpeed = Clamp(m_wishForwardBackwardSpeed, m_maxSpeed);
        m_wishLeftRightSpeed = Clamp(m_wishLeftRightSpeed, m_maxSpeed);
        m_wishUpDownSpeed = Clamp(m_wishUpDownSpeed, m_maxSpeed);
    }
}

void ShipController::doAvoidance()
{
    // The final goal as it answers now, even if it answered earlier in this frame.
    m_goalIsWaypoint = false;
    m_currentGoalPosition = m_finalGoal.freshPosition();
    const vector3 goal = m_finalGoal.getPosition();
    // The path is sought to where the goal will be after the look-ahead time, not to where it is
    // now.
    const vector3 look = goal + m_finalGoal.getVelocity() * ControllerTuning::shipPathfindLookAheadTime();
    vector3 waypoint;
    if (!m_pathFinder->findPathForShipAvoidance(bodyPosition(), look, waypoint)) {
        // The count is of consecutive avoiding steps, so one step with a free path starts it over.
        m_avoidanceTurnsCount = 0;
        return;
    }
    const vector3 g = m_finalGoal.getMatrix().GetRow(2);
    // A waypoint ahead of the goal is pulled back into the plane through the goal across its
    // heading. For a goal at the origin facing +z, (5, 0, 20) has t = 20 and becomes (5, 0, 0).
    // Waypoints behind that plane stay as they are.
    const float t = dot(waypoint - goal, g);
    if (t > 0.0f)
        waypoint -= g * t;
    m_goalIsWaypoint = true;
    m_currentGoalPosition = waypoint;
    ++m_avoidanceTurnsCount;
}

matrix3 ShipController::currentGoalMatrix() const
{
    // A waypoint is a fixed point: the final goal's orientation member as it stands.
    return m_goalIsWaypoint ? m_finalGoal.m_orientation : m_finalGoal.freshMatrix();
}

vector3 ShipController::currentGoalVelocity() const
{
    if (!m_goalIsWaypoint)
        return m_finalGoal.freshVelocity();
    return m_finalGoal.m_forceZeroVelocity ? vector3::zero : m_finalGoal.m_velocity;
}

void ShipController::doFarFromDestinationBehaviour(float)
{
    const vector3 d = NormalOr(m_currentGoalPosition - bodyPosition(), vector3(0.0f, 0.0f, 1.0f));
    const vector3 f = forward();
    const float c = dot(f, d);
    // Speed follows the cosine of the angle to the goal: half at 60 degrees, none at 90, and
    // reverse when the goal is behind.
    m_wishForwardBackwardSpeed = m_mainEngineMaxSpeed * c;
    // Side and up axes without the ship's roll. They are not normalised, so sideways thrust fades
    // to nothing as the nose nears the vertical.
    const vector3 p = cross(kControllerWorldUp, f);
    const vector3 q = cross(f, p);
    m_wishLeftRightSpeed = dot(p, d) * m_thrusterMaxSpeed * m_thrusterUsage;
    m_wishUpDownSpeed = dot(q, d) * m_thrusterMaxSpeed * m_thrusterUsage;
    // The bank grows with how far off the goal is: at 60 degrees c is 0.5 and gives half the
    // maximum, and from 90 degrees on it stays at the full amount.
    float bank = (1.0f - c < 1.0f ? 1.0f - c : 1.0f) * m_maxBankingAmount;
    if (dot(p, d) < 0.0f)
        bank = -bank;
    const vector3 rr = cross(kControllerWorldUp, d);
    const float rLength = rr.length();
    // Straight up or down there is no horizontal side direction, so +x replaces it.
    const vector3 r = rLength < 1e-9f ? vector3(1.0f, 0.0f, 0.0f) : rr * (1.0f / rLength);
    const vector3 u = NormalOr(rotateAboutAxis(cross(d, r), d, bank), vector3(0.0f, 0.0f, 1.0f));
    doHeading(d, u, false);
}

void ShipController::doCloseToDestinationBehaviour(float)
{
    vector3 heading;
    vector3 upv;
    // Mode 1 faces a separate target while flying to the goal; otherwise the ship takes on the
    // goal's own orientation.
    if (m_pointToBehaviour == 1) {
        doAngleToTarget(heading, upv);
    } else {
        const matrix3 goal = currentGoalMatrix();
        heading = goal.GetRow(2);
        upv = goal.GetRow(1);
    }
    doHeading(heading, upv, false);
    // The goal's velocity is added so that a ship in place keeps pace: with an influence of 1 and
    // a goal moving at 30, it still wishes for 30.
    const vector3 offset = (m_currentGoalPosition - bodyPosition()) +
                           currentGoalVelocity() * ControllerTuning::goalInfluence();
    // The offset itself serves as the wish speed, so 8 units away asks for 8 and the approach
    // eases off. Within 0.01 units the wishes stay zero.
    if (offset.lengthSquared() > 0.0001f) {
        m_wishForwardBackwardSpeed = dot(forward(), offset);
        m_wishLeftRightSpeed = dot(side(), offset);
        m_wishUpDownSpeed = dot(up(), offset);
    }
}

void ShipController::doAngleToTarget(vector3& heading, vector3& upv) const
{
    const vector3 d = NormalOr(m_pointToTarget.getPosition() - bodyPosition(), vector3(0.0f, 0.0f, 1.0f));
    // A target exactly overhead or below is parallel to world up and would give a zero cross
    // product.
    const vector3 s = std::fabs(d.y) == 1.0f ? vector3(1.0f, 0.0f, 0.0f) : cross(kControllerWorldUp, d);
    upv = NormalOr(cross(d, s), vector3(0.0f, 0.0f, 1.0f));
    // Turning about the up direction keeps the target off the nose by m_angleToTarget radians; an
    // angle of 0 points straight at it.
    heading = rotateAboutAxis(d, upv, m_angleToTarget);
}

void ShipController::rotationWishes(const vector3& heading, const vector3& upv, float boost)
{
    const float upDot = dot(up(), heading);
    // Errors this small leave the wish at the zero set at the start of the step, which damps the
    // turn.
    if (std::fabs(upDot) > 0.001f)
        m_wishRotationSpeed.x = -upDot * m_rotationMaxSpeed * boost;
    const float sideDot = dot(side(), heading);
    if (std::fabs(sideDot) > 0.001f)
        m_wishRotationSpeed.y = sideDot * m_rotationMaxSpeed * boost;
    // With the heading behind, the ship comes about by yaw alone at full rate. A yaw wish of
    // exactly zero counts as positive, so a heading dead astern still starts a turn.
    if (dot(forward(), heading) < 0.0f) {
        m_wishRotationSpeed.x = 0.0f;
        m_wishRotationSpeed.y = m_wishRotationSpeed.y < 0.0f ? -m_rotationMaxSpeed : m_rotationMaxSpeed;
    }
    const float rollDot = dot(side(), upv);
    if (std::fabs(rollDot) > 0.001f)
        m_wishRotationSpeed.z = -rollDot * m_rotationMaxSpeed * boost;
    // Upside down, the side dot shrinks toward zero as the error nears half a turn, so the full
    // rate replaces the proportional term.
    if (dot(up(), upv) < 0.0f)
        m_wishRotationSpeed.z = m_wishRotationSpeed.z < 0.0f ? -m_rotationMaxSpeed : m_rotationMaxSpeed;
}

void ShipController::doHeading(const vector3& headingIn, const vector3& upIn, bool ignoreLimits)
{
    vector3 heading = headingIn;
    vector3 upv = upIn;
    // A m_descendPitch of zero switches off both limits, the bank limit included. The copies above
    // exist because the adjustment writes to its arguments.
    if (!ignoreLimits && m_descendPitch != 0.0f && m_enforceMaximumAngles)
        adjustHeadingAndUpForMaximumAngles(heading, upv);
    rotationWishes(heading, upv, 1.0f);
}

bool ShipController::avoidingForALongTime() const
{
    return m_avoidanceTurnsCount > static_cast<int32_t>(ControllerTuning::avoidingForALongTimeTurns());
}

// ---- Flight maneuvers ----

bool ShipController::reachedFlightManeuverPoint(const vector3& heading, const vector3& upv) const
{
    // The sum is 0 when both directions match. Being 18 degrees off in each gives about 0.098,
    // which still counts as reached.
    return 2.0f - dot(forward(), heading) - dot(up(), upv) < 0.1f;
}

void ShipController::doFlightManeuverHeading(const vector3& heading, const vector3& upv)
{
    // Goes round doHeading, so the pitch and bank limits do not apply to maneuvers. The boosted
    // rates are still clamped after the behaviour unless m_ignoreLimits is set.
    rotationWishes(heading, upv, ControllerTuning::flightManeuverRotationBoost());
}

namespace {

FixedSizeObjAllocator<ShipController, 256>& ShipControllerPool() { return ClassPool<ShipController, 256>("ShipController"); }

}  // namespace

// The size is handed on because derived controllers inherit this operator and may be larger than a
// ShipController.
void* ShipController::operator new(size_t size) { return TakeSlot<ShipController>(ShipControllerPool(), size); }

// The virtual destructor makes this size that of the object's real class, matching the one it was
// allocated with.
void ShipController::operator delete(void* slot, size_t size) { GiveSlot<ShipController>(ShipControllerPool(), slot, size); }
