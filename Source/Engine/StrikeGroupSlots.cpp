// Strike groups: membership and grouping. Slots are taken and given back, squadrons join and leave,
// and members are put into combat groups: the default group, one per combat family or batch when
// fighting, a docking group, groups of one.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipBatch.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/StrikeGroupHistory.h"
#include "Source/Engine/StrikeGroupInternal.h"
#include "Source/Engine/Universe.h"

using StrikeGroupInternal::CalcBounds;
using StrikeGroupInternal::FormationCRC;
using StrikeGroupInternal::SquadronOf;
using StrikeGroupInternal::StanceIndex;
using StrikeGroupInternal::WS;
using StrikeGroupInternal::WorkAreas;

namespace {

// The squadron's ship-type data a member carries.
void FillFromSquadron(StrikeGroupMember& member, Squadron* squadron)
{
    // Without a squadron the slot gets ID 0 and no ship, which is exactly what getEmptyMember
    // takes for a free slot.
    member.squadID = squadron != nullptr ? squadron->m_id : 0;
    member.shipPtr = squadron != nullptr ? squadron->m_ship : nullptr;
    // Cleared before the early return, so that a slot whose ship is gone does not keep the mark of
    // the previous one.
    member.m_flags &= ~StrikeGroupMember::Agile;
    if (member.shipPtr == nullptr)
        return;
    CalcBounds(member.shipPtr, member.boundBase, member.boundCen);
    member.boundSize = member.boundBase.length();
    const ShipStatic* type = member.shipPtr->getShipStatic();
    // Zero when the ship has no static data. groupAddMember compares this speed to decide whether
    // a slower member should lead.
    member.squadSpeed = type != nullptr ? type->getStrikeGroupSpeed() : 0.0f;
    if (type != nullptr && type->agileFlight)
        member.m_flags |= StrikeGroupMember::Agile;
}

}  // namespace

// ---- Slots ---------------------------------------------------------------------------------

StrikeGroupMember* StrikeGroup::getMemberWithIndex(int32_t index)
{
    // The limit is the used count and not the array size, so spare slots behind m_memberLast are
    // out of reach. The pointer holds only until the member array grows.
    return index >= 0 && index < m_memberLast ? &m_members[static_cast<size_t>(index)] : nullptr;
}

const StrikeGroupMember* StrikeGroup::getMemberWithIndex(int32_t index) const
{
    return index >= 0 && index < m_memberLast ? &m_members[static_cast<size_t>(index)] : nullptr;
}

StrikeGroupGroup* StrikeGroup::getCombatGroup(int32_t index)
{
    // Group number -1 falls out here as null, which is how an ungrouped member is recognised by
    // the callers.
    return index >= 0 && index < m_groupLast ? &m_combatGroups[static_cast<size_t>(index)] : nullptr;
}

StrikeGroupGroup* StrikeGroup::getMemberGroup(const StrikeGroupMember* member)
{
    return member != nullptr ? getCombatGroup(member->group) : nullptr;
}

// Squadrons hold the address of their slot, so it has to be handed to them again after the slots
// move. The test on m_strikeGroup leaves alone a squadron that no longer belongs to this group
// although its ID is still in the slot.
void StrikeGroup::relink(int32_t slot)
{
    StrikeGroupMember& member = m_members[static_cast<size_t>(slot)];
    if (member.squadID == 0 || member.squadID == StrikeGroupMember::Vacancy || universe == nullptr)
        return;
    Squadron* squadron = universe->findSquadron(member.squadID);
    if (squadron != nullptr && squadron->m_strikeGroup == this)
        squadron->setStrikeGroupMember(&member, slot);
}

void StrikeGroup::relinkAll()
{
    for (int32_t i = 0; i < m_memberLast; ++i)
        relink(i);
}

// Never shrinks, and leaves m_memberLast as it is. Resizing may move every record, hence the
// relink of all squadrons; any reference or pointer to a member taken before this call is dead
// afterwards. getEmptyMember asks for twice the used count but at least 4, so 0 becomes 4 and 6
// becomes 12.
void StrikeGroup::reserveMembers(int32_t count)
{
    if (count <= static_cast<int32_t>(m_members.size()))
        return;
    m_members.resize(static_cast<size_t>(count));
    relinkAll();
}

