/*
 * Runs the computer player's fleet: it sorts squadrons into groups, keeps one list of targets to
 * defend and one of targets to attack, and scores both to decide where groups go. Squadron events
 * fill the lists and create groups. CleanupAndDataCollectionPhase drops what has died and
 * refreshes the threats, player totals, group values and gates, and Update and the target choices
 * then work from those figures. The current, previous and marine targets point into the lists, so
 * ForgetLostTargets has to follow a removal. The groups are owned through the raw pointers in
 * m_groups.
 */
#include "Source/Engine/CPUPlayer/CpuFleetCommand.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Source/Engine/CPUPlayer/CpuBlob.h"
#include "Source/Engine/CPUPlayer/CpuClassifier.h"
#include "Source/Engine/CPUPlayer/CpuCommon.h"
#include "Source/Engine/CPUPlayer/CpuHelper.h"
#include "Source/Engine/CPUPlayer/CpuSquadronFormation.h"
#include "Source/Engine/AbilityType.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/FormHyperspaceGateCommand.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

using CpuHelper::FormationPos;

namespace {

// The most negative float, since min() would be the smallest positive one. The scorers return it
// to turn a target down.
constexpr float kLowest = std::numeric_limits<float>::lowest();
constexpr int32_t kAbilityCloak = 5;
constexpr int32_t kAbilityDefenseField = 20;

using CpuHelper::DistSq;

// Without a classifier no squadron is of any class, so none becomes a target or gets a group.
bool IsOf(const CpuCommon& common, const Squadron* squadron, int32_t cls)
{
    return common.classifier != nullptr && common.classifier->isOfClass(squadron->getShipTypeId(), cls);
}

// Reads the ability from the ship type's data instead of asking the classifier; a squadron with no
// lead ship counts as not harvesting.
bool Harvests(const Squadron* squadron)
{
    const Ship* ship = squadron->getLeadShip();
    const ShipStatic* data = ship != nullptr ? ship->getShipStatic() : nullptr;
    return data != nullptr && data->abilities[AB_Harvest];
}

// What the friendly side's own ships leave of the enemy's counters (zero or below).
int32_t Countered(const CounterValue& e, const CounterValue& f)
{
    // Each class is capped at zero on its own, so spare counters in one do not make up for
    // another: counters of 5, 2 and 0 against ships worth 3, 6 and 1 give 0 - 4 - 1 = -5.
    return std::min(0, e.antiFighter - f.fighter) + std::min(0, e.antiCorvette - f.corvette) +
           std::min(0, e.antiFrigate - f.frigate);
}

// (T × p) / 2 with the halving an unsigned shift of the 32-bit product.
int32_t HalfProduct(int32_t t, int32_t p)
{
    // A product of zero or more is rounded down: 5 and 3 give 15, then 7.
    return static_cast<int32_t>(static_cast<uint32_t>(t * p) >> 1);
}

// Pays nothing up to a resource score of 6, then 15 for each point above it: 8 gives 30.
int32_t ResourceBonus(int32_t rs) { return std::max(0, 15 * rs - 90); }

}  // namespace

// Scores --------------------------------------------------------------------------------------------

namespace CpuHelper {

// A collector counts 1 and a drop-off 3, and a squadron of both classes counts 4. Four collectors
// and one drop-off make 7, which ResourceBonus turns into 15. With no classifier the score is 0.
int32_t GetResourceScore(const std::vector<Squadron*>& squadrons, const CpuClassifier* classifier)
{
    int32_t score = 0;
    for (const Squadron* squadron : squadrons) {
        if (classifier == nullptr)
            break;
        if (classifier->isOfClass(squadron->getShipTypeId(), CpuClassifier::eCollector))
            score += 1;
        if (classifier->isOfClass(squadron->getShipTypeId(), CpuClassifier::eDropOff))
            score += 3;
    }
    return score;
}

// Copies the pointers into a vector so that both kinds of list are counted by the same rule.
int32_t GetResourceScore(const SquadronList& squadrons, const CpuClassifier* classifier)
{
    return GetResourceScore(std::vector<Squadron*>(squadrons.begin(), squadrons.end()), classifier);
}

}  // namespace CpuHelper

// Adds to out without clearing it. The group scorers pass their own squadrons as the excluded
// ones, so a group does not count itself as help that is already at the target.
void CounterValueSubSet(const std::vector<Squadron*>& squadrons, const SquadronList& excluded, CounterValue& out)
{
    for (const Squadron* squadron : squadrons) {
        if (!excluded.has(squadron))
            CalcSquadronValue(*squadron, out);
    }
}

// The advantage of the friendly side, less one point for each 250 of distance beyond 5000: a
// target 7500 away loses 10. It reads the values the target's last Analyze left.
float SafeDefendTargetScore::operator()(const BaseTarget& target) const
{
    const float d = std::sqrt(DistSq(position, target.getPosition()));
    return static_cast<float>(CounterAdvantage(target.m_friendlyValue, target.m_enemyValue)) -
           std::max(0.0f, (d - 5000.0f) / 250.0f);
}

namespace {

const std::vector<Squadron*>& AreaMembers(const BaseTarget& target)
{
    // The function returns a reference, so the empty fallback has to be static; a local vector
    // would be gone by the time the caller read it.
    static const std::vector<Squadron*> none;
    return target.m_area != nullptr ? target.m_area->m_members : none;
}

}  // namespace

// Works out the terms both group scores share. The friendly side is the target's area without the
// scoring group, so threat and countered show what is still open before this group arrives. The
// resource bonus counts the target's own squadrons here, while AttackTargetScore counts the
// enemies around the target.
GroupDefendScore::Weights GroupDefendScore::weigh(const BaseTarget& target) const
{
    Weights w;
    const CounterValue& e = target.m_enemyValue;
    CounterValueSubSet(AreaMembers(target), squadrons, w.friendly);
    w.threat = CpuHelper::Strike(e, w.friendly);
    w.countered = Countered(e, w.friendly);
    w.halfThreatPriority = HalfProduct(w.threat, target.m_priority);
    w.resourceBonus = ResourceBonus(CpuHelper::GetResourceScore(target.m_squadrons, common.classifier));
    w.distance = std::sqrt(DistSq(position, target.getPosition()));
    return w;
}

// The 10000 is the same for every target and does not change their order. Priority counts tenfold,
// and neutral strength already at the target lowers the score, as does distance.
float BestDefendScore::operator()(const BaseTarget& target) const
{
    const Weights w = weigh(target);
    // The first 7500 are free, then each full 250 costs a point: 10000 away costs 10. The cast
    // drops fractions.
    const int32_t far = std::max(0, static_cast<int32_t>((w.distance - 7500.0f) / 250.0f));
    return static_cast<float>(10000 + 10 * target.m_priority + w.halfThreatPriority + w.countered - w.friendly.neutral -
                              far + w.resourceBonus);
}

