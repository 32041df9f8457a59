/*
 * Holds the formation at a firing distance from its target and keeps it turned toward the aim
 * point. InPosition is the hub: it weighs distance, line of fire and height and requests a Start
 * state, which issues one flight order and hands over to a state that watches the flight and asks
 * for InPosition again when conditions change. Most changes go through transitionToState, which
 * can delay them by a tuned time, while orders and actions write the state directly. Nearly all
 * flights are sent through pointTo, which adds the facing. Weapons are fired after the state step,
 * whichever state is current.
 */
#include "Source/Engine/FormationCommands/FaceTargetAttackStyle.h"

#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/FormationCommands/AttackStyleGeometry.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Engine/Squadron.h"
#include "Source/Mathlib/fastmath.h"
#include "Source/Mathlib/matrix3.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

constexpr float kFaceTargetRadiansPerDegree = 3.14159265f / 180.0f;

// The requested state and its timer are saved beside m_State, so a delay that is half run when the
// game is saved carries on after loading.
const SaveData kFaceTargetAttackStyleRows[8] = {
    SaveRow::Plain("m_State", QV_SAVE_OFFSET(FaceTargetAttackStyle, m_State), 4, 1, SDF_Determ),
    SaveRow::Plain("m_moveDestination", QV_SAVE_OFFSET(FaceTargetAttackStyle, m_moveDestination), 4, 3, SDF_Determ),
    SaveRow::Embedded<WeaponTargetInfo>("m_interpolationTarget", QV_SAVE_OFFSET(FaceTargetAttackStyle, m_interpolationTarget),
                                        1, SDF_Determ),
    SaveRow::Plain("m_stateTransitionTime", QV_SAVE_OFFSET(FaceTargetAttackStyle, m_stateTransitionTime), 4, 1, SDF_Determ),
    SaveRow::Plain("m_desiredState", QV_SAVE_OFFSET(FaceTargetAttackStyle, m_desiredState), 4, 1, SDF_Determ),
    SaveRow::Plain("m_timeToSucceed", QV_SAVE_OFFSET(FaceTargetAttackStyle, m_timeToSucceed), 4, 1, SDF_Determ),
    SaveRow::Plain("m_canHandleMoveRequests", QV_SAVE_OFFSET(FaceTargetAttackStyle, m_canHandleMoveRequests), 1, 1, SDF_Determ),
    SaveRow::Plain("m_lastFacingAngle", QV_SAVE_OFFSET(FaceTargetAttackStyle, m_lastFacingAngle), 4, 1, SDF_Determ),
};

}  // namespace

bool FaceTargetStatic::loadData(LuaConfig& config)
{
    config.GetFloat("tooSlowSpeed", tooSlowSpeed);
    config.GetFloat("tooFastMultiplier", tooFastMultiplier);
    readByStance(config, "inRangeFactor", inRangeFactor);
    float degrees = 0.0f;
    config.GetFloat("facingAngle", degrees);
    // Scripts give degrees; the record keeps radians, so 90 becomes about 1.571.
    facingAngle = degrees * kFaceTargetRadiansPerDegree;
    config.GetBool("tryToGetAboveTarget", tryToGetAboveTarget);
    // The variable is shared with the facing angle above and must be set again, or that angle
    // would become the starting value here.
    degrees = 70.0f;
    config.GetFloat("angleFromUp", degrees);
    // Stored as a cosine, not an angle: 70 degrees becomes about 0.342, and a wider angle gives a
    // smaller number.
    angleFromUp = fmCos(degrees * kFaceTargetRadiansPerDegree);
    config.GetFloat("maxTimeToSpendFlyingToAbove", maxTimeToSpendFlyingToAbove);
    // requestState indexes these delays by state number, so the slots written here must stay in
    // step with the state values in the class.
    config.GetFloat("flyToTargetBecauseItsFarOutOfRangeDelay", stateDelays[1]);
    config.GetFloat("flyToTargetBecauseItsMovingAwayDelay", stateDelays[3]);
    config.GetFloat("stopAndFaceTheTargetDelay", stateDelays[5]);
    config.GetFloat("flyToAboveTheTargetDelay", stateDelays[7]);
    config.GetBool("tryToMatchHeight", tryToMatchHeight);
    config.GetFloat("slideDistanceMultiplier", slideDistanceMultiplier);
    return AttackStyleStatic::loadData(config);
}

