// Strike groups: the records, construction, the queries and multipliers the squadrons ask of their
// group, the tick, and the alternative centre a sphere formation surrounds. Membership and grouping
// are in StrikeGroupSlots.cpp, the formation layout in StrikeGroupLayout.cpp, saving in
// StrikeGroupSave.cpp and the batches' docking, repairs and launches in StrikeGroupBatches.cpp;
// what they share is in StrikeGroupInternal.h.
#include "Source/Engine/StrikeGroup.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Source/Engine/Ent.h"
#include "Source/Engine/NULLPoint.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/StrikeGroupInternal.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"

namespace {

// Bits 8 to 15 of a member's flags, the part that travels with the squadron. OutOfHold, Agile and
// Follows all lie inside it, so a new flag placed here moves between slots too, while one in bits
// 0 to 7 stays with the slot.
constexpr uint32_t kSquadFlags = 0xFF00u;

}  // namespace

namespace StrikeGroupInternal {

// Built on the first call and then shared by every strike group in the process, so what one
// operation leaves in these areas can be overwritten by the next group that uses them.
WorkAreas& WS()
{
    static WorkAreas areas;
    return areas;
}

// Both constructors call this, so the memory is set aside when the first group is made; the flag
// turns each later call into a plain return.
void WSMaps_Init()
{
    WorkAreas& ws = WS();
    if (ws.reserved)
        return;
    ws.reserved = true;
    ws.memWS.reserve(512);
    ws.grpWS.reserve(256);
    ws.memWSMap.reserve(512);
    ws.grpWSMap.reserve(256);
    ws.grpWSInfo.reserve(256);
    ws.spatial.reserve(512);
    ReserveSlots();
}

Squadron* SquadronOf(const StrikeGroupMember& member)
{
    return member.shipPtr != nullptr ? member.shipPtr->getSquadron() : nullptr;
}

// Zero stands for no formation. StrikeGroupGroup::getFormation relies on that and makes no lookup
// for an identifier of 0.
uint32_t FormationCRC(const SGFormation* formation)
{
    return formation != nullptr ? formation->m_nameId : 0;
}

// Stances 0 to 2 pass through and anything else becomes 2. The group's initial stance of 3
// therefore reads the rules of stance 2, and the result can be used as an index into three
// entries.
int32_t StanceIndex(int32_t stance) { return stance >= 0 && stance <= 2 ? stance : 2; }

// Gives the box used to lay ships out around an object. A ship type with layout bounds supplies
// its own size and centre offset; anything else gets its bounding radius on all three axes, so a
// radius of 40 gives (40, 40, 40). A null object passes the cast as null and ends with zero size.
void CalcBounds(const Ent* object, vector3& bound, vector3& centre)
{
    // Cleared first because the bounding-sphere path below writes the size but not the centre.
    centre = vector3::zero;
    const auto* ship = dynamic_cast<const Ship*>(object);
    const ShipStatic* type = ship != nullptr ? ship->getShipStatic() : nullptr;
    if (type != nullptr && type->useLayoutBounds) {
        bound = vector3(type->layoutBoundX, type->layoutBoundY, type->layoutBoundZ);
        centre = vector3(type->layoutCenterX, type->layoutCenterY, type->layoutCenterZ);
        return;
    }
    const float r = object != nullptr ? object->getBoundingSphere().Radius : 0.0f;
    bound = vector3(r, r, r);
}

}  // namespace StrikeGroupInternal

using StrikeGroupInternal::CalcBounds;
using StrikeGroupInternal::FormationCRC;
using StrikeGroupInternal::SquadronOf;
using StrikeGroupInternal::StanceIndex;
using StrikeGroupInternal::WSMaps_Init;

// ---- Records -------------------------------------------------------------------------------

void StrikeGroupMember::assignMember(const StrikeGroupMember& from)
{
    // What describes the squadron is copied; what describes the slot is not. Parent, depth,
    // follow, group, boundStance and the two station vectors keep their old values, so a caller
    // that wants those moved as well has to set them itself.
    squadID = from.squadID;
    shipPtr = from.shipPtr;
    // Merges the two owners' bits. With own flags 0x0103 and 0x3005 in `from`, the slot keeps
    // 0x0003, takes 0x3000 and ends with 0x3003.
    m_flags = (m_flags & ~kSquadFlags) | (from.m_flags & kSquadFlags);
    boundBase = from.boundBase;
    boundCen = from.boundCen;
    boundSize = from.boundSize;
    squadSpeed = from.squadSpeed;
    leadPos = from.leadPos;
    leadRot = from.leadRot;
    leadVel = from.leadVel;
    leadAng = from.leadAng;
}

