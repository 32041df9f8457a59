// A production ship's build queue: what the ship can build right now (its job types), the ordered
// jobs queued on it, and, once per simulation tick, payment for and completion of those jobs: a
// ship job ends with new ships in the builder's hold, a subsystem job with a subsystem on one of
// the builder's hardpoints. Costs are paid continuously in fixed-point resource units (1/1024 RU)
// from the owner's account while a job progresses; a cancelled job refunds a tuned share of what
// it paid.
//
// Job ids: every executed build order numbers its jobs from the queue's counter, so every peer
// numbers them alike. The sending peer predicts the ids of the jobs it asks for (the interface
// shows them at once, before the order executes) and the executed order consumes those
// predictions in order; a prediction only labels the interface's copy, never a queued job.
//
// Ownership: the queue belongs to its builder ship and owns its job types, its queued jobs and its
// interface jobs. Game thread only, inside the simulation tick or the execution of orders; the
// interface jobs, the interface pause flags and the predicted ids are the local interface's view
// and never feed the simulation.
#pragma once

#include <cstdint>
#include <deque>
#include <list>
#include <string>
#include <vector>

#include "Source/Engine/BuildJob.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/Saveable.h"
#include "Source/Mathlib/QV2_Fixed.h"

class HardPoint;
class Player;
class Ship;

// The build record of a ship type that can build: the build families it builds and the display
// families its build menu shows, as family indices (−1 for a name the family lists lack).
class BuildQueueStatic {
public:
    virtual ~BuildQueueStatic() = default;
    void addBuildableFamily(const char* name);
    void addBuildableDisplayFamily(const char* name);
    void addBuildableFamily(const std::string& name) { addBuildableFamily(name.c_str()); }
    void addBuildableDisplayFamily(const std::string& name) { addBuildableDisplayFamily(name.c_str()); }
    // Whether the family is listed; an unknown family (negative) never is.
    bool canBuildFamily(int32_t index) const;
    bool canBuildDisplayFamily(int32_t index) const;

    std::vector<int32_t> m_buildableFamilies;
    std::vector<int32_t> m_displayFamilies;
};

// The interface's view of one job: its id, the queued job (null while the job is only booked)
// and its type. The view never owns the job: the queue does once the job is added to it.
class UIBuildJob {
public:
    // The view of a job that exists already (a restored game): its type and id are the job's.
    explicit UIBuildJob(BuildJob* job);
    // The view of a booked entry: no job until `initialiseJob`.
    UIBuildJob(BuildJobType* type, uint32_t id) : m_id(id), m_type(type) {}
    ~UIBuildJob() = default;
    // Makes the simulation job of the booked entry (its type, its id) and keeps it; the queue adds
    // it to its running list. Returns the job.
    BuildJob* initialiseJob();
    // Whole RUs still to pay: the job's (fixed point, fraction dropped) once it exists, the full
    // price while only booked.
    int32_t getCostLeft() const;

    uint32_t m_id;
    BuildJob* m_job = nullptr;
    BuildJobType* m_type;
};

class BuildQueue : public SaveObject {
public:
    enum BuildType : int32_t { Ships = 0, SubSystems = 1 };

    explicit BuildQueue(Ship* ship);
    explicit BuildQueue(SaveGameData*);
    // Every queued job is reported cancelled to the builder's owner (no refund).
    ~BuildQueue() override;
    BuildQueue(const BuildQueue&) = delete;
    BuildQueue& operator=(const BuildQueue&) = delete;

    // One simulation tick of dt seconds.
    void update(float dt);
    // Drops the job types whose items are no longer available here (cancelling their jobs with
    // refunds) and adds types for newly available items.
    void UpdateWhatJobsCanBeDone();
    void ForceUpdateOfWhatJobsCanBeDone() { UpdateWhatJobsCanBeDone(); }

    // --- what the build orders call ---------------------------------------------------------
    // Adds one job of the item. `predicted`: the sending peer's interface prediction (before the
    // order is sent); otherwise the executed order, on every peer. False only when a subsystem item
    // is predicted while an interface job of it exists (`*out` null). `noCountOnFail`: an item
    // this ship cannot build uses no id.
    bool addJobToBuildQueue(uint32_t thingId, bool ignored, bool predicted, UIBuildJob** out, bool noCountOnFail);
    // The sending peer's prediction of up to `count` jobs (as many as the queue accepts); returns
    // how many it predicted: the count the build order carries.
    uint32_t predictJobs(uint32_t thingId, uint32_t count, bool noCountOnFail);
    // Cancels the job with that id (refunding a share of what it paid); `interfaceOnly`: only the
    // interface's copy. False when no queued job has the id.
    bool cancelBuildJob(uint32_t id, bool interfaceOnly);
    // Moves the job to the front, behind any leading run of jobs of the same item.
    bool moveJobToTop(uint32_t id, bool interfaceOnly);
    // Flips the pause of every queued job with that id.
    void toggleQueueJobPause(int32_t id);
    // The executed pause-queue order flips the pause of one kind (0 ships, 1 subsystems); the send
    // function flips the interface's copy at once. Other kinds are ignored.
    void toggleQueuePause(uint32_t buildType);
    void toggleUIQueuePause(uint32_t buildType);
    // Mission scripts pause or unpause both kinds.
    void setQueuePaused(bool paused);
    bool isQueuePaused(uint32_t buildType) const { return buildType < 2 && m_QueuePaused[buildType]; }
    bool isUIQueuePaused(uint32_t buildType) const { return buildType < 2 && m_uiQueuePaused[buildType]; }

