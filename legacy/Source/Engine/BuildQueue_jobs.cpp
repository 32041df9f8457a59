// The legacy build queue's jobs: its life, the jobs the orders add, cancel (with the tuned refund)
// and move, the pause of a whole kind, a change of owner, the unit caps a ship job counts against,
// and the interface's entries made again after a load.
#include "Source/Engine/BuildQueue.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Source/Engine/BuildQueueItems.h"
#include "Source/Engine/BuildQueueLists.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/PlayerResources.h"
#include "Source/Engine/Ship.h"

namespace {

void Publish(const GameEventSys::Event& event)
{
    // Nothing is published when there is no event system, so queue changes never depend on one
    // being present.
    if (GameEventSys* bus = GameEventSys::Instance())
        bus->PublishEvent(event);
}

}  // namespace

// Jobs ---------------------------------------------------------------------------------------------

BuildJob::BuildJob(BuildJobType* type, uint32_t id) : SaveObject(true), m_jobTypeOwner(type), m_id(id)
{
    // The price is widened to 64 bits before it becomes 1/1024 units, then clamped to what the
    // 32-bit raw value holds: 500 gives 512000, and anything from 2097152 up is held at INT32_MAX.
    // A job without a type starts with nothing left to pay.
    const int64_t cost = type != nullptr ? int64_t(type->originalCost) * 1024 : 0;
    m_costLeft = QV2_Fixed<10>::FromRaw(static_cast<int32_t>(std::clamp<int64_t>(cost, INT32_MIN, INT32_MAX)));
}

// Leaves the fields for restore to fill from the saved rows.
BuildJob::BuildJob(SaveGameData*) : SaveObject(true) {}

// The queue's life -------------------------------------------------------------------------------

BuildQueue::BuildQueue(Ship* ship) : SaveObject(true), m_shipOwner(ship) {}

BuildQueue::BuildQueue(SaveGameData*) : SaveObject(true) {}

BuildQueue::~BuildQueue()
{
    // The queue owns its jobs, job types and interface entries, and deletes all three; the builder
    // in m_shipOwner is not its own to delete.
    for (BuildJob* job : m_jobsMasterList)
        delete job;
    for (BuildJobType* type : m_jobTypes)
        delete type;
    for (UIBuildJob* ui : m_uiJobs)
        delete ui;
}

void BuildQueue::changePlayerOwner(Player* oldOwner)
{
    // Counted before the jobs are dropped, so that whatever the drop reaches already sees the new
    // count.
    ++m_ownerChanges;
    dropEveryJob(oldOwner);
}

void BuildQueue::removeJobType(BuildJobType* type)
{
    // Gathered first because cancelJob takes the job out of m_jobsMasterList and deletes it, which
    // would break a walk over that list.
    std::vector<BuildJob*> jobs;
    for (BuildJob* job : m_jobsMasterList) {
        if (job->m_jobTypeOwner == type)
            jobs.push_back(job);
    }
    for (BuildJob* job : jobs)
        cancelJob(job);
    // Cancelling took the entries tied to a job; this sweep also takes previewed entries, which
    // have only the type. They must go before the type is deleted, or they would point at freed
    // memory.
    for (auto it = m_uiJobs.begin(); it != m_uiJobs.end();) {
        if ((*it)->m_type == type) {
            delete *it;
            it = m_uiJobs.erase(it);
        } else {
            ++it;
        }
    }
    // The type must be in m_jobTypes, since erasing at end() is undefined.
    m_jobTypes.erase(std::find(m_jobTypes.begin(), m_jobTypes.end(), type));
    delete type;
    m_jobTypesChanged = true;
}

// The job and its interface entry leave the queue; the job is deleted.
void BuildQueue::removeJob(BuildJob* job)
{
    // Entries are matched by job pointer, so they go before the job is deleted. The type's counts
    // are left alone here: cancelJob and completeJob each lower them before calling.
    for (auto it = m_uiJobs.begin(); it != m_uiJobs.end();) {
        if ((*it)->m_job == job) {
            delete *it;
            it = m_uiJobs.erase(it);
        } else {
            ++it;
        }
    }
    m_jobsMasterList.remove(job);
    delete job;
    m_jobTypesChanged = true;
}

// The orders' work -------------------------------------------------------------------------------

bool BuildQueue::addJobToBuildQueue(uint32_t typeId, bool, bool preview, bool)
{
    if (m_shipOwner == nullptr || m_shipOwner->isDead())
        return false;
    BuildJobType* type = getBuildableItemByName(typeId);
    if (preview) {
        // Shown at once; the executed order takes the entry over.
        if (type != nullptr) {
            // The entry has id 0 and no job until the executed order claims it. A preview answers
            // true even when the queue offers no such type.
            m_uiJobs.push_back(new UIBuildJob(type, 0));
            ++m_previewedJobs;
            m_jobTypesChanged = true;
        }
        return true;
    }
    if (type == nullptr)
        return false;
    // Ids come from the running total, which is saved with the queue, so numbering goes on after a
    // load instead of repeating.
    auto* job = new BuildJob(type, static_cast<uint32_t>(++m_totalJobs));
    m_jobsMasterList.push_back(job);
    ++type->numShipsRemaining;
    ++type->numShipsInBatch;
    UIBuildJob* entry = nullptr;
    // The first entry of this type still without a job is taken over, so one previewed order ends
    // as one row. With two previews of a type waiting, the first executed order fills the earlier
    // one.
    for (UIBuildJob* ui : m_uiJobs) {
        if (ui->m_job == nullptr && ui->m_type == type) {
            entry = ui;
            break;
        }
    }
    // An order that had no preview here still gets its entry.
    if (entry == nullptr) {
        entry = new UIBuildJob(type, 0);
        m_uiJobs.push_back(entry);
    }
    entry->m_id = job->m_id;
    entry->m_job = job;
    m_jobTypesChanged = true;
    return true;
}

