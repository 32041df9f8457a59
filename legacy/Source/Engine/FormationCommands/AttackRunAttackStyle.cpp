/*
 * Flies a formation through repeated strafing runs as a state machine that update steps: 0 picks
 * the opening, 1 climbs, 2 and 3 approach, 4 and 5 run in, 6 and 7 break away, 8 waits for an
 * action and 9 picks a new aim point and returns to 2. Each step refreshes the target and its
 * range before acting on the state, then fires and ends in the base update, which can still end
 * the run. Distances and flips come from the AttackRunStatic record; without it, a target or a
 * lead ship the run is over.
 */
#include "Source/Engine/FormationCommands/AttackRunAttackStyle.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/FormationCommands/AttackStyleGeometry.h"
#include "Source/Engine/FormationCommands/FormationAttackCommand.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Mathlib/matrix3.h"

namespace {

const SaveData kAttackRunRows[1] = {
    SaveRow::Plain("m_State", QV_SAVE_OFFSET(AttackRunAttackStyle, m_State), 4, 1, SDF_Determ),
};

// A zero vector has no direction, so the fallback stands in and the division by zero is avoided.
vector3 UnitOr(const vector3& v, const vector3& fallback)
{
    const float length = v.length();
    return length > 0.0f ? v / length : fallback;
}

// A run at the target's aim point: path finding on, no slowing at the goal, the goal heading not
// matched.
FlyAtSpaceObject RunAt(const Ent* object, const WeaponTargetInfo& target)
{
    FlyAtSpaceObject run(object, target.m_localPoint);
    run.setDoPathFinding(true);
    run.setSlowDownAtGoal(false);
    run.setMatchGoalHeading(false);
    return run;
}

}  // namespace

AttackRunAttackStyle::AttackRunAttackStyle(const FormationAttackCommand* command, Formation* formation,
                                           const Selection& targets, int32_t family)
    : AttackStyle(command, formation, targets, family)
{
}

AttackRunAttackStyle::AttackRunAttackStyle(SaveGameData* data) : AttackStyle(data) {}

// States 2 to 5 are the approach and the run in, when the ships must head straight at the target.
// While climbing, breaking away or waiting for an action nothing is exempt, so the target is
// steered round like other objects.
Ent* AttackRunAttackStyle::getEntToNotAvoid() const
{
    return m_State >= 2 && m_State <= 5 ? AttackStyle::getEntToNotAvoid() : nullptr;
}

void AttackRunAttackStyle::getUpOfEnemy(vector3& up, Ent* target, const WeaponTargetInfo& info, Ship* leadShip) const
{
    // Without a matching record the target's own axes are used, which is also the record's
    // default.
    const auto* t = dynamic_cast<const AttackRunStatic*>(getStaticInfo());
    up = AttackStyleGeometry::runUp(target, info, leadShip, t != nullptr ? t->coordSysToUse : AttackRunStatic::Target);
}

// The time is 1.2 to 1.4 times what the distance takes at that speed, for a unit from 0 to 1:
// distance 3000, speed 300 and unit 0.5 give 1.3 * 10 = 13 seconds. The negated test sends a speed
// that is not a number to the fallback too.
float AttackRunAttackStyle::breakTime(float maxBreakDistance, float speed, float unit)
{
    if (!(speed > 0.0f))
        return 3.0f;
    // Every step in single precision: the span is the float difference of 1.4 and 1.2.
    const float span = 1.4f - 1.2f;
    const float factor = 1.2f + unit * span;
    const float perSpeed = maxBreakDistance / speed;
    return factor * perSpeed;
}

// The draws are made in a fixed order, horizontal then vertical, and a flip takes a draw only when
// the record allows it. Reordering them would change the result for the same random stream.
vector3 AttackRunAttackStyle::determineBreakDestination()
{
    const auto* t = dynamic_cast<const AttackRunStatic*>(getStaticInfo());
    Ent* target = m_CurrentTarget.getObject();
    Ship* lead = getLeadShip();
    if (t == nullptr || target == nullptr || lead == nullptr)
        return vector3::zero;
    // The run's axes: across, up and on past the target along the run.
    vector3 up;
    getUpOfEnemy(up, target, m_CurrentTarget, lead);
    vector3 rows[3];
    if (t->coordSysToUse == AttackRunStatic::Attacker && !AttackStyleGeometry::latchedShip(target)) {
        const matrix3 frame = lead->getCoordSys();
        for (int32_t i = 0; i < 3; ++i)
            rows[i] = frame.GetRow(i);
    } else {
        // With up (0,1,0) and heading (0,0,1) this gives across (1,0,0) and onward (0,0,1), the
        // heading with its part along up removed. The fallbacks serve a heading parallel to up,
        // where the cross product is zero.
        rows[0] = UnitOr(cross(up, lead->getHeading()), vector3(1, 0, 0));
        rows[1] = up;
        rows[2] = UnitOr(cross(rows[0], up), vector3(0, 0, 1));
    }
    float h = t->horizontalMin + (t->horizontalMax - t->horizontalMin) * drawUnit();
    if (t->horizontalFlip && (draw() & 1u) != 0)
        h = -h;
    float v = t->verticalMin + (t->verticalMax - t->verticalMin) * drawUnit();
    if (t->verticalFlip && (draw() & 1u) != 0)
        v = -v;
    // The onward axis has weight 1, so offsets of 0.4 across and 0.3 up give (0.4, 0.3, 1), about
    // (0.36, 0.27, 0.89) as a unit vector. The distance is measured from the lead ship, not from
    // the target.
    const vector3 away = UnitOr(rows[0] * h + rows[1] * v + rows[2], rows[2]);
    return lead->getPosition() + away * t->maxBreakDistance;
}

