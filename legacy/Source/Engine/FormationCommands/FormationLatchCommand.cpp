/*
 * Brings a formation onto a target that may be moving, in stages: a flight to a raised point, a
 * descent, then the latching itself, with at most one stage begun per update. Both flights share
 * flyToLatchPoint and differ in lift and flight settings, while latch works out the unlifted
 * offset again for each ship. The latch point and rotation are kept in the target's body axes, so
 * update derives the world position afresh every tick.
 */
#include "Source/Engine/FormationCommands/FormationLatchCommand.h"

#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"

namespace {

// The Plain rows give element size, then count: the point is 3 values of 4 bytes, the rotation 9.
// A change to a member's type or size has to be matched here.
const SaveData kFormationLatchCommandRows[5] = {
    EntIDSaveRow::Row("m_latchWith", QV_SAVE_OFFSET(FormationLatchCommand, m_latchWith), SDF_Determ),
    SaveRow::Plain("m_latchPointInBS", QV_SAVE_OFFSET(FormationLatchCommand, m_latchPointInBS), 4, 3, SDF_Determ),
    SaveRow::Plain("m_latchRotationInBS", QV_SAVE_OFFSET(FormationLatchCommand, m_latchRotationInBS), 4, 9, SDF_Determ),
    SaveRow::Plain("m_State", QV_SAVE_OFFSET(FormationLatchCommand, m_State), 4, 1, SDF_Determ),
    SaveRow::Plain("m_salvage", QV_SAVE_OFFSET(FormationLatchCommand, m_salvage), 1, 1, SDF_Determ),
};

// The tuning's values without a tuning: the distances as the tuning stores them (squared where it
// keeps squares).
struct LatchTuning {
    float aboveSqr = 30.0f * 30.0f;
    float toleranceSqr = 10.0f * 10.0f;
    float initialOffset = 70.0f;
    float tooFarSqr = 1000.0f * 1000.0f;
};

// Reads the tuning again at each call, so changed values count from the next update on.
LatchTuning Tuning()
{
    LatchTuning tuning;
    if (const ITweak* tweak = ITweak::i()) {
        tuning.aboveSqr = tweak->LatchInfo.flyingAboveLatchPointDistance;
        tuning.toleranceSqr = tweak->LatchInfo.flyingToLatchPointTolerance;
        tuning.initialOffset = tweak->LatchInfo.initialOffsetFromLatchPoint;
        tuning.tooFarSqr = tweak->LatchInfo.tooFarFromPointSqr;
    }
    return tuning;
}

Ship* LatchShipOf(Ent* ent) { return ent != nullptr && ent->getEntType() == EntType::Ship ? static_cast<Ship*>(ent) : nullptr; }

// A ship's own latch offset and rotation: the salvage set or the normal one of its type.
void OwnLatch(const Ship* ship, bool salvage, vector3& offset, matrix3& rotation)
{
    // The cast gives null for a type that is not an EntWithMeshStatic, and a null ship is let
    // through as well; both end with a zero offset and no extra rotation.
    const auto* type = ship != nullptr ? dynamic_cast<const EntWithMeshStatic*>(ship->getStatic()) : nullptr;
    offset = vector3::zero;
    rotation = matrix3::ident;
    if (type != nullptr) {
        offset = salvage ? type->salvagePosition : type->latchPosition;
        rotation = salvage ? type->salvageOrientation : type->latchOrientation;
    }
}

float RadiusOf(const Ship* ship) { return ship != nullptr ? ship->getBoundingSphere().Radius : 0.0f; }

EntWithMesh* MeshOf(const EntID& id)
{
    Ent* ent = id.getEntPtr();
    return ent != nullptr ? ent->getEntMeshPtr() : nullptr;
}

}  // namespace

FormationLatchCommand::FormationLatchCommand(Formation* formation, const EntID& target, const vector3& pointInBS,
                                             const matrix3& rotationInBS, bool salvage)
    : FormationCommand(formation), m_latchWith(target), m_latchPointInBS(pointInBS), m_latchRotationInBS(rotationInBS),
      m_salvage(salvage)
{
}

