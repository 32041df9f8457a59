// How the legacy formation attack command is made and runs its style: it finishes when nothing is
// left to attack, when no style can be made or when the style says so; a style whose run is over
// hands back the targets left, and the next update makes a new one for them.
#include "Source/Engine/FormationCommands/AttackStyle.h"
#include "Source/Engine/FormationCommands/FormationAttackCommand.h"
#include "Source/Engine/Ship/Formation.h"

FormationAttackCommand::FormationAttackCommand(Formation* formation, const Selection& targets)
    : FormationCommand(formation), m_targetList(targets)
{
    if (formation != nullptr)
        formation->stop();
}

int32_t FormationAttackCommand::update(float dt)
{
    if (m_targetList.empty() || m_pFormation == nullptr || m_pFormation->getShipsCount() == 0)
        return 1;
    if (m_pAttackStyle == nullptr) {
        m_pAttackStyle = AttackStyle::CreateAttackStyle(this, m_pFormation, m_targetList);
        if (m_pAttackStyle == nullptr)
            return 1;
    }
    switch (m_pAttackStyle->update(dt)) {
    case AttackStyle::Finished:
        return 1;
    case AttackStyle::RunOver:
        m_targetList = m_pAttackStyle->m_Targets;
        delete m_pAttackStyle;
        m_pAttackStyle = nullptr;
        break;
    default:
        break;
    }
    m_firstTime = false;
    return 0;
}
