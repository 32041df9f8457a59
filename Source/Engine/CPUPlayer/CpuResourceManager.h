// The computer player's economy in the field. Resources are seen as resource blobs: clusters of
// asteroids, dust clouds or salvage lying close together, made once when the player starts. The
// resource manager keeps one small state machine per collector squadron and one per mobile
// refinery: collectors go to the best blob and leave lost or overfull ones, refineries park beside
// the collectors and flee when in danger. Every worked blob becomes a defend target of the fleet
// command, and an enemy harvesting there an attack target. It also tells the build manager where a
// new collector or refinery is best built.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Source/Engine/CPUPlayer/CpuCounterValue.h"
#include "Source/Engine/EntType.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Saveable.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Mathlib/vector3.h"
#include "src/Shared/Cross/LuaConfig/LuaBindingObj.h"

class CpuCommon;
class Player;
class Resource;
class SaveStream;
class Ship;
class Squadron;

// One cluster of resources of one kind and what the player knows about it.
class ResourceBlob {
public:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;

    explicit ResourceBlob(const Selection& resources);
    // The saved form read back; `ok` false when the stream ends early or names a non-resource.
    ResourceBlob(SaveGameData* data, bool& ok);
    void save(SaveGameData* data) const;
    // Who works the blob and which resources its refineries claimed, as the machines left them
    // since the last housekeeping; a save holds them where the edition keeps them (both true
    // unless the stream ends early).
    void saveWork(SaveGameData* data) const;
    bool restoreWork(SaveGameData* data);

    // Latch points of the resources that still hold something.
    uint32_t ResourceLatchPoints() const;
    // Ships interested in the resources that are allied with the player (its own count).
    uint32_t TotalFriendlyCollectors(const Player* player) const;
    void GetEnemyUsingBlob(const Player* player, SquadronList& out) const;
    void RemoveGatherer(const Squadron* squadron) { SwapRemove(m_gatherers, squadron); }
    void RemoveRefinery(const Squadron* squadron) { SwapRemove(m_refineries, squadron); }
    // The centre of the resources the gatherers work and the radius round them (at least 100);
    // false, leaving the outputs, when no gatherer works a live resource.
    bool getCentreAndRadiusOfCollectors(vector3& centre, float& radius) const;
    Resource* getClosestBusyResourceTo(const vector3& position, uint32_t controllerId) const;
    Resource* resIDControllerInterestedIn(uint32_t controllerId) const;
    void addControllerInterestInResID(uint32_t controllerId, uint32_t resourceId);
    void removeControllerInterestInResID(uint32_t controllerId);
    Ship* getLargestCollector() const;
    bool blobInUseByAlly(int32_t playerIndex) const;
    // Whole resource units left (each resource's value cut to whole units before adding).
    int32_t RUs() const;
    // Lets go of the resources that have left the simulation (a mined-out rock), found by their
    // numbers among the live objects of their kind, awake or asleep: a selection that is not
    // told of deaths may still list them, and they must never be read.
    void DropLost();

    SquadronList m_gatherers;
    SquadronList m_refineries;
    // Resource id (EntID number) to the squadron id of the refinery that claimed it.
    std::map<uint32_t, uint32_t> m_controllerInterest;
    int32_t m_refineryCountSnapshot = 0;
    CounterValue m_enemyValue;
    CounterValue m_friendlyValue;
    int32_t m_freeSpaces = 0;
    uint32_t m_defendTargetId = 0;
    uint32_t m_attackTargetId = 0;
    Selection m_resources;
    vector3 m_centre;
    bool m_salvage = false;

private:
    // Each resource taken in, in order: its number and the object, read only while it is live.
    struct Member {
        uint32_t id;
        Ent* object;
    };
    void KeepMembers();
    static bool IsLive(const Member& member);
    // Whether the resource is one taken in that has left the simulation.
    bool Lost(const Ent* ent) const;
    std::vector<Member> m_members;

public:

private:
    static void SwapRemove(SquadronList& list, const Squadron* squadron);
};