// Resolves the formation on first use and remembers it, so later calls return at the first test.
// An identifier that names no loaded formation also ends at the fallback, whose identifier then
// replaces the old one.
SGFormation* StrikeGroupGroup::getFormation(SGFormation* fallback)
{
    if (formation != nullptr)
        return formation;
    StrikeGroupFormationManager* manager = StrikeGroupFormationManager::getInstance();
    const int32_t index = formCRC != 0 ? manager->getSGFormationByCRC(formCRC) : -1;
    SGFormation* found = index >= 0 ? manager->getSGFormation(static_cast<uint32_t>(index)) : fallback;
    // Nothing is stored on failure: the identifier stays, and a later call can still find the
    // formation once it is loaded or a fallback is given.
    if (found == nullptr)
        return nullptr;
    formation = found;
    formCRC = FormationCRC(found);
    return found;
}

// ---- Construction --------------------------------------------------------------------------

uint32_t StrikeGroup::s_alive = 0;

// The count raised here feeds anyAlive and is lowered again by the destructor, so each constructor
// has to raise it exactly once.
StrikeGroup::StrikeGroup() : SaveObject(true)
{
    ++s_alive;
    WSMaps_Init();
}

StrikeGroup::StrikeGroup(SaveGameData*) : SaveObject(true)
{
    ++s_alive;
    WSMaps_Init();
}

StrikeGroup::~StrikeGroup()
{
    --s_alive;
    // Without a universe there is neither a list to queue the proxies in nor a way to look
    // squadrons up, so only the count is adjusted.
    if (universe == nullptr)
        return;
    // The proxies die with the group (queued, so that a list being walked is not cut under it).
    for (NULLPoint* proxy : {m_altProxyA, m_altProxyS}) {
        if (proxy != nullptr)
            universe->addToZombieList(proxy);
    }
    for (int32_t i = 0; i < m_memberLast; ++i) {
        const StrikeGroupMember& member = m_members[static_cast<size_t>(i)];
        // Free slots and vacancies name no squadron. The others are looked up by id and not
        // through the ship pointer, so a squadron that no longer exists is simply passed over.
        if (member.squadID == 0 || member.squadID == StrikeGroupMember::Vacancy)
            continue;
        if (Squadron* squadron = universe->findSquadron(member.squadID))
            squadron->unsetStrikeGroupPointer(this);
    }
}

void StrikeGroup::setFormationName(const std::string& name)
{
    // The name is kept even when no loaded formation bears it. The index is then -1 and the
    // formation null, and formationsReloaded can try the same name again later.
    m_strikeGroupName = name;
    StrikeGroupFormationManager* manager = StrikeGroupFormationManager::getInstance();
    m_formationIndex = manager->getSGFormationByName(name);
    m_formation = m_formationIndex >= 0 ? manager->getSGFormation(static_cast<uint32_t>(m_formationIndex)) : nullptr;
    m_currentFormation = m_formation;
    // Has to come after m_formation is set, because makeAltProxies asks isSphere, which reads it.
    makeAltProxies();
}

void StrikeGroup::makeAltProxies()
{
    // Safe to repeat: it returns at once when both proxies exist, and the loop below fills only
    // the missing one. updateAltProxies depends on this, since it calls here on each update of a
    // sphere formation.
    if (!isSphere() || universe == nullptr || (m_altProxyA != nullptr && m_altProxyS != nullptr))
        return;
    // The loop runs over the addresses of the two members so that the new object is stored in the
    // member itself, and so that the address tells A (action -1) from S (action 0).
    for (NULLPoint** proxy : {&m_altProxyA, &m_altProxyS}) {
        if (*proxy != nullptr)
            continue;
        *proxy = new NULLPoint;
        (*proxy)->m_orientAction = proxy == &m_altProxyA ? -1 : 0;
        (*proxy)->setAll(m_altCenterInfo.position, m_altCenterInfo.rotation, m_altCenterInfo.velocity);
        universe->addAwakeEnt(*proxy);
    }
}

void StrikeGroup::formationsReloaded()
{
    StrikeGroupFormationManager* manager = StrikeGroupFormationManager::getInstance();
    m_formationIndex = manager->getSGFormationByName(m_strikeGroupName);
    m_formation = m_formationIndex >= 0 ? manager->getSGFormation(static_cast<uint32_t>(m_formationIndex)) : nullptr;
    for (int32_t g = 0; g < m_groupLast; ++g) {
        StrikeGroupGroup& group = m_combatGroups[static_cast<size_t>(g)];
        // Dropping the cached pointer forces the next getFormation to search by identifier again.
        // formCRC is left alone because it is the key for that search.
        group.formation = nullptr;
        if (group.curPop > 0)
            group.flags |= StrikeGroupGroup::Offsets;
    }
}

