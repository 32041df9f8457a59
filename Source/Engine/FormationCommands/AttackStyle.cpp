#include "Source/Engine/FormationCommands/AttackStyle.h"

#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/StandIn.h"

AttackStyle::AttackStyle(FormationAttackCommand* host, Formation* formation, const Selection& targets)
    : m_host(host), m_formation(formation), m_Targets(targets)
{
}

// stand-in: qv_formations
AttackStyle* AttackStyle::CreateAttackStyle(FormationAttackCommand* host, Formation* formation, const Selection& targets,
                                            int32_t)
{
    StandIn::record("AttackStyle::CreateAttackStyle", formation != nullptr ? formation->getID() : 0);
    if (formation == nullptr || formation->getLeadShip() == nullptr)
        return nullptr;
    return new AttackStyle(host, formation, targets);
}

// stand-in: qv_formations
int32_t AttackStyle::update(float)
{
    StandIn::record("AttackStyle::update", m_formation != nullptr ? m_formation->getID() : 0);
    return m_result;
}

// stand-in: qv_formations
bool AttackStyle::handleNewTargets(const Selection& targets)
{
    m_Targets = targets;
    return true;
}
