/*
 * Runs the squadron groups of the computer player: a group holds a list of squadrons and one
 * object for each of its five states, and forwards every update to the current one. A state reads
 * targets and positions from the fleet command, sends orders for the group's squadrons and records
 * its step in m_subState, whose numbers mean something different in each state. A state whose
 * Update returns false hands the group back to idle. Squadrons that join later are passed to the
 * current state's ReIssue, so that they catch up with orders already given. Distances are mostly
 * compared as squares, so many limits below are squared lengths.
 */
#include "Source/Engine/CPUPlayer/CpuSquadGroup.h"

#include <algorithm>
#include <cmath>

#include "Source/Engine/CPUPlayer/CpuBlob.h"
#include "Source/Engine/CPUPlayer/CpuCommon.h"
#include "Source/Engine/CPUPlayer/CpuEditionAccess.h"
#include "Source/Engine/CPUPlayer/CpuFleetCommand.h"
#include "Source/Engine/CPUPlayer/CpuHelper.h"
#include "Source/Engine/CPUPlayer/CpuTargets.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroupFormation.h"
#include "Source/Engine/Universe.h"

using CpuHelper::FormationPos;

namespace {

using CpuHelper::DistSq;
using CpuHelper::OwnerIndex;

// A draw of the AI stream scaled to [0, 1].
float Draw() { return randomUnit(CpuRandom()); }

// With no player the answer is 0. The gate tests below want a cost under the units less 400, so a
// cost of zero or more then fails them.
int32_t ResourceUnits(const CpuCommon& common)
{
    return common.player != nullptr ? common.player->getNumResourceUnits() : 0;
}

}  // namespace

// CpuState ------------------------------------------------------------------------------------------

CpuFleetCommand& CpuState::fleet() const { return *m_group.m_common.fleetCommand; }

CpuCommon& CpuState::common() const { return m_group.m_common; }

// The owner is taken from the lead squadron, so orders sent with it go out in the name of whoever
// owns that squadron.
uint32_t CpuState::player() const { return OwnerIndex(m_group.getLeadSquadron()); }

// Without a lead squadron this gives the zero vector, which looks like a real position; callers
// that need to tell the difference must check the lead themselves.
vector3 CpuState::leadPosition() const
{
    const Squadron* lead = m_group.getLeadSquadron();
    return lead != nullptr ? FormationPos(*lead) : vector3::zero;
}

float CpuState::now() const { return universe != nullptr ? universe->getTotalTime() : 0.0f; }

// CpuSquadGroup -------------------------------------------------------------------------------------

CpuSquadGroup::CpuSquadGroup(CpuCommon& common, GroupType kind) : m_common(common), m_current(&m_idle), m_kind(kind) {}

// Reads the fields in exactly the order save() writes them: kind, activated flag, squadron count,
// the ids, the state, then the progress. The group starts on idle, so m_current is valid even when
// the stream ends early and ok comes back false.
CpuSquadGroup::CpuSquadGroup(CpuCommon& common, SaveStream* stream, bool& ok)
    : m_common(common), m_current(&m_idle), m_kind(Combat)
{
    uint32_t kind = 0;
    uint8_t activated = 0;
    uint32_t count = 0;
    ok = stream->Read(kind) && stream->Read(activated) && stream->Read(count) && !stream->overran();
    if (!ok)
        return;
    m_kind = static_cast<GroupType>(kind);
    m_activated = activated != 0;
    for (uint32_t i = 0; i < count && ok; ++i) {
        uint32_t id = 0;
        ok = stream->Read(id) && !stream->overran();
        // An id that no longer finds a squadron is skipped without failing the load, so the group
        // may end up with fewer squadrons than the saved count.
        Squadron* squadron = ok && universe != nullptr ? universe->findSquadron(id) : nullptr;
        if (squadron != nullptr)
            m_squadrons.push_back_no_find(squadron);
    }
    uint32_t state = 0;
    ok = ok && stream->Read(state) && !stream->overran();
    // The state is entered before the progress is read, so that what restoreProgress brings back
    // is applied after Enter has run and not before it.
    if (ok)
        SendOrderRequest(static_cast<int32_t>(state));
    ok = ok && restoreProgress(stream);
}

// The order and width of these writes are the format the restoring constructor expects; a change
// here needs the same change there.
void CpuSquadGroup::save(SaveStream* stream) const
{
    stream->Write(static_cast<uint32_t>(m_kind));
    stream->Write(static_cast<uint8_t>(m_activated ? 1 : 0));
    stream->Write(static_cast<uint32_t>(m_squadrons.size()));
    for (const Squadron* squadron : m_squadrons)
        stream->Write(squadron->m_id);
    stream->Write(static_cast<uint32_t>(m_current->GetType()));
    saveProgress(stream);
}

// Only the newcomer is handed to ReIssue, so the squadrons already carrying out their orders are
// not disturbed.
void CpuSquadGroup::push_back(Squadron* squadron)
{
    m_squadrons.push_back_no_find(squadron);
    SquadronList joined;
    joined.push_back_no_find(squadron);
    m_current->ReIssue(joined);
}

// Each squadron goes through push_back and so gets its orders from this group's current state. The
// other group's list is left as it is, and it must be a different group, since push_back grows the
// list of this one during the walk.
void CpuSquadGroup::merge(CpuSquadGroup& other)
{
    for (Squadron* squadron : other.m_squadrons)
        push_back(squadron);
}

