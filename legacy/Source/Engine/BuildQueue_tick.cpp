// The legacy build queue's tick: one job of each kind paid at a time at the job type's fixed-point
// rate, ship jobs held back by used-up unit caps and overtaken by payable ones, a finished ship as
// one squadron in the builder's hold, and the job types made from build items with their price and
// rate.
#include "Source/Engine/BuildQueue.h"

#include <algorithm>
#include <cstdint>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Camera.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// A builder nearer than this to the camera tells the screen that it is building.
constexpr float kBuildingNoticeDistance = 700.0f;

using GameEvent_BuildUnitUnitCaps = GameEventBuildJob<GameEventKind::BuildUnitUnitCaps>;

void PublishTickEvent(const GameEventSys::Event& event)
{
    if (GameEventSys* bus = GameEventSys::Instance())
        bus->PublishEvent(event);
}

int32_t KindOfJob(const BuildJob* job)
{
    const BuildJobType* type = job->m_jobTypeOwner;
    return type != nullptr && type->m_pBuildData != nullptr ? type->m_pBuildData->m_TypeToBuild : -1;
}

// Whether the builder is near the camera: read through the view's hooks, for the display-only
// building notice; never part of the simulation's state.
bool NearTheCamera(const Ship* builder)
{
    const SimHooks::Camera& camera = SimHooks::camera();
    const vector3 offset = builder->getPosition() - camera.position(camera.orbitCamera());
    return offset.length() < kBuildingNoticeDistance;
}

}  // namespace

void BuildQueue::addNewItemTypeToBuildQueue(BuildData* data)
{
    if (data == nullptr || getBuildableItemByName(data->m_typeid) != nullptr)
        return;
    int32_t cost = 0;
    int32_t time = 0;
    bool useUnitCaps = false;
    int32_t family = 0;
    int32_t shipType = 0;
    if (data->m_TypeToBuild == BuildData::BuildSubSystem) {
        const auto* record = dynamic_cast<const SubSystemStatic*>(staticGet(EntType::SubSystem, data->m_ThingToBuild, false));
        if (record == nullptr)
            return;
        cost = record->costToBuild;
        time = record->timeToBuild;
    } else if (data->m_TypeToBuild == BuildData::BuildShip) {
        const auto* record = dynamic_cast<const ShipStatic*>(staticGet(EntType::Ship, data->m_ThingToBuild, false));
        if (record == nullptr)
            return;
        cost = record->buildCost;
        time = record->buildTime;
        useUnitCaps = true;
        family = record->GetUCFamilyIndex();
        shipType = record->GetUCShipTypeIndex();
    } else {
        return;
    }
    m_jobTypes.push_back(new BuildJobType(data, cost, costPerSecond(data, cost, time), useUnitCaps, family, shipType));
    m_jobTypesChanged = true;
}

void BuildQueue::update(float dt)
{
    Player* player = beginTick();
    if (player == nullptr)
        return;

    // A paused kind counts as busy: none of its jobs is paid.
    bool busy[2] = {m_QueuePaused[0], m_QueuePaused[1]};
    const int64_t step = static_cast<int64_t>(dt * 1024.0f);
    const int64_t speed = static_cast<int64_t>(m_shipOwner->getBuildSpeedMultiplier() * 1024.0f);

    // The walk runs over a copy: a finished job leaves the queue, and its events may reach scripts.
    const std::vector<BuildJob*> walk(m_jobsMasterList.begin(), m_jobsMasterList.end());
    for (BuildJob* job : walk) {
        if (std::find(m_jobsMasterList.begin(), m_jobsMasterList.end(), job) == m_jobsMasterList.end())
            continue;
        const int32_t kind = KindOfJob(job);
        if (kind < 0 || kind > 1 || busy[kind])
            continue;
        busy[kind] = true;
        BuildJobType* type = job->m_jobTypeOwner;
        if (hasCapacityFor(type)) {
            int64_t pay = (step * type->costPerSecond.Raw()) >> 10;
            pay = (pay * speed) >> 10;
            pay = std::min<int64_t>(pay, job->m_costLeft.Raw());
            // An account at or below zero pays nothing: paying its balance would refill it.
            const int64_t held = player->getNumResourceUnitsFixedPoint().Raw();
            pay = std::max<int64_t>(std::min<int64_t>(pay, held), 0);
            job->m_costLeft -= QV2_Fixed<10>::FromRaw(static_cast<int32_t>(pay));
            player->decreaseResourceUnits(QV2_Fixed<10>::FromRaw(static_cast<int32_t>(pay)));
        }
        if (job->m_costLeft.Raw() > 0) {
            if (type->numShipsRemaining > 0 && NearTheCamera(m_shipOwner))
                PublishTickEvent(NDGameEvent_BuildingUnit(player, m_shipOwner));
            continue;
        }
        completeJob(job);
    }
    UpdateQueueForUnitCaps();
    UpdateUnitCapsForUI();
}