// Hands out the first unpopulated entry, or appends one. The entry still has curPop 0, so the
// caller must fill it before asking again or the same index is handed out twice. Appending may
// move the group array, which ends earlier references into it.
int32_t StrikeGroup::getEmptyGroup()
{
    for (int32_t i = 0; i < m_groupLast; ++i) {
        StrikeGroupGroup& group = m_combatGroups[static_cast<size_t>(i)];
        if (group.curPop <= 0) {
            // Blanked so that flags, tokens and lead state of the former group do not leak into
            // the next.
            group = StrikeGroupGroup{};
            return i;
        }
    }
    m_statusFlags |= StatusRefresh;
    if (m_groupLast >= static_cast<int32_t>(m_combatGroups.size()))
        m_combatGroups.resize(static_cast<size_t>(m_groupLast) + 1);
    m_combatGroups[static_cast<size_t>(m_groupLast)] = StrikeGroupGroup{};
    return m_groupLast++;
}

// Prefers a free slot, then a fresh one at the end, and takes a vacancy from a combat group only
// when the array is full. With 4 slots all used and slot 2 vacant, slot 2 is returned; with room
// for a fifth, the vacancy stays with its group.
int32_t StrikeGroup::getEmptyMember()
{
    int32_t vacancy = -1;
    for (int32_t i = 0; i < m_memberLast; ++i) {
        const StrikeGroupMember& member = m_members[static_cast<size_t>(i)];
        if (member.shipPtr == nullptr && member.squadID == 0)
            return i;
        // The search goes on after a vacancy, since a truly free slot further along is still
        // better; of several vacancies the last is remembered.
        if (member.shipPtr == nullptr && member.squadID == StrikeGroupMember::Vacancy)
            vacancy = i;
    }
    if (vacancy >= 0 && m_memberLast >= static_cast<int32_t>(m_members.size())) {
        StrikeGroupMember& member = m_members[static_cast<size_t>(vacancy)];
        if (StrikeGroupGroup* group = getCombatGroup(member.group)) {
            // The slot was counted in its group's run, so the group loses one vacancy and has to
            // be laid out again.
            group->vacancies = static_cast<int16_t>(group->vacancies - 1);
            group->flags |= StrikeGroupGroup::Layout;
        }
        member.group = -1;
        member.squadID = 0;
        member.shipPtr = nullptr;
        return vacancy;
    }
    // The vector was sized for every member when the group formed; a group that outgrows it
    // grows it (and re-links its squadrons, whose records move).
    if (m_memberLast >= static_cast<int32_t>(m_members.size()))
        reserveMembers(std::max<int32_t>(4, m_memberLast * 2));
    m_members[static_cast<size_t>(m_memberLast)] = StrikeGroupMember{};
    return m_memberLast++;
}

// Fills a slot and ties squadron and slot together both ways, but puts the member in no combat
// group: that is left to groupDefault and its relatives. A null squadron still takes a slot.
int32_t StrikeGroup::addMember(Squadron* squadron, int16_t follow, uint32_t flags)
{
    const int32_t index = getEmptyMember();
    StrikeGroupMember& member = m_members[static_cast<size_t>(index)];
    member = StrikeGroupMember{};
    member.follow = follow;
    member.m_flags = flags;
    FillFromSquadron(member, squadron);
    // The low eight bits end up exactly as the caller gave them, whatever filling did to them; the
    // bits above keep what FillFromSquadron left.
    member.m_flags = (member.m_flags & ~0xFFu) | (flags & 0xFFu);
    if (squadron != nullptr) {
        squadron->addToStrikeGroup(this);
        // The address is taken only after getEmptyMember, which is where the array may have grown.
        squadron->setStrikeGroupMember(&m_members[static_cast<size_t>(index)], index);
        m_allSquadrons.push_back(squadron);
    }
    return index;
}

