// The build manager's dealings with builders' queues, the build list and unit caps. A legacy queue
// offers job types made from the owner's build items, a subsystem is known by its type name alone
// (there are no generic subsystem types), the caps are counted in squadrons per family and ship
// type, and every job leaves through the build order's send functions.
#include "Source/Engine/CPUPlayer/CpuBuildManager.h"

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/BuildJob.h"
#include "Source/Engine/BuildManager.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/CPUPlayer/CpuCommon.h"
#include "Source/Engine/CPUPlayer/CpuEditionAccess.h"
#include "Source/Engine/CPUPlayer/CpuTypes.h"
#include "Source/Engine/CPUPlayer/SimProxy.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Subsystems/HardPointManager.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/UnitCaps/UnitCaps.h"
#include "Source/Engine/Universe.h"

namespace {

bool BuildingSubSystems(const BuildQueue& queue)
{
    // Looks at the whole queue, not just its front, so a subsystem job waiting behind ship jobs
    // counts too.
    for (const BuildJob* job : queue.getJobs()) {
        const BuildJobType* type = job->m_jobTypeOwner;
        if (type != nullptr && type->m_pBuildData != nullptr &&
            type->m_pBuildData->m_TypeToBuild == BuildData::BuildSubSystem)
            return true;
    }
    return false;
}

// The job type of the queue that fits a subsystem of that type name; null when it offers none.
const BuildJobType* SubSystemJobType(const BuildQueue& queue, uint32_t typeStringId)
{
    for (const BuildJobType* type : queue.getJobTypes()) {
        const BuildData* item = type != nullptr ? type->m_pBuildData : nullptr;
        // Matched on the item's subsystem type id, while orders need the job type's typeIdToBuild;
        // SendBuild uses the returned type to get from one to the other.
        if (item != nullptr && item->m_TypeToBuild == BuildData::BuildSubSystem && item->m_subSystemTypeId == typeStringId)
            return type;
    }
    return nullptr;
}

bool IsCarrier(const Ship* ship)
{
    // Exactly one production hardpoint makes a carrier here; a ship with none or with two or more
    // is not counted.
    return ship != nullptr && ship->getHardPointManager().getNumberOfFamilyHardpoints(SSF_Production) == 1;
}

}  // namespace

uint32_t CpuBuildManager::NumShipsBuildingShips() const { return CountQueues(&CpuQueueBuildingShips); }

uint32_t CpuBuildManager::NumShipsBuildingSubSystems() const { return CountQueues(&BuildingSubSystems); }

bool CpuBuildManager::CanBuildShipOn(const Squadron* squadron, uint32_t type) const
{
    const Ship* ship = LeadShip(squadron);
    // The ship is tested first, so squadron is only dereferenced once LeadShip has found a ship in
    // it.
    if (ship == nullptr || ship->isSleeping() || !squadron->allowPassiveActions() || !ship->isCurrentlyAble(AB_Builder))
        return false;
    const BuildQueue* queue = ship->getBuildQueue();
    // A queue that already builds ships is refused, so the manager does not stack ship jobs on one
    // builder.
    return queue != nullptr && !CpuQueueBuildingShips(*queue) && CpuQueueCanBuild(*queue, type);
}

bool CpuBuildManager::CanBuildSubSystemOn(const Squadron* squadron, uint32_t genericType, bool builderState) const
{
    const Ship* ship = LeadShip(squadron);
    if (ship == nullptr)
        return false;
    // With builderState false the sleeping, passive action and ability tests are skipped; the
    // queue and health tests below still apply.
    if (builderState &&
        (ship->isSleeping() || !squadron->allowPassiveActions() || !ship->isCurrentlyAble(AB_Builder)))
        return false;
    const BuildQueue* queue = ship->getBuildQueue();
    // One subsystem job at a time per builder; ship jobs in the same queue do not stand in the
    // way.
    if (queue == nullptr || BuildingSubSystems(*queue) || SubSystemJobType(*queue, genericType) == nullptr)
        return false;
    const float maxHealth = ship->getMaxHealth();
    // Below half health is weak: 400 of 1000 is 0.4 and weak, 500 of 1000 is not. A maximum of 0
    // is never weak, which also avoids the division.
    const bool weak = maxHealth > 0.0f && ship->getCurrentHealth() / maxHealth < 0.5f;
    // Both conditions are needed to refuse: a damaged ship left in peace may build, and so may a
    // healthy one under attack.
    return !(ship->isBeingAttacked() && weak);
}

bool CpuBuildManager::CanBuildEver(uint32_t type) const
{
    // Asks only whether the player has such a ship item; unit caps and free builders are left to
    // CanBuild.
    for (const BuildData* item : m_player->m_BuildManager.getBuildItems()) {
        if (item->thingId() == type && item->m_TypeToBuild == BuildData::BuildShip)
            return true;
    }
    return false;
}

