/*
 * Gives the computer player's Lua script its production calls: which items can be built, which
 * builder can take them, and the orders to build, cancel or retire. The script can fill the demand
 * tables, ask for the most demanded buildable item and hand that id to a build call, which then
 * looks for a builder afresh. Searches walk the player's m_buildQueueSquadrons and read each lead
 * ship's queue, so no builder is remembered between calls. Ships are named by type id, subsystems
 * by generic type, which becomes a concrete id only when the order is sent.
 */
#include "Source/Engine/CPUPlayer/CpuBuildManager.h"

#include <limits>
#include <memory>
#include <string>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/BuildManager.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/CPUPlayer/CpuBuildSeams.h"
#include "Source/Engine/CPUPlayer/CpuCommon.h"
#include "Source/Engine/CPUPlayer/CpuResourceManager.h"
#include "Source/Engine/CPUPlayer/CpuTypes.h"
#include "Source/Engine/CPUPlayer/SimProxy.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/UnitCaps/UnitCaps.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// Passes null through, so lookups can be chained as LeadShip(OwnSquadron(...)) with a single test
// at the end.
const Ship* LeadShip(const Squadron* squadron) { return squadron != nullptr ? squadron->getLeadShip() : nullptr; }

// Null when the squadron, its lead ship or the ship's queue is missing; CountQueues counts such a
// squadron as not matching.
BuildQueue* QueueOf(const Squadron* squadron)
{
    const Ship* ship = LeadShip(squadron);
    return ship != nullptr ? ship->getBuildQueue() : nullptr;
}

// A squadron of the universe by id, only while it belongs to the player.
Squadron* OwnSquadron(const Player* player, uint32_t id)
{
    // Id 0 means no squadron. CarrierAt and BuildShipAt return 0 when nothing matches, so their
    // result can be passed on untested and ends up as null here.
    Squadron* squadron = (universe != nullptr && id != 0) ? universe->findSquadron(id) : nullptr;
    return squadron != nullptr && squadron->getPlayerOwner() == player ? squadron : nullptr;
}

// Compares the generic type, not the concrete subsystem id, and returns the first match in the
// ship's own order. A null ship gives null, like a ship without such a subsystem.
SubSystem* FittedOfType(const Ship* ship, uint32_t genericType)
{
    if (ship == nullptr)
        return nullptr;
    for (SubSystem* subSystem : ship->getSubSystems()) {
        const SubSystemStatic* data = subSystem != nullptr ? subSystem->getSubSystemStatic() : nullptr;
        if (data != nullptr && data->typeStringId == genericType)
            return subSystem;
    }
    return nullptr;
}

// The demand search takes a plain function and a context pointer, so the manager travels as void*.
// The context must be the CpuBuildManager itself, as the two FindHighDemand methods pass it, or
// the cast is invalid.
bool ShipFilter(void* context, uint32_t id) { return static_cast<CpuBuildManager*>(context)->CanBuild(id); }
bool SubSystemFilter(void* context, uint32_t id) { return static_cast<CpuBuildManager*>(context)->CanBuildSubSystem(id); }

}  // namespace

