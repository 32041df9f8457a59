// The proxy's build orders as the legacy orders carry them: a build names the type to
// build (and a ship to retire for it), a cancel the job's id.
#include "Source/Engine/CPUPlayer/SimProxy.h"

#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Ship.h"

bool SimProxy::BuildKey(const Order* order, uint32_t& key) const
{
    const auto* build = static_cast<const BuildOrder*>(order);
    key = build->item;
    if (build->add)
        return true;
    const Ship* ship = build->object.getShipPtr();
    const BuildQueue* queue = ship != nullptr ? ship->getBuildQueue() : nullptr;
    const BuildJob* job = queue != nullptr ? queue->getBuildJob(build->item) : nullptr;
    if (job == nullptr || job->m_jobTypeOwner == nullptr)
        return false;
    key = job->m_jobTypeOwner->typeIdToBuild;
    return true;
}

void SimProxy::SendBuild(const Order* order, uint32_t player)
{
    const auto* build = static_cast<const BuildOrder*>(order);
    if (build->add)
        sendBuildOrder(build->object, player, build->item, build->retireTarget);
    else
        sendCancelBuildOrder(build->object, player, build->item);
}
