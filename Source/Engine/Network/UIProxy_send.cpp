// What the local player's orders show at once when they are sent: a move its destinations, an
// order on an object its command toward it (a rally point at its point, a dock without a target at
// the closest ship to dock with), an order on a selection its pick (UIProxy.cpp).
#include "Source/Engine/Network/UIProxy.h"

#include "Source/Engine/DockCommand.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/OrderFeedback.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StandIn.h"

namespace {

constexpr uint32_t kDockKind = 4;

}  // namespace

// stand-in: none
void UIProxy::OnOrderSend(const Order* order)
{
    if (order == nullptr)
        return;
    // The game's tests follow the order of the proxy's calls among the game's steps.
    StandIn::record("UIProxy::OnOrderSend", order->type);
    if (order->getType() == OrderType::Move) {
        if (const auto* move = dynamic_cast<const MoveOrder*>(order))
            move->DoProxyUI();
        return;
    }
    if (const auto* ent = dynamic_cast<const SquadronList2EntBase*>(order))
        OnSendSquadronList2EntOrder(*ent);
    else if (const auto* selection = dynamic_cast<const SquadronList2SelectionBase*>(order))
        OnSendSquadronList2SelectionOrder(*selection);
}

void UIProxy::OnSendSquadronList2EntOrder(const SquadronList2EntBase& order)
{
    const uint32_t kind = orderMapToPrimaryCommand(order.getType());
    for (Squadron* squadron : order.squadrons) {
        if (squadron == nullptr)
            continue;
        Ent* target = order.target.getEntPtr();
        if (order.target.getID() == 0) {
            if (order.getType() == OrderType::SetRallyPoint) {
                const auto& rally = static_cast<const SetRallyPointOrder&>(order);
                squadron->m_orderFeedback.emplace_back(kind, squadron, rally.rallyPoint);
                continue;
            }
            if (kind == kDockKind && squadron->m_ship != nullptr)
                target = DockCommand::getClosestShipToDockWith(squadron->m_ship, 0, false, -1);
        }
        if (target != nullptr)
            squadron->m_orderFeedback.emplace_back(kind, squadron, target->getEntID());
    }
}
