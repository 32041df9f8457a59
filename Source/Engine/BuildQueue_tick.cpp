// The build queue's tick: payment for the first job of each item while its kind has slots, supply
// holding ship jobs back, completion into the builder's hold or onto its hardpoints, and the job
// types made from build items with their price and rate.
#include "Source/Engine/BuildQueue.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Source/Engine/BuildQueueItems.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Camera.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/gameSettings.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// A builder nearer than this to the camera tells the screen that it is building.
constexpr float kBuildingNoticeDistance = 700.0f;

void PublishTickEvent(const GameEventSys::Event& event)
{
    if (GameEventSys* bus = GameEventSys::Instance())
        bus->PublishEvent(event);
}

int32_t KindOfType(const BuildJobType* type)
{
    // The -1 for a type without build data makes update pass over its jobs before the kind is used
    // as an array index.
    return type->buildData != nullptr ? type->buildData->m_TypeToBuild : -1;
}

}  // namespace

void BuildQueue::addNewItemTypeToBuildQueue(BuildData* item)
{
    // An item gets at most one job type, so adding it again changes nothing.
    if (item == nullptr || getBuildableItemByName(item->m_thingId) != nullptr || item->m_static == nullptr)
        return;
    int32_t cost = 0;
    int32_t time = 0;
    bool useUnitCaps = false;
    if (item->m_TypeToBuild == BuildData::BuildShip) {
        // The cast checks that the static data fits the declared kind. On a mismatch the item is
        // left out instead of being given a price of 0.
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
    // The queue owns the new type until removeJobType or the destructor deletes it.
    m_jobTypes.push_back(new BuildJobType(item, cost, costPerSecond(item, cost, time), useUnitCaps));
    m_jobTypesChanged = true;
}

bool BuildQueue::hasEarlierJobOfType(const BuildJob* job) const
{
    // The walk stops at the job itself, so only jobs ahead of it count. Jobs of one item are
    // therefore built one after another, while different items can advance in the same tick.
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
    Player* player = beginTick();
    if (player == nullptr)
        return;

    const ShipStatic* builderType = m_shipOwner->getShipStatic();
    int32_t slots[2] = {0, 0};
    // The slots are refilled each tick and say how many items of a kind may be paid for in it. A
    // paused kind or a builder without static data gets 0.
    for (int kind = 0; kind < 2; ++kind)
        slots[kind] = m_QueuePaused[kind] || builderType == nullptr ? 0 : builderType->concurrentBuildLimits[kind];
    // Time and speed become whole 1/1024 units and the rest is cut off: a dt of 0.1 gives 102.
    const int64_t d = static_cast<int64_t>(dt * 1024.0f);
    const int64_t speed = static_cast<int64_t>(m_shipOwner->getBuildSpeedMultiplier() * 1024.0f);

    // The walk runs over a copy: a completed job leaves the queue, and the events it publishes may
    // reach scripts.
    const std::vector<BuildJob*> walk(m_jobsMasterList.begin(), m_jobsMasterList.end());
    const BuildJobType* lastHandled = nullptr;
    for (BuildJob* job : walk) {
        // An earlier step of this walk may have deleted the job, so its pointer is only compared
        // until it is found in the queue again.
        if (std::find(m_jobsMasterList.begin(), m_jobsMasterList.end(), job) == m_jobsMasterList.end())
            continue;
        BuildJobType* type = job->m_jobTypeOwner;
        if (type == nullptr)
            continue;
        const int32_t kind = KindOfType(type);
        // The range checks on kind must stay ahead of slots[kind], which has two elements. The
        // lastHandled test keeps the next job of an item from being paid in the tick that
        // completed the one before it.
        if (job->m_paused || hasEarlierJobOfType(job) || type == lastHandled || kind < 0 || kind > 1 ||
            slots[kind] <= 0)
            continue;
        lastHandled = type;
        if (BuildQueueItems::SupplyLeft(player, type) > 0.0f) {
            // A job held back by supply does not use up a slot, so a later job of the same kind
            // can have it.
            --slots[kind];
            // At 20 units a second, d of 102 and speed 1536 (1.5 times), this gives 102 * 20480 >>
            // 10 = 2040, then 2040 * 1536 >> 10 = 3060 raw, almost 3 units. The cap below keeps
            // the last payment from exceeding what is left.
            int64_t amount = (d * type->costPerSecond.Raw()) >> 10;
            amount = (amount * speed) >> 10;
            amount = std::min<int64_t>(amount, job->m_costLeft.Raw());
            const int64_t held = player->getNumResourceUnitsFixedPoint().Raw();
            if (held < amount) {
                // An account at or below zero pays nothing: paying its negative balance would
                // refill it at the job's expense.
                amount = std::max<int64_t>(held, 0);
                PublishTickEvent(GameEvent_BuildUnitNoRUS(player, type->buildData, m_shipOwner));
            }
            // The same amount leaves the job and the account, so progress is exactly what has been
            // paid. A short account slows a job down but does not cancel it.
            job->m_costLeft -= QV2_Fixed<10>::FromRaw(static_cast<int32_t>(amount));
            player->decreaseResourceUnits(QV2_Fixed<10>::FromRaw(static_cast<int32_t>(amount)));
        }
        // This stands outside the supply test, so a job with nothing left to pay completes even
        // when supply has run out. completeJob deletes the job, which must not be touched
        // afterwards.
        if (job->m_costLeft.Raw() <= 0) {
            completeJob(job);
        } else if (type->numShipsRemaining > 0) {
            const SimHooks::Camera& camera = SimHooks::camera();
            const vector3 offset = m_shipOwner->getPosition() - camera.position(camera.orbitCamera());
            if (offset.length() < kBuildingNoticeDistance)
                PublishTickEvent(NDGameEvent_BuildingUnit(player, m_shipOwner));
        }
    }
    UpdateUnitCapsForUI();
}

void BuildQueue::completeJob(BuildJob* job)
{
    // Type, item and player are read up front. The type outlives the job, and its counters are
    // still needed after the events.
    BuildJobType* type = job->m_jobTypeOwner;
    BuildData* item = type->buildData;
    Player* player = owner();
    if (KindOfType(type) == BuildData::BuildSubSystem) {
        if (item->m_static != nullptr) {
            SubSystem* built = m_shipOwner->buildSubSystem(item->m_thingId);
            PublishTickEvent(GameEvent_BuildSubSystemComplete(player, m_shipOwner, built));
        }
    } else {
        SquadronList made;
        if (ShipHold* hold = m_shipOwner->getShipHold())
            hold->createBatchSquadron(item->m_ThingToBuild.c_str(), made, 0);
        else
            dbTracefAux("Build queue: the builder has no hold for %s; nothing was made", item->m_ThingToBuild.c_str());
        // The completion event is sent even when nothing was made, with a null squadron, and the
        // job still leaves the queue.
        PublishTickEvent(GameEvent_BuildUnitComplete(player, m_shipOwner, made.empty() ? nullptr : made[0]));
        // The local player sees where its new ship came from (display only).
        const GameSettings* settings = GameSettings::Instance();
        const auto ping = SimHooks::session().ownerPing;
        if (ping != nullptr && player != nullptr && settings != nullptr &&
            settings->GetLocalPlayerIndex() == player->m_playerIndex && item->m_static != nullptr)
            ping(item->m_static->displayedName.c_str(), "newShip", m_shipOwner);
    }
    // The batch size stays until the last job is done: a batch of 3 remains 3 while 2 and then 1
    // are left, and then returns to 0 so that the next order starts a new count.
    --type->numShipsRemaining;
    if (type->numShipsRemaining <= 0)
        type->numShipsInBatch = 0;
    deleteUIJobs(job->m_id);
    m_jobsMasterList.remove(job);
    delete job;
    m_jobTypesChanged = true;
}
