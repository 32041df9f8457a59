#include "Source/Engine/BuildQueue.h"

#include <algorithm>
#include <cstdint>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/BuildManager.h"
#include "Source/Engine/BuildQueueLists.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Camera.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// A builder nearer than this to the camera tells the screen that it is building.
constexpr float kBuildingNoticeDistance = 700.0f;

// Job types to drop, reused between availability updates.
std::vector<BuildJobType*> s_removals;

void Publish(const GameEventSys::Event& event)
{
    if (GameEventSys* bus = GameEventSys::Instance())
        bus->PublishEvent(event);
}

int32_t KindOf(const BuildJobType* type)
{
    return type->buildData != nullptr ? type->buildData->m_TypeToBuild : -1;
}

uint32_t ThingOf(const BuildJobType* type) { return type->buildData != nullptr ? type->buildData->m_thingId : 0; }

bool FitsOn(const HardPoint* hardPoint, uint32_t thingId)
{
    return hardPoint->getStatic() != nullptr && hardPoint->getStatic()->doesSubSystemFit(thingId);
}

// The supply left for one more ship of the job's item; the largest float for items that use no
// supply.
float SupplyLeft(const Player* owner, const BuildJobType* type)
{
    if (!type->useUnitCaps || owner == nullptr || type->buildData == nullptr)
        return 3.4028235e38f;
    return owner->getUnitCapsLeftForShip(type->buildData->m_static);
}

constexpr SaveData kJobRows[] = {
    SaveRow::Plain("m_costLeft", QV_SAVE_OFFSET(BuildJob, m_costLeft), 4, 1, SDF_Determ),
    SaveRow::Pointer<BuildJobType>("m_jobTypeOwner", QV_SAVE_OFFSET(BuildJob, m_jobTypeOwner), 1, SDF_Determ),
    SaveRow::Plain("m_id", QV_SAVE_OFFSET(BuildJob, m_id), 4, 1, SDF_Determ),
    SaveRow::Plain("m_unitCapsReached", QV_SAVE_OFFSET(BuildJob, m_unitCapsReached), 1, 1, SDF_Determ),
    SaveRow::Plain("m_paused", QV_SAVE_OFFSET(BuildJob, m_paused), 1, 1, SDF_Determ),
    SaveRow::Plain("m_uipaused", QV_SAVE_OFFSET(BuildJob, m_uipaused), 1, 1, SDF_Determ),
};

constexpr SaveData kQueueRows[] = {
    SaveRow::Custom("m_restrictedList", QV_SAVE_OFFSET(BuildQueue, m_restrictedList), &BuildQueueLists::SaveIds, &BuildQueueLists::LoadIds,
                    SDF_Determ),
    SaveRow::Pointers<std::vector<BuildJobType*>>("m_jobTypes", QV_SAVE_OFFSET(BuildQueue, m_jobTypes), SDT_VectorPtrs,
                                                  SDF_Determ),
    SaveRow::Pointers<std::list<BuildJob*>>("m_jobsMasterList", QV_SAVE_OFFSET(BuildQueue, m_jobsMasterList),
                                            SDT_ListPtrs, SDF_Determ),
    SaveRow::Pointer<Ship>("m_shipOwner", QV_SAVE_OFFSET(BuildQueue, m_shipOwner), 1, SDF_Determ),
    SaveRow::Plain("m_QueuePaused", QV_SAVE_OFFSET(BuildQueue, m_QueuePaused), 1, 2, SDF_Determ),
    // Every peer numbers jobs alike, so the counter is part of the shared state.
    SaveRow::Plain("m_totalJobs", QV_SAVE_OFFSET(BuildQueue, m_totalJobs), 4, 1, SDF_Determ),
    SaveRow::Plain("m_couldBuildSomethingInLastFrame", QV_SAVE_OFFSET(BuildQueue, m_couldBuildSomethingInLastFrame), 1,
                   2, SDF_None),
};

}  // namespace

// BuildQueueStatic ----------------------------------------------------------------------------

void BuildQueueStatic::addBuildableFamily(const char* name)
{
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
    const int64_t cost = type != nullptr ? int64_t(type->originalCost) * 1024 : 0;
    m_costLeft = QV2_Fixed<10>::FromRaw(static_cast<int32_t>(std::clamp<int64_t>(cost, INT32_MIN, INT32_MAX)));
}

BuildJob::BuildJob(SaveGameData*) : SaveObject(true) {}

bool BuildJob::save(SaveGameData* data, SaveType type) { return SaveTable::save<kJobRows>(data, "BuildJob", this, type); }

bool BuildJob::restore(SaveGameData* data) { return data->readChunks("BuildJob", this, kJobRows); }