bool StrikeGroup::isSphere() const { return m_formation != nullptr && m_formation->m_layoutMode == SGLayout_Sphere; }

// ---- Queries -------------------------------------------------------------------------------

bool StrikeGroup::isLeader(const Squadron* squadron) const
{
    if (squadron == nullptr || squadron->m_strikeGroup != this)
        return false;
    const StrikeGroupMember* member = getMemberWithIndex(squadron->m_strikeGroupMemIndex);
    if (member == nullptr)
        return false;
    // A member of a combat group leads when its slot is the one the group names as leader. The
    // index is checked against m_groupLast, the number of group entries in use, and not against
    // the vector's size.
    if (member->group >= 0 && member->group < m_groupLast)
        return m_combatGroups[static_cast<size_t>(member->group)].leader == squadron->m_strikeGroupMemIndex;
    // Outside any combat group, a member counts as its own leader as long as it follows nobody.
    return member->follow < 0;
}

bool StrikeGroup::needsLeaderMigrate(Squadron* squadron, Ship** newLeader)
{
    // Cleared before any test, so the caller finds null after every false result. The pointer
    // itself may be null when only the yes or no is wanted.
    if (newLeader != nullptr)
        *newLeader = nullptr;
    if (squadron == nullptr || squadron->m_strikeGroup != this || !isLeader(squadron))
        return false;
    const StrikeGroupMember* member = getMemberWithIndex(squadron->m_strikeGroupMemIndex);
    const StrikeGroupGroup* group = member != nullptr ? getCombatGroup(member->group) : nullptr;
    if (group == nullptr || group->curPop <= 1)
        return false;
    for (int32_t i = 0; i < m_memberLast; ++i) {
        const StrikeGroupMember& other = m_members[static_cast<size_t>(i)];
        // Takes the lowest slot that shares the group, is not the squadron's own and has a ship
        // with a squadron. Vacancies have no squadron to hand over to, so they drop out here.
        if (i == squadron->m_strikeGroupMemIndex || other.group != member->group || SquadronOf(other) == nullptr)
            continue;
        if (newLeader != nullptr)
            *newLeader = other.shipPtr;
        return true;
    }
    return false;
}

bool StrikeGroup::ignoreAttackStyleDistance(const StrikeGroupMember* member) const
{
    if (member == nullptr || universe == nullptr || member->squadID == 0)
        return false;
    const Squadron* squadron = universe->findSquadron(member->squadID);
    return squadron != nullptr && squadron->m_strikeGroup == this && squadron->m_attackStyleMovementDisabled;
}

Squadron* StrikeGroup::getCentreSquadron(const Squadron* squadron) const
{
    // The squadron's own group decides first. Only when it has no such group, or that group's
    // leader has no ship, does the search over all combat groups below take place.
    if (squadron != nullptr && squadron->m_strikeGroup == this) {
        const StrikeGroupMember* member = getMemberWithIndex(squadron->m_strikeGroupMemIndex);
        const StrikeGroupGroup* group = member != nullptr && member->group >= 0 && member->group < m_groupLast
                                            ? &m_combatGroups[static_cast<size_t>(member->group)]
                                            : nullptr;
        const StrikeGroupMember* leader = group != nullptr ? getMemberWithIndex(group->leader) : nullptr;
        if (leader != nullptr && leader->shipPtr != nullptr)
            return SquadronOf(*leader);
    }
    int32_t bestScore = -1;
    Squadron* best = nullptr;
    for (int32_t g = 0; g < m_groupLast; ++g) {
        const StrikeGroupGroup& group = m_combatGroups[static_cast<size_t>(g)];
        const StrikeGroupMember* leader = getMemberWithIndex(group.leader);
        if (group.curPop <= 0 || leader == nullptr || leader->shipPtr == nullptr)
            continue;
        // A default group scores 2, a shape or batch group 1, any other 0. Starting from -1 lets
        // even a score of 0 win, and the strict comparison keeps the earliest group on a tie:
        // scores 0, 1, 1 choose the second group.
        const int32_t score = (group.flags & StrikeGroupGroup::Default) != 0                                ? 2
                              : (group.flags & (StrikeGroupGroup::Shape | StrikeGroupGroup::Batch)) != 0 ? 1
                                                                                                       : 0;
        if (score > bestScore) {
            bestScore = score;
            best = SquadronOf(*leader);
        }
    }
    return best;
}

