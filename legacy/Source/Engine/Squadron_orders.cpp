// The legacy squadron's own order entry points: the move with a heading and a point to pass, attack,
// capture, dock, docking at once, launch, the move to an object and along waypoints; and, as far as
// a carrier's hold gives them, harvest, parade, rally parade and the jump through a gate. Each asks
// the first ship whether it can execute that kind of order, builds the legacy command and offers it
// to the squadron's command slots (addCommand); an accepted order a player gave (origin 0)
// publishes the command-given event, and a launch publishes it whatever happened. The player
// argument is not used. Game thread only.
#include <cstdint>
#include <string>

#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/GuardCommand.h"
#include "Source/Engine/CaptureCommand.h"
#include "Source/Engine/RepairByLatchingCommand.h"
#include "Source/Engine/SalvageCommand.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/DeSpawnCommand.h"
#include "Source/Engine/FormHyperspaceGateCommand.h"
#include "Source/Engine/HyperSpaceCommand.h"
#include "Source/Engine/HyperSpaceViaGateCommand.h"
#include "Source/Engine/LayMinesCommand.h"
#include "Source/Engine/RetireCommand.h"
#include "Source/Engine/LaunchCommand.h"
#include "Source/Engine/MoveCommand.h"
#include "Source/Engine/MoveToEntCommand.h"
#include "Source/Engine/ParadeCommand.h"
#include "Source/Engine/RallyParadeCommand.h"
#include "Source/Engine/ResourceCommand.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/WaypointMoveCommand.h"

namespace {

// The legacy order kinds the first ship is asked about.
constexpr uint8_t kOrderMove = 1;
constexpr uint8_t kOrderAttack = 2;
constexpr uint8_t kOrderDock = 4;
constexpr uint8_t kOrderLaunch = 8;
constexpr uint8_t kOrderResource = 5;
constexpr uint8_t kOrderParade = 10;
constexpr uint8_t kOrderMoveToEnt = 26;
constexpr uint8_t kOrderWaypointMove = 7;
constexpr uint8_t kOrderHyperspaceViaGate = 28;
constexpr uint8_t kOrderCapture = 23;
constexpr uint8_t kOrderGuard = 22;
constexpr uint8_t kOrderHyperspace = 24;
constexpr uint8_t kOrderFormHyperspaceGate = 27;
constexpr uint8_t kOrderRetire = 33;
constexpr uint8_t kOrderDespawn = 35;
constexpr uint8_t kOrderLayMines = 36;

Ship* FirstShip(const Selection& ships)
{
    Ent* first = ships.count() > 0 ? ships[0] : nullptr;
    return first != nullptr && first->getEntType() == EntType::Ship ? dynamic_cast<Ship*>(first) : nullptr;
}

bool FirstCan(const Selection& ships, uint8_t order)
{
    const Ship* first = FirstShip(ships);
    return first != nullptr && first->canExecuteOrder(static_cast<OrderType>(order));
}

void PublishCommandGiven(Squadron* squadron, const Selection& targets)
{
    const Command* active = squadron->getActiveCommand();
    const int32_t type = active != nullptr ? active->getCommandType() : 0;
    if (GameEventSys::Instance() != nullptr)
        GameEventSys::Instance()->PublishEvent(GameEvent_CommandGiven(squadron->getPlayerOwner(), type, squadron, &targets));
}

}  // namespace

void Squadron::orderMoveCommand(const vector3& subDestination, const vector3& destination, const vector3& heading,
                                uint32_t player, bool attackMove, Command::CommandOrigin origin)
{
    orderMoveCommand(destination, player, attackMove, origin);
    Command* active = getActiveCommand();
    if (active == nullptr || active->getCommandType() != LCOMMAND_Move)
        return;
    auto* move = static_cast<MoveCommand*>(active);
    move->useHeading(heading);
    move->useSubDestination(subDestination);
}

void Squadron::orderAttackCommand(const Selection& targets, uint32_t, Command::CommandOrigin origin, bool retaliating,
                                  bool specialAttack, const vector3& offset)
{
    if (!FirstCan(m_Ships, kOrderAttack) && !(specialAttack && FirstCan(m_Ships, kOrderMove)))
        return;
    const bool accepted = addCommand(new AttackCommand(this, targets, origin, retaliating, specialAttack, offset));
    if (accepted && origin == Command::CO_Order)
        PublishCommandGiven(this, targets);
}

