// What both editions' squadrons do alike with their command slots and their own sleep: the command
// of a type, starting the active one over, parking it (alone or for a replacement), dropping the
// parked one, the squadron's own sleeping state with its player's lists, passive actions and the
// destination by the active command, the slots' direct setters, and the steps of giving way and
// following a finished command (SquadronCommandSlots.h).
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronCommandSlots.h"

#include <utility>

#include "Source/Engine/Command.h"
#include "Source/Engine/IdleCommand.h"
#include "Source/Engine/Player.h"

// The active slot is asked first, so if both slots hold the type the active command is returned.
// Null means neither slot holds it.
Command* Squadron::tryToGetCommand(int32_t type) const
{
    if (m_pActiveCommand != nullptr && m_pActiveCommand->getCommandType() == type)
        return m_pActiveCommand;
    if (m_pInactiveCommand != nullptr && m_pInactiveCommand->getCommandType() == type)
        return m_pInactiveCommand;
    return nullptr;
}

// Only the pointers change places: no command is cleaned up or deleted, and either slot may be
// null. Calling it twice restores the first arrangement.
void Squadron::makeCurrentCommandInactive() { std::swap(m_pActiveCommand, m_pInactiveCommand); }

void Squadron::makeCurrentCommandInactive(Command* replacement)
{
    // The parked command is set aside and both slots are rewritten before it is cleaned up, so
    // anything its clean-up asks of the squadron already sees the new arrangement. It is told its
    // replacement before it is deleted.
    Command* parkedBefore = m_pInactiveCommand;
    m_pInactiveCommand = m_pActiveCommand;
    m_pActiveCommand = replacement;
    if (parkedBefore != nullptr) {
        parkedBefore->cleanUpCommand();
        parkedBefore->itsNotYouItsMe(replacement);
        delete parkedBefore;
    }
}

void Squadron::removeInactiveCommand()
{
    if (m_pInactiveCommand == nullptr)
        return;
    Command* parked = m_pInactiveCommand;
    // The slot is emptied first, so tryToGetCommand cannot return the command while it is being
    // cleaned up and deleted.
    m_pInactiveCommand = nullptr;
    parked->cleanUpCommand();
    delete parked;
}

void Squadron::anesthetizeSquadronOnly()
{
    if (m_sleeping)
        return;
    // The flag changes before the owner is told, and a repeated call returns above, so the player
    // hears of each change once. rouseSquadronOnly mirrors this.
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
    // The slot owns its command, so the old one is deleted here without cleanUpCommand. Setting
    // the same command again must not delete it, hence the comparison.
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

// The active slot must not be null on entry. It is null on return, so the caller has to install
// the next command itself.
void squadroncommands::GiveWay(Command*& active, Command* next)
{
    Command* replaced = active;
    replaced->cleanUpCommand();
    replaced->itsNotYouItsMe(next);
    active = nullptr;
    delete replaced;
}

void squadroncommands::FollowFinished(Squadron& squadron, Command*& active, Command*& inactive, Command*& frustrated,
                                      Command* running)
{
    if (active == running) {
        // A frustrated command takes precedence: the running and the parked commands are both
        // dropped, and it becomes the only one left in the three slots.
        if (frustrated != nullptr) {
            running->cleanUpCommand();
            active = nullptr;
            delete running;
            if (inactive != nullptr) {
                inactive->cleanUpCommand();
                delete inactive;
                inactive = nullptr;
            }
            active = frustrated;
            frustrated = nullptr;
        } else if (inactive == nullptr) {
            // With nothing to fall back on, an idle command is handed to addCommand while the
            // finished one still occupies the active slot; this branch does not delete it.
            squadron.addCommand(new IdleCommand(&squadron, Command::CO_Internal));
        } else {
            running->cleanUpCommand();
            active = inactive;
            inactive = nullptr;
            delete running;
        }
    } else if (inactive == running) {
        inactive = nullptr;
        delete running;
    }
}
