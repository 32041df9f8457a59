/*
 * Sends a formation round its target in separate legs, each flown to one point on a circle. State
 * 0 starts an action or builds a new circle from the ship's present bearing and orders a leg, 1
 * waits for the leg to end and 2 waits for the action, both then returning to 0. The circle lives
 * in members that recalculateCircle sets and calculateNextCirclePoint advances, so the first must
 * run before the second. Random draws vary each circle, and their order is part of the result.
 */
#include "Source/Engine/FormationCommands/FlyRoundAttackStyle.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"

namespace {

// Covers the circle as well as the state, since its current rotation is built up step by step. The
// target is stored as an ID and not as a pointer.
const SaveData kFlyRoundRows[7] = {
    SaveRow::Plain("m_State", QV_SAVE_OFFSET(FlyRoundAttackStyle, m_State), 4, 1, SDF_Determ),
    SaveRow::Plain("m_circlestrafeRadius", QV_SAVE_OFFSET(FlyRoundAttackStyle, m_circlestrafeRadius), 4, 1, SDF_Determ),
    SaveRow::Plain("m_circleStrafeAdder", QV_SAVE_OFFSET(FlyRoundAttackStyle, m_circleStrafeAdder), 4, 4, SDF_Determ),
    SaveRow::Plain("m_circleStrafeCurrent", QV_SAVE_OFFSET(FlyRoundAttackStyle, m_circleStrafeCurrent), 4, 4, SDF_Determ),
    EntIDSaveRow::Row("m_circleStrafeTarget", QV_SAVE_OFFSET(FlyRoundAttackStyle, m_circleStrafeTarget), SDF_Determ),
    SaveRow::Plain("m_Axis", QV_SAVE_OFFSET(FlyRoundAttackStyle, m_Axis), 4, 3, SDF_Determ),
    SaveRow::Plain("m_bClockWise", QV_SAVE_OFFSET(FlyRoundAttackStyle, m_bClockWise), 1, 1, SDF_Determ),
};

}  // namespace

FlyRoundAttackStyle::FlyRoundAttackStyle(const FormationAttackCommand* command, Formation* formation,
                                         const Selection& targets, int32_t family)
    : AttackStyle(command, formation, targets, family)
{
    // Drawn once, so the direction holds from circle to circle.
    m_bClockWise = (draw() & 1u) != 0;
}

// Loading a game must not advance stream 8 past its saved state: the direction is read back.
FlyRoundAttackStyle::FlyRoundAttackStyle(SaveGameData* data) : AttackStyle(data) {}

int32_t FlyRoundAttackStyle::segmentsToCut(const FlyRoundStatic& tuning, uint32_t r)
{
    // A negative minimum or a maximum below it (bad data) cuts the minimum exactly, never a
    // modulo of 0 or less.
    const int32_t least = tuning.minSegmentsToCut > 0 ? tuning.minSegmentsToCut : 0;
    if (tuning.maxSegmentsToCut <= least)
        return least;
    // The added 1 makes the maximum reachable. With a minimum of 2, a maximum of 5 and r of 10,
    // the span is 4 and the result is 2 + 10 % 4 = 4.
    const uint32_t span = static_cast<uint32_t>(tuning.maxSegmentsToCut - least) + 1u;
    return least + static_cast<int32_t>(r % span);
}

