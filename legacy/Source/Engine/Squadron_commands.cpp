// The legacy squadron's command slots, its idle and plain move orders and its world-bounds check.
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronCommandSlots.h"

#include <cmath>

#include "Source/Engine/AttackMoveCommand.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/IdleCommand.h"
#include "Source/Engine/MoveCommand.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipDamageReports.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WaypointMoveCommand.h"

bool Squadron::addCommand(Command* command)
{
    if (command == nullptr)
        return false;
    const CommandType type = command->getCommandType();
    if (m_pActiveCommand != nullptr) {
        if (!m_pActiveCommand->canBeInterrupted(type, command)) {
            // A waypoint move's final command, given in the step the path was, waits inside the
            // path; the same order again goes; another waits as the frustrated command.
            if (m_pActiveCommand->getCommandType() == LCOMMAND_WaypointMove &&
                static_cast<WaypointMoveCommand*>(m_pActiveCommand)->getFinalCommand() == command)
                return true;
            if (m_pActiveCommand->getCommandType() == type) {
                delete command;
            } else {
                delete m_pFrustratedCommand;
                m_pFrustratedCommand = command;
            }
            return false;
        }
        squadroncommands::GiveWay(m_pActiveCommand, command);
    }
    m_pActiveCommand = command;
    delete m_pFrustratedCommand;
    m_pFrustratedCommand = nullptr;
    if (m_pInactiveCommand != nullptr) {
        const bool keep = command->getCommandOrigin() == Command::CO_Internal && m_pInactiveCommand->getCommandType() != type;
        if (!keep) {
            m_pInactiveCommand->cleanUpCommand();
            delete m_pInactiveCommand;
            m_pInactiveCommand = nullptr;
        }
    }
    return true;
}

void Squadron::updateCommand(float dt)
{
    if (m_pFrustratedCommand != nullptr) {
        Command* waiting = m_pFrustratedCommand;
        m_pFrustratedCommand = nullptr;
        if (addCommand(waiting) && m_pActiveCommand == waiting && GameEventSys::Instance() != nullptr)
            GameEventSys::Instance()->PublishEvent(
                GameEvent_CommandGiven(getPlayerOwner(), waiting->getCommandType(), this));
    }
    if (m_pActiveCommand == nullptr) {
        if (m_pInactiveCommand != nullptr) {
            m_pActiveCommand = m_pInactiveCommand;
            m_pInactiveCommand = nullptr;
        } else {
            orderIdleCommand(0, Command::CO_Internal);
        }
    }
    Command* running = m_pActiveCommand;
    if (running == nullptr)
        return;
    // The type before the step: the step may change what the command reports.
    const int32_t type = running->getCommandType();
    if (running->update(dt))
        return;
    if (GameEventSys::Instance() != nullptr)
        GameEventSys::Instance()->PublishEvent(GameEvent_CommandCompelete(getPlayerOwner(), type, this));
    // Finished: what follows it is both editions' rule.
    squadroncommands::FollowFinished(*this, m_pActiveCommand, m_pInactiveCommand, m_pFrustratedCommand, running);
}

void Squadron::killAllCommands()
{
    // Each goes with its emergency clean-up; the pending one had none to do.
    for (Command** slot : {&m_pActiveCommand, &m_pInactiveCommand}) {
        if (*slot != nullptr)
            (*slot)->emergencyCleanUp();
        delete *slot;
        *slot = nullptr;
    }
    delete m_pFrustratedCommand;
    m_pFrustratedCommand = nullptr;
}

void Squadron::orderIdleCommand(uint32_t, Command::CommandOrigin origin) { addCommand(new IdleCommand(this, origin)); }

namespace {

void PublishCombatFromSquadron(Squadron* squadron, int32_t kind)
{
    if (GameEventSys::Instance() != nullptr)
        GameEventSys::Instance()->PublishEvent(GameEvent_ShipCombat(squadron->getPlayerOwner(), kind, squadron));
}

}  // namespace

// Order type 1: Move. A running command that takes move requests flies there itself (an attack
// says so, combat status 9); else an attack move, when the ships may attack, fights what it meets on
// the way, and a plain move flies. A player's accepted order is told with no targets.
void Squadron::orderMoveCommand(const vector3& destination, uint32_t, bool attackMove, Command::CommandOrigin origin)
{
    if (!canExecuteOrder(static_cast<OrderType>(1)))
        return;
    if (m_pActiveCommand != nullptr && m_pActiveCommand->handleMoveRequest(destination)) {
        if (m_pActiveCommand->getCommandType() == LCOMMAND_Attack)
            PublishCombatFromSquadron(this, 9);
        return;
    }
    Command* move = attackMove && canExecuteOrder(static_cast<OrderType>(2))
                        ? static_cast<Command*>(new AttackMoveCommand(this, destination, origin))
                        : static_cast<Command*>(new MoveCommand(this, destination, origin));
    if (addCommand(move) && origin == Command::CO_Order && GameEventSys::Instance() != nullptr) {
        const Selection none;
        GameEventSys::Instance()->PublishEvent(
            GameEvent_CommandGiven(getPlayerOwner(), m_pActiveCommand->getCommandType(), this, &none));
    }
}

void Squadron::orderMoveCommand(const vector3& destination, const vector3& heading, uint32_t player, bool attackMove,
                                Command::CommandOrigin origin)
{
    orderMoveCommand(destination, player, attackMove, origin);
    if (m_pActiveCommand != nullptr &&
        (m_pActiveCommand->getCommandType() == LCOMMAND_Move || m_pActiveCommand->getCommandType() == LCOMMAND_AttackMove))
        static_cast<MoveCommand*>(m_pActiveCommand)->useHeading(heading);
}

namespace {

bool ClampInto(vector3& p, const vector3& half)
{
    bool moved = false;
    for (float* axis : {&p.x, &p.y, &p.z}) {
        const float h = axis == &p.x ? half.x : axis == &p.y ? half.y : half.z;
        if (*axis > h) {
            *axis = h;
            moved = true;
        } else if (*axis < -h) {
            *axis = -h;
            moved = true;
        }
    }
    return moved;
}

}  // namespace

void Squadron::checkAgainstWorldBounds()
{
    if (universe == nullptr || m_Ships.count() == 0)
        return;
    vector3 destination = getDestinationDtrm();
    if (!universe->clipToWorldBoundsOuter(destination))
        return;
    vector3 position = getPositionDtrm();
    vector3 probe = position;
    if (!universe->clipToWorldBoundsOuter(probe)) {
        m_hasBeenInWorldBoundsDesignerHack = true;
        return;
    }
    // A squadron a level placed outside, never inside since, is not pulled in.
    if (!m_hasBeenInWorldBoundsDesignerHack)
        return;
    ClampInto(position, universe->getWorldBoundsInner());
    orderMoveCommand(position, 0, false, Command::CO_Internal);
}