FaceTargetAttackStyle::FaceTargetAttackStyle(const FormationAttackCommand* parent, Formation* formation,
                                             const Selection& targets, int32_t family)
    : AttackStyle(parent, formation, targets, family)
{
}

FaceTargetAttackStyle::FaceTargetAttackStyle(SaveGameData* data) : AttackStyle(data) {}

const FaceTargetStatic* FaceTargetAttackStyle::tuning() const
{
    return static_cast<const FaceTargetStatic*>(getStaticInfo());
}

void FaceTargetAttackStyle::transitionToState(int32_t state)
{
    const FaceTargetStatic* t = tuning();
    if (requestState(state, m_desiredState, m_stateTransitionTime, t != nullptr ? t->stateDelays : nullptr, 14))
        m_State = state;
}

// Returns 0 when the tuning, ship, target or a stance from 0 to 2 is lacking, so callers get a
// distance of zero, not a failure.
float FaceTargetAttackStyle::getIdealRangeFromTarget(const Ship* ship, const Ent* target) const
{
    const FaceTargetStatic* t = tuning();
    const int32_t stance = stanceOr(-1);
    if (t == nullptr || ship == nullptr || target == nullptr || stance < 0 || stance > 2)
        return 0.0f;
    return AttackStyleGeometry::idealRange(ship, target, t->inRangeFactor[stance], ship->getMinActiveWeaponRange(m_healingAttack),
                                           ship->getMaxActiveWeaponRange(m_healingAttack));
}

// The position is worked out from the current aim point; the target argument only serves the
// range.
vector3 FaceTargetAttackStyle::getBestFiringPosition(const Ship* ship, const Ent* target) const
{
    const FaceTargetStatic* t = tuning();
    return AttackStyleGeometry::bestFiringPosition(ship, m_CurrentTarget.getWSTargetPosition(), t != nullptr && t->tryToMatchHeight,
                                                   getIdealRangeFromTarget(ship, target));
}

// Completes a flight order and sends it. The caller must have set the destination already, since
// the order goes to the formation on the last line.
void FaceTargetAttackStyle::pointTo(const Ship* ship, const Ent* target, FormationTargetInfo& flight)
{
    const FaceTargetStatic* t = tuning();
    DynamicPoint look;
    look.UseSpaceObject(target);
    // The aim point is given in the target's body space, so the point looked at turns with the
    // target.
    look.m_Offset = m_CurrentTarget.m_localPoint;
    look.m_OffsetInBodySpace = true;
    flight.setPointToTarget(look);
    flight.setPointToTargetState(FormationTargetInfo::PTT_ShipsAndFormation);
    flight.setEnforceMaxAngles(false);
    flight.setDoPathFinding(true);
    flight.setMoveInfinitelyClose(true);
    flight.setAngleToTarget(AttackStyleGeometry::getFacing(ship, target, t != nullptr ? t->facingAngle : 0.0f));
    m_pAttackers->attackStyleFlyTo(flight);
}

void FaceTargetAttackStyle::moveToOffsetAndMaintain(const Ship* ship, Ent* target)
{
    FlyToSpaceObject hold(target);
    // The offset is kept in world axes, so the formation follows the target as it moves but isn't
    // swung round when it turns. A firing position of (0, 0, 900) and a target at (0, 0, 100) give
    // (0, 0, 800).
    hold.getDynamicPoint().m_Offset = getBestFiringPosition(ship, target) - target->getPosition();
    hold.getDynamicPoint().m_OffsetInBodySpace = false;
    pointTo(ship, target, hold);
}

