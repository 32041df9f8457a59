// One trailing step, both editions': keep the squadron at the desired distance from its target,
// holding an offset in world axes while near, flying to it when far or falling behind, waiting for
// the avoidance to work when the lead ship has avoided for long; and when it has to move at all.
#include "Source/Engine/TrailTargetCommand.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"

namespace {

// Takes its vector by value, so the scaling leaves the caller's copy alone.
vector3 TrailScaledTo(vector3 v, float length) { return v.NormalizeToLength(length); }

}  // namespace

// Compares squares to spare a square root. With a desired distance of 100 the band runs from 90 to
// 110: at 120 the answer is true, at 80 false. At 105 the dot product decides, and a target at
// rest gives 0, which counts as moving away.
bool TrailTargetCommand::mustMove(float distanceSquared, float desired, const vector3& fromUsToTarget,
                                  const vector3& targetVelocity)
{
    const float outer = 1.1f * desired;
    const float inner = 0.9f * desired;
    if (distanceSquared > outer * outer)
        return true;
    if (distanceSquared > inner * inner)
        return dot(fromUsToTarget, targetVelocity) >= 0.0f;
    return false;
}

void TrailTargetCommand::trailTarget()
{
    const Ent* target = getTarget();
    Squadron* squadron = getSquadron();
    if (target == nullptr || squadron == nullptr)
        return;
    const Ship* lead = trailLead();
    const float desired = getDesiredDistance();
    const vector3 us = squadron->getPositionDtrm();
    const vector3 toTarget = target->getPosition() - us;
    const bool busy = targetMovingRelativeToUs(target);
    const bool move = mustMove(toTarget.lengthSquared(), desired, toTarget, target->getVelocity());
    // The band is measured from the squadron's position but the offset from the lead ship; without
    // a lead the squadron's position serves for both.
    const vector3 leadPosition = lead != nullptr ? lead->getPosition() : us;

    // Choosing the offset takes no step of its own: the state becomes Decide and the switch below
    // acts on it in the same call. An offset shorter than desired is kept, a longer one is cut to
    // length.
    if (m_movementState == ChooseOffset) {
        if (m_wsOffsetFromTarget.lengthSquared() == 0.0f)
            m_wsOffsetFromTarget = TrailScaledTo(leadPosition - target->getPosition(), desired);
        else if (m_wsOffsetFromTarget.length() > desired)
            m_wsOffsetFromTarget = TrailScaledTo(m_wsOffsetFromTarget, desired);
        m_movementState = Decide;
    }
    switch (m_movementState) {
    case Decide:
        // While the target is busy with us no flight is ordered and the state stays Decide, so the
        // question is asked again on the next step.
        if (busy)
            break;
        m_wsOffsetFromTarget = leadPosition - target->getPosition();
        if (move) {
            // Keeps the side of the target the lead is on and changes just the distance: a lead
            // 300 away with 100 desired is sent to 100 on the same line.
            m_wsOffsetFromTarget = TrailScaledTo(m_wsOffsetFromTarget, desired);
            moveToAndMaintain(target);
            m_movementState = Following;
        } else {
            // The offset was just measured from the lead, so target plus offset is the lead's
            // present position.
            moveTo(target);
            m_movementState = MovingToPoint;
        }
        break;
    case MovingToPoint: {
        // The new flight is planned on the next step, not in this one.
        if (busy || move) {
            m_movementState = Decide;
            break;
        }
        const ShipController* controller = lead != nullptr ? lead->getShipController() : nullptr;
        if (controller != nullptr && controller->avoidingForALongTime()) {
            // The wait runs down only in steps where the ship has been avoiding for long. Starting
            // from 0, the first such step plans again at once, and the next 20 are spent waiting.
            if (m_timeForAvoidanceToWork > 0) {
                --m_timeForAvoidanceToWork;
            } else if (trailFormation() != nullptr) {
                m_wsOffsetFromTarget = trailFormation()->getPosition() - target->getPosition();
                m_timeForAvoidanceToWork = kAvoidanceWait;
                moveTo(target);
            }
        }
        break;
    }
    case Following:
        if (!move || busy) {
            if (trailFormation() != nullptr)
                trailFormation()->stop();
            // Spreads the work over frames: a lead whose id number is 7 passes in frames 3, 13, 23
            // and so on, where the sum divides by 10.
            m_movementState = Decide;
        } else if (universe != nullptr && lead != nullptr &&
                   (universe->m_frameCount + lead->getEntID().getNumberPartOfID()) % 10 == 0) {
            moveTo(target);
        }
        break;
    default:
        break;
    }
}