// Takes a member out of its group's counts. From curPop 3 without vacancies, keeping the place
// gives curPop 2 and one vacancy, with the slot still in the group; otherwise curPop is 2, popNow
// drops by one and the slot's group becomes -1. A slot without a group is left untouched.
void StrikeGroup::ungroupMember(int32_t slot, bool keepVacancy)
{
    StrikeGroupMember* member = getMemberWithIndex(slot);
    StrikeGroupGroup* group = getMemberGroup(member);
    if (group == nullptr)
        return;
    m_statusFlags |= StatusRefresh;
    group->curPop = static_cast<int16_t>(group->curPop - 1);
    if (keepVacancy)
        group->vacancies = static_cast<int16_t>(group->vacancies + 1);
    if (group->curPop <= 0) {
        if (group->vacancies > 0) {
            for (int32_t i = 0; i < m_memberLast; ++i) {
                StrikeGroupMember& other = m_members[static_cast<size_t>(i)];
                if (other.group == member->group && other.shipPtr == nullptr) {
                    other.squadID = 0;
                    other.group = -1;
                }
            }
        }
        // The entry stays in the array, because removing it would shift the numbers the other
        // members carry; curPop 0 is what lets getEmptyGroup use it again.
        group->curPop = 0;
        group->vacancies = 0;
        group->popNow = 0.0f;
        group->popDecay = 0.0f;
        group->popSqrt = -1.0f;
        member->group = -1;
        return;
    }
    if ((member->m_flags & StrikeGroupMember::Follows) == 0)
        group->flags |= StrikeGroupGroup::Follow;
    if (keepVacancy) {
        // A kept place still weighs in popNow; the loss is booked in popDecay instead.
        group->popDecay += 1.0f;
    } else {
        group->popNow -= 1.0f;
        member->group = -1;
    }
    // Written wherever the population changes: -1 is no possible square root and so marks the
    // figure as out of date.
    group->popSqrt = -1.0f;
    // A shrinking group keeps its layout until it is down to reformPop. With reformPop 4, going
    // from 6 to 5 changes nothing, and going from 5 to 4 asks for a new layout.
    if (group->reformPop >= group->curPop)
        group->flags |= StrikeGroupGroup::Layout;
    // Losing the leader asks for a new layout at any size, since the stations are measured from
    // it.
    if (slot == group->leader)
        group->flags |= StrikeGroupGroup::LeaderLost | StrikeGroupGroup::NewLeader | StrikeGroupGroup::Layout;
}

void StrikeGroup::groupMember(int32_t slot, SGFormation* formation, uint16_t flags)
{
    if (getMemberWithIndex(slot) == nullptr)
        return;
    // Leaving comes first: if the member was alone in its old group, that entry is empty now and
    // may be the very one getEmptyGroup returns.
    ungroupMember(slot, false);
    m_statusFlags |= StatusRefresh;
    const int32_t index = getEmptyGroup();
    // Bound only after getEmptyGroup, which may have moved the array.
    StrikeGroupGroup& group = m_combatGroups[static_cast<size_t>(index)];
    group.leader = static_cast<int16_t>(slot);
    group.curPop = 1;
    group.vacancies = 0;
    group.popNow = 1.0f;
    group.popSqrt = -1.0f;
    group.popDecay = 0.0f;
    group.formation = formation != nullptr ? formation : m_formation;
    group.formCRC = FormationCRC(group.formation);
    // Assigned and not added, so the caller's value must carry the marker by which the group is
    // found later.
    group.flags = flags;
    m_members[static_cast<size_t>(slot)].group = static_cast<int16_t>(index);
}

// Moves a member into an existing group. groupDefault, groupDock and groupWith first check that it
// is not in that group already, since leaving and rejoining would disturb the counts and force a
// new layout for nothing.
void StrikeGroup::groupAddMember(int32_t groupIndex, int32_t slot)
{
    if (getMemberWithIndex(slot) == nullptr)
        return;
    ungroupMember(slot, false);
    StrikeGroupGroup* group = getCombatGroup(groupIndex);
    if (group == nullptr)
        return;
    StrikeGroupMember& member = m_members[static_cast<size_t>(slot)];
    group->curPop = static_cast<int16_t>(group->curPop + 1);
    group->popNow += 1.0f;
    group->popSqrt = -1.0f;
    group->flags |= StrikeGroupGroup::Layout;
    const StrikeGroupMember* leader = getMemberWithIndex(group->leader);
    // The slowest should lead, so that the rest can keep up. A leader at 50 joined by a member at
    // 40 raises the flag; equal speeds do not.
    if (leader != nullptr && leader->squadSpeed > member.squadSpeed)
        group->flags |= StrikeGroupGroup::NewLeader;
    member.group = static_cast<int16_t>(groupIndex);
}