// The blobs of one computer player, built once from the resources that exist when it starts, and
// the blobs its restores made. It owns and frees all of them.
class ResourceBlobManager {
public:
    // The link distance: a resource closer than this to a member joins the cluster.
    static constexpr float kLinkDistance = 1800.0f;

    explicit ResourceBlobManager(CpuCommon& common);
    ~ResourceBlobManager();
    ResourceBlobManager(const ResourceBlobManager&) = delete;
    ResourceBlobManager& operator=(const ResourceBlobManager&) = delete;

    uint32_t GetResourceBlobCount() const { return static_cast<uint32_t>(m_blobs.size()); }
    ResourceBlob* GetResourceBlobAt(uint32_t i) const { return i < m_blobs.size() ? m_blobs[i] : nullptr; }
    // Takes a blob made by a restore: it lives as long as the manager.
    void adopt(ResourceBlob* blob) { m_restored.push_back(blob); }
    // Frees one of its blobs (nothing for a blob it does not hold); a removal that deletes what
    // it takes away calls it once nothing refers to the blob.
    void discard(ResourceBlob* blob);

    // The clusters of the objects, in their order (exposed for tests).
    static void Cluster(const Selection& objects, std::vector<ResourceBlob*>& out);
    static void Cluster(std::vector<Ent*> objects, std::vector<ResourceBlob*>& out);

private:
    CpuCommon& m_common;
    std::vector<ResourceBlob*> m_blobs;
    std::vector<ResourceBlob*> m_restored;
};

// A state machine for one squadron.
class CpuController {
public:
    CpuController(CpuCommon* common, uint32_t squadronId) : m_common(common), m_squadronId(squadronId) {}
    virtual ~CpuController() = default;
    virtual bool Update() = 0;
    virtual void save(SaveStream* stream) const;
    // The squadron when it exists, has a live lead ship and still belongs to the player.
    Squadron* GetSquadronPtr() const;

    CpuCommon* m_common;
    uint32_t m_squadronId;
};

class CollectorSM : public CpuController {
public:
    enum State : int32_t { Idle = 0, Ordered = 1, Collecting = 2 };

    CollectorSM(Squadron& squadron, CpuCommon* common);
    CollectorSM(CpuCommon* common, SaveStream* stream, bool& ok);
    bool Update() override;
    void save(SaveStream* stream) const override;
    void SetIdle();

    int32_t m_state = Idle;
    uint32_t m_target = ResourceBlob::kNone;
    vector3 m_reserved;
};

class RefinerySM : public CpuController {
public:
    enum State : int32_t { Idle = 0, Moving = 1, AtDropOff = 2, Fleeing = 3 };

    RefinerySM(Squadron& squadron, CpuCommon* common, bool mobile);
    RefinerySM(CpuCommon* common, SaveStream* stream, bool& ok);
    bool Update() override;
    void save(SaveStream* stream) const override;
    // Releases the claimed resource of the target blob.
    void ForgetTargetBlob();
    bool InDanger(Squadron& squadron) const;
    // The drop-off point for the blob; `keep` keeps the claimed resource when it is still chosen.
    void FindBestDropOffPosition(ResourceBlob& blob, vector3& out, bool keep);

    int32_t m_state = Idle;
    uint32_t m_target = ResourceBlob::kNone;
    int32_t m_lastRefineryCount = 0;
    uint32_t m_claimedResource = 0;
    vector3 m_dropOffPoint;
    uint32_t m_capacity = 0;
    bool m_mobile = true;

private:
    void Reset();
    void SendRefineryToBlob(Squadron& squadron, ResourceBlob& blob);
    bool CanHyperspace(Squadron& squadron, const vector3& to) const;
    static bool SquadIdle(const Squadron& squadron);
    // In danger and not fleeing yet: away to the best defend position near it, jumping when far
    // and affordable. False when it stays.
    bool FleeIfInDanger(Squadron& squadron);
    // The squadron's dock paths fit for collectors: those marked for latching and the others.
    static void CollectorPaths(const Squadron& squadron, const CpuCommon* common, uint32_t& latching, uint32_t& other);
};

