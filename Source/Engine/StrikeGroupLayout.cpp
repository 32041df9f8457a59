// Strike groups: the formation layout. Each tick the members' runs are kept tidy (compacted), a
// group marked for it is laid out again (on the formation's node tree, or on a sphere about the
// alternative centre), and the members' stations and follow orders are refreshed.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Source/Engine/ITweak.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/StrikeGroupInternal.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Mathlib/fastmath.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"
#include "src/Shared/Cross/Debug/Debug.h"

using StrikeGroupInternal::SquadronOf;
using StrikeGroupInternal::StanceIndex;
using StrikeGroupInternal::WS;
using StrikeGroupInternal::WorkAreas;

namespace {

// Candidate order: the slower ship first; within 2 speed units the lower squadron id.
struct EngSpeedOrder {
    bool operator()(const StrikeGroupMember& a, const StrikeGroupMember& b) const
    {
        // Being within 2 units is not transitive. With speeds 10, 11.5 and 13, each neighbouring
        // pair counts as equal and falls to the id, while 10 against 13 is decided by speed. The
        // order of such a run can therefore depend on the input order and the sort routine, so
        // using another sort may hand out different places.
        const float d = a.squadSpeed - b.squadSpeed;
        if (d > 2.0f || d < -2.0f)
            return d < 0.0f;
        // An id of 0 never sorts ahead of a near-equal speed, and nothing sorts ahead of it, so it
        // ties with its neighbours.
        return a.squadID != 0 && a.squadID < b.squadID;
    }
};

// A point of the golden-angle spiral on the unit sphere: c steps of `step` from the bottom.
vector3 CalcOnSphere(float c, float step)
{
    const float a = 2.3999631f;
    // The height climbs evenly from -1 at c = 0 to +1 at c = 2 / step. With step 0.5, c = 2 lies
    // on the equator, where rho is 1.
    const float y = step * c - 1.0f;
    // Rounding can push y slightly past 1 or -1. The clamp keeps the root's argument from going
    // negative, which would make the station NaN.
    const float rho = std::sqrt(std::max(0.0f, 1.0f - y * y));
    return vector3(fmCos(a * c) * rho, y, fmSin(a * c) * rho);
}

vector3 PerAxis(const vector3& a, const vector3& b) { return vector3(a.x * b.x, a.y * b.y, a.z * b.z); }

// Its own address serves as the mark: it is neither null nor the address of any formation node. It
// is only ever compared, so it must not be dereferenced as a node. The candidates are cleared to a
// null node by reformGroup before each layout.
const void* const kClaimed = &kClaimed;

// The candidate for a place, from the unclaimed ones starting at `first`: the slowest, among
// nearly equal speeds the one nearest `near` (when given) or the lowest squadron id. Claimed
// candidates are marked through their node.
int32_t FillPass(std::vector<StrikeGroupMember>& candidates, size_t first, const vector3* near,
                 const StrikeGroupFormationNode* only)
{
    // Stays -1 when every candidate is claimed or none may occupy the node, and the callers test
    // for that.
    int32_t best = -1;
    float bestDistance = 0.0f;
    for (size_t i = first; i < candidates.size(); ++i) {
        const StrikeGroupMember& c = candidates[i];
        if (c.node != nullptr || (only != nullptr && !only->canOccupyFamily(c.shipPtr)))
            continue;
        const float distance = near != nullptr && c.shipPtr != nullptr ? (c.shipPtr->getPosition() - *near).lengthSquared() : 0.0f;
        if (best < 0) {
            best = static_cast<int32_t>(i);
            bestDistance = distance;
            continue;
        }
        const StrikeGroupMember& b = candidates[static_cast<size_t>(best)];
        // The window of 2 units is measured from the current best, so it moves with it. With a
        // best of 50, a 51.5 that wins the tie becomes the best, and a later 53 is then within
        // reach although it was not before.
        const float d = c.squadSpeed - b.squadSpeed;
        // Relies on the candidates being sorted slowest first: once one is more than 2 units
        // faster than the best, the search ends. Unsorted input would end it too early.
        if (d > 2.0f)
            break;
        if (d < -2.0f) {
            best = static_cast<int32_t>(i);
            bestDistance = distance;
            continue;
        }
        // A candidate without an id cannot win a tie. It is chosen only as the first one found or
        // by being more than 2 units slower.
        if (c.squadID == 0)
            continue;
        // An equal distance goes to the later candidate, because the test is <= and not <.
        const bool better = near != nullptr ? distance <= bestDistance : c.squadID <= b.squadID;
        if (better) {
            best = static_cast<int32_t>(i);
            bestDistance = distance;
        }
    }
    return best;
}

// The candidate for a node: of those whose ship may take it, or (allowAny) of all when none may.
int32_t FillNode(const StrikeGroupFormationNode* node, std::vector<StrikeGroupMember>& candidates, size_t& first,
                 bool allowAny, const vector3* near)
{
    // `first` moves only over a claimed prefix and never back, so the caller must keep one
    // variable for a whole layout and must not release a claim during it. Claimed candidates
    // further on are still skipped by FillPass.
    while (first < candidates.size() && candidates[first].node != nullptr)
        ++first;
    // With a null node there is no family test, so this pass already considers every unclaimed
    // candidate and a second one could find nothing more.
    const int32_t strict = FillPass(candidates, first, near, node);
    if (strict >= 0 || !allowAny || node == nullptr)
        return strict;
    return FillPass(candidates, first, near, nullptr);
}

// One place the node tree offers during a layout.
struct NodeSlot {
    const StrikeGroupFormationNode* node;
    // Squared distance from the leader, rounded to a whole number, so places at nearly the same
    // distance compare equal and are decided by `order`.
    int32_t distance;
    // Position within the group's run, not a member slot; layoutNodes adds the leader's slot to
    // it.
    int32_t parentPos;
    // 1000 times the offering member's position plus its count of earlier offers: the third offer
    // of member 4 gets 4002, behind all offers of member 3.
    int32_t order;
};

// `pool` holds the places that can be filled now, `hold` those whose minimum population or radius
// has not been reached. claimNode moves places from one to the other as the layout grows.
struct NodeSlots {
    std::vector<NodeSlot> pool;
    std::vector<NodeSlot> hold;
};

NodeSlots& Slots()
{
    // One pair serves every strike group, so only one layout can be under way at a time.
    // layoutNodes empties both before it starts.
    static NodeSlots slots;
    return slots;
}

}  // namespace