void StrikeGroup::groupDefault(int32_t slot)
{
    const StrikeGroupMember* member = getMemberWithIndex(slot);
    if (member == nullptr || !member->live())
        return;
    m_statusFlags |= StatusRefresh;
    // While fighting there is no single default group: the combat type decides, through
    // chooseCombatGroup.
    if (m_combatType != 0) {
        groupCombat(slot);
        return;
    }
    for (int32_t g = 0; g < m_groupLast; ++g) {
        const StrikeGroupGroup& group = m_combatGroups[static_cast<size_t>(g)];
        if (group.curPop > 0 && (group.flags & StrikeGroupGroup::Default) != 0) {
            // A member already in the default group stays as it is, without a new layout.
            if (member->group != g)
                groupAddMember(g, slot);
            return;
        }
    }
    groupMember(slot, m_formation, 0x0143);
}

// Makes a group led by the slot but does not count the slot in: curPop is left at 0 and the caller
// adds one. The key goes to autoToken, where chooseCombatGroup looks for it; -1 stands for no key.
int32_t StrikeGroup::makeCombatGroup(int32_t slot, uint16_t marker, int32_t key, const StrikeGroupGroup* regrouping)
{
    int32_t index = 0;
    if (regrouping != nullptr) {
        if (m_groupLast >= static_cast<int32_t>(m_combatGroups.size()))
            m_combatGroups.resize(static_cast<size_t>(m_groupLast) + 1);
        // While regrouping, entries are taken in order from the front, writing over old groups
        // whose data groupForCombat has copied away beforehand.
        index = m_groupLast++;
        m_combatGroups[static_cast<size_t>(index)] = StrikeGroupGroup{};
    } else {
        index = getEmptyGroup();
    }
    StrikeGroupGroup& group = m_combatGroups[static_cast<size_t>(index)];
    group.flags = marker;
    group.formation = m_formation;
    if (regrouping != nullptr) {
        // Only the low eight bits of the old group's flags are carried over; the marker comes from
        // the new grouping.
        group.flags = static_cast<uint16_t>(group.flags | (regrouping->flags & 0xFFu));
        group.formation = regrouping->formation != nullptr ? regrouping->formation : m_formation;
    }
    group.formCRC = FormationCRC(group.formation);
    group.leader = static_cast<int16_t>(slot);
    group.autoToken = key;
    group.curPop = 0;
    group.popNow = 0.0f;
    group.popSqrt = -1.0f;
    return index;
}

