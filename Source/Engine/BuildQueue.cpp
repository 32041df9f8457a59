// What every build queue does alike: which job types its builder offers now, the restrictions
// placed on it, the unit-caps flags its interface shows, a job type's rate, the jobs dropped when
// the builder changes hands, the start of a tick, and the lookups by id.
#include "Source/Engine/BuildQueue.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/BuildManager.h"
#include "Source/Engine/BuildQueueItems.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// Job types to drop, reused between availability updates.
std::vector<BuildJobType*> s_typesToDrop;

bool IsSubSystemType(const BuildJobType* type)
{
    const BuildData* item = BuildQueueItems::ItemOf(type);
    return item != nullptr && item->m_TypeToBuild == BuildData::BuildSubSystem;
}

bool BuildsFamily(const BuildQueueStatic& families, int32_t index)
{
    const auto& listed = families.m_buildableFamilies;
    // Family names the lists lack are stored as −1, so without the sign check an item of unknown
    // family would match a builder that lists an unknown name.
    return index >= 0 && std::find(listed.begin(), listed.end(), index) != listed.end();
}

}  // namespace

Player* BuildQueue::owner() const { return m_shipOwner != nullptr ? m_shipOwner->getPlayerOwner() : nullptr; }

QV2_Fixed<10> BuildQueue::costPerSecond(const BuildData* item, int32_t cost, int32_t time)
{
    // A build time of zero or less would divide by zero: such an item is paid over one second.
    if (time <= 0) {
        dbTracefAux("Build queue: %s has a build time of %d, built over one second", item->m_ThingToBuild.c_str(), time);
        time = 1;
    }
    // Multiplied in 64 bits because a cost above 2,097,151 scaled by 1024 no longer fits in 32.
    // The division truncates: 500 RU over 30 seconds gives 512000 / 30 = 17066 raw units, about
    // 16.67 RU a second. A rate too large for 32 bits, such as 3,000,000 RU in one second,
    // saturates instead of wrapping.
    const int64_t perSecond = (int64_t(cost) * 1024) / time;
    return QV2_Fixed<10>::FromRaw(static_cast<int32_t>(std::clamp<int64_t>(perSecond, INT32_MIN, INT32_MAX)));
}

Player* BuildQueue::beginTick()
{
    // A builder that cannot build now skips the availability update as well, so its job types stay
    // as the last update left them.
    if (m_shipOwner == nullptr || !m_shipOwner->allowPassiveActions() || !m_shipOwner->isCurrentlyAble(AB_Builder))
        return nullptr;
    UpdateWhatJobsCanBeDone();
    return owner();
}

void BuildQueue::dropEveryJob(Player* reportedTo)
{
    // Interface jobs go first because they point at the queued jobs that the next loop deletes.
    for (UIBuildJob* ui : m_uiJobs)
        delete ui;
    m_uiJobs.clear();
    for (BuildJob* job : m_jobsMasterList) {
        BuildJobType* type = job->m_jobTypeOwner;
        // The job types stay in the queue, so each job takes itself off their counters: a type
        // with three queued jobs ends three lower in both.
        if (type != nullptr) {
            --type->numShipsInBatch;
            --type->numShipsRemaining;
        }
        if (GameEventSys* bus = GameEventSys::Instance())
            bus->PublishEvent(GameEvent_BuildUnitCancel(reportedTo, BuildQueueItems::ItemOf(type), m_shipOwner));
        delete job;
    }
    m_jobsMasterList.clear();
    m_jobTypesChanged = true;
}

bool BuildQueue::isRestrictedHere(uint32_t thingId) const
{
    return std::find(m_restrictedList.begin(), m_restrictedList.end(), thingId) != m_restrictedList.end();
}

// Only records the restriction, once per thing. A type already offered stays until the next
// UpdateWhatJobsCanBeDone drops it.
void BuildQueue::restrictBuildableItem(uint32_t thingId)
{
    if (!isRestrictedHere(thingId))
        m_restrictedList.push_back(thingId);
}

void BuildQueue::unRestrictBuildableItem(uint32_t thingId) { m_restrictedList.remove(thingId); }

