// The formation's move command's record: this edition's rows (FormationMoveCommandSaveRows.h),
// then the base's chunk; how it flies is FormationMoveCommand_flight.cpp.
#include "Source/Engine/FormationCommands/FormationMoveCommand.h"

#include "Source/Engine/FormationCommands/FormationMoveCommandSaveRows.h"
#include "Source/Engine/SaveTable.h"

FormationMoveCommand::FormationMoveCommand(SaveGameData* data) : FormationCommand(data) {}

bool FormationMoveCommand::save(SaveGameData* data, SaveType type)
{
    return saveWith(data, type, "FormationMoveCommand", kFormationMoveCommandRows);
}

bool FormationMoveCommand::restore(SaveGameData* data) { return restoreWith(data, "FormationMoveCommand", kFormationMoveCommandRows); }