// Finds or makes the group a member belongs in, by combat type: 0 and 1 put all in one group, 2
// sorts by combat family, higher types by batch. The slot must be in use. The member is not
// counted in, and the call may move the group array.
int32_t StrikeGroup::chooseCombatGroup(int32_t slot, const StrikeGroupGroup* regrouping)
{
    const StrikeGroupMember& member = m_members[static_cast<size_t>(slot)];
    const ShipStatic* type = member.shipPtr != nullptr ? member.shipPtr->getShipStatic() : nullptr;
    auto groupAt = [&](int32_t g) -> StrikeGroupGroup& { return m_combatGroups[static_cast<size_t>(g)]; };
    if (m_combatType <= 1 || type == nullptr) {
        const uint16_t marker = m_combatType == 0 ? StrikeGroupGroup::Default : StrikeGroupGroup::Shape;
        for (int32_t g = 0; g < m_groupLast; ++g) {
            StrikeGroupGroup& group = groupAt(g);
            if (group.curPop > 0 && (group.flags & StrikeGroupGroup::Markers & marker) != 0) {
                // The shared group is brought to the strike group's present formation each time it
                // is chosen, with the checksum kept in step.
                group.formation = m_formation;
                group.formCRC = FormationCRC(m_formation);
                return g;
            }
        }
        return makeCombatGroup(slot, marker, -1, regrouping);
    }
    int32_t index = -1;
    if (m_combatType == 2) {
        const int32_t key = type->noCombatGrouping ? -1 : type->GetCombatFamilyIndex();
        // Key -1 means the ship does not share, and the loop then ends before its first pass, so
        // the member gets a group of its own.
        for (int32_t g = 0; key != -1 && g < m_groupLast && index < 0; ++g) {
            const StrikeGroupGroup& group = groupAt(g);
            if (group.curPop > 0 && (group.flags & StrikeGroupGroup::Shape) != 0 && group.autoToken == key)
                index = g;
        }
        if (index < 0)
            index = makeCombatGroup(slot, StrikeGroupGroup::Shape, key, regrouping);
        else
            return index;
    } else {
        if (type->noCombatGrouping || type->buildBatch < 2)
            return makeCombatGroup(slot, StrikeGroupGroup::Shape, -1, regrouping);
        const int32_t key = member.shipPtr->getBatchToken();
        // Type 4 also caps the size. With attackValue 3 a batch of five ships splits into groups
        // of 3 and 2: the fourth finds the first group full and starts another, which the fifth
        // joins. A cap of 0 or less means no limit.
        const int32_t limit = m_combatType == 4 ? type->attackValue : 0;
        for (int32_t g = 0; g < m_groupLast && index < 0; ++g) {
            const StrikeGroupGroup& group = groupAt(g);
            if ((group.flags & StrikeGroupGroup::Batch) != 0 && group.autoToken == key &&
                (limit <= 0 || group.curPop < limit))
                index = g;
        }
        if (index >= 0)
            return index;
        index = makeCombatGroup(slot, StrikeGroupGroup::Batch, key, regrouping);
    }
    // A new group of a combat family flies the formation its family is given.
    StrikeGroupGroup& made = groupAt(index);
    // Reached only for a group just made; joining an existing one returned earlier. The checksum
    // must follow the pointer, or the two would describe different formations.
    if (made.formation != nullptr) {
        made.formation = const_cast<StrikeGroupFormation*>(made.formation->getSubFormation(type->GetCombatFamilyIndex()));
        made.formCRC = FormationCRC(made.formation);
    }
    return index;
}

void StrikeGroup::groupCombat(int32_t slot)
{
    StrikeGroupMember* member = getMemberWithIndex(slot);
    if (member == nullptr || !member->live())
        return;
    // The old place is given up before choosing, so a member that was alone is not led back to its
    // own emptied group by the searches that ask for a population.
    ungroupMember(slot, false);
    m_statusFlags |= StatusRefresh;
    const int32_t index = chooseCombatGroup(slot, nullptr);
    // Taken after choosing, as a new group may have moved the array. The member pointer is
    // unaffected: only groups were added.
    StrikeGroupGroup& group = m_combatGroups[static_cast<size_t>(index)];
    group.curPop = static_cast<int16_t>(group.curPop + 1);
    group.popNow += 1.0f;
    group.popSqrt = -1.0f;
    group.flags |= StrikeGroupGroup::Layout | StrikeGroupGroup::Follow | StrikeGroupGroup::ForceFollow;
    member->group = static_cast<int16_t>(index);
}