void StrikeGroupInternal::ReserveSlots()
{
    // A starting capacity, not a limit: a larger tree still works, at the price of an allocation.
    Slots().pool.reserve(512);
    Slots().hold.reserve(512);
}

namespace {

// Offers a node under the member of position k: to the pool, to the held list while its minimum
// population or radius is not reached (when it can wait), or not at all. True when placed.
bool PushNode(const StrikeGroupFormationNode* node, const StrikeGroupMember& member, int32_t k, float r2, int32_t pop,
              int32_t offered, int depth = 0)
{
    // The depth counts steps along the else-children only. It bounds the recursion even if that
    // chain leads back to itself.
    if (node == nullptr || depth > 8)
        return false;
    // `r2` is a squared radius, so the node's radius limits are compared in squared units. The
    // size range excludes its lower end and includes its upper one: with limits 10 and 20, a
    // member of size 10 is refused and one of size 20 accepted.
    if (r2 > node->m_radiusMax || pop > node->m_popMax || member.boundSize > node->m_localMax ||
        !(member.boundSize > node->m_localMin))
        return false;
    // The else-child stands in when this ship may not carry the node. It passes through the same
    // limits and may in turn hand over to its own else-child.
    if (!node->canSpawnFrom(member.shipPtr))
        return PushNode(node->m_elseChild, member, k, r2, pop, offered, depth + 1);
    // Only an estimate for ranking the place: the ship that will fill it is not known yet, so only
    // the offering member's spacing counts. claimNode computes the station with both spacings.
    const vector3 at = PerAxis(node->m_offset, member.boundStance) + member.vectorFromRoot;
    const NodeSlot slot{node, static_cast<int32_t>(at.lengthSquared() + 0.5f), k, offered + 1000 * k};
    NodeSlots& slots = Slots();
    // Both minimums must be exceeded, not just met. At the leader `r2` is 0, so a node with a
    // radius minimum of 0 is not open there yet.
    if (!(r2 > node->m_radiusMin) || !(pop > node->m_popMin)) {
        if (!node->m_canDefer)
            return false;
        // A held place counts as offered, so it also keeps the parent node from growing in
        // claimNode.
        slots.hold.push_back(slot);
        return true;
    }
    slots.pool.push_back(slot);
    return true;
}

}  // namespace

// ---- Layout --------------------------------------------------------------------------------

void StrikeGroup::flushLayout() { refreshMembers(true); }

bool StrikeGroup::tiled() const
{
    // `next` is the slot where the next run has to begin. Groups with runs of 3 and 2 must have
    // leaders at 0 and 3, and m_memberLast must be 5. A gap, an empty group or a member outside
    // any group makes this false.
    int32_t next = 0;
    for (int32_t g = 0; g < m_groupLast; ++g) {
        const StrikeGroupGroup& group = m_combatGroups[static_cast<size_t>(g)];
        if (group.curPop <= 0 || group.leader != next)
            return false;
        for (int32_t s = next; s < next + group.runLength(); ++s) {
            if (s >= m_memberLast || m_members[static_cast<size_t>(s)].group != g)
                return false;
        }
        next += group.runLength();
    }
    return next == m_memberLast;
}

void StrikeGroup::compact()
{
    WorkAreas& ws = WS();
    // Members are written back over the same slots, so everything is read from this copy. The two
    // maps give the new index for each old slot and old group, -1 meaning dropped. For example,
    // slots A, empty, B, C become A, B, C with the map 0, -1, 1, 2.
    ws.memWS.assign(m_members.begin(), m_members.begin() + m_memberLast);
    ws.memWSMap.assign(static_cast<size_t>(m_memberLast), -1);
    ws.grpWSMap.assign(static_cast<size_t>(m_groupLast), -1);
    ws.grpWS.clear();
    int32_t placed = 0;
    auto place = [&](int32_t old, int16_t newGroup) {
        StrikeGroupMember& slot = m_members[static_cast<size_t>(placed)];
        slot = ws.memWS[static_cast<size_t>(old)];
        slot.group = newGroup;
        ws.memWSMap[static_cast<size_t>(old)] = placed++;
    };
    for (int32_t g = 0; g < m_groupLast; ++g) {
        StrikeGroupGroup group = m_combatGroups[static_cast<size_t>(g)];
        if (group.curPop <= 0)
            continue;
        // grpWS grows only when a group is kept, so the index of a group that turns out to have no
        // ships is given to the next one.
        const auto index = static_cast<int16_t>(ws.grpWS.size());
        ws.grpWSMap[static_cast<size_t>(g)] = index;
        const int32_t start = placed;
        // The leader index may be stale: out of range, or naming a slot that now belongs to
        // another group. It is trusted only when that slot still carries this group's index.
        const bool leaderHere = group.leader >= 0 && group.leader < m_memberLast &&
                                ws.memWS[static_cast<size_t>(group.leader)].group == g;
        // The leader goes first because the rest of the layout takes the first slot of a run as
        // the leader's. The other members follow in their old order.
        if (leaderHere && ws.memWS[static_cast<size_t>(group.leader)].squadID != 0)
            place(group.leader, index);
        // Whoever ends up in the first slot is only a placeholder in this case. The flag makes
        // reformGroup choose a leader properly when the group is next laid out.
        if (!leaderHere || !ws.memWS[static_cast<size_t>(group.leader)].live())
            group.flags |= StrikeGroupGroup::NewLeader;
        for (int32_t s = 0; s < m_memberLast; ++s) {
            const StrikeGroupMember& member = ws.memWS[static_cast<size_t>(s)];
            // Slots with id 0 are dropped here, while vacancies have a nonzero id and keep their
            // place in the run.
            if (s != group.leader && member.group == g && member.squadID != 0)
                place(s, index);
        }
        int16_t live = 0;
        for (int32_t s = start; s < placed; ++s)
            live = static_cast<int16_t>(live + (m_members[static_cast<size_t>(s)].shipPtr != nullptr ? 1 : 0));
        group.leader = static_cast<int16_t>(start);
        group.curPop = live;
        group.vacancies = static_cast<int16_t>(placed - start - live);
        if (live == 0) {
            // Nothing but vacancies: the group ends here.
            for (int32_t s = start; s < placed; ++s)
                m_members[static_cast<size_t>(s)] = StrikeGroupMember{};
            placed = start;
            ws.grpWSMap[static_cast<size_t>(g)] = -1;
            continue;
        }
        ws.grpWS.push_back(group);
    }
    // Members of no group (placed directly) keep their order after the groups' runs.
    for (int32_t s = 0; s < m_memberLast; ++s) {
        const StrikeGroupMember& member = ws.memWS[static_cast<size_t>(s)];
        // Catches the live members whose group was negative, had no population or has just ended,
        // so that no ship is lost by compacting. Vacancies are not kept outside a group.
        if (ws.memWSMap[static_cast<size_t>(s)] < 0 && member.live() &&
            (member.group < 0 || ws.grpWSMap[static_cast<size_t>(member.group)] < 0))
            place(s, -1);
    }
    // The old tail still holds copies of members that moved forward; without clearing, they would
    // exist twice.
    for (int32_t s = placed; s < m_memberLast; ++s)
        m_members[static_cast<size_t>(s)] = StrikeGroupMember{};
    for (int32_t s = 0; s < placed; ++s) {
        StrikeGroupMember& member = m_members[static_cast<size_t>(s)];
        // Parent and follow are slot numbers, so they are translated once all members have their
        // new slots. A link to a dropped slot becomes -1.
        if (member.parent >= 0)
            member.parent = static_cast<int16_t>(member.parent < m_memberLast ? ws.memWSMap[static_cast<size_t>(member.parent)] : -1);
        if (member.follow >= 0)
            member.follow = static_cast<int16_t>(member.follow < m_memberLast ? ws.memWSMap[static_cast<size_t>(member.follow)] : -1);
    }
    m_memberLast = placed;
    m_groupLast = static_cast<int32_t>(ws.grpWS.size());
    for (int32_t g = 0; g < m_groupLast; ++g)
        m_combatGroups[static_cast<size_t>(g)] = ws.grpWS[static_cast<size_t>(g)];
    // Comes last, when the members, the groups and both counts have their final values.
    relinkAll();
}