UIBuildJob::UIBuildJob(BuildJob* job)
    : m_id(job != nullptr ? job->m_id : 0u), m_job(job), m_type(job != nullptr ? job->m_jobTypeOwner : nullptr)
{
}

BuildJob* UIBuildJob::initialiseJob()
{
    m_job = new BuildJob(m_type, m_id);
    return m_job;
}

int32_t UIBuildJob::getCostLeft() const
{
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
    m_QueuePaused[0] = m_QueuePaused[1] = false;
    m_uiQueuePaused[0] = m_uiQueuePaused[1] = false;
    m_totalJobs = 0;
    m_couldBuildSomethingInLastFrame[0] = m_couldBuildSomethingInLastFrame[1] = true;
    m_jobTypesChanged = true;
}

BuildQueue::~BuildQueue()
{
    Player* player = owner();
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

Player* BuildQueue::owner() const { return m_shipOwner != nullptr ? m_shipOwner->getPlayerOwner() : nullptr; }

// stand-in: none
void BuildQueue::changePlayerOwner(Player* player)
{
    StandIn::record("BuildQueue::changePlayerOwner");
    for (UIBuildJob* ui : m_uiJobs)
        delete ui;
    m_uiJobs.clear();
    m_predictedIds.clear();
    for (BuildJob* job : m_jobsMasterList) {
        BuildJobType* type = job->m_jobTypeOwner;
        if (type != nullptr) {
            --type->numShipsInBatch;
            --type->numShipsRemaining;
        }
        Publish(GameEvent_BuildUnitCancel(player, type != nullptr ? type->buildData : nullptr, m_shipOwner));
        delete job;
    }
    m_jobsMasterList.clear();
    m_jobTypesChanged = true;
}

// Availability ------------------------------------------------------------------------------

bool BuildQueue::isRestrictedHere(uint32_t thingId) const
{
    return std::find(m_restrictedList.begin(), m_restrictedList.end(), thingId) != m_restrictedList.end();
}

void BuildQueue::reserveHardPoints(std::vector<HardPoint*>& free, std::vector<bool>& reserved) const
{
    free.clear();
    if (m_shipOwner != nullptr)
        m_shipOwner->getFreeHardpoints(free);
    reserved.assign(free.size(), false);
    for (const BuildJob* job : m_jobsMasterList) {
        const BuildJobType* type = job->m_jobTypeOwner;
        if (type == nullptr || KindOf(type) != BuildData::BuildSubSystem)
            continue;
        for (size_t i = 0; i < free.size(); ++i) {
            if (!reserved[i] && FitsOn(free[i], ThingOf(type))) {
                reserved[i] = true;
                break;
            }
        }
    }
}

bool BuildQueue::unreservedFits(const std::vector<HardPoint*>& free, const std::vector<bool>& reserved, uint32_t thingId)
{
    for (size_t i = 0; i < free.size(); ++i) {
        if (!reserved[i] && FitsOn(free[i], thingId))
            return true;
    }
    return false;
}

void BuildQueue::UpdateWhatJobsCanBeDone()
{
    Player* player = owner();
    if (player == nullptr || m_shipOwner == nullptr)
        return;
    BuildManager& manager = player->m_BuildManager;

    s_removals.clear();
    for (BuildJobType* type : m_jobTypes) {
        BuildData* item = type->buildData;
        if (item == nullptr || !item->allDependenciesMet(m_shipOwner) || !manager.canBuild(item) ||
            isRestrictedHere(item->m_thingId))
            s_removals.push_back(type);
    }
    // Removing publishes cancel events whose listeners may update other queues: work on a copy.
    if (!s_removals.empty()) {
        const std::vector<BuildJobType*> dropped = s_removals;
        for (BuildJobType* type : dropped)
            removeJobType(type);
    }

    std::vector<HardPoint*> free;
    std::vector<bool> reserved;
    reserveHardPoints(free, reserved);

    s_removals.clear();
    for (BuildJobType* type : m_jobTypes) {
        if (KindOf(type) == BuildData::BuildSubSystem && type->numShipsRemaining == 0 &&
            !unreservedFits(free, reserved, ThingOf(type)))
            s_removals.push_back(type);
    }
    if (!s_removals.empty()) {
        const std::vector<BuildJobType*> unfit = s_removals;
        for (BuildJobType* type : unfit)
            removeJobType(type);
    }

    const ShipStatic* builderType = m_shipOwner->getShipStatic();
    const BuildQueueStatic* families = builderType != nullptr ? builderType->buildData.get() : nullptr;
    std::vector<uint32_t> added;
    for (BuildData* item : manager.getBuildItems()) {
        if (getBuildableItemByName(item->m_thingId) != nullptr || families == nullptr ||
            !families->canBuildFamily(item->m_buildFamilyIndex) || isRestrictedHere(item->m_thingId))
            continue;
        if (item->m_TypeToBuild == BuildData::BuildSubSystem && !unreservedFits(free, reserved, item->m_thingId))
            continue;
        if (!item->allDependenciesMet(m_shipOwner))
            continue;
        const size_t before = m_jobTypes.size();
        addNewItemTypeToBuildQueue(item);
        if (m_jobTypes.size() != before)
            added.push_back(item->m_thingId);
    }
    if (!added.empty())
        Publish(GameEvent_BuildAvailable(player, 1, added, m_shipOwner));
}

void BuildQueue::addNewItemTypeToBuildQueue(BuildData* item)
{
    if (item == nullptr || getBuildableItemByName(item->m_thingId) != nullptr || item->m_static == nullptr)
        return;
    int32_t cost = 0;
    int32_t time = 0;
    bool useUnitCaps = false;
    if (item->m_TypeToBuild == BuildData::BuildShip) {
        const auto* ship = dynamic_cast<const ShipStatic*>(item->m_static);
        if (ship == nullptr)
            return;
        cost = ship->buildCost;
        time = ship->buildTime;
        useUnitCaps = true;
    } else if (item->m_TypeToBuild == BuildData::BuildSubSystem) {
        const auto* subSystem = dynamic_cast<const SubSystemStatic*>(item->m_static);
        if (subSystem == nullptr)
            return;
        cost = subSystem->costToBuild;
        time = subSystem->timeToBuild;
    } else {
        return;
    }
    // A build time of zero or less would divide by zero: such an item is paid over one second.
    if (time <= 0) {
        dbTracefAux("Build queue: %s has a build time of %d, built over one second", item->m_ThingToBuild.c_str(), time);
        time = 1;
    }
    const int64_t perSecond = (int64_t(cost) * 1024) / time;
    const int32_t clamped = static_cast<int32_t>(std::clamp<int64_t>(perSecond, INT32_MIN, INT32_MAX));
    m_jobTypes.push_back(new BuildJobType(item, cost, QV2_Fixed<10>::FromRaw(clamped), useUnitCaps));
    m_jobTypesChanged = true;
}

void BuildQueue::removeJobType(BuildJobType* type)
{
    const auto at = std::find(m_jobTypes.begin(), m_jobTypes.end(), type);
    if (at == m_jobTypes.end())
        return;
    std::vector<BuildJob*> jobs;
    for (BuildJob* job : m_jobsMasterList) {
        if (job->m_jobTypeOwner == type)
            jobs.push_back(job);
    }
    for (BuildJob* job : jobs)
        cancelQueuedJob(job, true);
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
    ++type->numShipsRemaining;
    ++type->numShipsInBatch;
    Publish(GameEvent_BuildUnitStart(owner(), type->buildData, m_shipOwner));
}

UIBuildJob* BuildQueue::findUIJob(uint32_t id) const
{
    for (UIBuildJob* ui : m_uiJobs) {
        if (ui->m_id == id)
            return ui;
    }
    return nullptr;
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
    if (predicted) {
        if (type != nullptr && KindOf(type) == BuildData::BuildSubSystem) {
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
        if (type != nullptr) {
            involved = new UIBuildJob(type, id);
            m_uiJobs.push_back(involved);
            m_predictedIds.push_back(id);
        } else if (!noCountOnFail) {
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
    while (added < count && addJobToBuildQueue(thingId, false, true, nullptr, noCountOnFail))
        ++added;
    return added;
}

void BuildQueue::cancelQueuedJob(BuildJob* job, bool refund)
{
    BuildJobType* type = job->m_jobTypeOwner;
    Player* player = owner();
    if (type != nullptr) {
        --type->numShipsInBatch;
        --type->numShipsRemaining;
    }
    if (refund && type != nullptr && player != nullptr) {
        const float ratio = ITweak::i() != nullptr ? ITweak::i()->BuildData.buildCancelRefundRatio : 0.0f;
        const int64_t r = static_cast<int64_t>(ratio * 1024.0f);
        const int64_t paid = int64_t(type->originalCost) * 1024 - job->m_costLeft.Raw();
        const int64_t amount = (paid * r) >> 10;
        player->increaseResourceUnits(QV2_Fixed<10>::FromRaw(static_cast<int32_t>(amount)), 0);
    }
    Publish(GameEvent_BuildUnitCancel(player, type != nullptr ? type->buildData : nullptr, m_shipOwner));
    deleteUIJobs(job->m_id);
    m_jobsMasterList.remove(job);
    delete job;
    m_jobTypesChanged = true;
}

bool BuildQueue::cancelBuildJob(uint32_t id, bool interfaceOnly)
{
    deleteUIJobs(id);
    m_jobTypesChanged = true;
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
        [](const UIBuildJob* ui) { return ui->m_type != nullptr ? ThingOf(ui->m_type) : 0u; });
    if (!interfaceOnly) {
        moved = BuildQueueLists::MoveToTop(
            m_jobsMasterList, id, [](const BuildJob* job) { return job->m_id; },
            [](const BuildJob* job) { return job->m_jobTypeOwner != nullptr ? ThingOf(job->m_jobTypeOwner) : 0u; });
    }
    return moved;
}

void BuildQueue::toggleQueueJobPause(int32_t id)
{
    for (BuildJob* job : m_jobsMasterList) {
        if (job->m_id == static_cast<uint32_t>(id))
            job->m_paused = !job->m_paused;
    }
    m_jobTypesChanged = true;
}

void BuildQueue::toggleQueuePause(uint32_t buildType)
{
    if (buildType < 2)
        m_QueuePaused[buildType] = !m_QueuePaused[buildType];
}

void BuildQueue::toggleUIQueuePause(uint32_t buildType)
{
    if (buildType < 2)
        m_uiQueuePaused[buildType] = !m_uiQueuePaused[buildType];
}

void BuildQueue::setQueuePaused(bool paused)
{
    m_QueuePaused[0] = m_QueuePaused[1] = paused;
}

void BuildQueue::restrictBuildableItem(uint32_t thingId)
{
    if (!isRestrictedHere(thingId))
        m_restrictedList.push_back(thingId);
}

void BuildQueue::unRestrictBuildableItem(uint32_t thingId) { m_restrictedList.remove(thingId); }

bool BuildQueue::instantlyBuildSubSystem(uint32_t subSystemTypeId)
{
    std::vector<HardPoint*> free;
    std::vector<bool> reserved;
    reserveHardPoints(free, reserved);
    for (size_t i = 0; i < free.size(); ++i) {
        if (!reserved[i] && FitsOn(free[i], subSystemTypeId))
            return free[i]->createSubSystem(subSystemTypeId) != nullptr;
    }
    return false;
}

// The tick ------------------------------------------------------------------------------------

bool BuildQueue::hasEarlierJobOfType(const BuildJob* job) const
{
    for (const BuildJob* earlier : m_jobsMasterList) {
        if (earlier == job)
            return false;
        if (earlier->m_jobTypeOwner == job->m_jobTypeOwner)
            return true;
    }
    return false;
}

// stand-in: none
void BuildQueue::update(float dt)
{
    StandIn::record("BuildQueue::update");
    if (m_shipOwner == nullptr || !m_shipOwner->allowPassiveActions() || !m_shipOwner->isCurrentlyAble(AB_Builder))
        return;
    UpdateWhatJobsCanBeDone();
    Player* player = owner();
    if (player == nullptr)
        return;

    const ShipStatic* builderType = m_shipOwner->getShipStatic();
    int32_t slots[2] = {0, 0};
    for (int kind = 0; kind < 2; ++kind)
        slots[kind] = m_QueuePaused[kind] || builderType == nullptr ? 0 : builderType->concurrentBuildLimits[kind];
    const int64_t d = static_cast<int64_t>(dt * 1024.0f);
    const int64_t speed = static_cast<int64_t>(m_shipOwner->getBuildSpeedMultiplier() * 1024.0f);

    // The walk runs over a copy: a completed job leaves the queue, and the events it publishes may
    // reach scripts.
    const std::vector<BuildJob*> walk(m_jobsMasterList.begin(), m_jobsMasterList.end());
    const BuildJobType* lastHandled = nullptr;
    for (BuildJob* job : walk) {
        if (std::find(m_jobsMasterList.begin(), m_jobsMasterList.end(), job) == m_jobsMasterList.end())
            continue;
        BuildJobType* type = job->m_jobTypeOwner;
        if (type == nullptr)
            continue;
        const int32_t kind = KindOf(type);
        if (job->m_paused || hasEarlierJobOfType(job) || type == lastHandled || kind < 0 || kind > 1 ||
            slots[kind] <= 0)
            continue;
        lastHandled = type;
        if (SupplyLeft(player, type) > 0.0f) {
            --slots[kind];
            int64_t amount = (d * type->costPerSecond.Raw()) >> 10;
            amount = (amount * speed) >> 10;
            amount = std::min<int64_t>(amount, job->m_costLeft.Raw());
            const int64_t held = player->getNumResourceUnitsFixedPoint().Raw();
            if (held < amount) {
                // An account at or below zero pays nothing: paying its negative balance would
                // refill it at the job's expense.
                amount = std::max<int64_t>(held, 0);
                Publish(GameEvent_BuildUnitNoRUS(player, type->buildData, m_shipOwner));
            }
            job->m_costLeft -= QV2_Fixed<10>::FromRaw(static_cast<int32_t>(amount));
            player->decreaseResourceUnits(QV2_Fixed<10>::FromRaw(static_cast<int32_t>(amount)));
        }
        if (job->m_costLeft.Raw() <= 0) {
            completeJob(job);
        } else if (type->numShipsRemaining > 0) {
            const SimHooks::Camera& camera = SimHooks::camera();
            const vector3 offset = m_shipOwner->getPosition() - camera.position(camera.orbitCamera());
            if (offset.length() < kBuildingNoticeDistance)
                Publish(NDGameEvent_BuildingUnit(player, m_shipOwner));
        }
    }
    UpdateUnitCapsForUI();
}

void BuildQueue::completeJob(BuildJob* job)
{
    BuildJobType* type = job->m_jobTypeOwner;
    BuildData* item = type->buildData;
    Player* player = owner();
    if (KindOf(type) == BuildData::BuildSubSystem) {
        if (item->m_static != nullptr) {
            SubSystem* built = m_shipOwner->buildSubSystem(item->m_thingId);
            Publish(GameEvent_BuildSubSystemComplete(player, m_shipOwner, built));
        }
    } else {
        SquadronList made;
        if (ShipHold* hold = m_shipOwner->getShipHold())
            hold->createBatchSquadron(item->m_ThingToBuild.c_str(), made, 0);
        else
            dbTracefAux("Build queue: the builder has no hold for %s; nothing was made", item->m_ThingToBuild.c_str());
        Publish(GameEvent_BuildUnitComplete(player, m_shipOwner, made.empty() ? nullptr : made[0]));
        // The local player sees where its new ship came from (display only).
        const GameSettings* settings = GameSettings::Instance();
        const auto ping = SimHooks::session().ownerPing;
        if (ping != nullptr && player != nullptr && settings != nullptr &&
            settings->GetLocalPlayerIndex() == player->m_playerIndex && item->m_static != nullptr)
            ping(item->m_static->displayedName.c_str(), "newShip", m_shipOwner);
    }
    --type->numShipsRemaining;
    if (type->numShipsRemaining <= 0)
        type->numShipsInBatch = 0;
    deleteUIJobs(job->m_id);
    m_jobsMasterList.remove(job);
    delete job;
    m_jobTypesChanged = true;
}

// Queries -----------------------------------------------------------------------------------------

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
        if (ThingOf(type) == thingId)
            return type;
    }
    return nullptr;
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
        if ((kind == BuildData::BuildShip && ships) || (kind == BuildData::BuildSubSystem && subSystems))
            return true;
    }
    return false;
}

