/*
 * Runs a builder ship's production: it offers job types from the owner's catalogue, queues jobs of
 * those types and makes the ship or subsystem when a job completes. Adding, cancelling and
 * reordering take a preview form, which changes just the interface list, and an executed form,
 * which changes the master list as well. Jobs point at their type and interface entries at both,
 * so removing a type or a job must drop the entries too. Each type's batch and remaining counts
 * follow the jobs queued. The interface list is not saved; it is rebuilt from the jobs after a
 * load.
 */
#include "Source/Engine/BuildQueue.h"

#include <algorithm>
#include <cstdint>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/BuildManager.h"
#include "Source/Engine/BuildQueueLists.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/PlayerResources.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveGameObjectRegistry.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// Without an event system the event is dropped, so the queue works the same with nobody listening.
void Publish(const GameEventSys::Event& event)
{
    if (GameEventSys* bus = GameEventSys::Instance())
        bus->PublishEvent(event);
}

// The type itself must not be null; -1 stands for a type without a build item.
int32_t KindOf(const BuildJobType* type) { return type->m_pBuildData != nullptr ? type->m_pBuildData->m_TypeToBuild : -1; }

BuildData* ItemOf(const BuildJobType* type) { return type != nullptr ? type->m_pBuildData : nullptr; }

constexpr SaveData kJobRows[] = {
    SaveRow::Plain("m_costLeft", QV_SAVE_OFFSET(BuildJob, m_costLeft), 4, 1, SDF_Determ),
    SaveRow::Pointer<BuildJobType>("m_jobTypeOwner", QV_SAVE_OFFSET(BuildJob, m_jobTypeOwner), 1, SDF_Determ),
    SaveRow::Plain("m_id", QV_SAVE_OFFSET(BuildJob, m_id), 4, 1, SDF_Determ),
    SaveRow::Plain("m_unitCapsReached", QV_SAVE_OFFSET(BuildJob, m_unitCapsReached), 1, 1, SDF_Determ),
};

// The interface list and its pause flags have no rows here, as postRestore derives them from the
// saved jobs and flags.
constexpr SaveData kQueueRows[] = {
    SaveRow::Pointer<Ship>("m_shipOwner", QV_SAVE_OFFSET(BuildQueue, m_shipOwner), 1, SDF_Determ),
    SaveRow::Pointers<std::vector<BuildJobType*>>("m_jobTypes", QV_SAVE_OFFSET(BuildQueue, m_jobTypes), SDT_VectorPtrs,
                                                  SDF_Determ),
    SaveRow::Pointers<std::list<BuildJob*>>("m_jobsMasterList", QV_SAVE_OFFSET(BuildQueue, m_jobsMasterList),
                                            SDT_ListPtrs, SDF_Determ),
    SaveRow::Plain("m_QueuePaused", QV_SAVE_OFFSET(BuildQueue, m_QueuePaused), 1, 2, SDF_Determ),
    SaveRow::Plain("m_totalJobs", QV_SAVE_OFFSET(BuildQueue, m_totalJobs), 4, 1, SDF_Determ),
    SaveRow::Custom("m_restrictedList", QV_SAVE_OFFSET(BuildQueue, m_restrictedList), &BuildQueueLists::SaveIds, &BuildQueueLists::LoadIds,
                    SDF_Determ),
    SaveRow::Plain("m_couldBuildSomethingInLastFrame", QV_SAVE_OFFSET(BuildQueue, m_couldBuildSomethingInLastFrame), 1,
                   2, SDF_Determ),
};

template <class T>
SaveObject* Restored(SaveGameData* data)
{
    return new T(data);
}

// The constant exists for its initialiser, which registers both classes at static initialisation.
// Loading can then create an object from its class name and fill its fields through restore.
const bool kJobClassesRegistered = [] {
    SaveGameObjectRegistry::registerClass("BuildJob", &Restored<BuildJob>);
    SaveGameObjectRegistry::registerClass("BuildJobType", &Restored<BuildJobType>);
    return true;
}();

}  // namespace

// Jobs ---------------------------------------------------------------------------------------------

BuildJob::BuildJob(BuildJobType* type, uint32_t id) : SaveObject(true), m_jobTypeOwner(type), m_id(id)
{
    // The price is turned into 1024ths in 64 bits, then clamped to what the fixed-point number
    // holds: 500 becomes 512000, while a price above 2097151 would overflow 32 bits and stops at
    // INT32_MAX. A job without a type costs nothing.
    const int64_t cost = type != nullptr ? int64_t(type->originalCost) * 1024 : 0;
    m_costLeft = QV2_Fixed<10>::FromRaw(static_cast<int32_t>(std::clamp<int64_t>(cost, INT32_MIN, INT32_MAX)));
}

BuildJob::BuildJob(SaveGameData*) : SaveObject(true) {}

