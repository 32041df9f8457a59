#include "Source/Engine/FormationCommands/AttackStyle.h"

#include "Source/Engine/StandIn.h"

// stand-in: qv_formations_prevel
AttackStyle* AttackStyle::CreateAttackStyle(FormationAttackCommand*, Formation*, const Selection&)
{
    // No legacy attack style is built yet: the attack command finishes at once.
    StandIn::record("AttackStyle::CreateAttackStyle");
    return nullptr;
}

// stand-in: qv_formations_prevel
bool AttackStyle::handleNewTargets(const Selection& targets)
{
    // A least style has no current target of its own: any of its targets stands for it.
    bool holds = false;
    for (Ent* target : m_Targets)
        holds = holds || targets.has(target);
    if (holds)
        m_Targets = targets;
    return holds;
}
