#include "Source/Engine/LatchPointRows.h"

#include "Source/Engine/EntID.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/ShipAbilityStatics.h"

namespace LatchPointRows {

std::vector<LatchManager::LatchPoint> PointsOf(const LatchPointStatic* data)
{
    std::vector<LatchManager::LatchPoint> points;
    if (data == nullptr)
        return points;
    for (const LatchPointStatic::LatchPoint& point : data->m_latchPoints)
        points.push_back(LatchManager::MakeLatchPoint(point.position, point.heading, point.left));
    return points;
}

bool SaveIds(void* member, SaveGameData* data, SaveType)
{
    const auto& ids = *static_cast<const std::vector<EntID>*>(member);
    SaveStream* s = data->getStream();
    s->Write(static_cast<uint32_t>(ids.size()));
    for (const EntID& id : ids)
        s->Write(id.getID());
    return true;
}

bool LoadIds(void* member, SaveGameData* data)
{
    SaveStream* s = data->getStream();
    uint32_t count = 0;
    if (!s->Read(count))
        return false;
    std::vector<EntID> read;
    for (uint32_t i = 0; i < count && !s->overran(); ++i) {
        uint32_t id = 0;
        s->Read(id);
        EntID entry;
        entry.SetLoadID(id);
        read.push_back(entry);
    }
    if (s->overran())
        return false;
    *static_cast<std::vector<EntID>*>(member) = std::move(read);
    return true;
}

}  // namespace LatchPointRows
