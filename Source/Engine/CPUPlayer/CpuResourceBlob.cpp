// Resource blobs and the blob manager that clusters the resources once at start.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/CPUPlayer/CpuCommon.h"
#include "Source/Engine/CPUPlayer/CpuEditionAccess.h"
#include "Source/Engine/CPUPlayer/CpuHelper.h"
#include "Source/Engine/CPUPlayer/CpuResourceManager.h"
#include "Source/Engine/CPUPlayer/CpuSquadronFormation.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ResourceCommand.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/savestream.h"

namespace {

// The blob's own selection and the clusters it is built from use the same flags.
constexpr SelectionFlagMask kOrdered = kCpuOrderedSelection;

// Gives null for a null pointer and for an object that is not a ship, as the cast fails in both
// cases.
const Player* OwnerOf(const Ent* ent)
{
    const auto* ship = dynamic_cast<const Ship*>(ent);
    return ship != nullptr ? ship->getPlayerOwner() : nullptr;
}

}  // namespace

// ResourceBlob ------------------------------------------------------------------------------------

ResourceBlob::ResourceBlob(const Selection& resources) : m_resources(kOrdered, resources)
{
    // An empty selection leaves centre and kind at their initial values. Looking at the first
    // resource is enough to tell the kind, because the manager clusters one resource kind at a
    // time.
    if (!m_resources.empty()) {
        CpuAveragePosition(m_resources, &m_centre);
        m_salvage = m_resources[0]->getEntType() == EntType::Salvage;
    }
    KeepMembers();
}

// Notes the id beside the pointer while the object can still be asked for it. IsLive later needs
// both, and by then the object itself may be gone.
void ResourceBlob::KeepMembers()
{
    m_members.clear();
    for (Ent* ent : m_resources)
        m_members.push_back(Member{ent->getEntID().getID(), ent});
}

bool ResourceBlob::IsLive(const Member& member)
{
    // The id registry forgets an id when its object leaves the simulation, so a resource taken
    // in is live while its number still names that very object.
    return universe != nullptr && EntID(member.id).getEntPtr() == member.object;
}

// An object that was not taken in as a member is reported as not lost.
bool ResourceBlob::Lost(const Ent* ent) const
{
    for (const Member& member : m_members) {
        if (member.object == ent)
            return !IsLive(member);
    }
    return false;
}

