// A ship's build queue. Stand-in: the calls the ship makes; the players issue completes it in place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/StandIn.h"

class Player;
class Ship;
class UIBuildJob;

// The build record of a ship type that can build: the families it builds and those its build menu
// shows, by name.
// stand-in: qv_players
class BuildQueueStatic {
public:
    virtual ~BuildQueueStatic() = default;
    void addBuildableFamily(const std::string& name) { m_buildableFamilies.push_back(name); }
    void addBuildableDisplayFamily(const std::string& name) { m_displayFamilies.push_back(name); }
    std::vector<std::string> m_buildableFamilies;
    std::vector<std::string> m_displayFamilies;
};

// stand-in: qv_players
class BuildQueue {
public:
    explicit BuildQueue(Ship* ship) : m_ship(ship) { StandIn::record("BuildQueue::BuildQueue"); }
    virtual ~BuildQueue() = default;
    void update(float dt) { StandIn::record("BuildQueue::update"); }
    // Cancels every queued job and reports them to the previous owner.
    void changePlayerOwner(Player*) { StandIn::record("BuildQueue::changePlayerOwner"); }
    // Fits a subsystem of the type at once, unpaid, on the first free hardpoint of the ship that
    // takes it; false when none does. (The queue holds no jobs yet, so no hardpoint is kept for
    // one.)
    bool instantlyBuildSubSystem(uint32_t subSystemId);

    // The jobs the orders add, cancel, move and pause (stand-ins: recorded with the item or the job
    // id; a job is accepted unless a test's responder refuses it).
    // A job for the item; `predicted`: the sender's interface job, made at once. False when refused.
    bool addJobToBuildQueue(uint32_t thingId, bool, bool predicted, UIBuildJob**, bool)
    {
        StandIn::record(predicted ? "BuildQueue::addJobToBuildQueue(predicted)" : "BuildQueue::addJobToBuildQueue", thingId);
        return StandIn::answer("BuildQueue::addJobToBuildQueue", true);
    }
    // Cancels the first job of that item (with interfaceOnly, only the interface's jobs).
    bool cancelBuildJob(uint32_t id, bool interfaceOnly)
    {
        StandIn::record(interfaceOnly ? "BuildQueue::cancelBuildJob(interface)" : "BuildQueue::cancelBuildJob", id);
        return true;
    }
    bool moveJobToTop(uint32_t id, bool interfaceOnly)
    {
        StandIn::record(interfaceOnly ? "BuildQueue::moveJobToTop(interface)" : "BuildQueue::moveJobToTop", id);
        return true;
    }
    void toggleQueueJobPause(int32_t id) { StandIn::record("BuildQueue::toggleQueueJobPause", static_cast<uint32_t>(id)); }
    void ForceUpdateOfWhatJobsCanBeDone() { StandIn::record("BuildQueue::ForceUpdateOfWhatJobsCanBeDone"); }
    // The sender's prediction of up to `count` jobs; how many the queue took.
    uint32_t predictJobs(uint32_t thingId, uint32_t count, bool noCountOnFail)
    {
        uint32_t added = 0;
        while (added < count && addJobToBuildQueue(thingId, false, true, nullptr, noCountOnFail))
            ++added;
        return added;
    }
    // The executed order flips a kind's pause (0 ships, 1 subsystems), the sender the interface's
    // copy; other kinds are ignored.
    void toggleQueuePause(uint32_t buildType)
    {
        if (buildType < 2)
            m_QueuePaused[buildType] = !m_QueuePaused[buildType];
    }
    void toggleUIQueuePause(uint32_t buildType)
    {
        if (buildType < 2)
            m_uiQueuePaused[buildType] = !m_uiQueuePaused[buildType];
    }
    bool isQueuePaused(uint32_t buildType) const { return buildType < 2 && m_QueuePaused[buildType]; }
    bool isUIQueuePaused(uint32_t buildType) const { return buildType < 2 && m_uiQueuePaused[buildType]; }

    // Per kind, [0] ships and [1] subsystems: a paused kind gets no build slots; and the interface's
    // copy, which the sender flips at once for display.
    bool m_QueuePaused[2] = {false, false};
    bool m_uiQueuePaused[2] = {false, false};

private:
    Ship* m_ship;
};