// The player, proxy and Lua pointers are copied out of common here, so they must be set before
// this object is built. The classifier and resource manager are read through m_common at each call
// instead. The bindings receive this, so the object has to stay at one address, which fits the
// deleted copy operations.
CpuBuildManager::CpuBuildManager(CpuCommon& common)
    : m_player(common.player), m_proxy(common.simProxy), m_lua(common.lua), m_common(common)
{
    using LuaBinding::Bind;
    using M = CpuBuildManager;
    LuaConfig* L = m_lua;
    // Each binding object is kept in m_bindings for the manager's lifetime and given up in the
    // destructor.
    auto keep = [this](const LuaBinding::Obj& obj) { m_bindings.push_back(obj); };
    keep(Bind(L, "RemoveStalledBuildItems", "RemoveStalledBuildItems()", this, &M::RemoveStalledBuildItems));
    keep(Bind(L, "IsBuildShipAvailable", "IsBuildShipAvailable()", this, &M::IsBuildShipAvailable));
    keep(Bind(L, "NumShipsBuilding", "NumShipsBuilding()", this, &M::NumShipsBuilding));
    keep(Bind(L, "NumShipsBuildingShips", "NumShipsBuildingShips()", this, &M::NumShipsBuildingShips));
    keep(Bind(L, "NumShipsBuildingSubSystems", "NumShipsBuildingSubSystems()", this, &M::NumShipsBuildingSubSystems));
    keep(Bind(L, "Build", "Build(shipTypeId)", this, &M::Build));
    keep(Bind(L, "BuildSubSystem", "BuildSubSystem(subSystemTypeId)", this, &M::BuildSubSystem));
    keep(Bind(L, "CanBuild", "CanBuild(shipTypeId)", this, &M::CanBuild));
    keep(Bind(L, "CanBuildEver", "CanBuildEver(shipTypeId)", this, &M::CanBuildEver));
    keep(Bind(L, "CanBuildSubSystem", "CanBuildSubSystem(subSystemTypeId)", this, &M::CanBuildSubSystem));
    keep(Bind(L, "CanBuildSubSystemEver", "CanBuildSubSystemEver(subSystemTypeId)", this, &M::CanBuildSubSystemEver));
    keep(Bind(L, "CancelBuild", "CancelBuild(id)", this, &M::CancelBuild));
    keep(Bind(L, "CarrierCount", "CarrierCount()", this, &M::CarrierCount));
    keep(Bind(L, "CarrierAt", "CarrierAt(n)", this, &M::CarrierAt));
    keep(Bind(L, "CarrierProductionSubSystem", "CarrierProductionSubSystem(squadronId)", this,
              &M::CarrierProductionSubSystem));
    keep(Bind(L, "RetireSubSystem", "RetireSubSystem(squadronId, subSystemTypeId)", this, &M::RetireSubSystem));
    keep(Bind(L, "BuildShipCount", "BuildShipCount()", this, &M::BuildShipCount));
    keep(Bind(L, "BuildShipAt", "BuildShipAt(position)", this, &M::BuildShipAt));
    keep(Bind(L, "BuildShipType", "BuildShipType(squadronId)", this, &M::BuildShipType));
    keep(Bind(L, "BuildShipHasSubSystem", "BuildShipHasSubSystem(squadronId, subSystemTypeId)", this,
              &M::BuildShipHasSubSystem));
    keep(Bind(L, "BuildShipCanBuild", "BuildShipCanBuild(squadronId, subSystemTypeId)", this, &M::BuildShipCanBuild));
    keep(Bind(L, "BuildSubSystemOnShip", "BuildSubSystemOnShip(squadronId, subSystemTypeId)", this,
              &M::BuildSubSystemOnShip));
    keep(Bind(L, "ShipDemandClear", "ShipDemandClear()", this, &M::ShipDemandClear));
    keep(Bind(L, "ShipDemandSet", "ShipDemandSet(shipTypeId, demand)", this, &M::ShipDemandSet));
    keep(Bind(L, "ShipDemandGet", "ShipDemandGet(shipTypeId)", this, &M::ShipDemandGet));
    keep(Bind(L, "ShipDemandAdd", "ShipDemandAdd(shipTypeId, demand)", this, &M::ShipDemandAdd));
    keep(Bind(L, "ShipDemandAddByClass", "ShipDemandAddByClass(class, demand)", this, &M::ShipDemandAddByClass));
    keep(Bind(L, "ShipDemandSetByClass", "ShipDemandSetByClass(class, demand)", this, &M::ShipDemandSetByClass));
    keep(Bind(L, "ShipDemandMaxByClass", "ShipDemandMaxByClass(class)", this, &M::ShipDemandMaxByClass));
    keep(Bind(L, "FindHighDemandShip", "FindHighDemandShip()", this, &M::FindHighDemandShip));
    keep(Bind(L, "HighestPriorityShip", "HighestPriorityShip()", this, &M::HighestPriorityShip));
    keep(Bind(L, "SubSystemDemandClear", "SubSystemDemandClear()", this, &M::SubSystemDemandClear));
    keep(Bind(L, "SubSystemDemandSet", "SubSystemDemandSet(subSystemTypeId, demand)", this, &M::SubSystemDemandSet));
    keep(Bind(L, "SubSystemDemandGet", "SubSystemDemandGet(subSystemTypeId)", this, &M::SubSystemDemandGet));
    keep(Bind(L, "SubSystemDemandAdd", "SubSystemDemandAdd(subSystemTypeId, demand)", this, &M::SubSystemDemandAdd));
    keep(Bind(L, "FindHighDemandSubSystem", "FindHighDemandSubSystem()", this, &M::FindHighDemandSubSystem));
    keep(Bind(L, "HighestPrioritySubSystem", "HighestPrioritySubSystem()", this, &M::HighestPrioritySubSystem));
    keep(Bind(L, "GetUnitCapFamilyId", "GetUnitCapFamilyId(familyName)", this, &M::GetUnitCapFamilyId));
    keep(Bind(L, "GetUnitCapForFamily", "GetUnitCapForFamily(family)", this, &M::GetUnitCapForFamily));
    keep(Bind(L, "GetUnitCapMaxForFamily", "GetUnitCapMaxForFamily(family)", this, &M::GetUnitCapMaxForFamily));

    std::vector<uint32_t> ids;
    Qv2Identify::GetEntStaticIds(ids);
    for (uint32_t id : ids) {
        const char* name = Qv2Identify::GetEntStaticName(id);
        // Statics without a name are skipped, as there is nothing to register their id under. The
        // others let the script write a type's name where a call expects its id.
        if (name == nullptr || name[0] == '\0')
            continue;
        L->SetNumber(name, id);
        m_common.aiprintf("BM:Binding:(%s) Id(%d)", name, static_cast<int>(id));
    }
    // Lua gets the address of each range field rather than its value, so the demand tables must
    // live as long as the script can use these names.
    L->AddFloat(&m_shipDemand.m_range, "cp_shipDemandRange");
    L->AddFloat(&m_subSystemDemand.m_range, "cp_subSystemDemandRange");
}