// True for an empty group. The states use it to wait until a trip through a hyperspace gate is
// over for the whole group.
bool CpuSquadGroup::AreAllAwake() const
{
    return std::none_of(m_squadrons.begin(), m_squadrons.end(), [](const Squadron* s) { return s->m_sleeping; });
}

// One squadron with such a command is enough; an empty group gives false.
bool CpuSquadGroup::IsAnySquadronInState(int32_t commandType) const
{
    return std::any_of(m_squadrons.begin(), m_squadrons.end(),
                       [commandType](const Squadron* s) { return s->tryToGetCommand(commandType) != nullptr; });
}

// Enter runs even when the requested state is already the current one, so a repeated request
// starts it again. An unknown number leaves the current state untouched.
void CpuSquadGroup::SendOrderRequest(int32_t state)
{
    switch (state) {
    case SS_Idle: m_idle.Enter(); m_current = &m_idle; break;
    case SS_Attack: m_attack.Enter(); m_current = &m_attack; break;
    case SS_Defend: m_defend.Enter(); m_current = &m_defend; break;
    case SS_Scout: m_scout.Enter(); m_current = &m_scout; break;
    case SS_OneShot: m_oneShot.Enter(); m_current = &m_oneShot; break;
    default: break;
    }
}

void CpuSquadGroup::Update()
{
    // Falling back to idle does not call its Enter, so idle carries on with the sub-state it last
    // had.
    if (!m_current->Update())
        m_current = &m_idle;
}

// Idle ----------------------------------------------------------------------------------------------

bool IdleState::HandleTacticalCombat()
{
    // Returns true while a threatened defend target is found for the group, which keeps Update
    // from sending it to a waiting place. Sub-state 3 means the attack has been ordered.
    CpuFleetCommand& command = fleet();
    if (command.UnderAttack()) {
        BaseTarget* threatened = command.FindClosestThreatenedDefendTarget(leadPosition(), 8000.0f);
        if (threatened != nullptr) {
            // The attack is repeated only after more than five seconds: ordered at 100, it is held
            // at 105 and sent again just after. The hold needs sub-state 3, so a fresh threat is
            // answered at once.
            if (m_subState == 3 && now() - m_lastThreatCheck <= 5.0f)
                return true;
            CpuHelper::AttackEnemyAtDefendTarget(m_group, threatened, common(), common().levelOfDifficulty > 0,
                                                 threatened == command.GetMarineDefendTarget(), nullptr);
            m_subState = 3;
            m_lastThreatCheck = now();
            return true;
        }
    }
    m_lastThreatCheck = now();
    // The fight is over, so the group starts again from 0 and looks for its waiting place anew.
    if (m_subState == 3)
        m_subState = 0;
    return false;
}

// Keeps a combat group near the best defend position, which is asked for again on each update.
// Sub-state 0 sends the group there, 1 watches that it stays, and 4 waits for it to gather again.
// Every path returns true, so idle never ends by itself.
bool IdleState::Update()
{
    if (m_group.m_kind != CpuSquadGroup::Combat || m_group.m_squadrons.empty())
        return true;
    if (HandleTacticalCombat())
        return true;
    const vector3 p = leadPosition();
    vector3 wait;
    if (!fleet().GetBestDefendPosition(p, wait, 8000.0f))
        return true;
    m_waitPoint = wait;
    // FurthestToPos is compared with a squared length, while the sphere helpers take the plain
    // radius of 2500.
    constexpr float kGatherSq = 2500.0f * 2500.0f;
    if (m_subState == 1) {
        if (CpuHelper::FurthestToPos(m_group, wait) > kGatherSq) {
            SquadronList away;
            CpuHelper::GetSquadronsOutsideSphereOrInAttackState(m_group.m_squadrons, wait, 2500.0f, away);
            if (!away.empty())
                sendMoveOrder(m_group.m_squadrons, wait, p, player(), false, false);
            // Sub-state 4 sends no orders of its own, so the move just given is not repeated on
            // each update while the squadrons are still under way.
            m_subState = 4;
        }
        return true;
    }
    if (m_subState == 4) {
        if (!(CpuHelper::FurthestToPos(m_group, wait) > kGatherSq))
            m_subState = 1;
        return true;
    }
    if (m_subState == 0) {
        SquadronList away;
        CpuHelper::GetSquadronsOutsideSphere(m_group.m_squadrons, wait, 2500.0f, away);
        if (!away.empty())
            sendMoveOrder(m_group.m_squadrons, wait, p, player(), true, false);
        m_subState = 1;
    }
    return true;
}

// Defend --------------------------------------------------------------------------------------------

bool DefendState::ProcessHyperspace(const vector3& destination)
{
    // Tries to shorten a trip of 10000 or more, first with a hyperspace jump of the group and then
    // through a gate. True means an order went out and the caller should send no other move.
    const vector3 lead = leadPosition();
    if (DistSq(lead, destination) < 100000000.0f)
        return false;
    const int32_t units = ResourceUnits(common());
    if (Squadron* carrier = CpuHelper::CanGroupHyperspace_Special(m_group.m_squadrons, destination,
                                                                  static_cast<float>(units))) {
        // A squadron that already has the hyperspace command is not ordered again, so repeated
        // updates do not restart its jump.
        if (carrier->tryToGetCommand(COMMAND_Hyperspace) == nullptr) {
            sendHyperspaceOrder(m_group.m_squadrons, destination, FormationPos(*carrier), false, player(), true);
            return true;
        }
    }
    Squadron* gate = fleet().FindHyperspaceGateForPath(lead, destination, CpuHelper::MinSpeedOfGroup(m_group.m_squadrons));
    // The gate must leave more than 400 resource units over: with 1000 units a cost of 599 passes
    // and 600 does not.
    if (gate != nullptr && gate->getLeadShip() != nullptr &&
        CpuHelper::CostToUseHyperspaceGate(m_group.m_squadrons, *gate) < units - 400) {
        sendHyperspaceViaGateOrder(m_group.m_squadrons, gate->getLeadShip()->getEntID(), player());
        // Only the gate trip has a sub-state of its own; Update does nothing else until no
        // squadron has the gate command and all are awake.
        m_subState = 4;
        return true;
    }
    return false;
}

