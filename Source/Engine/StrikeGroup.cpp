#include "Source/Engine/StrikeGroup.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "Source/Engine/DockCommand.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/ParadeCommand.h"
#include "Source/Engine/RallyParadeCommand.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipBatch.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Engine/savestream.h"
#include "Source/Mathlib/fastmath.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

constexpr uint32_t kSquadFlags = 0xFF00u;
// Most slots a saved block may ask for: far above any group a formation admits, low enough that a
// damaged length cannot ask for gigabytes.
constexpr uint32_t kMostSavedSlots = 4096;

// Work areas shared by every strike group: reserved once, reused by each layout so that a tick
// allocates nothing.
struct WorkAreas {
    std::vector<StrikeGroupMember> memWS;
    std::vector<StrikeGroupGroup> grpWS;
    std::vector<int32_t> memWSMap;
    std::vector<int32_t> grpWSMap;
    std::vector<int32_t> grpWSInfo;
    struct Spatial {
        int32_t slot;
        float distance;
        float angle;
    };
    std::vector<Spatial> spatial;
    bool reserved = false;
};

WorkAreas& WS()
{
    static WorkAreas areas;
    return areas;
}

void ReserveSlots();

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

uint32_t FormationCRC(const SGFormation* formation)
{
    return formation != nullptr ? formation->m_nameId : 0;
}

int32_t StanceIndex(int32_t stance) { return stance >= 0 && stance <= 2 ? stance : 2; }

// Layout size and centre of the ship's type (the layout bounds when the type has them, else the
// radius on each axis and no centre offset).
void CalcBounds(const Ent* object, vector3& bound, vector3& centre)
{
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

// The squadron's ship-type data a member carries.
void FillFromSquadron(StrikeGroupMember& member, Squadron* squadron)
{
    member.squadID = squadron != nullptr ? squadron->m_id : 0;
    member.shipPtr = squadron != nullptr ? squadron->m_ship : nullptr;
    member.m_flags &= ~StrikeGroupMember::Agile;
    if (member.shipPtr == nullptr)
        return;
    CalcBounds(member.shipPtr, member.boundBase, member.boundCen);
    member.boundSize = member.boundBase.length();
    const ShipStatic* type = member.shipPtr->getShipStatic();
    member.squadSpeed = type != nullptr ? type->getStrikeGroupSpeed() : 0.0f;
    if (type != nullptr && type->agileFlight)
        member.m_flags |= StrikeGroupMember::Agile;
}

// Candidate order: the slower ship first; within 2 speed units the lower squadron id.
struct EngSpeedOrder {
    bool operator()(const StrikeGroupMember& a, const StrikeGroupMember& b) const
    {
        const float d = a.squadSpeed - b.squadSpeed;
        if (d > 2.0f || d < -2.0f)
            return d < 0.0f;
        return a.squadID != 0 && a.squadID < b.squadID;
    }
};

// A point of the golden-angle spiral on the unit sphere: c steps of `step` from the bottom.
vector3 CalcOnSphere(float c, float step)
{
    const float a = 2.3999631f;
    const float y = step * c - 1.0f;
    const float rho = std::sqrt(std::max(0.0f, 1.0f - y * y));
    return vector3(fmCos(a * c) * rho, y, fmSin(a * c) * rho);
}

vector3 PerAxis(const vector3& a, const vector3& b) { return vector3(a.x * b.x, a.y * b.y, a.z * b.z); }

const void* const kClaimed = &kClaimed;

// The candidate for a place, from the unclaimed ones starting at `first`: the slowest, among
// nearly equal speeds the one nearest `near` (when given) or the lowest squadron id. Claimed
// candidates are marked through their node.
int32_t FillPass(std::vector<StrikeGroupMember>& candidates, size_t first, const vector3* near,
                 const StrikeGroupFormationNode* only)
{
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
        const float d = c.squadSpeed - b.squadSpeed;
        if (d > 2.0f)
            break;
        if (d < -2.0f) {
            best = static_cast<int32_t>(i);
            bestDistance = distance;
            continue;
        }
        if (c.squadID == 0)
            continue;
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
    while (first < candidates.size() && candidates[first].node != nullptr)
        ++first;
    const int32_t strict = FillPass(candidates, first, near, node);
    if (strict >= 0 || !allowAny || node == nullptr)
        return strict;
    return FillPass(candidates, first, near, nullptr);
}

// One place the node tree offers during a layout.
struct NodeSlot {
    const StrikeGroupFormationNode* node;
    int32_t distance;
    int32_t parentPos;
    int32_t order;
};

struct NodeSlots {
    std::vector<NodeSlot> pool;
    std::vector<NodeSlot> hold;
};

NodeSlots& Slots()
{
    static NodeSlots slots;
    return slots;
}

void ReserveSlots()
{
    Slots().pool.reserve(512);
    Slots().hold.reserve(512);
}

// Offers a node under the member of position k: to the pool, to the held list while its minimum
// population or radius is not reached (when it can wait), or not at all. True when placed.
bool PushNode(const StrikeGroupFormationNode* node, const StrikeGroupMember& member, int32_t k, float r2, int32_t pop,
              int32_t offered, int depth = 0)
{
    if (node == nullptr || depth > 8)
        return false;
    if (r2 > node->m_radiusMax || pop > node->m_popMax || member.boundSize > node->m_localMax ||
        !(member.boundSize > node->m_localMin))
        return false;
    if (!node->canSpawnFrom(member.shipPtr))
        return PushNode(node->m_elseChild, member, k, r2, pop, offered, depth + 1);
    const vector3 at = PerAxis(node->m_offset, member.boundStance) + member.vectorFromRoot;
    const NodeSlot slot{node, static_cast<int32_t>(at.lengthSquared() + 0.5f), k, offered + 1000 * k};
    NodeSlots& slots = Slots();
    if (!(r2 > node->m_radiusMin) || !(pop > node->m_popMin)) {
        if (!node->m_canDefer)
            return false;
        slots.hold.push_back(slot);
        return true;
    }
    slots.pool.push_back(slot);
    return true;
}

}  // namespace

// ---- Records -------------------------------------------------------------------------------

void StrikeGroupMember::assignMember(const StrikeGroupMember& from)
{
    squadID = from.squadID;
    shipPtr = from.shipPtr;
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

SGFormation* StrikeGroupGroup::getFormation(SGFormation* fallback)
{
    if (formation != nullptr)
        return formation;
    StrikeGroupFormationManager* manager = StrikeGroupFormationManager::getInstance();
    const int32_t index = formCRC != 0 ? manager->getSGFormationByCRC(formCRC) : -1;
    SGFormation* found = index >= 0 ? manager->getSGFormation(static_cast<uint32_t>(index)) : fallback;
    if (found == nullptr)
        return nullptr;
    formation = found;
    formCRC = FormationCRC(found);
    return found;
}

// ---- Construction --------------------------------------------------------------------------

uint32_t StrikeGroup::s_alive = 0;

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
    if (universe == nullptr)
        return;
    // The proxies die with the group (queued, so that a list being walked is not cut under it).
    for (NULLPoint* proxy : {m_altProxyA, m_altProxyS}) {
        if (proxy != nullptr)
            universe->addToZombieList(proxy);
    }
    for (int32_t i = 0; i < m_memberLast; ++i) {
        const StrikeGroupMember& member = m_members[static_cast<size_t>(i)];
        if (member.squadID == 0 || member.squadID == StrikeGroupMember::Vacancy)
            continue;
        if (Squadron* squadron = universe->findSquadron(member.squadID))
            squadron->unsetStrikeGroupPointer(this);
    }
}

void StrikeGroup::setFormationName(const std::string& name)
{
    m_strikeGroupName = name;
    StrikeGroupFormationManager* manager = StrikeGroupFormationManager::getInstance();
    m_formationIndex = manager->getSGFormationByName(name);
    m_formation = m_formationIndex >= 0 ? manager->getSGFormation(static_cast<uint32_t>(m_formationIndex)) : nullptr;
    m_currentFormation = m_formation;
    makeAltProxies();
}

void StrikeGroup::makeAltProxies()
{
    if (!isSphere() || universe == nullptr || (m_altProxyA != nullptr && m_altProxyS != nullptr))
        return;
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
        group.formation = nullptr;
        if (group.curPop > 0)
            group.flags |= StrikeGroupGroup::Offsets;
    }
}

bool StrikeGroup::isSphere() const { return m_formation != nullptr && m_formation->m_layoutMode == SGLayout_Sphere; }

// ---- Slots ---------------------------------------------------------------------------------

StrikeGroupMember* StrikeGroup::getMemberWithIndex(int32_t index)
{
    return index >= 0 && index < m_memberLast ? &m_members[static_cast<size_t>(index)] : nullptr;
}

