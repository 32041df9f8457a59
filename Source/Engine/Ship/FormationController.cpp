/*
 * Turns a goal point into speed and turn wishes for the rigid body, once for each doBehaviour
 * call. The call levels an idle body, and otherwise flies either the close or the far behaviour,
 * by distance unless one is forced. Both work out a heading and an up, let doHeading turn the
 * error into turn rates, and project the wanted travel onto the body's axes. The flags m_newGoal
 * and m_pointInDirectionFlying, set by setGoal and stop, decide between idling and pursuit. The
 * save rows at the top mirror the fields, so the two must change together.
 */
#include "Source/Engine/Ship/FormationController.h"

#include <array>
#include <cmath>
#include <utility>

#include "Source/Engine/FixedSizeObjAllocator.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship/ControllerTuning.h"
#include "Source/Mathlib/fastmath.h"

// The row takes its name from the member's spelling, so renaming a field renames its row; the size
// is written by hand and must follow the field's type.
#define FC_ROW(member, size) SaveRow::Plain(#member, QV_SAVE_OFFSET(FormationController, member), size, 1, SDF_Determ)

// The edition's record length and post-restore.
#include "Source/Engine/Ship/FormationControllerSaveRows.h"

namespace {

// Every row either edition saves, in the record's order, the orient target last; each edition's
// record is the first kFormationControllerRecordRows of them.
constexpr SaveData kFormationControllerRows[] = {
    FC_ROW(m_positionEpsilonSqr, 4),
    FC_ROW(m_forwardEpsilonSqr, 4),
    FC_ROW(m_upEpsilonSqr, 4),
    FC_ROW(m_pointInDirectionFlying, 1),
    FC_ROW(m_newGoal, 1),
    SaveRow::Embedded<DynamicPoint>("m_goal", QV_SAVE_OFFSET(FormationController, m_goal), 1, SDF_Determ),
    SaveRow::Embedded<DynamicPoint>("m_target", QV_SAVE_OFFSET(FormationController, m_target), 1, SDF_Determ),
    FC_ROW(m_angleToTarget, 4),
    FC_ROW(m_slowDownAtGoal, 1),
    FC_ROW(m_neverReturnFinished, 1),
    FC_ROW(m_matchGoalHeading, 1),
    FC_ROW(m_forceBehaviour, 4),
    FC_ROW(m_useMaxSpeed, 1),
    FC_ROW(m_maxSpeed, 4),
    FC_ROW(m_useMinSpeed, 1),
    FC_ROW(m_minSpeed, 4),
    FC_ROW(m_thrusterUsage, 4),
    FC_ROW(m_enforceMaximumAngles, 1),
    FC_ROW(m_cosAccelerationAngle, 4),
    FC_ROW(orientAt, 1),
    SaveRow::Plain("orientTarget", QV_SAVE_OFFSET(FormationController, orientTarget), 4, 3, SDF_Determ),
};
// The count comes from the header included above; one beyond the table would make the index
// sequence below read past its end.
static_assert(kFormationControllerRecordRows <= std::size(kFormationControllerRows));

template <size_t... I>
constexpr std::array<SaveData, sizeof...(I)> FirstFormationControllerRows(std::index_sequence<I...>)
{
    // Expands to the leading rows in order: a count of 3 gives rows 0, 1 and 2. Only a prefix can
    // be taken, so a row that one edition lacks has to stand at the end.
    return {{kFormationControllerRows[I]...}};
}

}  // namespace

#undef FC_ROW

struct FormationControllerSaveRows {
    static constexpr std::array<SaveData, kFormationControllerRecordRows> rows =
        FirstFormationControllerRows(std::make_index_sequence<kFormationControllerRecordRows>{});
};

namespace {

const vector3 kY(0.0f, 1.0f, 0.0f);
const vector3 kFallback(0.0f, 0.0f, 1.0f);

// The test also fails for a NaN length, so that case gives the fallback too instead of a division.
vector3 NormaliseOr(const vector3& v, const vector3& fallback)
{
    const float length = v.length();
    return length > 0.0f ? v / length : fallback;
}

// The sign of a wish, positive for 0.
float SignOf(float value) { return value < 0.0f ? -1.0f : 1.0f; }

// Without the tweak object the exponent is 1, which makes the thrust ramp linear.
float AccelerationPow() { return ITweak::i() != nullptr ? ITweak::i()->ShipController.accelerationPow : 1.0f; }

}  // namespace

FormationController::FormationController() = default;

FormationController::FormationController(SaveGameData* data) : AdvRigidBodyController(data) {}

bool FormationController::save(SaveGameData* data, SaveType type)
{
    // The own rows go before the base's, and restore reads them in that same order; if the first
    // part fails, the base part is not attempted.
    return SaveTable::save<FormationControllerSaveRows::rows>(data, "FormationController", this, type) &&
           AdvRigidBodyController::save(data, type);
}