// Rebuilds the groups from copies: marked groups are dealt out again member by member, the others
// are appended whole. Order matters, since chooseCombatGroup sees only entries below m_groupLast,
// and each stage relies on what that count covers at the time.
void StrikeGroup::groupForCombat()
{
    m_statusFlags |= StatusRefresh;
    WorkAreas& ws = WS();
    ws.grpWS.assign(m_combatGroups.begin(), m_combatGroups.begin() + m_groupLast);
    // Remembers each slot's old group number, because the members' own numbers are overwritten as
    // the work goes on.
    ws.memWSMap.resize(static_cast<size_t>(m_memberLast));
    for (int32_t s = 0; s < m_memberLast; ++s)
        ws.memWSMap[static_cast<size_t>(s)] = m_members[static_cast<size_t>(s)].group;
    const auto oldLast = static_cast<int32_t>(ws.grpWS.size());
    // Old groups that carry over unchanged (docking, alone) and the others are told apart by two
    // fresh tokens.
    const auto keptToken = static_cast<int32_t>(universe != nullptr ? universe->getUniqueToken(true) : 1);
    const auto regroupedToken = static_cast<int32_t>(universe != nullptr ? universe->getUniqueToken(true) : 2);
    // The tokens go on the copies, so a group carried over whole keeps its fresh token afterwards.
    for (StrikeGroupGroup& old : ws.grpWS)
        old.uniqueToken = (old.flags & StrikeGroupGroup::Markers) != 0 ? regroupedToken : keptToken;
    // From here the searches find only groups made in this pass; the old entries are overwritten
    // as new ones are added.
    m_groupLast = 0;
    // For each new group, the last old group it received a member from (-1 none): a group that
    // takes members of a second old group mixes two layouts and is laid out afresh.
    ws.grpWSMap.clear();
    // Takes an index and looks the group up anew, since the array may grow between calls.
    auto relayout = [&](int32_t g) {
        StrikeGroupGroup& group = m_combatGroups[static_cast<size_t>(g)];
        group.flags |= StrikeGroupGroup::Layout;
    };
    for (int32_t og = 0; og < oldLast; ++og) {
        StrikeGroupGroup& old = ws.grpWS[static_cast<size_t>(og)];
        if (old.curPop <= 0 || old.uniqueToken != regroupedToken)
            continue;
        // Settled on the copy, so that makeCombatGroup passes on the formation the old group
        // really flew.
        old.formation = old.getFormation(m_formation);
        // The new group of the member just before (-1: none, or a vacancy came between), and
        // whether a vacancy was dropped before the old group's first live member.
        int32_t previous = -1;
        int32_t lastLive = -1;
        bool vacancyFirst = false;
        for (int32_t s = 0; s < m_memberLast; ++s) {
            if (ws.memWSMap[static_cast<size_t>(s)] != og)
                continue;
            StrikeGroupMember& member = m_members[static_cast<size_t>(s)];
            if (!member.live()) {
                // Vacancies are not carried into the new groups; the slot becomes free for
                // getEmptyMember.
                member.squadID = 0;
                member.shipPtr = nullptr;
                member.group = -1;
                // A hole in the run: the stations around it no longer fit together.
                if (previous >= 0)
                    relayout(previous);
                else if (lastLive < 0)
                    vacancyFirst = true;
                previous = -1;
                continue;
            }
            const int32_t index = chooseCombatGroup(s, &old);
            StrikeGroupGroup& group = m_combatGroups[static_cast<size_t>(index)];
            if (ws.grpWSMap.size() <= static_cast<size_t>(index))
                ws.grpWSMap.resize(static_cast<size_t>(index) + 1, -1);
            // If old groups 0 and 1 both feed new group 0, the first member from group 1 finds the
            // map at 0 and curPop above zero, and the layout is redone. The very first member
            // finds curPop 0 and changes nothing.
            if (ws.grpWSMap[static_cast<size_t>(index)] != og) {
                if (group.curPop > 0)
                    relayout(index);
                ws.grpWSMap[static_cast<size_t>(index)] = og;
            }
            // The new group's first member from this old group must be that group's leader for
            // the old stations to hold (it is, unless the old run was left untidy); a vacancy
            // before it leaves a hole.
            if (lastLive < 0 && (vacancyFirst || s != old.leader))
                relayout(index);
            // Neighbours that land in different groups break the old run for both: a run
            // alternating between two families marks each of the two new groups.
            if (lastLive >= 0 && lastLive != index) {
                relayout(lastLive);
                relayout(index);
            }
            // Old stations hold only for the strike group's own formation, so a group given
            // another one is laid out again.
            if (group.getFormation(m_formation) != m_formation)
                relayout(index);
            group.curPop = static_cast<int16_t>(group.curPop + 1);
            group.popSqrt = -1.0f;
            member.group = static_cast<int16_t>(index);
            previous = index;
            lastLive = index;
        }
    }
    // Every group made here re-issues its follow targets.
    for (int32_t g = 0; g < m_groupLast; ++g) {
        StrikeGroupGroup& group = m_combatGroups[static_cast<size_t>(g)];
        group.flags |= StrikeGroupGroup::Follow | StrikeGroupGroup::ForceFollow;
        group.popNow = group.curPop;
    }
    // Docking and alone groups follow unchanged.
    for (int32_t og = 0; og < oldLast; ++og) {
        // Appended after all dealing is done, so no regrouped member could have been put into
        // them.
        const StrikeGroupGroup& old = ws.grpWS[static_cast<size_t>(og)];
        if (old.curPop <= 0 || old.uniqueToken != keptToken)
            continue;
        if (m_groupLast >= static_cast<int32_t>(m_combatGroups.size()))
            m_combatGroups.resize(static_cast<size_t>(m_groupLast) + 1);
        const int32_t index = m_groupLast++;
        m_combatGroups[static_cast<size_t>(index)] = old;
        for (int32_t s = 0; s < m_memberLast; ++s) {
            // Compared with the remembered number, as the members' current ones are already partly
            // new: old group 2 may now be entry 1. Vacancies of the group move along too.
            if (ws.memWSMap[static_cast<size_t>(s)] == og)
                m_members[static_cast<size_t>(s)].group = static_cast<int16_t>(index);
        }
    }
}

