/*
 * Holds a formation at firing range with a state machine that measures the target on each update,
 * then waits in, leaves or enters a state. Decide picks a manoeuvre, a Start state issues its
 * flight order through a helper, and the matching waiting state watches until conditions change
 * and asks for Decide again. Most orders go through pointTo, which adds the facing to a
 * destination the helper has built. Move requests and aim point shifts enter from outside update
 * and set the state directly. Without tuning, a lead ship or a target object, update gives up with
 * RunOver.
 */
#include "Source/Engine/FormationCommands/FaceTargetAttackStyle.h"

#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/FormationCommands/AttackStyleGeometry.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Engine/Squadron.h"
#include "Source/Mathlib/matrix3.h"

namespace {

// Holds what a loaded game needs to carry on mid-manoeuvre, including the pending state with its
// timer and the move destination, which is read again after the order was given. Saving and
// restoring share the table, so the two stay in step.
const SaveData kFaceTargetRows[7] = {
    SaveRow::Plain("m_State", QV_SAVE_OFFSET(FaceTargetAttackStyle, m_State), 4, 1, SDF_Determ),
    SaveRow::Plain("m_moveDestination", QV_SAVE_OFFSET(FaceTargetAttackStyle, m_moveDestination), 4, 3, SDF_Determ),
    SaveRow::Embedded<WeaponTargetInfo>("m_interpolationTarget", QV_SAVE_OFFSET(FaceTargetAttackStyle, m_interpolationTarget),
                                        1, SDF_Determ),
    SaveRow::Plain("m_stateTransitionTime", QV_SAVE_OFFSET(FaceTargetAttackStyle, m_stateTransitionTime), 4, 1, SDF_Determ),
    SaveRow::Plain("m_desiredState", QV_SAVE_OFFSET(FaceTargetAttackStyle, m_desiredState), 4, 1, SDF_Determ),
    SaveRow::Plain("m_timeToSucceed", QV_SAVE_OFFSET(FaceTargetAttackStyle, m_timeToSucceed), 4, 1, SDF_Determ),
    SaveRow::Plain("m_canHandleMoveRequests", QV_SAVE_OFFSET(FaceTargetAttackStyle, m_canHandleMoveRequests), 1, 1,
                   SDF_Determ),
};

// The squadron's move to `destination` for its owner, ordered on the attack's behalf: the attack
// command's own-move mark, set only around the order, keeps the move from replacing it.
void OrderOwnMove(AttackCommand& attack, Squadron& squadron, const vector3& destination)
{
    const Player* owner = squadron.getPlayerOwner();
    attack.setOwnMove(true);
    // A squadron without an owner gives the order as player 0.
    squadron.orderMoveCommand(destination, owner != nullptr ? static_cast<uint32_t>(owner->getPlayerIndex()) : 0u, false,
                              Command::CO_Internal);
    attack.setOwnMove(false);
}

}  // namespace

FaceTargetAttackStyle::FaceTargetAttackStyle(const FormationAttackCommand* command, Formation* formation,
                                             const Selection& targets, int32_t family)
    : AttackStyle(command, formation, targets, family)
{
}

FaceTargetAttackStyle::FaceTargetAttackStyle(SaveGameData* data) : AttackStyle(data) {}

const FaceTargetStatic* FaceTargetAttackStyle::tuning() const
{
    return dynamic_cast<const FaceTargetStatic*>(getStaticInfo());
}

// m_State moves only once requestState agrees; until then the current state's case runs again on
// the next update and may ask for something else. The 13 is the length of the delays table, one
// entry for each AttackState.
void FaceTargetAttackStyle::transitionToState(AttackState state)
{
    const FaceTargetStatic* t = tuning();
    if (requestState(state, m_desiredState, m_stateTransitionTime, t != nullptr ? t->delays : nullptr, 13))
        m_State = state;
}

// Gives 0 when the tuning, ship or target object is absent, so callers get a range of zero and not
// an error.
float FaceTargetAttackStyle::getIdealRangeFromTarget(Ship* ship, const WeaponTargetInfo& target) const
{
    const FaceTargetStatic* t = tuning();
    const Ent* object = target.getObject();
    if (t == nullptr || ship == nullptr || object == nullptr)
        return 0.0f;
    return AttackStyleGeometry::idealRange(ship, object, t->inRangeFactor, ship->getMinActiveWeaponRange(),
                                           ship->getMaxActiveWeaponRange());
}