CpuBuildManager::~CpuBuildManager()
{
    // Drops the bindings last to first, the reverse of their creation, while the other members
    // still exist. Clearing the vector in one go would not promise that order.
    while (!m_bindings.empty())
        m_bindings.pop_back();
}

namespace {

// How many of the player's builders have a queue that passes the test.
template <class Test>
uint32_t CountQueues(const Player* player, Test test)
{
    // Counts builders, not jobs: a queue holding three jobs adds 1, and a builder without a queue
    // adds nothing, whatever the test.
    uint32_t count = 0;
    for (const Squadron* squadron : player->m_buildQueueSquadrons) {
        const BuildQueue* queue = QueueOf(squadron);
        count += queue != nullptr && test(*queue) ? 1 : 0;
    }
    return count;
}

}  // namespace

bool CpuBuildManager::IsBuildShipAvailable() const
{
    // True when at least one builder has an empty queue. A builder whose queue is missing
    // altogether does not count as available.
    return CountQueues(m_player, [](const BuildQueue& q) { return q.getJobs().empty(); }) > 0;
}

uint32_t CpuBuildManager::NumShipsBuilding() const
{
    return CountQueues(m_player, [](const BuildQueue& q) { return !q.getJobs().empty(); });
}

uint32_t CpuBuildManager::NumShipsBuildingShips() const
{
    return CountQueues(m_player, [](const BuildQueue& q) { return CpuQueueBuildingShips(q); });
}

uint32_t CpuBuildManager::NumShipsBuildingSubSystems() const
{
    return CountQueues(m_player, [](const BuildQueue& q) { return CpuQueueBuildingSubSystems(q); });
}

// Decides whether this builder could start a ship of this type now: it must be awake, allow
// passive actions, have the builder ability at the moment and not be building a ship already. Unit
// caps are not looked at here; CanBuild tests them first.
bool CpuBuildManager::CanBuildShipOn(const Squadron* squadron, uint32_t type) const
{
    const Ship* ship = LeadShip(squadron);
    if (ship == nullptr || ship->isSleeping() || !squadron->allowPassiveActions() || !ship->isCurrentlyAble(AB_Builder))
        return false;
    const BuildQueue* queue = ship->getBuildQueue();
    return queue != nullptr && !CpuQueueBuildingShips(*queue) && CpuQueueCanBuild(*queue, type);
}

