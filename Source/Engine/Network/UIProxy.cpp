// The order feedback both editions share: the pick of each squadron's target among a selection, and
// the withdrawal of the oldest feedback when an order arrives. What an order shows when it is sent
// otherwise is each edition's (UIProxy_send.cpp).
#include "Source/Engine/Network/UIProxy.h"

#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/GuardCommand.h"
#include "Source/Engine/OrderFeedback.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/RepairByLatchingCommand.h"
#include "Source/Engine/ResourceCommand.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StandIn.h"

namespace {

constexpr uint32_t kAttackCommand = 2;
constexpr uint32_t kResourceCommand = 5;
constexpr uint32_t kGuardCommand = 9;
constexpr uint32_t kRepairCommand = 15;

void Queue(Squadron* squadron, uint32_t kind, Ent* target)
{
    if (squadron != nullptr && target != nullptr)
        squadron->m_orderFeedback.emplace_back(kind, squadron, target->getEntID());
}

// Each squadron of the order that has feedback waiting loses its oldest record.
void PopFeedback(const SquadronListOrderBase& order)
{
    for (Squadron* squadron : order.squadrons) {
        if (squadron != nullptr && !squadron->m_orderFeedback.empty())
            squadron->m_orderFeedback.pop_front();
    }
}

}  // namespace

void UIProxy::OnSendSquadronList2SelectionOrder(const SquadronList2SelectionBase& order)
{
    const uint32_t kind = orderMapToPrimaryCommand(order.getType());
    const Selection& targets = order.targets;
    for (Squadron* squadron : order.squadrons) {
        if (squadron == nullptr)
            continue;
        Ent* target = nullptr;
        if (targets.count() == 1) {
            target = targets[0];
        } else if (targets.empty()) {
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
        // Only a target whose object still exists gets feedback.
        if (target != nullptr && target->getEntID().getEntPtr() != nullptr)
            Queue(squadron, kind, target);
    }
}

// stand-in: none
void UIProxy::OnOrderReceived(const Order* order)
{
    if (order == nullptr)
        return;
    StandIn::record("UIProxy::OnOrderReceived", order->type);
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

void UIProxy::OnReceivedSquadronList2EntOrder(const Order& order) { PopFeedback(static_cast<const SquadronListOrderBase&>(order)); }

void UIProxy::OnReceivedSquadronList2SelectionOrder(const Order& order)
{
    PopFeedback(static_cast<const SquadronListOrderBase&>(order));
}
