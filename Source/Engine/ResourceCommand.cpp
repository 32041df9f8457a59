#include "Source/Engine/ResourceCommand.h"

#include "Source/Engine/StandIn.h"

// stand-in: qv_orders
Ent* ResourceCommand::getBestTarget(Squadron*)
{
    StandIn::record("ResourceCommand::getBestTarget");
    return nullptr;
}