bool StrikeGroup::getIdealExtents(vector3& min, vector3& max) const
{
    const Squadron* centre = getCentreSquadron();
    // On success min and max already hold the centre squadron's own box, which the loop then only
    // widens.
    if (centre == nullptr || !centre->getExactExtents(min, max))
        return false;
    for (const Squadron* squadron : m_allSquadrons) {
        const StrikeGroupMember* member =
            squadron != nullptr && squadron->m_strikeGroup == this ? getMemberWithIndex(squadron->m_strikeGroupMemIndex) : nullptr;
        vector3 low;
        vector3 high;
        if (member == nullptr || !squadron->getExactExtents(low, high))
            continue;
        // Moves the member's box to its station before merging. A box from -10 to 10 on x with a
        // station at x = 100 becomes 90 to 110; merged with a centre box of -20 to 20 the result
        // is -20 to 110.
        low = low + member->vectorFromRoot;
        high = high + member->vectorFromRoot;
        min = vector3(std::min(min.x, low.x), std::min(min.y, low.y), std::min(min.z, low.z));
        max = vector3(std::max(max.x, high.x), std::max(max.y, high.y), std::max(max.z, high.z));
    }
    return true;
}

bool StrikeGroup::getTargetIsFocusOf(const StrikeGroupMember* member) const
{
    // Parent -1 marks a group leader. A member that has not been laid out yet has -2 and so fails
    // this test as well.
    if (member == nullptr || member->parent != -1 || !isSphere() || member->group < 0 || member->group >= m_groupLast)
        return false;
    return (m_combatGroups[static_cast<size_t>(member->group)].flags &
            (StrikeGroupGroup::Default | StrikeGroupGroup::Shape | StrikeGroupGroup::Batch)) != 0;
}

bool StrikeGroup::boostAttackRange(const StrikeGroupMember* member) const
{
    // Open state 0 means the ring has settled. While it opens or closes (states 1 and 2) the boost
    // is off, even with a close surround chosen.
    if (!isSphere() || m_altCenterType != 2 || m_altOpenState != 0 || member == nullptr || !member->live() ||
        member->group < 0 || member->group >= m_groupLast)
        return false;
    return (m_combatGroups[static_cast<size_t>(member->group)].flags &
            (StrikeGroupGroup::Default | StrikeGroupGroup::Shape | StrikeGroupGroup::Batch)) != 0;
}

bool StrikeGroup::getParentSquadron(Squadron* squadron, Squadron*& stationSquadron, vector3& offset)
{
    // The results are preset to the squadron itself and a zero offset, so every early return
    // leaves them usable.
    stationSquadron = squadron;
    offset = vector3::zero;
    StrikeGroup* self = squadron != nullptr ? squadron->m_strikeGroup : nullptr;
    const StrikeGroupMember* member = self != nullptr ? self->getMemberWithIndex(squadron->m_strikeGroupMemIndex) : nullptr;
    StrikeGroupGroup* group = self != nullptr ? self->getMemberGroup(member) : nullptr;
    const StrikeGroupMember* leader = group != nullptr ? self->getMemberWithIndex(group->leader) : nullptr;
    Squadron* leaderSquadron = leader != nullptr ? SquadronOf(*leader) : nullptr;
    if (leaderSquadron == nullptr)
        return false;
    stationSquadron = leaderSquadron;
    // The member's station relative to its leader, in the leader's frame.
    offset = member->vectorFromRoot - leader->vectorFromRoot;
    // For the leader itself the offset comes out as zero and the answer is false; true means that
    // there is another squadron to keep station on.
    return leaderSquadron != squadron;
}

bool StrikeGroup::getSquadronStation(Squadron* squadron, Squadron*& stationSquadron, vector3& offset)
{
    // Both results are filled in even while the group fights; only the returned answer turns false
    // then.
    const bool parent = getParentSquadron(squadron, stationSquadron, offset);
    const StrikeGroup* self = squadron != nullptr ? squadron->m_strikeGroup : nullptr;
    return parent && self != nullptr && self->m_combatType == 0;
}

// ---- Multipliers ---------------------------------------------------------------------------

float StrikeGroup::calcMultiplier(const Squadron* squadron, int32_t kind)
{
    StrikeGroup* self = squadron != nullptr ? squadron->m_strikeGroup : nullptr;
    if (self == nullptr || kind < 0 || kind > 17)
        return 1.0f;
    const StrikeGroupMember* member = self->getMemberWithIndex(squadron->m_strikeGroupMemIndex);
    if (member == nullptr || !member->live() || member->shipPtr->getShipStatic() == nullptr)
        return 1.0f;
    StrikeGroupGroup* group = self->getMemberGroup(member);
    if (group == nullptr || group->curPop <= 1)
        return 1.0f;
    // No fallback is passed, so a combat group without a formation of its own gets factor 1 even
    // when the strike group flies one. calcFFMult below reads the strike group's formation
    // instead.
    SGFormation* formation = group->getFormation(nullptr);
    // Without rules every kind is 1; asked every tick by every ship, so the type's family is
    // looked up only when there are rules to read.
    if (formation == nullptr || formation->m_multipliers == nullptr)
        return 1.0f;
    // The root is computed on demand: updatePops sets it to -1 whenever it changes the population,
    // and the first reader after that fills it in. Code that changes popNow must reset it too, or
    // the factors keep using the old root.
    if (group->popSqrt < 0.0f)
        group->popSqrt = std::sqrt(std::max(0.0f, group->popNow));
    // Until its first stance is set the group flies the neutral one.
    return formation->calcMultiplier(StanceIndex(self->m_stance), kind, group->popNow, group->popSqrt, member->depth,
                                     member->shipPtr->getShipStatic()->GetAttackFamilyIndex(), squadron->getShipTypeId());
}