bool FormationController::restore(SaveGameData* data)
{
    return data->readChunks("FormationController", this, FormationControllerSaveRows::rows) &&
           AdvRigidBodyController::restore(data);
}

void FormationController::setGoal(const DynamicPoint& goal)
{
    m_goal = goal;
    // Takes the body out of idling, so even a goal already within reach gets one step of pursuit.
    m_newGoal = true;
}

void FormationController::stop()
{
    // The goal becomes a fixed point, so it no longer follows an object. The two flags below are
    // both needed: with either one the other way round, doBehaviour would go on pursuing instead
    // of levelling.
    m_goal.UseVector(bodyPosition());
    m_pointInDirectionFlying = true;
    m_newGoal = false;
}

bool FormationController::reachedGoal(bool matchRotation, float radiusSqr) const
{
    const float distanceSqr = (m_goal.getPosition() - bodyPosition()).lengthSquared();
    // Squares are compared, with the limit itself counting as reached: the default 625 accepts a
    // body 25 units away, while 26 units give 676 and fail.
    if (distanceSqr > (radiusSqr != 0.0f ? radiusSqr : m_positionEpsilonSqr))
        return false;
    if (!matchRotation)
        return true;
    const matrix3& goal = m_goal.getMatrix();
    // For unit vectors the squared difference is 2 - 2cos, so the default 0.01 allows about 5.7
    // degrees on each axis. Forward and up together fix the whole orientation.
    return (forward() - goal.GetRow(2)).lengthSquared() <= m_forwardEpsilonSqr &&
           (up() - goal.GetRow(1)).lengthSquared() <= m_upEpsilonSqr;
}

void FormationController::doBehaviour(float dt)
{
    if (!m_newGoal && m_pointInDirectionFlying) {
        doStabilize(dt);
        return;
    }
    // Worked out before flying, so the step that finds the goal reached still steers once and the
    // next one idles. From then on a body that drifts away is not brought back until setGoal is
    // called, unless it faces m_target or m_neverReturnFinished holds the flag up.
    m_newGoal = !reachedGoal(false, 0.0f) || m_neverReturnFinished;
    switch (m_forceBehaviour) {
    case FB_Far:
        doFarFromDestinationBehaviour(dt);
        break;
    case FB_Close:
        doCloseToDestinationBehaviour(dt);
        break;
    case FB_None:
        if ((m_goal.getPosition() - bodyPosition()).length() < m_maxStopDistance)
            doCloseToDestinationBehaviour(dt);
        else
            doFarFromDestinationBehaviour(dt);
        break;
    default:
        break;
    }
}

void FormationController::doStabilize(float)
{
    const vector3 H = forward();
    const vector3 U = up();
    const vector3 S = side();
    m_wishForwardBackwardSpeed = 0.0f;
    m_wishLeftRightSpeed = 0.0f;
    m_wishUpDownSpeed = 0.0f;
    m_wishRotationSpeed.x = 0.0f;
    m_wishRotationSpeed.y = 0.0f;
    const vector3 v = cross(kY, H);
    const vector3 levelUp = cross(H, v);
    // As the side axis is perpendicular to H, this comes to minus its height: 0 with level wings,
    // so the roll rate fades out as the body levels.
    const float roll = -dot(S, levelUp);
    m_wishRotationSpeed.z = roll * m_rotationMaxSpeed;
    // Roll comes first: pitch and yaw wait until it is below 0.5, which is a 30 degree bank when
    // the nose is level.
    if (std::fabs(roll) < 0.5f) {
        const vector3 flat(H.x, 0.0f, H.z);
        // Negative with the nose up and positive with it down: 30 degrees up without roll gives
        // about -0.43, and a level nose gives 0.
        const float pitch = dot(U, flat);
        m_wishRotationSpeed.x = -pitch * m_rotationMaxSpeed;
        if (pitch > -0.5f)
            m_wishRotationSpeed.y = dot(S, NormaliseOr(flat, kFallback)) * m_rotationMaxSpeed;
    }
}