bool BuildJob::save(SaveGameData* data, SaveType type) { return SaveTable::save<kJobRows>(data, "BuildJob", this, type); }

bool BuildJob::restore(SaveGameData* data) { return data->readChunks("BuildJob", this, kJobRows); }

// The queue's life -------------------------------------------------------------------------------

BuildQueue::BuildQueue(Ship* ship) : SaveObject(true), m_shipOwner(ship) {}

BuildQueue::BuildQueue(SaveGameData*) : SaveObject(true) {}

BuildQueue::~BuildQueue()
{
    // The queue owns the jobs, the job types and the interface entries; the build items the types
    // point at belong to the catalogue and are left alone.
    for (BuildJob* job : m_jobsMasterList)
        delete job;
    for (BuildJobType* type : m_jobTypes)
        delete type;
    for (UIBuildJob* ui : m_uiJobs)
        delete ui;
}

// Looked up through the ship on each call, so it follows a change of owner; null without a ship.
Player* BuildQueue::owner() const { return m_shipOwner != nullptr ? m_shipOwner->getPlayerOwner() : nullptr; }

void BuildQueue::changePlayerOwner(Player* oldOwner)
{
    ++m_ownerChanges;
    // Interface entries go first because they point at the jobs deleted below.
    for (UIBuildJob* ui : m_uiJobs)
        delete ui;
    m_uiJobs.clear();
    for (BuildJob* job : m_jobsMasterList) {
        if (BuildJobType* type = job->m_jobTypeOwner) {
            // The jobs are dropped without a refund, unlike in cancelJob, and the event names the
            // old owner. The job types stay in the list; only their counts go down.
            --type->numShipsInBatch;
            --type->numShipsRemaining;
        }
        Publish(GameEvent_BuildUnitCancel(oldOwner, ItemOf(job->m_jobTypeOwner), m_shipOwner));
        delete job;
    }
    m_jobsMasterList.clear();
    m_jobTypesChanged = true;
}

// What the builder can build -----------------------------------------------------------------------

void BuildQueue::UpdateWhatJobsCanBeDone()
{
    Player* player = owner();
    if (player == nullptr || m_shipOwner == nullptr)
        return;
    BuildManager& manager = player->m_BuildManager;
    // The queue's own restrictions, which apply on top of those in the player's catalogue.
    const auto restrictedHere = [&](uint32_t typeId) {
        return std::find(m_restrictedList.begin(), m_restrictedList.end(), typeId) != m_restrictedList.end();
    };

    // Types to drop are gathered first, because removeJobType erases from m_jobTypes and would
    // invalidate the iterator of a loop over it.
    std::vector<BuildJobType*> dropped;
    for (BuildJobType* type : m_jobTypes) {
        BuildData* item = type->m_pBuildData;
        if (item == nullptr || !manager.canBuild(item) || restrictedHere(item->m_typeid) ||
            !item->allDependenciesMet(m_shipOwner))
            dropped.push_back(type);
    }
    // Dropping a type also cancels its queued jobs with a refund, so restricting an item or losing
    // a prerequisite empties it out of the queue.
    for (BuildJobType* type : dropped)
        removeJobType(type);

    const ShipStatic* builderType = m_shipOwner->getShipStatic();
    const BuildQueueStatic* families = builderType != nullptr ? builderType->buildData.get() : nullptr;
    // A builder without build data gains no new types, but the dropping above has already been
    // done.
    if (families == nullptr)
        return;
    for (BuildData* item : manager.getBuildItems()) {
        const auto& buildable = families->m_buildableFamilies;
        // An item is skipped when its type id is already offered, when it is restricted here, or
        // when its family is negative or not one this ship type builds. Prerequisites are checked
        // last, just for the items that remain.
        if (getBuildableItemByName(item->m_typeid) != nullptr || restrictedHere(item->m_typeid) ||
            item->m_buildFamilyIndex < 0 ||
            std::find(buildable.begin(), buildable.end(), item->m_buildFamilyIndex) == buildable.end())
            continue;
        if (item->allDependenciesMet(m_shipOwner))
            addNewItemTypeToBuildQueue(item);
    }
}

void BuildQueue::removeJobType(BuildJobType* type)
{
    // Copied out first, since cancelJob removes each job from the master list while this loop
    // would be walking it.
    std::vector<BuildJob*> jobs;
    for (BuildJob* job : m_jobsMasterList) {
        if (job->m_jobTypeOwner == type)
            jobs.push_back(job);
    }
    for (BuildJob* job : jobs)
        cancelJob(job);
    // Cancelling removed the entries tied to jobs; this also catches previewed entries, which have
    // a type but no job yet.
    for (auto it = m_uiJobs.begin(); it != m_uiJobs.end();) {
        if ((*it)->m_type == type) {
            delete *it;
            it = m_uiJobs.erase(it);
        } else {
            ++it;
        }
    }
    m_jobTypes.erase(std::find(m_jobTypes.begin(), m_jobTypes.end(), type));
    // Deleted last: cancelJob still reads the type's price, counts and build item.
    delete type;
    m_jobTypesChanged = true;
}

