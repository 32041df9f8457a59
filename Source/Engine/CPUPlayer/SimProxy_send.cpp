// The proxy's build and research orders as this edition's orders carry them.
#include "Source/Engine/CPUPlayer/SimProxy.h"

#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/CPUPlayer/CpuTypes.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Ship.h"

bool SimProxy::BuildKey(const Order* order, uint32_t& key) const
{
    const auto* build = static_cast<const BuildOrder*>(order);
    uint32_t type = build->buildItem;
    if (!build->add) {
        const Ship* ship = build->object.getShipPtr();
        const BuildQueue* queue = ship != nullptr ? ship->getBuildQueue() : nullptr;
        const BuildJobType* job = queue != nullptr ? queue->getBuildableItemByBuildJobId(build->buildItem) : nullptr;
        if (job == nullptr || job->buildData == nullptr)
            return false;
        type = job->buildData->m_thingId;
    }
    key = CpuTypes::BuildKey(type);
    return true;
}

void SimProxy::SendOrder(std::unique_ptr<Order> order)
{
    if (order == nullptr)
        return;
    const OrderType type = order->getType();
    if (type != OrderType::Research && type != OrderType::CancelResearch && type != OrderType::Build)
        return;
    OnOrder(order.get(), true);
    const uint32_t player = order->getPlayer();
    if (type == OrderType::Research) {
        sendResearchOrder(static_cast<const ResearchOrderBase*>(order.get())->researchItem, player);
    } else if (type == OrderType::CancelResearch) {
        sendCancelResearchOrder(static_cast<const ResearchOrderBase*>(order.get())->researchItem, player);
    } else {
        const auto* build = static_cast<const BuildOrder*>(order.get());
        if (build->add)
            sendBuildOrder(build->object, player, build->buildItem, EntID(), 1);
        else
            sendCancelBuildOrder(build->object, player, build->buildItem);
    }
}
