// The legacy attack state's engaging and the re-sending of its current move to squadrons joining
// the group. The engage test is the legacy decision (CpuDecisions::ReadyToEngage: effective values,
// 0.9 x the initial threat modifier taken in that order of products); the strike formation is a
// draw of the AI stream modulo three. A re-sent attack move goes to the target's own position.
#include "Source/Engine/CPUPlayer/CpuSquadGroup.h"

#include "Source/Engine/CPUPlayer/CpuCommon.h"
#include "Source/Engine/CPUPlayer/CpuDecisions.h"
#include "Source/Engine/CPUPlayer/CpuEditionAccess.h"
#include "Source/Engine/CPUPlayer/CpuFleetCommand.h"
#include "Source/Engine/CPUPlayer/CpuHelper.h"
#include "Source/Engine/CPUPlayer/CpuTargets.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"

using CpuHelper::FormationPos;
using CpuHelper::OwnerIndex;

namespace {

CpuDecisions::Values ValuesOf(const CounterValue& v)
{
    CpuDecisions::Values out;
    out.fighter = v.fighter;
    out.corvette = v.corvette;
    out.frigate = v.frigate;
    out.total = v.neutral;
    out.antiFighter = v.antiFighter;
    out.antiCorvette = v.antiCorvette;
    out.antiFrigate = v.antiFrigate;
    return out;
}

}  // namespace

void AttackState::SubState_ReadyToEngage()
{
    CpuFleetCommand& command = fleet();
    BaseTarget* goal = target();
    if (goal == nullptr || goal->firstSquadron() == nullptr) {
        m_subState = 0;
        m_attackTargetId = 0;
        return;
    }
    const vector3 q = TargetPos(*goal);
    const vector3 lead = leadPosition();
    CounterValue ready, threat, coming;
    command.FriendlyValueReadyToEngageAttackTarget(m_attackTargetId, ready);
    command.CalcThreatToTarget(lead, q, threat);
    // What is on its way counts only when the group is too weak on its own.
    const CpuDecisions::Values threatValues = ValuesOf(threat);
    const CpuDecisions::Values readyValues = ValuesOf(ready);
    CpuDecisions::Engage step = CpuDecisions::ReadyToEngage(readyValues, threatValues, readyValues,
                                                            command.cp_initThreatModifier, m_group.m_squadrons.size(),
                                                            command.cp_forceAttackGroupSize);
    if (step != CpuDecisions::Engage::Now) {
        command.FriendlyValueToAttackTarget(m_attackTargetId, coming);
        step = CpuDecisions::ReadyToEngage(readyValues, threatValues, ValuesOf(coming), command.cp_initThreatModifier,
                                           m_group.m_squadrons.size(), command.cp_forceAttackGroupSize);
        if (step == CpuDecisions::Engage::Retreat)
            RetreatBackToSafeSpot(true);
        return;
    }
    const uint32_t owner = OwnerIndex(m_group.m_squadrons[0]);
    if (CpuHelper::AnyUnderAttackOrAttacking(m_group) == nullptr && goal->m_advantage > 0 &&
        randomStreams != nullptr) {
        const int32_t formation = CpuRandomStrikeFormation(randomStreams->stream(12));
        if (formation >= 0)
            sendFormStrikeGroup(m_group.m_squadrons, static_cast<uint32_t>(formation), owner);
    }
    sendMoveOrder(m_group.m_squadrons, q, lead, owner, true, false);
    m_actionTime = now();
    m_subState = 3;
}

void AttackState::ReIssue(SquadronList& list)
{
    if (list.empty())
        return;
    const uint32_t owner = OwnerIndex(list[0]);
    const vector3 from = FormationPos(*list[0]);
    switch (m_subState) {
    case 0:
        if (m_inCombat) {
            m_actionTime = -100.0f;
            return;
        }
        CalcRetreatPos(false);
        sendMoveOrder(list, m_retreatPoint, from, owner, true, false);
        return;
    case 1: sendMoveOrder(list, m_rendezvous, from, owner, true, false); return;
    case 3:
        if (BaseTarget* goal = target())
            sendMoveOrder(list, goal->getPosition(), from, owner, true, false);
        else
            m_attackTargetId = 0;
        return;
    case 5: sendMoveOrder(list, m_retreatPoint, from, owner, false, false); return;
    default: return;
    }
}