// The job and its interface entry leave the queue; the job is deleted.
void BuildQueue::removeJob(BuildJob* job)
{
    // Entries pointing at the job are deleted before the job itself. Finding none is fine, as a
    // previewed cancel may already have removed the entry.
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
    // A preview makes no job and leaves the counts alone. It returns true even when the type is
    // not offered, whereas the executed order returns false for that.
    if (preview) {
        // Shown at once; the executed order takes the entry over.
        if (type != nullptr) {
            m_uiJobs.push_back(new UIBuildJob(type, 0));
            ++m_previewedJobs;
            m_jobTypesChanged = true;
        }
        return true;
    }
    if (type == nullptr)
        return false;
    // The counter goes up before use and is saved, so numbering carries on after a load instead of
    // reusing the ids of queued jobs.
    auto* job = new BuildJob(type, static_cast<uint32_t>(++m_totalJobs));
    m_jobsMasterList.push_back(job);
    ++type->numShipsRemaining;
    ++type->numShipsInBatch;
    // The oldest previewed entry of this type that has no job yet takes this one. After two
    // previews of one type, the first executed order fills the first entry and the second order
    // the other. An order without a waiting preview gets a new entry.
    UIBuildJob* entry = nullptr;
    for (UIBuildJob* ui : m_uiJobs) {
        if (ui->m_job == nullptr && ui->m_type == type) {
            entry = ui;
            break;
        }
    }
    if (entry == nullptr) {
        entry = new UIBuildJob(type, 0);
        m_uiJobs.push_back(entry);
    }
    entry->m_id = job->m_id;
    entry->m_job = job;
    m_jobTypesChanged = true;
    return true;
}

UIBuildJob* BuildQueue::findUIJob(uint32_t id) const
{
    for (UIBuildJob* ui : m_uiJobs) {
        if (ui->m_id == id)
            return ui;
    }
    return nullptr;
}

void BuildQueue::cancelBuildJob(uint32_t jobId, bool preview)
{
    m_jobTypesChanged = true;
    // A preview removes just the interface entry; the job stays queued until the executed order
    // arrives. An unknown id removes nothing in either case.
    if (preview) {
        if (UIBuildJob* ui = findUIJob(jobId)) {
            m_uiJobs.remove(ui);
            delete ui;
        }
        return;
    }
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
            // Without the tuning object the ratio is 0, so nothing is refunded.
            const float ratio = ITweak::i() != nullptr ? ITweak::i()->BuildData.buildCancelRefundRatio : 0.0f;
            // Worked in 1024ths and in 64 bits, as the product can pass 32 bits. With a price of
            // 1000, 400 left to pay and a ratio of 0.5, paid is 614400, times 512 and shifted
            // right by 10 gives 307200, which is 300 units.
            const int64_t paid = int64_t(type->originalCost) * 1024 - job->m_costLeft.Raw();
            const int64_t refund = (paid * static_cast<int64_t>(ratio * 1024.0f)) >> 10;
            if (refund > 0)
                player->increaseResourceUnits(QV2_Fixed<10>::FromRaw(static_cast<int32_t>(refund)), PRT_Refund);
        }
    }
    // Published before removeJob deletes the job; the type outlives this call.
    Publish(GameEvent_BuildUnitCancel(player, ItemOf(type), m_shipOwner));
    removeJob(job);
}

void BuildQueue::moveJobToTop(uint32_t jobId, bool preview)
{
    m_jobTypesChanged = true;
    // A missing type counts as type id 0, so the lookup never follows a null pointer.
    const auto typeOf = [](const BuildJobType* type) { return type != nullptr ? type->typeIdToBuild : 0u; };
    BuildQueueLists::MoveToTop(
        m_uiJobs, jobId, [](const UIBuildJob* ui) { return ui->m_id; },
        [&](const UIBuildJob* ui) { return typeOf(ui->m_type); });
    // The interface list is reordered on both calls, the master list just when the order is
    // executed.
    if (!preview) {
        BuildQueueLists::MoveToTop(
            m_jobsMasterList, jobId, [](const BuildJob* job) { return job->m_id; },
            [&](const BuildJob* job) { return typeOf(job->m_jobTypeOwner); });
    }
}

void BuildQueue::toggleQueuePause(uint32_t buildType)
{
    // Kinds 1 and 2 map to slots 0 and 1. Other values are ignored; without the check, 0 would
    // wrap round to a huge unsigned index.
    if (buildType >= 1 && buildType <= 2)
        m_QueuePaused[buildType - 1] = !m_QueuePaused[buildType - 1];
}