// Scores a target for a group that may be called away to defend it. It returns kLowest when there
// is no threat, when the group would arrive too late, or when the target is far and scores below
// zero.
float HighThreatAndPriorityScore::operator()(const BaseTarget& target) const
{
    if (CounterThreat(target.m_enemyValue) <= 0)
        return kLowest;
    const Weights w = weigh(target);
    // A speed of zero has to be caught before the division, which the order of the next test does.
    // At speed 100 a target 13000 away takes exactly 130 s and is still considered.
    const float v = CpuHelper::MinSpeedOfGroup(squadrons);
    // A group that cannot move (or is more than 130 s away) answers no call.
    if (!(v > 0.0f) || w.distance / v > 130.0f)
        return kLowest;
    // Distance weighs more than in BestDefendScore: each full 100 beyond 5000 costs a point, so
    // 8000 away costs 30.
    const int32_t s = 10 * target.m_priority - w.friendly.neutral + w.halfThreatPriority + w.countered +
                      w.resourceBonus - std::max(0, static_cast<int32_t>((w.distance - 5000.0f) / 100.0f));
    // A negative score rules out only targets beyond 6000; a nearer one keeps its score and stays
    // in the comparison.
    if (w.distance > 6000.0f && s < 0)
        return kLowest;
    return static_cast<float>(s);
}

// Construction --------------------------------------------------------------------------------------

CpuFleetCommand::CpuFleetCommand(CpuCommon& common) : m_common(common)
{
    // Without a Lua configuration nothing is bound and the cp_ values stay as they were
    // initialised.
    LuaConfig* L = common.lua;
    if (L == nullptr)
        return;
    using LuaBinding::Bind;
    using M = CpuFleetCommand;
    // The bindings call back into this object, so they are kept with it and dropped in the
    // destructor.
    auto keep = [this](const LuaBinding::Obj& obj) { m_bindings.push_back(obj); };
    keep(Bind(L, "AttackNow", "AttackNow()", this, &M::AttackNow));
    keep(Bind(L, "GetChosenEnemy", "GetChosenEnemy()", this, &M::GetChosenEnemy));
    keep(Bind(L, "HaveBeenAttacked", "HaveBeenAttacked()", this, &M::HaveBeenAttacked));
    keep(Bind(L, "LastTimeAttack", "LastTimeAttack()", this, &M::LastTimeAttack));
    keep(Bind(L, "UnderAttack", "UnderAttack()", this, &M::UnderAttack));
    keep(Bind(L, "UnderAttackValue", "UnderAttackValue()", this, &M::UnderAttackValue));
    keep(Bind(L, "UnderAttackThreat", "UnderAttackThreat()", this, &M::UnderAttackThreat));
    // The settings are handed over by address, so this object must not move while the
    // configuration uses them.
    L->AddFloat(&cp_groupMergeDistSq, "cp_groupMergeDistSq");
    L->AddFloat(&cp_dynamicMergeDistSq, "cp_dynamicMergeDistSq");
    L->AddFloat(&cp_attackPercent, "cp_attackPercent");
    L->AddFloat(&cp_initThreatModifier, "cp_initThreatModifier");
    L->AddInt(&cp_overrideChooseEnemy, "cp_overrideChooseEnemy");
    L->AddULong(&cp_minSquadGroupSize, "cp_minSquadGroupSize");
    L->AddULong(&cp_minSquadGroupValue, "cp_minSquadGroupValue");
    L->AddULong(&cp_forceAttackGroupSize, "cp_forceAttackGroupSize");
    L->AddULong(&cp_maxGroupSize, "cp_maxGroupSize");
    L->AddULong(&cp_maxGroupValue, "cp_maxGroupValue");
}

// Deletes the groups, which nothing else owns, then drops the bindings from last to first.
CpuFleetCommand::~CpuFleetCommand()
{
    for (CpuSquadGroup* group : m_groups)
        delete group;
    m_groups.clear();
    while (!m_bindings.empty())
        m_bindings.pop_back();
}

// Lua -----------------------------------------------------------------------------------------------

void CpuFleetCommand::AttackNow()
{
    // Requests do not stack: until Update has acted on the first, further calls change nothing and
    // leave no trace.
    if (m_attackNowFlag)
        return;
    m_common.aitrace("AttackNow called!");
    m_attackNowFlag = true;
}

// Whoever attacks at home comes before the enemy chosen for attack, but only while some defend
// target has an enemy advantage above zero. The result is -1 when neither is known.
int32_t CpuFleetCommand::GetChosenEnemy() const
{
    if (m_attacker != nullptr && m_underAttackThreat > 0)
        return m_attacker->m_playerIndex;
    return m_chosenEnemy != nullptr ? m_chosenEnemy->m_playerIndex : -1;
}

// Squadron events -----------------------------------------------------------------------------------

void CpuFleetCommand::IfDefendTargetThenAdd(Squadron* squadron)
{
    // The first match wins, so a squadron that is both mother ship and builder is entered once,
    // with the mother ship's priority.
    if (IsOf(m_common, squadron, CpuClassifier::eMotherShip))
        m_defendTargets.push_back(squadron, cp_motherShipDefPriority, 6000.0f, 0, 10.0f);
    else if (IsOf(m_common, squadron, CpuClassifier::eBuilder))
        m_defendTargets.push_back(squadron, cp_builderDefPriority, 6000.0f, 1, 10.0f);
    else if (IsOf(m_common, squadron, CpuClassifier::eRefinery))
        m_defendTargets.push_back(squadron, cp_refineryDefPriority, 6000.0f, 2, 10.0f);
}

void CpuFleetCommand::IfAttackTargetThenAdd(Squadron* squadron)
{
    // Being a builder is what admits the squadron; being a mother ship as well only raises its
    // priority from 15 to 20 and makes its type 0 instead of 1.
    if (IsOf(m_common, squadron, CpuClassifier::eBuilder))
        m_attackTargets.push_back(squadron, IsOf(m_common, squadron, CpuClassifier::eMotherShip) ? 20 : 15, 6000.0f,
                                  IsOf(m_common, squadron, CpuClassifier::eMotherShip) ? 0 : 1, 0.0f);
    else if (IsOf(m_common, squadron, CpuClassifier::eRefinery))
        m_attackTargets.push_back(squadron, 15, 6000.0f, 2, 0.0f);
}

// Harvesters get neither a group nor a defend target. A squadron still in hyperspace gets its
// group at once, but becomes a defend target only when HyperspaceSquadron reports the end of the
// jump.
void CpuFleetCommand::AddSquadron(Squadron* squadron)
{
    if (squadron == nullptr || Harvests(squadron))
        return;
    if (!squadron->isInHyperspace())
        IfDefendTargetThenAdd(squadron);
    AddSquadronToCpuGroupList(squadron, false);
}

// Clears each remembered target that its list no longer holds, as the pointer would otherwise
// outlive the target. The marine target belongs to the defend list, the other two to the attack
// list.
void CpuFleetCommand::ForgetLostTargets()
{
    if (m_marineTarget != nullptr && !m_defendTargets.exist(m_marineTarget))
        m_marineTarget = nullptr;
    if (m_currentTarget != nullptr && !m_attackTargets.exist(m_currentTarget))
        m_currentTarget = nullptr;
    if (m_previousTarget != nullptr && !m_attackTargets.exist(m_previousTarget))
        m_previousTarget = nullptr;
}

void CpuFleetCommand::RemoveSquadron(Squadron* squadron)
{
    if (squadron == nullptr)
        return;
    // A group may be left empty here. It stays in m_groups until the cleanup phase finds it no
    // longer alive, so code that walks the groups has to allow for a missing lead squadron.
    for (CpuSquadGroup* group : m_groups)
        group->m_squadrons.remove(squadron);
    m_defendTargets.remove(squadron);
    ForgetLostTargets();
}