// Takes four draws in a fixed order, even when the new axis is rejected, so the random stream
// moves on by the same amount. Without tuning, ship or target, it leaves the old circle untouched.
void FlyRoundAttackStyle::recalculateCircle(Ship* ship, Ent* target)
{
    const auto* t = dynamic_cast<const FlyRoundStatic*>(getStaticInfo());
    if (t == nullptr || ship == nullptr || target == nullptr)
        return;
    m_circleStrafeTarget = target->getEntID();

    // Axis wobble about world x, then world z; kept only while within the limit of straight up.
    const float phi1 = t->axisRotation * (2.0f * drawUnit() - 1.0f);
    const float phi2 = t->axisRotation * (2.0f * drawUnit() - 1.0f);
    vector3 axis = AttackStyleMath::rotate(AttackStyleMath::aboutAxis(vector3(1, 0, 0), phi1), m_Axis);
    axis = AttackStyleMath::rotate(AttackStyleMath::aboutAxis(vector3(0, 0, 1), phi2), axis);
    // The wobble starts from the last accepted axis and so adds up over circles; this limit stops
    // it tipping over. With a limit of 0.9, a y of 0.95 is kept and 0.85 leaves the old axis.
    if (axis.y > t->maxAxisRotation)
        m_Axis = axis;

    const float v = t->distanceVariation;
    // Both bounding radii are added so the distance is measured between hulls. A distance of 500
    // with a variation of 0.2 gives 400 to 600 for draws from 0 to 1.
    m_circlestrafeRadius = target->getBoundingSphere().Radius + ship->getBoundingSphere().Radius +
                           t->distanceFromTarget * (1.0f - v + 2.0f * v * drawUnit());

    const float s = m_bClockWise ? -1.0f : 1.0f;
    const float w = t->angleVariation;
    const float angle = s * t->circleSegmentAngle * (1.0f - w + 2.0f * w * drawUnit());
    m_circleStrafeAdder = AttackStyleMath::aboutAxis(m_Axis, angle);
    // Starts from the ship's own bearing, so the next point lies one segment ahead of it.
    m_circleStrafeCurrent = AttackStyleMath::circleFrame(m_Axis, ship->getPosition() - target->getPosition());
}

// Each call moves the circle on by one segment, so it must not be used just to look at the point.
// If the target no longer resolves, the circle is centred on the world origin.
vector3 FlyRoundAttackStyle::calculateNextCirclePoint()
{
    m_circleStrafeCurrent = AttackStyleMath::multiply(m_circleStrafeAdder, m_circleStrafeCurrent);
    const Ent* centre = m_circleStrafeTarget.getEntPtr();
    vector3 point = (centre != nullptr ? centre->getPosition() : vector3::zero) +
                    AttackStyleMath::rotate(m_circleStrafeCurrent, vector3(0.0f, 0.0f, m_circlestrafeRadius));
    if (const auto* t = dynamic_cast<const FlyRoundStatic*>(getStaticInfo()))
        point.y += t->circleHeight;
    return point;
}

int32_t FlyRoundAttackStyle::update(float dt)
{
    const auto* t = dynamic_cast<const FlyRoundStatic*>(getStaticInfo());
    const WeaponTargetInfo& target = GetAndUpdateCurrentTarget();
    Ent* object = target.getObject();
    if (t == nullptr || object == nullptr)
        return RunOver;
    switch (m_State) {
    case 0: {
        if (PerformActions()) {
            m_State = 2;
            break;
        }
        m_pAttackers->flushTarget();
        RepickAttackPointOnTarget();
        Ship* lead = getLeadShip();
        if (lead == nullptr)
            return RunOver;
        // Must come before any cutting, because it resets the rotation that the skipped segments
        // advance.
        recalculateCircle(lead, object);
        // A chance of 25 cuts on a draw of 0.1 but not on 0.3; a chance of 0 never cuts.
        if (t->percentChanceOfCutting > 100.0f * drawUnit()) {
            const int32_t skip = segmentsToCut(*t, draw());
            // The points are discarded; the calls matter for the rotation. A skip of 2 makes the
            // leg end at the third point.
            for (int32_t i = 0; i < skip; ++i)
                calculateNextCirclePoint();
        }
        FlyToPoint point(calculateNextCirclePoint());
        point.setForceBehaviour(FormationTargetInfo::FB_Far);
        point.setMatchGoalHeading(true);
        point.setMoveInfinitelyClose(false);
        // The point is a waypoint on a longer path, so the formation keeps its speed through it.
        point.setSlowDownAtGoal(false);
        point.setDoPathFinding(true);
        m_pAttackers->flyTo(point);
        m_State = 1;
        break;
    }
    case 1:
        // A change of target ends the leg early, since the circle is still centred on the old one.
        if (m_circleStrafeTarget != object->getEntID() || m_pAttackers->finishedPathAsFarAsItGoes(22500.0f))
            m_State = 0;
        break;
    case 2:
        if (ActionFinished())
            m_State = 0;
        break;
    default:
        break;
    }
    fireAtCurrentTarget();
    return AttackStyle::update(dt);
}

bool FlyRoundAttackStyle::save(SaveGameData* data, SaveType type) { return saveWith(data, type, saveToken(), kFlyRoundRows); }

bool FlyRoundAttackStyle::restore(SaveGameData* data) { return restoreWith(data, saveToken(), kFlyRoundRows); }