void Squadron::orderCaptureCommand(const EntID& target, uint32_t, Command::CommandOrigin origin)
{
    if (!FirstCan(m_Ships, kOrderCapture))
        return;
    const bool accepted = addCommand(new CaptureCommand(this, target, origin));
    if (!accepted || origin != Command::CO_Order)
        return;
    Selection targets;
    targets.push_back(target.getEntPtr());
    PublishCommandGiven(this, targets);
}

bool Squadron::orderDockCommand(const EntID& target, uint32_t, Command::CommandOrigin origin, bool stayDocked)
{
    if (!FirstCan(m_Ships, kOrderDock))
        return false;
    return addCommand(new DockCommand(this, target, stayDocked, origin));
}

void Squadron::instantDockWith(const EntID& target, bool stayDocked)
{
    addCommand(new DockCommand(this, target, stayDocked, Command::CO_Internal));
    Command* active = getActiveCommand();
    if (active != nullptr && active->getCommandType() == LCOMMAND_Dock)
        static_cast<DockCommand*>(active)->setAsDocked();
}

bool Squadron::orderLaunchCommand(const EntID& carrier, uint32_t, Command::CommandOrigin origin)
{
    if (!FirstCan(m_Ships, kOrderLaunch))
        return false;
    const Command* active = getActiveCommand();
    if (active == nullptr || active->getCommandType() != LCOMMAND_Dock)
        return false;
    const auto* dock = static_cast<const DockCommand*>(active);
    const Ent* dockedWith = dock->getDockWithEnt();
    if (dock->getState() != DockCommand::kDocked || dockedWith == nullptr || dockedWith->getEntID() != carrier ||
        carrier.getEntPtr() == nullptr)
        return false;
    const bool accepted = addCommand(new LaunchCommand(this, carrier, origin));
    // Every launch that got this far is told, whoever gave it; the carrier is named only for an
    // accepted player order.
    Selection targets;
    if (accepted && origin == Command::CO_Order)
        targets.push_back(carrier.getEntPtr());
    PublishCommandGiven(this, targets);
    return accepted;
}

// A harvester already harvesting takes the order's resources through its interrupt rules.
void Squadron::orderResourceCommand(const Selection& targets, uint32_t, Command::CommandOrigin origin)
{
    if (FirstCan(m_Ships, kOrderResource))
        addCommand(new ResourceCommand(this, targets, origin));
}

// Only a type that can parade takes a place round a ship: a squadron that cannot keeps what it
// does (a carrier's fighters given no parade fall back to their idle). A player's parade is told
// without targets.
void Squadron::orderParadeCommand(const EntID& ship, uint32_t, Command::CommandOrigin origin, int32_t mode)
{
    if (!FirstCan(m_Ships, kOrderParade))
        return;
    const bool accepted = addCommand(new ParadeCommand(this, ship, mode, origin));
    if (accepted && origin == Command::CO_Order)
        PublishCommandGiven(this, Selection());
}

// The rally parade is a parade round the hold's rally point: the same ability.
void Squadron::orderRallyParadeCommand(const EntID& ship, uint32_t, Command::CommandOrigin origin)
{
    if (!FirstCan(m_Ships, kOrderParade))
        return;
    const bool accepted = addCommand(new RallyParadeCommand(this, ship, origin));
    if (accepted && origin == Command::CO_Order)
        PublishCommandGiven(this, Selection());
}

void Squadron::orderMoveToEntCommand(const EntID& target, const vector3& offset, uint32_t,
                                     Command::CommandOrigin origin)
{
    if (!FirstCan(m_Ships, kOrderMoveToEnt))
        return;
    const bool accepted = addCommand(new MoveToEntCommand(this, target, offset, origin));
    if (!accepted || origin != Command::CO_Order)
        return;
    Selection targets;
    targets.push_back(target.getEntPtr());
    PublishCommandGiven(this, targets);
}

bool Squadron::orderWaypointMoveCommand(uint32_t, const std::vector<vector3>& path, bool forward, uint32_t startIndex,
                                        bool looped, bool attackMove, Command::CommandOrigin origin,
                                        const EntID& finalTarget)
{
    // The command's index is clamped into the path, which so must hold a point.
    if (path.empty() || !FirstCan(m_Ships, kOrderWaypointMove))
        return false;
    const bool accepted =
        addCommand(new WaypointMoveCommand(this, path, forward, startIndex, looped, attackMove, finalTarget, origin));
    if (accepted && origin == Command::CO_Order)
        PublishCommandGiven(this, Selection());
    return accepted;
}

