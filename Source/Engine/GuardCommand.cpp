#include "Source/Engine/GuardCommand.h"

#include "Source/Engine/Selection.h"
#include "Source/Engine/StandIn.h"

// stand-in: qv_orders
Ent* GuardCommand::getBestTarget(Squadron*, const Selection& targets)
{
    StandIn::record("GuardCommand::getBestTarget", targets.count());
    return targets.empty() ? nullptr : targets[0];
}
