// The build queue's jobs: its life, the build families of its ship type, the jobs the build orders
// add, cancel, move and pause, the interface's predicted jobs, a change of owner, the queries the
// interface asks and its jobs made again after a load.
#include "Source/Engine/BuildQueue.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Source/Engine/BuildQueueItems.h"
#include "Source/Engine/BuildQueueLists.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/StandIn.h"

namespace {

void Publish(const GameEventSys::Event& event)
{
    // Without an event system the event is simply dropped, so the queue's own work never depends
    // on a listener.
    if (GameEventSys* bus = GameEventSys::Instance())
        bus->PublishEvent(event);
}

int32_t KindOf(const BuildJobType* type)
{
    // A type without build data reports -1, so comparing the result with a real build kind fails
    // and no null pointer is followed.
    return type->buildData != nullptr ? type->buildData->m_TypeToBuild : -1;
}

}  // namespace

// BuildQueueStatic ----------------------------------------------------------------------------

void BuildQueueStatic::addBuildableFamily(const char* name)
{
    // The index is stored as the manager returns it. A negative one can never match later, because
    // canBuildFamily refuses negative indexes before it searches.
    m_buildableFamilies.push_back(FamilyListMgr::instance()->buildFamily.GetFamilyIndex(name != nullptr ? name : "", false, false));
}

void BuildQueueStatic::addBuildableDisplayFamily(const char* name)
{
    m_displayFamilies.push_back(FamilyListMgr::instance()->displayFamily.GetFamilyIndex(name != nullptr ? name : "", false, false));
}

bool BuildQueueStatic::canBuildFamily(int32_t index) const
{
    return index >= 0 && std::find(m_buildableFamilies.begin(), m_buildableFamilies.end(), index) != m_buildableFamilies.end();
}

bool BuildQueueStatic::canBuildDisplayFamily(int32_t index) const
{
    return index >= 0 && std::find(m_displayFamilies.begin(), m_displayFamilies.end(), index) != m_displayFamilies.end();
}

// BuildJob and UIBuildJob ---------------------------------------------------------------------

BuildJob::BuildJob(BuildJobType* type, uint32_t id) : SaveObject(true), m_jobTypeOwner(type), m_id(id)
{
    // Costs are fixed point with 10 fractional bits, so a price of 500 is held as 512000. The
    // 64-bit product and the clamp keep a price of 2097152 or more from wrapping into a negative
    // cost, which the tick would take for a finished job.
    const int64_t cost = type != nullptr ? int64_t(type->originalCost) * 1024 : 0;
    m_costLeft = QV2_Fixed<10>::FromRaw(static_cast<int32_t>(std::clamp<int64_t>(cost, INT32_MIN, INT32_MAX)));
}

BuildJob::BuildJob(SaveGameData*) : SaveObject(true) {}

UIBuildJob::UIBuildJob(BuildJob* job)
    : m_id(job != nullptr ? job->m_id : 0u), m_job(job), m_type(job != nullptr ? job->m_jobTypeOwner : nullptr)
{
}

BuildJob* UIBuildJob::initialiseJob()
{
    // The new job copies this entry's id and type, so m_id must already be the final shared id.
    // The caller has to put the job into the master list, whose owner, the queue, deletes it.
    m_job = new BuildJob(m_type, m_id);
    return m_job;
}

int32_t UIBuildJob::getCostLeft() const
{
    // The shift drops the fraction: 1535 raw shows as 1. An entry that is still only a prediction
    // has no job and shows the full price.
    if (m_job != nullptr)
        return m_job->m_costLeft.Raw() >> 10;
    return m_type != nullptr ? m_type->originalCost : 0;
}

// BuildQueue: life ----------------------------------------------------------------------------

// stand-in: none
BuildQueue::BuildQueue(Ship* ship) : SaveObject(true), m_shipOwner(ship)
{
    StandIn::record("BuildQueue::BuildQueue");
    defaultSettings();
}

BuildQueue::BuildQueue(SaveGameData*) : SaveObject(true) { defaultSettings(); }

void BuildQueue::defaultSettings()
{
    // The pause arrays are indexed by build kind, 0 or 1. The interface's pair has no row in
    // BuildQueueRows.h, so a load does not bring it back.
    m_QueuePaused[0] = m_QueuePaused[1] = false;
    m_uiQueuePaused[0] = m_uiQueuePaused[1] = false;
    m_totalJobs = 0;
    m_couldBuildSomethingInLastFrame[0] = m_couldBuildSomethingInLastFrame[1] = true;
    m_jobTypesChanged = true;
}

