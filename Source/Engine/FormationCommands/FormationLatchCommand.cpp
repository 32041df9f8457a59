/*
 * Brings a formation's lead ship onto a latch point of another object and latches it there. The
 * update method steps through the phases: each flight gets its goal from getLatchPoint, which fits
 * the ship's own latch frame to the target's, and is then polled for arrival with a tolerance that
 * widens over time. Between polls HELP_SmartVelocityMatch carries the formation along with the
 * target. Both flight phases share one timer, which must restart as each begins. Once latched, the
 * command keeps running until it is ended from outside or its target is gone.
 */
#include "Source/Engine/FormationCommands/FormationLatchCommand.h"

#include <algorithm>

#include "Source/Engine/Directions.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"

namespace {

// The table's defaults, as stored after loading.
constexpr float kAboveDistance = 30.0f;
constexpr float kTolerance = 10.0f;
constexpr float kInitialOffset = 70.0f;
constexpr float kTooFar = 1000.0f;
// A phase's tolerance grows for ten seconds, to ten times its start.
constexpr float kMaxPhaseTime = 10.0f;

// Apart from initialOffset these are squared, to be compared with squared distances without taking
// a root. The "Half" values are squares of half the distance, so a quarter of the full ones.
struct LatchTuning {
    float aboveSqr, aboveHalfSqr, toleranceSqr, toleranceHalfSqr, initialOffset, tooFarSqr;
};

LatchTuning Tuning()
{
    if (const ITweak* tweak = ITweak::i()) {
        const auto& t = tweak->LatchInfo;
        return {t.flyingAboveLatchPointDistance, t.flyingAboveLatchPointDistanceHalfSqr, t.flyingToLatchPointTolerance,
                t.flyingToLatchPointToleranceHalfSqr, t.initialOffsetFromLatchPoint, t.tooFarFromPointSqr};
    }
    // The defaults give 900 and 225 for the height, 100 and 25 for the tolerance, and 1000000 for
    // too far.
    const float half = kAboveDistance * 0.5f;
    const float halfTolerance = kTolerance * 0.5f;
    return {kAboveDistance * kAboveDistance, half * half, kTolerance * kTolerance, halfTolerance * halfTolerance,
            kInitialOffset, kTooFar * kTooFar};
}

// The lead ship's own latch frame: the "SalvageOrientation" marker for salvage, else
// "LatchOrientation".
void OwnLatchFrame(const Ship* lead, bool salvage, vector3& position, matrix3& rotation)
{
    const auto* type = lead != nullptr ? dynamic_cast<const EntWithMeshStatic*>(lead->getStatic()) : nullptr;
    // These stay in force without a lead ship or mesh data: the ship's own origin then serves as
    // its latch point.
    position = vector3::zero;
    rotation = matrix3::ident;
    if (type != nullptr) {
        position = salvage ? type->salvagePosition : type->latchPosition;
        rotation = salvage ? type->salvageOrientation : type->latchOrientation;
    }
}

// The lead ship's latch point brought to the point in the target's body space.
void LatchPlace(const Ship* lead, const vector3& pointInBS, const matrix3& rotationInBS, bool salvage, vector3& offset,
                matrix3& orientation)
{
    vector3 own;
    matrix3 ownRotation;
    OwnLatchFrame(lead, salvage, own, ownRotation);
    // For a pure rotation the transpose is the inverse.
    matrix3 inverse = ownRotation;
    inverse.Transpose();
    // The result is where the ship's origin must be for its latch point to meet the target's. With
    // identity rotations, a ship latch point at (0, -5, 0) and a target point at (0, 20, 0) give
    // (0, 25, 0).
    offset = pointInBS - (own * inverse) * rotationInBS;
    orientation = ownRotation * rotationInBS;
}

// Some saved names differ from the members: m_latchWith is m_target and m_salvage is m_hauling.
// The rotation is saved as stored, already turned for a normal latch, so loading must not turn it
// again.
const SaveData kFormationLatchCommandRows[6] = {
    SaveRow::Kind("m_latchWith", QV_SAVE_OFFSET(FormationLatchCommand, m_target), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Plain("m_latchPointInBS", QV_SAVE_OFFSET(FormationLatchCommand, m_position), 4, 3, SDF_Determ),
    SaveRow::Plain("m_latchRotationInBS", QV_SAVE_OFFSET(FormationLatchCommand, m_orientation), 4, 9, SDF_Determ),
    SaveRow::Plain("m_State", QV_SAVE_OFFSET(FormationLatchCommand, m_State), 4, 1, SDF_Determ),
    SaveRow::Plain("m_salvage", QV_SAVE_OFFSET(FormationLatchCommand, m_hauling), 1, 1, SDF_Determ),
    SaveRow::Plain("m_latchDelayTimer", QV_SAVE_OFFSET(FormationLatchCommand, m_latchDelayTimer), 4, 1, SDF_Determ),
};

}  // namespace

FormationLatchCommand::FormationLatchCommand(Formation* formation, const EntID& target, const vector3& position,
                                             const matrix3& orientation, bool hauling)
    : FormationCommand(formation), m_target(target), m_position(position), m_orientation(orientation), m_hauling(hauling)
{
    if (!hauling) {
        // Half a turn about Z: the first two rows change sign.
        m_orientation.PutVector3InRow(0, -1.0f * orientation.GetRow(0));
        // getLatchPoint backs off along minus row 1 for a normal latch. With this sign change that
        // is the caller's original row 1: (0, 1, 0) is stored as (0, -1, 0) and gives the
        // direction (0, 1, 0).
        m_orientation.PutVector3InRow(1, -1.0f * orientation.GetRow(1));
    }
}

bool FormationLatchCommand::getLatchPoint(DynamicPoint& out, const Ship* leadShip, const EntWithMesh* target,
                                          const vector3& pointInBS, const matrix3& rotationInBS, bool salvage, bool above)
{
    // On failure `out` is left untouched.
    if (leadShip == nullptr || target == nullptr)
        return false;
    out.UseSpaceObject(target);
    const vector3 direction = -1.0f * rotationInBS.GetRow(salvage ? 2 : 1);
    // The approach and the descent differ in this length alone: 70 by default for the point above,
    // zero for the latch point itself.
    const float length = above ? Tuning().initialOffset : 0.0f;
    vector3 offset;
    matrix3 orientation;
    LatchPlace(leadShip, pointInBS, rotationInBS, salvage, offset, orientation);
    out.m_Offset = offset + direction * length;
    out.m_orientation = orientation;
    out.m_OffsetInBodySpace = true;
    // Reads m_Offset, so the offset has to be set first: on a turning target the velocity depends
    // on the place.
    out.m_velocity = target->getVelocityOfBSPosition(out.m_Offset);
    out.invalidate();
    return true;
}

void FormationLatchCommand::flyToAboveLatchPoint()
{
    FormationTargetInfo flight;
    DynamicPoint point;
    if (getLatchPoint(point, m_pFormation->getLeadShip(), m_target.getEntPtr() != nullptr ? m_target.getEntPtr()->getEntMeshPtr() : nullptr,
                      m_position, m_orientation, m_hauling, true)) {
        flight.setDynamicPoint(point);
        flight.setSlowDownAtGoal(true);
        flight.setEnforceMaxAngles(false);
        flight.setMatchGoalHeading(true);
        flight.setMoveInfinitelyClose(true);
        flight.setDisableFlightManeuvers(true);
        m_pFormation->flyTo(flight);
    }
    // The phase changes and its timer restarts even when no flight could be ordered.
    m_State = FlyingAbove;
    m_latchDelayTimer = 0.0f;
}

void FormationLatchCommand::flyDownToLatchPoint()
{
    FormationTargetInfo flight;
    DynamicPoint point;
    if (getLatchPoint(point, m_pFormation->getLeadShip(), m_target.getEntPtr() != nullptr ? m_target.getEntPtr()->getEntMeshPtr() : nullptr,
                      m_position, m_orientation, m_hauling, false)) {
        flight.setDynamicPoint(point);
        flight.setMatchGoalHeading(true);
        flight.setMoveInfinitelyClose(true);
        flight.setEnforceMaxAngles(false);
        // The goal is now on the target itself, so the ship goes straight in; from this phase on
        // getEntToNotAvoid names the target as well.
        flight.setDoPathFinding(false);
        flight.setForceBehaviour(FormationTargetInfo::FB_Close);
        flight.setDisableFlightManeuvers(true);
        m_pFormation->flyTo(flight);
    }
    m_State = Descending;
    m_latchDelayTimer = 0.0f;
}

void FormationLatchCommand::latch()
{
    Ship* lead = m_pFormation->getLeadShip();
    Ent* target = m_target.getEntPtr();
    EntWithMesh* mesh = target != nullptr ? target->getEntMeshPtr() : nullptr;
    if (lead != nullptr && mesh != nullptr) {
        vector3 offset;
        matrix3 orientation;
        // The place is worked out afresh instead of taken from where the ship is, so the offset
        // handed to latchObject does not carry the error that the widened tolerance allowed.
        LatchPlace(lead, m_position, m_orientation, m_hauling, offset, orientation);
        mesh->latchObject(lead, offset, orientation, false);
    }
    m_State = Latched;
}

float FormationLatchCommand::toleranceScale(float dt)
{
    m_latchDelayTimer = std::min(m_latchDelayTimer + dt, kMaxPhaseTime);
    // Grows evenly from 1 to 10: five seconds in, it is 5.5. It multiplies a squared tolerance, so
    // the distance allowed grows to about 3.2 times, not ten. Each call advances the timer, so it
    // must be called once per update.
    return m_latchDelayTimer / kMaxPhaseTime * 9.0f + 1.0f;
}

int32_t FormationLatchCommand::update(float dt)
{
    Ent* target = m_target.getEntPtr();
    EntWithMesh* mesh = target != nullptr ? target->getEntMeshPtr() : nullptr;
    if (mesh == nullptr || m_pFormation == nullptr)
        return 1;
    const LatchTuning tuning = Tuning();
    // Measured from the latch point in the world, not from the target's centre, which matters on a
    // large object.
    const vector3 d = mesh->getPositionOfBSPosition(m_position) - m_pFormation->getPosition();
    const float distanceSqr = dot(d, d);
    switch (m_State) {
        case Start:
            flyToAboveLatchPoint();
            return 0;
        case FlyingAbove: {
            const float k = toleranceScale(dt);
            // The descent needs both the heading and the position. Farther out than the too-far
            // distance, the formation flies on without taking up the target's motion.
            if (m_pFormation->matchedGoalRotation() &&
                m_pFormation->finishedPathAsFarAsItGoes(k * (m_hauling ? tuning.aboveHalfSqr : tuning.aboveSqr)))
                flyDownToLatchPoint();
            else if (distanceSqr < tuning.tooFarSqr)
                HELP_SmartVelocityMatch(m_pFormation, mesh);
            return 0;
        }
        case Descending: {
            const float k = toleranceScale(dt);
            if (m_pFormation->finishedMovementGoals(true, k * (m_hauling ? tuning.toleranceHalfSqr : tuning.toleranceSqr), true)) {
                latch();
            } else if (distanceSqr > tuning.tooFarSqr) {
                // Strayed too far while descending: the approach starts again from above.
                m_State = Start;
                // The next update orders a new approach, which also resets the timer and so
                // narrows the tolerance again.
                m_pFormation->stop();
            } else {
                HELP_SmartVelocityMatch(m_pFormation, mesh);
            }
            return 0;
        }
        case Latched:
            // Stays running so that isLatched() can be seen from outside.
            return 0;
        default:
            return 1;
    }
}

Ent* FormationLatchCommand::getEntToNotAvoid() const
{
    // During the approach the target is still an obstacle to fly around. From the descent on it
    // must not be, or the ship would be steered away from its own goal.
    return m_State == Descending || m_State == Latched ? m_target.getEntPtr() : nullptr;
}

Ent* FormationLatchCommand::getEntToNotCollideWith() const { return getEntToNotAvoid(); }

vector3 FormationLatchCommand::getDestinationDtrm() const
{
    // This is the target's own position, not the latch point; zero when the target is gone.
    const Ent* target = m_target.getEntPtr();
    return target != nullptr ? target->getPosition() : vector3::zero;
}

vector3 FormationLatchCommand::getDestinationVis() const { return getDestinationDtrm(); }

void FormationLatchCommand::emergencyCleanUp()
{
    Ent* target = m_target.getEntPtr();
    EntWithMesh* mesh = target != nullptr ? target->getEntMeshPtr() : nullptr;
    Ship* lead = m_pFormation != nullptr ? m_pFormation->getLeadShip() : nullptr;
    // A lead ship that is latched to some other object is left alone.
    if (mesh != nullptr && lead != nullptr && lead->isLatched() && lead->getWhatWeAreLatchedTo() == target)
        mesh->unLatchObject(lead);
}

bool FormationLatchCommand::save(SaveGameData* data, SaveType type)
{
    return saveWith(data, type, "FormationLatchCommand", kFormationLatchCommandRows);
}

bool FormationLatchCommand::restore(SaveGameData* data) { return restoreWith(data, "FormationLatchCommand", kFormationLatchCommandRows); }

void HELP_SmartVelocityMatch(Formation* formation, const Ent* target)
{
    Ship* lead = formation != nullptr ? formation->getLeadShip() : nullptr;
    if (lead == nullptr || target == nullptr)
        return;
    // The ship's place in the target's body space, as getVelocityOfBSPosition takes it, so a
    // target's turning counts too.
    const vector3 rel = mulTranspose(lead->getPosition() - target->getPosition(), target->getCoordSys());
    const vector3 along = directionOrForward(target->getVelocityOfBSPosition(rel));
    const FormationTargetInfo* goal = formation->getFlightTarget();
    // Without a flight target the difference is zero, and directionOrForward supplies a direction
    // instead.
    const vector3 towards = directionOrForward((goal != nullptr ? goal->getDynamicPoint().getPosition() : lead->getPosition()) - lead->getPosition());
    // The dot product runs from -1 to 1, so the factor runs from 0.25 when the goal lies against
    // the target's motion, through 0.75 across it, to 1.25 along it.
    const float factor = (dot(towards, along) + 1.0f) * 0.5f + 0.25f;
    // The ship, then the body, take the target's motion at their place as additional velocities.
    formation->matchAdditionalVelocityWith(target, factor, 1.1f);
}