// Picks the best defend target again on each update, then either attacks the enemy there or waits
// close to it. Sub-state 0 means a place is still to be taken, 2 that the group was sent to it, 3
// that it attacks and 4 that it travels through a gate.
bool DefendState::Update()
{
    if (m_group.m_squadrons.empty())
        return true;
    CpuFleetCommand& command = fleet();
    if (m_subState == 4) {
        if (m_group.IsAnySquadronInState(COMMAND_HyperspaceViaGate) || !m_group.AreAllAwake())
            return true;
        m_subState = 0;
    }
    if (m_targetId != 0) {
        const BaseTarget* held = command.RetrieveDefendTarget(m_targetId);
        // A threat of 5 or less only resets the plan; it does not stop the defence. With a threat
        // of 4 the target is dropped here, but if FindBest returns it again, 4 is still above the
        // 2 needed below and it is attacked.
        if (held == nullptr || CounterThreat(held->m_enemyValue) <= 5) {
            m_subState = 0;
            m_targetId = 0;
        }
    }
    const Squadron* lead = m_group.getLeadSquadron();
    const vector3 from = lead->getLeadShip() != nullptr ? lead->getLeadShip()->getPosition() : leadPosition();
    BaseTarget* target = command.GetDefendTargetList().FindBest(BestDefendScore(from, m_group.m_squadrons, common()));
    if (target == nullptr)
        return true;
    m_targetId = target->m_id;
    if (CounterThreat(target->m_enemyValue) > 2) {
        if (ProcessHyperspace(target->getPosition()))
            return true;
        // Update may run far more often than this, so the attack order is spaced by more than five
        // seconds to let the squadrons act on the last one.
        if (now() - m_lastAttackOrder > 5.0f) {
            CpuHelper::AttackEnemyAtDefendTarget(m_group, target, common(), common().levelOfDifficulty > 0,
                                                 target == command.GetMarineDefendTarget(), nullptr);
            m_lastAttackOrder = now();
        }
        m_subState = 3;
        return true;
    }
    if (m_subState == 3) {
        m_subState = 0;
        // Restarting the timer also delays the next attack order by about five seconds if the
        // threat rises again straight away.
        m_lastAttackOrder = now();
    }
    if (m_subState != 0)
        return true;
    vector3 wait;
    if (!command.GetBestDefendPosition(target->getPosition(), wait, 6000.0f))
        return true;
    // Squadrons still in an attack count as away even inside the 2500 radius, so they are called
    // back from the chase.
    SquadronList away;
    CpuHelper::GetSquadronsOutsideSphereOrInAttackState(m_group.m_squadrons, wait, 2500.0f, away);
    // After a jump order the sub-state is not set to 2, so the next update checks again whether
    // anyone is still away.
    if (!away.empty() && ProcessHyperspace(wait))
        return true;
    if (!away.empty())
        sendMoveOrder(away, wait, leadPosition(), player(), true, false);
    m_subState = 2;
    return true;
}

// Sends newcomers to the waiting place only if the group has already been sent there. In sub-state
// 0 and in 3 Update gives orders covering them soon anyway, so nothing is sent here.
void DefendState::ReIssue(SquadronList& list)
{
    const BaseTarget* target = fleet().RetrieveDefendTarget(m_targetId);
    if (target == nullptr) {
        m_targetId = 0;
        return;
    }
    if (m_subState != 1 && m_subState != 2)
        return;
    vector3 wait;
    if (fleet().GetBestDefendPosition(target->getPosition(), wait, 6000.0f))
        sendMoveOrder(list, wait, leadPosition(), OwnerIndex(list.empty() ? nullptr : list[0]), true, false);
}

// Scout ---------------------------------------------------------------------------------------------