void StrikeGroup::refreshMembers(bool force)
{
    // The runs must be tidy before anything below, since every step walks a group as consecutive
    // slots starting at its leader.
    if ((m_statusFlags & StatusRefresh) != 0 || force) {
        m_statusFlags = static_cast<uint16_t>(m_statusFlags & ~StatusRefresh);
        if (!tiled())
            compact();
    }
    for (int32_t g = 0; g < m_groupLast; ++g) {
        StrikeGroupGroup& group = m_combatGroups[static_cast<size_t>(g)];
        if (group.curPop <= 0)
            continue;
        // The steps run in the order in which they raise each other's flags. reformGroup asks for
        // offsets and follow orders, and sometimes for proximity, and the proximity and offset
        // steps ask for follow orders. Each step clears its own flag, so one call carries a new
        // layout through to the orders; another order would leave some of it for the next call.
        if ((group.flags & StrikeGroupGroup::Layout) != 0) {
            group.flags = static_cast<uint16_t>(group.flags & ~StrikeGroupGroup::Layout);
            reformGroup(g);
        }
        if (group.vacancies > 0) {
            // Only vacancies at the end of the run are released, because one between ships cannot
            // go without moving slots. With the leader at 4, ships at 4 and 6 and vacancies at 5,
            // 7 and 8, slots 8 and 7 are freed and 5 remains. The leader's slot is never released.
            for (int32_t s = group.leader + group.runLength() - 1; s > group.leader; --s) {
                StrikeGroupMember& member = m_members[static_cast<size_t>(s)];
                if (member.shipPtr != nullptr)
                    break;
                if (member.squadID == StrikeGroupMember::Vacancy)
                    group.vacancies = static_cast<int16_t>(group.vacancies - 1);
                // The freed slots leave a gap before the next group's run, which tiled() notices
                // and compact() closes at the next forced or flagged refresh.
                member.group = -1;
                member.squadID = 0;
            }
        }
        if ((group.flags & StrikeGroupGroup::Proximity) != 0)
            refreshProximity(g);
        if ((group.flags & StrikeGroupGroup::Offsets) != 0)
            refreshOffsets(g);
        if ((group.flags & StrikeGroupGroup::Follow) != 0)
            refreshFollow(g);
    }
    if ((m_statusFlags & StatusCommands) != 0)
        resetStrikeGroupCommands();
}

