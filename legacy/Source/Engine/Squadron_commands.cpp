// The legacy squadron's command slots, its idle and plain move orders and its world-bounds check,
// on the least command base.
#include "Source/Engine/Squadron.h"

#include <cmath>

#include "Source/Engine/IdleCommand.h"
#include "Source/Engine/MoveCommand.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Universe.h"

// stand-in: qv_orders_prevel
bool Squadron::addCommand(Command* command)
{
    // The commands' interruption rules and origins come with the legacy command framework: every
    // command yields, and the old active, pending and inactive commands go.
    if (command == nullptr)
        return false;
    if (command == m_pActiveCommand)
        return true;
    delete m_pActiveCommand;
    m_pActiveCommand = command;
    delete m_pFrustratedCommand;
    m_pFrustratedCommand = nullptr;
    delete m_pInactiveCommand;
    m_pInactiveCommand = nullptr;
    return true;
}

// stand-in: qv_orders_prevel
void Squadron::updateCommand(float)
{
    // The commands' steps come with the legacy command framework.
}

void Squadron::removeInactiveCommand()
{
    delete m_pInactiveCommand;
    m_pInactiveCommand = nullptr;
}

void Squadron::killAllCommands()
{
    delete m_pActiveCommand;
    m_pActiveCommand = nullptr;
    delete m_pInactiveCommand;
    m_pInactiveCommand = nullptr;
    delete m_pFrustratedCommand;
    m_pFrustratedCommand = nullptr;
}

void Squadron::makeCurrentCommandInactive() { std::swap(m_pActiveCommand, m_pInactiveCommand); }

bool Squadron::canExecuteOrder(OrderType order) const
{
    const Ship* first = getFirstShip();
    return first != nullptr && first->canExecuteOrder(order);
}

// stand-in: qv_orders_prevel
vector3 Squadron::getDestinationDtrm() const
{
    const auto* move = m_pActiveCommand != nullptr && m_pActiveCommand->getCommandType() == LCOMMAND_Move
                           ? static_cast<const MoveCommand*>(m_pActiveCommand)
                           : nullptr;
    return move != nullptr ? move->m_destination : vector3::zero;
}

void Squadron::orderIdleCommand(uint32_t, Command::CommandOrigin origin) { addCommand(new IdleCommand(this, origin)); }

// stand-in: qv_orders_prevel
void Squadron::orderMoveCommand(const vector3& destination, uint32_t, bool, Command::CommandOrigin origin)
{
    // Handing the move to a command that takes move requests, the attack move and the event come
    // with the legacy command framework.
    addCommand(new MoveCommand(this, destination, origin));
}

void Squadron::orderMoveCommand(const vector3& destination, const vector3& heading, uint32_t player, bool attackMove,
                                Command::CommandOrigin origin)
{
    orderMoveCommand(destination, player, attackMove, origin);
    if (m_pActiveCommand != nullptr && m_pActiveCommand->getCommandType() == LCOMMAND_Move)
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