// A jumping squadron is no defend target between the start and the end of its jump, but it keeps
// its place in its group.
void CpuFleetCommand::HyperspaceSquadron(Squadron* squadron, bool started)
{
    if (squadron == nullptr)
        return;
    if (!started) {
        IfDefendTargetThenAdd(squadron);
        return;
    }
    m_defendTargets.remove(squadron);
    ForgetLostTargets();
}

void CpuFleetCommand::AddEnemySquadron(Squadron* squadron)
{
    if (squadron != nullptr && !squadron->isInHyperspace())
        IfAttackTargetThenAdd(squadron);
}

// The target has to go before ForgetLostTargets runs, since that checks the remembered pointers
// against what is left in the list.
void CpuFleetCommand::RemoveAttackTarget(Squadron* squadron)
{
    if (squadron == nullptr)
        return;
    m_attackTargets.remove(squadron);
    ForgetLostTargets();
}

void CpuFleetCommand::RemoveAttackTarget(uint32_t id)
{
    m_attackTargets.remove(id);
    ForgetLostTargets();
}

// Returns the id of the new target, which the caller needs to remove it or change its radius. A
// null squadron gives 0, the same value that stands for no target when saving.
uint32_t CpuFleetCommand::AddDefendTarget(Squadron* squadron, int32_t priority, int32_t type)
{
    return squadron != nullptr ? m_defendTargets.push_back(squadron, priority, 6000.0f, type, 10.0f) : 0;
}

// A bare position is entered with 4000 where a squadron gets 6000.
uint32_t CpuFleetCommand::AddDefendTarget(const vector3& position, int32_t priority, int32_t type)
{
    return m_defendTargets.push_back(position, priority, 4000.0f, type, 10.0f);
}

uint32_t CpuFleetCommand::AddAttackTarget(Squadron* squadron, int32_t priority, int32_t type)
{
    return squadron != nullptr ? m_attackTargets.push_back(squadron, priority, 6000.0f, type, 0.0f) : 0;
}

void CpuFleetCommand::RemoveDefendTarget(uint32_t id)
{
    m_defendTargets.remove(id);
    ForgetLostTargets();
}

void CpuFleetCommand::SetDefendTargetRadius(uint32_t id, float radius)
{
    // An id that is no longer in the list is ignored, so callers may hold on to one after its
    // target has gone.
    if (BaseTarget* target = m_defendTargets.find(id))
        target->setRadius(radius);
}

// The target given up is remembered because RecalcGoalTarget favours it by 25 points. A second
// call in a row overwrites it with null.
void CpuFleetCommand::ClearAttackTarget()
{
    m_previousTarget = m_currentTarget;
    m_currentTarget = nullptr;
}

// The choice is made anew for the asking group at each call. The result lives in m_currentTarget,
// which all groups share, so it reflects whichever group asked last.
BaseTarget* CpuFleetCommand::GetCurrentAttackTarget(const CpuSquadGroup& group)
{
    RecalcGoalTarget(group);
    return m_currentTarget;
}

CounterValue CpuFleetCommand::GetPlayerCounterValue(int32_t player) const
{
    // The table covers players 0 to 7; any other index gives all zeros instead of reading past it.
    if (player < 0 || player >= 8)
        return CounterValue();
    return m_playerValues[player];
}

// Groups --------------------------------------------------------------------------------------------

void CpuFleetCommand::AddSquadronToCpuGroupList(Squadron* squadron, bool activated)
{
    // Refineries are guarded as defend targets but get no group to command.
    if (IsOf(m_common, squadron, CpuClassifier::eRefinery))
        return;
    CpuSquadGroup::GroupType kind = CpuSquadGroup::Combat;
    bool special = true;
    // The order decides for a squadron of several classes: a builder that is also a frigate gets a
    // builder group and never joins the fighting ones.
    if (IsOf(m_common, squadron, CpuClassifier::eBuilder))
        kind = CpuSquadGroup::Builder;
    else if (IsOf(m_common, squadron, CpuClassifier::eHyperspaceGate))
        kind = CpuSquadGroup::HyperspaceGate;
    else if (IsOf(m_common, squadron, CpuClassifier::eScout))
        kind = CpuSquadGroup::Scout;
    else if (IsOf(m_common, squadron, CpuClassifier::ePlatform))
        kind = CpuSquadGroup::Platform;
    else
        special = false;
    if (special) {
        if (squadron->getLeadShip() == nullptr)
            return;
        auto* group = new CpuSquadGroup(m_common, kind);
        // Special groups are active from the start, as they do not have to gather strength first.
        group->m_activated = true;
        group->push_back(squadron);
        m_groups.push_back(group);
        return;
    }
    // Only these four classes fight. A squadron of none of them is left without a group.
    if (!IsOf(m_common, squadron, CpuClassifier::eFighter) && !IsOf(m_common, squadron, CpuClassifier::eCorvette) &&
        !IsOf(m_common, squadron, CpuClassifier::eFrigate) && !IsOf(m_common, squadron, CpuClassifier::eCapital))
        return;
    auto* group = new CpuSquadGroup(m_common, CpuSquadGroup::Combat);
    // New squadrons arrive with false and wait until Update finds their group large or strong
    // enough. Squadrons split off by BreakGroupByDistance keep the state of the group they left.
    group->m_activated = activated;
    group->push_back(squadron);
    m_groups.push_back(group);
}

// Fills the gap with the last group, so the order changes and a loop must look at the same index
// again after a removal.
void CpuFleetCommand::RemoveGroupAt(size_t index)
{
    delete m_groups[index];
    m_groups[index] = m_groups.back();
    m_groups.pop_back();
}

// Returns the first group in list order that fits, not the nearest. A wanted state below zero
// accepts any state.
CpuSquadGroup* CpuFleetCommand::FindBestGroup(const CpuSquadGroup& group, float maxDistSq, int32_t wanted) const
{
    const Squadron* lead = group.getLeadSquadron();
    if (lead == nullptr || lead->m_sleeping || lead->getLeadShip() == nullptr)
        return nullptr;
    const vector3 from = FormationPos(*lead);
    const uint32_t size = static_cast<uint32_t>(group.m_squadrons.size());
    const uint32_t value = static_cast<uint32_t>(CounterThreat(group.m_value));
    for (CpuSquadGroup* other : m_groups) {
        if (other == &group || other->m_squadrons.empty() || other->m_kind != CpuSquadGroup::Combat)
            continue;
        // The limits apply to both groups together: with a maximum size of 10, a group of 6 can
        // join one of 4 but not one of 5.
        if (size + static_cast<uint32_t>(other->m_squadrons.size()) > cp_maxGroupSize ||
            value + static_cast<uint32_t>(CounterThreat(other->m_value)) > cp_maxGroupValue)
            continue;
        if (wanted >= 0 && other->stateType() != wanted)
            continue;
        const Squadron* otherLead = other->getLeadSquadron();
        if (otherLead->m_sleeping || otherLead->getLeadShip() == nullptr)
            continue;
        // MergeSingleSquadGroup refuses to move a group in these two sub-states, and here they
        // also keep a group from taking others in.
        if ((other->stateType() == SS_Attack && other->subState() == 6) ||
            (other->stateType() == SS_Defend && other->subState() == 4))
            continue;
        if (DistSq(FormationPos(*otherLead), from) < maxDistSq)
            return other;
    }
    return nullptr;
}