void StrikeGroup::reformGroup(int32_t g)
{
    StrikeGroupGroup& group = m_combatGroups[static_cast<size_t>(g)];
    const int32_t d = group.leader;
    const int32_t run = group.runLength();
    WorkAreas& ws = WS();
    // The candidates are copies because the slots of the run are overwritten while places are
    // handed out. Vacancies are left out, so `n` can be smaller than `run`.
    ws.memWS.clear();
    for (int32_t s = d; s < d + run; ++s) {
        const StrikeGroupMember& member = m_members[static_cast<size_t>(s)];
        if (member.shipPtr != nullptr && member.squadID != 0 && member.squadID != StrikeGroupMember::Vacancy) {
            ws.memWS.push_back(member);
            ws.memWS.back().node = nullptr;
        }
    }
    const bool newLeader = (group.flags & StrikeGroupGroup::NewLeader) != 0;
    if (ws.memWS.size() > 1) {
        // A leader that stays is kept out of the sort, so it remains candidate 0 and is picked as
        // such below. With a new leader wanted, all candidates are sorted. The size test also
        // keeps the start iterator within the vector.
        auto from = ws.memWS.begin() + (newLeader ? 0 : 1);
        VRK::StdLib::Sort::_Sort(from, ws.memWS.end(), static_cast<int>(ws.memWS.end() - from), EngSpeedOrder());
    }
    const auto n = static_cast<int32_t>(ws.memWS.size());
    SGFormation* formation = group.getFormation(m_formation);
    const int32_t stance = StanceIndex(m_stance);
    group.curPop = static_cast<int16_t>(n);
    // The fraction is cut off, not rounded: 7 members at 0.6 give 4.
    group.reformPop = static_cast<int16_t>(static_cast<float>(n) * (formation != nullptr ? formation->m_reformPercent[stance] : 0.6f));
    if (n > 0) {
        size_t first = 0;
        // When the lead state is valid, a new leader is the nearest to the remembered position
        // among the slowest ships; otherwise the lowest id among them decides.
        const vector3* near = (group.flags & StrikeGroupGroup::LeadStateValid) != 0 ? &group.leadPos : nullptr;
        // Cannot be -1 here: there is at least one candidate, none is claimed yet, and a null node
        // accepts any ship.
        const int32_t pick = newLeader ? FillNode(nullptr, ws.memWS, first, true, near) : 0;
        StrikeGroupMember& leader = m_members[static_cast<size_t>(d)];
        leader.assignMember(ws.memWS[static_cast<size_t>(pick)]);
        // Claimed before the layout functions run. They fill positions from 1 on and would
        // otherwise give the leader a second place.
        ws.memWS[static_cast<size_t>(pick)].node = kClaimed;
        leader.parent = -1;
        leader.follow = -1;
        leader.group = static_cast<int16_t>(g);
        leader.m_flags &= ~0xFFu;
        leader.depth = 0;
        leader.boundStance = formation != nullptr ? formation->calcSpacing(stance, leader.boundBase) : leader.boundBase;
        leader.vectorFromParent = vector3::zero;
        leader.vectorFromRoot = vector3::zero;
        leader.node = nullptr;
        if (isSphere())
            layoutSphere(g, n);
        else
            layoutNodes(g, n);
    }
    // Positions past `n` may still hold members that have moved forward in the run, or vacancies.
    // Emptying them keeps a squadron from standing in two slots.
    for (int32_t s = d + n; s < d + run; ++s) {
        StrikeGroupMember& member = m_members[static_cast<size_t>(s)];
        member.shipPtr = nullptr;
        member.squadID = 0;
        member.group = -1;
    }
    group.vacancies = 0;
    for (int32_t s = d; s < d + n; ++s)
        relink(s);
    // The group's lead state passes on with the leadership. If it is valid, the new leader's
    // flight is put at the remembered position and orientation, so the stations do not jump to
    // wherever that squadron happened to be. If not, the state is taken from the flight instead.
    // An empty group keeps NewLeader set.
    if (newLeader && n > 0) {
        group.flags = static_cast<uint16_t>(group.flags & ~StrikeGroupGroup::NewLeader);
        StrikeGroupMember& leader = m_members[static_cast<size_t>(d)];
        Squadron* squadron = SquadronOf(leader);
        Formation* flight = squadron != nullptr ? squadron->m_formation : nullptr;
        if ((group.flags & StrikeGroupGroup::LeadStateValid) != 0) {
            if (flight != nullptr)
                flight->setPositionAndOrientation(group.leadPos, group.leadRot);
        } else if (flight != nullptr) {
            leader.leadPos = group.leadPos = flight->getPosition();
            leader.leadRot = group.leadRot = flight->getCoordSys();
            leader.leadVel = group.leadVel = flight->getVelocity();
            leader.leadAng = group.leadAng = flight->getAngularVelocity();
        }
        group.flags = static_cast<uint16_t>(group.flags & ~(StrikeGroupGroup::LeadStateValid | StrikeGroupGroup::LeaderLost));
    }
    // refreshMembers tests these flags after this call, so they are handled in the same pass.
    // ForceFollow makes every squadron's follow order reset even if its steering mode is
    // unchanged.
    group.flags |= StrikeGroupGroup::Follow | StrikeGroupGroup::ForceFollow | StrikeGroupGroup::Offsets;
    // A group formed from other groups starts scattered: each station goes to the nearest member,
    // so that nobody crosses the group to reach it.
    if (m_history != nullptr)
        group.flags |= StrikeGroupGroup::Proximity;
}

void StrikeGroup::layoutSphere(int32_t g, int32_t n)
{
    StrikeGroupGroup& group = m_combatGroups[static_cast<size_t>(g)];
    const int32_t d = group.leader;
    SGFormation* formation = group.getFormation(m_formation);
    const int32_t stance = StanceIndex(m_stance);
    const float trim = formation != nullptr ? formation->m_sphereTrim : 0.125f;
    // The trim lengthens the spiral beyond what the members need and so keeps them off the poles.
    // For n = 5 and trim 0.125, L is 5, the step 0.4 and `mid` 2.5: the leader's height is 0 and
    // the others get -0.4, 0.4, -0.8 and 0.8.
    const float L = static_cast<float>(n - 1) * (1.0f + 2.0f * trim);
    // A lone leader has L = 0. The step is then 0 instead of a division by zero.
    const float step = L > 0.0f ? 2.0f / L : 0.0f;
    // The extra half step keeps an even count symmetric. For n = 4 and trim 0.125, L is 3.75 and
    // `mid` 2.375, which gives heights of about 0.27, -0.27, 0.8 and -0.8.
    const float mid = L / 2.0f + ((n % 2) == 0 ? 0.5f : 0.0f);
    float up = mid + 1.0f;
    float down = mid - 1.0f;
    StrikeGroupMember& leader = m_members[static_cast<size_t>(d)];
    // With the external layout the leader takes a place on the sphere like everyone else;
    // otherwise it is the centre.
    leader.vectorFromParent = leader.vectorFromRoot = m_altExtLayout ? CalcOnSphere(mid, step) : vector3::zero;
    WorkAreas& ws = WS();
    size_t first = 0;
    for (int32_t k = 1; k < n; ++k) {
        const int32_t pick = FillNode(nullptr, ws.memWS, first, true, nullptr);
        if (pick < 0)
            break;
        StrikeGroupMember& member = m_members[static_cast<size_t>(d + k)];
        member.assignMember(ws.memWS[static_cast<size_t>(pick)]);
        ws.memWS[static_cast<size_t>(pick)].node = kClaimed;
        member.parent = member.follow = static_cast<int16_t>(d);
        member.group = static_cast<int16_t>(g);
        member.m_flags &= ~0xFFu;
        member.depth = 0;
        member.boundStance = formation != nullptr ? formation->calcSpacing(stance, member.boundBase) : member.boundBase;
        float c = 0.0f;
        // Members are placed alternately below and above the middle, so the slower ones, picked
        // first, end up nearest to it.
        if ((k % 2) == 1) {
            c = down;
            down -= 1.0f;
        } else {
            c = up;
            up += 1.0f;
        }
        // These are directions of unit length, not distances. refreshOffsets scales them into
        // vectorFromRoot and leaves vectorFromParent as the direction, so it can be repeated when
        // sizes or stance change.
        member.vectorFromParent = member.vectorFromRoot = CalcOnSphere(c, step);
    }
    // The picks went by speed alone, so the members may still trade stations by their actual
    // positions.
    group.flags |= StrikeGroupGroup::Proximity;
}

