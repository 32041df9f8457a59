/*
 * Flies a squadron to a destination by handing its formation a FlyToPoint, then polls the
 * formation until the move is over. update is a small state machine: state 0 issues the flight and
 * sets state 1, which waits. With a sub-destination there are two legs: the end of the first
 * clears the flag and returns to state 0, so the following update issues the main destination.
 * resetCommand and propegateCommandTo restart a move by the same route, setting state 0.
 */
#include "Source/Engine/MoveCommand.h"

#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Squadron.h"

namespace {

const SaveData kMoveRows[6] = {
    SaveRow::Plain("m_destination", QV_SAVE_OFFSET(MoveCommand, m_destination), 4, 3, SDF_Determ),
    SaveRow::Plain("m_moveState", QV_SAVE_OFFSET(MoveCommand, m_moveState), 4, 1, SDF_Determ),
    SaveRow::Plain("m_heading", QV_SAVE_OFFSET(MoveCommand, m_heading), 4, 3, SDF_Determ),
    SaveRow::Plain("m_useHeading", QV_SAVE_OFFSET(MoveCommand, m_useHeading), 1, 1, SDF_Determ),
    SaveRow::Plain("m_subDestination", QV_SAVE_OFFSET(MoveCommand, m_subDestination), 4, 3, SDF_Determ),
    SaveRow::Plain("m_useSubDestination", QV_SAVE_OFFSET(MoveCommand, m_useSubDestination), 1, 1, SDF_Determ),
};

}  // namespace

MoveCommand::MoveCommand(Squadron* squadron, const vector3& destination, CommandOrigin origin)
    : Command(squadron, origin), m_destination(destination)
{
}

MoveCommand::MoveCommand(SaveGameData* data) : Command(data) {}

bool MoveCommand::update(float)
{
    Squadron* squadron = m_pSquadron;
    if (squadron == nullptr || squadron->getLeadShip() == nullptr)
        return false;
    const bool abilitiesOff = MoveCommandStaticInfo::exclusive(getStaticInfo());
    if (m_moveState == 1) {
        Formation* formation = squadron->m_formation;
        if (m_useSubDestination) {
            // The next update issues the main destination.
            if (formation != nullptr && formation->finishedPathAsFarAsItGoes(10000.0f)) {
                m_useSubDestination = false;
                m_moveState = 0;
            }
            return true;
        }
        // The formation dropping its command is the sign that the move is over.
        if (formation == nullptr || formation->getFormationCommand() == nullptr)
            return false;
        if (!abilitiesOff)
            checkAttack();
        return true;
    }
    if (m_moveState != 0)
        return false;

    if (abilitiesOff)
        squadron->disableCommands();
    // Picks the current leg; the state 1 branch clears the flag once the sub-destination is
    // reached.
    const vector3 target = m_useSubDestination ? m_subDestination : m_destination;
    FlyToPoint flight(target);
    DynamicPoint point;
    point.UseVector(target);
    flight.setMatchGoalHeading(false);
    // A heading counts only on the last leg; on the way to a sub-destination the squadron need not
    // turn to it.
    if (m_useHeading && !m_useSubDestination) {
        flight.setMatchGoalHeading(true);
        point.m_orientation = moveGoalFrame(m_heading);
        point.invalidate();
    }
    flight.setDynamicPoint(point);
    flight.setDoPathFinding(true);
    flight.setMoveInfinitelyClose(true);
    if (squadron->m_formation != nullptr)
        squadron->m_formation->Move(flight);
    // The home location follows the leg just issued, so it is the sub-destination first and the
    // main destination after.
    if (abilitiesOff)
        squadron->clearLastHome();
    else
        squadron->setLastHomeLoc(target, m_heading);
    m_moveState = 1;
    return true;
}

void MoveCommand::resetCommand()
{
    if (m_pSquadron != nullptr)
        m_pSquadron->stopFormations();
    // The sub-destination flag is left alone, so the leg that was under way is the one issued
    // again.
    m_moveState = 0;
}

bool MoveCommand::propegateCommandTo(Squadron* other)
{
    if (other == nullptr)
        return false;
    const Command* theirs = other->getActiveCommand();
    // A squadron already on this type of command is redirected in place; state 0 makes its next
    // update issue the new destination. Otherwise it gets a fresh order, if it can take one.
    if (theirs != nullptr && theirs->getCommandType() == getCommandType()) {
        auto* move = dynamic_cast<MoveCommand*>(other->tryToGetCommand(COMMAND_Move));
        if (move == nullptr)
            return false;
        move->m_destination = m_destination;
        move->m_heading = m_heading;
        move->m_moveState = 0;
        return true;
    }
    if (!other->canExecuteOrder(OrderType::Move))
        return false;
    other->orderMoveCommand(m_destination, m_heading, getPlayerIndex(), false, CO_Internal);
    return true;
}

// Read only when update issues a flight, so a call during state 1 has no effect until the move is
// issued again.
void MoveCommand::useHeading(const vector3& heading)
{
    m_heading = heading;
    m_useHeading = true;
}

bool MoveCommand::save(SaveGameData* data, SaveType type) { return saveWith(data, type, "MoveCommand", kMoveRows); }

bool MoveCommand::restore(SaveGameData* data) { return restoreWith(data, "MoveCommand", kMoveRows); }
