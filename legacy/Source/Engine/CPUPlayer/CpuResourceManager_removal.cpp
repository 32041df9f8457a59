// Removing the resource blobs round a point, as a level script asks. The machines let go of their
// blobs first; a blob goes when one of its collector slots that still counts lies inside the
// sphere, and it is freed, not only taken out of the list.
#include "Source/Engine/CPUPlayer/CpuResourceManager.h"

#include <vector>

#include "Source/Engine/CPUPlayer/CpuCommon.h"
#include "Source/Engine/CPUPlayer/CpuDecisions.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"

namespace {

std::vector<CpuDecisions::CollectorSlot> SlotsOf(ResourceBlob& blob)
{
    // A mined-out rock has left the simulation: it holds no slot and must not be read.
    blob.DropLost();
    std::vector<CpuDecisions::CollectorSlot> slots;
    for (const Ent* ent : blob.m_resources) {
        const auto* resource = static_cast<const Resource*>(ent);
        const ResourceStatic* data = resource->getResourceStatic();
        const size_t points = data != nullptr ? data->latchPoints.size() : 0;
        for (size_t i = 0; i < points; ++i)
            slots.push_back({resource->getPosition(), !resource->isEmpty()});
    }
    return slots;
}

}  // namespace

void CpuResourceManager::removeBlobsInSphere(const vector3& centre, float radius)
{
    ReleaseMachinesFromBlobs();
    std::vector<ResourceBlob*> kept, removed;
    for (ResourceBlob* blob : m_blobs)
        (CpuDecisions::SlotsReachSphere(SlotsOf(*blob), centre, radius) ? removed : kept).push_back(blob);
    m_blobs.swap(kept);
    // The indices of the blobs being worked no longer hold; the next housekeeping rebuilds them.
    m_activeBlobs.clear();
    // No machine names a blob any more and the fleet command's targets keep only positions.
    for (ResourceBlob* blob : removed) {
        if (m_common.resourceBlobManager != nullptr)
            m_common.resourceBlobManager->discard(blob);
    }
}