void StrikeGroup::claimNode(int32_t slot, int32_t parent, const StrikeGroupFormationNode* node, float& r2, int32_t k)
{
    StrikeGroupMember& member = m_members[static_cast<size_t>(slot)];
    member.node = node;
    member.vectorFromParent = node->m_offset;
    // The parent must already have its station, and the member's boundStance must be set before
    // the call, since both enter the sum below.
    if (const StrikeGroupMember* above = getMemberWithIndex(parent)) {
        member.depth = static_cast<int16_t>(above->depth + 1);
        member.group = above->group;
        // The node's offset is counted in units of the two spacings together. An offset of 1 on x
        // with spacings of 30 and 20 puts the member 50 from its parent.
        member.vectorFromRoot = above->vectorFromRoot + PerAxis(member.boundStance + above->boundStance, node->m_offset);
    } else {
        member.depth = 0;
        member.vectorFromRoot = vector3::zero;
    }
    // The farthest station so far, squared. It never shrinks during a layout, so a place closed by
    // its maximum radius cannot become valid again.
    r2 = std::max(r2, member.vectorFromRoot.lengthSquared());
    NodeSlots& slots = Slots();
    // The same limits as in PushNode, seen from the member just placed. There `pop` is k + 1, so
    // refusing pop > m_popMax equals closing at m_popMax <= k. Changing one test without the other
    // would let old and new offers obey different limits.
    auto closed = [&](const NodeSlot& open) { return open.node->m_radiusMax < r2 || !(open.node->m_popMax > k); };
    size_t kept = 0;
    for (const NodeSlot& open : slots.pool) {
        if (!closed(open))
            slots.pool[kept++] = open;
    }
    slots.pool.resize(kept);
    kept = 0;
    for (const NodeSlot& held : slots.hold) {
        if (closed(held))
            continue;
        // Matches PushNode's minimum test: k + 1 > m_popMin is the same as m_popMin <= k. The
        // place keeps its `order`, so it ranks by when it was first offered.
        if (held.node->m_radiusMin < r2 && !(held.node->m_popMin > k))
            slots.pool.push_back(held);
        else
            slots.hold[kept++] = held;
    }
    slots.hold.resize(kept);
    int32_t offered = 0;
    bool stopped = false;
    for (const auto& child : node->m_children) {
        if (child->m_ignore)
            continue;
        // `offered` rises only for offers that were taken up, so refused children leave no gaps in
        // the order.
        if (PushNode(child.get(), member, k, r2, k + 1, offered))
            ++offered;
        // Ends the list even if this child was refused, and rules out the proxies below as well.
        if (child->m_stopChildren) {
            stopped = true;
            break;
        }
    }
    for (size_t i = 0; !stopped && i < node->m_proxies.size(); ++i) {
        const StrikeGroupFormationNode* proxy = node->m_proxies[i].node;
        if (proxy == nullptr)
            continue;
        if (PushNode(proxy, member, k, r2, k + 1, offered))
            ++offered;
        if (proxy->m_stopChildren)
            break;
    }
    // A node that could offer nothing repeats itself under the member just placed. A childless
    // node with offset 1 on x thus continues as a line, each member one step beyond the last.
    if (offered == 0 && node->m_canGrow)
        PushNode(node, member, k, r2, k + 1, offered);
}