void BuildQueue::cancelBuildJob(uint32_t jobId, bool preview)
{
    m_jobTypesChanged = true;
    if (preview) {
        // Only the interface entry goes; the job stays and is still paid until the executed order
        // cancels it. removeJob then simply finds no entry.
        if (UIBuildJob* ui = findUIJob(jobId)) {
            m_uiJobs.remove(ui);
            delete ui;
        }
        return;
    }
    // An id no longer in the queue, such as that of a job already finished, is ignored.
    if (BuildJob* job = getBuildJob(jobId))
        cancelJob(job);
}

// The job leaves the queue, the tuned share of what it paid refunded to the owner.
void BuildQueue::cancelJob(BuildJob* job)
{
    BuildJobType* type = job->m_jobTypeOwner;
    Player* player = owner();
    if (type != nullptr) {
        --type->numShipsInBatch;
        --type->numShipsRemaining;
        if (player != nullptr) {
            // Without tweak data the ratio is 0 and nothing is refunded.
            const float ratio = ITweak::i() != nullptr ? ITweak::i()->BuildData.buildCancelRefundRatio : 0.0f;
            // Worked in 1/1024 units: a price of 500 with 200 left is 512000 - 204800 = 307200
            // paid. A ratio of 0.75 becomes 768, and 307200 * 768 >> 10 = 230400, a refund of 225.
            const int64_t paid = int64_t(type->originalCost) * 1024 - job->m_costLeft.Raw();
            const int64_t refund = (paid * static_cast<int64_t>(ratio * 1024.0f)) >> 10;
            if (refund > 0)
                player->increaseResourceUnits(QV2_Fixed<10>::FromRaw(static_cast<int32_t>(refund)), PRT_Refund);
        }
    }
    // Published while the job is still queued; removeJob deletes it, so job must not be used after
    // that call.
    Publish(GameEvent_BuildUnitCancel(player, BuildQueueItems::ItemOf(type), m_shipOwner));
    removeJob(job);
}

void BuildQueue::moveJobToTop(uint32_t jobId, bool preview)
{
    m_jobTypesChanged = true;
    // A missing type reads as 0, so the list helper need not handle null.
    const auto typeOf = [](const BuildJobType* type) { return type != nullptr ? type->typeIdToBuild : 0u; };
    BuildQueueLists::MoveToTop(
        m_uiJobs, jobId, [](const UIBuildJob* ui) { return ui->m_id; },
        [&](const UIBuildJob* ui) { return typeOf(ui->m_type); });
    // A preview reorders only what the interface shows; the order in which jobs are paid changes
    // with the executed order.
    if (!preview) {
        BuildQueueLists::MoveToTop(
            m_jobsMasterList, jobId, [](const BuildJob* job) { return job->m_id; },
            [&](const BuildJob* job) { return typeOf(job->m_jobTypeOwner); });
    }
}

void BuildQueue::toggleQueuePause(uint32_t buildType)
{
    // Build types count from 1 while the flags count from 0, so type 2 toggles flag 1. Other
    // values are ignored. update reads these flags, so a toggle takes effect at its next tick.
    if (buildType >= 1 && buildType <= 2)
        m_QueuePaused[buildType - 1] = !m_QueuePaused[buildType - 1];
}

void BuildQueue::toggleUIQueuePause(uint32_t buildType)
{
    // Changes the shown state only; m_QueuePaused decides what is paid.
    if (buildType >= 1 && buildType <= 2)
        m_uiQueuePaused[buildType - 1] = !m_uiQueuePaused[buildType - 1];
}

bool BuildQueue::isQueuePaused(uint32_t buildType) const
{
    return buildType >= 1 && buildType <= 2 && m_QueuePaused[buildType - 1];
}

bool BuildQueue::isUIQueuePaused(uint32_t buildType) const
{
    return buildType >= 1 && buildType <= 2 && m_uiQueuePaused[buildType - 1];
}

// update pays nothing to a job without capacity, though that job still takes its kind's turn for
// the tick.
bool BuildQueue::hasCapacityFor(const BuildJobType* type) const { return !BuildQueueItems::CapsUsedUp(owner(), type); }

// The interface's pause flags and entries are made again from the saved ones.
void BuildQueue::postRestore()
{
    m_uiQueuePaused[0] = m_QueuePaused[0];
    m_uiQueuePaused[1] = m_QueuePaused[1];
    for (UIBuildJob* ui : m_uiJobs)
        delete ui;
    // Previewed entries vanish here too, since the new list has exactly one entry per job.
    m_uiJobs.clear();
    for (BuildJob* job : m_jobsMasterList)
        m_uiJobs.push_back(new UIBuildJob(job));
    m_jobTypesChanged = true;
}