bool ScoutState::HandleUnderAttack(const Squadron& scout)
{
    // Sends the group away from the enemies in its blob and returns true if it did. The blob is
    // looked up by the group's lead squadron.
    const Ship* ship = scout.getLeadShip();
    const CpuBlob* blob = common().blobManager != nullptr ? common().blobManager->FindBlob(m_group.getLeadSquadron()) : nullptr;
    if (ship == nullptr || blob == nullptr || blob->m_enemies.empty())
        return false;
    const vector3 s = ship->getPosition();
    // A scout under fire skips this test. Otherwise the enemies of the blob must add up to a
    // threat of at least 3, and those within 2800 must reach 3 by themselves, so a weak or distant
    // enemy does not drive it off.
    if (!scout.isBeingAttacked()) {
        CounterValue all, near;
        for (const Squadron* enemy : blob->m_enemies) {
            CalcSquadronValue(*enemy, all);
            if (DistSq(FormationPos(*enemy), s) < 7840000.0f)
                CalcSquadronValue(*enemy, near);
        }
        if (CounterThreat(all) < 3 || CounterThreat(near) < 3)
            return false;
    }
    float nearest = std::numeric_limits<float>::max();
    vector3 sum = vector3::zero;
    for (const Squadron* enemy : blob->m_enemies) {
        const vector3 at = FormationPos(*enemy);
        nearest = std::min(nearest, (at - s).length());
        sum = sum + at;
    }
    if (nearest >= 2800.0f)
        return false;
    // The division cannot be by zero, since an empty enemy list has already returned above.
    const vector3 average = sum / static_cast<float>(blob->m_enemies.size());
    vector3 v = average - s;
    const float length = v.length();
    // If the scout stands exactly at the average there is no direction to flee from, so a fixed
    // axis is used instead of dividing by zero.
    v = length > 0.0f ? v / length : vector3(0, 0, 1);
    const vector3 u(v.z, 0.0f, -v.x);
    const float r1 = Draw();
    // The point lies 5000 away from the enemies' average and up to 4000 to either side. With the
    // enemies along +z, v is (0, 0, 1) and u is (1, 0, 0); a draw of 0.75 gives 2000, so the scout
    // heads for s + (2000, 0, -5000).
    vector3 flee = s - 5000.0f * v + u * (r1 * 8000.0f - 4000.0f);
    if (universe != nullptr && CpuClipToInnerBounds(*universe, flee)) {
        vector3 wait;
        if (fleet().FindGoodIdleScoutPosition(s, wait))
            flee = wait;
    }
    const float r2 = Draw();
    // The height is shifted by up to 4000 either way after the bounds step, so it applies to the
    // replacement point as well.
    flee.y += r2 * 8000.0f - 4000.0f;
    m_fleePoint = flee;
    sendMoveOrder(m_group.m_squadrons, flee, s, player(), false, false);
    m_subState = 3;
    return true;
}

// Sub-state 0 chooses a destination and sets off, 1 travels, 2 holds in front of a strong enemy
// and 3 flees. It returns false, ending the scouting, when there is no lead ship or when the lead
// goes idle before it arrives.
bool ScoutState::Update()
{
    const Squadron* lead = m_group.getLeadSquadron();
    const Ship* ship = lead != nullptr ? lead->getLeadShip() : nullptr;
    if (ship == nullptr)
        return false;
    const vector3 p = leadPosition();
    const vector3 s = ship->getPosition();
    const CpuBlob* blob = common().blobManager != nullptr ? common().blobManager->FindBlob(lead) : nullptr;
    const int32_t threat = blob != nullptr && !blob->m_enemies.empty() ? CounterThreat(blob->m_enemyCounter) : 0;
    const bool enemies = blob != nullptr && !blob->m_enemies.empty();
    switch (m_subState) {
    case 0: {
        if (lead->getTactics() != 2)
            sendSetTactics(m_group.m_squadrons, 2, player());
        // An idle scouting position leaves m_targetId at 0, so a real scout target is asked for
        // again the next time this sub-state runs.
        if (m_targetId == 0) {
            BaseTarget* target = fleet().GetNextScoutTarget(m_group);
            if (target != nullptr) {
                const vector3 q = target->getPosition();
                vector3 d = q - p;
                const float length = d.length();
                d = length > 0.0f ? d / length : vector3(0, 0, 1);
                const vector3 u(d.z, 0.0f, -d.x);
                const float r1 = Draw();
                const float r2 = Draw();
                m_destination = q + u * (r1 * 8000.0f - 4000.0f);
                // The height goes fully up or fully down, never in between: a draw of 0.3 gives
                // 30, not above 50, and so -4000.
                m_destination.y += r2 * 100.0f > 50.0f ? 4000.0f : -4000.0f;
                m_targetId = target->m_id;
            } else if (!fleet().FindGoodIdleScoutPosition(p, m_destination)) {
                return true;
            }
        }
        sendMoveOrder(m_group.m_squadrons, m_destination, p, player(), false, false);
        m_subState = 1;
        return true;
    }
    case 1:
        if (HandleUnderAttack(*lead))
            return true;
        // Stopping needs a threat of 11 or more, while going on again in sub-state 2 needs 9 or
        // less. At 10 the scout keeps doing what it was doing, so a threat hovering there does not
        // make it halt and start by turns.
        if (!enemies || threat < 11) {
            // Arrival means within 1500 of the destination. Clearing the target makes sub-state 0
            // ask for the next one.
            if (DistSq(s, m_destination) < 2250000.0f) {
                sendHaltOrder(m_group.m_squadrons, player(), false);
                m_subState = 0;
                m_targetId = 0;
            } else {
                const Command* active = lead->getActiveCommand();
                if (active != nullptr && active->getCommandType() == COMMAND_Idle)
                    return false;
            }
        } else {
            sendHaltOrder(m_group.m_squadrons, player(), false);
            m_subState = 2;
        }
        return true;
    case 2:
        if (HandleUnderAttack(*lead))
            return true;
        if (!enemies || threat <= 9) {
            sendMoveOrder(m_group.m_squadrons, m_destination, p, player(), false, false);
            m_subState = 1;
        }
        return true;
    case 3:
        // Within 1000 of the flee point the scout either flees once more, if still attacked, or
        // halts and chooses a new target. The result of the call is not used: when no flight is
        // ordered it stays in sub-state 3 and tests again.
        if (DistSq(s, m_fleePoint) < 1000000.0f) {
            if (lead->isBeingAttacked()) {
                HandleUnderAttack(*lead);
            } else {
                sendHaltOrder(m_group.m_squadrons, player(), false);
                m_targetId = 0;
                m_subState = 0;
            }
        }
        return true;
    default:
        return true;
    }
}

