/*
 * Flies a formation so that its target stays within a fraction of weapon range, and fires on the
 * way. Each update measures distance, speed, height and line of fire once, then runs one case of a
 * state machine: Decide picks a manoeuvre, a Start state orders its flight, and the matching
 * waiting state watches for a reason to return to Decide. A move request cuts in from outside by
 * writing the state directly. The out-of-range and give-up timers carry over between updates, so
 * they are saved with the state.
 */
#include "Source/Engine/FormationCommands/MoveToTargetAndShootAttackStyle.h"

#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/FormationCommands/AttackStyleGeometry.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Engine/Squadron.h"

namespace {

// The two numbers in a row are element size and count: the destination is three 4-byte floats, the
// flag a single byte. save and restore share this table, so the two cannot drift apart.
const SaveData kMoveToTargetRows[7] = {
    SaveRow::Plain("m_nState", QV_SAVE_OFFSET(MoveToTargetAndShootAttackStyle, m_nState), 4, 1, SDF_Determ),
    SaveRow::Plain("m_moveDestination", QV_SAVE_OFFSET(MoveToTargetAndShootAttackStyle, m_moveDestination), 4, 3, SDF_Determ),
    SaveRow::Plain("m_outOfRangeTime", QV_SAVE_OFFSET(MoveToTargetAndShootAttackStyle, m_outOfRangeTime), 4, 1, SDF_Determ),
    SaveRow::Plain("m_stateTransitionTime", QV_SAVE_OFFSET(MoveToTargetAndShootAttackStyle, m_stateTransitionTime), 4, 1,
                   SDF_Determ),
    SaveRow::Plain("m_desiredState", QV_SAVE_OFFSET(MoveToTargetAndShootAttackStyle, m_desiredState), 4, 1, SDF_Determ),
    SaveRow::Plain("m_timeToSucceed", QV_SAVE_OFFSET(MoveToTargetAndShootAttackStyle, m_timeToSucceed), 4, 1, SDF_Determ),
    SaveRow::Plain("m_canHandleMoveRequests", QV_SAVE_OFFSET(MoveToTargetAndShootAttackStyle, m_canHandleMoveRequests), 1, 1,
                   SDF_Determ),
};

// A flight to a point on the target fixed in world axes, with path finding and moving infinitely
// close.
FlyToSpaceObject ToTarget(const Ent* target, const vector3& offset)
{
    FlyToSpaceObject flight(target);
    flight.getDynamicPoint().UseSpaceObjectAtWorldOffset(target, offset);
    flight.setDoPathFinding(true);
    flight.setMoveInfinitelyClose(true);
    return flight;
}

}  // namespace

MoveToTargetAndShootAttackStyle::MoveToTargetAndShootAttackStyle(const FormationAttackCommand* command,
                                                                 Formation* formation, const Selection& targets,
                                                                 int32_t family)
    : AttackStyle(command, formation, targets, family)
{
    // A new style chases at once: the target has been out of range for long enough already.
    const MoveToTargetAndShootStatic* t = tuning();
    m_outOfRangeTime = t != nullptr ? t->tooLongOutOfRange : 0.0f;
}

MoveToTargetAndShootAttackStyle::MoveToTargetAndShootAttackStyle(SaveGameData* data) : AttackStyle(data) {}

const MoveToTargetAndShootStatic* MoveToTargetAndShootAttackStyle::tuning() const
{
    // Null when the static info is missing or of another type; update then ends the run, while the
    // constructor and transitionToState use fallbacks.
    return dynamic_cast<const MoveToTargetAndShootStatic*>(getStaticInfo());
}

void MoveToTargetAndShootAttackStyle::transitionToState(AttackState state)
{
    const MoveToTargetAndShootStatic* t = tuning();
    // While the request is refused m_nState stays put, so the same case runs at the next update
    // and asks again. The 10 is the length of the delays array, one entry per AttackState; a new
    // state must extend both.
    if (requestState(state, m_desiredState, m_stateTransitionTime, t != nullptr ? t->delays : nullptr, 10))
        m_nState = state;
}