// With builderState false the sleeping, passive action and ability tests are skipped, which is how
// BuildShipCanBuild asks about one named ship. The search over all builders passes true. The queue
// and health tests apply in both cases.
bool CpuBuildManager::CanBuildSubSystemOn(const Squadron* squadron, uint32_t genericType, bool builderState) const
{
    const Ship* ship = LeadShip(squadron);
    if (ship == nullptr)
        return false;
    if (builderState &&
        (ship->isSleeping() || !squadron->allowPassiveActions() || !ship->isCurrentlyAble(AB_Builder)))
        return false;
    const BuildQueue* queue = ship->getBuildQueue();
    if (queue == nullptr || CpuQueueBuildingSubSystems(*queue) || !CpuQueueCanBuildSubSystem(*queue, genericType))
        return false;
    // A ship under attack with less than half its health is refused. With 450 of 1000 the ratio is
    // 0.45 and it is refused if attacked; at exactly 500 it still passes. A maximum of 0 skips the
    // division and counts as not weak.
    const float maxHealth = ship->getMaxHealth();
    const bool weak = maxHealth > 0.0f && ship->getCurrentHealth() / maxHealth < 0.5f;
    return !(ship->isBeingAttacked() && weak);
}

// The first fitting builder in the player's list wins, so the list's order decides between equals.
Squadron* CpuBuildManager::FindAnySquadronForBuild(uint32_t type) const
{
    for (Squadron* squadron : m_player->m_buildQueueSquadrons) {
        if (CanBuildShipOn(squadron, type))
            return squadron;
    }
    return nullptr;
}

Squadron* CpuBuildManager::FindAnySquadronForBuildingSubSystem(uint32_t genericType) const
{
    for (Squadron* squadron : m_player->m_buildQueueSquadrons) {
        if (CanBuildSubSystemOn(squadron, genericType, true))
            return squadron;
    }
    return nullptr;
}

// Collectors and refineries go where the resource manager wants them. Its answer is final: if it
// returns null, no other builder is tried. A type in both classes is treated as a collector, since
// that test comes first.
Squadron* CpuBuildManager::FindBestSquadronForBuild(uint32_t type) const
{
    if (m_common.classifier->isOfClass(type, CpuClassifier::eCollector))
        return m_common.resourceManager->FindBestPlaceToBuildCollector(type);
    if (m_common.classifier->isOfClass(type, CpuClassifier::eRefinery))
        return m_common.resourceManager->FindBestPlaceToBuildRefinery(type);
    return FindAnySquadronForBuild(type);
}

// Three conditions in order of growing work: the type is in the player's build list as a ship,
// unit caps leave room, and some builder can take it. The last uses the general search, so for a
// collector or refinery Build may settle on a different builder.
bool CpuBuildManager::CanBuild(uint32_t type) const
{
    bool listed = false;
    for (const BuildData* item : m_player->m_BuildManager.getBuildItems()) {
        if (CpuBuildItemThing(*item) == type && item->m_TypeToBuild == BuildData::BuildShip) {
            listed = true;
            break;
        }
    }
    if (!listed)
        return false;
    // Widened to 64 bits so that the difference can go below zero instead of wrapping. With 2 left
    // under the cap and 3 from NumSquadronsQ the result is -1, and the type is refused just as at
    // 0.
    const int64_t left = static_cast<int64_t>(m_proxy->GetUCLeftForShip(type)) - m_proxy->NumSquadronsQ(type);
    if (left <= 0)
        return false;
    return FindAnySquadronForBuild(type) != nullptr;
}

// Looks only at the build list as it stands now; caps, queues and builders play no part. CanBuild
// is the stricter question.
bool CpuBuildManager::CanBuildEver(uint32_t type) const
{
    for (const BuildData* item : m_player->m_BuildManager.getBuildItems()) {
        if (CpuBuildItemThing(*item) == type && item->m_TypeToBuild == BuildData::BuildShip)
            return true;
    }
    return false;
}