// Only sets m_combatType and moves nobody. One fighting member is enough to put the whole strike
// group into combat.
void StrikeGroup::updateGroupInCombat()
{
    const int32_t stance = StanceIndex(m_stance);
    // The stance's grouping is shifted by one because 0 means not fighting: grouping 1 becomes
    // type 2, by family. Without a formation the type is 1, a single group.
    const int32_t fighting = m_formation != nullptr ? m_formation->m_stanceGrouping[stance] + 1 : 1;
    for (int32_t s = 0; s < m_memberLast; ++s) {
        const StrikeGroupMember& member = m_members[static_cast<size_t>(s)];
        Squadron* squadron = member.live() ? SquadronOf(member) : nullptr;
        const Formation* flight = squadron != nullptr ? squadron->m_formation : nullptr;
        const FormationCommand* command = flight != nullptr ? flight->getFormationCommand() : nullptr;
        // An attack order alone is not enough; the ship must also have fired, be attacking or be
        // on a ramming run.
        if (command == nullptr || command->getType() != FormationCommand::Attack)
            continue;
        if (member.shipPtr->weaponsFiredLastTurn() || member.shipPtr->isAttacking() || squadron->isKamikaze()) {
            m_combatType = fighting;
            return;
        }
    }
    m_combatType = 0;
}

// Works like groupDefault with the docking group, but pays no heed to the combat type, so docking
// members are gathered in one group during a fight as well.
void StrikeGroup::groupDock(int32_t slot)
{
    const StrikeGroupMember* member = getMemberWithIndex(slot);
    if (member == nullptr || !member->live())
        return;
    m_statusFlags |= StatusRefresh;
    for (int32_t g = 0; g < m_groupLast; ++g) {
        const StrikeGroupGroup& group = m_combatGroups[static_cast<size_t>(g)];
        if (group.curPop > 0 && (group.flags & StrikeGroupGroup::Dock) != 0) {
            if (member->group != g)
                groupAddMember(g, slot);
            return;
        }
    }
    groupMember(slot, m_formation, 0x1043);
}

// Makes a fresh group each time without searching for one. A null formation becomes the strike
// group's own in groupMember.
void StrikeGroup::groupAlone(int32_t slot, SGFormation* formation)
{
    const StrikeGroupMember* member = getMemberWithIndex(slot);
    if (member == nullptr || !member->live())
        return;
    m_statusFlags |= StatusRefresh;
    groupMember(slot, formation, 0x2043);
}

void StrikeGroup::groupWith(int32_t slot, int32_t other)
{
    const StrikeGroupMember* member = getMemberWithIndex(slot);
    const StrikeGroupMember* with = getMemberWithIndex(other);
    if (member == nullptr || with == nullptr || !member->live() || !with->live())
        return;
    m_statusFlags |= StatusRefresh;
    // Nothing moves when the other member has no group or both already share one.
    if (with->group >= 0 && member->group != with->group)
        groupAddMember(with->group, slot);
}

void StrikeGroup::groupDefault(Squadron* squadron)
{
    // Goes through the squadron's own strike group and slot index, not through the object the call
    // was made on.
    if (squadron != nullptr && squadron->m_strikeGroup != nullptr)
        squadron->m_strikeGroup->groupDefault(squadron->m_strikeGroupMemIndex);
}