void StrikeGroup::layoutNodes(int32_t g, int32_t n)
{
    StrikeGroupGroup& group = m_combatGroups[static_cast<size_t>(g)];
    const int32_t d = group.leader;
    SGFormation* formation = group.getFormation(m_formation);
    const int32_t stance = StanceIndex(m_stance);
    const StrikeGroupFormationNode* root = formation != nullptr ? formation->m_root.get() : nullptr;
    WorkAreas& ws = WS();
    NodeSlots& slots = Slots();
    slots.pool.clear();
    slots.hold.clear();
    float r2 = 0.0f;
    // Placing the leader opens the first places. Without a root the pool stays empty, and every
    // other member takes the fallback below.
    if (root != nullptr)
        claimNode(d, -1, root, r2, 0);
    size_t first = 0;
    bool reported = false;
    for (int32_t k = 1; k < n; ++k) {
        // Nearest open place first; among equally near ones the earliest offered.
        VRK::StdLib::Sort::_Sort(slots.pool.begin(), slots.pool.end(), static_cast<int>(slots.pool.size()),
                                 [](const NodeSlot& a, const NodeSlot& b) {
                                     // Sorted with the best place last, so the search runs from
                                     // the back. It is repeated for each member because claimNode
                                     // adds and removes places.
                                     if (a.distance != b.distance)
                                         return a.distance > b.distance;
                                     return a.order > b.order;
                                 });
        int32_t pick = -1;
        size_t won = 0;
        // The first pass offers every open place only to ships that may occupy it. Only if none
        // fits anywhere does the second ignore the family, so a fitting ship at a far place comes
        // before a misfit at the nearest.
        for (int pass = 0; pass < 2 && pick < 0; ++pass) {
            for (size_t i = slots.pool.size(); i-- > 0;) {
                pick = FillNode(slots.pool[i].node, ws.memWS, first, pass == 1, nullptr);
                if (pick >= 0) {
                    won = i;
                    break;
                }
            }
        }
        StrikeGroupMember& member = m_members[static_cast<size_t>(d + k)];
        if (pick < 0) {
            // The tree offers this member no place: it keeps its leader's station, a defined place
            // rather than none, reported so that the formation's data can be mended.
            pick = FillNode(nullptr, ws.memWS, first, true, nullptr);
            if (pick < 0)
                break;
            member.assignMember(ws.memWS[static_cast<size_t>(pick)]);
            ws.memWS[static_cast<size_t>(pick)].node = kClaimed;
            // claimNode is not called for this member, so it opens no places and adds nothing to
            // the radius.
            member.parent = member.follow = static_cast<int16_t>(d);
            member.group = static_cast<int16_t>(g);
            member.m_flags &= ~0xFFu;
            member.depth = 1;
            member.boundStance = formation != nullptr ? formation->calcSpacing(stance, member.boundBase) : member.boundBase;
            member.vectorFromParent = vector3::zero;
            member.vectorFromRoot = m_members[static_cast<size_t>(d)].vectorFromRoot;
            member.node = nullptr;
            if (!reported) {
                reported = true;
                dbTracefAux("Strike group %u: formation %s offers no place for squadron %u; it keeps its leader's station",
                            m_id, formation != nullptr ? formation->getName().c_str() : "(none)", member.squadID);
            }
            continue;
        }
        // Copied before the erase, because claimNode then rewrites the pool.
        const NodeSlot slot = slots.pool[won];
        slots.pool.erase(slots.pool.begin() + static_cast<std::ptrdiff_t>(won));
        member.assignMember(ws.memWS[static_cast<size_t>(pick)]);
        ws.memWS[static_cast<size_t>(pick)].node = kClaimed;
        member.parent = static_cast<int16_t>(d + slot.parentPos);
        // Only a first value; refreshFollow decides whom the member really follows.
        member.follow = static_cast<int16_t>(d);
        member.group = static_cast<int16_t>(g);
        member.m_flags &= ~0xFFu;
        // Must come before claimNode, which uses this spacing for the member's station and for the
        // places it offers.
        member.boundStance = formation != nullptr ? formation->calcSpacing(stance, member.boundBase) : member.boundBase;
        claimNode(d + k, d + slot.parentPos, slot.node, r2, k);
    }
}

void StrikeGroup::refreshProximity(int32_t g)
{
    StrikeGroupGroup& group = m_combatGroups[static_cast<size_t>(g)];
    group.flags = static_cast<uint16_t>(group.flags & ~StrikeGroupGroup::Proximity);
    const int32_t d = group.leader;
    const int32_t run = group.runLength();
    // With a single follower there is nobody to trade stations with.
    if (run < 3)
        return;
    const StrikeGroupMember& leader = m_members[static_cast<size_t>(d)];
    Squadron* leaderSquadron = SquadronOf(leader);
    if (leaderSquadron == nullptr)
        return;
    const Ent* frame = leaderSquadron->m_formation != nullptr ? static_cast<const Ent*>(leaderSquadron->m_formation)
                                                             : static_cast<const Ent*>(leader.shipPtr);
    const vector3 P = frame->getPosition();
    const matrix3 R = frame->getCoordSys();
    bool vertical = false;
    // Any height in the layout makes the angle a front view, x against y. A flat layout is
    // measured from above, x against z.
    for (int32_t s = d + 1; s < d + run; ++s)
        vertical = vertical || m_members[static_cast<size_t>(s)].vectorFromParent.y != 0.0f;
    WorkAreas& ws = WS();
    ws.spatial.clear();
    float layoutFar = 0.0f;
    float actualFar = 0.0f;
    for (int32_t s = d + 1; s < d + run; ++s) {
        const StrikeGroupMember& member = m_members[static_cast<size_t>(s)];
        const vector3& v = member.vectorFromRoot;
        const float q = v.lengthSquared();
        ws.spatial.push_back({s, q, vertical ? fmATan2(v.y, v.x) : fmATan2(v.z, v.x)});
        layoutFar = std::max(layoutFar, q);
        if (member.shipPtr != nullptr)
            actualFar = std::max(actualFar, (member.shipPtr->getPosition() - P).lengthSquared());
    }
    // Both values are squared distances. When the ships are spread wider than the layout, the
    // inner stations choose first; when they are already inside it, the outer ones do.
    const bool nearFirst = actualFar > layoutFar;
    using Spatial = WorkAreas::Spatial;
    if (nearFirst) {
        VRK::StdLib::Sort::_Sort(ws.spatial.begin(), ws.spatial.end(), static_cast<int>(ws.spatial.size()),
                                 [](const Spatial& a, const Spatial& b) {
                                     const float diff = a.distance - b.distance;
                                     // The tolerance applies to squared distances. Stations at 50
                                     // and 51 differ by 101 and are separate rings, while those at
                                     // 5 and 10 differ by 75 and are ordered by angle.
                                     if (diff > 100.0f || diff < -100.0f)
                                         return diff < 0.0f;
                                     return a.angle < b.angle;
                                 });
    } else {
        VRK::StdLib::Sort::_Sort(ws.spatial.begin(), ws.spatial.end(), static_cast<int>(ws.spatial.size()),
                                 [](const Spatial& a, const Spatial& b) {
                                     const float diff = a.distance - b.distance;
                                     if (diff > 100.0f || diff < -100.0f)
                                         return diff > 0.0f;
                                     return a.angle > b.angle;
                                 });
    }
    for (size_t i = 0; i < ws.spatial.size(); ++i) {
        StrikeGroupMember& station = m_members[static_cast<size_t>(ws.spatial[i].slot)];
        const vector3 place = station.vectorFromRoot * R + P;
        int32_t best = -1;
        float bestDistance = 0.0f;
        // Stations before `i` are settled and out of reach, so each one picks the nearest ship
        // among those still left, its own included. The result depends on the sort above and is
        // not the least total distance.
        for (size_t j = i; j < ws.spatial.size(); ++j) {
            const StrikeGroupMember& other = m_members[static_cast<size_t>(ws.spatial[j].slot)];
            if (other.shipPtr == nullptr) {
                if (!nearFirst)
                    break;
                continue;
            }
            // Only members of exactly equal size trade, so a station computed for one size is not
            // given to another.
            if (other.boundSize != station.boundSize)
                continue;
            const float q = (other.shipPtr->getPosition() - place).lengthSquared();
            if (best < 0 || q < bestDistance) {
                best = ws.spatial[j].slot;
                bestDistance = q;
            }
        }
        if (best >= 0 && best != ws.spatial[i].slot) {
            StrikeGroupMember& other = m_members[static_cast<size_t>(best)];
            // A copy, because the first assignMember overwrites `station` before `other` has taken
            // its member.
            const StrikeGroupMember held = station;
            station.assignMember(other);
            other.assignMember(held);
        }
    }
    // Squadrons may now sit in other slots, so each slot of the run is linked again.
    for (int32_t s = d; s < d + run; ++s)
        relink(s);
    group.flags |= StrikeGroupGroup::Follow;
}

