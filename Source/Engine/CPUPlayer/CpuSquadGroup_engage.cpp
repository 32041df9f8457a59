// The attack state's engaging and the re-sending of its current move to squadrons joining the
// group: the threat test against the target (a group too weak waits, or retreats when even the
// squadrons on their way are too weak, until it has the forced size), the strike formation drawn
// from the AI stream and the move by sub-state.
#include "Source/Engine/CPUPlayer/CpuSquadGroup.h"

#include "Source/Engine/CPUPlayer/CpuCommon.h"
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

// Runs in three stages: drop a goal that can no longer be fought, hold back while the odds are
// poor, then send the group in and pass to sub-state 3. Holding back leaves the sub-state alone,
// so the same test can be made again on a later think.
void AttackState::SubState_ReadyToEngage()
{
    CpuFleetCommand& command = fleet();
    BaseTarget* goal = target();
    // A positional target holds no squadron, so it is given up here just like one that is gone.
    if (goal == nullptr || goal->firstSquadron() == nullptr) {
        m_subState = 0;
        m_attackTargetId = 0;
        return;
    }
    const vector3 q = TargetPos(*goal);
    const vector3 lead = leadPosition();
    CounterValue ready, threat;
    command.FriendlyValueReadyToEngageAttackTarget(m_attackTargetId, ready);
    command.CalcThreatToTarget(lead, q, threat);
    const float modifier = command.cp_initThreatModifier;
    // Our strike must reach the enemy's strike times the modifier times 0.9, cut to a whole
    // number. With an enemy strike of 105 and a modifier of 1 the bar is 94: 93 holds back, 94
    // goes in. A group of the forced size skips the test.
    if (CpuHelper::Strike(ready, threat) < static_cast<int32_t>(static_cast<float>(CpuHelper::Strike(threat, ready)) * modifier * 0.9f) &&
        m_group.m_squadrons.size() < command.cp_forceAttackGroupSize) {
        CounterValue coming;
        command.FriendlyValueToAttackTarget(m_attackTargetId, coming);
        if (CpuHelper::Strike(coming, threat) < static_cast<int32_t>(static_cast<float>(CpuHelper::Strike(threat, coming)) * modifier * 0.9f))
            RetreatBackToSafeSpot(true);
        return;
    }
    // The stream is drawn from only when all three conditions hold, so reordering them would shift
    // the numbers later draws receive. A negative draw means no formation order.
    if (CpuHelper::AnyUnderAttackOrAttacking(m_group) == nullptr && goal->m_advantage > 0 &&
        randomStreams != nullptr) {
        const int32_t formation = CpuRandomStrikeFormation(randomStreams->stream(12));
        if (formation >= 0)
            sendFormStrikeGroup(m_group.m_squadrons, static_cast<uint32_t>(formation), OwnerIndex(m_group.m_squadrons[0]));
    }
    sendMoveOrder(m_group.m_squadrons, q, lead, player(), true, false);
    m_actionTime = now();
    m_subState = 3;
}

// Orders go to the joining squadrons alone, with owner and heading taken from the first of them,
// not from the group's lead.
void AttackState::ReIssue(SquadronList& list)
{
    if (list.empty())
        return;
    const uint32_t owner = OwnerIndex(list[0]);
    const vector3 heading = FormationPos(*list[0]);
    switch (m_subState) {
    case 0:
        // Joiners in mid-combat get no move; the action time is put before time zero instead.
        if (m_inCombat) {
            m_actionTime = -100.0f;
            return;
        }
        {
            const Squadron* first = m_group.getLeadSquadron();
            const vector3 from = first != nullptr && first->getLeadShip() != nullptr ? first->getLeadShip()->getPosition()
                                                                                     : m_group.m_position;
            // When no defend position is found, the earlier retreat point stands. A found one
            // replaces it for the whole state, and sub-state 5 uses it too.
            vector3 point;
            if (fleet().GetBestDefendPosition(from, point, 6000.0f))
                m_retreatPoint = point;
            sendMoveOrder(list, m_retreatPoint, heading, owner, true, false);
        }
        return;
    case 1: sendMoveOrder(list, m_rendezvous, heading, owner, true, false); return;
    case 3:
        if (BaseTarget* goal = target())
            sendMoveOrder(list, TargetPos(*goal), heading, owner, true, false);
        else
            m_attackTargetId = 0;
        return;
    case 5: sendMoveOrder(list, m_retreatPoint, heading, owner, false, false); return;
    default: return;
    }
}