void FormationController::doCloseToDestinationBehaviour(float)
{
    const vector3 P = bodyPosition();
    const vector3 H = forward();
    const vector3 U = up();
    const vector3 S = side();
    const vector3 G = m_goal.getPosition();
    const vector3 V = m_goal.getVelocity();

    vector3 h;
    vector3 u;
    bool desired = true;
    if (!m_pointInDirectionFlying)
        doAngleToTarget(h, u);
    else if (m_matchGoalHeading) {
        const matrix3& goal = m_goal.getMatrix();
        h = goal.GetRow(2);
        u = NormaliseOr(goal.GetRow(1), kFallback);
    }
    else {
        // No orientation is asked for, so turning stops; `desired` keeps the unset h and u from
        // reaching doHeading.
        m_wishRotationSpeed = vector3::zero;
        desired = false;
    }

    const vector3 d = G - P;
    const float dist = d.length();
    vector3 dir = dist >= 1e-9f ? d / dist : vector3::zero;

    // The orient target has first say; doHeading runs only when it left the heading alone and
    // there is one to steer by.
    if (!blendOrientNearGoal(h, u, desired, dist, G) && desired)
        doHeading(h, u);

    if (m_slowDownAtGoal && m_maxStopDistance > 0.0f) {
        // Speed falls linearly inside the stopping distance: 25 units out of 100 leave a quarter.
        // The goal's own velocity is added later and is not braked, so a moving goal can still be
        // followed.
        const float brake = dist / m_maxStopDistance;
        dir = dir * (brake < 1.0f ? brake : 1.0f);
    }
    float speed = m_mainEngineMaxSpeed;
    if (m_useMaxSpeed && m_maxSpeed <= speed)
        speed = m_maxSpeed;
    const vector3 W = V * ControllerTuning::goalInfluence() + dir * speed;
    m_wishForwardBackwardSpeed = dot(H, W);
    // Thruster usage scales only the sideways and vertical parts; at 0 the body moves along its
    // nose alone.
    m_wishLeftRightSpeed = dot(S, W) * m_thrusterUsage;
    m_wishUpDownSpeed = dot(U, W) * m_thrusterUsage;
    // Applied after the projection, so it also replaces a backward wish with forward flight.
    if (m_useMinSpeed && m_wishForwardBackwardSpeed < m_minSpeed)
        m_wishForwardBackwardSpeed = m_minSpeed;
}

float FormationController::accelerationFactor(float c) const
{
    if (c < m_cosAccelerationAngle)
        return 0.0f;
    const float range = 1.0f - m_cosAccelerationAngle;
    // An acceleration angle of 0 allows thrust only when lined up exactly.
    if (range <= 0.0f)
        return 1.0f;
    // With a cosine limit of 0.5, a cosine of 0.75 is halfway: 0.5 for exponent 1, 0.25 for
    // exponent 2.
    return fmPow((c - m_cosAccelerationAngle) / range, AccelerationPow());
}

void FormationController::doFarFromDestinationBehaviour(float)
{
    const vector3 P = bodyPosition();
    const vector3 H = forward();
    const vector3 U = up();
    const vector3 S = side();
    const vector3 d = m_goal.getPosition() - P;
    const float length = d.length();
    if (!(length > 0.0f)) {
        // At the goal there is no direction to travel: no speed wishes, and only a point to face
        // turns the body.
        if (!m_pointInDirectionFlying) {
            vector3 h;
            vector3 u;
            doAngleToTarget(h, u);
            doHeading(h, u);
        }
        return;
    }
    vector3 dir = d / length;
    // Exactly straight up, the cross product with kY below would vanish and leave no up to bank;
    // the tiny tilt gives it a direction.
    if (dir == kY)
        dir = vector3(0.00015230871f, 1.0f, 0.0f);

    vector3 h;
    vector3 u;
    if (!m_pointInDirectionFlying)
        doAngleToTarget(h, u);
    else {
        h = dir;
        // This is kY without its part along the travel direction, the upright up for that heading.
        // The bank then tilts it by the sine of the horizontal turn still to make: for level
        // flight, 30 degrees off gives half of m_maxBankingAmount, and none is left once lined up.
        const vector3 b = cross(dir, cross(kY, dir));
        const float bank = dot(cross(dir, H), kY) * m_maxBankingAmount;
        u = NormaliseOr(rotateAboutAxis(b, dir, bank), kFallback);
    }
    doHeading(h, u);

    // Too steep for the descent pitch: the wanted velocity is split over all three body axes, so
    // the body can climb or sink without pointing its nose there.
    if (!isTargetInDescentPath(dir)) {
        float speed = m_mainEngineMaxSpeed;
        if (m_useMaxSpeed && m_maxSpeed < speed)
            speed = m_maxSpeed;
        if (m_useMinSpeed && speed < m_minSpeed)
            speed = m_minSpeed;
        const vector3 W = dir * speed;
        float f = 1.0f;
        if (m_pointInDirectionFlying) {
            // Only the horizontal directions are compared, so steepness costs no thrust. The
            // vertical wish below skips the factor and works even while the body is still turning
            // round.
            const float c = dot(NormaliseOr(vector3(dir.x, 0.0f, dir.z), kFallback),
                                NormaliseOr(vector3(H.x, 0.0f, H.z), kFallback));
            f = accelerationFactor(c);
        }
        m_wishForwardBackwardSpeed = dot(H, W) * f;
        m_wishLeftRightSpeed = dot(S, W) * f;
        m_wishUpDownSpeed = dot(U, W);
    }
    else {
        const float c = dot(H, dir);
        // When facing m_target instead of the flight direction, the plain cosine is used, which
        // goes negative and flies the body backwards to a goal behind it.
        const float f = m_pointInDirectionFlying ? accelerationFactor(c) : c;
        float speed = m_mainEngineMaxSpeed;
        if (m_useMaxSpeed && m_maxSpeed <= speed)
            speed = m_maxSpeed;
        m_wishForwardBackwardSpeed = speed * f;
        if (m_useMinSpeed && m_wishForwardBackwardSpeed < m_minSpeed)
            m_wishForwardBackwardSpeed = m_minSpeed;
        const float t = m_thrusterMaxSpeed * m_thrusterUsage;
        m_wishLeftRightSpeed = dot(S, dir) * t;
        m_wishUpDownSpeed = dot(U, dir) * t;
        // The side thrusters wait for the turn as well: outside the acceleration angle the factor
        // is 0 and only a minimum speed still moves the body.
        if (m_pointInDirectionFlying) {
            m_wishLeftRightSpeed = m_wishLeftRightSpeed * f;
            m_wishUpDownSpeed = m_wishUpDownSpeed * f;
        }
    }
}

