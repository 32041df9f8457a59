// The proxy's build orders as this edition's orders carry them: a build names the item, a cancel
// the job's id.
#include "Source/Engine/CPUPlayer/SimProxy.h"

#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/CPUPlayer/CpuTypes.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Ship.h"

// Turns the order into the key its note is filed under. For a build, buildItem is the item itself;
// for a cancel it is a job id, which is looked up in the builder's queue to find the item. A build
// and the cancel of its job thus share a key and offset each other in NumSquadronsProxy.
bool SimProxy::BuildKey(const Order* order, uint32_t& key) const
{
    const auto* build = static_cast<const BuildOrder*>(order);
    uint32_t type = build->buildItem;
    if (!build->add) {
        const Ship* ship = build->object.getShipPtr();
        const BuildQueue* queue = ship != nullptr ? ship->getBuildQueue() : nullptr;
        const BuildJobType* job = queue != nullptr ? queue->getBuildableItemByBuildJobId(build->buildItem) : nullptr;
        // Leaves key untouched; the caller must not use it after false.
        if (job == nullptr || job->buildData == nullptr)
            return false;
        type = job->buildData->m_thingId;
    }
    key = CpuTypes::BuildKey(type);
    return true;
}

void SimProxy::SendBuild(const Order* order, uint32_t player)
{
    const auto* build = static_cast<const BuildOrder*>(order);
    if (build->add)
        sendBuildOrder(build->object, player, build->buildItem, EntID(), 1);
    else
        sendCancelBuildOrder(build->object, player, build->buildItem);
}