bool CpuBuildManager::CanBuildSubSystemEver(uint32_t genericType) const
{
    for (const BuildData* item : m_player->m_BuildManager.getBuildItems()) {
        if (item->m_TypeToBuild == BuildData::BuildSubSystem && CpuBuildItemSubSystemType(*item) == genericType)
            return true;
    }
    return false;
}

bool CpuBuildManager::CanBuildSubSystem(uint32_t genericType) const
{
    // The list is checked before the builders, so an unlisted type costs no search. Unlike
    // CanBuild, no unit cap is tested here.
    return CanBuildSubSystemEver(genericType) && FindAnySquadronForBuildingSubSystem(genericType) != nullptr;
}

// The result says only whether the type was non-zero. When no builder is found it still returns
// true without sending anything, so a caller must not take true as proof of an order.
bool CpuBuildManager::Build(uint32_t type)
{
    if (type == 0)
        return false;
    Squadron* builder = FindBestSquadronForBuild(type);
    const Ship* ship = LeadShip(builder);
    if (ship == nullptr)
        return true;
    m_common.aiprintf("Build: %s", CpuTypes::TypeName(type));
    CpuSendBuild(*m_proxy, static_cast<uint32_t>(m_player->m_playerIndex), *ship, type);
    return true;
}

// Turns the generic type into the concrete id that this ship's queue offers, since the order needs
// the latter. Null squadrons, missing queues and types the queue does not offer all end in false
// with no order. The health and ability tests of CanBuildSubSystemOn are not repeated here.
bool CpuBuildManager::SendBuild(Squadron* squadron, uint32_t genericType, const char* trace)
{
    const Ship* ship = LeadShip(squadron);
    const BuildQueue* queue = ship != nullptr ? ship->getBuildQueue() : nullptr;
    const uint32_t thing = queue != nullptr ? CpuQueueSubSystemThing(*queue, genericType) : 0;
    if (thing == 0)
        return false;
    m_common.aiprintf("%s: %s", trace, CpuTypes::TypeName(genericType));
    CpuSendBuild(*m_proxy, static_cast<uint32_t>(m_player->m_playerIndex), *ship, thing);
    return true;
}

bool CpuBuildManager::BuildSubSystem(uint32_t genericType)
{
    if (genericType == 0)
        return false;
    // A search without result still returns true; false comes from type 0 or from SendBuild
    // finding nothing to order.
    Squadron* builder = FindAnySquadronForBuildingSubSystem(genericType);
    if (builder == nullptr)
        return true;
    return SendBuild(builder, genericType, "BuildSS");
}

bool CpuBuildManager::BuildSubSystemOnShip(uint32_t squadronId, uint32_t genericType)
{
    return SendBuild(OwnSquadron(m_player, squadronId), genericType, "BuildSSOnShip");
}

// A carrier here is a builder with exactly one production hardpoint. Builders with none, or with
// two or more, are not counted.
uint32_t CpuBuildManager::CarrierCount() const
{
    uint32_t count = 0;
    for (const Squadron* squadron : m_player->m_buildQueueSquadrons) {
        const Ship* ship = LeadShip(squadron);
        count += ship != nullptr && CpuProductionHardpoints(*ship) == 1 ? 1 : 0;
    }
    return count;
}

// Counts carriers from 1 in the same order as CarrierCount. If the builders have 2, 1 and 1
// production hardpoints, the running count is 0, 1, 2, so n = 2 returns the third builder. An n
// above the count returns 0.
uint32_t CpuBuildManager::CarrierAt(int32_t n) const
{
    int32_t carriers = 0;
    for (const Squadron* squadron : m_player->m_buildQueueSquadrons) {
        const Ship* ship = LeadShip(squadron);
        if (ship != nullptr && CpuProductionHardpoints(*ship) == 1)
            ++carriers;
        if (carriers == n)
            return squadron->m_id;
    }
    return 0;
}