// OneShot -------------------------------------------------------------------------------------------

bool OneShotState::Update()
{
    // Makes one move to a random spot near the best defend position and then does nothing more,
    // though the group stays in this state. Sub-state 1 means done; a lead that cannot take a move
    // order counts as done too, while a missing defend position is retried on the next update.
    if (m_subState == 1)
        return true;
    const Squadron* lead = m_group.getLeadSquadron();
    if (lead == nullptr || !lead->canExecuteOrder(OrderType::Move)) {
        m_subState = 1;
        return true;
    }
    vector3 wait;
    if (!fleet().GetBestDefendPosition(leadPosition(), wait, 4000.0f))
        return true;
    // The first draw moves the height and the second the x axis, each by up to 1500 either way.
    // Swapping the draws would give other points for the same random stream.
    const float r1 = Draw();
    const float r2 = Draw();
    wait.x += r2 * 3000.0f - 1500.0f;
    wait.y += r1 * 3000.0f - 1500.0f;
    m_destination = wait;
    sendMoveOrder(m_group.m_squadrons, wait, leadPosition(), player(), false, false);
    m_subState = 1;
    return true;
}

// Attack --------------------------------------------------------------------------------------------

void AttackState::CalcSelectionListValue(const Selection& ships, CounterValue& out)
{
    // A squadron is counted when its lead ship is met, so one with several ships in the selection
    // is not added several times. If its lead is not selected it adds nothing.
    for (uint32_t i = 0; i < ships.count(); ++i) {
        const auto* ship = dynamic_cast<const Ship*>(ships[i]);
        const Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
        if (squadron != nullptr && squadron->getLeadShip() == ship)
            CalcSquadronValue(*squadron, out);
    }
}

// The target is kept as an id and looked up at each use, so callers must be ready for null once it
// has gone.
BaseTarget* AttackState::target() const { return fleet().RetrieveAttackTarget(m_attackTargetId); }

// Keeps m_attackTargetId; with sub-state 0 the next planning asks the fleet command for a target
// again.
void AttackState::Replan()
{
    m_subState = 0;
    m_rendezvousRetries = 0;
}

namespace {

// The cast drops the fraction towards zero: 7 scaled by 0.9 is 6.3 and becomes 6.
int32_t Scaled(int32_t value, float factor) { return static_cast<int32_t>(static_cast<float>(value) * factor); }

vector3 TargetPos(const BaseTarget& target)
{
    const Squadron* squadron = target.firstSquadron();
    return squadron != nullptr ? FormationPos(*squadron) : target.getPosition();
}

}  // namespace

bool AttackState::ShouldGroupAttack(BaseTarget* goal)
{
    // Refuses only when the threat outweighs the friendly value and the group is also smaller than
    // cp_forceAttackGroupSize. m_attackTargetId must be set beforehand, since the friendly value
    // is asked for by that id.
    CounterValue threat, friendly;
    fleet().CalcThreatToTarget(leadPosition(), TargetPos(*goal), threat);
    fleet().FriendlyValueToAttackTarget(m_attackTargetId, friendly);
    // A retreating group counts only nine tenths of its strength, so it does not turn round at the
    // first small gain. With a modifier of 1, a threat of 95 against 100 gives -5 and an attack,
    // but in sub-state 5 it is 95 against 90, giving 5.
    const int32_t ours = m_subState == 5 ? Scaled(CpuHelper::Strike(friendly, threat), 0.9f) : CpuHelper::Strike(friendly, threat);
    m_attackBalance = Scaled(CpuHelper::Strike(threat, friendly), fleet().cp_initThreatModifier) - ours;
    return !(m_attackBalance > 0 && m_group.m_squadrons.size() < fleet().cp_forceAttackGroupSize);
}

void AttackState::CalcRetreatPos(bool safe)
{
    const Squadron* first = m_group.getLeadSquadron();
    vector3 from = m_group.m_position;
    if (first != nullptr && first->getLeadShip() != nullptr)
        from = first->getLeadShip()->getPosition();
    vector3 point;
    // If no position is found, the earlier m_retreatPoint stays in force.
    if (safe ? fleet().GetSafeRetreatPos(from, point) : fleet().GetBestDefendPosition(from, point, 6000.0f))
        m_retreatPoint = point;
}

void AttackState::RetreatBackToSafeSpot(bool safe)
{
    CalcRetreatPos(safe);
    // Once the whole group is within 2500 of the point the retreat is over. Otherwise the move is
    // sent only on entering sub-state 5, not on each later call.
    if (CpuHelper::FurthestToPos(m_group, m_retreatPoint) < 6250000.0f) {
        m_subState = 0;
    } else if (m_subState != 5) {
        SquadronList away;
        CpuHelper::GetSquadronsOutsideSphere(m_group.m_squadrons, m_retreatPoint, 2500.0f, away);
        if (!away.empty())
            sendMoveOrder(away, m_retreatPoint, FormationPos(*away[0]), player(), false, false);
        m_subState = 5;
    }
    // The target is given up here and in the fleet command alike, so callers must not go on using
    // the target id after this call.
    fleet().ClearAttackTarget();
    m_attackTargetId = 0;
}