void BuildQueue::UpdateQueueForUnitCaps()
{
    for (int32_t kind = 0; kind < 2; ++kind) {
        auto first = std::find_if(m_jobsMasterList.begin(), m_jobsMasterList.end(),
                                  [&](const BuildJob* job) { return KindOfJob(job) == kind; });
        bool canBuild = first == m_jobsMasterList.end() || hasCapacityFor((*first)->m_jobTypeOwner);
        if (!canBuild) {
            const auto payable = std::find_if(first, m_jobsMasterList.end(), [&](const BuildJob* job) {
                return KindOfJob(job) == kind && hasCapacityFor(job->m_jobTypeOwner);
            });
            if (payable != m_jobsMasterList.end()) {
                BuildJob* moved = *payable;
                m_jobsMasterList.erase(payable);
                m_jobsMasterList.push_front(moved);
                const auto entry = std::find_if(m_uiJobs.begin(), m_uiJobs.end(),
                                                [&](const UIBuildJob* ui) { return ui->m_job == moved; });
                if (entry != m_uiJobs.end()) {
                    UIBuildJob* ui = *entry;
                    m_uiJobs.erase(entry);
                    m_uiJobs.push_front(ui);
                }
                m_jobTypesChanged = true;
            }
        }
        if (canBuild != m_couldBuildSomethingInLastFrame[kind]) {
            m_couldBuildSomethingInLastFrame[kind] = canBuild;
            if (!canBuild && !m_jobsMasterList.empty()) {
                const BuildJobType* front = m_jobsMasterList.front()->m_jobTypeOwner;
                PublishTickEvent(GameEvent_BuildUnitUnitCaps(owner(), front != nullptr ? front->m_pBuildData : nullptr,
                                                             m_shipOwner));
            }
        }
    }
}

void BuildQueue::completeJob(BuildJob* job)
{
    BuildJobType* type = job->m_jobTypeOwner;
    BuildData* item = type->m_pBuildData;
    Player* player = owner();
    if (KindOfJob(job) == BuildData::BuildSubSystem) {
        if (item != nullptr && item->m_subSystemTypeId != 0) {
            SubSystem* built = m_shipOwner->buildSubSystem(type->typeIdToBuild);
            PublishTickEvent(GameEvent_BuildSubSystemComplete(player, m_shipOwner, built));
        }
    } else {
        ShipHold* hold = m_shipOwner->getShipHold();
        Squadron* made = hold != nullptr ? hold->createSquadron(type->entNameToBuild.c_str(), 0) : nullptr;
        if (hold == nullptr)
            dbTracefAux("Build queue: the builder has no hold for %s; nothing was made", type->entNameToBuild.c_str());
        PublishTickEvent(GameEvent_BuildUnitComplete(player, m_shipOwner, made));
        // The local player sees where its new ship came from (display only).
        const auto ping = SimHooks::session().ownerPing;
        if (ping != nullptr && player != nullptr && universe != nullptr && universe->getCurrentPlayer() == player) {
            const EntStatic* record = staticGet(EntType::Ship, type->entNameToBuild, false);
            ping(record != nullptr ? record->displayedName.c_str() : L"", "newShip", m_shipOwner);
        }
    }
    if (type->numShipsRemaining == 1)
        type->numShipsInBatch = 0;
    --type->numShipsRemaining;
    removeJob(job);
}

