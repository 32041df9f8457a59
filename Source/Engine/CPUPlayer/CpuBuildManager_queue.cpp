// The build manager's dealings with builders' queues, the build list and unit caps: which builder
// can take a job, the jobs it sends and the caps the script reads.
#include "Source/Engine/CPUPlayer/CpuBuildManager.h"

#include <memory>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/BuildManager.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/CPUPlayer/CpuCommon.h"
#include "Source/Engine/CPUPlayer/CpuTypes.h"
#include "Source/Engine/CPUPlayer/SimProxy.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/UnitCaps/UnitCaps.h"
#include "Source/Engine/Universe.h"

// A builder counts once however many ship jobs it holds, and subsystem jobs are counted apart, so
// one builder can appear in both totals.
uint32_t CpuBuildManager::NumShipsBuildingShips() const
{
    return CountQueues([](const BuildQueue& q) { return q.isBuilding(BuildQueue::Ships); });
}

uint32_t CpuBuildManager::NumShipsBuildingSubSystems() const
{
    return CountQueues([](const BuildQueue& q) { return q.isBuilding(BuildQueue::SubSystems); });
}

bool CpuBuildManager::CanBuildShipOn(const Squadron* squadron, uint32_t type) const
{
    const Ship* ship = LeadShip(squadron);
    if (ship == nullptr || ship->isSleeping() || !squadron->allowPassiveActions() || !ship->isCurrentlyAble(AB_Builder))
        return false;
    const BuildQueue* queue = ship->getBuildQueue();
    // Only a ship job in progress rules the builder out at this point; canBuild then decides for
    // the type itself.
    return queue != nullptr && !queue->isBuilding(BuildQueue::Ships) && queue->canBuild(type);
}

bool CpuBuildManager::CanBuildSubSystemOn(const Squadron* squadron, uint32_t genericType, bool builderState) const
{
    const Ship* ship = LeadShip(squadron);
    if (ship == nullptr)
        return false;
    // These tests matter when any builder may be chosen. A question about one particular ship
    // passes false and goes straight to its queue and health.
    if (builderState &&
        (ship->isSleeping() || !squadron->allowPassiveActions() || !ship->isCurrentlyAble(AB_Builder)))
        return false;
    const BuildQueue* queue = ship->getBuildQueue();
    if (queue == nullptr || queue->isBuilding(BuildQueue::SubSystems) || !queue->canBuildSubSystem(genericType))
        return false;
    // Damage alone does not stop the job, nor does an attack alone; both must hold. A ship at 40
    // percent that nobody attacks may still build.
    const float maxHealth = ship->getMaxHealth();
    const bool weak = maxHealth > 0.0f && ship->getCurrentHealth() / maxHealth < 0.5f;
    return !(ship->isBeingAttacked() && weak);
}

bool CpuBuildManager::CanBuild(uint32_t type) const
{
    bool listed = false;
    for (const BuildData* item : m_player->m_BuildManager.getBuildItems()) {
        // The same list holds ships and subsystems, so the id must match and the entry must be a
        // ship.
        if (item->m_thingId == type && item->m_TypeToBuild == BuildData::BuildShip) {
            listed = true;
            break;
        }
    }
    if (!listed)
        return false;
    // Signed 64-bit arithmetic keeps an overdrawn cap negative: 1 left less 2 gives -1, which the
    // next test refuses.
    const int64_t left = static_cast<int64_t>(m_proxy->GetUCLeftForShip(type)) - m_proxy->NumSquadronsQ(type);
    if (left <= 0)
        return false;
    return FindAnySquadronForBuild(type) != nullptr;
}

bool CpuBuildManager::CanBuildEver(uint32_t type) const
{
    for (const BuildData* item : m_player->m_BuildManager.getBuildItems()) {
        if (item->m_thingId == type && item->m_TypeToBuild == BuildData::BuildShip)
            return true;
    }
    return false;
}

bool CpuBuildManager::CanBuildSubSystemEver(uint32_t genericType) const
{
    for (const BuildData* item : m_player->m_BuildManager.getBuildItems()) {
        // Compares the generic type, so one matching entry is enough, whichever concrete subsystem
        // it stands for.
        if (item->m_TypeToBuild == BuildData::BuildSubSystem && item->m_genericSubSystemType == genericType)
            return true;
    }
    return false;
}