bool BuildQueue::isBuilding(BuildType kind) const
{
    for (const BuildJob* job : m_jobsMasterList) {
        if (job->m_jobTypeOwner != nullptr && KindOf(job->m_jobTypeOwner) == kind)
            return true;
    }
    return false;
}

bool BuildQueue::UIJobTypesChangedSinceLastView()
{
    const bool changed = m_jobTypesChanged;
    m_jobTypesChanged = false;
    return changed;
}

void BuildQueue::UpdateUnitCapsForUI()
{
    const Player* player = owner();
    for (UIBuildJob* ui : m_uiJobs) {
        if (ui->m_job == nullptr || ui->m_job->m_jobTypeOwner == nullptr)
            continue;
        const BuildJobType* type = ui->m_job->m_jobTypeOwner;
        ui->m_job->m_unitCapsReached = type->useUnitCaps && SupplyLeft(player, type) <= 0.0f;
    }
}

// Saving ------------------------------------------------------------------------------------------

bool BuildQueue::save(SaveGameData* data, SaveType type) { return SaveTable::save<kQueueRows>(data, "BuildQueue", this, type); }

bool BuildQueue::restore(SaveGameData* data) { return data->readChunks("BuildQueue", this, kQueueRows); }

void BuildQueue::postRestore(SaveGameData*)
{
    for (UIBuildJob* ui : m_uiJobs)
        delete ui;
    m_uiJobs.clear();
    m_predictedIds.clear();
    for (BuildJob* job : m_jobsMasterList) {
        m_uiJobs.push_back(new UIBuildJob(job));
    }
    m_jobTypesChanged = true;
}