bool MoveToTargetAndShootAttackStyle::canHandleMoveRequests() const
{
    const AttackStyleStatic* t = getStaticInfo();
    const Ship* lead = getLeadShip();
    // With a weapon range of 1000 and a multiplier of 1.5, requests are taken while the target is
    // at most 1500 away. RequestedMove gives up the attack beyond the same limit.
    return m_canHandleMoveRequests && t != nullptr && m_CurrentTarget.hasTargetObject() && lead != nullptr &&
           m_rangeToCurrentTarget <= lead->getMaxActiveWeaponRange() * t->moveAttackMaxDistanceMultiplier;
}

bool MoveToTargetAndShootAttackStyle::handleMoveRequest(const vector3& point)
{
    if (!canHandleMoveRequests())
        return false;
    m_moveDestination = point;
    FlyToPoint flight(point);
    flight.setDoPathFinding(true);
    m_pAttackers->flyTo(flight);
    // Both state fields are written directly, past the delays, so no manoeuvre wished for earlier
    // stays pending against the move.
    m_nState = m_desiredState = RequestedMove;
    m_stateTransitionTime = -0.1f;
    return true;
}

void MoveToTargetAndShootAttackStyle::SetStateToStart()
{
    // A requested move survives a restart: its flight is ordered again to the stored point instead
    // of being dropped for Decide.
    if (m_nState == RequestedMove) {
        handleMoveRequest(m_moveDestination);
        return;
    }
    m_nState = m_desiredState = Decide;
    m_stateTransitionTime = -0.1f;
}