bool CpuBuildManager::Build(uint32_t type)
{
    if (type == 0)
        return false;
    Squadron* builder = FindBestSquadronForBuild(type);
    const Ship* ship = LeadShip(builder);
    // No builder means no order, yet the result stays true; only type 0 returns false.
    if (ship == nullptr)
        return true;
    m_common.aiprintf("Build: %s", CpuTypes::TypeName(type));
    // The order names the builder by its entity id and carries the type to build. The true flag
    // starts a job; RemoveStalledBuildItems sends false to cancel one.
    m_proxy->SendOrder(std::make_unique<BuildOrder>(static_cast<uint32_t>(m_player->m_playerIndex), ship->getEntID(),
                                                    type, true, EntID(), 1));
    return true;
}

bool CpuBuildManager::SendBuild(Squadron* squadron, uint32_t genericType, const char* trace)
{
    const Ship* ship = LeadShip(squadron);
    const BuildQueue* queue = ship != nullptr ? ship->getBuildQueue() : nullptr;
    // The queue is asked which of its items has this generic type, and the order below carries
    // that item's m_thingId. An item without build data has no id to send, so it ends in false.
    const BuildJobType* item = queue != nullptr ? queue->getBuildableItemByGenericSubSystemTypeId(genericType) : nullptr;
    if (item == nullptr || item->buildData == nullptr)
        return false;
    m_common.aiprintf("%s: %s", trace, CpuTypes::TypeName(genericType));
    m_proxy->SendOrder(std::make_unique<BuildOrder>(static_cast<uint32_t>(m_player->m_playerIndex), ship->getEntID(),
                                                    item->buildData->m_thingId, true, EntID(), 1));
    return true;
}

uint32_t CpuBuildManager::CarrierCount() const
{
    uint32_t count = 0;
    for (const Squadron* squadron : m_player->m_buildQueueSquadrons) {
        const Ship* ship = LeadShip(squadron);
        // Exactly one production hardpoint makes a carrier; a ship with two adds nothing.
        count += ship != nullptr && ship->getNumberOfFamilyHardpoints(SSF_Production) == 1 ? 1 : 0;
    }
    return count;
}

uint32_t CpuBuildManager::CarrierAt(int32_t n) const
{
    int32_t carriers = 0;
    for (const Squadron* squadron : m_player->m_buildQueueSquadrons) {
        const Ship* ship = LeadShip(squadron);
        if (ship != nullptr && ship->getNumberOfFamilyHardpoints(SSF_Production) == 1)
            ++carriers;
        // Tested after the count goes up, so n = 1 stops at the first carrier itself and returns
        // its squadron id.
        if (carriers == n)
            return squadron->m_id;
    }
    return 0;
}

int32_t CpuBuildManager::GetUnitCapFamilyId(const char* name) const
{
    const int32_t index = FamilyListMgr::instance()->getList(FamilyListMgr::UnitCaps).GetFamilyIndex(name, false, false);
    // GetFamilyIndex can answer below zero, which is turned into 0 so that the script gets a
    // usable index.
    return index < 0 ? 0 : index;
}

int32_t CpuBuildManager::GetUnitCapForFamily(int32_t family) const
{
    return static_cast<int32_t>(m_player->getCurrentUnitsUsedByFamily(family));
}

int32_t CpuBuildManager::GetUnitCapMaxForFamily(int32_t family) const
{
    // Without a universe there are no caps to ask, and the limit reads as 0.
    return universe != nullptr ? static_cast<int32_t>(universe->getUnitCaps().GetPlayerSupply(m_player, family)) : 0;
}

// Frees builders whose front job waits on unit caps that are used up. Jobs further back are not
// examined, even if the same cap blocks them.
void CpuBuildManager::RemoveStalledBuildItems()
{
    for (const Squadron* squadron : m_player->m_buildQueueSquadrons) {
        const Ship* ship = LeadShip(squadron);
        const BuildQueue* queue = ship != nullptr ? ship->getBuildQueue() : nullptr;
        if (queue == nullptr || queue->getJobs().empty())
            continue;
        const BuildJob* job = queue->getJobs().front();
        const BuildJobType* type = job->m_jobTypeOwner;
        // Jobs that do not count against unit caps cannot be held up by them and stay in the
        // queue.
        if (type == nullptr || !type->useUnitCaps || type->buildData == nullptr)
            continue;
        // Exactly 0 left already counts as used up. With the flag false, the third argument is the
        // id of the job to cancel, not a type id as in Build.
        if (m_player->getUnitCapsLeftForShip(type->buildData->m_static) <= 0.0f)
            m_proxy->SendOrder(std::make_unique<BuildOrder>(static_cast<uint32_t>(m_player->m_playerIndex),
                                                            ship->getEntID(), job->m_id, false, EntID(), 1));
    }
}