BuildQueue::~BuildQueue()
{
    Player* player = owner();
    // Jobs go before job types, because each cancel event reads the build data through the job's
    // type. Nothing is refunded here, unlike in cancelQueuedJob.
    for (BuildJob* job : m_jobsMasterList) {
        Publish(GameEvent_BuildUnitCancel(player, job->m_jobTypeOwner != nullptr ? job->m_jobTypeOwner->buildData : nullptr,
                                          m_shipOwner));
        delete job;
    }
    for (BuildJobType* type : m_jobTypes)
        delete type;
    for (UIBuildJob* ui : m_uiJobs)
        delete ui;
}

// stand-in: none
void BuildQueue::changePlayerOwner(Player* player)
{
    StandIn::record("BuildQueue::changePlayerOwner");
    // Forgetting the predictions means that an order executed later is not matched with one made
    // under the previous owner; it gets a fresh interface entry instead.
    m_predictedIds.clear();
    dropEveryJob(player);
}

void BuildQueue::removeJobType(BuildJobType* type)
{
    const auto at = std::find(m_jobTypes.begin(), m_jobTypes.end(), type);
    if (at == m_jobTypes.end())
        return;
    // The jobs are collected first because cancelQueuedJob takes each one out of the master list
    // and deletes it, which would break a loop running over that list.
    std::vector<BuildJob*> jobs;
    for (BuildJob* job : m_jobsMasterList) {
        if (job->m_jobTypeOwner == type)
            jobs.push_back(job);
    }
    for (BuildJob* job : jobs)
        cancelQueuedJob(job, true);
    // Cancelling removed only the entries that share an id with a real job. Predictions of this
    // type are still left and would keep a pointer to it after the delete below.
    for (auto it = m_uiJobs.begin(); it != m_uiJobs.end();) {
        if ((*it)->m_type == type) {
            delete *it;
            it = m_uiJobs.erase(it);
        } else {
            ++it;
        }
    }
    // The last type takes the removed one's place.
    const auto index = std::find(m_jobTypes.begin(), m_jobTypes.end(), type);
    // The order of the types is not kept: taking B out of A, B, C, D leaves A, D, C. Indexes into
    // m_jobTypes must not be held across this call.
    if (index != m_jobTypes.end()) {
        *index = m_jobTypes.back();
        m_jobTypes.pop_back();
    }
    delete type;
    m_jobTypesChanged = true;
}

// Jobs ------------------------------------------------------------------------------------------

void BuildQueue::appendJob(BuildJob* job)
{
    m_jobsMasterList.push_back(job);
    BuildJobType* type = job->m_jobTypeOwner;
    // The job must have a type here. Both counters rise together, but a completion lowers only
    // numShipsRemaining: with three queued and one finished, 2 remain in a batch of 3.
    ++type->numShipsRemaining;
    ++type->numShipsInBatch;
    Publish(GameEvent_BuildUnitStart(owner(), type->buildData, m_shipOwner));
}

void BuildQueue::deleteUIJobs(uint32_t id)
{
    for (auto it = m_uiJobs.begin(); it != m_uiJobs.end();) {
        if ((*it)->m_id == id) {
            delete *it;
            it = m_uiJobs.erase(it);
            m_jobTypesChanged = true;
        } else {
            ++it;
        }
    }
}