uint32_t CpuBuildManager::CarrierProductionSubSystem(uint32_t squadronId) const
{
    const Ship* ship = LeadShip(OwnSquadron(m_player, squadronId));
    if (ship == nullptr)
        return 0;
    for (const SubSystem* subSystem : ship->getSubSystems()) {
        const HardPoint* hardPoint = subSystem != nullptr ? subSystem->getHardPoint() : nullptr;
        const HardPointStatic* frame = hardPoint != nullptr ? hardPoint->getStatic() : nullptr;
        const SubSystemStatic* data = subSystem != nullptr ? subSystem->getSubSystemStatic() : nullptr;
        // The family is read from the hardpoint, not from the subsystem mounted on it. The
        // returned generic type is the kind of id that RetireSubSystem expects.
        if (frame != nullptr && data != nullptr && frame->m_family == SSF_Production)
            return data->typeStringId;
    }
    return 0;
}

// Retires one subsystem per call, the first of that generic type. The order goes out as a
// selection through sendRetireSubSystemsOrder, not through the proxy that carries build orders.
void CpuBuildManager::RetireSubSystem(uint32_t squadronId, uint32_t genericType)
{
    SubSystem* subSystem = FittedOfType(LeadShip(OwnSquadron(m_player, squadronId)), genericType);
    if (subSystem == nullptr)
        return;
    Selection selection;
    selection.push_back(subSystem);
    sendRetireSubSystemsOrder(selection, static_cast<uint32_t>(m_player->m_playerIndex));
}

uint32_t CpuBuildManager::BuildShipCount() const { return static_cast<uint32_t>(m_player->m_buildQueueSquadrons.size()); }

// Positions start at 0, unlike CarrierAt, and run up to BuildShipCount() - 1. A position outside
// that range returns 0.
uint32_t CpuBuildManager::BuildShipAt(int32_t position) const
{
    int32_t i = 0;
    for (const Squadron* squadron : m_player->m_buildQueueSquadrons) {
        if (i++ == position)
            return squadron->m_id;
    }
    return 0;
}

// Does not test the owner, so it answers for any squadron in the universe, while the calls built
// on OwnSquadron answer only for the player's own.
uint32_t CpuBuildManager::BuildShipType(uint32_t squadronId) const
{
    const Squadron* squadron = universe != nullptr && squadronId != 0 ? universe->findSquadron(squadronId) : nullptr;
    return squadron != nullptr ? squadron->getShipTypeId() : 0;
}

bool CpuBuildManager::BuildShipHasSubSystem(uint32_t squadronId, uint32_t genericType) const
{
    return FittedOfType(LeadShip(OwnSquadron(m_player, squadronId)), genericType) != nullptr;
}

bool CpuBuildManager::BuildShipCanBuild(uint32_t squadronId, uint32_t genericType) const
{
    return CanBuildSubSystemOn(OwnSquadron(m_player, squadronId), genericType, false);
}

void CpuBuildManager::ShipDemandAddByClass(int32_t cls, float demand)
{
    // Adding zero ends here, before the class members are visited. ShipDemandSetByClass has no
    // such test, because setting a demand to zero is a real change.
    if (demand == 0.0f)
        return;
    for (uint32_t id : m_common.classifier->members(cls))
        m_shipDemand.add(id, demand);
}

void CpuBuildManager::ShipDemandSetByClass(int32_t cls, float demand)
{
    for (uint32_t id : m_common.classifier->members(cls))
        m_shipDemand.set(id, demand);
}

float CpuBuildManager::ShipDemandMaxByClass(int32_t cls) const
{
    // Starts from lowest(), the most negative float, so negative demands can win too; min() is a
    // tiny positive number and would hide them. An empty class returns this starting value.
    float best = std::numeric_limits<float>::lowest();
    for (uint32_t id : m_common.classifier->members(cls)) {
        const float demand = m_shipDemand.get(id);
        if (demand > best)
            best = demand;
    }
    return best;
}

// ShipFilter limits the search to types that pass CanBuild at this moment. The mark is reset to
// -1000 first, so a value from an earlier search cannot carry over. HighestPriorityShip reads the
// same field and therefore belongs to the latest search.
uint32_t CpuBuildManager::FindHighDemandShip()
{
    m_highestShip = -1000.0f;
    return m_shipDemand.findhighest(&ShipFilter, this, m_highestShip);
}

uint32_t CpuBuildManager::FindHighDemandSubSystem()
{
    m_highestSubSystem = -1000.0f;
    return m_subSystemDemand.findhighest(&SubSystemFilter, this, m_highestSubSystem);
}