bool FaceTargetAttackStyle::canHandleMoveRequests() const { return withinMoveReach(m_canHandleMoveRequests); }

// A refused request returns false before anything is changed. An accepted one is flown at once,
// facing the current target, and skips the transition delays.
bool FaceTargetAttackStyle::handleMoveRequest(const vector3& point, bool fromAction)
{
    if (!canHandleMoveRequests())
        return false;
    const Ship* lead = getLeadShip();
    Ent* target = m_CurrentTarget.getObject();
    m_moveDestination = point;
    FlyToPoint flight(point);
    flight.setForceBehaviour(FormationTargetInfo::FB_Close);
    pointTo(lead, target, flight);
    // The two states differ in update: only MovingOnOrder checks whether the move has carried the
    // formation too far from its target.
    m_State = m_desiredState = fromAction ? MovingOnOwnMove : MovingOnOrder;
    return true;
}

// Called when the target changes, among other times. A move under way is flown again to the same
// destination so that the formation faces the new target, instead of being dropped.
void FaceTargetAttackStyle::SetStateToStart()
{
    if (m_State == MovingOnOrder || m_State == MovingOnOwnMove) {
        // The second argument is read from m_State before handleMoveRequest overwrites it, so the
        // move keeps its kind.
        handleMoveRequest(m_moveDestination, m_State == MovingOnOwnMove);
    } else if (m_State >= InPosition && m_State <= ClearingLineOfFire) {
        m_State = m_desiredState = InPosition;
        m_stateTransitionTime = -0.1f;
    }
}

// Gives an orientation only while movement is disabled. The vector handed back is the aim point's
// world position, not a unit direction.
bool FaceTargetAttackStyle::getCommandOrientInfo(vector3& direction) const
{
    if (!movementDisabled() || !m_CurrentTarget.hasTargetObject())
        return false;
    direction = m_CurrentTarget.getWSTargetPosition();
    return true;
}

// Picks another point on the same target, as seen from the formation, and holds the firing
// position while the action runs. When ActionFinished reports the end, update picks the attack
// point anew. A false return leaves the state untouched.
bool FaceTargetAttackStyle::chooseInterpolationTarget()
{
    const Ship* lead = getLeadShip();
    const auto* tuning = lead != nullptr ? static_cast<const AttackCommandStaticInfo*>(lead->getCommandDataStatic(COMMAND_Attack))
                                         : nullptr;
    Ent* target = m_CurrentTarget.getObject();
    if (tuning == nullptr || !tuning->m_thirdFlag || target == nullptr)
        return false;
    vector3 point;
    vector3 normal;
    target->getTargetOnEnt(m_pAttackers->getPosition(), point, normal, 2.0f, 0.0f);
    m_interpolationTarget.reset(target, point, normal, vector3::zero);
    moveToOffsetAndMaintain(lead, target);
    m_State = m_desiredState = ActionInProgress;
    return true;
}