// Tries to hand the whole group over to another nearby. After true the group has been merged away
// and the caller has to remove it, as Update does; after false nothing has changed.
bool CpuFleetCommand::MergeSingleSquadGroup(CpuSquadGroup& group)
{
    const Squadron* lead = group.getLeadSquadron();
    if (!group.AreAllAwake() || lead == nullptr || group.m_kind != CpuSquadGroup::Combat)
        return false;
    const int32_t state = group.stateType();
    const int32_t sub = group.subState();
    // An idle group keeps -1 and may join a group in any state, while attackers and defenders join
    // only their own kind.
    int32_t wanted = -1;
    bool strict = false;
    if (state == SS_Attack) {
        if (sub == 6 || sub == 3)
            return false;
        wanted = SS_Attack;
        // Attack sub-states 0 and 5 may join any attacker in range. In the others the group must
        // also agree with the one found on target and progress, which is checked further down.
        strict = sub != 0 && sub != 5;
    } else if (state == SS_Defend) {
        if (sub == 4)
            return false;
        wanted = SS_Defend;
    } else if (state != SS_Idle) {
        return false;
    }
    CpuSquadGroup* found = FindBestGroup(group, cp_dynamicMergeDistSq, wanted);
    if (found == nullptr)
        return false;
    if (state == SS_Attack && strict) {
        const AttackState& mine = group.m_attack;
        const AttackState& theirs = found->m_attack;
        // Sub-state 4 mixes only with sub-state 4, and the attack target must be the same, so a
        // merge does not turn squadrons away from what they are doing.
        if (theirs.m_subState == 5 || ((mine.m_subState == 4) != (theirs.m_subState == 4)) ||
            mine.m_attackTargetId != theirs.m_attackTargetId)
            return false;
        // With both in sub-state 1, the group found must be at least as near the target. A group
        // 6000 away joins one 4000 away, but not the reverse, so squadrons are not pulled back.
        if (mine.m_subState == 1 && theirs.m_subState == 1) {
            const BaseTarget* target = RetrieveAttackTarget(mine.m_attackTargetId);
            const Squadron* foundLead = found->getLeadSquadron();
            if (target == nullptr ||
                DistSq(FormationPos(*foundLead), target->getPosition()) > DistSq(FormationPos(*lead), target->getPosition()))
                return false;
        }
    }
    found->merge(group);
    return true;
}

// Splits off stragglers and squadrons that can hardly move, so that they do not hold up the rest.
// Each one goes back through AddSquadronToCpuGroupList and starts a group of its own.
void CpuFleetCommand::BreakGroupByDistance(CpuSquadGroup& group)
{
    const Squadron* lead = group.getLeadSquadron();
    if (lead == nullptr)
        return;
    const vector3 p = FormationPos(*lead);
    // Collected first and taken out afterwards, because removing a squadron inside the loop would
    // disturb the list being walked.
    SquadronList removed;
    for (Squadron* squadron : group.m_squadrons) {
        const Ship* ship = squadron->getLeadShip();
        // The squared limit stands for a distance of 10000 from the lead squadron. The lead is at
        // distance zero, but can still be split off for being slower than 5.
        if (DistSq(FormationPos(*squadron), p) > 100000000.0f ||
            (ship != nullptr && ship->getMaxSpeedWithFormation() < 5.0f))
            removed.push_back_no_find(squadron);
    }
    for (Squadron* squadron : removed) {
        group.m_squadrons.remove(squadron);
        AddSquadronToCpuGroupList(squadron, group.m_activated);
    }
}

// Data collection -----------------------------------------------------------------------------------

void CpuFleetCommand::CleanupAndDataCollectionPhase()
{
    // The index moves on only when nothing was removed, since RemoveGroupAt puts another group
    // into the same slot.
    for (size_t i = 0; i < m_groups.size();) {
        if (!m_groups[i]->alive())
            RemoveGroupAt(i);
        else
            ++i;
    }
    // Dead targets go before anything is analysed, and the remembered pointers are checked
    // straight after.
    m_defendTargets.removedead();
    m_attackTargets.removedead();
    ForgetLostTargets();

    const Player* self = m_common.player;
    // These describe the present moment and start afresh each time, while m_haveBeenAttacked and
    // m_lastAttackTime last beyond one pass.
    m_underAttack = false;
    m_underAttackValue = 0;
    // Starts far below zero so that a negative advantage can still replace it. Without defend
    // targets it stays there, and GetChosenEnemy then ignores the attacker.
    m_underAttackThreat = -9999;
    m_attacker = nullptr;
    for (size_t i = 0; i < m_defendTargets.size(); ++i) {
        BaseTarget* target = m_defendTargets.at(i);
        target->Analyze(self);
        const int32_t t = CounterThreat(target->m_enemyValue);
        // A threat of 1 or 2 does not count as an attack; FindClosestThreatenedDefendTarget draws
        // the line at the same place.
        if (t >= 3) {
            m_underAttack = true;
            m_lastAttackTime = universe != nullptr ? universe->getTotalTime() : 0.0f;
        }
        // The value and the counters behind it come from the same target, the one under the
        // greatest threat.
        if (t > m_underAttackValue) {
            m_underAttackValue = t;
            m_threatAtHome = target->m_enemyValue;
        }
        if (target->m_advantage > m_underAttackThreat)
            m_underAttackThreat = target->m_advantage;
        // Each target with enemies around it overwrites the last, so the final one in the list
        // names the attacker.
        if (target->m_area != nullptr && !target->m_area->m_enemies.empty())
            m_attacker = target->m_area->m_enemies.front()->getPlayerOwner();
    }
    if (m_underAttack)
        m_haveBeenAttacked = true;
    for (size_t i = 0; i < m_attackTargets.size(); ++i)
        m_attackTargets.at(i)->Analyze(self);

    // The sums have to be cleared because CalcSquadronValue only adds. Players that are dead or
    // absent keep zeros.
    for (CounterValue& value : m_playerValues)
        value = CounterValue();
    for (uint32_t p = 0; universe != nullptr && p < universe->getPlayerCount() && p < 8; ++p) {
        const Player* player = universe->getPlayer(static_cast<int32_t>(p));
        if (player == nullptr || !player->m_playerAlive)
            continue;
        for (const Squadron* squadron : player->m_ownedSquadrons)
            CalcSquadronValue(*squadron, m_playerValues[p]);
    }

    // Merging, activation and the friendly value sums all read these group values, so they are
    // renewed before Update needs them.
    for (CpuSquadGroup* group : m_groups) {
        group->m_value = CounterValue();
        for (const Squadron* squadron : group->m_squadrons)
            CalcSquadronValue(*squadron, group->m_value);
        CpuHelper::AveragePos(group->m_squadrons, group->m_position);
    }

    // Rebuilt from the groups each time, so that FindHyperspaceGateForPath does not meet a gate
    // that has since been lost.
    m_gates.clear();
    for (const CpuSquadGroup* group : m_groups) {
        if (group->m_kind == CpuSquadGroup::HyperspaceGate && group->getLeadSquadron() != nullptr)
            m_gates.push_back(group->getLeadSquadron());
    }
}

// Military update -----------------------------------------------------------------------------------