vector3 FaceTargetAttackStyle::getBestFiringPosition(Ship* ship, const WeaponTargetInfo& target) const
{
    const FaceTargetStatic* t = tuning();
    return AttackStyleGeometry::bestFiringPosition(ship, target.getWSTargetPosition(), t != nullptr && t->tryToMatchHeight,
                                                   getIdealRangeFromTarget(ship, target));
}

float FaceTargetAttackStyle::getFacing(Ship* ship, Ent* target) const
{
    const FaceTargetStatic* t = tuning();
    return t != nullptr ? AttackStyleGeometry::getFacing(ship, target, t->facingAngle) : 0.0f;
}

// Adds the facing to a flight whose destination the caller has already set, then orders it.
// Everything about the destination must be in place before the call, since flyTo is the last step.
void FaceTargetAttackStyle::pointTo(Ship* ship, const WeaponTargetInfo& target, FormationTargetInfo& flight)
{
    Ent* object = target.getObject();
    DynamicPoint look;
    look.UseSpaceObject(object);
    // The aim point is kept in the target's own space, so the facing follows that spot as the
    // target turns.
    look.m_Offset = target.m_localPoint;
    look.m_OffsetInBodySpace = true;
    flight.setPointToTarget(look);
    flight.setPointToTargetState(FormationTargetInfo::PTT_ShipsAndFormation);
    flight.setEnforceMaxAngles(false);
    flight.setDoPathFinding(true);
    flight.setMoveInfinitelyClose(true);
    flight.setAngleToTarget(getFacing(ship, object));
    m_pAttackers->flyTo(flight);
}

void FaceTargetAttackStyle::flyToTarget(Ship* ship, const WeaponTargetInfo& target)
{
    Ent* object = target.getObject();
    const vector3 aim = target.getWSTargetPosition();
    vector3 offset = ship->getPosition() - aim;
    // Only the horizontal bearing counts, so the goal lies level with the aim point. With the aim
    // at the origin, a ship at (300, 50, 400) and an ideal range of 250, the flattened length is
    // 500 and the offset becomes (150, 0, 200).
    offset.y = 0.0f;
    // A ship straight above or below the aim point has no horizontal bearing to scale; its offset
    // stays zero and the goal is the aim point itself.
    if (offset.lengthSquared() > 0.0f)
        offset.NormalizeToLength(getIdealRangeFromTarget(ship, target));
    FlyToSpaceObject chase(object);
    // The offset was taken from the aim point, but the goal is tied to the object's position, so
    // the difference between the two is added back.
    chase.getDynamicPoint().UseSpaceObjectAtWorldOffset(object, offset + (aim - object->getPosition()));
    chase.setDoPathFinding(true);
    chase.setMoveInfinitelyClose(true);
    m_pAttackers->flyTo(chase);
    m_State = m_desiredState = FlyingToTarget;
    m_stateTransitionTime = -0.1f;
}

void FaceTargetAttackStyle::moveToOffsetAndMaintain(Ship* ship, const WeaponTargetInfo& target)
{
    Ent* object = target.getObject();
    FlyToSpaceObject hold(object);
    // Stored relative to the object, so the firing position travels with a moving target.
    hold.getDynamicPoint().UseSpaceObjectAtWorldOffset(object, getBestFiringPosition(ship, target) - object->getPosition());
    pointTo(ship, target, hold);
    m_State = m_desiredState = Sliding;
}

void FaceTargetAttackStyle::stopAndFace(Ship* ship, const WeaponTargetInfo& target)
{
    FlyToPoint stay(ship->getPosition());
    pointTo(ship, target, stay);
    m_State = m_desiredState = Facing;
}

// Aims for a point one ideal range above the target and starts the time limit that update counts
// down; Climbing asks for Decide once it drops below zero.
void FaceTargetAttackStyle::flyToAboveTarget(Ship* ship, const WeaponTargetInfo& target)
{
    Ent* object = target.getObject();
    FlyToSpaceObject over(object, vector3(0.0f, getIdealRangeFromTarget(ship, target), 0.0f));
    pointTo(ship, target, over);
    m_State = Climbing;
    const FaceTargetStatic* t = tuning();
    m_timeToSucceed = t != nullptr ? t->maxTimeToSpendFlyingToAbove : 0.0f;
}

// Heads for the target itself with no standoff. Clearing ends the approach when the line of fire
// opens or the lead is within the closeness distance.
void FaceTargetAttackStyle::clearLineOfFire(Ship* ship, const WeaponTargetInfo& target)
{
    FlyToSpaceObject chase(target.getObject());
    pointTo(ship, target, chase);
    m_State = Clearing;
}

