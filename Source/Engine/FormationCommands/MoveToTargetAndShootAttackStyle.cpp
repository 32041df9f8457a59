/*
 * Runs an attack as a state machine that is stepped once per update. InPosition is the hub: it
 * weighs range, height and line of fire and requests a Start state, which issues one flight and
 * passes straight on to its travelling state; that state requests InPosition again when its flight
 * is done or no longer useful. Most changes go through transitionToState and its delays, while
 * move requests and Start states set m_nState and m_desiredState together and take effect at once.
 * The current target is fired at in whichever state the update ends, unless the attack itself
 * ends.
 */
#include "Source/Engine/FormationCommands/MoveToTargetAndShootAttackStyle.h"

#include <cmath>

#include "Source/Engine/EntRigidBody.h"
#include "Source/Engine/FormationCommands/AttackStyleGeometry.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Engine/Squadron.h"
#include "Source/Mathlib/fastmath.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

constexpr float kMoveToTargetAndShootRadiansPerDegree = 3.14159265f / 180.0f;

// The last two numbers before the flag are element size and count, so m_moveDestination is saved
// as three 4-byte floats and the bool as a single byte. A member whose type changes needs its row
// changed too.
const SaveData kMoveToTargetAndShootAttackStyleRows[7] = {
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

}  // namespace

// Angles are configured in degrees and converted once here, so the per-update code works with a
// cosine and radians.
bool MoveToTargetAndShootStatic::loadData(LuaConfig& config)
{
    config.GetFloat("inRangeMultiplier", inRangeMultiplier);
    config.GetFloat("happilySameHeight", happilySameHeight);
    config.GetFloat("tooLongOutOfRange", tooLongOutOfRange);
    float degrees = 70.0f;
    config.GetFloat("angleFromUp", degrees);
    // Kept as a cosine: the starting 70 degrees become about 0.34, and a smaller angle gives a
    // larger number.
    angleFromUp = fmCos(degrees * kMoveToTargetAndShootRadiansPerDegree);
    // Delays are indexed by the number of the state being entered: 1, 3 and 5 are the Start states
    // for chasing, matching height and flying above. The other entries stay 0, so renumbering
    // AttackState means changing these indices as well.
    config.GetFloat("flyToTargetBecauseItsFarOutOfRangeDelay", stateDelays[1]);
    config.GetFloat("flyToSameHeightAsTargetDelay", stateDelays[3]);
    config.GetFloat("flyToAboveTheTargetDelay", stateDelays[5]);
    config.GetFloat("maxTimeToSpendFlyingToAbove", maxTimeToSpendFlyingToAbove);
    config.GetFloat("maxTimeToSpendTryingToMatchHeight", maxTimeToSpendTryingToMatchHeight);
    // The variable is reused, so it is reset first; otherwise the angle from up would be the
    // starting value for the facing angle.
    degrees = 0.0f;
    config.GetFloat("facingAngle", degrees);
    facingAngle = degrees * kMoveToTargetAndShootRadiansPerDegree;
    config.GetBool("tryToGetAboveTarget", tryToGetAboveTarget);
    config.GetBool("tryToFaceTarget", tryToFaceTarget);
    return AttackStyleStatic::loadData(config);
}

MoveToTargetAndShootAttackStyle::MoveToTargetAndShootAttackStyle(const FormationAttackCommand* parent,
                                                                 Formation* formation, const Selection& targets,
                                                                 int32_t family)
    : AttackStyle(parent, formation, targets, family)
{
    // A new style chases at once: the target has been out of range for long enough already.
    const MoveToTargetAndShootStatic* t = tuning();
    m_outOfRangeTime = t != nullptr ? t->tooLongOutOfRange : 0.0f;
}

MoveToTargetAndShootAttackStyle::MoveToTargetAndShootAttackStyle(SaveGameData* data) : AttackStyle(data) {}

// The cast is unchecked, so the static info must be of this style's own type. A null stays null,
// and each caller tests for it.
const MoveToTargetAndShootStatic* MoveToTargetAndShootAttackStyle::tuning() const
{
    return static_cast<const MoveToTargetAndShootStatic*>(getStaticInfo());
}

// Requests a state rather than setting it: m_nState changes only when requestState agrees. The 11
// is the length of stateDelays, one entry for each of the states 0 to 10.
void MoveToTargetAndShootAttackStyle::transitionToState(int32_t state)
{
    const MoveToTargetAndShootStatic* t = tuning();
    if (requestState(state, m_desiredState, m_stateTransitionTime, t != nullptr ? t->stateDelays : nullptr, 11))
        m_nState = state;
}

bool MoveToTargetAndShootAttackStyle::canHandleMoveRequests() const { return withinMoveReach(m_canHandleMoveRequests); }