// stand-in: none
void CpuFleetCommand::Update()
{
    StandIn::record("CpuFleetCommand::Update", static_cast<uint32_t>(m_common.playerIndex()));
    // Merging comes first, so the groups are judged for activation at their new size. A group that
    // was merged away is deleted and its slot looked at again.
    for (size_t i = 0; i < m_groups.size();) {
        if (MergeSingleSquadGroup(*m_groups[i]))
            RemoveGroupAt(i);
        else
            ++i;
    }

    for (CpuSquadGroup* group : m_groups) {
        // Either size or value is enough: one strong squadron can activate a group as well as many
        // weak ones. Nothing here deactivates a group again.
        if (group->AreAllAwake() && (group->m_squadrons.size() >= cp_minSquadGroupSize ||
                                     static_cast<uint32_t>(CounterThreat(group->m_value)) >= cp_minSquadGroupValue))
            group->m_activated = true;
    }
    // A sleeping squadron anywhere in the group keeps it from being given a new order.
    const auto convertible = [](const CpuSquadGroup* g) {
        return g->m_kind == CpuSquadGroup::Combat && g->m_activated && g->AreAllAwake();
    };
    if (m_attackNowFlag) {
        int32_t attacking = 0, others = 0;
        for (const CpuSquadGroup* group : m_groups) {
            if (group->m_kind != CpuSquadGroup::Combat || !group->m_activated)
                continue;
            (group->stateType() == SS_Attack ? attacking : others) += 1;
        }
        // The number of active combat groups that should stay out of the attack. With 8 others, 2
        // attacking and 60 percent wanted, keep is 40 * 10 / 100 = 4.
        const float keep = (100.0f - cp_attackPercent) * static_cast<float>(others + attacking) / 100.0f;
        // Groups still to be sent: 8 - 4 = 4 in that example. A fraction in keep is dropped, which
        // favours attack: 3 others at 50 percent keep 1.5, taken as 1, and send 2.
        int32_t k = others - static_cast<int32_t>(keep);
        // Idle groups go first, and defenders are called away only if those do not suffice.
        for (int32_t state : {SS_Idle, SS_Defend}) {
            for (CpuSquadGroup* group : m_groups) {
                if (k <= 0)
                    break;
                if (!convertible(group) || group->stateType() != state)
                    continue;
                group->SendOrderRequest(SS_Attack);
                // Cleared only once a group has been ordered to attack, so a request that finds no
                // group ready waits for a later update.
                m_attackNowFlag = false;
                --k;
            }
        }
    }
    // Comes after the attack pass so that AttackNow has first pick of the idle groups.
    for (CpuSquadGroup* group : m_groups) {
        if (convertible(group) && group->stateType() == SS_Idle)
            group->SendOrderRequest(SS_Defend);
    }

    // Platform and scout groups are not combat groups, so the passes above leave them alone and
    // they get their orders here.
    for (CpuSquadGroup* group : m_groups) {
        if (!group->AreAllAwake() || (group->stateType() != SS_Idle && group->stateType() != SS_Defend))
            continue;
        if (group->m_kind == CpuSquadGroup::Platform)
            group->SendOrderRequest(SS_OneShot);
        else if (group->m_kind == CpuSquadGroup::Scout)
            group->SendOrderRequest(SS_Scout);
    }

    for (CpuSquadGroup* group : m_groups) {
        if (group->AreAllAwake())
            group->Update();
    }

    // Splitting appends new groups to m_groups. The count taken beforehand keeps this pass to the
    // groups that were there when it began.
    const size_t before = m_groups.size();
    for (size_t i = 0; i < before && i < m_groups.size(); ++i) {
        if (m_groups[i]->AreAllAwake())
            BreakGroupByDistance(*m_groups[i]);
    }
}

// stand-in: none
void CpuFleetCommand::UpdatePassiveAbilities()
{
    StandIn::record("CpuFleetCommand::UpdatePassiveAbilities", static_cast<uint32_t>(m_common.playerIndex()));
    SquadronList fieldOn, fieldOff, cloakOn;
    for (const CpuSquadGroup* group : m_groups) {
        // -1 means not yet looked. The search for enemies runs at most once for a group, and only
        // if a squadron in it can cloak.
        int32_t seesEnemy = -1;
        for (Squadron* squadron : group->m_squadrons) {
            const Ship* ship = squadron->getLeadShip();
            if (ship == nullptr)
                continue;
            if (ship->isCurrentlyAble(kAbilityDefenseField)) {
                // The field follows the fighting: on while the squadron attacks or is attacked,
                // off otherwise. Squadrons already in the right state are left out, so no order is
                // repeated.
                const bool fighting = squadron->isAttacking() || squadron->isBeingAttacked();
                const bool on = ship->isCurrentAbility(kAbilityDefenseField);
                if (fighting && !on)
                    fieldOn.push_back_no_find(squadron);
                else if (!fighting && on)
                    fieldOff.push_back_no_find(squadron);
            }
            if (ship->isCurrentlyAble(kAbilityCloak)) {
                if (seesEnemy < 0)
                    seesEnemy = CpuHelper::CanSeeEnemy(*group) ? 1 : 0;
                // Cloaks are only switched on here; losing sight of the enemy sends no order to
                // drop them.
                if (seesEnemy == 1 && !ship->isCurrentAbility(kAbilityCloak))
                    cloakOn.push_back_no_find(squadron);
            }
        }
    }
    // The squadrons of all groups are gathered into one order of each kind, and an empty list
    // sends none.
    const uint32_t player = static_cast<uint32_t>(m_common.playerIndex());
    if (!fieldOn.empty())
        sendDefenseFieldOrder(fieldOn, true, player);
    if (!fieldOff.empty())
        sendDefenseFieldOrder(fieldOff, false, player);
    if (!cloakOn.empty())
        sendCloakOrder(cloakOn, true, player);
}

// Target choice -------------------------------------------------------------------------------------

Player* CpuFleetCommand::ForcedEnemy() const
{
    // A negative setting means no override and has to be tested before the cast, which would turn
    // it into a huge index. A dead player gives null too, so the choice is then open again.
    if (cp_overrideChooseEnemy < 0 || universe == nullptr ||
        static_cast<uint32_t>(cp_overrideChooseEnemy) >= universe->getPlayerCount())
        return nullptr;
    Player* player = universe->getPlayer(cp_overrideChooseEnemy);
    return player != nullptr && player->m_playerAlive ? player : nullptr;
}

int32_t CpuFleetCommand::AttackTargetScore(BaseTarget* target, const vector3& position) const
{
    // Refreshes the target first, so scoring changes its area and values even though this method
    // is const.
    target->Analyze(m_common.player);
    const std::vector<Squadron*> none;
    const std::vector<Squadron*>& enemies = target->m_area != nullptr ? target->m_area->m_enemies : none;
    const int32_t rs = CpuHelper::GetResourceScore(enemies, m_common.classifier);
    const Squadron* squadron = target->firstSquadron();
    const Ship* ship = squadron != nullptr ? squadron->getLeadShip() : nullptr;
    const vector3 at = ship != nullptr ? ship->getPosition() : target->getPosition();
    const float d = std::sqrt(DistSq(at, position));
    // Ours is the area's friendly side, theirs its enemy side.
    const int32_t advantage = CounterAdvantage(target->m_friendlyValue, target->m_enemyValue);
    // A target of priority 15 at distance 10000, with an advantage of 8 and no resource bonus,
    // scores 150 - 20 + 4 = 134.
    return ResourceBonus(rs) + 10 * target->m_priority - std::max(0, static_cast<int32_t>((d - 5000.0f) / 250.0f)) +
           advantage / 2;
}

