// The order feedback of this edition: a move shows each squadron's own station (as its move will
// compute it), the orders on an object or a selection show the command each squadron will take,
// with this edition's table of command kinds (orderMapToPrimaryCommand).
#include "Source/Engine/Network/UIProxy.h"

#include <vector>

#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/GuardCommand.h"
#include "Source/Engine/OrderFeedback.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/RepairByLatchingCommand.h"
#include "Source/Engine/ResourceCommand.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"

namespace {

constexpr uint32_t kMoveCommand = 1;
constexpr uint32_t kAttackCommand = 2;
constexpr uint32_t kDockCommand = 4;
constexpr uint32_t kResourceCommand = 5;
constexpr uint32_t kGuardCommand = 9;
constexpr uint32_t kRepairCommand = 15;
constexpr uint32_t kAttackMoveCommand = 20;

// Feedback toward an object that still exists.
void Queue(Squadron* squadron, uint32_t kind, const Ent* target)
{
    // The record keeps the target's ID and not its pointer, so it can outlive the object. The ID
    // is looked up first, and a target that no longer resolves leaves no record.
    if (squadron != nullptr && target != nullptr && target->getEntID().getEntPtr() != nullptr)
        squadron->m_orderFeedback.emplace_back(kind, squadron, target->getEntID());
}

// Each squadron of the order that has feedback waiting loses its oldest record.
void PopFeedback(const SquadronListOrderBase& order)
{
    // Sending appends at the back and this removes from the front, so records leave in the order
    // they were made. The empty test is needed because popping an empty queue is undefined.
    for (Squadron* squadron : order.squadrons) {
        if (squadron != nullptr && !squadron->m_orderFeedback.empty())
            squadron->m_orderFeedback.pop_front();
    }
}

// GenerateDestinations fills the plan with one entry per squadron and its own destination, so the
// feedback marks separate stations and not one shared point. The heading is an output this
// function has no use for.
void OnSendMove(const MoveOrder& move)
{
    vector3 heading;
    std::vector<SquadInfo> plan;
    move.GenerateDestinations(heading, plan);
    const uint32_t kind = move.attackMove ? kAttackMoveCommand : kMoveCommand;
    for (const SquadInfo& info : plan) {
        if (info.squadron != nullptr)
            info.squadron->m_orderFeedback.emplace_back(kind, info.squadron, info.destination);
    }
}

}  // namespace

// Moves are told by their type and go first, since their feedback is a point for each squadron.
// The other orders are told by their base class, and an order of neither base shows nothing.
// Nothing is sent from here: the squadrons' feedback queues are all that changes.
void UIProxy::OnOrderSend(const Order* order)
{
    if (order == nullptr)
        return;
    if (order->getType() == OrderType::Move) {
        if (const auto* move = dynamic_cast<const MoveOrder*>(order))
            OnSendMove(*move);
    } else if (const auto* ent = dynamic_cast<const SquadronList2EntBase*>(order)) {
        OnSendSquadronList2EntOrder(*ent);
    } else if (const auto* selection = dynamic_cast<const SquadronList2SelectionBase*>(order)) {
        OnSendSquadronList2SelectionOrder(*selection);
    }
}

void UIProxy::OnSendSquadronList2EntOrder(const SquadronList2EntBase& order)
{
    const uint32_t kind = orderMapToPrimaryCommand(order.getType());
    for (Squadron* squadron : order.squadrons) {
        if (squadron == nullptr)
            continue;
        // An ID of 0 means the order names no object. A rally point then shows at its position, a
        // dock order at the ship picked for the squadron's lead ship, and other kinds show
        // nothing.
        if (order.target.getID() == 0) {
            if (order.getType() == OrderType::SetRallyPoint) {
                // The static cast relies on the type test just above; the rally point is a member
                // of that order class alone.
                const auto& rally = static_cast<const SetRallyPointOrder&>(order);
                squadron->m_orderFeedback.emplace_back(kind, squadron, rally.rallyPoint);
                continue;
            }
            if (kind == kDockCommand) {
                if (Ship* lead = squadron->getLeadShip())
                    Queue(squadron, kind, DockCommand::getClosestShipToDockWith(lead, 0, false, -1));
            }
            continue;
        }
        // The target may have gone since the order was made; Queue then gets a null and adds
        // nothing.
        Queue(squadron, kind, order.target.getEntPtr());
    }
}

void UIProxy::OnSendSquadronList2SelectionOrder(const SquadronList2SelectionBase& order)
{
    const uint32_t kind = orderMapToPrimaryCommand(order.getType());
    const Selection& targets = order.targets;
    for (Squadron* squadron : order.squadrons) {
        if (squadron == nullptr)
            continue;
        Ent* target = nullptr;
        // A single target is shown for every kind of order. With several, the attack, guard and
        // repair commands pick one for each squadron, so two squadrons of the same order can show
        // different targets, while a resource order shows the first. Other kinds leave the target
        // null.
        if (targets.count() == 1) {
            target = targets[0];
        } else if (targets.empty()) {
            // With no targets given, a resource order still shows something: the target its
            // command finds for the squadron.
            if (kind == kResourceCommand)
                target = ResourceCommand::getBestTarget(squadron);
        } else if (kind == kAttackCommand) {
            target = AttackCommand::getBestTarget(squadron, targets);
        } else if (kind == kGuardCommand) {
            target = GuardCommand::getBestTarget(squadron, targets);
        } else if (kind == kRepairCommand) {
            target = RepairByLatchingCommand::getBestTarget(squadron, targets);
        } else if (kind == kResourceCommand) {
            target = targets[0];
        }
        Queue(squadron, kind, target);
    }
}

// The counterpart of OnOrderSend: whichever branch is taken, each squadron of the order that has
// feedback waiting gives up one record.
void UIProxy::OnOrderReceived(const Order* order)
{
    if (order == nullptr)
        return;
    if (order->getType() == OrderType::Move)
        OnReceivedMoveOrder(*order);
    else if (dynamic_cast<const SquadronList2EntBase*>(order) != nullptr)
        OnReceivedSquadronList2EntOrder(*order);
    else if (dynamic_cast<const SquadronList2SelectionBase*>(order) != nullptr)
        OnReceivedSquadronList2SelectionOrder(*order);
}

void UIProxy::OnReceivedMoveOrder(const Order& order)
{
    if (const auto* move = dynamic_cast<const SquadronListOrderBase*>(&order))
        PopFeedback(*move);
}

// The static cast holds because OnOrderReceived has already tested the order's class; a new caller
// has to make the same test.
void UIProxy::OnReceivedSquadronList2EntOrder(const Order& order) { PopFeedback(static_cast<const SquadronListOrderBase&>(order)); }

void UIProxy::OnReceivedSquadronList2SelectionOrder(const Order& order)
{
    PopFeedback(static_cast<const SquadronList2SelectionBase&>(order));
}