// Tells whether the target is drawing away at a speed the ship could follow. With a ship speed of
// 100 and the default limits, a target at 2 is too slow to count, one at 120 counts and one at 121
// is too fast. The upper limit applies only when the first entity is a ship.
bool FaceTargetAttackStyle::twoHeadingAwayFromOne(Ent* one, Ent* two) const
{
    const FaceTargetStatic* t = tuning();
    if (t == nullptr || one == nullptr || two == nullptr)
        return false;
    const vector3 velocity = two->getVelocity();
    const float speed = velocity.length();
    if (speed < t->tooSlowSpeed)
        return false;
    if (one->getEntType() == EntType::Ship) {
        const auto* ship = static_cast<const Ship*>(one);
        if (speed > ship->getMaxSpeedWithFormation() * t->tooFastMultiplier)
            return false;
    }
    // Positive when the velocity has a part along the line from one to two, so a target crossing
    // exactly sideways does not count.
    return dot(velocity, two->getPosition() - one->getPosition()) > 0.0f;
}

bool FaceTargetAttackStyle::canHandleMoveRequests() const
{
    const AttackStyleStatic* t = getStaticInfo();
    const Ship* lead = getLeadShip();
    return m_canHandleMoveRequests && t != nullptr && m_CurrentTarget.hasTargetObject() && lead != nullptr &&
           m_rangeToCurrentTarget <= lead->getMaxActiveWeaponRange() * t->moveAttackMaxDistanceMultiplier;
}

// The check comes first because it also guarantees the lead ship and target object that pointTo is
// given. A refused request leaves the state and the stored destination alone.
bool FaceTargetAttackStyle::handleMoveRequest(const vector3& point)
{
    if (!canHandleMoveRequests())
        return false;
    m_moveDestination = point;
    FlyToPoint flight(point);
    flight.setForceBehaviour(FormationTargetInfo::FB_Close);
    pointTo(getLeadShip(), m_CurrentTarget, flight);
    m_State = m_desiredState = RequestedMove;
    m_stateTransitionTime = -0.1f;
    return true;
}

// A requested move is ordered again from its stored destination; the other known states fall back
// to Decide, which drops the manoeuvre and measures afresh.
void FaceTargetAttackStyle::SetStateToStart()
{
    if (m_State == RequestedMove) {
        handleMoveRequest(m_moveDestination);
    } else if (m_State >= Decide && m_State <= Clearing) {
        m_State = m_desiredState = Decide;
        m_stateTransitionTime = -0.1f;
    }
}

// Shifts the aim to another point on the same target, chosen from the formation's position. It
// returns false before changing anything if the attack tuning is absent, its flag is off or there
// is no target.
bool FaceTargetAttackStyle::chooseInterpolationTarget()
{
    Ship* lead = getLeadShip();
    const auto* attack =
        lead != nullptr ? dynamic_cast<const AttackCommandStaticInfo*>(lead->getCommandDataStatic(LCOMMAND_Attack)) : nullptr;
    Ent* target = m_CurrentTarget.getObject();
    if (attack == nullptr || !attack->m_thirdFlag || target == nullptr)
        return false;
    vector3 point;
    vector3 normal;
    target->getTargetOnEnt(m_pAttackers->getPosition(), point, normal, 2.0f);
    m_interpolationTarget.reset(target, point, normal, vector3::zero);
    moveToOffsetAndMaintain(lead, m_interpolationTarget);
    // Must follow moveToOffsetAndMaintain, which sets Sliding; otherwise update would treat the
    // shift as an ordinary slide and not wait for ActionFinished.
    m_State = m_desiredState = ActionInProgress;
    m_stateTransitionTime = -0.1f;
    return true;
}