void FormationLatchCommand::flyToLatchPoint(EntWithMesh* target, float lift, bool descending)
{
    // The first ship alone sets the goal for the whole formation. Without ships the own offset and
    // the radius are zero, and the goal is the latch point plus the lift.
    Ship* first = m_pFormation->getShips().empty() ? nullptr : LatchShipOf(m_pFormation->getShips()[0]);
    vector3 own;
    matrix3 ownRotation;
    OwnLatch(first, m_salvage, own, ownRotation);
    const vector3 up = m_latchRotationInBS.GetRow(1);
    // With no own offset, a radius of 20 and a lift of 70 put the goal 90 along the up row. With
    // lift 0 it is 20, so the ship's bounding sphere touches the point instead of being centred on
    // it.
    const vector3 offset = m_latchPointInBS + own + up * (RadiusOf(first) + lift);
    const matrix3 orientation = m_latchRotationInBS * ownRotation;
    FlyToSpaceObject flight(target, offset, orientation.GetRow(2), orientation.GetRow(1));
    DynamicPoint point = flight.getDynamicPoint();
    // This point is a copy, so the velocity set here reaches the flight only through
    // setDynamicPoint, which has to come before flyTo.
    point.m_velocity = target->getVelocityOfBSPosition(offset);
    point.invalidate();
    flight.setDynamicPoint(point);
    flight.setMatchGoalHeading(true);
    flight.setMoveInfinitelyClose(true);
    flight.setEnforceMaxAngles(false);
    flight.setDisableFlightManeuvers(true);
    if (descending) {
        flight.setDoPathFinding(false);
        flight.setForceBehaviour(FormationTargetInfo::FB_Close);
    } else {
        flight.setSlowDownAtGoal(true);
    }
    m_pFormation->flyTo(flight);
}

void FormationLatchCommand::flyToAboveLatchPoint(EntWithMesh* target)
{
    flyToLatchPoint(target, Tuning().initialOffset, false);
    m_State = Above;
}

void FormationLatchCommand::flyDownToLatchPoint(EntWithMesh* target)
{
    flyToLatchPoint(target, 0.0f, true);
    m_State = Descending;
}

void FormationLatchCommand::latch(EntWithMesh* target)
{
    const vector3 up = m_latchRotationInBS.GetRow(1);
    for (Ent* ent : m_pFormation->getShips()) {
        Ship* ship = LatchShipOf(ent);
        if (ship == nullptr)
            continue;
        vector3 own;
        matrix3 ownRotation;
        OwnLatch(ship, m_salvage, own, ownRotation);
        // Each ship uses its own radius and offsets here, unlike the flights, so ships of
        // different sizes sit at different heights over the one shared latch point.
        target->latchObject(ship, m_latchPointInBS + own + up * RadiusOf(ship), m_latchRotationInBS * ownRotation, false);
    }
    m_State = Latched;
}

int32_t FormationLatchCommand::update(float)
{
    EntWithMesh* target = MeshOf(m_latchWith);
    // Latched passes this test and falls through to the default case below, so the command keeps
    // returning 0 after latching and ends here once the target or the formation is missing.
    if (target == nullptr || m_pFormation == nullptr || m_State > Latched)
        return 1;
    const LatchTuning tuning = Tuning();
    // Turns the body-axes point into a world position. The distance below is measured to the latch
    // point itself, not to the raised goal, so a formation waiting above still shows a gap.
    const vector3 point = target->getPosition() + m_latchPointInBS * target->getCoordSys();
    const vector3 d = point - m_pFormation->getPosition();
    const float distanceSqr = dot(d, d);
    switch (m_State) {
    case Start:
        flyToAboveLatchPoint(target);
        break;
    case Above:
        // Heading and path must both be done before the descent starts. Until then the target's
        // velocity is matched only when near: with the default limit of 1000, a formation 1200
        // away flies on without it.
        if (m_pFormation->matchedGoalRotation() && m_pFormation->finishedPathAsFarAsItGoes(tuning.aboveSqr))
            flyDownToLatchPoint(target);
        else if (distanceSqr < tuning.tooFarSqr)
            m_pFormation->matchAdditionalVelocityWith(target);
        break;
    case Descending:
        // Arrival is tested before drift. With the defaults, a gap of 1001 starts over, while one
        // of exactly 1000 still counts as near and keeps matching velocity.
        if (m_pFormation->finishedMovementGoals(true, tuning.toleranceSqr)) {
            latch(target);
        } else if (distanceSqr > tuning.tooFarSqr) {
            // Drifted too far while coming down: start again from above the point.
            m_State = Start;
            // The new flight to the raised point is given by the Start case on the next update,
            // not in this one.
            m_pFormation->stop();
        } else {
            m_pFormation->matchAdditionalVelocityWith(target);
        }
        break;
    default:
        break;
    }
    return 0;
}

void FormationLatchCommand::emergencyCleanUp()
{
    EntWithMesh* target = MeshOf(m_latchWith);
    if (target == nullptr || m_pFormation == nullptr)
        return;
    for (Ent* ent : m_pFormation->getShips()) {
        // Ships latched to some other object are left as they are.
        Ship* ship = LatchShipOf(ent);
        if (ship != nullptr && ship->isLatched() && ship->getWhatWeAreLatchedTo() == target)
            target->unLatchObject(ship);
    }
}

bool FormationLatchCommand::save(SaveGameData* data, SaveType type)
{
    return saveWith(data, type, "FormationLatchCommand", kFormationLatchCommandRows);
}

bool FormationLatchCommand::restore(SaveGameData* data)
{
    return restoreWith(data, "FormationLatchCommand", kFormationLatchCommandRows);
}