// A refused request changes nothing. An accepted one replaces the current flight and skips the
// delays; fromAction decides which moving state follows, and so whether the distance limit in
// update applies.
bool MoveToTargetAndShootAttackStyle::handleMoveRequest(const vector3& point, bool fromAction)
{
    if (!canHandleMoveRequests())
        return false;
    m_moveDestination = point;
    FlyToPoint flight(point);
    flight.setDoPathFinding(true);
    m_pAttackers->attackStyleFlyTo(flight);
    m_nState = m_desiredState = fromAction ? MovingOnOwnMove : MovingOnOrder;
    m_stateTransitionTime = -0.1f;
    return true;
}

// Puts the style back to a point from which it can issue its flight again. A move is repeated to
// the stored destination with its kind kept, so state 8 comes back as 8; other states return to
// InPosition, which decides afresh.
void MoveToTargetAndShootAttackStyle::SetStateToStart()
{
    if (m_nState == MovingOnOrder || m_nState == MovingOnOwnMove) {
        handleMoveRequest(m_moveDestination, m_nState == MovingOnOwnMove);
    } else if (m_nState >= InPosition && m_nState <= ClearingLineOfFire) {
        m_nState = m_desiredState = InPosition;
        m_stateTransitionTime = -0.1f;
    }
}