int32_t FaceTargetAttackStyle::update(float dt)
{
    // Stops counting once below zero, so the timer rests there until the next climb.
    if (m_timeToSucceed >= 0.0f)
        m_timeToSucceed -= dt;
    const WeaponTargetInfo& target = GetAndUpdateCurrentTarget();
    Ent* object = target.getObject();
    const FaceTargetStatic* t = tuning();
    Ship* lead = getLeadShip();
    if (t == nullptr || lead == nullptr || object == nullptr)
        return RunOver;
    // An unknown state is left as it is, with no firing and no base update.
    if (m_State > Clearing)
        return Continue;

    const float d = (target.getWSTargetPosition() - lead->getPosition()).length();
    const float I = getIdealRangeFromTarget(lead, target);
    const float C = AttackStyleGeometry::closeness(lead, object);
    const bool H = twoHeadingAwayFromOne(lead, object);
    const bool latched = AttackStyleGeometry::latchedTo(object, m_pAttackers);
    const bool blocked = blockedLineOfFire(lead);
    const bool wantAbove = AttackStyleGeometry::shouldWeTryToGetAboveTarget(t->tryToGetAboveTarget, object);
    const bool above = AttackStyleGeometry::aboveTarget(lead, object, t->angleFromUp);
    const float slide = I * t->slideDistanceMultiplier;
    // Shared by Sliding and Facing: actions start only once the formation is above the target, if
    // the tuning asks for that.
    const auto actionStep = [&]() {
        if (wantAbove && !above) {
            transitionToState(Decide);
        } else if (PerformActions()) {
            m_State = m_desiredState = ActionInProgress;
            m_stateTransitionTime = -0.1f;
        }
    };

    switch (m_State) {
    case Decide:
        // The order of the tests is the priority. With an ideal range of 800, a slide limit of
        // 1600, a closeness of 200 and nothing else in play, a distance of 1700 flies in, 1000
        // slides, 500 faces and 150 slides. A latched target stops the formation, and the state
        // stays at Decide.
        if (latched)
            m_pAttackers->stop();
        else if (d > slide)
            transitionToState(StartFlyingToTarget);
        else if (wantAbove && !above)
            transitionToState(StartClimbing);
        else if (d > C && blocked)
            transitionToState(StartClearing);
        else if (d > I || d < C || H)
            transitionToState(StartSliding);
        else
            transitionToState(StartFacing);
        break;
    case StartFlyingToTarget:
        flyToTarget(lead, target);
        break;
    case FlyingToTarget:
        if (latched || d <= I || m_pAttackers->finishedMovementGoals() || blocked)
            transitionToState(Decide);
        break;
    case StartSliding:
        moveToOffsetAndMaintain(lead, target);
        break;
    case Sliding:
        // A slide goes on while the lead is too close or the target is heading away; otherwise
        // Decide chooses again, and may choose another slide.
        if (blocked || latched || d > slide || (d > C && !H))
            transitionToState(Decide);
        else
            actionStep();
        break;
    case StartFacing:
        stopAndFace(lead, target);
        break;
    case Facing:
        // Mirrors the conditions under which Decide picks facing, so leaving the band from
        // closeness to ideal range gives it up.
        if (d < C || d > I || blocked || latched || H)
            transitionToState(Decide);
        else
            actionStep();
        break;
    case StartClimbing:
        flyToAboveTarget(lead, target);
        break;
    case Climbing:
        if (blocked || latched || d > slide || !wantAbove || above || m_timeToSucceed < 0.0f)
            transitionToState(Decide);
        break;
    case RequestedMove:
        if (d > lead->getMaxActiveWeaponRange() * t->moveAttackMaxDistanceMultiplier) {
            // The destination has led too far from the target to keep attacking. Further requests
            // are refused from here, and the squadron takes over the move while this style reports
            // Finished.
            m_canHandleMoveRequests = false;
            Squadron* squadron = lead->getSquadron();
            auto* attack = squadron != nullptr ? dynamic_cast<AttackCommand*>(squadron->getActiveCommand()) : nullptr;
            if (attack == nullptr)
                return RunOver;
            OrderOwnMove(*attack, *squadron, m_moveDestination);
            return Finished;
        }
        if (m_pAttackers->finishedMovementGoals(false, 2500.0f)) {
            m_State = m_desiredState = Decide;
            m_stateTransitionTime = -0.1f;
        }
        break;
    case ActionInProgress:
        if (ActionFinished()) {
            RepickAttackPointOnTarget();
            m_pAttackers->flushTarget();
            m_State = m_desiredState = Decide;
            m_stateTransitionTime = -0.1f;
        }
        break;
    case StartClearing:
        clearLineOfFire(lead, target);
        break;
    case Clearing:
        if (d <= C || !blocked || latched || m_pAttackers->finishedMovementGoals())
            transitionToState(Decide);
        break;
    default:
        break;
    }
    // The base's result is taken before firing but returned after it. The early returns above skip
    // both steps.
    const int32_t result = AttackStyle::update(dt);
    fireAtCurrentTarget();
    return result;
}

bool FaceTargetAttackStyle::save(SaveGameData* data, SaveType type) { return saveWith(data, type, saveToken(), kFaceTargetRows); }

bool FaceTargetAttackStyle::restore(SaveGameData* data) { return restoreWith(data, saveToken(), kFaceTargetRows); }