float StrikeGroup::calcFFMult(const Squadron* squadron)
{
    StrikeGroup* self = squadron != nullptr ? squadron->m_strikeGroup : nullptr;
    const StrikeGroupMember* member = self != nullptr ? self->getMemberWithIndex(squadron->m_strikeGroupMemIndex) : nullptr;
    if (member == nullptr || !member->live() || self->m_formation == nullptr)
        return 1.0f;
    const float* terms = self->m_formation->m_friendlyFire;
    return self->calcPopMult(member->group, terms[0], terms[1], terms[2]);
}

float StrikeGroup::getGroupPop(const Squadron* squadron) const
{
    if (squadron == nullptr || squadron->m_strikeGroup != this)
        return 1.0f;
    const StrikeGroupMember* member = getMemberWithIndex(squadron->m_strikeGroupMemIndex);
    if (member == nullptr || !member->live() || member->group < 0 || member->group >= m_groupLast)
        return 1.0f;
    const StrikeGroupGroup& group = m_combatGroups[static_cast<size_t>(member->group)];
    // The test uses the members present, the result the counted population. After a loss popNow
    // stays above curPop for a while, so the value can exceed the number of ships and need not be
    // whole.
    return group.curPop > 1 ? group.popNow : 1.0f;
}

float StrikeGroup::calcPopMult(int32_t groupIndex, float base, float perMember, float perRoot)
{
    StrikeGroupGroup* group = getCombatGroup(groupIndex);
    if (group == nullptr)
        return 1.0f;
    if (group->popSqrt < 0.0f)
        group->popSqrt = std::sqrt(std::max(0.0f, group->popNow));
    // With popNow 9 (root 3), base 1, perMember 0.1 and perRoot 0.2 this gives 1 + 8 x 0.1 + 2 x
    // 0.2 = 2.2. At a population of 1 or less both terms are left out and the base remains.
    float m = base;
    if (group->popNow > 1.0f)
        m += (group->popNow - 1.0f) * perMember;
    if (group->popSqrt > 1.0f)
        m += (group->popSqrt - 1.0f) * perRoot;
    return m;
}

void StrikeGroup::setStance(int32_t stance)
{
    // Stance 3 asks for the lowest among the squadrons, starting from 2: stances 2, 1 and 2 give
    // 1.
    if (stance == 3) {
        stance = 2;
        for (Squadron* squadron : m_allSquadrons)
            stance = std::min<int32_t>(stance, static_cast<int32_t>(squadron->getStance()));
    }
    // A stance equal to the current one stops here, so the squadrons are not told again and no
    // stations are marked for recomputing.
    if (stance < 0 || stance > 2 || stance == m_stance)
        return;
    m_stance = stance;
    // The spacing between members depends on the stance, so the stations have to be worked out
    // anew. This only sets flags; the layout itself follows later.
    invalidateOffsets();
    for (Squadron* squadron : m_allSquadrons)
        squadron->setStance(static_cast<SquadronStance>(stance));
}

void StrikeGroup::invalidateOffsets()
{
    for (int32_t g = 0; g < m_groupLast; ++g) {
        StrikeGroupGroup& group = m_combatGroups[static_cast<size_t>(g)];
        if (group.curPop > 0)
            group.flags |= StrikeGroupGroup::Offsets;
    }
}

// ---- The tick ------------------------------------------------------------------------------

bool StrikeGroup::update(float dt)
{
    if (m_allSquadrons.empty())
        return false;
    // The order matters: the centre and the regrouping raise layout flags on the combat groups,
    // and refreshMembers comes last so that it meets them in the same tick.
    updateAltCenter(dt);
    const int32_t wasFighting = m_combatType;
    updateGroupInCombat();
    // Compares the kinds, not just fighting or not, so a change from one fighting kind to another
    // regroups as well.
    if (m_combatType != wasFighting)
        groupForCombat();
    updatePops(dt);
    refreshMembers(false);
    return true;
}

