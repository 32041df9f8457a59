#include "Source/Engine/AttackCommand.h"

#include "Source/Engine/Selection.h"
#include "Source/Engine/StandIn.h"

// stand-in: qv_orders
Ent* AttackCommand::getBestTarget(Squadron*, const Selection& targets)
{
    StandIn::record("AttackCommand::getBestTarget", targets.count());
    return targets.empty() ? nullptr : targets[0];
}

bool AttackCommand::isATarget(const Ent* ent) const
{
    if (ent == nullptr)
        return false;
    for (const EntID& id : m_targets) {
        if (id.getEntPtr() == ent)
            return true;
    }
    return false;
}
