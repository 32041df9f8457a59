// The legacy formation move command's record rows: targets, destination, the two flags, then the
// flight target a move request redirects. A redirect keeps every option of that target but its
// point (whether the formation slows at the goal, heading, path finding), so a loaded game that
// lost it would fly the redirected leg differently from the game it was saved from.
#pragma once

#include "Source/Engine/FormationCommands/FormationMoveCommand.h"
#include "Source/Engine/SaveGameData.h"

inline const SaveData kFormationMoveCommandRows[5] = {
    SaveRow::Embedded<Selection>("m_Targets", QV_SAVE_OFFSET(FormationMoveCommand, m_Targets), 1, SDF_Determ),
    SaveRow::Embedded<DynamicPoint>("m_destination", QV_SAVE_OFFSET(FormationMoveCommand, m_destination), 1, SDF_Determ),
    SaveRow::Plain("m_flyingNormally", QV_SAVE_OFFSET(FormationMoveCommand, m_flyingNormally), 1, 1, SDF_Determ),
    SaveRow::Plain("m_useHeading", QV_SAVE_OFFSET(FormationMoveCommand, m_useHeading), 1, 1, SDF_Determ),
    SaveRow::Embedded<FormationTargetInfo>("m_target", QV_SAVE_OFFSET(FormationMoveCommand, m_target), 1, SDF_Determ),
};