// Follows the same distance and cost limits as the defend state. A direct jump leaves the
// sub-state alone, while a gate trip sets 6, which Update waits out.
bool AttackState::ProcessHyperspace(const vector3& destination)
{
    const vector3 lead = leadPosition();
    if (DistSq(lead, destination) < 100000000.0f)
        return false;
    const float speed = CpuHelper::MinSpeedOfGroup(m_group.m_squadrons);
    const int32_t units = ResourceUnits(common());
    if (Squadron* carrier = CpuHelper::CanGroupHyperspace_Special(m_group.m_squadrons, destination,
                                                                  static_cast<float>(units))) {
        sendHyperspaceOrder(m_group.m_squadrons, destination, FormationPos(*carrier), false, player(), true);
        return true;
    }
    Squadron* gate = fleet().FindHyperspaceGateForPath(lead, destination, speed);
    if (gate == nullptr || gate->getLeadShip() == nullptr ||
        !(CpuHelper::CostToUseHyperspaceGate(m_group.m_squadrons, *gate) < units - 400))
        return false;
    sendHyperspaceViaGateOrder(m_group.m_squadrons, gate->getLeadShip()->getEntID(), player());
    m_subState = 6;
    return true;
}

// Plans the way to the current attack target from sub-state 0 or 5. It ends in 1 with a rendezvous
// point, in 2 when close enough, or in 6 when taking a gate. False means no plan was made: there
// is no usable target or the strength is lacking.
bool AttackState::SubState_Init()
{
    CpuFleetCommand& command = fleet();
    BaseTarget* goal = command.GetCurrentAttackTarget(m_group);
    if (goal == nullptr || goal->firstSquadron() == nullptr)
        return false;
    m_attackTargetId = goal->m_id;
    vector3 to = TargetPos(*goal);
    if (!ShouldGroupAttack(goal)) {
        RetreatBackToSafeSpot(false);
        return false;
    }
    if (m_subState == 5) {
        // A retreating group also compares its own value alone with the enemy's. If too weak and
        // too small, it turns back only when MinETAToTarget is no longer than its own travel time,
        // so that it does not arrive ahead of help.
        CounterValue enemy = goal->m_enemyValue;
        if (CpuHelper::Strike(m_group.m_value, enemy) < Scaled(CpuHelper::Strike(enemy, m_group.m_value), command.cp_initThreatModifier) &&
            m_group.m_squadrons.size() < command.cp_forceAttackGroupSize &&
            !(command.MinETAToTarget(m_attackTargetId, m_group) <= CpuHelper::CalcETA(m_group.m_squadrons, to)))
            return false;
    }
    const int32_t units = ResourceUnits(common());
    const float speed = CpuHelper::MinSpeedOfGroup(m_group.m_squadrons);
    const vector3 lead = leadPosition();
    if (Squadron* carrier = CpuHelper::CanGroupHyperspace_Special(m_group.m_squadrons, to, static_cast<float>(units))) {
        const vector3 d = to - lead;
        const float length = d.length();
        // The jump ends 3000 short of the target: from 0 to a target 20000 away it comes out at
        // 17000. Zero length gets a fixed offset to avoid dividing by zero.
        const vector3 jump = length != 0.0f ? to - 3000.0f * d / length : to - vector3(0, 0, 3000);
        sendHyperspaceOrder(m_group.m_squadrons, jump, FormationPos(*carrier), false, player(), true);
        m_rendezvous = jump;
        m_subState = 1;
        return true;
    }
    Squadron* gate = command.FindHyperspaceGateForPath(lead, to, speed);
    if (gate != nullptr && !(gate->getLeadShip() != nullptr &&
                             CpuHelper::CostToUseHyperspaceGate(m_group.m_squadrons, *gate) < units - 400))
        gate = nullptr;
    // From here on the distance and the rendezvous refer to the gate, not to the target.
    if (gate != nullptr)
        to = FormationPos(*gate);
    const float h = (to - lead).length();
    if (h < 9500.0f) {
        if (gate != nullptr) {
            sendHyperspaceViaGateOrder(m_group.m_squadrons, gate->getLeadShip()->getEntID(), player());
            m_subState = 6;
        } else {
            m_subState = 2;
        }
        return true;
    }
    // A leg is at most 3000 long and stops no closer than 9000: at 20000 the step is 3000, at
    // 10000 it is 1000. Stopping at 9000 puts the group below the 9500 limit, so the next check
    // finds it close enough.
    const float f = std::min((h - 9000.0f) / h, 3000.0f / h);
    m_rendezvous = lead + (to - lead) * f;
    sendMoveOrder(m_group.m_squadrons, m_rendezvous, lead, player(), true, false);
    m_subState = 1;
    return true;
}

