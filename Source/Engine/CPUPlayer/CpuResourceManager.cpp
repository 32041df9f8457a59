/*
 * Keeps a CPU player's resource blobs and the machines that steer its collectors and refineries,
 * and answers which blob to harvest, serve or build near. HouseKeeping rebuilds each blob's
 * threat, free spaces, fleet targets and worker lists; the machines run by Update and several Lua
 * queries then read that state. Blobs are named by their index in m_blobs, so machine targets,
 * m_activeBlobs and the saved data all depend on that list's order. The machines are owned and
 * deleted here, while the blobs belong to the blob manager.
 */
#include "Source/Engine/CPUPlayer/CpuResourceManager.h"

#include <algorithm>
#include <limits>

#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/CPUPlayer/CpuBlob.h"
#include "Source/Engine/CPUPlayer/CpuClassifier.h"
#include "Source/Engine/CPUPlayer/CpuCommon.h"
#include "Source/Engine/CPUPlayer/CpuEditionAccess.h"
#include "Source/Engine/CPUPlayer/CpuFleetCommand.h"
#include "Source/Engine/CPUPlayer/CpuHelper.h"
#include "Source/Engine/CPUPlayer/CpuTargets.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ResourceCommand.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/savestream.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// Used for the defend targets and the attack targets that HouseKeeping raises at a blob.
constexpr int32_t kBlobDefendPriority = 6;

Ent* HarvestTarget(const Squadron& squadron)
{
    // A squadron without a resource command yields null, since dynamic_cast passes null through.
    const auto* command = dynamic_cast<const ResourceCommand*>(squadron.tryToGetCommand(COMMAND_Resource));
    return command != nullptr ? command->getResourceTarget() : nullptr;
}

// The blob whose resources hold the ent (first in list order), or none.
uint32_t BlobHolding(const std::vector<ResourceBlob*>& blobs, const Ent* ent)
{
    // The null test sits in the loop condition, so a squadron that harvests nothing falls straight
    // through to kNone.
    for (uint32_t i = 0; ent != nullptr && i < blobs.size(); ++i) {
        if (blobs[i]->m_resources.has(ent))
            return i;
    }
    return ResourceBlob::kNone;
}

// Each product is cut to a whole number before it is added, so small counts far away vanish: 3 at
// weight 0.25 adds 0, and four such squadrons still add 0, not 3.
void AddWeighted(CounterValue& sum, const CounterValue& value, float w)
{
    sum.fighter += static_cast<int32_t>(w * static_cast<float>(value.fighter));
    sum.corvette += static_cast<int32_t>(w * static_cast<float>(value.corvette));
    sum.frigate += static_cast<int32_t>(w * static_cast<float>(value.frigate));
    sum.neutral += static_cast<int32_t>(w * static_cast<float>(value.neutral));
    sum.antiFighter += static_cast<int32_t>(w * static_cast<float>(value.antiFighter));
    sum.antiCorvette += static_cast<int32_t>(w * static_cast<float>(value.antiCorvette));
    sum.antiFrigate += static_cast<int32_t>(w * static_cast<float>(value.antiFrigate));
}

template <class T>
void EraseKeepingOrder(std::vector<T*>& list, uint32_t squadronId)
{
    // Only the first match is removed, and the function returns at once because erase invalidates
    // the iterator. Keeping the order matters for m_refineries, which insertRefinery expects
    // sorted by speed.
    for (auto it = list.begin(); it != list.end(); ++it) {
        if ((*it)->m_squadronId == squadronId) {
            delete *it;
            list.erase(it);
            return;
        }
    }
}

// Deletes the machines whose squadron is gone; the last one fills each place.
template <class T>
void DropLost(std::vector<T*>& list)
{
    // The index stays put after a removal, because the machine moved into the gap has not been
    // tested yet: A, lost, C, D becomes A, D, C. The refineries lose their speed order here, and
    // Update sorts them again.
    for (size_t i = 0; i < list.size();) {
        if (list[i]->GetSquadronPtr() != nullptr) {
            ++i;
            continue;
        }
        delete list[i];
        list[i] = list.back();
        list.pop_back();
    }
}