// Picks the best attack target as seen from this group and stores it in m_currentTarget for the
// whole fleet. The bonuses favour what is already under way, so that small changes in score do not
// make the fleet switch targets.
void CpuFleetCommand::RecalcGoalTarget(const CpuSquadGroup& group)
{
    // Only a group that is attacking has a target of its own to hold on to.
    const BaseTarget* own = group.stateType() == SS_Attack ? RetrieveAttackTarget(group.m_attack.m_attackTargetId) : nullptr;
    const Player* forced = ForcedEnemy();
    const Squadron* lead = group.getLeadSquadron();
    const vector3 p = lead != nullptr ? FormationPos(*lead) : group.m_position;
    if (m_attackTargets.size() == 0) {
        m_currentTarget = nullptr;
        return;
    }
    BaseTarget* best = nullptr;
    int32_t bestScore = std::numeric_limits<int32_t>::min();
    for (size_t i = 0; i < m_attackTargets.size(); ++i) {
        BaseTarget* t = m_attackTargets.at(i);
        const Squadron* squadron = t->firstSquadron();
        const Player* owner = squadron != nullptr ? squadron->getPlayerOwner() : nullptr;
        if (forced != nullptr && owner != forced)
            continue;
        // Targets without threat are passed over, which also keeps the ratio below from dividing
        // by zero. The value is read before AttackTargetScore analyses the target again.
        const int32_t threat = CounterThreat(t->m_enemyValue);
        if (threat <= 0)
            continue;
        int32_t s = AttackTargetScore(t, p);
        if (t == own) {
            s += 75;
        } else {
            CounterValue friendly;
            FriendlyValueToAttackTarget(t->m_id, friendly);
            // Compares the strength already sent with the threat there. Above 2.5 the target
            // counts as well covered: 30 sent against 10 gives 3 and costs 300 points. The group's
            // own target is spared this.
            const float r = static_cast<float>(CounterThreat(friendly)) / static_cast<float>(threat);
            if (r > 2.5f)
                s = static_cast<int32_t>(static_cast<float>(s) - 100.0f * r);
        }
        if (t == m_previousTarget)
            s += 25;
        // Only one of the two applies, so an attacker who is also the chosen enemy gets 100, not
        // 175.
        if (owner != nullptr && owner == m_attacker)
            s += 100;
        else if (owner != nullptr && owner == m_chosenEnemy)
            s += 75;
        // On equal scores the earlier target in the list stays.
        if (s > bestScore) {
            bestScore = s;
            best = t;
        }
    }
    // If every target was passed over this becomes null, but m_chosenEnemy keeps its last value.
    // Its owner earns 75 points next time, which tends to keep the fleet on one opponent.
    m_currentTarget = best;
    if (best != nullptr && best->firstSquadron() != nullptr)
        m_chosenEnemy = best->firstSquadron()->getPlayerOwner();
}

bool CpuFleetCommand::IsAttackTargetHaveScout(uint32_t id) const
{
    return std::any_of(m_groups.begin(), m_groups.end(), [id](const CpuSquadGroup* g) {
        return g->m_kind == CpuSquadGroup::Scout && g->stateType() == SS_Scout && g->m_scout.m_targetId == id;
    });
}

// Prefers the fleet's attack target unless a scout has it already, and otherwise picks another
// unscouted one. Asking also renews the shared m_currentTarget.
BaseTarget* CpuFleetCommand::GetNextScoutTarget(CpuSquadGroup& group)
{
    RecalcGoalTarget(group);
    if (m_currentTarget != nullptr && !IsAttackTargetHaveScout(m_currentTarget->m_id))
        return m_currentTarget;
    const Squadron* lead = group.getLeadSquadron();
    const vector3 p = lead != nullptr ? FormationPos(*lead) : group.m_position;
    BaseTarget* best = nullptr;
    float bestScore = kLowest;
    for (size_t i = 0; i < m_attackTargets.size(); ++i) {
        BaseTarget* t = m_attackTargets.at(i);
        const Squadron* squadron = t->firstSquadron();
        if (squadron == nullptr || t == m_currentTarget || IsAttackTargetHaveScout(t->m_id))
            continue;
        // A target whose lead ship can already be seen does not need a scout.
        const Ship* ship = squadron->getLeadShip();
        if (ship != nullptr && ship->isFOWVisible())
            continue;
        // Each 10000 of distance costs one point of priority: priority 20 at 60000 scores 14 and
        // loses to priority 15 at 5000, which scores 14.5.
        const float score = static_cast<float>(t->m_priority) - std::sqrt(DistSq(p, t->getPosition())) / 10000.0f;
        if (best == nullptr || score > bestScore) {
            best = t;
            bestScore = score;
        }
    }
    return best;
}

BaseTarget* CpuFleetCommand::FindBestDefendTargetForAttackers(CpuSquadGroup& group)
{
    const Squadron* lead = group.getLeadSquadron();
    const vector3 p = lead != nullptr ? FormationPos(*lead) : group.m_position;
    // The score needs the group's squadrons twice: to leave them out of the help already there,
    // and to find the speed that decides whether they can arrive in time.
    return m_defendTargets.FindBest(HighThreatAndPriorityScore(p, group.m_squadrons, m_common));
}

BaseTarget* CpuFleetCommand::FindClosestThreatenedDefendTarget(const vector3& position, float radius) const
{
    BaseTarget* best = nullptr;
    int32_t bestScore = 0;
    for (size_t i = 0; i < m_defendTargets.size(); ++i) {
        BaseTarget* t = m_defendTargets.at(i);
        const int32_t threat = CounterThreat(t->m_enemyValue);
        // The target must lie inside the radius and have a threat of at least 3.
        if (!(DistSq(t->getPosition(), position) < radius * radius) || threat <= 2)
            continue;
        // Threat and priority multiply, so neither decides alone: threat 3 at priority 15 gives 60
        // and beats threat 4 at priority 10 with 50.
        const int32_t score = (threat + 1) * t->m_priority;
        if (best == nullptr || score > bestScore) {
            best = t;
            bestScore = score;
        }
    }
    return best;
}

// Averages the defend targets around the one nearest to the position, then moves 3000 from there
// towards the world's origin. An average at 10000 on the x axis gives a point at about 7000.
bool CpuFleetCommand::GetBestDefendPosition(const vector3& position, vector3& out, float radius) const
{
    const BaseTarget* nearest = m_defendTargets.findclosest(position);
    if (nearest == nullptr)
        return false;
    const vector3 centre = nearest->getPosition();
    vector3 sum = vector3::zero;
    uint32_t count = 0;
    for (size_t i = 0; i < m_defendTargets.size(); ++i) {
        const vector3 at = m_defendTargets.at(i)->getPosition();
        // The nearest target passes this test itself for any radius above zero, which keeps count
        // from being zero in the division.
        if (DistSq(at, centre) < radius * radius) {
            sum = sum + at;
            ++count;
        }
    }
    vector3 a = sum / static_cast<float>(count);
    // The small shift keeps the length from being zero when the average lies exactly at the
    // origin.
    a.x += 0.005f;
    out = a - 3000.0f * a / a.length();
    return true;
}

