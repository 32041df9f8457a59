// A legacy builder ship's build queue: the kinds of thing it can build now (its job types), the
// ordered jobs queued on it and, once a tick, payment for them. It works on one job of each kind
// (ship, subsystem) at a time; a ship job whose unit caps are used up pays nothing and the first
// payable job of its kind moves ahead of it. A finished ship job becomes one squadron in the
// builder's hold, a finished subsystem job a subsystem on the builder. Jobs cannot be paused one
// by one: the queue pauses a whole kind.
//
// Job ids come from the queue's counter when the executed order adds the job, so every peer numbers
// them alike; the sending peer's preview shows an entry at once, before the order travels, and
// the executed order takes it over.
//
// Ownership: the queue belongs to its builder and owns its job types, its jobs and the interface's
// entries. Game thread only; the interface's entries and pause flags never feed the simulation.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "Source/Engine/BuildJob.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/Saveable.h"
#include "Source/Mathlib/QV2_Fixed.h"

class HardPoint;
class Player;
class Ship;

// The interface's view of one job: its id (0 while only previewed), the job once it exists and its
// type. It never owns the job.
class UIBuildJob {
public:
    explicit UIBuildJob(BuildJob* job)
        : m_id(job != nullptr ? job->m_id : 0u), m_job(job), m_type(job != nullptr ? job->m_jobTypeOwner : nullptr)
    {
    }
    UIBuildJob(BuildJobType* type, uint32_t id) : m_id(id), m_type(type) {}

    uint32_t m_id;
    BuildJob* m_job = nullptr;
    BuildJobType* m_type;
};

class BuildQueue : public SaveObject {
public:
    enum BuildType : int32_t { Ships = 0, SubSystems = 1 };

    explicit BuildQueue(Ship* ship);
    explicit BuildQueue(SaveGameData* data);
    ~BuildQueue() override;
    BuildQueue(const BuildQueue&) = delete;
    BuildQueue& operator=(const BuildQueue&) = delete;

    Ship* getShip() const { return m_shipOwner; }

    // One tick of dt seconds.
    void update(float dt);
    // Drops the job types whose items are no longer available to the builder (their jobs cancelled
    // with refunds) and adds types for the owner's items the builder's build families now allow.
    void UpdateWhatJobsCanBeDone();
    // For each kind: whether its first job can be paid for; when not, the first payable job of
    // the kind behind it moves to the front. The unit-caps event goes out when a kind becomes
    // blocked.
    void UpdateQueueForUnitCaps();
    // The jobs' unit-caps flags for the interface.
    void UpdateUnitCapsForUI();
    // Whether anything the interface shows changed since the last call; clears it.
    bool UIJobTypesChangedSinceLastView();

    // Types restricted on this builder are never offered (and dropped, their jobs cancelled, at
    // the next availability update).
    void restrictBuildableItem(uint32_t typeId);
    void unRestrictBuildableItem(uint32_t typeId);

    // --- what the orders call ---------------------------------------------------------------
    // Adds one job of the type; a preview adds only the interface's entry, before the order
    // travels. False when the builder is gone or cannot build the type now.
    bool addJobToBuildQueue(uint32_t typeId, bool fromScript, bool preview, bool replacesTarget);
    uint32_t getPreviewedJobs() const { return m_previewedJobs; }
    // Cancels the job with that id, refunding the tuned share of what it paid; a preview drops
    // only the interface's entry.
    void cancelBuildJob(uint32_t jobId, bool preview);
    // Moves the job with that id to the front; a preview moves only the interface's entry.
    void moveJobToTop(uint32_t jobId, bool preview);
    // The executed pause order flips one kind (1-based: ships, subsystems; others ignored); the
    // send function flips the interface's copy at once.
    void toggleQueuePause(uint32_t buildType);
    void toggleUIQueuePause(uint32_t buildType);
    bool isQueuePaused(uint32_t buildType) const;
    bool isUIQueuePaused(uint32_t buildType) const;
    // The builder changed hands: every job is dropped, reported cancelled to the old owner, without
    // refund.
    void changePlayerOwner(Player* oldOwner);
    uint32_t getOwnerChanges() const { return m_ownerChanges; }

    // --- queries ----------------------------------------------------------------------------
    BuildJobType* getBuildableItemByName(uint32_t typeId) const;
    BuildJob* getBuildJob(uint32_t id) const;
    const std::vector<BuildJobType*>& getJobTypes() const { return m_jobTypes; }
    const std::list<BuildJob*>& getJobs() const { return m_jobsMasterList; }
    const std::list<UIBuildJob*>& getUIJobs() const { return m_uiJobs; }

    // Under "BuildQueue": the builder, job types, jobs, pause flags, the job counter, the
    // restricted types and whether each kind could build last tick.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    // The interface's pause flags and entries are made again from the saved ones.
    void postRestore() override;
    const char* saveToken() const override { return "BuildQueue"; }
    bool isDeterministic() const override { return true; }

    Ship* m_shipOwner = nullptr;
    std::vector<BuildJobType*> m_jobTypes;
    std::list<BuildJob*> m_jobsMasterList;
    bool m_QueuePaused[2] = {false, false};
    int32_t m_totalJobs = 0;
    std::list<uint32_t> m_restrictedList;
    bool m_couldBuildSomethingInLastFrame[2] = {true, true};

private:
    Player* owner() const;
    // The start of a tick: nothing (null) when the builder cannot build now; otherwise the
    // availability update, then the owner that pays (null when there is none).
    Player* beginTick();
    // Every job and interface entry goes, each job reported cancelled to `reportedTo`, unpaid.
    void dropEveryJob(Player* reportedTo);
    bool isRestrictedHere(uint32_t typeId) const;
    // The builder's free hardpoints, with those kept for queued subsystem jobs marked, and whether
    // a subsystem type fits on one not kept.
    void reserveHardPoints(std::vector<HardPoint*>& free, std::vector<bool>& reserved) const;
    static bool unreservedFits(const std::vector<HardPoint*>& free, const std::vector<bool>& reserved, uint32_t typeId);
    void addNewItemTypeToBuildQueue(BuildData* data);
    // The raw units a second that pay `cost` RUs over `time` seconds (one second when the time is
    // not positive, with a trace naming the item).
    static QV2_Fixed<10> costPerSecond(const BuildData* item, int32_t cost, int32_t time);
    void removeJobType(BuildJobType* type);
    void removeJob(BuildJob* job);
    void cancelJob(BuildJob* job);
    void completeJob(BuildJob* job);
    UIBuildJob* findUIJob(uint32_t id) const;
    bool hasCapacityFor(const BuildJobType* type) const;

    std::list<UIBuildJob*> m_uiJobs;
    bool m_uiQueuePaused[2] = {false, false};
    bool m_jobTypesChanged = true;
    // Interface and bookkeeping counts, never saved.
    uint32_t m_previewedJobs = 0;
    uint32_t m_ownerChanges = 0;
};