// Reads a count and that many machines after the list's own; false when the stream fails.
template <class T>
bool ReadMachines(CpuCommon& common, SaveStream* stream, std::vector<T*>& list)
{
    uint32_t count = 0;
    if (!stream->Read(count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        bool ok = false;
        auto* machine = new T(&common, stream, ok);
        if (!ok) {
            // Only the machine that failed is freed here. Those read before it are already in the
            // list and are deleted along with it.
            delete machine;
            return false;
        }
        list.push_back(machine);
    }
    return true;
}

// Machines whose squadron is gone, or whose blob a restore did not bring back, are dropped; the
// others keep their order.
template <class T>
void DropUnrestorable(std::vector<T*>& list, size_t blobCount)
{
    // A target is an index into the blob list: with 4 blobs a target of 3 is kept and one of 4 is
    // dropped. A machine with no target passes whatever the count.
    for (auto it = list.begin(); it != list.end();) {
        const uint32_t target = (*it)->m_target;
        if ((*it)->GetSquadronPtr() == nullptr || (target != ResourceBlob::kNone && target >= blobCount)) {
            delete *it;
            it = list.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

// The bound must grow with the rows; one larger than the list would leave zeroed rows at the end.
// The tuning values that Lua can set are saved too, so a restored game keeps them. The active blob
// list is not saved: HouseKeeping works it out again.
constexpr SaveData CpuResourceManager::s_rows[9] = {
    SaveRow::Plain("m_lastKnownAvailableSlots", QV_SAVE_OFFSET(CpuResourceManager, m_lastKnownAvailableSlots), 4, 1,
                   SDF_None),
    SaveRow::Plain("m_lastKnownActiveBlobCount", QV_SAVE_OFFSET(CpuResourceManager, m_lastKnownActiveBlobCount), 4, 1,
                   SDF_None),
    SaveRow::Plain("m_canCollectSalvage", QV_SAVE_OFFSET(CpuResourceManager, m_canCollectSalvage), 1, 1, SDF_None),
    SaveRow::Plain("cpNumCollectorsPerLatchPoint", QV_SAVE_OFFSET(CpuResourceManager, cpNumCollectorsPerLatchPoint), 4,
                   1, SDF_None),
    SaveRow::Plain("cpResourcersPerPath", QV_SAVE_OFFSET(CpuResourceManager, cpResourcersPerPath), 4, 1, SDF_None),
    SaveRow::Plain("cpMinThreatAddedDistance", QV_SAVE_OFFSET(CpuResourceManager, cpMinThreatAddedDistance), 4, 1,
                   SDF_None),
    SaveRow::Plain("cpMaxThreatAddedDistance", QV_SAVE_OFFSET(CpuResourceManager, cpMaxThreatAddedDistance), 4, 1,
                   SDF_None),
    SaveRow::Plain("m_resourceFamilyIndex", QV_SAVE_OFFSET(CpuResourceManager, m_resourceFamilyIndex), 4, 1, SDF_None),
    SaveRow::Custom("StateMachines", 0, &CpuResourceManager::SaveStateMachines, &CpuResourceManager::LoadStateMachines,
                    SDF_None),
};

CpuResourceManager::CpuResourceManager(CpuCommon& common) : m_common(common)
{
    // Without a Lua config nothing is bound and the tuning values stay as they are. The bindings
    // call into this object, so they are held in m_bindings and released by the destructor.
    LuaConfig* L = common.lua;
    if (L == nullptr)
        return;
    using LuaBinding::Bind;
    using M = CpuResourceManager;
    auto keep = [this](const LuaBinding::Obj& obj) { m_bindings.push_back(obj); };
    keep(Bind(L, "GetNumCollecting", "GetNumCollecting()", this, &M::GetNumCollecting));
    keep(Bind(L, "GetActiveCollectorSlots", "GetActiveCollectorSlots()", this, &M::GetActiveCollectorSlots));
    keep(Bind(L, "GetActiveCollectorBlobs", "GetActiveCollectorBlobs()", this, &M::GetActiveCollectorBlobs));
    keep(Bind(L, "GetActiveBlobCount", "GetActiveBlobCount()", this, &M::GetActiveBlobCount));
    keep(Bind(L, "GetActiveBlobAt", "GetActiveBlobAt(i)", this, &M::GetActiveBlobAt));
    keep(Bind(L, "CollectorsAtBlob", "CollectorsAtBlob(blob)", this, &M::CollectorsAtBlob));
    keep(Bind(L, "CollectorCapacityOfRefineriesAtBlob", "CollectorCapacityOfRefineriesAtBlob(blob)", this,
              &M::CollectorCapacityOfRefineriesAtBlob));
    keep(Bind(L, "SetResourceDockFamily", "SetResourceDockFamily(family)", this, &M::SetResourceDockFamily));
    keep(Bind(L, "IsSalvage", "IsSalvage(blob)", this, &M::IsSalvage));
    keep(Bind(L, "GetNumberOfIdleRefineries", "GetNumberOfIdleRefineries()", this, &M::GetNumberOfIdleRefineries));
    // The members are handed over by address, and the code below reads them on each use. The
    // exception is a refinery's capacity, which its constructor works out from
    // cpResourcersPerPath.
    L->AddFloat(&cpResourcersPerPath, "cpResourcersPerPath");
    L->AddFloat(&cpMinThreatAddedDistance, "cpMinThreatAddedDistance");
    L->AddFloat(&cpMaxThreatAddedDistance, "cpMaxThreatAddedDistance");
    L->AddFloat(&cpNumCollectorsPerLatchPoint, "cpNumCollectorsPerLatchPoint");
}

CpuResourceManager::~CpuResourceManager()
{
    // The machines go first, then the bindings, last made first. The blobs are left alone, as they
    // are not owned here.
    DeleteMachines();
    while (!m_bindings.empty())
        m_bindings.pop_back();
}

void CpuResourceManager::DeleteMachines()
{
    for (RefinerySM* machine : m_refineries)
        delete machine;
    m_refineries.clear();
    for (CollectorSM* machine : m_collectors)
        delete machine;
    m_collectors.clear();
}

void CpuResourceManager::PostInit()
{
    const ResourceBlobManager* manager = m_common.resourceBlobManager;
    // Blobs without resources are skipped, so an index here can differ from the blob manager's: if
    // its blob 1 is empty, its blob 2 becomes index 1. The list is appended to and not cleared, so
    // this is meant to run once on an empty list.
    for (uint32_t i = 0; manager != nullptr && i < manager->GetResourceBlobCount(); ++i) {
        ResourceBlob* blob = manager->GetResourceBlobAt(i);
        if (!blob->m_resources.empty())
            m_blobs.push_back(blob);
    }
}

void CpuResourceManager::newSquadron(Squadron* squadron)
{
    if (squadron == nullptr || m_common.classifier == nullptr)
        return;
    const uint32_t type = squadron->getShipTypeId();
    // The two class tests are independent, so a type that is both collector and drop-off gets a
    // machine of each kind. Collectors are also kept as squadrons, for the loops that need their
    // commands and not their state.
    if (m_common.classifier->isOfClass(type, CpuClassifier::eCollector)) {
        m_collectors.push_back(new CollectorSM(*squadron, &m_common));
        m_collectorSquadrons.push_back(squadron);
    }
    if (m_common.classifier->isOfClass(type, CpuClassifier::eDropOff))
        insertRefinery(new RefinerySM(*squadron, &m_common, true));
}

void CpuResourceManager::insertRefinery(RefinerySM* machine)
{
    // Takes ownership: a machine whose squadron or lead ship cannot be found is deleted, so the
    // caller must not use the pointer afterwards.
    const Squadron* own = universe != nullptr ? universe->findSquadron(machine->m_squadronId) : nullptr;
    if (own == nullptr || own->getLeadShip() == nullptr) {
        delete machine;
        return;
    }
    const float speed = own->getLeadShip()->getMaxSpeedWithFormation();
    auto it = m_refineries.begin();
    // Keeps the list fastest first. A newcomer goes ahead of the first machine that is not faster:
    // 150 put into 200, 150, 100 lands in second place. Machines without a lead ship are stepped
    // over.
    for (; it != m_refineries.end(); ++it) {
        const Squadron* other = universe->findSquadron((*it)->m_squadronId);
        const Ship* ship = other != nullptr ? other->getLeadShip() : nullptr;
        if (ship != nullptr && !(ship->getMaxSpeedWithFormation() > speed))
            break;
    }
    m_refineries.insert(it, machine);
}

void CpuResourceManager::removeSquadron(Squadron* squadron)
{
    if (squadron == nullptr || m_common.classifier == nullptr)
        return;
    // Mirrors newSquadron, with both classes tested separately so that a squadron holding two
    // machines loses both.
    const uint32_t type = squadron->getShipTypeId();
    if (m_common.classifier->isOfClass(type, CpuClassifier::eCollector)) {
        EraseKeepingOrder(m_collectors, squadron->m_id);
        m_collectorSquadrons.remove(squadron);
    }
    if (m_common.classifier->isOfClass(type, CpuClassifier::eDropOff))
        EraseKeepingOrder(m_refineries, squadron->m_id);
}

float CpuResourceManager::BlobWeight(float d) const
{
    // Despite the names, cpMaxThreatAddedDistance is the inner radius with full weight and
    // cpMinThreatAddedDistance the outer one where weight ends. With 2000 and 6000, a squadron at
    // 3000 counts 1 - 1000 / 4000 = 0.75. The middle case is reached only when the outer radius is
    // larger, so the divisor is above zero.
    if (d < cpMaxThreatAddedDistance)
        return 1.0f;
    if (d < cpMinThreatAddedDistance)
        return 1.0f - (d - cpMaxThreatAddedDistance) / (cpMinThreatAddedDistance - cpMaxThreatAddedDistance);
    return 0.0f;
}

void CpuResourceManager::HouseKeeping()
{
    // Lost machines, and then whatever the blobs have lost, are dropped before anything below
    // reads them.
    DropLost(m_refineries);
    DropLost(m_collectors);
    for (ResourceBlob* blob : m_blobs)
        blob->DropLost();
    const Player* self = m_common.player;

    // Threat around every blob.
    for (ResourceBlob* blob : m_blobs) {
        // Both sums are reset before the null test, so without a blob manager no threat from an
        // earlier pass lingers.
        blob->m_enemyValue = CounterValue();
        blob->m_friendlyValue = CounterValue();
        if (m_common.blobManager == nullptr)
            continue;
        for (const CpuBlob& squad : m_common.blobManager->m_enemyBlobs)
            AddWeighted(blob->m_enemyValue, squad.m_memberCounter, BlobWeight((squad.m_position - blob->m_centre).length()));
        for (const CpuBlob& squad : m_common.blobManager->m_ownBlobs)
            AddWeighted(blob->m_friendlyValue, squad.m_memberCounter,
                        BlobWeight((squad.m_position - blob->m_centre).length()));
    }

    // The result may be negative: 5 latch points at 1.5 collectors each give 7 places, and 9
    // collectors there leave -2. Both sides are made signed first so that this does not wrap
    // round. BlobBetter asks only whether it is above 0.
    for (ResourceBlob* blob : m_blobs)
        blob->m_freeSpaces = static_cast<int32_t>(static_cast<float>(blob->ResourceLatchPoints()) * cpNumCollectorsPerLatchPoint) -
                             static_cast<int32_t>(blob->TotalFriendlyCollectors(self));

    CpuFleetCommand* fleet = m_common.fleetCommand;
    if (fleet != nullptr) {
        for (ResourceBlob* blob : m_blobs) {
            // The gatherer and refinery lists still hold the previous pass here, as they are
            // rebuilt further down. Targets therefore follow a change in the work one pass later.
            const bool worked = !blob->m_gatherers.empty() || !blob->m_refineries.empty();
            if (blob->m_defendTargetId != 0) {
                if (!worked) {
                    fleet->RemoveDefendTarget(blob->m_defendTargetId);
                    blob->m_defendTargetId = 0;
                } else if (fleet->RetrieveDefendTarget(blob->m_defendTargetId) == nullptr) {
                    // The fleet has dropped this target by itself. Clearing the id lets the next
                    // pass add a new one if the blob is still worked.
                    blob->m_defendTargetId = 0;
                }
            } else if (worked) {
                blob->m_defendTargetId = fleet->AddDefendTarget(blob->m_centre, kBlobDefendPriority, 2);
            }
        }
        for (ResourceBlob* blob : m_blobs) {
            SquadronList enemies = CpuTransientSquadrons();
            blob->GetEnemyUsingBlob(self, enemies);
            if (!enemies.empty()) {
                // The stored target is forgotten if the fleet no longer has it, and withdrawn if
                // its squadron has stopped using the blob. Either way the id becomes 0, and the
                // first enemy in the list gets a new target in the same pass.
                if (blob->m_attackTargetId != 0) {
                    BaseTarget* target = fleet->RetrieveAttackTarget(blob->m_attackTargetId);
                    if (target == nullptr) {
                        blob->m_attackTargetId = 0;
                    } else if (!enemies.has(target->firstSquadron())) {
                        fleet->RemoveAttackTarget(blob->m_attackTargetId);
                        blob->m_attackTargetId = 0;
                    }
                }
                if (blob->m_attackTargetId == 0)
                    blob->m_attackTargetId = fleet->AddAttackTarget(enemies[0], kBlobDefendPriority, 3);
            } else if (blob->m_attackTargetId != 0) {
                fleet->RemoveAttackTarget(blob->m_attackTargetId);
                blob->m_attackTargetId = 0;
            }
        }
    }

    // The blobs being worked now.
    m_activeBlobs.clear();
    // Counts the plain latch points of all blobs, worked or not, without
    // cpNumCollectorsPerLatchPoint.
    m_lastKnownAvailableSlots = 0;
    for (ResourceBlob* blob : m_blobs) {
        blob->m_gatherers.clear();
        // The count must be taken before the list is cleared. RefinerySM::Update compares it with
        // the number it last saw to notice that the slots round the blob have shifted.
        blob->m_refineryCountSnapshot = static_cast<int32_t>(blob->m_refineries.size());
        blob->m_refineries.clear();
        m_lastKnownAvailableSlots += blob->ResourceLatchPoints();
    }
    for (Squadron* squadron : m_collectorSquadrons) {
        if (squadron->m_sleeping)
            continue;
        const uint32_t index = BlobHolding(m_blobs, HarvestTarget(*squadron));
        if (index == ResourceBlob::kNone)
            continue;
        // The search keeps each index in the list once, however many collectors share the blob.
        // The order is that in which the collectors were met, and later choices among active blobs
        // follow it.
        if (std::find(m_activeBlobs.begin(), m_activeBlobs.end(), index) == m_activeBlobs.end())
            m_activeBlobs.push_back(index);
        m_blobs[index]->m_gatherers.push_back_no_find(squadron);
    }
    // Refineries are listed only at blobs with a collector at work. One bound for any other blob
    // finds no gatherers there at its next update and gives that target up.
    for (uint32_t index : m_activeBlobs) {
        for (const RefinerySM* machine : m_refineries) {
            if (machine->m_target != index)
                continue;
            if (Squadron* squadron = universe != nullptr ? universe->findSquadron(machine->m_squadronId) : nullptr)
                m_blobs[index]->m_refineries.push_back_no_find(squadron);
        }
    }
    m_lastKnownActiveBlobCount = static_cast<uint32_t>(m_activeBlobs.size());
}

void CpuResourceManager::Update()
{
    // Set before the machines run, because FindBestBlobToResourceFrom skips salvage blobs while
    // this is false.
    m_canCollectSalvage = m_common.classifier != nullptr &&
                          m_common.classifier->numActiveOfClass(m_common.playerIndex(), CpuClassifier::eSalvageDropOff) != 0;
    for (CollectorSM* machine : m_collectors)
        machine->Update();
    // Fastest first, with machines lacking a lead ship at the end. The entity id breaks ties
    // between equal speeds, so the result does not depend on the order DropLost left behind.
    VRK::StdLib::Sort::sort(m_refineries.begin(), m_refineries.end(), [](const RefinerySM* a, const RefinerySM* b) {
        const Squadron* sa = universe != nullptr ? universe->findSquadron(a->m_squadronId) : nullptr;
        const Squadron* sb = universe != nullptr ? universe->findSquadron(b->m_squadronId) : nullptr;
        const Ship* la = sa != nullptr ? sa->getLeadShip() : nullptr;
        const Ship* lb = sb != nullptr ? sb->getLeadShip() : nullptr;
        if ((la != nullptr) != (lb != nullptr))
            return la != nullptr;
        if (la == nullptr)
            return false;
        const float va = la->getMaxSpeedWithFormation(), vb = lb->getMaxSpeedWithFormation();
        if (va != vb)
            return va > vb;
        return la->getEntID().getID() < lb->getEntID().getID();
    });
    // The order matters, since each machine's new target counts against the need the next one
    // sees. With 10 collectors and a capacity of 6 each, the first refinery sees a need of 10, the
    // second 4, and a third -2, so it looks elsewhere.
    for (RefinerySM* machine : m_refineries)
        machine->Update();
}

uint32_t CpuResourceManager::FindNextOpenResourceBlob() const
{
    const Player* self = m_common.player;
    // Counts collectors afresh instead of using m_freeSpaces, so the answer does not wait for the
    // next HouseKeeping.
    const auto open = [&](uint32_t i) {
        const ResourceBlob* blob = m_blobs[i];
        return static_cast<int32_t>(blob->TotalFriendlyCollectors(self)) <
               static_cast<int32_t>(static_cast<float>(blob->ResourceLatchPoints()) * cpNumCollectorsPerLatchPoint);
    };
    // Blobs already being worked are filled up before a new one is opened. The first with room
    // wins; distance, threat and salvage play no part. The bounds test guards against an index
    // that no longer fits the blob list.
    for (uint32_t index : m_activeBlobs) {
        if (index < m_blobs.size() && open(index))
            return index;
    }
    for (uint32_t i = 0; i < m_blobs.size(); ++i) {
        if (open(i))
            return i;
    }
    return ResourceBlob::kNone;
}

Squadron* CpuResourceManager::FindBestPlaceToBuild(uint32_t shipType) const
{
    const ResourceBlob* blob = Blob(FindNextOpenResourceBlob());
    const Player* self = m_common.player;
    if (blob == nullptr || self == nullptr || blob->m_resources.empty())
        return nullptr;
    // The blob's first resource stands for its position. Distances are only compared with each
    // other, so their squares are enough.
    const vector3 target = blob->m_resources[0]->getPosition();
    Squadron* best = nullptr;
    float bestDistSq = std::numeric_limits<float>::max();
    for (Squadron* squadron : self->m_buildQueueSquadrons) {
        const Ship* ship = squadron->getLeadShip();
        const BuildQueue* queue = ship != nullptr ? ship->getBuildQueue() : nullptr;
        // Queues already building ships are passed over, even when nearer, as are those that
        // cannot build this type. Null therefore also means that no suitable queue is free just
        // now.
        if (queue == nullptr || CpuQueueBuildingShips(*queue) || !CpuQueueCanBuild(*queue, shipType))
            continue;
        const float d = CpuHelper::DistSq(ship->getPosition(), target);
        if (best == nullptr || d < bestDistSq) {
            best = squadron;
            bestDistSq = d;
        }
    }
    return best;
}

void CpuResourceManager::ReleaseMachinesFromBlobs()
{
    for (RefinerySM* machine : m_refineries) {
        // Called while m_target still names the blob; the target is cleared only afterwards.
        machine->ForgetTargetBlob();
        machine->m_state = RefinerySM::Idle;
        machine->m_target = ResourceBlob::kNone;
    }
    for (CollectorSM* machine : m_collectors)
        machine->SetIdle();
}

// Best blobs ---------------------------------------------------------------------------------------

bool CpuResourceManager::BlobBetter(const ResourceBlob& a, const ResourceBlob& b, const vector3& p)
{
    // The tests run from strongest to weakest, and each decides only when the two blobs differ on
    // it. A blob with room beats a full one however near or quiet the full one is.
    const bool aFree = a.m_freeSpaces > 0, bFree = b.m_freeSpaces > 0;
    if (aFree != bFree)
        return aFree;
    const bool aThreat = CounterThreat(a.m_enemyValue) > 20, bThreat = CounterThreat(b.m_enemyValue) > 20;
    if (aThreat != bThreat)
        return bThreat;
    // Who is winning matters only when both blobs are under threat; when neither is, distance
    // decides at once.
    if (aThreat) {
        const bool aLosing = CounterAdvantage(a.m_friendlyValue, a.m_enemyValue) < -9;
        const bool bLosing = CounterAdvantage(b.m_friendlyValue, b.m_enemyValue) < -9;
        if (aLosing != bLosing)
            return bLosing;
    }
    // Distance counts in whole steps of 4000 units, and each gatherer takes one step off. A blob
    // 9000 away with 3 gatherers scores 2 - 3 = -1 and beats an empty one 3000 away, which scores
    // 0, so collectors tend to gather together.
    const auto closeness = [&p](const ResourceBlob& blob) {
        return static_cast<int32_t>((blob.m_centre - p).length() / 4000.0f) - static_cast<int32_t>(blob.m_gatherers.size());
    };
    return closeness(a) < closeness(b);
}

uint32_t CpuResourceManager::FindBestBlobToResourceFrom(const vector3& position) const
{
    uint32_t best = ResourceBlob::kNone;
    const int32_t player = m_common.playerIndex();
    for (uint32_t i = 0; i < m_blobs.size(); ++i) {
        const ResourceBlob& blob = *m_blobs[i];
        // Salvage needs a working salvage drop-off, and a blob an ally is using is left to that
        // ally. If no blob passes, the result is kNone.
        if ((blob.m_salvage && !m_canCollectSalvage) || blob.blobInUseByAlly(player))
            continue;
        // Of two equal blobs the later one wins.
        if (best == ResourceBlob::kNone || !BlobBetter(*m_blobs[best], blob, position))
            best = i;
    }
    return best;
}

uint32_t CpuResourceManager::FindBestBlobForRefinery(uint32_t current, Squadron& squadron) const
{
    const uint32_t type = squadron.getShipTypeId();
    const bool salvager = m_common.classifier != nullptr && m_common.classifier->isOfClass(type, CpuClassifier::eSalvageDropOff);
    const bool mothership = m_common.classifier != nullptr && m_common.classifier->isOfClass(type, CpuClassifier::eMotherShip);
    const vector3 position = squadron.getPositionDtrm();
    uint32_t best = ResourceBlob::kNone;
    float bestDistSq = std::numeric_limits<float>::max();
    int32_t bestNeed = 0;
    for (uint32_t index : m_activeBlobs) {
        const ResourceBlob* blob = Blob(index);
        // Only active blobs are considered, so a refinery is not sent where no collector works.
        // Salvage is for squadrons that can take it in.
        if (blob == nullptr || !(blob->RUs() > 99) || (blob->m_salvage && !salvager))
            continue;
        const int32_t collectors = static_cast<int32_t>(CollectorsAtBlob(static_cast<int32_t>(index)));
        if (collectors <= 0)
            continue;
        // A mothership takes the nearest blob that qualifies, whatever capacity is already there,
        // and so skips the need test below.
        if (mothership) {
            const float d = CpuHelper::DistSq(position, blob->m_centre);
            if (best == ResourceBlob::kNone || d < bestDistSq) {
                best = index;
                bestDistSq = d;
            }
            continue;
        }
        // Both counts are unsigned; made signed, 4 collectors against a capacity of 6 give -2 and
        // not a huge need. A refinery already at work clears its own target before calling, so its
        // capacity is not part of the sum.
        const int32_t need = collectors - static_cast<int32_t>(CollectorCapacityOfRefineriesAtBlob(static_cast<int32_t>(index)));
        // The current blob replaces an earlier pick even when its need is smaller, which saves
        // needless moves. A later blob with a larger need can still replace it: with needs 5, 2
        // (current) and 3, the pick goes from the first to the second to the third.
        if (need > 0 && (need > bestNeed || index == current)) {
            best = index;
            bestNeed = need;
        }
    }
    return best;
}

// Lua --------------------------------------------------------------------------------------------

uint32_t CpuResourceManager::GetNumCollecting() const
{
    uint32_t count = 0;
    for (const Squadron* squadron : m_collectorSquadrons) {
        const Ship* ship = squadron->getLeadShip();
        if (!squadron->m_sleeping && ship != nullptr && !ship->isDead() && squadron->tryToGetCommand(COMMAND_Resource) != nullptr)
            ++count;
    }
    return count;
}

uint32_t CpuResourceManager::GetActiveBlobAt(int32_t i) const
{
    // An index out of range gives 0, which is also a valid blob index, so scripts should stay
    // below GetActiveBlobCount.
    return i >= 0 && static_cast<size_t>(i) < m_activeBlobs.size() ? m_activeBlobs[static_cast<size_t>(i)] : 0u;
}

uint32_t CpuResourceManager::CollectorsAtBlob(int32_t index) const
{
    // Negative indices are turned away before the cast, which would make them very large.
    const ResourceBlob* blob = index >= 0 ? Blob(static_cast<uint32_t>(index)) : nullptr;
    if (blob == nullptr)
        return 0;
    uint32_t count = 0;
    // Reads the commands as they stand now, and counts sleeping squadrons too, so the number can
    // differ from the gatherers HouseKeeping listed.
    for (const Squadron* squadron : m_collectorSquadrons) {
        const Ent* target = HarvestTarget(*squadron);
        if (target != nullptr && blob->m_resources.has(target))
            ++count;
    }
    return count;
}

uint32_t CpuResourceManager::CollectorCapacityOfRefineriesAtBlob(int32_t index) const
{
    if (index < 0 || Blob(static_cast<uint32_t>(index)) == nullptr)
        return 0;
    uint32_t sum = 0;
    for (const RefinerySM* machine : m_refineries) {
        // Goes by target and not by arrival, so refineries still on their way count as well. That
        // keeps several from being sent to meet the same need.
        if (machine->m_target == static_cast<uint32_t>(index))
            sum += machine->m_capacity;
    }
    return sum;
}

void CpuResourceManager::SetResourceDockFamily(const char* family)
{
    // On a null name, or before the family lists exist, the earlier index stays.
    if (family == nullptr || FamilyListMgr::instance() == nullptr)
        return;
    m_resourceFamilyIndex =
        static_cast<uint32_t>(CpuDockFamilyIndex(family));
}

bool CpuResourceManager::IsSalvage(int32_t index) const
{
    const ResourceBlob* blob = index >= 0 ? Blob(static_cast<uint32_t>(index)) : nullptr;
    return blob != nullptr && blob->m_salvage;
}

uint32_t CpuResourceManager::GetNumberOfIdleRefineries() const
{
    uint32_t count = 0;
    for (const RefinerySM* machine : m_refineries) {
        // A refinery that cannot move counts as idle whatever its state. A fleeing one that still
        // has a target does not.
        if (!machine->m_mobile || machine->m_state == RefinerySM::Idle || machine->m_target == ResourceBlob::kNone)
            ++count;
    }
    return count;
}

// Saving -------------------------------------------------------------------------------------------

bool CpuResourceManager::save(SaveGameData* data, SaveType type)
{
    // Nothing is written for this save type, yet it counts as success. The matching test in
    // restore keeps it from looking for a chunk that is not there.
    if (type == SaveType_Deterministic)
        return true;
    return SaveTable::save<CpuResourceManager::s_rows>(data, "CpuResourceManager", this, type);
}

bool CpuResourceManager::restore(SaveGameData* data)
{
    if (data->isDeterministic())
        return true;
    return data->readChunks("CpuResourceManager", this, s_rows);
}

bool CpuResourceManager::SaveStateMachines(void* member, SaveGameData* data, SaveType)
{
    const auto* self = static_cast<const CpuResourceManager*>(member);
    SaveStream* s = data->getStream();
    // Refineries, collectors, then blobs, each after its count; LoadStateMachines must read in the
    // same order. Writing the blobs in list order keeps the indices in m_target valid after a
    // restore.
    s->Write(static_cast<uint32_t>(self->m_refineries.size()));
    for (const RefinerySM* machine : self->m_refineries)
        machine->save(s);
    s->Write(static_cast<uint32_t>(self->m_collectors.size()));
    for (const CollectorSM* machine : self->m_collectors)
        machine->save(s);
    s->Write(static_cast<uint32_t>(self->m_blobs.size()));
    for (const ResourceBlob* blob : self->m_blobs)
        blob->save(data);
    return true;
}

bool CpuResourceManager::LoadStateMachines(void* member, SaveGameData* data)
{
    auto* self = static_cast<CpuResourceManager*>(member);
    SaveStream* s = data->getStream();
    // ReadMachines appends, so the old machines must go first or they would be mixed with the
    // restored ones.
    self->DeleteMachines();
    uint32_t count = 0;
    if (!ReadMachines(self->m_common, s, self->m_refineries) || !ReadMachines(self->m_common, s, self->m_collectors))
        return false;
    if (!s->Read(count))
        return false;
    // Both lists go together, because the active ones are indices into the other. HouseKeeping
    // fills the active list again.
    self->m_blobs.clear();
    self->m_activeBlobs.clear();
    for (uint32_t i = 0; i < count; ++i) {
        bool ok = false;
        auto* blob = new ResourceBlob(data, ok);
        // The blob manager owns what a restore makes, so that it is freed with the player.
        if (self->m_common.resourceBlobManager != nullptr)
            self->m_common.resourceBlobManager->adopt(blob);
        // With a blob manager the blob has been handed over already, so deleting it here would
        // free it twice. Without one it is still ours to delete.
        if (!ok) {
            if (self->m_common.resourceBlobManager == nullptr)
                delete blob;
            return false;
        }
        self->m_blobs.push_back(blob);
    }
    // Has to wait until the blobs are in, since the machines are read first and their targets can
    // only be checked against the final count.
    DropUnrestorable(self->m_refineries, self->m_blobs.size());
    DropUnrestorable(self->m_collectors, self->m_blobs.size());
    return true;
}