void StrikeGroup::updatePops(float)
{
    const float decay = m_formation != nullptr ? m_formation->m_popDecay : 0.01f;
    for (int32_t g = 0; g < m_groupLast; ++g) {
        StrikeGroupGroup& group = m_combatGroups[static_cast<size_t>(g)];
        if (group.curPop < 1 || !(group.popDecay > 0.0f))
            continue;
        // Invalidates the cached root, since popNow changes in both branches below.
        group.popSqrt = -1.0f;
        // Each call takes a fixed share of what is left, and a remainder below 0.2 goes in one
        // step. With popDecay 1 and a share of 0.01, the first call takes 0.01 and the next
        // 0.0099; after 161 calls about 0.198 is left and the following call removes it. In total
        // popNow drops by the original popDecay.
        if (group.popDecay < 0.2f) {
            group.popNow -= group.popDecay;
            group.popDecay = 0.0f;
        } else {
            const float d = group.popDecay * decay;
            group.popDecay -= d;
            group.popNow -= d;
        }
    }
}

// ---- The alternative centre ----------------------------------------------------------------

bool StrikeGroup::setAltCenter(const EntID& id, int32_t type)
{
    // Records only the wish; updateAltCenter carries it out over the following ticks. A missing or
    // dead object clears the wish to type 0, which brings the formation back to its own leader,
    // and any type other than 2 counts as 1.
    Ent* object = id.getEntPtr();
    if (object != nullptr && object->isDead())
        object = nullptr;
    m_altWantCenter = object != nullptr ? id : EntID();
    m_altWantType = object == nullptr ? 0 : (type == 2 ? 2 : 1);
    return object != nullptr;
}

// Prefers the leader of a shape or batch group and turns to default groups only when there is
// none. Neither loop stops at a match, so the last suitable group wins, unlike in
// getCentreSquadron where the first does.
int32_t StrikeGroup::findLeader() const
{
    int32_t found = -1;
    for (int32_t g = 0; g < m_groupLast; ++g) {
        const StrikeGroupGroup& group = m_combatGroups[static_cast<size_t>(g)];
        const StrikeGroupMember* leader = getMemberWithIndex(group.leader);
        if (group.curPop > 0 && (group.flags & (StrikeGroupGroup::Shape | StrikeGroupGroup::Batch)) != 0 &&
            leader != nullptr && leader->shipPtr != nullptr)
            found = group.leader;
    }
    if (found >= 0)
        return found;
    for (int32_t g = 0; g < m_groupLast; ++g) {
        const StrikeGroupGroup& group = m_combatGroups[static_cast<size_t>(g)];
        const StrikeGroupMember* leader = getMemberWithIndex(group.leader);
        if (group.curPop > 0 && (group.flags & StrikeGroupGroup::Default) != 0 && leader != nullptr &&
            leader->shipPtr != nullptr)
            found = group.leader;
    }
    return found;
}

void StrikeGroup::shiftAltCenter(Ent* object, bool keep)
{
    // With `keep` the axis in world space has to be taken before the centre's rotation is
    // overwritten below; afterwards the old orientation could not be recovered.
    matrix3 world = m_altCenterAxis;
    if (keep)
        world = m_altCenterInfo.rotation * m_altCenterAxis;
    if (object != nullptr) {
        m_altCenterInfo.position = object->getPosition();
        m_altCenterInfo.rotation = object->getCoordSys();
        m_altCenterInfo.velocity = object->getVelocity();
        CalcBounds(object, m_altCenterBound, m_altCenterCen);
        m_altCenterInfo.bound = m_altCenterBound;
    }
    if (keep) {
        // Re-expresses the old world axis relative to the new centre, so the ring does not swing
        // round when the centre changes. Both rotations are rebuilt from their third column with
        // the same up direction, so roll is not carried over. The transpose of a rotation is its
        // inverse, hence C times the new axis gives W again.
        auto column2 = [](const matrix3& m) { return vector3(m.m[2], m.m[5], m.m[8]); };
        matrix3 W;
        W.MakeRotationToFace(column2(world), vector3(0.0f, 1.0f, 0.0f));
        matrix3 C;
        C.MakeRotationToFace(column2(m_altCenterInfo.rotation), vector3(0.0f, 1.0f, 0.0f));
        C.Transpose();
        m_altCenterAxis = C * W;
    }
}