bool BuildQueue::addJobToBuildQueue(uint32_t thingId, bool, bool predicted, UIBuildJob** out, bool noCountOnFail)
{
    BuildJobType* type = getBuildableItemByName(thingId);
    UIBuildJob* involved = nullptr;
    // A prediction touches only the interface's list and m_predictedIds. It makes no BuildJob and
    // leaves m_totalJobs alone, since that counter must stay alike on every peer.
    if (predicted) {
        if (type != nullptr && KindOf(type) == BuildData::BuildSubSystem) {
            // A subsystem type may have one interface entry at a time, whether predicted or real.
            // The refusal returns false, which also ends the loop in predictJobs.
            for (const UIBuildJob* ui : m_uiJobs) {
                if (ui->m_type == type) {
                    if (out != nullptr)
                        *out = nullptr;
                    return false;
                }
            }
        }
        // The id the executed order will give this job, when every order sent before it executes.
        const uint32_t id = static_cast<uint32_t>(m_totalJobs) + static_cast<uint32_t>(m_predictedIds.size()) + 1;
        // With m_totalJobs at 7 and two predictions waiting, those two hold 8 and 9, so this one
        // gets 7 + 2 + 1 = 10.
        if (type != nullptr) {
            involved = new UIBuildJob(type, id);
            m_uiJobs.push_back(involved);
            m_predictedIds.push_back(id);
        } else if (!noCountOnFail) {
            // An item without a job type still takes up an id unless noCountOnFail is set, the
            // same condition under which the executed order raises m_totalJobs.
            m_predictedIds.push_back(id);
        }
        m_jobTypesChanged = true;
        if (out != nullptr)
            *out = involved;
        return true;
    }

    // The executed order, alike on every peer: the id comes from the shared counter.
    uint32_t id = 0;
    if (type != nullptr || !noCountOnFail)
        id = static_cast<uint32_t>(++m_totalJobs);
    if (!m_predictedIds.empty()) {
        // This peer predicted the order: its oldest prediction becomes the job (or goes, when it
        // predicted another item or the item cannot be built now).
        const uint32_t predictedId = m_predictedIds.front();
        m_predictedIds.pop_front();
        involved = findUIJob(predictedId);
        if (involved != nullptr && (type == nullptr || involved->m_type != type || involved->m_job != nullptr)) {
            deleteUIJobs(predictedId);
            involved = nullptr;
        }
    }
    if (type != nullptr) {
        if (involved == nullptr) {
            involved = new UIBuildJob(type, id);
            m_uiJobs.push_back(involved);
        }
        // The shared id replaces the predicted one before initialiseJob copies it into the job;
        // otherwise the two would differ and deleteUIJobs could not find the entry by the job's
        // id. A reused prediction keeps its place in the interface's list.
        involved->m_id = id;
        appendJob(involved->initialiseJob());
    }
    m_jobTypesChanged = true;
    if (out != nullptr)
        *out = involved;
    return true;
}

uint32_t BuildQueue::predictJobs(uint32_t thingId, uint32_t count, bool noCountOnFail)
{
    uint32_t added = 0;
    // The first refusal stops the loop: asking for 3 of a subsystem with no entry yet returns 1.
    // An item without a job type is not refused, so it counts as added although no entry appears.
    while (added < count && addJobToBuildQueue(thingId, false, true, nullptr, noCountOnFail))
        ++added;
    return added;
}

void BuildQueue::cancelQueuedJob(BuildJob* job, bool refund)
{
    BuildJobType* type = job->m_jobTypeOwner;
    Player* player = owner();
    if (type != nullptr) {
        // Undoes both increments of appendJob, so a cancelled job leaves the batch as if it had
        // never been queued.
        --type->numShipsInBatch;
        --type->numShipsRemaining;
    }
    if (refund && type != nullptr && player != nullptr) {
        const float ratio = ITweak::i() != nullptr ? ITweak::i()->BuildData.buildCancelRefundRatio : 0.0f;
        const int64_t r = static_cast<int64_t>(ratio * 1024.0f);
        // Only what was really paid is refunded, scaled by the ratio. For a price of 500 with 250
        // left and a ratio of 0.75, paid is 256000, r is 768 and the amount is 192000 raw, or
        // 187.5 units. Without tweak data the ratio is 0.
        const int64_t paid = int64_t(type->originalCost) * 1024 - job->m_costLeft.Raw();
        const int64_t amount = (paid * r) >> 10;
        player->increaseResourceUnits(QV2_Fixed<10>::FromRaw(static_cast<int32_t>(amount)), 0);
    }
    Publish(GameEvent_BuildUnitCancel(player, type != nullptr ? type->buildData : nullptr, m_shipOwner));
    // The interface entries hold a pointer to the job, so they go before it is deleted. The
    // caller's pointer is dead after this call.
    deleteUIJobs(job->m_id);
    m_jobsMasterList.remove(job);
    delete job;
    m_jobTypesChanged = true;
}

bool BuildQueue::cancelBuildJob(uint32_t id, bool interfaceOnly)
{
    deleteUIJobs(id);
    m_jobTypesChanged = true;
    // An interface-only cancel hides the entry and leaves the real job queued, and it reports
    // success even if no entry had this id. Only the full cancel reaches the job and its refund.
    if (interfaceOnly)
        return true;
    BuildJob* job = getBuildJob(id);
    if (job == nullptr)
        return false;
    cancelQueuedJob(job, true);
    return true;
}