int32_t AttackRunAttackStyle::update(float dt)
{
    const auto* t = dynamic_cast<const AttackRunStatic*>(getStaticInfo());
    // Must come before the range is read below, since this call recomputes m_rangeToCurrentTarget.
    const WeaponTargetInfo& target = GetAndUpdateCurrentTarget();
    Ent* object = target.getObject();
    Ship* lead = getLeadShip();
    if (t == nullptr || object == nullptr || lead == nullptr || m_State > 9)
        return RunOver;
    const float r = m_rangeToCurrentTarget;
    vector3 up;
    getUpOfEnemy(up, object, target, lead);
    const vector3 u = UnitOr(lead->getPosition() - target.getWSTargetPosition(), vector3(0.0f, 0.0f, 1.0f));

    switch (m_State) {
    case 0:
        // u points from the aim point to the lead ship, so a negative dot product with up means
        // the ship is on the underside.
        if (dot(u, up) < 0.0f && !t->verticalFlip) {
            // Below the target and not allowed to come from below: climb over it first.
            FlyToSpaceObject climb(object);
            climb.getDynamicPoint().UseSpaceObjectAtWorldOffset(object, up * t->maxBreakDistance);
            climb.setDoPathFinding(true);
            climb.setSlowDownAtGoal(false);
            climb.setMatchGoalHeading(false);
            climb.setMoveInfinitelyClose(false);
            m_pAttackers->flyTo(climb);
            m_State = 1;
        } else if (lead->isAttacking() && m_pParent != nullptr && m_pParent->m_firstTime) {
            // A lead ship already attacking when the parent command is on its first time starts
            // with a break away instead of another approach.
            m_State = 6;
        } else {
            m_State = 2;
        }
        break;
    case 1:
        // A dot product above 0.5 means the ship is within 60 degrees of straight above, which is
        // high enough to start the run before the climb is finished.
        if (m_pAttackers->finishedMovementGoals() || dot(u, up) > 0.5f)
            m_State = 2;
        break;
    case 2: {
        FlyAtSpaceObject run = RunAt(object, target);
        run.setMoveInfinitelyClose(false);
        m_pAttackers->flyTo(run);
        m_State = 3;
        break;
    }
    case 3:
        // Coming into weapon range leads to state 4, which gives the run order again without the
        // setMoveInfinitelyClose(false) of the approach. Arriving while still out of range goes
        // back to 2 for a fresh order.
        if (r < lead->getMaxActiveWeaponRange())
            m_State = 4;
        else if (m_pAttackers->finishedMovementGoals())
            m_State = 2;
        break;
    case 4:
        m_pAttackers->flyTo(RunAt(object, target));
        m_State = 5;
        break;
    // The break is tested first, so it wins over an action. With the default distances, actions
    // may start beyond 1400, the ships just run in between 1000 and 1400, and below 1000 they
    // break away.
    case 5:
        if (r < t->distanceFromTargetToBreak)
            m_State = 6;
        else if (m_pAttackers->finishedMovementGoals())
            m_State = 2;
        else if (r > t->safeDistanceFromTargetToDoActions && PerformActions())
            m_State = 8;
        break;
    case 6: {
        // Only sets the timer; the base update at the end of each step counts it down, and state 7
        // waits for it to fall below zero.
        m_Time = breakTime(t->maxBreakDistance, lead->getMaxSpeedWithFormation(), drawUnit());
        FlyToPoint away(determineBreakDestination());
        away.setDoPathFinding(true);
        m_pAttackers->flyTo(away);
        m_State = 7;
        break;
    }
    case 7:
        // Any of three ends the break: the point is reached, the time has run out or the target is
        // far enough away.
        if (m_pAttackers->finishedMovementGoals() || m_Time < 0.0f || r > t->maxBreakDistance)
            m_State = 9;
        break;
    case 8:
        if (ActionFinished())
            m_State = 5;
        break;
    default:
        // State 9 in practice, as higher values returned above. The old movement goal is dropped
        // before the new aim point is picked, and state 2 then flies at that point.
        m_pAttackers->flushTarget();
        RepickAttackPointOnTarget();
        m_State = 2;
        break;
    }
    // Reached in every state, so the formation also fires while it climbs and breaks away.
    fireAtCurrentTarget();
    return AttackStyle::update(dt);
}

// The token and rows must be the same as in restore, or a saved run cannot be read back.
bool AttackRunAttackStyle::save(SaveGameData* data, SaveType type) { return saveWith(data, type, saveToken(), kAttackRunRows); }

bool AttackRunAttackStyle::restore(SaveGameData* data) { return restoreWith(data, saveToken(), kAttackRunRows); }