int32_t CpuBuildManager::GetUnitCapFamilyId(const char* name) const
{
    const int32_t index = CpuUnitCapFamilyIndex(name);
    // An unknown name gives 0 instead of a negative index, the same answer as for family 0.
    return index < 0 ? 0 : index;
}

// Returns the units the family already uses; the limit comes from GetUnitCapMaxForFamily.
int32_t CpuBuildManager::GetUnitCapForFamily(int32_t family) const
{
    return static_cast<int32_t>(m_player->getCurrentUnitsUsedByFamily(family));
}

int32_t CpuBuildManager::GetUnitCapMaxForFamily(int32_t family) const
{
    return universe != nullptr ? CpuUnitCapMax(*universe, *m_player, family) : 0;
}

// Looks only at the job at the front of each queue, so one call cancels at most one job per
// builder.
void CpuBuildManager::RemoveStalledBuildItems()
{
    for (const Squadron* squadron : m_player->m_buildQueueSquadrons) {
        const Ship* ship = LeadShip(squadron);
        const BuildQueue* queue = ship != nullptr ? ship->getBuildQueue() : nullptr;
        if (queue == nullptr || queue->getJobs().empty())
            continue;
        const BuildJob* job = queue->getJobs().front();
        const BuildJobType* type = job->m_jobTypeOwner;
        if (type != nullptr && CpuJobOutOfUnitCaps(*m_player, *type))
            CpuSendCancelBuild(*m_proxy, static_cast<uint32_t>(m_player->m_playerIndex), *ship, job->m_id);
    }
}

// Scores the front job of each busy builder and cancels the single highest score. On a tie the
// earlier builder's job is taken, because only a strictly higher score replaces the best.
void CpuBuildManager::CancelLeastNeededJob()
{
    const BuildJob* best = nullptr;
    const Ship* bestShip = nullptr;
    float bestScore = std::numeric_limits<float>::lowest();
    for (const Squadron* squadron : m_player->m_buildQueueSquadrons) {
        const Ship* ship = squadron->getLeadShip();
        const BuildQueue* buildQueue = ship != nullptr ? ship->getBuildQueue() : nullptr;
        if (buildQueue == nullptr || buildQueue->getJobs().empty())
            continue;
        const BuildJob* job = buildQueue->getJobs().front();
        const BuildJobType* type = job->m_jobTypeOwner;
        const int32_t left = job->m_costLeft.Whole();
        // A job type that costs nothing has nothing left to pay: it counts as done.
        const int32_t original = type != nullptr ? type->originalCost : 0;
        // Percentage paid so far, in whole numbers: 600 left of 1000 gives 100 - 60 = 40.
        const int32_t done = original != 0 ? 100 - (left * 100 / original) : 100;
        // A job without a known item keeps -1000. Subtracted below, that adds 1000 to its score,
        // so it is normally cancelled first.
        float demand = -1000.0f;
        if (type != nullptr && CpuJobItem(*type) != nullptr) {
            const BuildData* item = CpuJobItem(*type);
            demand = item->m_TypeToBuild == BuildData::BuildSubSystem
                         ? SubSystemDemandGet(CpuBuildItemSubSystemType(*item))
                         : ShipDemandGet(CpuBuildItemThing(*item));
        }
        // Both divisions drop the remainder, so cost counts in steps of 400 and progress in steps
        // of 50 percent. With demand 2, a job with 900 left of 1000 scores 2 + (0 - 2) = 0, and
        // one with 600 left scores 1 + (0 - 2) = -1, so the first is cancelled. Progress of 50 to
        // 99 percent takes off 1, and 100 percent takes off 2.
        const float score = static_cast<float>(left / 400) +
                            (static_cast<float>(done / -50) - demand);
        if (score > bestScore) {
            bestScore = score;
            best = job;
            bestShip = ship;
        }
    }
    if (best == nullptr)
        return;
    CpuSendCancelBuild(*m_proxy, static_cast<uint32_t>(m_player->m_playerIndex), *bestShip, best->m_id);
    m_common.aiprintf("CancelBuild:%d", static_cast<int>(best->m_id));
}