bool CpuBuildManager::CanBuild(uint32_t type) const
{
    if (!CanBuildEver(type))
        return false;
    // Signed 64-bit, so that the difference can fall below zero instead of wrapping: 2 left less 3
    // from NumSquadronsQ is -1, and the type is refused.
    const int64_t left = static_cast<int64_t>(m_proxy->GetUCLeftForShip(type)) - m_proxy->NumSquadronsQ(type);
    if (left <= 0)
        return false;
    // Tested last, after the item and cap checks have had their chance to rule the type out.
    return FindAnySquadronForBuild(type) != nullptr;
}

bool CpuBuildManager::CanBuildSubSystemEver(uint32_t genericType) const
{
    for (const BuildData* item : m_player->m_BuildManager.getBuildItems()) {
        if (item->m_TypeToBuild == BuildData::BuildSubSystem && item->m_subSystemTypeId == genericType)
            return true;
    }
    return false;
}

bool CpuBuildManager::Build(uint32_t type)
{
    // False is returned for type 0 alone. When no builder is found the answer is still true, so a
    // caller cannot take true as proof that an order went out.
    if (type == 0)
        return false;
    const Ship* ship = LeadShip(FindBestSquadronForBuild(type));
    if (ship == nullptr)
        return true;
    sendBuildOrder(ship->getEntID(), static_cast<uint32_t>(m_player->m_playerIndex), type, EntID());
    return true;
}

bool CpuBuildManager::SendBuild(Squadron* squadron, uint32_t genericType, const char*)
{
    const Ship* ship = LeadShip(squadron);
    const BuildQueue* queue = ship != nullptr ? ship->getBuildQueue() : nullptr;
    // A job type is found only through a ship with a queue, so the one null test below also covers
    // ship and queue.
    const BuildJobType* item = queue != nullptr ? SubSystemJobType(*queue, genericType) : nullptr;
    if (item == nullptr)
        return false;
    // Sends the job type's own id, not genericType, because addJobToBuildQueue looks its item up
    // by that id.
    sendBuildOrder(ship->getEntID(), static_cast<uint32_t>(m_player->m_playerIndex), item->typeIdToBuild, EntID());
    return true;
}

uint32_t CpuBuildManager::CarrierCount() const
{
    uint32_t count = 0;
    // Counts squadrons by their lead ship, so a squadron adds at most one.
    for (const Squadron* squadron : m_player->m_buildQueueSquadrons)
        count += IsCarrier(LeadShip(squadron)) ? 1 : 0;
    return count;
}

uint32_t CpuBuildManager::CarrierAt(int32_t n) const
{
    int32_t carriers = 0;
    for (const Squadron* squadron : m_player->m_buildQueueSquadrons) {
        // Carriers are numbered from 1 in the order of m_buildQueueSquadrons: with a non-carrier
        // followed by two carriers, n = 2 gives the third squadron's id. A number past the last
        // carrier gives 0.
        if (IsCarrier(LeadShip(squadron)))
            ++carriers;
        if (carriers == n)
            return squadron->m_id;
    }
    return 0;
}

int32_t CpuBuildManager::GetUnitCapFamilyId(const char* name) const
{
    // An unknown family is no fatal matter to a script asking: it reads 0.
    const FamilyList& families = FamilyListMgr::instance()->unitcapsFamily;
    // The name is checked before its index is asked for. As 0 is also an ordinary index, the
    // result alone does not tell an unknown family from the first one.
    if (name == nullptr || !families.DoesExist(name))
        return 0;
    const int32_t index = families.GetFamilyIndex(name);
    return index < 0 ? 0 : index;
}

// The units in use, to be held against GetUnitCapMaxForFamily for the same family index.
int32_t CpuBuildManager::GetUnitCapForFamily(int32_t family) const { return m_player->getCurrentUnitsUsedByFamily(family); }

int32_t CpuBuildManager::GetUnitCapMaxForFamily(int32_t family) const
{
    // The maximum depends on the player's race as well as the family, and reads 0 while there is
    // no universe.
    return universe != nullptr ? static_cast<int32_t>(universe->getUnitCaps().GetFamilyUnitCaps(m_player->getRace(), family))
                               : 0;
}

void CpuBuildManager::RemoveStalledBuildItems()
{
    for (const Squadron* squadron : m_player->m_buildQueueSquadrons) {
        const Ship* ship = LeadShip(squadron);
        const BuildQueue* queue = ship != nullptr ? ship->getBuildQueue() : nullptr;
        if (queue == nullptr || queue->getJobs().empty())
            continue;
        // Only the front job of each queue is looked at, so one call asks for at most one cancel
        // per builder.
        const BuildJob* job = queue->getJobs().front();
        const BuildJobType* type = job->m_jobTypeOwner;
        // Subsystem job types are made with m_useUnitCaps off, so a subsystem job at the front is
        // left alone.
        if (type == nullptr || !type->m_useUnitCaps || type->m_pBuildData == nullptr)
            continue;
        // The cancel leaves as an order with the job's id, and cancelJob refunds a share of what
        // was paid when it is carried out.
        if (m_player->getUnitCapsLeftForShip(type->m_UCFamilyIndex, type->m_UCShipTypeIndex) == 0)
            sendCancelBuildOrder(ship->getEntID(), static_cast<uint32_t>(m_player->m_playerIndex), job->m_id);
    }
}
