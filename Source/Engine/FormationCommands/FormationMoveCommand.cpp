// The formation's move command's record: targets, destination, the two flags, then the base's
// chunk; how it flies is FormationMoveCommand_flight.cpp.
#include "Source/Engine/FormationCommands/FormationMoveCommand.h"

#include "Source/Engine/SaveTable.h"

namespace {

const SaveData kFormationMoveCommandRows[4] = {
    SaveRow::Embedded<Selection>("m_Targets", QV_SAVE_OFFSET(FormationMoveCommand, m_Targets), 1, SDF_Determ),
    SaveRow::Embedded<DynamicPoint>("m_destination", QV_SAVE_OFFSET(FormationMoveCommand, m_destination), 1, SDF_Determ),
    SaveRow::Plain("m_flyingNormally", QV_SAVE_OFFSET(FormationMoveCommand, m_flyingNormally), 1, 1, SDF_Determ),
    SaveRow::Plain("m_useHeading", QV_SAVE_OFFSET(FormationMoveCommand, m_useHeading), 1, 1, SDF_Determ),
};

}  // namespace

FormationMoveCommand::FormationMoveCommand(SaveGameData* data) : FormationCommand(data) {}

bool FormationMoveCommand::save(SaveGameData* data, SaveType type)
{
    return saveWith(data, type, "FormationMoveCommand", kFormationMoveCommandRows);
}

bool FormationMoveCommand::restore(SaveGameData* data) { return restoreWith(data, "FormationMoveCommand", kFormationMoveCommandRows); }
