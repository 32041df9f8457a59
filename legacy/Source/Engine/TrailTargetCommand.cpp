/*
 * Flies a squadron to an offset from a target and judges whether that target's own movement
 * depends on the squadron. Move orders go to the squadron's first formation alone: moveTo aims at
 * a point fixed at the time of the call, moveToAndMaintain at the target itself plus the offset.
 * Saving and restoring share one row table.
 */
#include "Source/Engine/TrailTargetCommand.h"

#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/ParadeCommand.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Engine/Squadron.h"

namespace trail_cmd {

Formation* FirstFormation(const Squadron* squadron)
{
    // The empty test must come before front(), which is undefined on an empty list. Callers get
    // null and give no order.
    return squadron == nullptr || squadron->getFormations().empty() ? nullptr : squadron->getFormations().front();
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
    // A row changed here affects both writing and reading. The offset is one row of three 4-byte
    // values, its x, y and z.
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
    // The cast only satisfies asShip's parameter type. A target that is not a ship, or has no
    // squadron or active command, ends in false.
    Ship* ship = Squadron::asShip(const_cast<Ent*>(target));
    const Squadron* theirs = ship != nullptr ? Squadron::ofShip(ship) : nullptr;
    const Command* active = theirs != nullptr ? theirs->getActiveCommand() : nullptr;
    if (active == nullptr)
        return false;
    // Another squadron's command that names one of our ships here counts as moving relative to us,
    // whatever its type.
    if (trail_cmd::OneOfOurs(getSquadron(), active->getEntToNotAvoid()))
        return true;
    if (active->getCommandType() == LCOMMAND_Parade) {
        // The type value alone does not prove the class, so a failed cast gives false instead of a
        // null read.
        const auto* parade = dynamic_cast<const ParadeCommand*>(active);
        return parade != nullptr && trail_cmd::OneOfOurs(getSquadron(), parade->m_paradeAround.getEntPtr());
    }
    return false;
}

const Ship* TrailTargetCommand::trailLead() const
{
    return getSquadron() != nullptr ? getSquadron()->getFirstShip() : nullptr;
}

Formation* TrailTargetCommand::trailFormation() const { return trail_cmd::FirstFormation(getSquadron()); }

void TrailTargetCommand::moveTo(const Ent* target)
{
    DynamicPoint point;
    // The target must not be null. With the target at (100, 0, 0) and an offset of (0, 0, 50), the
    // goal is (100, 0, 50) and stays there if the target moves on.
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
