/*
 * Flies a squadron to an object by handing a DynamicPoint to its formation and then watching that
 * flight, with m_State as the switch between the two. In state 0 update issues the flight and
 * moves to state 1; in state 1 it re-aims from time to time and returns false once the flight is
 * over. The formation does the flying, while the command keeps just the target id, the offset and
 * the optional sub-destination. Whoever changes these must put m_State back to 0, as resetCommand
 * and propegateCommandTo do, for the next update to issue a new flight.
 */
#include "Source/Engine/MoveToEntCommand.h"

#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/ParadeCommand.h"
#include "Source/Engine/PhysCoordSys.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"

namespace {

// One table serves both save and restore, so a saved field needs a single row here. The two
// numbers of a plain row follow the field's layout: 4 and 3 for a vector of three floats, 4 and 1
// for the state, 1 and 1 for the flag.
const SaveData kMoveToEntRows[5] = {
    SaveRow::Plain("m_offsetInWorldSpace", QV_SAVE_OFFSET(MoveToEntCommand, m_offsetInWorldSpace), 4, 3, SDF_Determ),
    SaveRow::Plain("m_State", QV_SAVE_OFFSET(MoveToEntCommand, m_State), 4, 1, SDF_Determ),
    SaveRow::Kind("m_target", QV_SAVE_OFFSET(MoveToEntCommand, m_target), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Plain("m_subDestination", QV_SAVE_OFFSET(MoveToEntCommand, m_subDestination), 4, 3, SDF_Determ),
    SaveRow::Plain("m_useSubDestination", QV_SAVE_OFFSET(MoveToEntCommand, m_useSubDestination), 1, 1, SDF_Determ),
};

// Re-aiming period, in ticks.
constexpr uint32_t kReaimPeriod = 8;
// Squared ground speed (20 units/s) above which the point turns the way the object travels.
constexpr float kTurningSpeedSquared = 400.0f;

}  // namespace

MoveToEntCommand::MoveToEntCommand(Squadron* squadron, const EntID& target, const vector3& offset, CommandOrigin origin)
    : Command(squadron, origin), m_target(target), m_offsetInWorldSpace(offset)
{
}

// Target and offset are not set here; restore fills them from the rows above.
MoveToEntCommand::MoveToEntCommand(SaveGameData* data) : Command(data) {}

// A missing static record counts as a type that follows the object. The cast is unchecked and
// relies on the record being the one for this command type.
bool MoveToEntCommand::fliesOnce() const
{
    const auto* info = static_cast<const MoveToEntCommandStaticInfo*>(getStaticInfo());
    return info != nullptr && info->m_exclusive;
}

bool MoveToEntCommand::update(float)
{
    Squadron* squadron = m_pSquadron;
    // The target is looked up by id on each update and the pointer is not kept, so a target that
    // has died since the last tick ends the command here.
    Ent* target = m_target.getAliveEntPtr();
    Ship* lead = squadron != nullptr ? squadron->getLeadShip() : nullptr;
    if (lead == nullptr || target == nullptr)
        return false;
    // Null when the target is not a ship; the strike-group test and the yielding test below then
    // do not apply.
    Ship* targetShip = m_target.getShipPtr();
    // A mate of the same strike group is followed by the group itself.
    if (squadron->m_strikeGroup != nullptr && targetShip != nullptr && targetShip->getSquadron() != nullptr &&
        targetShip->getSquadron()->m_strikeGroup == squadron->m_strikeGroup)
        return false;
    Formation* formation = squadron->m_formation;
    const bool once = fliesOnce();

    if (m_State == 0) {
        FormationTargetInfo flight;
        DynamicPoint point;
        flight.setMatchGoalHeading(false);
        flight.setMoveInfinitelyClose(true);
        flight.setDoPathFinding(true);
        if (once) {
            squadron->disableCommands();
            // The point is worked out once. With the object at (1000, 0, 0) and an offset of (0,
            // 0, 500) the squadron flies to (1000, 0, 500), even if the object moves away
            // meanwhile.
            m_destination = target->getPosition() + m_offsetInWorldSpace;
            point.UseVector(m_destination);
        } else if (m_useSubDestination) {
            point.UseVector(m_subDestination);
        } else {
            point.UseSpaceObject(target);
            point.m_Offset = m_offsetInWorldSpace;
            // The offset is along the world's axes, so an object turning on the spot does not
            // swing the squadron around it.
            point.m_OffsetInBodySpace = false;
            point.invalidate();
        }
        flight.setDynamicPoint(point);
        if (formation != nullptr)
            formation->Move(flight);
        // A following squadron records the object and offset as its last home; a single flight
        // clears that record instead.
        if (once)
            squadron->clearLastHome();
        else
            squadron->setLastHomeEnt(m_target, m_offsetInWorldSpace);
        // Returning at once leaves the test for a running move to the next update. Without a
        // formation the state still advances, and a flight with no sub-destination then ends at
        // that test.
        m_State = 1;
        return true;
    }
    // A state other than 0 or 1, for instance from saved data, ends the command.
    if (m_State != 1)
        return false;

    if (!once) {
        if (m_useSubDestination) {
            if (formation != nullptr && formation->finishedPathAsFarAsItGoes(10000.0f)) {
                m_useSubDestination = false;
                m_State = 0;
            }
            return true;
        }
        const uint32_t frame = universe != nullptr ? universe->m_frameCount : 0u;
        // Adding the id spreads the work over the ticks: squadron 5 re-aims on frames 3, 11 and
        // 19, squadron 6 on frames 2, 10 and 18. The frame count is used rather than elapsed time.
        if ((squadron->m_id + frame) % kReaimPeriod == 0 && formation != nullptr) {
            matrix3 orientation = matrix3::ident;
            const vector3 velocity = target->getVelocity();
            const vector3 ground(velocity.x, 0.0f, velocity.z);
            // Climbing and diving do not count. A velocity of (15, 0, 15) gives 450 and turns the
            // point; (10, 50, 10) gives 200 and leaves the orientation at identity.
            if (ground.x * ground.x + ground.z * ground.z > kTurningSpeedSquared) {
                matrix3 heading;
                physCreateCoordSysFromHeading(heading, ground);
                matrix3 frameT = target->getCoordSys();
                frameT.Transpose();
                // The transpose of a rotation is its inverse, so this takes the object's own
                // rotation out of the travel heading. An object already facing the way it travels
                // yields identity.
                orientation = frameT * heading;
            }
            DynamicPoint point;
            point.UseSpaceObject(target);
            point.m_Offset = m_offsetInWorldSpace;
            point.m_OffsetInBodySpace = false;
            point.m_orientation = orientation;
            point.m_velocity = velocity;
            point.invalidate();
            FormationTargetInfo flight;
            flight.setDynamicPoint(point);
            flight.setMoveInfinitelyClose(true);
            flight.setDoPathFinding(true);
            flight.setMatchGoalHeading(true);
            formation->Move(flight);
        }
    }

    // Done when the object's own command keeps clear of us, or when the formation flies no move.
    if (targetShip != nullptr && targetShip->getSquadron() != nullptr) {
        const Command* theirs = targetShip->getSquadron()->getActiveCommand();
        // If the object's squadron is itself keeping station on our lead ship, following it would
        // have the two chase one another, so this command gives way.
        bool yields = theirs != nullptr && theirs->getEntToNotAvoid() == lead;
        if (!yields && theirs != nullptr &&
            (theirs->getCommandType() == COMMAND_Parade || theirs->getCommandType() == COMMAND_RallyParade)) {
            // Both parade types pass through the cast; a command that is not a ParadeCommand gives
            // null and does not count as yielding.
            const auto* parade = dynamic_cast<const ParadeCommand*>(theirs);
            yields = parade != nullptr && parade->m_paradeAround == lead->getEntID();
        }
        if (yields) {
            squadron->stopFormations();
            return false;
        }
    }
    // A formation command of another type counts as the end of the flight too, not just the
    // absence of one.
    const FormationCommand* running = formation != nullptr ? formation->getFormationCommand() : nullptr;
    if (running != nullptr && running->getType() == FormationCommand::Move)
        return true;
    squadron->stopFormations();
    return false;
}

// Target, offset and sub-destination are kept, so the flight that follows has the same goal.
void MoveToEntCommand::resetCommand()
{
    if (m_pSquadron != nullptr)
        m_pSquadron->stopFormations();
    m_State = 0;
}

// Writes m_destination although const. In follow mode that field is a scratch value shared with
// getDestinationVis, which may have left an interpolated position in it, so it is worked out
// afresh before being returned. For a single flight it holds the point fixed in state 0 and must
// not be overwritten.
vector3 MoveToEntCommand::getDestinationDtrm() const
{
    if (fliesOnce())
        return m_destination;
    if (const Ent* target = m_target.getAliveEntPtr()) {
        m_destination = target->getPosition() + m_offsetInWorldSpace;
        return m_destination;
    }
    return Command::getDestinationDtrm();
}

vector3 MoveToEntCommand::getDestinationVis() const
{
    if (fliesOnce())
        return m_destination;
    if (Ent* target = m_target.getAliveEntPtr()) {
        // Uses the interpolated position, which can differ from the position getDestinationDtrm
        // reads in the same tick.
        m_destination = target->getInterpolData().getInterpolPosition() + m_offsetInWorldSpace;
        return m_destination;
    }
    return Command::getDestinationVis();
}

// A squadron already running this command type is redirected in place, without a new order; others
// are given the order if they can execute it. False means that nothing was passed on.
bool MoveToEntCommand::propegateCommandTo(Squadron* other)
{
    if (other == nullptr)
        return false;
    const Command* theirs = other->getActiveCommand();
    if (theirs != nullptr && theirs->getCommandType() == getCommandType()) {
        auto* follow = dynamic_cast<MoveToEntCommand*>(other->tryToGetCommand(COMMAND_MoveToEnt));
        if (follow == nullptr)
            return false;
        follow->m_target = m_target;
        follow->m_offsetInWorldSpace = m_offsetInWorldSpace;
        follow->m_subDestination = m_subDestination;
        follow->m_useSubDestination = m_useSubDestination;
        // Without this a squadron in state 1 would go on with the flight issued for its former
        // target.
        follow->m_State = 0;
        return true;
    }
    if (!other->canExecuteOrder(OrderType::MoveToEnt))
        return false;
    other->orderMoveToEntCommand(m_target, m_offsetInWorldSpace, m_subDestination, getPlayerIndex(), CO_Internal);
    return true;
}

void MoveToEntCommand::useSubDestination(const vector3& point)
{
    // The move-to-object record carries the move record's flag.
    if (!fliesOnce())
        return;
    m_subDestination = point;
    m_useSubDestination = true;
}

bool MoveToEntCommand::save(SaveGameData* data, SaveType type)
{
    return saveWith(data, type, "MoveToEntCommand", kMoveToEntRows);
}

// The chunk name and the rows must stay the same as in save, or the saved fields will not be
// found.
bool MoveToEntCommand::restore(SaveGameData* data) { return restoreWith(data, "MoveToEntCommand", kMoveToEntRows); }