void Squadron::orderHyperspaceViaGateCommand(const EntID& gate, uint32_t, Command::CommandOrigin origin)
{
    if (!FirstCan(m_Ships, kOrderHyperspaceViaGate))
        return;
    const bool accepted = addCommand(new HyperSpaceViaGateCommand(this, gate, origin));
    if (accepted && origin == Command::CO_Order)
        PublishCommandGiven(this, Selection());
}

// Repairing and salvaging.

void Squadron::orderRepairCommand(const Selection& targets, uint32_t, Command::CommandOrigin origin, const vector3& offset)
{
    if (targets.empty())
        return;
    addCommand(new RepairByLatchingCommand(this, targets, origin, offset));
}

void Squadron::orderSalvageCommand(const EntID& target, uint32_t, Command::CommandOrigin origin)
{
    addCommand(new SalvageCommand(this, target, origin));
}

void Squadron::orderGuardCommand(const Selection& targets, uint32_t, Command::CommandOrigin origin, const vector3& offset)
{
    if (!FirstCan(m_Ships, kOrderGuard) || targets.empty())
        return;
    const bool accepted = addCommand(new GuardCommand(this, targets, origin, offset));
    if (accepted && origin == Command::CO_Order)
        PublishCommandGiven(this, targets);
}

// The jumps, the gate, retiring, de-spawning and laying mines: each offered as the others are.
namespace {
bool Offer(Squadron* squadron, const Selection& ships, uint8_t order, Command* command, Command::CommandOrigin origin)
{
    if (!FirstCan(ships, order)) {
        delete command;
        return false;
    }
    const bool accepted = squadron->addCommand(command);
    if (accepted && origin == Command::CO_Order)
        PublishCommandGiven(squadron, Selection());
    return accepted;
}
}  // namespace

void Squadron::orderHyperspaceCommand(const vector3& destination, const vector3& forward, const vector3& up, uint32_t,
                                      Command::CommandOrigin origin)
{
    Offer(this, m_Ships, kOrderHyperspace, new HyperSpaceCommand(this, destination, forward, up, origin), origin);
}

void Squadron::orderOffMapHyperspaceCommand(uint32_t, Command::CommandOrigin origin, bool useEffects)
{
    Offer(this, m_Ships, kOrderHyperspace, new HyperSpaceCommand(this, origin, useEffects), origin);
}

void Squadron::orderFormHyperspaceGateCommand(Squadron* partner, uint32_t, Command::CommandOrigin origin)
{
    if (partner != nullptr)
        Offer(this, m_Ships, kOrderFormHyperspaceGate, new FormHyperspaceGateCommand(partner, this, origin), origin);
}

bool Squadron::orderRetireCommand(uint32_t, Command::CommandOrigin origin)
{
    return Offer(this, m_Ships, kOrderRetire, new RetireCommand(this, origin), origin);
}

void Squadron::orderDespawnCommand(uint32_t, Command::CommandOrigin origin)
{
    Offer(this, m_Ships, kOrderDespawn, new DeSpawnCommand(this, origin), origin);
}

void Squadron::orderLayMinesCommand(const std::list<vector3>& points, uint32_t, Command::CommandOrigin origin)
{
    Offer(this, m_Ships, kOrderLayMines, new LayMinesCommand(this, points, origin), origin);
}

// The move to an object by way of a point first: the plain order, then the point handed to the
// move-to-object command it installed (which ignores it for a type with restricted moves).
void Squadron::orderMoveToEntCommand(const EntID& target, const vector3& offset, const vector3& subDestination,
                                     uint32_t player, Command::CommandOrigin origin)
{
    if (!FirstCan(m_Ships, kOrderMoveToEnt))
        return;
    orderMoveToEntCommand(target, offset, player, origin);
    if (m_pActiveCommand != nullptr && m_pActiveCommand->getCommandType() == LCOMMAND_MoveToEnt)
        static_cast<MoveToEntCommand*>(m_pActiveCommand)->useSubDestination(subDestination);
}
