// The legacy formation attack command's record rows: targets, the style (by reference; it saves
// itself) and the first-time mark.
#pragma once

#include "Source/Engine/FormationCommands/FormationAttackCommand.h"
#include "Source/Engine/SaveGameData.h"

inline const SaveData kFormationAttackCommandRows[3] = {
    SaveRow::Embedded<Selection>("m_targetList", QV_SAVE_OFFSET(FormationAttackCommand, m_targetList), 1, SDF_Determ),
    SaveRow::Pointer<AttackStyle>("m_pAttackStyle", QV_SAVE_OFFSET(FormationAttackCommand, m_pAttackStyle), 1, SDF_Determ),
    SaveRow::Plain("m_firstTime", QV_SAVE_OFFSET(FormationAttackCommand, m_firstTime), 1, 1, SDF_Determ),
};
