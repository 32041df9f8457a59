// The formation's attack command's life and record: its style owned, new targets through the
// running style, and its record by this edition's rows (FormationAttackCommandSaveRows.h); how it
// is made and runs its style is FormationAttackCommand_style.cpp.
#include "Source/Engine/FormationCommands/FormationAttackCommand.h"

#include "Source/Engine/FormationCommands/AttackStyle.h"
#include "Source/Engine/FormationCommands/FormationAttackCommandSaveRows.h"

FormationAttackCommand::FormationAttackCommand(SaveGameData* data) : FormationCommand(data) {}

FormationAttackCommand::~FormationAttackCommand() { delete m_pAttackStyle; }

bool FormationAttackCommand::handleNewTargets(const Selection& targets)
{
    if (m_pAttackStyle == nullptr || !m_pAttackStyle->handleNewTargets(targets))
        return false;
    m_targetList = targets;
    return true;
}

bool FormationAttackCommand::save(SaveGameData* data, SaveType type)
{
    return saveWith(data, type, "FormationAttackCommand", kFormationAttackCommandRows);
}

bool FormationAttackCommand::restore(SaveGameData* data) { return restoreWith(data, "FormationAttackCommand", kFormationAttackCommandRows); }