const StrikeGroupMember* StrikeGroup::getMemberWithIndex(int32_t index) const
{
    return index >= 0 && index < m_memberLast ? &m_members[static_cast<size_t>(index)] : nullptr;
}

StrikeGroupGroup* StrikeGroup::getCombatGroup(int32_t index)
{
    return index >= 0 && index < m_groupLast ? &m_combatGroups[static_cast<size_t>(index)] : nullptr;
}

StrikeGroupGroup* StrikeGroup::getMemberGroup(const StrikeGroupMember* member)
{
    return member != nullptr ? getCombatGroup(member->group) : nullptr;
}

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

void StrikeGroup::reserveMembers(int32_t count)
{
    if (count <= static_cast<int32_t>(m_members.size()))
        return;
    m_members.resize(static_cast<size_t>(count));
    relinkAll();
}

int32_t StrikeGroup::getEmptyGroup()
{
    for (int32_t i = 0; i < m_groupLast; ++i) {
        StrikeGroupGroup& group = m_combatGroups[static_cast<size_t>(i)];
        if (group.curPop <= 0) {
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

int32_t StrikeGroup::getEmptyMember()
{
    int32_t vacancy = -1;
    for (int32_t i = 0; i < m_memberLast; ++i) {
        const StrikeGroupMember& member = m_members[static_cast<size_t>(i)];
        if (member.shipPtr == nullptr && member.squadID == 0)
            return i;
        if (member.shipPtr == nullptr && member.squadID == StrikeGroupMember::Vacancy)
            vacancy = i;
    }
    if (vacancy >= 0 && m_memberLast >= static_cast<int32_t>(m_members.size())) {
        StrikeGroupMember& member = m_members[static_cast<size_t>(vacancy)];
        if (StrikeGroupGroup* group = getCombatGroup(member.group)) {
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

int32_t StrikeGroup::addMember(Squadron* squadron, int16_t follow, uint32_t flags)
{
    const int32_t index = getEmptyMember();
    StrikeGroupMember& member = m_members[static_cast<size_t>(index)];
    member = StrikeGroupMember{};
    member.follow = follow;
    member.m_flags = flags;
    FillFromSquadron(member, squadron);
    member.m_flags = (member.m_flags & ~0xFFu) | (flags & 0xFFu);
    if (squadron != nullptr) {
        squadron->addToStrikeGroup(this);
        squadron->setStrikeGroupMember(&m_members[static_cast<size_t>(index)], index);
        m_allSquadrons.push_back(squadron);
    }
    return index;
}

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
        group->popDecay += 1.0f;
    } else {
        group->popNow -= 1.0f;
        member->group = -1;
    }
    group->popSqrt = -1.0f;
    if (group->reformPop >= group->curPop)
        group->flags |= StrikeGroupGroup::Layout;
    if (slot == group->leader)
        group->flags |= StrikeGroupGroup::LeaderLost | StrikeGroupGroup::NewLeader | StrikeGroupGroup::Layout;
}

void StrikeGroup::groupMember(int32_t slot, SGFormation* formation, uint16_t flags)
{
    if (getMemberWithIndex(slot) == nullptr)
        return;
    ungroupMember(slot, false);
    m_statusFlags |= StatusRefresh;
    const int32_t index = getEmptyGroup();
    StrikeGroupGroup& group = m_combatGroups[static_cast<size_t>(index)];
    group.leader = static_cast<int16_t>(slot);
    group.curPop = 1;
    group.vacancies = 0;
    group.popNow = 1.0f;
    group.popSqrt = -1.0f;
    group.popDecay = 0.0f;
    group.formation = formation != nullptr ? formation : m_formation;
    group.formCRC = FormationCRC(group.formation);
    group.flags = flags;
    m_members[static_cast<size_t>(slot)].group = static_cast<int16_t>(index);
}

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
    if (m_combatType != 0) {
        groupCombat(slot);
        return;
    }
    for (int32_t g = 0; g < m_groupLast; ++g) {
        const StrikeGroupGroup& group = m_combatGroups[static_cast<size_t>(g)];
        if (group.curPop > 0 && (group.flags & StrikeGroupGroup::Default) != 0) {
            if (member->group != g)
                groupAddMember(g, slot);
            return;
        }
    }
    groupMember(slot, m_formation, 0x0143);
}

int32_t StrikeGroup::makeCombatGroup(int32_t slot, uint16_t marker, int32_t key, const StrikeGroupGroup* regrouping)
{
    int32_t index = 0;
    if (regrouping != nullptr) {
        if (m_groupLast >= static_cast<int32_t>(m_combatGroups.size()))
            m_combatGroups.resize(static_cast<size_t>(m_groupLast) + 1);
        index = m_groupLast++;
        m_combatGroups[static_cast<size_t>(index)] = StrikeGroupGroup{};
    } else {
        index = getEmptyGroup();
    }
    StrikeGroupGroup& group = m_combatGroups[static_cast<size_t>(index)];
    group.flags = marker;
    group.formation = m_formation;
    if (regrouping != nullptr) {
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
    ungroupMember(slot, false);
    m_statusFlags |= StatusRefresh;
    const int32_t index = chooseCombatGroup(slot, nullptr);
    StrikeGroupGroup& group = m_combatGroups[static_cast<size_t>(index)];
    group.curPop = static_cast<int16_t>(group.curPop + 1);
    group.popNow += 1.0f;
    group.popSqrt = -1.0f;
    group.flags |= StrikeGroupGroup::Layout | StrikeGroupGroup::Follow | StrikeGroupGroup::ForceFollow;
    member->group = static_cast<int16_t>(index);
}

void StrikeGroup::groupForCombat()
{
    m_statusFlags |= StatusRefresh;
    WorkAreas& ws = WS();
    ws.grpWS.assign(m_combatGroups.begin(), m_combatGroups.begin() + m_groupLast);
    ws.memWSMap.resize(static_cast<size_t>(m_memberLast));
    for (int32_t s = 0; s < m_memberLast; ++s)
        ws.memWSMap[static_cast<size_t>(s)] = m_members[static_cast<size_t>(s)].group;
    const auto oldLast = static_cast<int32_t>(ws.grpWS.size());
    // Old groups that carry over unchanged (docking, alone) and the others are told apart by two
    // fresh tokens.
    const auto keptToken = static_cast<int32_t>(universe != nullptr ? universe->getUniqueToken(true) : 1);
    const auto regroupedToken = static_cast<int32_t>(universe != nullptr ? universe->getUniqueToken(true) : 2);
    for (StrikeGroupGroup& old : ws.grpWS)
        old.uniqueToken = (old.flags & StrikeGroupGroup::Markers) != 0 ? regroupedToken : keptToken;
    m_groupLast = 0;
    // For each new group, the last old group it received a member from (-1 none): a group that
    // takes members of a second old group mixes two layouts and is laid out afresh.
    ws.grpWSMap.clear();
    auto relayout = [&](int32_t g) {
        StrikeGroupGroup& group = m_combatGroups[static_cast<size_t>(g)];
        group.flags |= StrikeGroupGroup::Layout;
    };
    for (int32_t og = 0; og < oldLast; ++og) {
        StrikeGroupGroup& old = ws.grpWS[static_cast<size_t>(og)];
        if (old.curPop <= 0 || old.uniqueToken != regroupedToken)
            continue;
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
            if (lastLive >= 0 && lastLive != index) {
                relayout(lastLive);
                relayout(index);
            }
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
        const StrikeGroupGroup& old = ws.grpWS[static_cast<size_t>(og)];
        if (old.curPop <= 0 || old.uniqueToken != keptToken)
            continue;
        if (m_groupLast >= static_cast<int32_t>(m_combatGroups.size()))
            m_combatGroups.resize(static_cast<size_t>(m_groupLast) + 1);
        const int32_t index = m_groupLast++;
        m_combatGroups[static_cast<size_t>(index)] = old;
        for (int32_t s = 0; s < m_memberLast; ++s) {
            if (ws.memWSMap[static_cast<size_t>(s)] == og)
                m_members[static_cast<size_t>(s)].group = static_cast<int16_t>(index);
        }
    }
}

void StrikeGroup::updateGroupInCombat()
{
    const int32_t stance = StanceIndex(m_stance);
    const int32_t fighting = m_formation != nullptr ? m_formation->m_stanceGrouping[stance] + 1 : 1;
    for (int32_t s = 0; s < m_memberLast; ++s) {
        const StrikeGroupMember& member = m_members[static_cast<size_t>(s)];
        Squadron* squadron = member.live() ? SquadronOf(member) : nullptr;
        const Formation* flight = squadron != nullptr ? squadron->m_formation : nullptr;
        const FormationCommand* command = flight != nullptr ? flight->getFormationCommand() : nullptr;
        if (command == nullptr || command->getType() != FormationCommand::Attack)
            continue;
        if (member.shipPtr->weaponsFiredLastTurn() || member.shipPtr->isAttacking() || squadron->isKamikaze()) {
            m_combatType = fighting;
            return;
        }
    }
    m_combatType = 0;
}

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
    if (with->group >= 0 && member->group != with->group)
        groupAddMember(with->group, slot);
}

void StrikeGroup::groupDefault(Squadron* squadron)
{
    if (squadron != nullptr && squadron->m_strikeGroup != nullptr)
        squadron->m_strikeGroup->groupDefault(squadron->m_strikeGroupMemIndex);
}

void StrikeGroup::groupWith(Squadron* squadron, Squadron* member)
{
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
    if (squadron != nullptr && squadron->m_strikeGroup != nullptr && squadron->m_strikeGroupMember == member)
        squadron->m_strikeGroup->groupAlone(squadron->m_strikeGroupMemIndex, formation);
}

Squadron* StrikeGroup::bestBatchMember(Squadron*) { return nullptr; }

void StrikeGroup::removeSquadron(StrikeGroupMember* member)
{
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
    const uint32_t lostID = member->squadID;
    member->shipPtr = nullptr;
    member->squadID = group != nullptr ? StrikeGroupMember::Vacancy : 0;
    ungroupMember(slot, true);
    // A batch squadron's place becomes an empty place of its batch; when it was the batch's last
    // ship in a strike group, the batch's empty places stop counting with it.
    int32_t holes = -1;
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
        m_batchHolds += 1 - holes;
    }
    if (m_history != nullptr && lostID != 0 && lostID != StrikeGroupMember::Vacancy)
        m_history->RemoveMember(lostID, holes);
    if (squadron != nullptr) {
        m_allSquadrons.remove(squadron);
        squadron->unsetStrikeGroupPointer(this);
    }
}

// ---- Queries -------------------------------------------------------------------------------

bool StrikeGroup::isLeader(const Squadron* squadron) const
{
    if (squadron == nullptr || squadron->m_strikeGroup != this)
        return false;
    const StrikeGroupMember* member = getMemberWithIndex(squadron->m_strikeGroupMemIndex);
    if (member == nullptr)
        return false;
    if (member->group >= 0 && member->group < m_groupLast)
        return m_combatGroups[static_cast<size_t>(member->group)].leader == squadron->m_strikeGroupMemIndex;
    return member->follow < 0;
}

bool StrikeGroup::needsLeaderMigrate(Squadron* squadron, Ship** newLeader)
{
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
    if (centre == nullptr || !centre->getExactExtents(min, max))
        return false;
    for (const Squadron* squadron : m_allSquadrons) {
        const StrikeGroupMember* member =
            squadron != nullptr && squadron->m_strikeGroup == this ? getMemberWithIndex(squadron->m_strikeGroupMemIndex) : nullptr;
        vector3 low;
        vector3 high;
        if (member == nullptr || !squadron->getExactExtents(low, high))
            continue;
        low = low + member->vectorFromRoot;
        high = high + member->vectorFromRoot;
        min = vector3(std::min(min.x, low.x), std::min(min.y, low.y), std::min(min.z, low.z));
        max = vector3(std::max(max.x, high.x), std::max(max.y, high.y), std::max(max.z, high.z));
    }
    return true;
}

bool StrikeGroup::getTargetIsFocusOf(const StrikeGroupMember* member) const
{
    if (member == nullptr || member->parent != -1 || !isSphere() || member->group < 0 || member->group >= m_groupLast)
        return false;
    return (m_combatGroups[static_cast<size_t>(member->group)].flags &
            (StrikeGroupGroup::Default | StrikeGroupGroup::Shape | StrikeGroupGroup::Batch)) != 0;
}

bool StrikeGroup::boostAttackRange(const StrikeGroupMember* member) const
{
    if (!isSphere() || m_altCenterType != 2 || m_altOpenState != 0 || member == nullptr || !member->live() ||
        member->group < 0 || member->group >= m_groupLast)
        return false;
    return (m_combatGroups[static_cast<size_t>(member->group)].flags &
            (StrikeGroupGroup::Default | StrikeGroupGroup::Shape | StrikeGroupGroup::Batch)) != 0;
}

bool StrikeGroup::getParentSquadron(Squadron* squadron, Squadron*& stationSquadron, vector3& offset)
{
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
    return leaderSquadron != squadron;
}

bool StrikeGroup::getSquadronStation(Squadron* squadron, Squadron*& stationSquadron, vector3& offset)
{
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
    SGFormation* formation = group->getFormation(nullptr);
    // Without rules every kind is 1; asked every tick by every ship, so the type's family is
    // looked up only when there are rules to read.
    if (formation == nullptr || formation->m_multipliers == nullptr)
        return 1.0f;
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
    return group.curPop > 1 ? group.popNow : 1.0f;
}

float StrikeGroup::calcPopMult(int32_t groupIndex, float base, float perMember, float perRoot)
{
    StrikeGroupGroup* group = getCombatGroup(groupIndex);
    if (group == nullptr)
        return 1.0f;
    if (group->popSqrt < 0.0f)
        group->popSqrt = std::sqrt(std::max(0.0f, group->popNow));
    float m = base;
    if (group->popNow > 1.0f)
        m += (group->popNow - 1.0f) * perMember;
    if (group->popSqrt > 1.0f)
        m += (group->popSqrt - 1.0f) * perRoot;
    return m;
}

void StrikeGroup::setStance(int32_t stance)
{
    if (stance == 3) {
        stance = 2;
        for (Squadron* squadron : m_allSquadrons)
            stance = std::min<int32_t>(stance, static_cast<int32_t>(squadron->getStance()));
    }
    if (stance < 0 || stance > 2 || stance == m_stance)
        return;
    m_stance = stance;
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
    updateAltCenter(dt);
    const int32_t wasFighting = m_combatType;
    updateGroupInCombat();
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
        group.popSqrt = -1.0f;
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

void StrikeGroup::flushLayout() { refreshMembers(true); }

bool StrikeGroup::tiled() const
{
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
        const auto index = static_cast<int16_t>(ws.grpWS.size());
        ws.grpWSMap[static_cast<size_t>(g)] = index;
        const int32_t start = placed;
        const bool leaderHere = group.leader >= 0 && group.leader < m_memberLast &&
                                ws.memWS[static_cast<size_t>(group.leader)].group == g;
        if (leaderHere && ws.memWS[static_cast<size_t>(group.leader)].squadID != 0)
            place(group.leader, index);
        if (!leaderHere || !ws.memWS[static_cast<size_t>(group.leader)].live())
            group.flags |= StrikeGroupGroup::NewLeader;
        for (int32_t s = 0; s < m_memberLast; ++s) {
            const StrikeGroupMember& member = ws.memWS[static_cast<size_t>(s)];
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
        if (ws.memWSMap[static_cast<size_t>(s)] < 0 && member.live() &&
            (member.group < 0 || ws.grpWSMap[static_cast<size_t>(member.group)] < 0))
            place(s, -1);
    }
    for (int32_t s = placed; s < m_memberLast; ++s)
        m_members[static_cast<size_t>(s)] = StrikeGroupMember{};
    for (int32_t s = 0; s < placed; ++s) {
        StrikeGroupMember& member = m_members[static_cast<size_t>(s)];
        if (member.parent >= 0)
            member.parent = static_cast<int16_t>(member.parent < m_memberLast ? ws.memWSMap[static_cast<size_t>(member.parent)] : -1);
        if (member.follow >= 0)
            member.follow = static_cast<int16_t>(member.follow < m_memberLast ? ws.memWSMap[static_cast<size_t>(member.follow)] : -1);
    }
    m_memberLast = placed;
    m_groupLast = static_cast<int32_t>(ws.grpWS.size());
    for (int32_t g = 0; g < m_groupLast; ++g)
        m_combatGroups[static_cast<size_t>(g)] = ws.grpWS[static_cast<size_t>(g)];
    relinkAll();
}

void StrikeGroup::refreshMembers(bool force)
{
    if ((m_statusFlags & StatusRefresh) != 0 || force) {
        m_statusFlags = static_cast<uint16_t>(m_statusFlags & ~StatusRefresh);
        if (!tiled())
            compact();
    }
    for (int32_t g = 0; g < m_groupLast; ++g) {
        StrikeGroupGroup& group = m_combatGroups[static_cast<size_t>(g)];
        if (group.curPop <= 0)
            continue;
        if ((group.flags & StrikeGroupGroup::Layout) != 0) {
            group.flags = static_cast<uint16_t>(group.flags & ~StrikeGroupGroup::Layout);
            reformGroup(g);
        }
        if (group.vacancies > 0) {
            for (int32_t s = group.leader + group.runLength() - 1; s > group.leader; --s) {
                StrikeGroupMember& member = m_members[static_cast<size_t>(s)];
                if (member.shipPtr != nullptr)
                    break;
                if (member.squadID == StrikeGroupMember::Vacancy)
                    group.vacancies = static_cast<int16_t>(group.vacancies - 1);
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
        auto from = ws.memWS.begin() + (newLeader ? 0 : 1);
        VRK::StdLib::Sort::_Sort(from, ws.memWS.end(), static_cast<int>(ws.memWS.end() - from), EngSpeedOrder());
    }
    const auto n = static_cast<int32_t>(ws.memWS.size());
    SGFormation* formation = group.getFormation(m_formation);
    const int32_t stance = StanceIndex(m_stance);
    group.curPop = static_cast<int16_t>(n);
    group.reformPop = static_cast<int16_t>(static_cast<float>(n) * (formation != nullptr ? formation->m_reformPercent[stance] : 0.6f));
    if (n > 0) {
        size_t first = 0;
        const vector3* near = (group.flags & StrikeGroupGroup::LeadStateValid) != 0 ? &group.leadPos : nullptr;
        const int32_t pick = newLeader ? FillNode(nullptr, ws.memWS, first, true, near) : 0;
        StrikeGroupMember& leader = m_members[static_cast<size_t>(d)];
        leader.assignMember(ws.memWS[static_cast<size_t>(pick)]);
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
    for (int32_t s = d + n; s < d + run; ++s) {
        StrikeGroupMember& member = m_members[static_cast<size_t>(s)];
        member.shipPtr = nullptr;
        member.squadID = 0;
        member.group = -1;
    }
    group.vacancies = 0;
    for (int32_t s = d; s < d + n; ++s)
        relink(s);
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
    const float L = static_cast<float>(n - 1) * (1.0f + 2.0f * trim);
    const float step = L > 0.0f ? 2.0f / L : 0.0f;
    const float mid = L / 2.0f + ((n % 2) == 0 ? 0.5f : 0.0f);
    float up = mid + 1.0f;
    float down = mid - 1.0f;
    StrikeGroupMember& leader = m_members[static_cast<size_t>(d)];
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
        if ((k % 2) == 1) {
            c = down;
            down -= 1.0f;
        } else {
            c = up;
            up += 1.0f;
        }
        member.vectorFromParent = member.vectorFromRoot = CalcOnSphere(c, step);
    }
    group.flags |= StrikeGroupGroup::Proximity;
}

void StrikeGroup::claimNode(int32_t slot, int32_t parent, const StrikeGroupFormationNode* node, float& r2, int32_t k)
{
    StrikeGroupMember& member = m_members[static_cast<size_t>(slot)];
    member.node = node;
    member.vectorFromParent = node->m_offset;
    if (const StrikeGroupMember* above = getMemberWithIndex(parent)) {
        member.depth = static_cast<int16_t>(above->depth + 1);
        member.group = above->group;
        member.vectorFromRoot = above->vectorFromRoot + PerAxis(member.boundStance + above->boundStance, node->m_offset);
    } else {
        member.depth = 0;
        member.vectorFromRoot = vector3::zero;
    }
    r2 = std::max(r2, member.vectorFromRoot.lengthSquared());
    NodeSlots& slots = Slots();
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
        if (PushNode(child.get(), member, k, r2, k + 1, offered))
            ++offered;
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
    if (root != nullptr)
        claimNode(d, -1, root, r2, 0);
    size_t first = 0;
    bool reported = false;
    for (int32_t k = 1; k < n; ++k) {
        // Nearest open place first; among equally near ones the earliest offered.
        VRK::StdLib::Sort::_Sort(slots.pool.begin(), slots.pool.end(), static_cast<int>(slots.pool.size()),
                                 [](const NodeSlot& a, const NodeSlot& b) {
                                     if (a.distance != b.distance)
                                         return a.distance > b.distance;
                                     return a.order > b.order;
                                 });
        int32_t pick = -1;
        size_t won = 0;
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
        const NodeSlot slot = slots.pool[won];
        slots.pool.erase(slots.pool.begin() + static_cast<std::ptrdiff_t>(won));
        member.assignMember(ws.memWS[static_cast<size_t>(pick)]);
        ws.memWS[static_cast<size_t>(pick)].node = kClaimed;
        member.parent = static_cast<int16_t>(d + slot.parentPos);
        member.follow = static_cast<int16_t>(d);
        member.group = static_cast<int16_t>(g);
        member.m_flags &= ~0xFFu;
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
    const bool nearFirst = actualFar > layoutFar;
    using Spatial = WorkAreas::Spatial;
    if (nearFirst) {
        VRK::StdLib::Sort::_Sort(ws.spatial.begin(), ws.spatial.end(), static_cast<int>(ws.spatial.size()),
                                 [](const Spatial& a, const Spatial& b) {
                                     const float diff = a.distance - b.distance;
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
        for (size_t j = i; j < ws.spatial.size(); ++j) {
            const StrikeGroupMember& other = m_members[static_cast<size_t>(ws.spatial[j].slot)];
            if (other.shipPtr == nullptr) {
                if (!nearFirst)
                    break;
                continue;
            }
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
            const StrikeGroupMember held = station;
            station.assignMember(other);
            other.assignMember(held);
        }
    }
    for (int32_t s = d; s < d + run; ++s)
        relink(s);
    group.flags |= StrikeGroupGroup::Follow;
}

bool StrikeGroup::surrounding(const StrikeGroupGroup& group) const
{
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
            if (parent == nullptr || member.parent >= s) {
                member.vectorFromRoot = vector3::zero;
                continue;
            }
            member.vectorFromRoot = parent->vectorFromRoot + parent->boundCen +
                                    PerAxis(member.boundStance + parent->boundStance, member.vectorFromParent);
        }
    } else {
        const bool around = surrounding(group) && m_altExtLayout;
        float area = 0.0f;
        for (int32_t s = d; s < d + run; ++s) {
            StrikeGroupMember& member = m_members[static_cast<size_t>(s)];
            member.boundStance = spacing(member.boundBase);
            if (s != d || around)
                area += 3.14159265f * member.boundStance.lengthSquared();
        }
        StrikeGroupMember& leader = m_members[static_cast<size_t>(d)];
        leader.vectorFromRoot = vector3::zero;
        vector3 S = around ? spacing(m_altCenterBound) : leader.boundStance;
        const vector3 C = around ? m_altCenterCen : leader.boundCen;
        const float compensation = formation != nullptr ? formation->m_sphereSurfComp : 1.0f;
        if (area * compensation > 0.0f) {
            const float want = area * compensation / (4.0f * 3.14159265f);
            const float have = S.lengthSquared();
            if (want > have && have > 0.0f)
                S = S * (std::sqrt(want) / std::sqrt(have));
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
            const StrikeGroupMember* parent = getMemberWithIndex(member.parent);
            member.follow = parent != nullptr && parent->follow >= 0 ? parent->follow : static_cast<int16_t>(d);
            member.m_flags &= ~StrikeGroupMember::Follows;
            if (sphere) {
                if (member.follow == d && m_altOpenState != 2)
                    member.m_flags |= StrikeGroupMember::Follows;
            } else if (parent != nullptr && (parent->m_flags & StrikeGroupMember::Agile) != 0) {
                member.m_flags |= StrikeGroupMember::Follows;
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
    const float closer = tweaks != nullptr ? tweaks->StrikeGroupInfo.maxSpeedWhenCloserThan : 200.0f * 200.0f;
    const float further = tweaks != nullptr ? tweaks->StrikeGroupInfo.minSpeedWhenFurtherThan : 700.0f * 700.0f;
    if (squadron == nullptr || squadron->m_strikeGroup != this)
        return 1.0f;
    const StrikeGroupMember* member = getMemberWithIndex(squadron->m_strikeGroupMemIndex);
    if (member == nullptr || member->group < 0 || member->group >= m_groupLast)
        return 1.0f;
    const StrikeGroupGroup& group = m_combatGroups[static_cast<size_t>(member->group)];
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
            const vector3 expected = (other.vectorFromRoot - member->vectorFromRoot) * R + P;
            const float q = (other.shipPtr->getPosition() - expected).lengthSquared();
            if (!(q > closer))
                continue;
            float factor = minFraction;
            if (q < further) {
                const float t = (q - closer) / (further - closer);
                factor = t * minFraction + (1.0f - t);
            }
            a = std::min(a, factor);
        }
    }
    return std::min(a, maxFraction);
}

// ---- The alternative centre ----------------------------------------------------------------

bool StrikeGroup::setAltCenter(const EntID& id, int32_t type)
{
    Ent* object = id.getEntPtr();
    if (object != nullptr && object->isDead())
        object = nullptr;
    m_altWantCenter = object != nullptr ? id : EntID();
    m_altWantType = object == nullptr ? 0 : (type == 2 ? 2 : 1);
    return object != nullptr;
}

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
        auto column2 = [](const matrix3& m) { return vector3(m.m[2], m.m[5], m.m[8]); };
        matrix3 W;
        W.MakeRotationToFace(column2(world), vector3(0.0f, 1.0f, 0.0f));
        matrix3 C;
        C.MakeRotationToFace(column2(m_altCenterInfo.rotation), vector3(0.0f, 1.0f, 0.0f));
        C.Transpose();
        m_altCenterAxis = C * W;
    }
}

float StrikeGroup::calcSurroundDegree(int32_t g) const
{
    if (g < 0 || g >= m_groupLast)
        return 0.0f;
    const StrikeGroupGroup& group = m_combatGroups[static_cast<size_t>(g)];
    const float v = m_altCenterInfo.velocity.length();
    int32_t far[2] = {0, 0};
    int32_t near[2] = {0, 0};
    float sum[2] = {0.0f, 0.0f};
    for (int32_t s = group.leader + 1; s < group.leader + group.runLength(); ++s) {
        const StrikeGroupMember& member = m_members[static_cast<size_t>(s)];
        if (member.shipPtr == nullptr)
            continue;
        const int agile = (member.m_flags & StrikeGroupMember::Agile) != 0 ? 1 : 0;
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
        if (!(far[agile] < near[agile]))
            continue;
        const float tolerance = agile != 0 ? 50.0f + v / 2.0f : 75.0f + v;
        const float score = (1.0f - std::sqrt(sum[agile] / static_cast<float>(near[agile])) / tolerance) *
                            (1.0f - static_cast<float>(far[agile]) / static_cast<float>(near[agile]));
        best = std::max(best, score);
    }
    return best;
}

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
            if (m_altCenterType != m_altWantType) {
                m_altCenterType = m_altWantType;
                changed = true;
            }
            m_altOpenOrient = std::min(1.0f, m_altOpenOrient + 0.75f * dt);
        } else if (m_altCenterType != 0) {
            m_altOpenState = 1;
            changed = true;
        } else if (leaderShip != nullptr) {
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
        t = 0.0f;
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
        m_altOpenTween = std::max(0.0f, m_altOpenTween - t * calcSurroundDegree(G));
        offsets = true;
        if (m_altCenter.getID() == m_altWantCenter.getID()) {
            if (m_altOpenTween == 0.0f) {
                m_altOpenState = 0;
                m_altCenterType = m_altWantType;
                changed = true;
            }
        } else {
            m_altOpenState = 1;
            m_altCenterType = m_altWantType;
            changed = true;
        }
    }
    bool external = false;
    if (m_altCenterType != 0) {
        external = true;
        Ent* object = m_altCenter.getEntPtr();
        if (object != nullptr && !object->isDead()) {
            shiftAltCenter(object, false);
            // A surrounded ship is slowed once the ring has settled about it (the opening tween
            // below 0.8), the more the larger the surrounding group (nothing up to 7 members,
            // fully from 14).
            const auto* ship = dynamic_cast<const Ship*>(object);
            Squadron* surrounded = ship != nullptr ? ship->getSquadron() : nullptr;
            if (surrounded != nullptr && G >= 0 && G < m_groupLast) {
                const float k = std::clamp((m_combatGroups[static_cast<size_t>(G)].popNow - 7.0f) / 7.0f, 0.0f, 1.0f);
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
        if (external != m_altExtLayout) {
            m_altExtLayout = external;
            group.flags |= StrikeGroupGroup::Layout | StrikeGroupGroup::Offsets | StrikeGroupGroup::ForceFollow;
        }
    }
    if (m_altCenterType == 0) {
        m_altCenterInfo.position = m_altCenterInfo.position + m_altCenterInfo.velocity * dt;
        m_altCenterInfo.velocity = m_altCenterInfo.velocity * 0.99f;
    }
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
    if (m_altProxyA->getPosition() != at.position || std::memcmp(rotation.m, at.rotation.m, sizeof rotation.m) != 0 ||
        m_altProxyA->getVelocity() != at.velocity) {
        m_altProxyA->setAll(at.position, at.rotation, at.velocity);
        m_altProxyS->setAll(at.position, at.rotation, at.velocity);
    }
}

// ---- Saving --------------------------------------------------------------------------------

struct StrikeGroupSaveRows {
    static const SaveData group[32];
    static const SaveData member[18];
    static const SaveData combat[15];
};

#define SG_OFF(field) QV_SAVE_OFFSET(StrikeGroup, field)
#define SG_INFO(field, part) (SG_OFF(field) + offsetof(StrikeGroup::AltInfo, part))
const SaveData StrikeGroupSaveRows::group[32] = {
    // Restored with a post-restore at the load's end, which enters the list in each squadron's
    // lists: a member destroyed then leaves it.
    SaveRow::Embedded<SquadronList>("m_allSquadrons", SG_OFF(m_allSquadrons), 1, SDF_Determ, true),
    SaveRow::Plain("m_combatType", SG_OFF(m_combatType), 4, 1, SDF_Determ),
    SaveRow::Kind("m_strikeGroupName", SG_OFF(m_strikeGroupName), SDT_String, 1, sizeof(std::string), SDF_Determ),
    SaveRow::Plain("m_id", SG_OFF(m_id), 4, 1, SDF_Determ),
    SaveRow::Plain("m_memberLast", SG_OFF(m_memberLast), 4, 1, SDF_Determ),
    SaveRow::Plain("m_groupLast", SG_OFF(m_groupLast), 4, 1, SDF_Determ),
    SaveRow::Plain("m_batchHolds", SG_OFF(m_batchHolds), 4, 1, SDF_Determ),
    SaveRow::Plain("m_uniqueToken", SG_OFF(m_uniqueToken), 4, 1, SDF_Determ),
    SaveRow::Plain("m_statusFlags", SG_OFF(m_statusFlags), 2, 1, SDF_Determ),
    SaveRow::Plain("m_altCenterType", SG_OFF(m_altCenterType), 4, 1, SDF_Determ),
    SaveRow::Kind("m_altCenter", SG_OFF(m_altCenter), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Plain("m_altCenterInfo.position", SG_INFO(m_altCenterInfo, position), 4, 3, SDF_Determ),
    SaveRow::Plain("m_altCenterInfo.rotation", SG_INFO(m_altCenterInfo, rotation), 4, 9, SDF_Determ),
    SaveRow::Plain("m_altCenterInfo.bound", SG_INFO(m_altCenterInfo, bound), 4, 3, SDF_Determ),
    SaveRow::Plain("m_altCenterInfo.velocity", SG_INFO(m_altCenterInfo, velocity), 4, 3, SDF_Determ),
    SaveRow::Plain("m_altCenterCen", SG_OFF(m_altCenterCen), 4, 3, SDF_Determ),
    SaveRow::Plain("m_altCenterBound", SG_OFF(m_altCenterBound), 4, 3, SDF_Determ),
    SaveRow::Plain("m_altCenterAxis", SG_OFF(m_altCenterAxis), 4, 9, SDF_Determ),
    SaveRow::Plain("m_altWantType", SG_OFF(m_altWantType), 4, 1, SDF_Determ),
    SaveRow::Kind("m_altWantCenter", SG_OFF(m_altWantCenter), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Plain("m_altWantInfo.position", SG_INFO(m_altWantInfo, position), 4, 3, SDF_Determ),
    SaveRow::Plain("m_altWantInfo.rotation", SG_INFO(m_altWantInfo, rotation), 4, 9, SDF_Determ),
    SaveRow::Plain("m_altWantInfo.bound", SG_INFO(m_altWantInfo, bound), 4, 3, SDF_Determ),
    SaveRow::Plain("m_altWantInfo.velocity", SG_INFO(m_altWantInfo, velocity), 4, 3, SDF_Determ),
    SaveRow::Plain("m_altOpenState", SG_OFF(m_altOpenState), 4, 1, SDF_Determ),
    SaveRow::Plain("m_altOpenOrient", SG_OFF(m_altOpenOrient), 4, 1, SDF_Determ),
    SaveRow::Plain("m_altOpenTween", SG_OFF(m_altOpenTween), 4, 1, SDF_Determ),
    SaveRow::Pointer<NULLPoint>("m_altProxyA", SG_OFF(m_altProxyA), 1, SDF_Determ),
    SaveRow::Pointer<NULLPoint>("m_altProxyS", SG_OFF(m_altProxyS), 1, SDF_Determ),
    SaveRow::Kind("m_altCenter", SG_OFF(m_altCenter), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Plain("m_altExtLayout", SG_OFF(m_altExtLayout), 1, 1, SDF_Determ),
    SaveRow::Plain("m_stance", SG_OFF(m_stance), 4, 1, SDF_Determ),
};
#undef SG_INFO
#undef SG_OFF

#define SGM_OFF(field) QV_SAVE_OFFSET(StrikeGroupMember, field)
const SaveData StrikeGroupSaveRows::member[18] = {
    SaveRow::Plain("parent", SGM_OFF(parent), 2, 1, SDF_Determ),
    SaveRow::Plain("depth", SGM_OFF(depth), 2, 1, SDF_Determ),
    SaveRow::Plain("follow", SGM_OFF(follow), 2, 1, SDF_Determ),
    SaveRow::Plain("group", SGM_OFF(group), 2, 1, SDF_Determ),
    SaveRow::Plain("flags", SGM_OFF(m_flags), 4, 1, SDF_Determ),
    SaveRow::Plain("squadID", SGM_OFF(squadID), 4, 1, SDF_Determ),
    SaveRow::Pointer<Ship>("shipPtr", SGM_OFF(shipPtr), 1, SDF_Determ),
    SaveRow::Plain("leadPos", SGM_OFF(leadPos), 4, 3, SDF_Determ),
    SaveRow::Plain("leadRot", SGM_OFF(leadRot), 4, 9, SDF_Determ),
    SaveRow::Plain("leadVel", SGM_OFF(leadVel), 4, 3, SDF_Determ),
    SaveRow::Plain("leadAng", SGM_OFF(leadAng), 4, 3, SDF_Determ),
    SaveRow::Plain("boundBase", SGM_OFF(boundBase), 4, 3, SDF_Determ),
    SaveRow::Plain("boundCen", SGM_OFF(boundCen), 4, 3, SDF_Determ),
    SaveRow::Plain("boundSize", SGM_OFF(boundSize), 4, 1, SDF_Determ),
    SaveRow::Plain("boundStance", SGM_OFF(boundStance), 4, 3, SDF_Determ),
    SaveRow::Plain("squadSpeed", SGM_OFF(squadSpeed), 4, 1, SDF_Determ),
    SaveRow::Plain("vectorFromParent", SGM_OFF(vectorFromParent), 4, 3, SDF_Determ),
    SaveRow::Plain("vectorFromRoot", SGM_OFF(vectorFromRoot), 4, 3, SDF_Determ),
};
#undef SGM_OFF

#define SGG_OFF(field) QV_SAVE_OFFSET(StrikeGroupGroup, field)
const SaveData StrikeGroupSaveRows::combat[15] = {
    SaveRow::Plain("leader", SGG_OFF(leader), 2, 1, SDF_Determ),
    SaveRow::Plain("curPop", SGG_OFF(curPop), 2, 1, SDF_Determ),
    SaveRow::Plain("vacancies", SGG_OFF(vacancies), 2, 1, SDF_Determ),
    SaveRow::Plain("flags", SGG_OFF(flags), 2, 1, SDF_Determ),
    SaveRow::Plain("reformPop", SGG_OFF(reformPop), 2, 1, SDF_Determ),
    SaveRow::Plain("popNow", SGG_OFF(popNow), 4, 1, SDF_Determ),
    SaveRow::Plain("popSqrt", SGG_OFF(popSqrt), 4, 1, SDF_Determ),
    SaveRow::Plain("popDecay", SGG_OFF(popDecay), 4, 1, SDF_Determ),
    SaveRow::Plain("uniqueToken", SGG_OFF(uniqueToken), 4, 1, SDF_Determ),
    SaveRow::Plain("autoToken", SGG_OFF(autoToken), 4, 1, SDF_Determ),
    SaveRow::Plain("leadPos", SGG_OFF(leadPos), 4, 3, SDF_Determ),
    SaveRow::Plain("leadRot", SGG_OFF(leadRot), 4, 9, SDF_Determ),
    SaveRow::Plain("leadVel", SGG_OFF(leadVel), 4, 3, SDF_Determ),
    SaveRow::Plain("leadAng", SGG_OFF(leadAng), 4, 3, SDF_Determ),
    SaveRow::Plain("formCRC", SGG_OFF(formCRC), 4, 1, SDF_Determ),
};
#undef SGG_OFF

namespace {

constexpr uint32_t kBlockVersion = 1;

void WriteBlockHeader(SaveGameData* data, const char* tag, uint32_t length)
{
    SaveStream* stream = data->getStream();
    stream->write(tag, 4, true);
    stream->Write(kBlockVersion);
    stream->Write(length);
}

// Whether the next four bytes are the block's tag (then read, with the version); false leaves the
// stream where it was.
bool NextBlockIs(SaveGameData* data, const char* tag, uint32_t& version)
{
    SaveStream* stream = data->getStream();
    char peeked[4];
    stream->Peek(peeked, 4);
    if (std::memcmp(peeked, tag, 4) != 0)
        return false;
    stream->read(peeked, 4);
    version = 0;
    stream->Read(version);
    return true;
}

}  // namespace

bool StrikeGroup::save(SaveGameData* data, SaveType type)
{
    if (!data->saveChunks("SG", this, StrikeGroupSaveRows::group, type))
        return false;
    if (!m_members.empty()) {
        WriteBlockHeader(data, "MEMS", static_cast<uint32_t>(m_members.size()));
        for (int32_t i = 0; i < m_memberLast; ++i) {
            if (!data->saveChunks("SGM", &m_members[static_cast<size_t>(i)], StrikeGroupSaveRows::member, type))
                return false;
        }
    }
    if (!m_combatGroups.empty()) {
        WriteBlockHeader(data, "GRPS", static_cast<uint32_t>(m_combatGroups.size()));
        for (int32_t i = 0; i < m_groupLast; ++i) {
            if (!data->saveChunks("SGG", &m_combatGroups[static_cast<size_t>(i)], StrikeGroupSaveRows::combat, type))
                return false;
        }
    }
    if (m_history != nullptr) {
        SaveStream* stream = data->getStream();
        stream->write("HIST", 4, true);
        stream->Write(kBlockVersion);
        if (!StrikeGroupHistory::Save(data, m_history.get(), type))
            return false;
    }
    return true;
}

bool StrikeGroup::readMemberBlock(SaveGameData* data)
{
    uint32_t length = 0;
    data->getStream()->Read(length);
    if (data->getStream()->overran() || length > kMostSavedSlots || m_memberLast < 0 ||
        static_cast<uint32_t>(m_memberLast) > length)
        return false;
    m_members.assign(length, StrikeGroupMember{});
    for (int32_t i = 0; i < m_memberLast; ++i) {
        if (!data->readChunks("SGM", &m_members[static_cast<size_t>(i)], StrikeGroupSaveRows::member))
            return false;
        m_members[static_cast<size_t>(i)].node = nullptr;
    }
    return true;
}

bool StrikeGroup::readGroupBlock(SaveGameData* data)
{
    uint32_t length = 0;
    data->getStream()->Read(length);
    if (data->getStream()->overran() || length > kMostSavedSlots || m_groupLast < 0 ||
        static_cast<uint32_t>(m_groupLast) > length)
        return false;
    m_combatGroups.assign(length, StrikeGroupGroup{});
    for (int32_t i = 0; i < m_groupLast; ++i) {
        if (!data->readChunks("SGG", &m_combatGroups[static_cast<size_t>(i)], StrikeGroupSaveRows::combat))
            return false;
    }
    return true;
}

bool StrikeGroup::restore(SaveGameData* data)
{
    bool ok = data->readChunks("SG", this, StrikeGroupSaveRows::group);
    uint32_t version = 0;
    if (ok && NextBlockIs(data, "MEMS", version))
        ok = version == kBlockVersion && readMemberBlock(data);
    else if (ok)
        m_memberLast = 0;
    if (ok && NextBlockIs(data, "GRPS", version))
        ok = version == kBlockVersion && readGroupBlock(data);
    else if (ok)
        m_groupLast = 0;
    m_history.reset();
    if (ok && NextBlockIs(data, "HIST", version))
        ok = version == kBlockVersion && StrikeGroupHistory::Load(data, m_history);
    // Slot and group numbers must stay inside the arrays that were read: a damaged file fails here
    // rather than in the next layout.
    for (int32_t g = 0; ok && g < m_groupLast; ++g) {
        const StrikeGroupGroup& group = m_combatGroups[static_cast<size_t>(g)];
        ok = group.curPop < 0 || group.vacancies < 0
                 ? false
                 : group.curPop + group.vacancies == 0 ||
                       (group.leader >= 0 && group.leader + group.runLength() <= m_memberLast);
    }
    for (int32_t i = 0; ok && i < m_memberLast; ++i) {
        const StrikeGroupMember& member = m_members[static_cast<size_t>(i)];
        ok = member.group < m_groupLast && member.parent < m_memberLast && member.follow < m_memberLast;
    }
    if (!ok || data->getStream()->overran()) {
        dbTracefAux("Loading %s: a strike group's saved data is damaged or cut short", data->getPath().c_str());
        m_memberLast = 0;
        m_groupLast = 0;
        m_history.reset();
        return false;
    }
    return true;
}

void StrikeGroup::postRestore(SaveGameData*)
{
    setFormationName(m_strikeGroupName);
    for (int32_t g = 0; g < m_groupLast; ++g)
        m_combatGroups[static_cast<size_t>(g)].formation = nullptr;
    rebuildBatches();
}

void StrikeGroup::rebuildBatches()
{
    if (universe == nullptr)
        return;
    // Batches are not saved: the squadrons' saved batch tokens tie them together again, the first
    // member of a token (in slot order) making the batch.
    std::vector<ShipBatch*> made;
    for (int32_t i = 0; i < m_memberLast; ++i) {
        const StrikeGroupMember& member = m_members[static_cast<size_t>(i)];
        if (member.squadID == 0 || member.squadID == StrikeGroupMember::Vacancy || member.shipPtr == nullptr)
            continue;
        Squadron* squadron = universe->findSquadron(member.squadID);
        if (squadron == nullptr || squadron->m_batchToken < 0 || squadron->m_batch != nullptr)
            continue;
        const int32_t token = squadron->m_batchToken;
        ShipBatch* batch = nullptr;
        for (ShipBatch* known : made) {
            if (known->m_token == token)
                batch = known;
        }
        if (batch != nullptr) {
            if (batch->m_count < ShipBatch::kMaxShips)
                squadron->assignBatch(batch, true);
            continue;
        }
        const EntStatic* type = member.shipPtr->getStatic();
        if (type == nullptr)
            type = staticGet(EntType::Ship, member.shipPtr->getEntName(), false);
        if (type == nullptr) {
            // The batch cannot be rebuilt without its ship type: the load stops here.
            dbFatalfAux("Static info not found for ship type %s when restoring strike group batch information.",
                        member.shipPtr->getEntName().c_str());
            return;
        }
        const auto* shipType = static_cast<const ShipStatic*>(type);
        batch = ShipBatch::createBatch(static_cast<unsigned long>(std::max(1, shipType->buildBatch)), member.shipPtr);
        batch->m_token = token;
        squadron->m_batch = nullptr;
        squadron->assignBatch(batch, false);
        made.push_back(batch);
    }
}

void StrikeGroup::postRestoreMember(StrikeGroup* group, Squadron* squadron, int32_t index)
{
    if (group == nullptr || squadron == nullptr)
        return;
    if (StrikeGroupMember* member = group->getMemberWithIndex(index)) {
        if (member->squadID == squadron->m_id)
            squadron->setStrikeGroupMember(member, index);
    }
}

// ---- Lists of squadrons --------------------------------------------------------------------

bool StrikeGroup::formStrikeGroupBatch(SquadronList& squadrons, const std::string& formationName)
{
    if (squadrons.empty() || universe == nullptr)
        return false;
    const int32_t index = StrikeGroupFormationManager::getInstance()->getSGFormationByName(formationName);
    return index >= 0 && formWithHistory(squadrons, index, 3, nullptr) != nullptr;
}

namespace {

DockCommand* DockOf(const Squadron* squadron)
{
    return squadron != nullptr ? static_cast<DockCommand*>(squadron->tryToGetCommand(COMMAND_Dock)) : nullptr;
}

bool Docked(const Squadron* squadron)
{
    const DockCommand* dock = DockOf(squadron);
    return dock != nullptr && dock->isDocked();
}

// Every ship of the batch with its squadron (ships without one are skipped).
template <typename Fn>
void ForEachBatchSquadron(const ShipBatch* batch, Fn fn)
{
    for (uint32_t i = 0; batch != nullptr && i < batch->m_count && i < ShipBatch::kMaxShips; ++i) {
        if (Squadron* squadron = batch->m_ships[i] != nullptr ? batch->m_ships[i]->getSquadron() : nullptr)
            fn(*batch->m_ships[i], *squadron);
    }
}

bool BatchFull(const ShipBatch* batch) { return batch->m_count >= batch->m_expectedSize; }

}  // namespace

bool StrikeGroup::isBatchDocked(Squadron* squadron)
{
    if (squadron == nullptr)
        return false;
    if (squadron->m_batch == nullptr)
        return Docked(squadron);
    bool docked = true;
    ForEachBatchSquadron(squadron->m_batch, [&](Ship&, Squadron& mate) {
        const StrikeGroupMember* member = mate.m_strikeGroupMember;
        if (member != nullptr && (member->m_flags & StrikeGroupMember::OutOfHold) == 0 && !Docked(&mate))
            docked = false;
    });
    return docked;
}

namespace {

// Whether some squadron of the squadron's batch passes the test (false without a batch).
template <typename Test>
bool AnyOfBatch(const Squadron* squadron, Test test)
{
    bool found = false;
    if (squadron != nullptr)
        ForEachBatchSquadron(squadron->m_batch, [&](Ship&, Squadron& mate) { found = found || test(mate); });
    return found;
}

bool Launching(const Squadron& squadron) { return squadron.tryToGetCommand(COMMAND_Launch) != nullptr; }

}  // namespace

bool StrikeGroup::isBatchLaunching(const Squadron* squadron)
{
    return AnyOfBatch(squadron, [](const Squadron& mate) {
        if (Launching(mate))
            return true;
        if (const auto* parade = static_cast<const ParadeCommand*>(mate.tryToGetCommand(COMMAND_Parade)))
            return !parade->m_regrouped;
        const auto* rally = static_cast<const RallyParadeCommand*>(mate.tryToGetCommand(COMMAND_RallyParade));
        return rally != nullptr && !rally->m_regrouped;
    });
}

bool StrikeGroup::isBatchLaunchingOnly(const Squadron* squadron) { return AnyOfBatch(squadron, Launching); }

bool StrikeGroup::canBatchJoinStrikeGroup(const Squadron* squadron)
{
    return !AnyOfBatch(squadron, [](const Squadron& mate) {
        return mate.getActiveCommand() != nullptr && !mate.getActiveCommand()->canJoinStrikeGroup();
    });
}

bool StrikeGroup::canBatchLeaveStrikeGroup(const Squadron* squadron)
{
    return !AnyOfBatch(squadron, [](const Squadron& mate) {
        return mate.getActiveCommand() != nullptr && !mate.getActiveCommand()->canLeaveStrikeGroup();
    });
}

bool StrikeGroup::needsReplenishment(Squadron* squadron, ShipHold*, Ship*)
{
    return squadron != nullptr && squadron->m_batch != nullptr && !BatchFull(squadron->m_batch);
}

bool StrikeGroup::needsRepairs(Squadron* squadron, ShipHold* hold)
{
    if (squadron == nullptr || squadron->m_batch == nullptr)
        return false;
    if (!BatchFull(squadron->m_batch))
        return true;
    const ShipHoldStatic* data = hold != nullptr ? hold->getShipHoldStatic() : nullptr;
    bool damaged = false;
    ForEachBatchSquadron(squadron->m_batch, [&](Ship& ship, Squadron& mate) {
        const int32_t family = ship.getStatic() != nullptr ? ship.getStatic()->GetDockFamilyIndex() : -1;
        if (data != nullptr && data->getRepairRateFor(family) > 0.0f &&
            mate.getTotalHealth(false) < mate.getTotalMaxHealth(false) - 0.001f)
            damaged = true;
    });
    return damaged;
}

bool StrikeGroup::repairBatchShips(Squadron* squadron, ShipHold* hold, float dt)
{
    StrikeGroup* group = squadron != nullptr ? squadron->m_strikeGroup : nullptr;
    const ShipHoldStatic* data = hold != nullptr ? hold->getShipHoldStatic() : nullptr;
    if (group == nullptr || data == nullptr)
        return false;
    bool stillDamaged = false;
    for (Squadron* mate : group->m_allSquadrons) {
        Ship* ship = mate != nullptr ? mate->m_ship : nullptr;
        if (ship == nullptr)
            continue;
        const float missing = ship->getMaxHealth() - ship->getCurrentHealth();
        if (!(missing > 0.0f))
            continue;
        const int32_t family = ship->getStatic() != nullptr ? ship->getStatic()->GetDockFamilyIndex() : -1;
        const float step = std::min(missing, data->getRepairRateFor(family) * dt);
        if (step > 0.0f)
            ship->increaseHealth(step, false);
        if (step >= missing)
            ship->forceCurrentHealthTo(ship->getMaxHealth());
        else
            stillDamaged = true;
    }
    return stillDamaged;
}

bool StrikeGroup::replenishBatchShips(Squadron* squadron, ShipHold* hold, float)
{
    ShipBatch* batch = squadron != nullptr ? squadron->m_batch : nullptr;
    Ship* lead = squadron != nullptr ? squadron->m_ship : nullptr;
    if (batch == nullptr || BatchFull(batch) || lead == nullptr || hold == nullptr || lead->getStatic() == nullptr)
        return false;
    // The batch's first ship names the place beside which the newcomer is remembered.
    const Squadron* firstMate = batch->m_ships[0] != nullptr ? batch->m_ships[0]->getSquadron() : nullptr;
    const uint32_t firstID = firstMate != nullptr ? firstMate->m_id : 0;
    Squadron* made = hold->createSquadron(lead->getStatic()->name.c_str(), 0, false, lead->getPlayerOwner());
    if (made == nullptr || made->m_ship == nullptr)
        return false;
    made->assignBatch(batch, true);
    made->m_ship->forceCurrentHealthTo(0.1f);
    if (StrikeGroup* group = squadron->m_strikeGroup) {
        const int32_t slot = group->addMember(made, -1, 0);
        StrikeGroupMember& member = group->m_members[static_cast<size_t>(slot)];
        member.group = -1;
        member.boundStance = group->m_formation != nullptr
                                 ? group->m_formation->calcSpacing(StanceIndex(group->m_stance), member.boundBase)
                                 : member.boundBase;
        group->groupAlone(slot, nullptr);
        group->relink(slot);
        --group->m_batchHolds;
        if (group->m_history != nullptr)
            group->m_history->RestoreMember(made->m_id, firstID);
    }
    return true;
}

Ship* StrikeGroup::getDockingShip() const
{
    Ship* found = nullptr;
    for (Squadron* squadron : m_allSquadrons) {
        auto* dock = squadron != nullptr ? static_cast<DockCommand*>(squadron->tryToGetCommand(COMMAND_Dock)) : nullptr;
        if (dock == nullptr)
            continue;
        Ship* carrier = found == nullptr ? dock->getDockWithShip() : nullptr;
        dock->m_groupsDock = carrier != nullptr && !carrier->isDead();
        if (dock->m_groupsDock)
            found = carrier;
    }
    return found;
}

bool StrikeGroup::dockShipOrBatch(Ship* ship, int32_t path, bool queue)
{
    Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
    if (squadron == nullptr)
        return false;
    if (squadron->m_batch == nullptr) {
        groupAlone(squadron->m_strikeGroupMember, nullptr);
        DockCommand* dock = DockOf(squadron);
        return dock == nullptr || dock->forceOntoDockPath(path, queue);
    }
    if (squadron->m_strikeGroup != nullptr)
        squadron->m_strikeGroup->groupDockingBatch(squadron->m_strikeGroupMember);
    const Squadron* leader = squadron->getBatchLeader();
    bool accepted = true;
    ForEachBatchSquadron(squadron->m_batch, [&](Ship&, Squadron& mate) {
        DockCommand* dock = DockOf(&mate);
        if (dock != nullptr && !dock->forceOntoDockPath(path, queue && &mate == leader))
            accepted = false;
    });
    return accepted;
}

bool StrikeGroup::addBatchToDockQueue(Squadron* squadron, int32_t path)
{
    if (squadron == nullptr)
        return false;
    const ShipBatch* batch = squadron->m_batch;
    if (batch != nullptr && batch->m_count > 1 && squadron->getLeadShip() != nullptr) {
        Squadron* leader = squadron->getBatchLeader();
        bool ready = true;
        ForEachBatchSquadron(batch, [&](Ship&, Squadron& mate) {
            const DockCommand* dock = DockOf(&mate);
            if (dock != nullptr && &mate == leader && dock->m_dockPathID >= 0)
                path = dock->m_dockPathID;
            if (dock != nullptr && dock->m_dockState < DOCKSTATE_FindBestPathOnShip)
                ready = false;
        });
        if (!ready || leader == nullptr)
            return false;
        return dockShipOrBatch(leader->getLeadShip(), path, true);
    }
    return dockShipOrBatch(squadron->getLeadShip(), path, true);
}

bool StrikeGroup::dequeueDockingBatchMember(Squadron* squadron, int32_t path)
{
    const ShipBatch* batch = squadron != nullptr ? squadron->m_batch : nullptr;
    if (batch == nullptr || batch->m_count <= 1 || squadron->getLeadShip() == nullptr)
        return false;
    for (uint32_t i = std::min<uint32_t>(batch->m_count, ShipBatch::kMaxShips); i-- > 1;) {
        Squadron* mate = batch->m_ships[i] != nullptr ? batch->m_ships[i]->getSquadron() : nullptr;
        DockCommand* dock = DockOf(mate);
        if (dock != nullptr && dock->m_dockState == DOCKSTATE_WaitForLeaderInQueue)
            return dock->bookPathForBatchMember(path);
    }
    return false;
}

bool StrikeGroup::batchIsDockedOrDocking(Squadron* squadron)
{
    const ShipBatch* batch = squadron != nullptr ? squadron->m_batch : nullptr;
    const Ship* lead = squadron != nullptr ? squadron->getLeadShip() : nullptr;
    if (batch == nullptr || lead == nullptr)
        return true;
    for (uint32_t i = 1; i < batch->m_count && i < ShipBatch::kMaxShips; ++i) {
        if (batch->m_ships[i] == nullptr || batch->m_ships[i] == lead)
            continue;
        const DockCommand* dock = DockOf(batch->m_ships[i]->getSquadron());
        if (dock != nullptr && dock->m_dockState < DOCKSTATE_OpenDoor)
            return false;
    }
    return true;
}

Squadron* StrikeGroup::groupDockingBatch(StrikeGroupMember* member)
{
    if (member == nullptr || m_memberLast <= 0 || member < &m_members[0] || member >= &m_members[0] + m_memberLast ||
        member->shipPtr == nullptr)
        return nullptr;
    Squadron* squadron = member->shipPtr->getSquadron();
    ShipBatch* batch = squadron != nullptr ? squadron->m_batch : nullptr;
    if (batch == nullptr || squadron->m_strikeGroup != this)
        return nullptr;
    int32_t slot = static_cast<int32_t>(member - &m_members[0]);
    // The batch's ships in this group, and whether they share one combat group.
    int16_t shared = member->group;
    bool spread = false;
    ForEachBatchSquadron(batch, [&](Ship&, Squadron& mate) {
        if (mate.m_strikeGroup == this && mate.m_strikeGroupMember != nullptr && mate.m_strikeGroupMember->group != shared)
            spread = true;
    });
    const StrikeGroupGroup* own = getMemberGroup(member);
    if (spread || own == nullptr || own->vacancies != 0 || own->curPop != static_cast<int16_t>(batch->m_count)) {
        groupAlone(slot, nullptr);
        ForEachBatchSquadron(batch, [&](Ship&, Squadron& mate) {
            if (&mate != squadron && mate.m_strikeGroup == this)
                groupWith(mate.m_strikeGroupMemIndex, squadron->m_strikeGroupMemIndex);
        });
        // Refreshing may move the slots; the squadron knows its own again.
        refreshMembers(true);
        slot = squadron->m_strikeGroupMemIndex;
    }
    StrikeGroupGroup* group = getMemberGroup(getMemberWithIndex(slot));
    if (group == nullptr)
        return nullptr;
    group->flags = static_cast<uint16_t>((group->flags & 0xC0FF) | 0x2000);
    const ShipStatic* type = squadron->m_ship != nullptr ? squadron->m_ship->getShipStatic() : nullptr;
    StrikeGroupFormationManager* manager = StrikeGroupFormationManager::getInstance();
    SGFormation* batchFormation =
        type != nullptr && type->batchFormation >= 0 ? manager->getSGFormation(static_cast<uint32_t>(type->batchFormation)) : nullptr;
    if (batchFormation != nullptr && FormationCRC(batchFormation) != group->formCRC) {
        group->formation = batchFormation;
        group->formCRC = FormationCRC(batchFormation);
        group->flags |= StrikeGroupGroup::Layout;
    }
    const StrikeGroupMember* leader = getMemberWithIndex(group->leader);
    return leader != nullptr ? SquadronOf(*leader) : nullptr;
}