bool BuildQueue::moveJobToTop(uint32_t id, bool interfaceOnly)
{
    m_jobTypesChanged = true;
    bool moved = BuildQueueLists::MoveToTop(
        m_uiJobs, id, [](const UIBuildJob* ui) { return ui->m_id; },
        [](const UIBuildJob* ui) { return ui->m_type != nullptr ? BuildQueueItems::ThingOf(ui->m_type) : 0u; });
    // For an executed order the master list's result replaces the interface list's, so the return
    // value then speaks for the real queue.
    if (!interfaceOnly) {
        moved = BuildQueueLists::MoveToTop(
            m_jobsMasterList, id, [](const BuildJob* job) { return job->m_id; },
            [](const BuildJob* job) { return job->m_jobTypeOwner != nullptr ? BuildQueueItems::ThingOf(job->m_jobTypeOwner) : 0u; });
    }
    return moved;
}

void BuildQueue::toggleQueueJobPause(int32_t id)
{
    // Pausing the first job of an item also holds back the later jobs of the same item, because
    // the tick still sees an earlier job of that type in front of them.
    for (BuildJob* job : m_jobsMasterList) {
        if (job->m_id == static_cast<uint32_t>(id))
            job->m_paused = !job->m_paused;
    }
    m_jobTypesChanged = true;
}

void BuildQueue::toggleQueuePause(uint32_t buildType)
{
    // The test guards the two-element array, and a larger value is ignored. A paused kind gets no
    // slots in update, so its jobs stay queued but are not paid for.
    if (buildType < 2)
        m_QueuePaused[buildType] = !m_QueuePaused[buildType];
}

void BuildQueue::toggleUIQueuePause(uint32_t buildType)
{
    // This flag belongs to the interface alone: update reads only m_QueuePaused, so switching it
    // does not stop any building.
    if (buildType < 2)
        m_uiQueuePaused[buildType] = !m_uiQueuePaused[buildType];
}

void BuildQueue::setQueuePaused(bool paused)
{
    m_QueuePaused[0] = m_QueuePaused[1] = paused;
}

BuildJobType* BuildQueue::getBuildableItemByGenericSubSystemTypeId(uint32_t typeId) const
{
    for (BuildJobType* type : m_jobTypes) {
        if (type->buildData != nullptr && type->buildData->m_genericSubSystemType == typeId)
            return type;
    }
    return nullptr;
}

BuildJobType* BuildQueue::getBuildableItemByBuildJobId(uint32_t id) const
{
    const BuildJob* job = getBuildJob(id);
    return job != nullptr ? job->m_jobTypeOwner : nullptr;
}

bool BuildQueue::CanBuildDisplayFamily(int32_t displayFamily, bool ships, bool subSystems) const
{
    for (const BuildJobType* type : m_jobTypes) {
        if (type->buildData == nullptr || type->buildData->m_displayFamilyIndex != displayFamily)
            continue;
        const int32_t kind = KindOf(type);
        // One matching type is enough. With both flags false the answer is false whatever the
        // queue can build.
        if ((kind == BuildData::BuildShip && ships) || (kind == BuildData::BuildSubSystem && subSystems))
            return true;
    }
    return false;
}

bool BuildQueue::isBuilding(BuildType kind) const
{
    for (const BuildJob* job : m_jobsMasterList) {
        // Only jobs in the master list count, paused ones included; a prediction that has not been
        // executed does not.
        if (job->m_jobTypeOwner != nullptr && KindOf(job->m_jobTypeOwner) == kind)
            return true;
    }
    return false;
}

// After a load: one interface job per queued job, in queue order.
void BuildQueue::postRestore(SaveGameData*)
{
    // Interface entries and predictions are not in the saved rows, so they are rebuilt here. The
    // master list and its type pointers must be restored already, as each new entry copies the
    // job's id and type.
    for (UIBuildJob* ui : m_uiJobs)
        delete ui;
    m_uiJobs.clear();
    m_predictedIds.clear();
    for (BuildJob* job : m_jobsMasterList) {
        m_uiJobs.push_back(new UIBuildJob(job));
    }
    m_jobTypesChanged = true;
}
