// How the formation's attack command is made and runs its style, and what it tells of the style's
// target and flight.
#include "Source/Engine/FormationCommands/AttackStyle.h"
#include "Source/Engine/FormationCommands/FormationAttackCommand.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"

FormationAttackCommand::FormationAttackCommand(Formation* formation, const Selection& targets, bool heal)
    : FormationCommand(formation), m_targetList(targets), m_healAttack(heal)
{
    if (formation != nullptr)
        formation->stop();
}

// Returns 1 when no targets, formation or lead ship remain, when no style can be made, or when the
// style reports Finished. A style whose run is over still gives 0, so the command lives on to the
// next tick.
int32_t FormationAttackCommand::update(float dt)
{
    if (m_targetList.empty() || m_pFormation == nullptr || getLeadShip() == nullptr)
        return 1;
    if (m_pAttackStyle == nullptr) {
        m_pAttackStyle = AttackStyle::CreateAttackStyle(this, m_pFormation, m_targetList, false);
        if (m_pAttackStyle == nullptr)
            return 1;
    }
    // Set on every tick and before the style runs, so that a style made just now already has the
    // mark on its first update.
    m_pAttackStyle->m_healingAttack = m_healAttack;
    const int32_t result = m_pAttackStyle->update(dt);
    if (result == AttackStyle::Finished)
        return 1;
    if (result == AttackStyle::RunOver) {
        // The run is over: what it left is attacked by a fresh style next time.
        m_targetList = m_pAttackStyle->m_Targets;
        // The targets must be copied out first, because m_Targets goes away with the style. The
        // null pointer makes the next update build a new style, or end the command if the list is
        // empty.
        delete m_pAttackStyle;
        m_pAttackStyle = nullptr;
    }
    m_firstTime = false;
    return 0;
}

Ent* FormationAttackCommand::getTargetNonDeterministicSafe() const
{
    return m_pAttackStyle != nullptr ? m_pAttackStyle->m_CurrentTarget.getObject() : nullptr;
}

Ent* FormationAttackCommand::getEntToNotAvoid() const
{
    return m_pAttackStyle != nullptr ? m_pAttackStyle->getEntToNotAvoid() : nullptr;
}

vector3 FormationAttackCommand::getDestinationDtrm() const
{
    if (const Ent* target = getTargetNonDeterministicSafe())
        return target->getPosition();
    // Without a style or a current target, the lead ship's own position is the answer.
    return FormationCommand::getDestinationDtrm();
}

vector3 FormationAttackCommand::getDestinationVis() const
{
    if (Ent* target = getTargetNonDeterministicSafe())
        return target->getInterpolData().getInterpolPosition();
    return FormationCommand::getDestinationVis();
}

bool FormationAttackCommand::getCommandOrientInfo(vector3& out) const
{
    return m_pAttackStyle != nullptr && m_pAttackStyle->getCommandOrientInfo(out);
}

bool FormationAttackCommand::handleMoveRequest(const vector3& point)
{
    // false marks the request as an order, not one raised by an action.
    return m_pAttackStyle != nullptr && m_pAttackStyle->handleMoveRequest(point, false);
}

bool FormationAttackCommand::canHandleMoveRequests() const
{
    return m_pAttackStyle != nullptr && m_pAttackStyle->canHandleMoveRequests();
}
