// What both editions' squadrons do alike with their command slots and their own sleep: the command
// of a type, parking the active command, dropping the parked one, and the squadron's own sleeping
// state with its player's lists.
#include "Source/Engine/Squadron.h"

#include <utility>

#include "Source/Engine/Command.h"
#include "Source/Engine/Player.h"

Command* Squadron::tryToGetCommand(int32_t type) const
{
    if (m_pActiveCommand != nullptr && m_pActiveCommand->getCommandType() == type)
        return m_pActiveCommand;
    if (m_pInactiveCommand != nullptr && m_pInactiveCommand->getCommandType() == type)
        return m_pInactiveCommand;
    return nullptr;
}

void Squadron::makeCurrentCommandInactive() { std::swap(m_pActiveCommand, m_pInactiveCommand); }

void Squadron::removeInactiveCommand()
{
    if (m_pInactiveCommand == nullptr)
        return;
    Command* parked = m_pInactiveCommand;
    m_pInactiveCommand = nullptr;
    parked->cleanUpCommand();
    delete parked;
}

void Squadron::anesthetizeSquadronOnly()
{
    if (m_sleeping)
        return;
    m_sleeping = true;
    if (Player* owner = getPlayerOwner())
        owner->anesthetizeSquadronOnly(this);
}

void Squadron::rouseSquadronOnly()
{
    if (!m_sleeping)
        return;
    m_sleeping = false;
    if (Player* owner = getPlayerOwner())
        owner->rouseSquadronOnly(this);
}