// Tells how well the members have reached their stations around the centre, from 0 to 1.
// updateAltCenter uses it as the closing speed, so a group that is still scattered holds the ring
// open.
float StrikeGroup::calcSurroundDegree(int32_t g) const
{
    if (g < 0 || g >= m_groupLast)
        return 0.0f;
    const StrikeGroupGroup& group = m_combatGroups[static_cast<size_t>(g)];
    const float v = m_altCenterInfo.velocity.length();
    int32_t far[2] = {0, 0};
    int32_t near[2] = {0, 0};
    float sum[2] = {0.0f, 0.0f};
    // Starts one past the leader, whose slot opens the run, and steps over vacancies, which have
    // no ship.
    for (int32_t s = group.leader + 1; s < group.leader + group.runLength(); ++s) {
        const StrikeGroupMember& member = m_members[static_cast<size_t>(s)];
        if (member.shipPtr == nullptr)
            continue;
        const int agile = (member.m_flags & StrikeGroupMember::Agile) != 0 ? 1 : 0;
        // The tolerance grows with the centre's speed: at a speed of 100 an agile member may be
        // 100 off its station and another 175.
        const float tolerance = agile != 0 ? 50.0f + v / 2.0f : 75.0f + v;
        const vector3 station = member.vectorFromRoot * m_altCenterInfo.rotation + m_altCenterInfo.position;
        const float q = (member.shipPtr->getPosition() - station).lengthSquared();
        if (q > tolerance * tolerance) {
            ++far[agile];
        } else {
            ++near[agile];
            sum[agile] += q;
        }
    }
    float best = 0.0f;
    for (int agile = 0; agile < 2; ++agile) {
        // A class counts only when more of its members are near than far. This also guarantees
        // that near is at least 1, so the divisions below cannot be by zero.
        if (!(far[agile] < near[agile]))
            continue;
        const float tolerance = agile != 0 ? 50.0f + v / 2.0f : 75.0f + v;
        // Closeness times share. Four near members at a root mean square distance of 25 with
        // tolerance 125, and one far member, give (1 - 0.2) x (1 - 0.25) = 0.6. The better of the
        // two classes is the result.
        const float score = (1.0f - std::sqrt(sum[agile] / static_cast<float>(near[agile])) / tolerance) *
                            (1.0f - static_cast<float>(far[agile]) / static_cast<float>(near[agile]));
        best = std::max(best, score);
    }
    return best;
}

