// The formation move command's record rows: targets, destination and the two flags.
#pragma once

#include "Source/Engine/FormationCommands/FormationMoveCommand.h"
#include "Source/Engine/SaveGameData.h"

// The size must match the rows listed: a fifth row would not compile, and a missing one would
// leave a default-made row at the end. save and restore both pass this table.
inline const SaveData kFormationMoveCommandRows[4] = {
    SaveRow::Embedded<Selection>("m_Targets", QV_SAVE_OFFSET(FormationMoveCommand, m_Targets), 1, SDF_Determ),
    SaveRow::Embedded<DynamicPoint>("m_destination", QV_SAVE_OFFSET(FormationMoveCommand, m_destination), 1, SDF_Determ),
    SaveRow::Plain("m_flyingNormally", QV_SAVE_OFFSET(FormationMoveCommand, m_flyingNormally), 1, 1, SDF_Determ),
    SaveRow::Plain("m_useHeading", QV_SAVE_OFFSET(FormationMoveCommand, m_useHeading), 1, 1, SDF_Determ),
};