class CpuResourceManager : public Saveable {
public:
    explicit CpuResourceManager(CpuCommon& common);
    ~CpuResourceManager() override;
    CpuResourceManager(const CpuResourceManager&) = delete;
    CpuResourceManager& operator=(const CpuResourceManager&) = delete;

    void PostInit();
    void HouseKeeping();
    void Update();
    void newSquadron(Squadron* squadron);
    void removeSquadron(Squadron* squadron);
    Squadron* FindBestPlaceToBuildCollector(uint32_t shipType) const { return FindBestPlaceToBuild(shipType); }
    Squadron* FindBestPlaceToBuildRefinery(uint32_t shipType) const { return FindBestPlaceToBuild(shipType); }
    void removeBlobsInSphere(const vector3& centre, float radius);
    // Before a removal: every refinery forgets its blob (state 0, no target, its claim released)
    // and every collector goes idle, since the blobs' places in the list change.
    void ReleaseMachinesFromBlobs();

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override {}
    const char* saveToken() const override { return "CpuResourceManager"; }
    bool isDeterministic() const override { return false; }

    // Lua functions.
    uint32_t GetNumCollecting() const;
    uint32_t GetActiveCollectorSlots() const { return m_lastKnownAvailableSlots; }
    uint32_t GetActiveCollectorBlobs() const { return m_lastKnownActiveBlobCount; }
    uint32_t GetActiveBlobCount() const { return static_cast<uint32_t>(m_activeBlobs.size()); }
    uint32_t GetActiveBlobAt(int32_t i) const;
    uint32_t CollectorsAtBlob(int32_t blob) const;
    uint32_t CollectorCapacityOfRefineriesAtBlob(int32_t blob) const;
    void SetResourceDockFamily(const char* family);
    bool IsSalvage(int32_t blob) const;
    uint32_t GetNumberOfIdleRefineries() const;

    // Queries of the machines.
    ResourceBlob* Blob(uint32_t index) const { return index < m_blobs.size() ? m_blobs[index] : nullptr; }
    uint32_t FindBestBlobToResourceFrom(const vector3& position) const;
    uint32_t FindBestBlobForRefinery(uint32_t current, Squadron& squadron) const;
    // Whether blob a is a better place for a collector at p than blob b.
    static bool BlobBetter(const ResourceBlob& a, const ResourceBlob& b, const vector3& p);
    uint32_t FindNextOpenResourceBlob() const;
    void insertRefinery(RefinerySM* machine);

    std::vector<RefinerySM*>& refineries() { return m_refineries; }
    std::vector<CollectorSM*>& collectors() { return m_collectors; }
    std::vector<ResourceBlob*>& blobs() { return m_blobs; }
    const std::vector<uint32_t>& activeBlobs() const { return m_activeBlobs; }

    uint32_t m_lastKnownAvailableSlots = 0;
    uint32_t m_lastKnownActiveBlobCount = 0;
    bool m_canCollectSalvage = false;
    // Tunables of the AI script (the default script sets them; these stand until it does).
    float cpNumCollectorsPerLatchPoint = 1.0f;
    float cpResourcersPerPath = 1.0f;
    float cpMinThreatAddedDistance = 8000.0f;
    float cpMaxThreatAddedDistance = 4000.0f;
    uint32_t m_resourceFamilyIndex = 0;

    static const SaveData s_rows[9];

private:
    Squadron* FindBestPlaceToBuild(uint32_t shipType) const;
    void DeleteMachines();
    float BlobWeight(float distance) const;
    static bool SaveStateMachines(void* member, SaveGameData* data, SaveType type);
    static bool LoadStateMachines(void* member, SaveGameData* data);

    CpuCommon& m_common;
    std::vector<LuaBinding::Obj> m_bindings;
    SquadronList m_collectorSquadrons;
    std::vector<RefinerySM*> m_refineries;
    std::vector<CollectorSM*> m_collectors;
    std::vector<ResourceBlob*> m_blobs;
    std::vector<uint32_t> m_activeBlobs;
};

// The counter value of the squadrons (each by CalcSquadronValue).
CounterValue CpuSquadronsValue(const std::vector<Squadron*>& squadrons);