void AttackState::SubState_MovingToRendezVous()
{
    BaseTarget* goal = target();
    if (goal == nullptr || goal->firstSquadron() == nullptr) {
        m_attackTargetId = 0;
        Replan();
        return;
    }
    const Squadron& first = *goal->firstSquadron();
    constexpr float kGatherSq = 1800.0f * 1800.0f;
    // The check begins when the nearest squadron is within 800 of the point. If the target is
    // still more than 9500 from there, another leg is planned once the group has gathered within
    // 1800; during an attack move the gathering is required, otherwise it is enough that nobody is
    // moving any more.
    if (CpuHelper::ClosestToPos(m_group, m_rendezvous) < 640000.0f) {
        const float far = CpuHelper::FurthestToPos(m_group, m_rendezvous);
        if (DistSq(m_rendezvous, FormationPos(first)) > 90250000.0f) {
            if (m_group.IsAnySquadronInState(COMMAND_AttackMove)) {
                if (far < kGatherSq) {
                    Replan();
                    return;
                }
            } else if (far < kGatherSq || !m_group.IsAnySquadronInState(COMMAND_Move)) {
                Replan();
                return;
            }
        } else {
            m_subState = 2;
            m_rendezvousRetries = 0;
        }
    }
    if (!m_group.IsAnySquadronInState(COMMAND_Idle)) {
        m_idleWaitStart = 0.0f;
        return;
    }
    // Zero stands for a timer that is not running. A squadron must be found idle for more than
    // three seconds before stragglers are looked for, so a short pause between orders is not taken
    // for a stop.
    if (m_idleWaitStart == 0.0f)
        m_idleWaitStart = now();
    if (!(now() - m_idleWaitStart > 3.0f))
        return;
    const bool straggler = std::any_of(m_group.m_squadrons.begin(), m_group.m_squadrons.end(), [&](const Squadron* s) {
        return s->tryToGetCommand(COMMAND_Idle) != nullptr && !(DistSq(FormationPos(*s), m_rendezvous) < kGatherSq);
    });
    if (straggler) {
        // The move is sent again at most twice; the third time the whole approach is planned anew,
        // so an unreachable point cannot hold the group for good.
        if (m_rendezvousRetries > 1) {
            Replan();
            return;
        }
        const Squadron* lead = m_group.getLeadSquadron();
        const Ship* ship = lead->getLeadShip();
        const vector3 heading = ship != nullptr ? ship->getPosition() : m_group.m_position;
        sendMoveOrder(m_group.m_squadrons, m_rendezvous, heading, OwnerIndex(lead), true, false);
        ++m_rendezvousRetries;
    }
    m_idleWaitStart = 0.0f;
}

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
    CounterValue ready, threat;
    command.FriendlyValueReadyToEngageAttackTarget(m_attackTargetId, ready);
    command.CalcThreatToTarget(lead, q, threat);
    const float modifier = command.cp_initThreatModifier;
    // Only the strength already in place counts at first. If that is too little but the groups
    // still coming would be enough, the group stays in sub-state 2 and waits; if even they are too
    // weak, it retreats.
    if (CpuTooWeakToEngage(ready, threat, modifier) && m_group.m_squadrons.size() < command.cp_forceAttackGroupSize) {
        CounterValue coming;
        command.FriendlyValueToAttackTarget(m_attackTargetId, coming);
        if (CpuTooWeakToEngage(coming, threat, modifier))
            RetreatBackToSafeSpot(true);
        return;
    }
    // A formation is ordered only when no squadron is fighting, so that a running fight is not
    // broken up, and only with an advantage over the target. A negative draw means no formation.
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

bool AttackState::HandleTacticalCombat()
{
    // m_inCombat still holds the result of the previous call here, so a running fight gets new
    // attack orders only every five seconds.
    if (m_inCombat && now() - m_actionTime < 5.0f)
        return true;
    m_actionTime = now();
    m_lastEnemies.clear();
    if (CpuHelper::AttackAllNearby(m_group, common(), common().levelOfDifficulty > 0, &m_lastEnemies))
        return true;
    // Nothing nearby was attacked, so the interrupted plan is taken up again: squadrons that
    // strayed in a fight go back to the rendezvous, and in sub-state 3 the move to the target is
    // repeated.
    if (m_subState == 1 || m_subState == 2) {
        if (m_inCombat || m_group.IsAnySquadronInState(COMMAND_Attack)) {
            SquadronList away;
            CpuHelper::GetSquadronsOutsideSphereOrInAttackState(m_group.m_squadrons, m_rendezvous, 1800.0f, away);
            if (!away.empty())
                sendMoveOrder(away, m_rendezvous, FormationPos(*away[0]), OwnerIndex(away[0]), false, false);
        }
        return false;
    }
    if (m_subState == 3) {
        if (BaseTarget* goal = target())
            sendMoveOrder(m_group.m_squadrons, TargetPos(*goal), leadPosition(), player(), true, false);
        else {
            m_attackTargetId = 0;
            m_subState = 0;
        }
    }
    return false;
}

bool AttackState::HandleDefendDecision()
{
    CpuFleetCommand& command = fleet();
    // The defence ends when its target is gone or no threat is left there, and the group plans its
    // attack anew.
    if (m_subState == 4) {
        const BaseTarget* held = command.RetrieveDefendTarget(m_defendTargetId);
        if (held == nullptr || CounterThreat(held->m_enemyValue) == 0) {
            m_subState = 0;
            m_defendTargetId = 0;
        }
    }
    if (!command.UnderAttack())
        return false;
    BaseTarget* defend = command.FindBestDefendTargetForAttackers(m_group);
    if (defend == nullptr)
        return false;
    // False here does not end the defence: sub-state 4 also makes Update skip the combat and
    // planning steps, so the last order runs on undisturbed.
    if (m_subState == 4 && now() - m_actionTime <= 5.0f)
        return false;
    if (ProcessHyperspace(defend->getPosition()))
        return true;
    m_lastEnemies.clear();
    if (CpuHelper::AttackEnemyAtDefendTarget(m_group, defend, common(), common().levelOfDifficulty > 0,
                                             defend == command.GetMarineDefendTarget(), &m_lastEnemies)) {
        m_subState = 4;
        m_defendTargetId = defend->m_id;
        m_actionTime = now();
        return true;
    }
    // No attack was ordered, so any defence is dropped and the caller goes on with the attack
    // plan.
    m_subState = 0;
    m_defendTargetId = 0;
    return false;
}