// Runs the change of centre as three states: 0 settled, 1 opening the ring, 2 closing it round the
// new centre. The state blocks stand in sequence, so one call can pass from 0 to 1 and on to 2.
void StrikeGroup::updateAltCenter(float dt)
{
    if (!isSphere())
        return;
    const int32_t leaderSlot = findLeader();
    const StrikeGroupMember* M = getMemberWithIndex(leaderSlot);
    const int32_t G = M != nullptr ? M->group : -1;
    Ship* leaderShip = M != nullptr ? M->shipPtr : nullptr;
    bool changed = false;
    bool offsets = false;
    float t = dt;
    const bool same = m_altCenter.getID() == m_altWantCenter.getID();
    if (m_altOpenState == 0) {
        if (same) {
            // Same object but a different kind of surround: the type is switched at once, without
            // opening the ring.
            if (m_altCenterType != m_altWantType) {
                m_altCenterType = m_altWantType;
                changed = true;
            }
            m_altOpenOrient = std::min(1.0f, m_altOpenOrient + 0.75f * dt);
        } else if (m_altCenterType != 0) {
            m_altOpenState = 1;
            changed = true;
        } else if (leaderShip != nullptr) {
            // There was no outside centre until now, so the opening starts from where the leader's
            // ship is. Without such a ship the state stays 0 and the wish waits.
            m_altOpenState = 1;
            m_altCenterInfo.position = leaderShip->getPosition();
            m_altCenterInfo.rotation = leaderShip->getCoordSys();
            m_altCenterInfo.velocity = leaderShip->getVelocity();
            CalcBounds(leaderShip, m_altCenterBound, m_altCenterCen);
            changed = true;
        }
    }
    if (m_altOpenState == 1) {
        m_altOpenOrient = std::max(0.0f, m_altOpenOrient - dt);
        m_altOpenTween = std::min(1.0f, m_altOpenTween + 0.5f * dt);
        offsets = true;
        // Stops the state 2 block below from advancing again in a call that already spent its time
        // on opening.
        t = 0.0f;
        // The centre is exchanged at full opening, which takes two seconds from a tween of 0,
        // provided there is something to gather round. Before that the ring starts closing early
        // if the wish has returned to the present centre.
        const bool ready = m_altOpenTween >= 1.0f ? (m_altWantType != 0 || leaderShip != nullptr)
                                                  : m_altCenter.getID() == m_altWantCenter.getID();
        if (ready) {
            m_altOpenState = 2;
            m_altCenter = m_altWantCenter;
            m_altCenterType = m_altWantType;
            Ent* object = m_altCenterType != 0 ? m_altCenter.getEntPtr() : leaderShip;
            shiftAltCenter(object, true);
            changed = true;
        }
    }
    if (m_altOpenState == 2) {
        if (m_altCenterType == 2)
            m_altOpenOrient = std::min(1.0f, m_altOpenOrient + 0.5f * t);
        else
            m_altOpenOrient = std::max(0.0f, m_altOpenOrient - t);
        // Closing speed follows the surround degree: at a steady 0.5 a full closing takes two
        // seconds, and at 0 the ring stays open. The clamp yields exactly 0, which the comparison
        // below needs to end the state.
        m_altOpenTween = std::max(0.0f, m_altOpenTween - t * calcSurroundDegree(G));
        offsets = true;
        if (m_altCenter.getID() == m_altWantCenter.getID()) {
            if (m_altOpenTween == 0.0f) {
                m_altOpenState = 0;
                m_altCenterType = m_altWantType;
                changed = true;
            }
        } else {
            // The wish changed while the ring was closing, so it opens again from its present
            // tween on the next call.
            m_altOpenState = 1;
            m_altCenterType = m_altWantType;
            changed = true;
        }
    }
    bool external = false;
    if (m_altCenterType != 0) {
        external = true;
        Ent* object = m_altCenter.getEntPtr();
        // When the object is gone or dead the centre last recorded is left as it stands.
        if (object != nullptr && !object->isDead()) {
            shiftAltCenter(object, false);
            // A surrounded ship is slowed once the ring has settled about it (the opening tween
            // below 0.8), the more the larger the surrounding group (nothing up to 7 members,
            // fully from 14).
            const auto* ship = dynamic_cast<const Ship*>(object);
            Squadron* surrounded = ship != nullptr ? ship->getSquadron() : nullptr;
            if (surrounded != nullptr && G >= 0 && G < m_groupLast) {
                const float k = std::clamp((m_combatGroups[static_cast<size_t>(G)].popNow - 7.0f) / 7.0f, 0.0f, 1.0f);
                // At a tween of 0.4 and a population of 10.5 both factors are 0.5, so s is 0.25
                // and a close surround limits the scale to 1 - 0.25 x 0.25 = 0.9375. Taking the
                // minimum lets the strongest slowdown hold instead of adding several up.
                const float s = std::max(0.0f, (0.8f - m_altOpenTween) / 0.8f) * k;
                if (s > 0.0f)
                    surrounded->m_speedScale =
                        std::min(surrounded->m_speedScale, 1.0f - (m_altCenterType == 2 ? 0.25f : 0.125f) * s);
            }
        }
    } else {
        if (m_altOpenState == 2 && leaderShip != nullptr)
            shiftAltCenter(leaderShip, false);
        external = m_altOpenState == 1;
    }
    if (G >= 0 && G < m_groupLast) {
        StrikeGroupGroup& group = m_combatGroups[static_cast<size_t>(G)];
        if (offsets)
            group.flags |= StrikeGroupGroup::Offsets;
        if (changed)
            group.flags |= StrikeGroupGroup::ForceFollow;
        // A full new layout is asked for only when the group goes over to an outside centre or
        // back from one; within either mode the lighter flags above suffice.
        if (external != m_altExtLayout) {
            m_altExtLayout = external;
            group.flags |= StrikeGroupGroup::Layout | StrikeGroupGroup::Offsets | StrikeGroupGroup::ForceFollow;
        }
    }
    if (m_altCenterType == 0) {
        // Without an outside centre the point coasts on. The damping is per call and does not
        // depend on dt: about half the speed is left after 69 calls.
        m_altCenterInfo.position = m_altCenterInfo.position + m_altCenterInfo.velocity * dt;
        m_altCenterInfo.velocity = m_altCenterInfo.velocity * 0.99f;
    }
    // Comes last so that the proxies receive the centre and settle value of this same call.
    updateAltProxies();
}

void StrikeGroup::updateAltProxies()
{
    makeAltProxies();
    if (m_altProxyA == nullptr || m_altProxyS == nullptr)
        return;
    m_altProxyA->m_orientAction = m_altCenterType == 0 ? -1 : m_altCenterType == 1 ? 1 : m_altCenterType == 2 ? 2 : -1;
    m_altProxyA->m_orientSettle = m_altOpenOrient;
    m_altProxyS->m_orientSettle = m_altOpenOrient;
    const AltInfo& at = m_altCenterInfo;
    const matrix3 rotation = m_altProxyA->getCoordSys();
    // Comparing A alone is enough because both proxies are set from the same centre. The rotation
    // is compared bit by bit, so any difference at all, however small, triggers an update.
    if (m_altProxyA->getPosition() != at.position || std::memcmp(rotation.m, at.rotation.m, sizeof rotation.m) != 0 ||
        m_altProxyA->getVelocity() != at.velocity) {
        m_altProxyA->setAll(at.position, at.rotation, at.velocity);
        m_altProxyS->setAll(at.position, at.rotation, at.velocity);
    }
}
