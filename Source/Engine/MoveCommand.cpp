#include "Source/Engine/MoveCommand.h"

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

// stand-in: qv_orders
bool MoveCommand::update(float) { return finishAtFirstUpdate("MoveCommand::update"); }

void MoveCommand::useHeading(const vector3& heading)
{
    m_heading = heading;
    m_useHeading = true;
}

bool MoveCommand::save(SaveGameData* data, SaveType type) { return saveWith(data, type, "MoveCommand", kMoveRows); }

bool MoveCommand::restore(SaveGameData* data) { return restoreWith(data, "MoveCommand", kMoveRows); }