void StrikeGroup::groupWith(Squadron* squadron, Squadron* member)
{
    // Both must be in the same strike group, because the slot indexes mean nothing in another one.
    if (squadron == nullptr || member == nullptr || squadron->m_strikeGroup == nullptr ||
        squadron->m_strikeGroup != member->m_strikeGroup)
        return;
    squadron->m_strikeGroup->groupWith(squadron->m_strikeGroupMemIndex, member->m_strikeGroupMemIndex);
}

void StrikeGroup::groupAlone(StrikeGroupMember* member, SGFormation* formation)
{
    if (member == nullptr || universe == nullptr)
        return;
    Squadron* squadron = member->squadID != 0 ? universe->findSquadron(member->squadID) : nullptr;
    // The squadron must point back at this very record; a copy or a slot it has since left is
    // ignored.
    if (squadron != nullptr && squadron->m_strikeGroup != nullptr && squadron->m_strikeGroupMember == member)
        squadron->m_strikeGroup->groupAlone(squadron->m_strikeGroupMemIndex, formation);
}

Squadron* StrikeGroup::bestBatchMember(Squadron*) { return nullptr; }

// The steps depend on their order: the lead state is read while the squadron is still there, the
// slot is emptied before the counts change, and the squadron's link is cut last because batch and
// history are dealt with before it.
void StrikeGroup::removeSquadron(StrikeGroupMember* member)
{
    // The pointer must lie in the used part of the array, or the subtraction below would give a
    // meaningless slot. The count is tested first, as an empty array has no element 0 to take the
    // address of.
    if (member == nullptr || m_memberLast <= 0 || member < &m_members[0] || member >= &m_members[0] + m_memberLast)
        return;
    const int32_t slot = static_cast<int32_t>(member - &m_members[0]);
    Squadron* squadron = universe != nullptr && member->squadID != 0 ? universe->findSquadron(member->squadID) : nullptr;
    StrikeGroupGroup* group = getMemberGroup(member);
    if (group != nullptr && group->leader == slot && group->curPop > 1 && squadron != nullptr &&
        squadron->m_formation != nullptr) {
        // The lead state goes to the next leader, so that the group does not jump.
        const Formation* formation = squadron->m_formation;
        group->leadPos = formation->getPosition();
        group->leadRot = formation->getCoordSys();
        group->leadVel = formation->getVelocity();
        group->leadAng = formation->getAngularVelocity();
        group->flags |= StrikeGroupGroup::LeadStateValid;
    }
    // Kept for the history, since the slot's ID is overwritten just below.
    const uint32_t lostID = member->squadID;
    member->shipPtr = nullptr;
    member->squadID = group != nullptr ? StrikeGroupMember::Vacancy : 0;
    // The place is held as a vacancy, so the remaining members keep their stations until a new
    // layout is asked for.
    ungroupMember(slot, true);
    // A batch squadron's place becomes an empty place of its batch; when it was the batch's last
    // ship in a strike group, the batch's empty places stop counting with it.
    int32_t holes = -1;
    // Without a batch, holes stays -1 and is passed on to the history like that.
    if (ShipBatch* batch = squadron != nullptr ? squadron->m_batch : nullptr) {
        holes = static_cast<int32_t>(batch->m_expectedSize);
        for (uint32_t i = 0; i < batch->m_count && i < ShipBatch::kMaxShips; ++i) {
            const Ship* ship = batch->m_ships[i];
            const Squadron* other = ship != nullptr ? ship->getSquadron() : nullptr;
            if (other != nullptr && other != squadron && other->m_strikeGroup != nullptr) {
                holes = 0;
                break;
            }
        }
        // For a batch of 6, each of the first five to leave adds 1, and the last, with holes at 6,
        // adds 1 - 6 = -5, which brings the batch's share back to zero.
        m_batchHolds += 1 - holes;
    }
    if (m_history != nullptr && lostID != 0 && lostID != StrikeGroupMember::Vacancy)
        m_history->RemoveMember(lostID, holes);
    if (squadron != nullptr) {
        m_allSquadrons.remove(squadron);
        squadron->unsetStrikeGroupPointer(this);
    }
}
