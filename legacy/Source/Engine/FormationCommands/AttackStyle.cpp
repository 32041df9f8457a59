#include "Source/Engine/FormationCommands/AttackStyle.h"

#include "Source/Engine/StandIn.h"

// stand-in: qv_formations_prevel
AttackStyle* AttackStyle::CreateAttackStyle(FormationAttackCommand*, Formation*, const Selection&)
{
    // No legacy attack style is built yet: the attack command finishes at once.
    StandIn::record("AttackStyle::CreateAttackStyle");
    return nullptr;
}
