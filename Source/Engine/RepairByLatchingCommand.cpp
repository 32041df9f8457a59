#include "Source/Engine/RepairByLatchingCommand.h"

#include "Source/Engine/Selection.h"
#include "Source/Engine/StandIn.h"

// stand-in: qv_orders
Ent* RepairByLatchingCommand::getBestTarget(Squadron*, const Selection& targets)
{
    StandIn::record("RepairByLatchingCommand::getBestTarget", targets.count());
    return targets.empty() ? nullptr : targets[0];
}