bool FormationController::isTargetInDescentPath(const vector3& direction) const
{
    if (m_descendPitch == 0.0f)
        return true;
    const vector3 flat(direction.x, 0.0f, direction.z);
    const float flatLength = flat.length();
    // A vertical direction has no horizontal part; any level vector serves, since the angle to it
    // is 90 degrees.
    const vector3 horizontal = flatLength < 1e-9f ? vector3(1.0f, 0.0f, 0.0f) : flat / flatLength;
    // Up and down count alike: direction (0, 0.6, 0.8) has a cosine of 0.8, about 0.64 radians
    // from the horizontal.
    return safeACos(dot(direction, horizontal)) < m_descendPitch;
}

void FormationController::doAngleToTarget(vector3& heading, vector3& upOut) const
{
    heading = NormaliseOr(m_target.getPosition() - bodyPosition(), kFallback);
    // A vertical heading is parallel to kY and would give a zero cross product, so the x axis
    // stands in.
    const vector3 a = std::fabs(heading.y) == 1.0f ? vector3(1.0f, 0.0f, 0.0f) : cross(kY, heading);
    upOut = NormaliseOr(cross(heading, a), kFallback);
    heading = rotateAboutAxis(heading, upOut, m_angleToTarget);
}

void FormationController::doHeading(const vector3& heading, const vector3& wantedUp)
{
    vector3 h = heading;
    vector3 u = wantedUp;
    if (m_descendPitch != 0.0f && m_enforceMaximumAngles)
        adjustHeadingAndUpForMaximumAngles(h, u);
    const vector3 H = forward();
    const vector3 U = up();
    const vector3 S = side();
    // Each error is the sine of the angle to correct, so 30 degrees off asks for half the top turn
    // rate. Errors up to 0.001 leave the wish as it was.
    const float p = dot(U, h);
    if (std::fabs(p) > 0.001f)
        m_wishRotationSpeed.x = -p * m_rotationMaxSpeed;
    const float y = dot(S, h);
    if (std::fabs(y) > 0.001f)
        m_wishRotationSpeed.y = y * m_rotationMaxSpeed;
    // Past 90 degrees the sine shrinks again and would slow the turn just when the heading is
    // furthest off, so the body yaws at full rate without pitching. Dead astern the sign helper
    // still picks a side.
    if (m_enforceMaximumAngles && dot(H, h) < 0.0f) {
        m_wishRotationSpeed.x = 0.0f;
        m_wishRotationSpeed.y = m_rotationMaxSpeed * SignOf(m_wishRotationSpeed.y);
    }
    const float r = dot(S, u);
    if (std::fabs(r) > 0.001f)
        m_wishRotationSpeed.z = -r * m_rotationMaxSpeed;
    // The same for roll: while the wanted up is on the far side, the body rolls at full rate in
    // the direction already chosen.
    if (dot(U, u) < 0.0f)
        m_wishRotationSpeed.z = m_rotationMaxSpeed * SignOf(m_wishRotationSpeed.z);
}

namespace {

// Both operators below reach the pool through this one function, so a slot goes back where it was
// taken.
FixedSizeObjAllocator<FormationController, 256>& FormationControllerPool() { return ClassPool<FormationController, 256>("FormationController"); }

}  // namespace

void* FormationController::operator new(size_t size) { return TakeSlot<FormationController>(FormationControllerPool(), size); }

void FormationController::operator delete(void* slot, size_t size) { GiveSlot<FormationController>(FormationControllerPool(), slot, size); }