// Retreats to the defend target with the best mix of advantage and nearness, to a point 2000 from
// it on the side of the world's origin.
bool CpuFleetCommand::GetSafeRetreatPos(const vector3& position, vector3& out) const
{
    const BaseTarget* safest = m_defendTargets.FindBest(SafeDefendTargetScore{position});
    if (safest == nullptr)
        return false;
    const vector3 q = safest->getPosition();
    // The lift only serves the direction, so that a target at the origin still has one: it gives a
    // point 2000 below it on the z axis.
    const vector3 lifted = q + vector3(0.0f, 0.0f, 0.0005f);
    out = q - 2000.0f * lifted / lifted.length();
    return true;
}

// Places an idle scout on the way from the nearest own builder to the current attack target, or to
// the world's origin when there is no such target.
bool CpuFleetCommand::FindGoodIdleScoutPosition(const vector3& position, vector3& out) const
{
    const Player* self = m_common.player;
    if (self == nullptr)
        return false;
    const Ship* builder = nullptr;
    float nearest = 0.0f;
    for (const Squadron* squadron : self->m_ownedSquadrons) {
        const Ship* ship = squadron->getLeadShip();
        if (ship == nullptr || !IsOf(m_common, squadron, CpuClassifier::eBuilder))
            continue;
        const float d = DistSq(ship->getPosition(), position);
        if (builder == nullptr || d < nearest) {
            builder = ship;
            nearest = d;
        }
    }
    if (builder == nullptr)
        return false;
    vector3 goal = vector3::zero;
    if (m_currentTarget != nullptr && m_currentTarget->firstSquadron() != nullptr &&
        m_currentTarget->firstSquadron()->getLeadShip() != nullptr)
        goal = m_currentTarget->firstSquadron()->getLeadShip()->getPosition();
    const vector3 b = builder->getPosition();
    const float d = (goal - b).length();
    // Beyond 3500 the scout stands 3000 out: at 12000 the factor is 0.25. Nearer goals use a fifth
    // of the way, so 2000 gives 400, and a goal at the builder itself causes no division by zero.
    const float m = d > 3500.0f ? 3000.0f / d : 0.2f;
    out = b + (goal - b) * m;
    return true;
}

// Looks for the gate that shortens the trip most, and returns null when flying directly is good
// enough. The speed is divided by, so it must be above zero.
Squadron* CpuFleetCommand::FindHyperspaceGateForPath(const vector3& from, const vector3& to, float speed) const
{
    // A gate is of use only with a partner to come out of.
    if (m_gates.size() < 2)
        return nullptr;
    float best = std::sqrt(DistSq(from, to));
    const float trip = best / speed;
    Squadron* found = nullptr;
    for (Squadron* gate : m_gates) {
        // A gate that carries no such command gives null here and is skipped, as is one whose
        // partner or formation is missing.
        const auto* command = dynamic_cast<const FormHyperspaceGateCommand*>(gate->tryToGetCommand(COMMAND_FormHyperspaceGate));
        const Squadron* partner = command != nullptr ? command->getTargetGate() : nullptr;
        if (CpuFirstFormation(*gate) == nullptr || partner == nullptr || CpuFirstFormation(*partner) == nullptr)
            continue;
        const float through = std::sqrt(DistSq(from, FormationPos(*gate))) + std::sqrt(DistSq(FormationPos(*partner), to));
        // The gate must save 5000 of distance and 80 seconds of flight.
        if (best > through + 5000.0f && trip > through / speed + 80.0f) {
            found = gate;
            // Keeps the 5000 in the stored value so that later gates are compared on equal terms.
            // A direct 30000 at speed 200 takes 150 s; 12000 through a gate takes 60 s, so it is
            // accepted and best becomes 17000. The next gate must then come in below 12000.
            best = through + 5000.0f;
        }
    }
    return found;
}

void CpuFleetCommand::CalcThreatToTarget(const vector3& from, const vector3& to, CounterValue& out) const
{
    vector3 d = to - from;
    const float length = d.length();
    // Two equal points have no direction, and without blobs there is nothing to count; out is left
    // as it was.
    if (length == 0.0f || m_common.blobManager == nullptr)
        return;
    d = d + 4000.0f * d / length;
    const float dl = d.length();
    SquadronList found;
    for (const CpuBlob& blob : m_common.blobManager->m_enemyBlobs) {
        // The length of the cross product over that of d is the distance from the blob to the line
        // through both points. Blobs closer than 5500 count as being on the way.
        if (!(cross(blob.m_position - from, d).length() / dl < 5500.0f))
            continue;
        for (Squadron* squadron : blob.m_members)
            found.push_back(squadron, false);
    }
    for (const Squadron* squadron : found)
        CalcSquadronValue(*squadron, out);
}

// Tells a group how soon the first of the other attackers can reach the target. With no such
// attacker, or no target left, the result is the largest float.
float CpuFleetCommand::MinETAToTarget(uint32_t attackTargetId, const CpuSquadGroup& excluded) const
{
    const BaseTarget* target = RetrieveAttackTarget(attackTargetId);
    if (target == nullptr || target->firstSquadron() == nullptr)
        return std::numeric_limits<float>::max();
    const vector3 t = FormationPos(*target->firstSquadron());
    float best = std::numeric_limits<float>::max();
    for (const CpuSquadGroup* group : m_groups) {
        if (group == &excluded || group->m_kind != CpuSquadGroup::Combat || group->stateType() != SS_Attack ||
            group->m_squadrons.empty())
            continue;
        const AttackState& attack = group->m_attack;
        // A group with target id 0 has no fixed target and counts for any. Sub-state 4 is left out
        // because those attackers are helping a defend target.
        if ((attack.m_attackTargetId != attackTargetId && attack.m_attackTargetId != 0) || attack.m_subState == 4)
            continue;
        best = std::min(best, CpuHelper::CalcETA(group->m_squadrons, t));
    }
    return best;
}

void CpuFleetCommand::FriendlyValueToDefendTarget(uint32_t id, CounterValue& out, const CpuSquadGroup& excluded) const
{
    for (const CpuSquadGroup* group : m_groups) {
        if (group == &excluded || group->m_kind != CpuSquadGroup::Combat)
            continue;
        // Attackers in sub-state 4 count as defenders here, while FriendlyValueToAttackTarget
        // leaves them out, so their strength is not claimed by both sides. Id 0 again matches any
        // target.
        const bool helping = group->stateType() == SS_Attack && group->m_attack.m_subState == 4 &&
                             (group->m_attack.m_defendTargetId == id || group->m_attack.m_defendTargetId == 0);
        const bool defending = group->stateType() == SS_Defend &&
                               (group->m_defend.m_targetId == id || group->m_defend.m_targetId == 0);
        if (helping || defending)
            CounterAdd(out, group->m_value);
    }
}

// Adds the strength of all attackers meant for the target, wherever they are. RecalcGoalTarget
// uses it to see when enough has been sent.
void CpuFleetCommand::FriendlyValueToAttackTarget(uint32_t id, CounterValue& out) const
{
    for (const CpuSquadGroup* group : m_groups) {
        if (group->m_kind == CpuSquadGroup::Combat && group->stateType() == SS_Attack &&
            (group->m_attack.m_attackTargetId == id || group->m_attack.m_attackTargetId == 0) &&
            group->m_attack.m_subState != 4)
            CounterAdd(out, group->m_value);
    }
}

// Narrower than the sum above: only attackers in sub-state 2 or 3 count.
void CpuFleetCommand::FriendlyValueReadyToEngageAttackTarget(uint32_t id, CounterValue& out) const
{
    for (const CpuSquadGroup* group : m_groups) {
        if (group->m_kind == CpuSquadGroup::Combat && group->stateType() == SS_Attack &&
            (group->m_attack.m_attackTargetId == id || group->m_attack.m_attackTargetId == 0) &&
            (group->m_attack.m_subState == 2 || group->m_attack.m_subState == 3))
            CounterAdd(out, group->m_value);
    }
}

