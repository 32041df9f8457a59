// What the local player's orders show at once when they are sent, in this edition: a move each
// squadron's own station (as the move will compute it), "AttackMove" for an attack move; an order
// on an object its command toward it (a rally point at its point, a dock without a target at the
// closest ship the lead ship could dock with), an order on a selection its pick (UIProxy.cpp); the
// command kinds are this edition's (orderMapToPrimaryCommand).
#include "Source/Engine/Network/UIProxy.h"

#include <vector>

#include "Source/Engine/DockCommand.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/OrderFeedback.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"

namespace {

constexpr uint32_t kMoveKind = 1;
constexpr uint32_t kDockKind = 4;
constexpr uint32_t kAttackMoveKind = 20;

// Feedback toward an object that still exists.
void ShowToward(Squadron* squadron, uint32_t kind, const Ent* target)
{
    if (target != nullptr && target->getEntID().getEntPtr() != nullptr)
        squadron->m_orderFeedback.emplace_back(kind, squadron, target->getEntID());
}

void OnSendMove(const MoveOrder& move)
{
    vector3 heading;
    std::vector<SquadInfo> plan;
    move.GenerateDestinations(heading, plan);
    const uint32_t kind = move.attackMove ? kAttackMoveKind : kMoveKind;
    for (const SquadInfo& info : plan) {
        if (info.squadron != nullptr)
            info.squadron->m_orderFeedback.emplace_back(kind, info.squadron, info.destination);
    }
}

}  // namespace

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
        if (order.target.getID() == 0) {
            if (order.getType() == OrderType::SetRallyPoint) {
                const auto& rally = static_cast<const SetRallyPointOrder&>(order);
                squadron->m_orderFeedback.emplace_back(kind, squadron, rally.rallyPoint);
                continue;
            }
            if (kind == kDockKind) {
                if (Ship* lead = squadron->getLeadShip())
                    ShowToward(squadron, kind, DockCommand::getClosestShipToDockWith(lead, 0, false, -1));
            }
            continue;
        }
        ShowToward(squadron, kind, order.target.getEntPtr());
    }
}
