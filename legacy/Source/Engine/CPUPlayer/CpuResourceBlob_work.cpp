// A legacy blob's save also holds who works it: its gatherers and refineries in their order, and
// which resource each refinery claimed. Housekeeping drops the defend target of a blob that nobody
// works before it lists the workers again, so a loaded game that started with empty lists would
// lose that target at its first think (and a refinery fleeing then would go elsewhere); a
// refinery's claim decides its drop-off point.
#include "Source/Engine/CPUPlayer/CpuResourceManager.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/savestream.h"

namespace {

void WriteSquadrons(SaveStream& s, const SquadronList& list)
{
    s.Write(static_cast<uint32_t>(list.size()));
    for (const Squadron* squadron : list)
        s.Write(squadron->m_id);
}

// A squadron that did not come back is left out.
bool ReadSquadrons(SaveStream& s, SquadronList& list)
{
    uint32_t count = 0;
    if (!s.Read(count) || s.overran())
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t id = 0;
        if (!s.Read(id) || s.overran())
            return false;
        if (Squadron* squadron = universe != nullptr ? universe->findSquadron(id) : nullptr)
            list.push_back_no_find(squadron);
    }
    return true;
}

}  // namespace

void ResourceBlob::saveWork(SaveGameData* data) const
{
    SaveStream& s = *data->getStream();
    WriteSquadrons(s, m_gatherers);
    WriteSquadrons(s, m_refineries);
    s.Write(static_cast<uint32_t>(m_controllerInterest.size()));
    for (const auto& [resourceId, controllerId] : m_controllerInterest) {
        s.Write(resourceId);
        s.Write(controllerId);
    }
}

bool ResourceBlob::restoreWork(SaveGameData* data)
{
    SaveStream& s = *data->getStream();
    m_gatherers.clear();
    m_refineries.clear();
    m_controllerInterest.clear();
    uint32_t count = 0;
    if (!ReadSquadrons(s, m_gatherers) || !ReadSquadrons(s, m_refineries) || !s.Read(count) || s.overran())
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t resourceId = 0, controllerId = 0;
        if (!s.Read(resourceId) || !s.Read(controllerId) || s.overran())
            return false;
        m_controllerInterest[resourceId] = controllerId;
    }
    return true;
}