bool StrikeGroup::surrounding(const StrikeGroupGroup& group) const
{
    // One of the three flags is enough. Both callers also require m_altExtLayout before they
    // arrange the group around the alternative centre.
    return isSphere() && (group.flags & (StrikeGroupGroup::Shape | StrikeGroupGroup::Batch | StrikeGroupGroup::Default)) != 0;
}

void StrikeGroup::refreshOffsets(int32_t g)
{
    StrikeGroupGroup& group = m_combatGroups[static_cast<size_t>(g)];
    group.flags = static_cast<uint16_t>(group.flags & ~StrikeGroupGroup::Offsets);
    SGFormation* formation = group.getFormation(m_formation);
    const int32_t stance = StanceIndex(m_stance);
    const int32_t d = group.leader;
    const int32_t run = group.runLength();
    auto spacing = [&](const vector3& size) { return formation != nullptr ? formation->calcSpacing(stance, size) : size; };
    if (!isSphere()) {
        for (int32_t s = d; s < d + run; ++s) {
            StrikeGroupMember& member = m_members[static_cast<size_t>(s)];
            member.boundStance = spacing(member.boundBase);
            const StrikeGroupMember* parent = s == d ? nullptr : getMemberWithIndex(member.parent);
            // The loop goes up through the slots, so only a parent in a lower one already has its
            // new station. Any other link, like the leader's own, gives the zero offset instead of
            // an outdated one.
            if (parent == nullptr || member.parent >= s) {
                member.vectorFromRoot = vector3::zero;
                continue;
            }
            // Offsets add up along the parents. With no centre offsets and an x offset of 1 each,
            // a leader of spacing 30 and two members of 20 in a chain stand at 0, 50 and 90.
            member.vectorFromRoot = parent->vectorFromRoot + parent->boundCen +
                                    PerAxis(member.boundStance + parent->boundStance, member.vectorFromParent);
        }
    } else {
        const bool around = surrounding(group) && m_altExtLayout;
        float area = 0.0f;
        for (int32_t s = d; s < d + run; ++s) {
            StrikeGroupMember& member = m_members[static_cast<size_t>(s)];
            member.boundStance = spacing(member.boundBase);
            // Each member on the surface counts as a disc whose radius is the length of its
            // spacing. The leader counts only when it is on the sphere too.
            if (s != d || around)
                area += 3.14159265f * member.boundStance.lengthSquared();
        }
        StrikeGroupMember& leader = m_members[static_cast<size_t>(d)];
        leader.vectorFromRoot = vector3::zero;
        vector3 S = around ? spacing(m_altCenterBound) : leader.boundStance;
        const vector3 C = around ? m_altCenterCen : leader.boundCen;
        const float compensation = formation != nullptr ? formation->m_sphereSurfComp : 1.0f;
        if (area * compensation > 0.0f) {
            // The squared radius of the sphere whose surface equals the discs' area. Eight members
            // of spacing length 10 at compensation 1 need 800 pi, so `want` is 200 and the radius
            // about 14.1.
            const float want = area * compensation / (4.0f * 3.14159265f);
            const float have = S.lengthSquared();
            // The centre's size is only ever enlarged, in proportion on all axes. With a length of
            // 10 and `want` at 200 it grows by about 1.41. A zero size is left alone, since it
            // could not be scaled.
            if (want > have && have > 0.0f)
                S = S * (std::sqrt(want) / std::sqrt(have));
            // State 1 runs from 1.25 up to 1.5 as the tween goes from 0 to 1, so it meets state 2
            // without a jump.
            if (m_altOpenState == 2)
                S = S * 1.5f;
            else if (m_altOpenState == 1)
                S = S * (1.25f + 0.25f * m_altOpenTween);
            for (int32_t s = around ? d : d + 1; s < d + run; ++s) {
                StrikeGroupMember& member = m_members[static_cast<size_t>(s)];
                member.vectorFromRoot = PerAxis(member.boundStance + S, member.vectorFromParent * m_altCenterAxis) + C;
            }
        }
    }
    group.flags |= StrikeGroupGroup::Follow;
}