// Saving --------------------------------------------------------------------------------------------

constexpr SaveData CpuFleetCommand::s_rows[16] = {
    SaveRow::Plain("cp_groupMergeDistSq", QV_SAVE_OFFSET(CpuFleetCommand, cp_groupMergeDistSq), 4, 1, SDF_None),
    SaveRow::Plain("cp_dynamicMergeDistSq", QV_SAVE_OFFSET(CpuFleetCommand, cp_dynamicMergeDistSq), 4, 1, SDF_None),
    SaveRow::Plain("cp_motherShipDefPriority", QV_SAVE_OFFSET(CpuFleetCommand, cp_motherShipDefPriority), 4, 1, SDF_None),
    SaveRow::Plain("cp_refineryDefPriority", QV_SAVE_OFFSET(CpuFleetCommand, cp_refineryDefPriority), 4, 1, SDF_None),
    SaveRow::Plain("cp_builderDefPriority", QV_SAVE_OFFSET(CpuFleetCommand, cp_builderDefPriority), 4, 1, SDF_None),
    SaveRow::Plain("cp_minSquadGroupSize", QV_SAVE_OFFSET(CpuFleetCommand, cp_minSquadGroupSize), 4, 1, SDF_None),
    SaveRow::Plain("cp_minSquadGroupValue", QV_SAVE_OFFSET(CpuFleetCommand, cp_minSquadGroupValue), 4, 1, SDF_None),
    SaveRow::Plain("cp_attackPercent", QV_SAVE_OFFSET(CpuFleetCommand, cp_attackPercent), 4, 1, SDF_None),
    SaveRow::Plain("cp_forceAttackGroupSize", QV_SAVE_OFFSET(CpuFleetCommand, cp_forceAttackGroupSize), 4, 1, SDF_None),
    SaveRow::Plain("cp_initThreatModifier", QV_SAVE_OFFSET(CpuFleetCommand, cp_initThreatModifier), 4, 1, SDF_None),
    SaveRow::Plain("cp_maxGroupSize", QV_SAVE_OFFSET(CpuFleetCommand, cp_maxGroupSize), 4, 1, SDF_None),
    SaveRow::Plain("cp_maxGroupValue", QV_SAVE_OFFSET(CpuFleetCommand, cp_maxGroupValue), 4, 1, SDF_None),
    SaveRow::Plain("cp_overrideChooseEnemy", QV_SAVE_OFFSET(CpuFleetCommand, cp_overrideChooseEnemy), 4, 1, SDF_None),
    SaveRow::Plain("m_attackNowFlag", QV_SAVE_OFFSET(CpuFleetCommand, m_attackNowFlag), 1, 1, SDF_None),
    SaveRow::Plain("m_haveBeenAttacked", QV_SAVE_OFFSET(CpuFleetCommand, m_haveBeenAttacked), 1, 1, SDF_None),
    SaveRow::Custom("FCStateMachines", 0, &CpuFleetCommand::SaveStateMachines, &CpuFleetCommand::LoadStateMachines,
                    SDF_None),
};

bool CpuFleetCommand::save(SaveGameData* data, SaveType type)
{
    // Nothing is written for a deterministic save, and that is reported as success; restore skips
    // in the same way, so the two stay in step.
    if (type == SaveType_Deterministic)
        return true;
    return SaveTable::save<CpuFleetCommand::s_rows>(data, "CpuFleetCommand", this, type);
}

bool CpuFleetCommand::restore(SaveGameData* data)
{
    if (data->isDeterministic())
        return true;
    return data->readChunks("CpuFleetCommand", this, s_rows);
}

bool CpuFleetCommand::SaveStateMachines(void* member, SaveGameData* data, SaveType)
{
    // The row for this hook in s_rows has offset 0, so the member passed in is the fleet command
    // itself.
    static_cast<const CpuFleetCommand*>(member)->WriteStateMachines(data->getStream());
    return true;
}

bool CpuFleetCommand::LoadStateMachines(void* member, SaveGameData* data)
{
    return static_cast<CpuFleetCommand*>(member)->ReadStateMachines(data->getStream());
}

// ReadStateMachines reads in exactly this order, so a change here needs the same change there. The
// lists come first because the ids after them are looked up in them.
void CpuFleetCommand::WriteStateMachines(SaveStream* stream) const
{
    m_defendTargets.save(stream);
    m_attackTargets.save(stream);
    stream->Write(m_currentTarget != nullptr ? m_currentTarget->m_id : 0u);
    stream->Write(m_previousTarget != nullptr ? m_previousTarget->m_id : 0u);
    stream->Write(m_marineTarget != nullptr ? m_marineTarget->m_id : 0u);
    // A player is stored by index. On loading, a value not below the player count gives no enemy.
    stream->Write(m_chosenEnemy != nullptr ? static_cast<uint32_t>(m_chosenEnemy->m_playerIndex) : kNoEnemy);
    stream->Write(static_cast<uint32_t>(m_groups.size()));
    for (const CpuSquadGroup* group : m_groups)
        group->save(stream);
}

bool CpuFleetCommand::ReadStateMachines(SaveStream* stream)
{
    // The pointers are cleared together with the lists they point into, so an early return leaves
    // none of them dangling.
    m_defendTargets.clear();
    m_attackTargets.clear();
    m_currentTarget = m_previousTarget = m_marineTarget = nullptr;
    if (!m_defendTargets.restore(stream, m_common.classifier) || !m_attackTargets.restore(stream, m_common.classifier))
        return false;
    uint32_t current = 0, previous = 0, marine = 0, enemy = 0, count = 0;
    // A short stream ends the load here, before the ids are looked up or the old groups are
    // touched.
    if (!stream->Read(current) || !stream->Read(previous) || !stream->Read(marine) || !stream->Read(enemy) ||
        !stream->Read(count) || stream->overran())
        return false;
    // An id that names nothing gives none.
    m_currentTarget = current != 0 ? m_attackTargets.find(current) : nullptr;
    m_previousTarget = previous != 0 ? m_attackTargets.find(previous) : nullptr;
    m_marineTarget = marine != 0 ? m_defendTargets.find(marine) : nullptr;
    m_chosenEnemy = universe != nullptr && enemy < universe->getPlayerCount() ? universe->getPlayer(static_cast<int32_t>(enemy))
                                                                             : nullptr;
    // The old groups are deleted only once the lists and the header have been read.
    for (CpuSquadGroup* group : m_groups)
        delete group;
    m_groups.clear();
    for (uint32_t i = 0; i < count; ++i) {
        bool ok = false;
        auto* group = new CpuSquadGroup(m_common, stream, ok);
        if (!ok) {
            // A group that failed to load is not in m_groups yet, so it must be deleted here.
            // Those loaded before it stay in the list and are deleted with it.
            delete group;
            return false;
        }
        m_groups.push_back(group);
        // As in AddSquadron, a squadron in hyperspace is not offered as a defend target until its
        // jump ends.
        for (Squadron* squadron : group->m_squadrons) {
            if (!squadron->isInHyperspace())
                IfDefendTargetThenAdd(squadron);
        }
    }
    return true;
}