bool AttackState::CheckToSeeIfGroupShouldFlee()
{
    // A group that has reached the forced attack size never flees by this rule.
    if (m_group.m_squadrons.size() >= fleet().cp_forceAttackGroupSize || common().blobManager == nullptr)
        return false;
    SquadronList members, enemies;
    common().blobManager->GetShipsInBlobs(m_group.m_squadrons, members, enemies);
    Selection seen;
    CpuHelper::GetVisibleSelection(player(), m_group.m_position, enemies, seen, std::numeric_limits<float>::max(),
                                   49000000.0f);
    if (seen.count() == 0)
        return false;
    CounterValue enemy, friendly;
    CalcSelectionListValue(seen, enemy);
    for (const Squadron* member : members)
        CalcSquadronValue(*member, friendly);
    // Flight needs less than half the enemy's strength and a slowest member faster than the
    // enemies' average, since running from quicker ships gains nothing. Against 100 the limit is
    // 50: a strength of 49 flees and 50 stays.
    if (CpuHelper::Strike(friendly, enemy) < Scaled(CpuHelper::Strike(enemy, friendly), 0.5f) &&
        CpuHelper::MinSpeedOfGroup(members) > CpuHelper::AvgSpeedOfGroup(enemies)) {
        RetreatBackToSafeSpot(true);
        return true;
    }
    return false;
}

// The order of the steps is their priority: a gate trip is finished first, then come defence,
// flight, nearby combat and only then the attack plan. Sub-state 0 plans, 1 goes to the
// rendezvous, 2 is ready, 3 attacks, 4 defends, 5 retreats and 6 uses a gate.
bool AttackState::Update()
{
    bool planNow = false;
    if (m_subState == 6) {
        if (m_group.IsAnySquadronInState(COMMAND_HyperspaceViaGate) || !m_group.AreAllAwake())
            return true;
        m_subState = 0;
        planNow = true;
    }
    if (!planNow && m_subState >= 1 && m_subState <= 3) {
        const BaseTarget* goal = target();
        if (goal == nullptr || goal->firstSquadron() == nullptr || CounterThreat(goal->m_enemyValue) == 0) {
            m_subState = 0;
            m_attackTargetId = 0;
        }
    }
    if (HandleDefendDecision())
        return true;
    if (m_subState != 5 && common().levelOfDifficulty > 0 && CpuHelper::AnyUnderAttack(m_group) != nullptr &&
        CheckToSeeIfGroupShouldFlee())
        return true;
    // A defending or retreating group is left out, so that enemies it passes do not draw it away
    // from its task.
    if (m_subState != 4 && m_subState != 5) {
        if (m_group.IsAnySquadronInState(COMMAND_Attack) || CpuHelper::CanSeeEnemy(m_group)) {
            m_inCombat = HandleTacticalCombat();
        } else {
            if (m_inCombat) {
                m_inCombat = false;
                // The fight may have carried the group far from its old route, so the plan starts
                // again from where it now is.
                m_subState = 0;
            }
            m_actionTime = now();
        }
        if (m_subState == 0) {
            // While a fight goes on planning is skipped and the sub-state stays 0. A plan that
            // finds the target already in reach goes straight on to the engagement in the same
            // update.
            if (!m_inCombat && !SubState_Init())
                return true;
            if (m_subState == 2)
                SubState_ReadyToEngage();
            return true;
        }
    }
    if (m_subState == 1)
        SubState_MovingToRendezVous();
    else if (m_subState == 5 && !SubState_Init())
        return true;
    if (m_subState == 2)
        SubState_ReadyToEngage();
    return true;
}

// Gives the joining squadrons the move that fits the present step. Sub-states 2, 4 and 6 send
// nothing.
void AttackState::ReIssue(SquadronList& list)
{
    if (list.empty())
        return;
    const uint32_t owner = OwnerIndex(list[0]);
    const vector3 heading = FormationPos(*list[0]);
    switch (m_subState) {
    case 0:
        if (m_inCombat) {
            // Puts the last action far in the past so that the five-second hold has run out: at
            // time 2 the difference is 102. The next update then orders the attack for the whole
            // group, newcomers included.
            m_actionTime = -100.0f;
            return;
        }
        {
            const Squadron* first = m_group.getLeadSquadron();
            const vector3 from = first != nullptr && first->getLeadShip() != nullptr ? first->getLeadShip()->getPosition()
                                                                                     : m_group.m_position;
            vector3 point;
            if (fleet().GetBestDefendPosition(from, point, 6000.0f))
                m_retreatPoint = point;
            sendMoveOrder(list, m_retreatPoint, heading, owner, true, false);
        }
        return;
    case 1: sendMoveOrder(list, m_rendezvous, heading, owner, true, false); return;
    case 3:
        if (BaseTarget* goal = target())
            sendMoveOrder(list, kCpuReIssueAtTargetPosition ? goal->getPosition() : TargetPos(*goal), heading, owner, true,
                          false);
        else
            m_attackTargetId = 0;
        return;
    case 5: sendMoveOrder(list, m_retreatPoint, heading, owner, false, false); return;
    default: return;
    }
}
