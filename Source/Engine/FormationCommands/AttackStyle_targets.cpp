// How a style keeps its current target: its formation's lead ship, new targets taken only when they
// hold the target, a fresh pick that resets the style when the target changes, the aim point moved
// on the target, and the object the formation's avoidance leaves out.
#include "Source/Engine/FormationCommands/AttackStyle.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/WeaponFire/WeaponTargetInfo.h"

Ship* AttackStyle::getLeadShip() const { return m_pAttackers != nullptr ? m_pAttackers->getLeadShip() : nullptr; }

Squadron* AttackStyle::getSquadron() const
{
    const Ship* lead = getLeadShip();
    return lead != nullptr ? lead->getSquadron() : nullptr;
}

Ent* AttackStyle::getEntToNotAvoid() const
{
    Ent* target = m_CurrentTarget.getObject();
    if (target != nullptr && target->getEntType() == EntType::SubSystem) {
        if (Ship* carrier = static_cast<SubSystem*>(target)->getShip())
            return carrier;
    }
    return target;
}

bool AttackStyle::handleNewTargets(const Selection& targets)
{
    const Ent* current = m_CurrentTarget.getObject();
    if (current == nullptr || !targets.has(current))
        return false;
    m_Targets = targets;
    return true;
}

void AttackStyle::PickFreshTarget()
{
    Ent* best = findBestTarget();
    if (best == nullptr || best->isDead()) {
        m_CurrentTarget.reset(nullptr, vector3::zero, vector3::zero, vector3::zero);
        return;
    }
    if (best == m_CurrentTarget.getObject())
        return;
    m_CurrentTarget.reset(best, vector3::zero, vector3::zero, vector3::zero);
    if (doesAttackStyleDictateTargetPoint())
        RepickAttackPointOnTarget();
    if (m_pAttackers != nullptr)
        m_pAttackers->flushTarget();
    SetStateToStart();
}

void AttackStyle::updateCurrentTargetPoint(const vector3& localPoint)
{
    m_CurrentTarget.reset(m_CurrentTarget.getObject(), localPoint, m_CurrentTarget.m_localNormal,
                          m_CurrentTarget.m_rangeTarget);
}
