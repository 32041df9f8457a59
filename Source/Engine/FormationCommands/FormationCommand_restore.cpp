// A loaded formation command finds its formation again: the formation keeps no reference to its
// command in its own chunk, so the command becomes its formation's current one (unless the
// formation has one already).
#include "Source/Engine/FormationCommands/FormationCommand.h"

#include "Source/Engine/Ship/Formation.h"

void FormationCommand::postRestore(SaveGameData*)
{
    if (m_pFormation != nullptr && m_pFormation->getFormationCommand() == nullptr)
        m_pFormation->setFormationCommand(this);
}
