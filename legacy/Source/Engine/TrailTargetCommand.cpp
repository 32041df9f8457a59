#include "Source/Engine/TrailTargetCommand.h"

#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/ParadeCommand.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"

namespace trail_cmd {

Formation* FirstFormation(const Squadron* squadron)
{
    return squadron == nullptr || squadron->getFormations().empty() ? nullptr : squadron->getFormations().front();
}

vector3 ScaledTo(vector3 v, float length)
{
    return v.length() > 0.0f ? v.NormalizeToLength(length) : vector3(0.0f, 0.0f, 0.0f);
}

bool OneOfOurs(const Squadron* squadron, const Ent* object)
{
    return squadron != nullptr && object != nullptr && squadron->getShipSelection().has(object);
}

}  // namespace trail_cmd

TrailTargetCommand::TrailTargetCommand(Squadron* squadron, CommandOrigin origin, const vector3& offset)
    : Command(squadron, origin), m_wsOffsetFromTarget(offset)
{
}

struct TrailTargetCommandSaveRows {
    static constexpr SaveData rows[] = {
        SaveRow::Plain("m_movementState", QV_SAVE_OFFSET(TrailTargetCommand, m_movementState), 4, 1, SDF_Determ),
        SaveRow::Plain("m_wsOffsetFromTarget", QV_SAVE_OFFSET(TrailTargetCommand, m_wsOffsetFromTarget), 4, 3, SDF_Determ),
        SaveRow::Plain("m_timeForAvoidanceToWork", QV_SAVE_OFFSET(TrailTargetCommand, m_timeForAvoidanceToWork), 4, 1,
                       SDF_Determ),
    };
};

bool TrailTargetCommand::saveOwn(SaveGameData* data, SaveType type)
{
    return SaveTable::save<TrailTargetCommandSaveRows::rows>(data, "TrailTargetCommand", this, type);
}

bool TrailTargetCommand::restoreOwn(SaveGameData* data)
{
    return data->readChunks("TrailTargetCommand", this, TrailTargetCommandSaveRows::rows);
}

bool TrailTargetCommand::targetMovingRelativeToUs(const Ent* target) const
{
    Ship* ship = Squadron::asShip(const_cast<Ent*>(target));
    const Squadron* theirs = ship != nullptr ? Squadron::ofShip(ship) : nullptr;
    const Command* active = theirs != nullptr ? theirs->getActiveCommand() : nullptr;
    if (active == nullptr)
        return false;
    if (trail_cmd::OneOfOurs(getSquadron(), active->getEntToNotAvoid()))
        return true;
    if (active->getCommandType() == LCOMMAND_Parade) {
        const auto* parade = dynamic_cast<const ParadeCommand*>(active);
        return parade != nullptr && trail_cmd::OneOfOurs(getSquadron(), parade->m_paradeWith.getEntPtr());
    }
    return false;
}

void TrailTargetCommand::trailTarget()
{
    const Ent* target = getTarget();
    Squadron* squadron = getSquadron();
    if (target == nullptr || squadron == nullptr)
        return;
    const Ship* lead = squadron->getFirstShip();
    const float desired = getDesiredDistance();
    const vector3 us = squadron->getPositionDtrm();
    const vector3 toTarget = target->getPosition() - us;
    const bool busy = targetMovingRelativeToUs(target);
    const bool move = mustMove(dot(toTarget, toTarget), desired, toTarget, target->getVelocity());
    const vector3 leadPosition = lead != nullptr ? lead->getPosition() : us;

    if (m_movementState == ChooseOffset) {
        if (dot(m_wsOffsetFromTarget, m_wsOffsetFromTarget) == 0.0f)
            m_wsOffsetFromTarget = trail_cmd::ScaledTo(leadPosition - target->getPosition(), desired);
        else if (m_wsOffsetFromTarget.length() > desired)
            m_wsOffsetFromTarget = trail_cmd::ScaledTo(m_wsOffsetFromTarget, desired);
        m_movementState = Decide;
    }
    switch (m_movementState) {
    case Decide:
        if (busy)
            break;
        m_wsOffsetFromTarget = leadPosition - target->getPosition();
        if (move) {
            m_wsOffsetFromTarget = trail_cmd::ScaledTo(m_wsOffsetFromTarget, desired);
            moveToAndMaintain(target);
            m_movementState = Following;
        } else {
            moveTo(target);
            m_movementState = MovingToPoint;
        }
        break;
    case MovingToPoint: {
        if (busy || move) {
            m_movementState = Decide;
            break;
        }
        const ShipController* controller = lead != nullptr ? lead->getShipController() : nullptr;
        if (controller != nullptr && controller->avoidingForALongTime()) {
            if (m_timeForAvoidanceToWork > 0) {
                --m_timeForAvoidanceToWork;
            } else if (Formation* first = trail_cmd::FirstFormation(squadron)) {
                m_wsOffsetFromTarget = first->getPosition() - target->getPosition();
                m_timeForAvoidanceToWork = kAvoidanceWait;
                moveTo(target);
            }
        }
        break;
    }
    case Following:
        if (!move || busy) {
            if (Formation* first = trail_cmd::FirstFormation(squadron))
                first->stop();
            m_movementState = Decide;
        } else if (universe != nullptr && lead != nullptr &&
                   (universe->m_frameCount + lead->getEntID().getNumberPartOfID()) % kHoldRepeatFrames == 0) {
            moveTo(target);
        }
        break;
    default:
        break;
    }
}

void TrailTargetCommand::moveTo(const Ent* target)
{
    DynamicPoint point;
    point.UseVector(target->getPosition() + m_wsOffsetFromTarget);
    FormationTargetInfo flight;
    flight.setDynamicPoint(point);
    flight.setMatchGoalHeading(false);
    flight.setMoveInfinitelyClose(false);
    flight.setDoPathFinding(true);
    if (Formation* first = trail_cmd::FirstFormation(getSquadron()))
        first->Move(flight);
}

void TrailTargetCommand::moveToAndMaintain(const Ent* target)
{
    DynamicPoint point;
    point.UseSpaceObjectAtWorldOffset(target, m_wsOffsetFromTarget);
    FormationTargetInfo flight;
    flight.setDynamicPoint(point);
    flight.setMatchGoalHeading(true);
    flight.setMoveInfinitelyClose(true);
    flight.setDoPathFinding(true);
    if (Formation* first = trail_cmd::FirstFormation(getSquadron()))
        first->Move(flight);
}
