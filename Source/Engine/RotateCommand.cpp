/*
 * Turns a squadron at m_origin towards m_direction by a single flight order to its formation.
 * update issues the order while m_rotateState is 0 and sets it to 1, then keeps the command alive
 * until the formation has no command left. The state is saved with the point and the direction, so
 * a command restored in mid-turn goes on waiting and does not issue the order again.
 */
#include "Source/Engine/RotateCommand.h"

#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/MoveCommand.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Squadron.h"

namespace {

const SaveData kRotateRows[3] = {
    SaveRow::Plain("m_origin", QV_SAVE_OFFSET(RotateCommand, m_origin), 4, 3, SDF_Determ),
    SaveRow::Plain("m_direction", QV_SAVE_OFFSET(RotateCommand, m_direction), 4, 3, SDF_Determ),
    SaveRow::Plain("m_rotateState", QV_SAVE_OFFSET(RotateCommand, m_rotateState), 4, 1, SDF_Determ),
};

}  // namespace

RotateCommand::RotateCommand(Squadron* squadron, const vector3& direction, const vector3& origin,
                             CommandOrigin commandOrigin)
    : Command(squadron, commandOrigin), m_origin(origin), m_direction(direction)
{
}

RotateCommand::RotateCommand(SaveGameData* data) : Command(data) {}

bool RotateCommand::update(float)
{
    Squadron* squadron = m_pSquadron;
    if (squadron == nullptr || squadron->getLeadShip() == nullptr)
        return false;
    Formation* formation = squadron->m_formation;
    // A squadron without a formation gets no order but still reaches state 1, so its next update
    // ends the command here.
    if (m_rotateState == 1)
        return formation != nullptr && formation->getFormationCommand() != nullptr;
    if (m_rotateState != 0)
        return false;
    // No ability declaration gives a ship type a rotate record; one of the move kind would switch
    // the abilities off as a move does.
    if (MoveCommandStaticInfo::exclusive(dynamic_cast<const MoveCommandStaticInfo*>(getStaticInfo())))
        squadron->disableCommands();
    RotateToDirection flight(m_direction, m_origin);
    DynamicPoint point;
    point.UseVector(m_origin);
    // The orientation is written straight into the point, so invalidate follows it, and both come
    // before the point is handed to the flight.
    point.m_orientation = moveGoalFrame(m_direction);
    point.invalidate();
    flight.setDynamicPoint(point);
    flight.setMatchGoalHeading(true);
    flight.setDoPathFinding(true);
    flight.setMoveInfinitelyClose(true);
    if (formation != nullptr)
        formation->Move(flight);
    m_rotateState = 1;
    return true;
}

void RotateCommand::resetCommand()
{
    if (m_pSquadron != nullptr)
        m_pSquadron->stopFormations();
    m_rotateState = 0;
}

bool RotateCommand::save(SaveGameData* data, SaveType type) { return saveWith(data, type, "RotateCommand", kRotateRows); }

bool RotateCommand::restore(SaveGameData* data) { return restoreWith(data, "RotateCommand", kRotateRows); }
