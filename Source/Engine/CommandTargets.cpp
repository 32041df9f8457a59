// Stand-ins of the ship commands' target choices that the order feedback proxy asks for.
#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/GuardCommand.h"
#include "Source/Engine/RepairByLatchingCommand.h"
#include "Source/Engine/ResourceCommand.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/StandIn.h"

namespace {

// Records the call with the selection's size and picks by position alone: the first entry, or null
// for an empty selection. The squadron never reaches this helper, so it has no influence on the
// choice.
Ent* First(const char* call, const Selection& targets)
{
    StandIn::record(call, targets.count());
    return targets.empty() ? nullptr : targets[0];
}

}  // namespace

Ent* AttackCommand::getBestTarget(Squadron*, const Selection& targets) { return First("AttackCommand::getBestTarget", targets); }

Ent* GuardCommand::getBestTarget(Squadron*, const Selection& targets) { return First("GuardCommand::getBestTarget", targets); }

Ent* RepairByLatchingCommand::getBestTarget(Squadron*, const Selection& targets)
{
    return First("RepairByLatchingCommand::getBestTarget", targets);
}

// The answer is null whatever the squadron, so a caller has to cope with having no target.
Ent* ResourceCommand::getBestTarget(Squadron*)
{
    StandIn::record("ResourceCommand::getBestTarget");
    return nullptr;
}

Ent* DockCommand::getClosestShipToDockWith(Ship*, int32_t, bool, int32_t)
{
    StandIn::record("DockCommand::getClosestShipToDockWith");
    return nullptr;
}

bool AttackCommand::isATarget(const Ent* ent) const
{
    // Rejected before the loop, since a null argument would otherwise match an id that resolves to
    // null.
    if (ent == nullptr)
        return false;
    // Ids are resolved anew on each call and compared by object identity.
    for (const EntID& id : m_targets) {
        if (id.getEntPtr() == ent)
            return true;
    }
    return false;
}
