// What both editions' squadrons do alike with their command slots and their own sleep: the command
// of a type, starting the active one over, parking it, dropping the parked one, the squadron's own
// sleeping state with its player's lists, passive actions and the destination by the active
// command, and the slots' direct setters.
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

bool Squadron::allowPassiveActions() const
{
    if (m_allowPassiveActionsEvenIfTurnedOff)
        return true;
    return m_pActiveCommand == nullptr || m_pActiveCommand->allowPassiveActions();
}

vector3 Squadron::getDestinationDtrm() const
{
    return m_pActiveCommand != nullptr ? m_pActiveCommand->getDestinationDtrm() : vector3::zero;
}

void Squadron::setActiveCommand(Command* command)
{
    if (command != m_pActiveCommand)
        delete m_pActiveCommand;
    m_pActiveCommand = command;
}

void Squadron::setInactiveCommand(Command* command)
{
    if (command != m_pInactiveCommand)
        delete m_pInactiveCommand;
    m_pInactiveCommand = command;
}

void Squadron::resetCommand()
{
    if (m_pActiveCommand != nullptr)
        m_pActiveCommand->resetCommand();
}
