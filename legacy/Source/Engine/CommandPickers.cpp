// The targets the commands would pick first, as far as the order feedback asks: the first object
// of the selection still alive.
#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/GuardCommand.h"
#include "Source/Engine/RepairByLatchingCommand.h"
#include "Source/Engine/Selection.h"

namespace {

Ent* FirstAlive(const Selection& targets)
{
    for (uint32_t i = 0; i < targets.count(); ++i) {
        if (Ent* target = targets[i]; target != nullptr && target->getEntID().getAliveEntPtr() != nullptr)
            return target;
    }
    return nullptr;
}

}  // namespace

// stand-in: qv_orders_prevel
Ent* RepairByLatchingCommand::getBestTarget(Squadron*, const Selection& targets) { return FirstAlive(targets); }
