// A ship's commands, as its squadron holds them.
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"

// Null both without a squadron and while the squadron has no active command.
Command* Ship::getActiveCommand() const { return m_pSquadron != nullptr ? m_pSquadron->m_pActiveCommand : nullptr; }

// The active command is tested before the inactive one, so it wins when both are of the asked
// kind. Null means there is no squadron or neither matches.
Command* Ship::tryToGetCommand(CommandType kind) const
{
    if (m_pSquadron == nullptr)
        return nullptr;
    if (m_pSquadron->m_pActiveCommand != nullptr && m_pSquadron->m_pActiveCommand->getCommandType() == kind)
        return m_pSquadron->m_pActiveCommand;
    if (m_pSquadron->m_pInactiveCommand != nullptr && m_pSquadron->m_pInactiveCommand->getCommandType() == kind)
        return m_pSquadron->m_pInactiveCommand;
    return nullptr;
}