void StrikeGroup::refreshFollow(int32_t g)
{
    StrikeGroupGroup& group = m_combatGroups[static_cast<size_t>(g)];
    // Read before the flags are cleared, because `steer` needs it for each member below.
    const bool force = (group.flags & StrikeGroupGroup::ForceFollow) != 0;
    group.flags = static_cast<uint16_t>(group.flags & ~(StrikeGroupGroup::Follow | StrikeGroupGroup::ForceFollow));
    const int32_t d = group.leader;
    const int32_t run = group.runLength();
    const bool sphere = isSphere();
    const bool external = surrounding(group) && m_altExtLayout;
    auto proxyFor = [&](const StrikeGroupMember& member) -> Ent* {
        return (member.m_flags & StrikeGroupMember::Agile) != 0 ? static_cast<Ent*>(m_altProxyA) : m_altProxyS;
    };
    auto steer = [&](Squadron* squadron, bool disabled, const EntID& target, bool agile, const vector3& offset) {
        // The old mode is compared before it is overwritten. Without a forced refresh, only a
        // change of mode resets the follow order.
        const bool reset = force || squadron->m_attackStyleMovementDisabled != disabled;
        squadron->m_attackStyleMovementDisabled = disabled;
        squadron->setStrikeGroupFollow(target, agile, offset, reset);
    };
    for (int32_t s = d; s < d + run; ++s) {
        StrikeGroupMember& member = m_members[static_cast<size_t>(s)];
        Squadron* squadron = SquadronOf(member);
        if (s == d) {
            member.follow = -1;
            member.m_flags &= ~StrikeGroupMember::Follows;
            if (squadron == nullptr)
                continue;
            // Without a proxy the leader falls back to flying free, with no target; the other
            // members, further down, then get no new order at all.
            if (external && proxyFor(member) != nullptr)
                steer(squadron, true, proxyFor(member)->getEntID(), false, member.vectorFromRoot);
            else
                steer(squadron, false, EntID(), false, vector3::zero);
            continue;
        }
        if (external) {
            member.follow = static_cast<int16_t>(d);
            member.m_flags &= ~StrikeGroupMember::Follows;
            if (squadron != nullptr && proxyFor(member) != nullptr)
                steer(squadron, true, proxyFor(member)->getEntID(), false, member.vectorFromRoot);
            continue;
        }
        if ((member.m_flags & StrikeGroupMember::Agile) == 0) {
            member.follow = static_cast<int16_t>(d);
            member.m_flags &= ~StrikeGroupMember::Follows;
        } else {
            // Parents are settled before their children as long as they sit in lower slots, which
            // is how the layouts assign them. Their `follow` and Follows flag can then be read
            // here.
            const StrikeGroupMember* parent = getMemberWithIndex(member.parent);
            member.follow = parent != nullptr && parent->follow >= 0 ? parent->follow : static_cast<int16_t>(d);
            member.m_flags &= ~StrikeGroupMember::Follows;
            if (sphere) {
                if (member.follow == d && m_altOpenState != 2)
                    member.m_flags |= StrikeGroupMember::Follows;
            } else if (parent != nullptr && (parent->m_flags & StrikeGroupMember::Agile) != 0) {
                member.m_flags |= StrikeGroupMember::Follows;
                // An agile chain gathers behind its first agile member. Under a leader that is not
                // agile, A follows the leader without the flag, its child B follows A, and B's
                // child C takes over B's target and also follows A.
                if ((parent->m_flags & StrikeGroupMember::Follows) == 0) {
                    if (parent->shipPtr != nullptr)
                        member.follow = member.parent;
                    else
                        member.m_flags &= ~StrikeGroupMember::Follows;
                }
            }
        }
        const StrikeGroupMember* followed = getMemberWithIndex(member.follow);
        if (squadron == nullptr || followed == nullptr || followed->shipPtr == nullptr)
            continue;
        // The offset is relative to the one followed, not to the leader: a member at 90 following
        // one at 50 is told 40.
        steer(squadron, true, followed->shipPtr->getEntID(), (member.m_flags & StrikeGroupMember::Follows) != 0,
              member.vectorFromRoot - followed->vectorFromRoot);
    }
}

void StrikeGroup::resetStrikeGroupCommands()
{
    m_statusFlags = static_cast<uint16_t>(m_statusFlags & ~StatusCommands);
}

float StrikeGroup::getMaxSpeedFraction(const Squadron* squadron) const
{
    const ITweak* tweaks = ITweak::i();
    const float minFraction = tweaks != nullptr ? tweaks->StrikeGroupInfo.minSpeedFraction : 0.4f;
    const float maxFraction = tweaks != nullptr ? tweaks->StrikeGroupInfo.maxSpeedFraction : 0.9f;
    // Both limits are squared distances, as the fallback values show, and are compared with a
    // squared length.
    const float closer = tweaks != nullptr ? tweaks->StrikeGroupInfo.maxSpeedWhenCloserThan : 200.0f * 200.0f;
    const float further = tweaks != nullptr ? tweaks->StrikeGroupInfo.minSpeedWhenFurtherThan : 700.0f * 700.0f;
    if (squadron == nullptr || squadron->m_strikeGroup != this)
        return 1.0f;
    const StrikeGroupMember* member = getMemberWithIndex(squadron->m_strikeGroupMemIndex);
    if (member == nullptr || member->group < 0 || member->group >= m_groupLast)
        return 1.0f;
    const StrikeGroupGroup& group = m_combatGroups[static_cast<size_t>(member->group)];
    // Members arranged around the alternative centre are not held back for each other.
    if (isSphere() && (group.flags & StrikeGroupGroup::Alone) == 0 && m_altExtLayout)
        return 1.0f;
    float a = 1.0f;
    const Ship* ship = squadron->m_ship;
    if (ship != nullptr && squadron->m_formation != nullptr) {
        const vector3 P = ship->getPosition();
        const matrix3 R = ship->getCoordSys();
        for (int32_t s = group.leader; s < group.leader + group.runLength(); ++s) {
            const StrikeGroupMember& other = m_members[static_cast<size_t>(s)];
            if (s == squadron->m_strikeGroupMemIndex || !other.live())
                continue;
            // Where the other member would be if this ship were exactly on station: the difference
            // of their offsets, turned by this ship's orientation. A ship too far ahead counts the
            // same as one lagging behind.
            const vector3 expected = (other.vectorFromRoot - member->vectorFromRoot) * R + P;
            const float q = (other.shipPtr->getPosition() - expected).lengthSquared();
            if (!(q > closer))
                continue;
            float factor = minFraction;
            if (q < further) {
                // Blends by squared distance. With the fallback values, a member 500 out of place
                // gives t = 210000 / 450000, about 0.47, and a factor of about 0.72. At the near
                // limit the factor is 1, at the far one the minimum.
                const float t = (q - closer) / (further - closer);
                factor = t * minFraction + (1.0f - t);
            }
            // The member farthest out of place decides; the others do not add to it.
            a = std::min(a, factor);
        }
    }
    // Even a group in perfect order stays at the maximum fraction, 0.9 by fallback, which leaves
    // stragglers some speed in hand to catch up.
    return std::min(a, maxFraction);
}