    void restrictBuildableItem(uint32_t thingId);
    void unRestrictBuildableItem(uint32_t thingId);
    // Fits a subsystem of the type at once, unpaid, on the first free hardpoint not kept for a
    // queued subsystem job that takes it; false when none does.
    bool instantlyBuildSubSystem(uint32_t subSystemTypeId);

    // --- queries ----------------------------------------------------------------------------
    BuildJob* getBuildJob(uint32_t id) const;
    BuildJobType* getBuildableItemByName(uint32_t thingId) const;
    bool canBuild(uint32_t thingId) const { return getBuildableItemByName(thingId) != nullptr; }
    bool canBuildSubSystem(uint32_t typeId) const { return getBuildableItemByGenericSubSystemTypeId(typeId) != nullptr; }
    BuildJobType* getBuildableItemByGenericSubSystemTypeId(uint32_t typeId) const;
    BuildJobType* getBuildableItemByBuildJobId(uint32_t id) const;
    bool CanBuildDisplayFamily(int32_t displayFamily, bool ships, bool subSystems) const;
    bool isBuilding(BuildType kind) const;
    // Returns whether anything the interface shows changed since the last call, and clears it.
    bool UIJobTypesChangedSinceLastView();
    void UpdateUnitCapsForUI();
    // The builder changed hands: every queued job is dropped and reported cancelled to `player`,
    // without refund.
    void changePlayerOwner(Player* player);

    const std::vector<BuildJobType*>& getJobTypes() const { return m_jobTypes; }
    const std::list<BuildJob*>& getJobs() const { return m_jobsMasterList; }
    const std::list<UIBuildJob*>& getUIJobs() const { return m_uiJobs; }
    const std::deque<uint32_t>& getPredictedIds() const { return m_predictedIds; }
    const std::list<uint32_t>& getRestrictedList() const { return m_restrictedList; }
    Ship* getShip() const { return m_shipOwner; }
    // The id the queue handed out last.
    int32_t getTotalJobs() const { return m_totalJobs; }

    // Under "BuildQueue": the members that are saved; the interface jobs are rebuilt afterwards,
    // one per queued job.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData* data) override;
    const char* saveToken() const override { return "BuildQueue"; }
    bool isDeterministic() const override { return true; }

    std::list<uint32_t> m_restrictedList;
    std::vector<BuildJobType*> m_jobTypes;
    std::list<BuildJob*> m_jobsMasterList;
    Ship* m_shipOwner = nullptr;
    bool m_QueuePaused[2] = {false, false};
    int32_t m_totalJobs = 0;
    bool m_couldBuildSomethingInLastFrame[2] = {true, true};

private:
    void defaultSettings();
    Player* owner() const;
    // The start of a tick: nothing (null) when the builder cannot build now; otherwise the
    // availability update, then the owner that pays (null when there is none).
    Player* beginTick();
    // Every job and interface entry goes, each job reported cancelled to `reportedTo`, unpaid.
    void dropEveryJob(Player* reportedTo);
    bool isRestrictedHere(uint32_t thingId) const;
    // Free hardpoints, with those kept for queued subsystem jobs marked.
    void reserveHardPoints(std::vector<HardPoint*>& free, std::vector<bool>& reserved) const;
    static bool unreservedFits(const std::vector<HardPoint*>& free, const std::vector<bool>& reserved, uint32_t thingId);
    void addNewItemTypeToBuildQueue(BuildData* item);
    // The raw units a second that pay `cost` RUs over `time` seconds (one second when the time is
    // not positive, with a trace naming the item).
    static QV2_Fixed<10> costPerSecond(const BuildData* item, int32_t cost, int32_t time);
    void removeJobType(BuildJobType* type);
    void appendJob(BuildJob* job);
    void completeJob(BuildJob* job);
    void cancelQueuedJob(BuildJob* job, bool refund);
    void deleteUIJobs(uint32_t id);
    UIBuildJob* findUIJob(uint32_t id) const;
    bool hasEarlierJobOfType(const BuildJob* job) const;

    bool m_uiQueuePaused[2] = {false, false};
    std::list<UIBuildJob*> m_uiJobs;
    std::deque<uint32_t> m_predictedIds;
    bool m_jobTypesChanged = true;
};