int32_t MoveToTargetAndShootAttackStyle::update(float dt)
{
    const WeaponTargetInfo& target = GetAndUpdateCurrentTarget();
    Ent* object = target.getObject();
    Ship* lead = getLeadShip();
    const MoveToTargetAndShootStatic* t = tuning();
    if (lead == nullptr || object == nullptr || t == nullptr)
        return RunOver;
    // Stops counting once below zero, which is also the initial value: a negative timer means the
    // time is up or was never started.
    if (m_timeToSucceed >= 0.0f)
        m_timeToSucceed -= dt;
    PerformActions();

    const float weaponRange = lead->getMaxActiveWeaponRange();
    // R is the distance to hold: a weapon range of 1000 at a multiplier of 0.9 gives 900, leaving
    // a margin before the target slips out of reach.
    const float R = weaponRange * t->inRangeMultiplier;
    const vector3 aim = target.getWSTargetPosition();
    const float d = (aim - lead->getPosition()).length();
    const float v = object->getVelocity().length();
    const float S = lead->getMaxSpeedWithFormation();
    const bool latched = AttackStyleGeometry::latchedTo(object, m_pAttackers);
    const bool blocked = blockedLineOfFire(lead);
    const bool wantAbove = AttackStyleGeometry::shouldWeTryToGetAboveTarget(t->tryToGetAboveTarget, object);
    const bool above = AttackStyleGeometry::aboveTarget(lead, object, t->angleFromUp);
    const float clear = AttackStyleGeometry::closeness(lead, object);
    const float heightDifference = lead->getPosition().y - object->getPosition().y;
    const float levelGap = heightDifference < 0.0f ? -heightDifference : heightDifference;

    switch (m_nState) {
    case Decide:
        // The order of these tests is the priority: a latched formation stays put, then range
        // comes before height, and height before a blocked line of fire.
        if (latched) {
            m_pAttackers->stop();
        } else if (d > R) {
            // A slower target is chased at once. One at least as fast must first stay out of range
            // for tooLongOutOfRange seconds, during which the formation waits.
            if (v < S || m_outOfRangeTime >= t->tooLongOutOfRange) {
                transitionToState(StartChasing);
            } else {
                m_outOfRangeTime += dt;
                m_pAttackers->stop();
            }
        } else if (wantAbove && !above) {
            transitionToState(StartClimbing);
        } else if (levelGap > t->happilySameHeight && S > v) {
            transitionToState(StartLevelling);
        } else if (d > clear && blocked) {
            transitionToState(StartClearing);
        } else {
            m_pAttackers->stop();
        }
        break;
    case StartChasing:
        m_pAttackers->flyTo(ToTarget(object, vector3::zero));
        m_nState = Chasing;
        break;
    case Chasing:
        // The timer is not reset when a chase starts, so a chase begun after the full wait is not
        // dropped merely because the target is faster. Ending the chase zeroes it, and a fast
        // target must be waited for again.
        if (d < R || blocked || latched || (S < v && m_outOfRangeTime < t->tooLongOutOfRange) || (wantAbove && !above)) {
            m_nState = Decide;
            m_outOfRangeTime = 0.0f;
        }
        break;
    case StartLevelling: {
        vector3 across = lead->getPosition() - object->getPosition();
        across.y = 0.0f;
        const float length = across.length();
        // The goal lies at the target's height, on the lead ship's side. With the lead 300 above
        // and 400 across, d is about 500; if R is 900 the goal is 500 out, so levelling does not
        // close in. Straight above or below the target length is 0, and the zero offset avoids the
        // division.
        const float reach = R < d ? R : d;
        const vector3 offset = length > 0.0f ? across * (reach / length) : vector3::zero;
        m_pAttackers->flyTo(ToTarget(object, offset));
        m_nState = Levelling;
        m_timeToSucceed = t->maxTimeToSpendTryingToMatchHeight;
        break;
    }
    case Levelling:
        // Levelling is over only when the formation is both in range and near enough in height;
        // the other conditions abandon it, the timer among them, since a target that keeps
        // changing height might never be matched.
        if (blocked || latched || v > S || (d < R && levelGap < t->happilySameHeight) || (wantAbove && !above) ||
            m_timeToSucceed < 0.0f)
            transitionToState(Decide);
        break;
    case StartClimbing:
        // The target's up is read once, here; the goal does not turn with the target if it rolls
        // later.
        m_pAttackers->flyTo(ToTarget(object, object->getUp() * R));
        m_nState = Climbing;
        m_timeToSucceed = t->maxTimeToSpendFlyingToAbove;
        break;
    case Climbing:
        // Running out of time also leads to Decide, which may order a fresh climb from the
        // target's new attitude.
        if (d > R || blocked || latched || !wantAbove || above || m_timeToSucceed < 0.0f)
            transitionToState(Decide);
        break;
    case RequestedMove:
        if (d > weaponRange * t->moveAttackMaxDistanceMultiplier) {
            // Too far to keep attacking on the way: the move replaces the attack.
            m_canHandleMoveRequests = false;
            // The flag is already cleared here, so canHandleMoveRequests refuses and this order
            // cannot come back to the style as another requested move.
            if (Squadron* squadron = lead->getSquadron()) {
                const Player* owner = squadron->getPlayerOwner();
                squadron->orderMoveCommand(m_moveDestination, owner != nullptr ? static_cast<uint32_t>(owner->getPlayerIndex()) : 0u,
                                           false, Command::CO_Internal);
            }
            return Finished;
        }
        if (m_pAttackers->finishedMovementGoals())
            transitionToState(Decide);
        break;
    case StartClearing: {
        FlyToSpaceObject flight(object);
        m_pAttackers->flyTo(flight);
        m_nState = Clearing;
        break;
    }
    case Clearing:
        // Closing to the clear distance ends the approach even if the line is still blocked;
        // Decide asks for clearing only beyond it, so the two do not alternate.
        if (!blocked || latched || d <= clear || m_pAttackers->finishedMovementGoals())
            transitionToState(Decide);
        break;
    default:
        break;
    }
    // Firing does not depend on the state: the formation shoots while it chases, climbs or follows
    // a requested move.
    fireAtCurrentTarget();
    return AttackStyle::update(dt);
}

bool MoveToTargetAndShootAttackStyle::save(SaveGameData* data, SaveType type)
{
    return saveWith(data, type, saveToken(), kMoveToTargetRows);
}

bool MoveToTargetAndShootAttackStyle::restore(SaveGameData* data) { return restoreWith(data, saveToken(), kMoveToTargetRows); }