int32_t MoveToTargetAndShootAttackStyle::update(float dt)
{
    const WeaponTargetInfo& target = GetAndUpdateCurrentTarget();
    Ent* object = target.getObject();
    Ship* lead = getLeadShip();
    const MoveToTargetAndShootStatic* t = tuning();
    if (object == nullptr || lead == nullptr || t == nullptr)
        return RunOver;
    // A formation that cannot move still fires, but none of the flight logic or its time limit
    // runs.
    if (movementDisabled()) {
        m_nState = InPosition;
        fireAtCurrentTarget();
        return updateBase(dt);
    }
    // Counts down until it drops below zero and then rests there. With a limit of 10 and steps of
    // 0.5, twenty updates reach exactly 0 and the twenty-first gives -0.5, which ends the attempt.
    if (m_timeToSucceed >= 0.0f)
        m_timeToSucceed -= dt;
    const bool latchedToUs = AttackStyleGeometry::latchedTo(object, m_pAttackers);
    PerformActions(AttackAction::kEveryStance);

    const float maxRange = lead->getMaxActiveWeaponRange(m_healingAttack);
    // The formation closes in further than its weapons need: a reach of 1000 with a multiplier of
    // 0.9 gives 900, leaving a margin before the target slips out of reach.
    const float range = maxRange * t->inRangeMultiplier;
    const vector3 aim = target.getWSTargetPosition();
    const float dist = (aim - lead->getPosition()).length();
    const float targetSpeed = object->getLastSpeed();
    const bool blocked = lead->blockedLineOfFire();
    const float topSpeed = lead->getMaxSpeedWithFormation();
    const bool fromAbove = AttackStyleGeometry::shouldWeTryToGetAboveTarget(t->tryToGetAboveTarget, object);
    const bool above = AttackStyleGeometry::aboveTarget(lead, object, t->angleFromUp);
    const float closeness = AttackStyleGeometry::closeness(lead, object);
    const float heightGap = std::fabs(lead->getPosition().y - object->getPosition().y);

    switch (m_nState) {
    // The order of the tests is the priority: being latched, then range, then getting above, then
    // height, then a blocked line of fire. Asking for InPosition while already in it keeps
    // requests for another state from running on consecutively.
    case InPosition:
        if (latchedToUs) {
            transitionToState(InPosition);
            m_pAttackers->stop();
        } else if (dist > range) {
            // A faster formation chases at once; a slower or equal one waits first. With a limit
            // of 1.0, steps of 0.25 and the time at 0, four updates wait and the fifth requests
            // the chase.
            if (topSpeed > targetSpeed || m_outOfRangeTime >= t->tooLongOutOfRange) {
                transitionToState(StartMovingToTarget);
            } else {
                m_outOfRangeTime += dt;
                transitionToState(InPosition);
                m_pAttackers->stop();
            }
        } else if (fromAbove && !above) {
            transitionToState(StartFlyingAbove);
        } else if (heightGap > t->happilySameHeight && topSpeed > targetSpeed) {
            transitionToState(StartMatchingHeight);
        } else if (dist > closeness && blocked) {
            transitionToState(StartClearingLineOfFire);
        } else {
            transitionToState(InPosition);
            m_pAttackers->stop();
        }
        break;
    case StartMovingToTarget: {
        FlyToSpaceObject chase(object);
        chase.setDoPathFinding(true);
        chase.setMoveInfinitelyClose(true);
        m_pAttackers->attackStyleFlyTo(chase);
        m_nState = m_desiredState = MovingToTarget;
        m_stateTransitionTime = -0.1f;
        break;
    }
    case MovingToTarget:
        // The slower-formation test mirrors the one in InPosition: the chase is kept up only once
        // the target has been out of range for long enough.
        if (range > dist || latchedToUs || blocked || (targetSpeed > topSpeed && t->tooLongOutOfRange > m_outOfRangeTime) ||
            (fromAbove && !above)) {
            transitionToState(InPosition);
            m_outOfRangeTime = 0.0f;
        }
        break;
    case StartMatchingHeight: {
        // Keeps the horizontal direction from the target but not the height difference. With the
        // ship at (300, 400, 0) from the target and a range of 900, the offset becomes (500, 0,
        // 0); with a range of 400 it is (400, 0, 0).
        vector3 offset = lead->getPosition() - object->getPosition();
        offset.y = 0.0f;
        const float full = (lead->getPosition() - object->getPosition()).length();
        const float length = range < full ? range : full;
        // A ship straight above or below has no horizontal direction to normalise, so the offset
        // stays zero.
        if (offset.lengthSquared() > 0.0f)
            offset.NormalizeToLength(length);
        FlyToSpaceObject level(object);
        level.getDynamicPoint().m_Offset = offset;
        // The offset was worked out from world positions, so it must not be read in the target's
        // own axes.
        level.getDynamicPoint().m_OffsetInBodySpace = false;
        if (t->tryToFaceTarget) {
            DynamicPoint look;
            look.UseSpaceObject(object);
            look.m_Offset = target.m_localPoint;
            level.setPointToTarget(look);
            level.setPointToTargetState(FormationTargetInfo::PTT_ShipsAndFormation);
            level.setEnforceMaxAngles(false);
            level.setAngleToTarget(AttackStyleGeometry::getFacing(lead, object, t->facingAngle));
        }
        level.setDoPathFinding(true);
        level.setMoveInfinitelyClose(true);
        m_pAttackers->attackStyleFlyTo(level);
        m_nState = m_desiredState = MatchingHeight;
        m_timeToSucceed = t->maxTimeToSpendTryingToMatchHeight;
        break;
    }
    case MatchingHeight:
        // Any one reason is enough to stop, including the time limit set when the flight was
        // issued. InPosition then chooses what comes next.
        if (latchedToUs || blocked || targetSpeed > topSpeed || (dist < range && heightGap < t->happilySameHeight) ||
            (fromAbove && !above) || m_timeToSucceed < 0.0f)
            transitionToState(InPosition);
        break;
    case StartFlyingAbove: {
        // The point lies at the holding range along y, so height is gained without planning to go
        // beyond weapon reach.
        FlyToSpaceObject over(object, vector3(0.0f, range, 0.0f));
        over.setDoPathFinding(true);
        over.setMoveInfinitelyClose(true);
        m_pAttackers->attackStyleFlyTo(over);
        m_nState = m_desiredState = FlyingAbove;
        m_timeToSucceed = t->maxTimeToSpendFlyingToAbove;
        break;
    }
    case FlyingAbove:
        if (dist > range || latchedToUs || blocked || !fromAbove || above || m_timeToSucceed < 0.0f)
            transitionToState(InPosition);
        break;
    case MovingOnOrder:
        // Measured against the full weapon range, not the shortened one: with a reach of 1000 and
        // a multiplier of 1.5, the attack is given up beyond 1500. MovingOnOwnMove has no such
        // limit and ends only on arrival.
        if (dist > maxRange * t->moveAttackMaxDistanceMultiplier) {
            // Too far from the target: the attack ends and the squadron moves on under a move
            // command of its own.
            m_canHandleMoveRequests = false;
            // The flag is already lowered when the order goes out, so a query made during the
            // order sees it lowered.
            if (Squadron* squadron = lead->getSquadron()) {
                const Player* owner = squadron->getPlayerOwner();
                squadron->orderMoveCommand(m_moveDestination, owner != nullptr ? owner->m_playerIndex : 0, false,
                                           Command::CO_Internal);
            }
            return Finished;
        }
        if (m_pAttackers->finishedMovementGoals(false, 0.0f, false))
            transitionToState(InPosition);
        break;
    case MovingOnOwnMove:
        if (m_pAttackers->finishedMovementGoals(false, 0.0f, false))
            transitionToState(InPosition);
        break;
    case StartClearingLineOfFire: {
        FlyToSpaceObject chase(object);
        m_pAttackers->attackStyleFlyTo(chase);
        m_nState = m_desiredState = ClearingLineOfFire;
        break;
    }
    case ClearingLineOfFire:
        // The closeness limit is the one InPosition requires to be exceeded before starting this,
        // so a formation that stops here for being close is not sent straight back.
        if (!blocked || latchedToUs || dist <= closeness || m_pAttackers->finishedMovementGoals(false, 0.0f, false))
            transitionToState(InPosition);
        break;
    default:
        break;
    }
    fireAtCurrentTarget();
    return updateBase(dt);
}

bool MoveToTargetAndShootAttackStyle::save(SaveGameData* data, SaveType type)
{
    return saveWith(data, type, "MoveToTargetAndShootAttackStyle", kMoveToTargetAndShootAttackStyleRows);
}

// Uses the same name and rows as save; the two have to change together.
bool MoveToTargetAndShootAttackStyle::restore(SaveGameData* data)
{
    return restoreWith(data, "MoveToTargetAndShootAttackStyle", kMoveToTargetAndShootAttackStyleRows);
}