int32_t FaceTargetAttackStyle::update(float dt)
{
    // Counts down to just below zero and then stops. FlyingAbove reads a negative value as time
    // run out.
    if (m_timeToSucceed >= 0.0f)
        m_timeToSucceed -= dt;
    const WeaponTargetInfo& target = GetAndUpdateCurrentTarget();
    Ent* object = target.getObject();
    if (object == nullptr) {
        if (m_healingAttack && m_pAttackers != nullptr)
            fireAtCurrentTarget();
        return RunOver;
    }
    const FaceTargetStatic* t = tuning();
    Ship* lead = getLeadShip();
    Squadron* squadron = getSquadron();
    // The states below use all three without further tests, so this return must stay ahead of
    // them.
    if (t == nullptr || lead == nullptr || squadron == nullptr)
        return RunOver;
    if (movementDisabled()) {
        m_State = InPosition;
        if (!m_healingAttack)
            fireAtCurrentTarget();
        return updateBase(dt);
    }
    const uint32_t stanceMask = 1u << squadron->getStance();
    const bool latchedToUs = AttackStyleGeometry::latchedTo(object, m_pAttackers);
    const vector3 aim = target.getWSTargetPosition();
    // Measured from the lead ship to the aim point, not between the centres of formation and
    // target, which matters on a large target.
    const float dist = (aim - lead->getPosition()).length();
    const float ideal = getIdealRangeFromTarget(lead, object);
    const bool blocked = lead->blockedLineOfFire();
    const bool fromAbove = AttackStyleGeometry::shouldWeTryToGetAboveTarget(t->tryToGetAboveTarget, object);
    const bool above = AttackStyleGeometry::aboveTarget(lead, object, t->angleFromUp);
    const float closeness = AttackStyleGeometry::closeness(lead, object);
    // Leaves slack so that small drifts don't restart the flight. With an ideal of 800 and a
    // multiplier of 1.2 the slack ends at 960: at 900 InPosition still asks for a move, but
    // HoldingFiringPosition stays put.
    const float slide = ideal * t->slideDistanceMultiplier;
    // Shared by the two holding states. Getting above the target comes before any action, so none
    // is started while that is wanted and not yet reached.
    const auto actionsTail = [&]() {
        if (fromAbove && !above) {
            transitionToState(InPosition);
        } else if (PerformActions(stanceMask)) {
            m_State = m_desiredState = ActionInProgress;
            m_stateTransitionTime = -0.1f;
        }
    };

    switch (m_State) {
    // The tests run in order of priority: latched, far out of range, not yet above, blocked, then
    // fine distance. A blocked shot at or inside closeness fails the fourth test and falls to the
    // fifth, which moves the formation back out if it is too near.
    case InPosition:
        if (latchedToUs) {
            // Requesting the present state overwrites m_desiredState, so a delay counting toward
            // another state starts over.
            transitionToState(InPosition);
            m_pAttackers->stop();
        } else if (dist > slide) {
            transitionToState(StartFlyingToTarget);
        } else if (fromAbove && !above) {
            transitionToState(StartFlyingAbove);
        } else if (dist > closeness && blocked) {
            transitionToState(StartClearingLineOfFire);
        } else if (dist > ideal || closeness > dist) {
            transitionToState(StartMovingToFiringPosition);
        } else {
            transitionToState(StartStoppingToFace);
        }
        break;
    case StartFlyingToTarget: {
        vector3 offset = lead->getPosition() - aim;
        // Dropping the height makes the approach end level with the aim point. With the aim at the
        // origin, the lead at (300, 50, 400) and an ideal of 100, the offset becomes (60, 0, 80).
        offset.y = 0.0f;
        // A lead straight above or below leaves a zero vector, which has no direction to scale.
        if (offset.lengthSquared() > 0.0f)
            offset.NormalizeToLength(ideal);
        FlyToSpaceObject chase(object);
        // The offset was taken from the aim point, but the flight follows the object's position,
        // so the difference between the two is added.
        chase.getDynamicPoint().m_Offset = offset + (aim - object->getPosition());
        chase.getDynamicPoint().m_OffsetInBodySpace = false;
        chase.setDoPathFinding(true);
        chase.setMoveInfinitelyClose(true);
        m_pAttackers->attackStyleFlyTo(chase);
        m_State = m_desiredState = FlyingToTarget;
        m_stateTransitionTime = -0.1f;
        break;
    }
    case FlyingToTarget:
        if (latchedToUs || blocked || ideal >= dist || m_pAttackers->finishedMovementGoals(false, 0.0f, false))
            transitionToState(InPosition);
        break;
    case StartMovingToFiringPosition:
        moveToOffsetAndMaintain(lead, object);
        m_State = HoldingFiringPosition;
        break;
    case HoldingFiringPosition:
        if (latchedToUs || blocked || dist > slide)
            transitionToState(InPosition);
        else
            actionsTail();
        break;
    case StartStoppingToFace: {
        // Flying to the lead's own position halts the formation while pointTo still turns it to
        // the target.
        FlyToPoint stay(lead->getPosition());
        pointTo(lead, object, stay);
        m_State = StoppedAndFacing;
        break;
    }
    case StoppedAndFacing:
        // This point doesn't follow the target, so the limit here is the ideal range, without the
        // slack HoldingFiringPosition allows.
        if (closeness > dist || dist > ideal || latchedToUs || blocked)
            transitionToState(InPosition);
        else
            actionsTail();
        break;
    case StartFlyingAbove: {
        FlyToSpaceObject over(object, vector3(0.0f, ideal, 0.0f));
        pointTo(lead, object, over);
        m_State = FlyingAbove;
        // Limits one climb only. When it runs out the state returns to InPosition, which may ask
        // for another.
        m_timeToSucceed = t->maxTimeToSpendFlyingToAbove;
        break;
    }
    case FlyingAbove:
        if (latchedToUs || blocked || dist > slide || !fromAbove || above || m_timeToSucceed < 0.0f)
            transitionToState(InPosition);
        break;
    case MovingOnOrder:
        // An ordered move that leads too far from the target stops being part of the attack and is
        // handed to the squadron as a move command to the same destination.
        if (dist > lead->getMaxActiveWeaponRange(m_healingAttack) * t->moveAttackMaxDistanceMultiplier) {
            m_canHandleMoveRequests = false;
            // The attack command stays the squadron's command; the move waits as its pending one.
            auto* attack = dynamic_cast<AttackCommand*>(squadron->getActiveCommand());
            if (attack == nullptr)
                return RunOver;
            const Player* owner = squadron->getPlayerOwner();
            // The flag is raised only around the order and must be lowered straight after it,
            // before the style reports Finished.
            attack->setOrdersOnly(true);
            squadron->orderMoveCommand(m_moveDestination, owner != nullptr ? owner->m_playerIndex : 0, false,
                                       Command::CO_Internal);
            attack->setOrdersOnly(false);
            return Finished;
        }
        // Ordered moves still within reach share the arrival test; moves from the style's own
        // actions start there and skip the distance check.
        [[fallthrough]];
    case MovingOnOwnMove:
        if (m_pAttackers->finishedMovementGoals(false, 2500.0f, false)) {
            m_State = m_desiredState = InPosition;
            m_stateTransitionTime = -0.1f;
        }
        break;
    case ActionInProgress:
        if (ActionFinished()) {
            // The aim point is chosen before the return to InPosition, so the next update measures
            // its distances to the new point.
            RepickAttackPointOnTarget();
            m_pAttackers->flushTarget();
            m_State = InPosition;
        }
        break;
    case StartClearingLineOfFire: {
        // No offset is set, so the formation flies at the target itself until the shot clears or
        // closeness is reached.
        FlyToSpaceObject chase(object);
        pointTo(lead, object, chase);
        m_State = ClearingLineOfFire;
        break;
    }
    case ClearingLineOfFire:
        if (closeness >= dist || !blocked || latchedToUs || m_pAttackers->finishedMovementGoals(false, 0.0f, false))
            transitionToState(InPosition);
        break;
    default:
        break;
    }
    // The result is held so that firing follows updateBase whatever it returned.
    const int32_t result = updateBase(dt);
    fireAtCurrentTarget();
    return result;
}

bool FaceTargetAttackStyle::save(SaveGameData* data, SaveType type)
{
    return saveWith(data, type, "FaceTargetAttackStyle", kFaceTargetAttackStyleRows);
}

bool FaceTargetAttackStyle::restore(SaveGameData* data) { return restoreWith(data, "FaceTargetAttackStyle", kFaceTargetAttackStyleRows); }