// Three passes in a fixed order: drop types whose item is unavailable, drop idle subsystem types
// that no unreserved hardpoint takes, then add types for newly available items. Without an owner
// nothing changes.
void BuildQueue::UpdateWhatJobsCanBeDone()
{
    Player* player = owner();
    if (player == nullptr || m_shipOwner == nullptr)
        return;
    BuildManager& manager = player->m_BuildManager;

    s_typesToDrop.clear();
    for (BuildJobType* type : m_jobTypes) {
        BuildData* item = BuildQueueItems::ItemOf(type);
        // The manager's check covers the player's whole catalogue, while isRestrictedHere covers
        // this queue alone; failing either is enough to lose the type.
        if (item == nullptr || !item->allDependenciesMet(m_shipOwner) || !manager.canBuild(item) ||
            isRestrictedHere(item->thingId()))
            s_typesToDrop.push_back(type);
    }
    // Removing publishes cancel events whose listeners may update other queues: work on a copy.
    if (!s_typesToDrop.empty()) {
        const std::vector<BuildJobType*> dropped = s_typesToDrop;
        for (BuildJobType* type : dropped)
            removeJobType(type);
    }

    std::vector<HardPoint*> free;
    std::vector<bool> reserved;
    // Computed after the first removal, since the jobs cancelled there no longer keep hardpoints.
    // The fit check and the additions below share the result.
    reserveHardPoints(free, reserved);

    s_typesToDrop.clear();
    for (BuildJobType* type : m_jobTypes) {
        // A type with jobs remaining is kept even when nothing unreserved fits, because the
        // hardpoint may be reserved for its own job.
        if (IsSubSystemType(type) && type->numShipsRemaining == 0 && !unreservedFits(free, reserved, BuildQueueItems::ThingOf(type)))
            s_typesToDrop.push_back(type);
    }
    if (!s_typesToDrop.empty()) {
        const std::vector<BuildJobType*> unfit = s_typesToDrop;
        for (BuildJobType* type : unfit)
            removeJobType(type);
    }

    const ShipStatic* builderType = m_shipOwner->getShipStatic();
    const BuildQueueStatic* families = builderType != nullptr ? builderType->buildData.get() : nullptr;
    std::vector<uint32_t> added;
    for (BuildData* item : manager.getBuildItems()) {
        const uint32_t thingId = item->thingId();
        // The lookup by thing keeps one type per thing, even when the catalogue holds two items
        // with the same identifier. A builder without a build record gets no new types.
        if (getBuildableItemByName(thingId) != nullptr || families == nullptr ||
            !BuildsFamily(*families, item->m_buildFamilyIndex) || isRestrictedHere(thingId))
            continue;
        if (item->m_TypeToBuild == BuildData::BuildSubSystem && !unreservedFits(free, reserved, thingId))
            continue;
        if (!item->allDependenciesMet(m_shipOwner))
            continue;
        // The add call returns nothing, so growth of the list shows whether a type was really
        // added and belongs in the event.
        const size_t before = m_jobTypes.size();
        addNewItemTypeToBuildQueue(item);
        if (m_jobTypes.size() != before)
            added.push_back(thingId);
    }
    if (!added.empty()) {
        if (GameEventSys* bus = GameEventSys::Instance())
            bus->PublishEvent(GameEvent_BuildAvailable(player, 1, added, m_shipOwner));
    }
}

void BuildQueue::UpdateUnitCapsForUI()
{
    const Player* player = owner();
    for (UIBuildJob* ui : m_uiJobs) {
        // Entries that are only booked have no job yet, and the flag lives on the job.
        if (ui->m_job == nullptr || ui->m_job->m_jobTypeOwner == nullptr)
            continue;
        ui->m_job->m_unitCapsReached = BuildQueueItems::CapsUsedUp(player, ui->m_job->m_jobTypeOwner);
    }
}

bool BuildQueue::UIJobTypesChangedSinceLastView()
{
    const bool changed = m_jobTypesChanged;
    m_jobTypesChanged = false;
    return changed;
}

UIBuildJob* BuildQueue::findUIJob(uint32_t id) const
{
    for (UIBuildJob* ui : m_uiJobs) {
        if (ui->m_id == id)
            return ui;
    }
    return nullptr;
}

BuildJob* BuildQueue::getBuildJob(uint32_t id) const
{
    for (BuildJob* job : m_jobsMasterList) {
        if (job->m_id == id)
            return job;
    }
    return nullptr;
}

BuildJobType* BuildQueue::getBuildableItemByName(uint32_t thingId) const
{
    for (BuildJobType* type : m_jobTypes) {
        if (BuildQueueItems::ThingOf(type) == thingId)
            return type;
    }
    return nullptr;
}