void ResourceBlob::DropLost()
{
    // Walks from the back so that an erase moves only entries already looked at. The test happens
    // before the decrement, so with three members i takes 2, 1, 0 and the unsigned index does not
    // wrap.
    for (size_t i = m_members.size(); i-- > 0;) {
        if (IsLive(m_members[i]))
            continue;
        // Must come before the erase, which destroys the entry the pointer is read from.
        m_resources.remove(m_members[i].object);
        m_members.erase(m_members.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Reads the fields in the order save writes them; a change to one needs the same change in the
// other. When ok comes back false the blob may be only partly filled.
ResourceBlob::ResourceBlob(SaveGameData* data, bool& ok) : m_resources(kOrdered)
{
    SaveStream& s = *data->getStream();
    uint32_t free = 0, salvage = 0, count = 0;
    // The chain stops at the first read that fails, and count is used below only if the whole
    // chain held.
    ok = s.Read(free) && s.Read(m_defendTargetId) && s.Read(m_attackTargetId) && s.Read(m_centre) && s.Read(salvage) &&
         s.Read(count) && !s.overran();
    // The number can be negative and travels as unsigned: -2 is written as 4294967294 and this
    // cast turns it back into -2.
    m_freeSpaces = static_cast<int32_t>(free);
    m_salvage = salvage != 0;
    // A count larger than the stream can serve ends at the first failing read, not after count
    // rounds.
    for (uint32_t i = 0; ok && i < count; ++i) {
        SaveObject* object = nullptr;
        if (!data->readSaveObjPtr("", object) || s.overran()) {
            ok = false;
            break;
        }
        // A reference that names no resource any more is left out.
        if (auto* resource = dynamic_cast<Resource*>(object))
            m_resources.push_back(resource);
    }
    // Both values are read as raw bytes, so the size and layout of CounterValue are part of the
    // save format. restoreWork runs only when the reads before it succeeded.
    ok = ok && s.readEntry(&m_enemyValue, sizeof(CounterValue)) && s.readEntry(&m_friendlyValue, sizeof(CounterValue)) &&
         !s.overran() && restoreWork(data);
    // The member ids are not in the save; they are taken afresh from the restored objects.
    KeepMembers();
}

void ResourceBlob::save(SaveGameData* data) const
{
    SaveStream& s = *data->getStream();
    s.Write(static_cast<uint32_t>(m_freeSpaces));
    s.Write(m_defendTargetId);
    s.Write(m_attackTargetId);
    s.Write(m_centre);
    s.Write(static_cast<uint32_t>(m_salvage ? 1 : 0));
    // A resource that has left since the last housekeeping is not written (nor read).
    std::vector<Ent*> kept;
    for (Ent* resource : m_resources) {
        if (!Lost(resource))
            kept.push_back(resource);
    }
    // The count is that of the filtered list. Writing the size of m_resources would make the
    // loader expect references that were left out.
    s.Write(static_cast<uint32_t>(kept.size()));
    for (Ent* resource : kept)
        data->writeSaveObjPtr("", resource);
    s.writeEntry(&m_enemyValue, sizeof(CounterValue));
    s.writeEntry(&m_friendlyValue, sizeof(CounterValue));
    saveWork(data);
}

// Adds up the latch points of the resource types for resources that still hold something. Unlike
// save it makes no Lost check before using a resource, so it relies on DropLost having removed
// those that left.
uint32_t ResourceBlob::ResourceLatchPoints() const
{
    uint32_t sum = 0;
    for (const Ent* ent : m_resources) {
        const auto* resource = static_cast<const Resource*>(ent);
        const ResourceStatic* data = resource->getResourceStatic();
        if (!resource->isEmpty() && data != nullptr)
            sum += static_cast<uint32_t>(data->latchPoints.size());
    }
    return sum;
}

int32_t ResourceBlob::RUs() const
{
    int32_t sum = 0;
    // Each raw value is divided by 1024 and rounded down before it is added. Two resources of raw
    // 1536 therefore give 1 + 1 = 2, not the 3 that shifting their sum would give.
    for (const Ent* ent : m_resources)
        sum += static_cast<const Resource*>(ent)->getResourceValue().Raw() >> 10;
    return sum;
}

// Counts interest, not distinct ships: a ship listed by two resources of the blob counts twice.
// Without a player the result is 0.
uint32_t ResourceBlob::TotalFriendlyCollectors(const Player* player) const
{
    uint32_t count = 0;
    for (Ent* ent : m_resources) {
        for (Ent* interested : static_cast<Resource*>(ent)->getShipsInterestedInMe()) {
            const auto* ship = dynamic_cast<const Ship*>(interested);
            if (ship != nullptr && player != nullptr && ship->isAlliedWith(player))
                ++count;
        }
    }
    return count;
}

void ResourceBlob::GetEnemyUsingBlob(const Player* player, SquadronList& out) const
{
    for (Ent* ent : m_resources) {
        for (Ent* interested : static_cast<Resource*>(ent)->getShipsInterestedInMe()) {
            auto* ship = dynamic_cast<Ship*>(interested);
            // Without a player no ship is treated as allied, so any ship with a squadron
            // qualifies.
            if (ship == nullptr || ship->getSquadron() == nullptr || (player != nullptr && ship->isAlliedWith(player)))
                continue;
            // Several ships can share a squadron, and out may already hold entries from the
            // caller; the test adds a squadron only once.
            if (!out.has(ship->getSquadron()))
                out.push_back(ship->getSquadron());
        }
    }
}

// Removes the squadron by moving the last entry into its place, so the order changes: taking A out
// of A, B, C leaves C, B.
void ResourceBlob::SwapRemove(SquadronList& list, const Squadron* squadron)
{
    std::vector<Squadron*> items(list.begin(), list.end());
    for (size_t i = 0; i < items.size();) {
        if (items[i] == squadron) {
            // The index stays where it is, because the entry moved in from the back has not been
            // tested yet.
            items[i] = items.back();
            items.pop_back();
        } else {
            ++i;
        }
    }
    list.clear();
    for (Squadron* item : items)
        list.push_back_no_find(item);
}

// Works from the positions of the resources being harvested, not of the collectors. On false,
// centre and radius are left as the caller had them.
bool ResourceBlob::getCentreAndRadiusOfCollectors(vector3& centre, float& radius) const
{
    if (m_gatherers.empty())
        return false;
    std::vector<vector3> points;
    for (const Squadron* squadron : m_gatherers) {
        if (squadron == nullptr || !CpuHelper::Usable(*squadron))
            continue;
        const auto* command = dynamic_cast<const ResourceCommand*>(squadron->tryToGetCommand(COMMAND_Resource));
        const Ent* target = command != nullptr ? command->getResourceTarget() : nullptr;
        if (target != nullptr)
            points.push_back(target->getPosition());
    }
    // Gatherers none of which works a live resource have nothing to average: no answer.
    if (points.empty())
        return false;
    vector3 sum = vector3::zero;
    vector3 low = points[0], high = points[0];
    for (const vector3& p : points) {
        sum = sum + p;
        low = vector3(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
        high = vector3(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
    }
    const float n = static_cast<float>(points.size());
    centre = vector3(sum.x / n, sum.y / n, sum.z / n);
    // The radius is the distance from the average to the farther of the two box corners, and at
    // least 100. Targets at x = 0, 0 and 300 give centre 100, corner distances 100 and 200, and
    // radius 200. A single target gives distance 0 and so radius 100.
    radius = std::max(std::max((centre - low).length(), (centre - high).length()), 100.0f);
    return true;
}

// Searches the claims backwards, as the map leads from resource id to controller id. A claim on a
// resource that is no longer in this blob gives null.
Resource* ResourceBlob::resIDControllerInterestedIn(uint32_t controllerId) const
{
    for (const auto& [resourceId, controller] : m_controllerInterest) {
        if (controller != controllerId)
            continue;
        for (Ent* ent : m_resources) {
            if (ent->getEntID().getID() == resourceId)
                return static_cast<Resource*>(ent);
        }
        return nullptr;
    }
    return nullptr;
}

Resource* ResourceBlob::getClosestBusyResourceTo(const vector3& position, uint32_t controllerId) const
{
    // A refinery's own claim wins over distance, so it keeps its resource even when another one is
    // nearer.
    if (Resource* own = resIDControllerInterestedIn(controllerId))
        return own;
    Resource* fallback = nullptr;
    Resource* best = nullptr;
    float bestDistSq = std::numeric_limits<float>::max();
    for (Ent* ent : m_resources) {
        auto* resource = static_cast<Resource*>(ent);
        const auto found = m_controllerInterest.find(ent->getEntID().getID());
        if (found != m_controllerInterest.end() && found->second != controllerId) {
            // The first resource claimed by someone else is remembered in list order, not by
            // distance. It is the answer only if no resource is free, so null comes back only from
            // a blob without resources.
            if (fallback == nullptr)
                fallback = resource;
            continue;
        }
        const float d = CpuHelper::DistSq(ent->getPosition(), position);
        if (best == nullptr || d < bestDistSq) {
            best = resource;
            bestDistSq = d;
        }
    }
    return best != nullptr ? best : fallback;
}

// One resource has at most one claimant, and a new claim replaces the old. Controller id 0 stands
// for no claimant and clears the entry.
void ResourceBlob::addControllerInterestInResID(uint32_t controllerId, uint32_t resourceId)
{
    if (controllerId != 0)
        m_controllerInterest[resourceId] = controllerId;
    else
        m_controllerInterest.erase(resourceId);
}

void ResourceBlob::removeControllerInterestInResID(uint32_t controllerId)
{
    for (auto it = m_controllerInterest.begin(); it != m_controllerInterest.end(); ++it) {
        if (it->second == controllerId) {
            m_controllerInterest.erase(it);
            // Leaves at once, since the erased iterator can't be advanced.
            return;
        }
    }
}

Ship* ResourceBlob::getLargestCollector() const
{
    Ship* best = nullptr;
    float bestLength = 0.0f;
    for (const Squadron* squadron : m_gatherers) {
        Ship* ship = squadron->getLeadShip();
        if (ship == nullptr)
            continue;
        // Size is measured by the extents of the squadron's first formation. A squadron without
        // one counts as length 0.
        const float length = CpuFirstFormation(*squadron) != nullptr ? CpuFirstFormation(*squadron)->getFormationExtents().length() : 0.0f;
        // The null test lets a squadron of length 0 be chosen when nothing larger follows. On
        // equal lengths the earlier one stays.
        if (best == nullptr || length > bestLength) {
            best = ship;
            bestLength = length;
        }
    }
    return best;
}

bool ResourceBlob::blobInUseByAlly(int32_t playerIndex) const
{
    for (const SquadronList* list : {&m_gatherers, &m_refineries}) {
        for (const Squadron* squadron : *list) {
            const Player* owner = squadron->getPlayerOwner();
            // The player's own gatherer or refinery here settles the answer: the blob is then not
            // counted as the ally's, whoever else is harvesting.
            if (owner != nullptr && owner->m_playerIndex == playerIndex)
                return false;
        }
    }
    for (Ent* ent : m_resources) {
        for (Ent* interested : static_cast<Resource*>(ent)->getShipsInterestedInMe()) {
            const Player* owner = OwnerOf(interested);
            // The index test keeps the player's own ships from counting as an ally's.
            if (owner != nullptr && owner->m_playerIndex != playerIndex && Alliance::isAllied(playerIndex, owner->m_playerIndex))
                return true;
        }
    }
    return false;
}

// ResourceBlobManager ----------------------------------------------------------------------------

ResourceBlobManager::ResourceBlobManager(CpuCommon& common) : m_common(common)
{
    if (universe == nullptr)
        return;
    // Clustering kind by kind keeps resources of different kinds out of one blob, even when they
    // lie side by side.
    for (EntType type : kCpuResourceKinds) {
        const auto& awake = universe->getAwakeEntsOfType(type);
        Cluster(std::vector<Ent*>(awake.begin(), awake.end()), m_blobs);
    }
}

// The manager owns the blobs in both lists.
ResourceBlobManager::~ResourceBlobManager()
{
    for (ResourceBlob* blob : m_blobs)
        delete blob;
    for (ResourceBlob* blob : m_restored)
        delete blob;
}

void ResourceBlobManager::discard(ResourceBlob* blob)
{
    for (std::vector<ResourceBlob*>* list : {&m_blobs, &m_restored}) {
        const auto at = std::find(list->begin(), list->end(), blob);
        // A blob found in neither list is not deleted. One that is found is taken out of its list
        // first, so the destructor can't delete it again.
        if (at == list->end())
            continue;
        list->erase(at);
        delete blob;
        return;
    }
}

void ResourceBlobManager::Cluster(const Selection& objects, std::vector<ResourceBlob*>& out)
{
    Cluster(std::vector<Ent*>(objects.begin(), objects.end()), out);
}

// Two objects closer than kLinkDistance belong together, and so do objects joined by a chain of
// such pairs. With link distance d, objects at 0, 0.8d and 1.6d form one cluster although the ends
// are farther apart than d. The list is taken by value because the rounds use it up.
void ResourceBlobManager::Cluster(std::vector<Ent*> work, std::vector<ResourceBlob*>& out)
{
    constexpr float kLinkSq = kLinkDistance * kLinkDistance;
    while (!work.empty()) {
        std::vector<char> used(work.size(), 0);
        Selection cluster(kOrdered);
        cluster.push_back(work[0]);
        used[0] = 1;
        // Depth first: a new member is grown from at once, then the walk of its parent goes on.
        struct Frame {
            // Index in work of the member whose neighbours are being looked for.
            size_t from;
            // Index of the next candidate to test, which lets the walk resume here after a child
            // has been finished.
            size_t next;
        };
        std::vector<Frame> stack{{0, 0}};
        while (!stack.empty()) {
            Frame& frame = stack.back();
            if (frame.next >= work.size()) {
                stack.pop_back();
                continue;
            }
            // Advanced before the push below, because growing the stack may move its frames and
            // leave the frame reference dangling.
            const size_t j = frame.next++;
            if (used[j] || !(CpuHelper::DistSq(work[j]->getPosition(), work[frame.from]->getPosition()) < kLinkSq))
                continue;
            cluster.push_back(work[j]);
            // Marked before its own frame runs, so no object enters a cluster twice.
            used[j] = 1;
            stack.push_back({j, 0});
        }
        out.push_back(new ResourceBlob(cluster));
        std::vector<Ent*> rest;
        for (size_t i = 0; i < work.size(); ++i) {
            if (!used[i])
                rest.push_back(work[i]);
        }
        // What was not reached goes into the next round in its old order. At least work[0] was
        // used, so the list shrinks and the loop ends.
        work.swap(rest);
    }
}