void BuildQueue::toggleUIQueuePause(uint32_t buildType)
{
    // The interface keeps its own pair of flags, so it can show a pause without changing the saved
    // flags of the queue.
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

// Completion -------------------------------------------------------------------------------------

void BuildQueue::completeJob(BuildJob* job)
{
    // The job must have a type and the queue a ship, as both are used without a null check.
    BuildJobType* type = job->m_jobTypeOwner;
    BuildData* item = type->m_pBuildData;
    Player* player = owner();
    if (KindOf(type) == BuildData::BuildSubSystem) {
        // A subsystem item whose type-string id is 0 builds nothing and sends no event, yet its
        // job still leaves the queue below.
        if (item != nullptr && item->m_subSystemTypeId != 0) {
            SubSystem* built = m_shipOwner->buildSubSystem(type->typeIdToBuild);
            Publish(GameEvent_BuildSubSystemComplete(player, m_shipOwner, built));
        }
    } else {
        ShipHold* hold = m_shipOwner->getShipHold();
        // Without a hold no squadron is made: the trace is written, the completion event carries
        // null and the job is still used up.
        Squadron* made = hold != nullptr ? hold->createSquadron(type->entNameToBuild.c_str(), 0) : nullptr;
        if (hold == nullptr)
            dbTracefAux("Build queue: the builder has no hold for %s; nothing was made", type->entNameToBuild.c_str());
        Publish(GameEvent_BuildUnitComplete(player, m_shipOwner, made));
        // The local player sees where its new ship came from (display only).
        const auto ping = SimHooks::session().ownerPing;
        // Only when the builder's owner is the player currently shown; other players' completions
        // give no ping.
        if (ping != nullptr && player != nullptr && universe != nullptr && universe->getCurrentPlayer() == player) {
            const EntStatic* record = staticGet(EntType::Ship, type->entNameToBuild, false);
            ping(record != nullptr ? record->displayedName.c_str() : L"", "newShip", m_shipOwner);
        }
    }
    // The batch count keeps its size while jobs finish and resets with the last one. Three jobs
    // start at batch 3, remaining 3, then go to 3 and 2, 3 and 1, and finally 0 and 0. A cancelled
    // job lowers both counts instead.
    if (type->numShipsRemaining == 1)
        type->numShipsInBatch = 0;
    --type->numShipsRemaining;
    removeJob(job);
}

// Queries ----------------------------------------------------------------------------------------

BuildJobType* BuildQueue::getBuildableItemByName(uint32_t typeId) const
{
    for (BuildJobType* type : m_jobTypes) {
        if (type->typeIdToBuild == typeId)
            return type;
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

bool BuildQueue::hasCapacityFor(const BuildJobType* type) const
{
    // Types that do not use unit caps always have room; those that do have none while the ship has
    // no owner.
    if (!type->m_useUnitCaps)
        return true;
    const Player* player = owner();
    return player != nullptr && player->getUnitCapsLeftForShip(type->m_UCFamilyIndex, type->m_UCShipTypeIndex) > 0;
}

bool BuildQueue::UIJobTypesChangedSinceLastView()
{
    // Reading clears the flag, so one caller sees each change; a second reader would miss it.
    const bool changed = m_jobTypesChanged;
    m_jobTypesChanged = false;
    return changed;
}

void BuildQueue::UpdateUnitCapsForUI()
{
    for (UIBuildJob* ui : m_uiJobs) {
        // The flag is set on the job, not the entry. Previewed entries without a job are skipped.
        if (ui->m_job != nullptr && ui->m_job->m_jobTypeOwner != nullptr)
            ui->m_job->m_unitCapsReached = !hasCapacityFor(ui->m_job->m_jobTypeOwner);
    }
}

// Saving -----------------------------------------------------------------------------------------

bool BuildQueue::save(SaveGameData* data, SaveType type) { return SaveTable::save<kQueueRows>(data, "BuildQueue", this, type); }

bool BuildQueue::restore(SaveGameData* data) { return data->readChunks("BuildQueue", this, kQueueRows); }

void BuildQueue::postRestore()
{
    // The interface starts from the saved pause flags, then gets one new entry per job in master
    // list order. Entries from before the load are deleted first, and previews without a job are
    // not brought back.
    m_uiQueuePaused[0] = m_QueuePaused[0];
    m_uiQueuePaused[1] = m_QueuePaused[1];
    for (UIBuildJob* ui : m_uiJobs)
        delete ui;
    m_uiJobs.clear();
    for (BuildJob* job : m_jobsMasterList)
        m_uiJobs.push_back(new UIBuildJob(job));
    m_jobTypesChanged = true;
}
