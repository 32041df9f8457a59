// Removing the resource blobs round a point, as a level script asks: the machines let go of
// their blobs first, since the blobs' places in the list change.
#include "Source/Engine/CPUPlayer/CpuResourceManager.h"

#include <vector>

#include "Source/Engine/CPUPlayer/CpuHelper.h"
#include "Source/Engine/Ent.h"

void CpuResourceManager::removeBlobsInSphere(const vector3& centre, float radius)
{
    ReleaseMachinesFromBlobs();
    const float radiusSq = radius * radius;
    std::vector<ResourceBlob*> kept;
    for (ResourceBlob* blob : m_blobs) {
        bool inside = false;
        for (const Ent* resource : blob->m_resources)
            inside = inside || CpuHelper::DistSq(resource->getPosition(), centre) <= radiusSq;
        if (!inside)
            kept.push_back(blob);
    }
    m_blobs.swap(kept);
    // The indices of the blobs being worked no longer hold; the next housekeeping rebuilds them.
    m_activeBlobs.clear();
}
