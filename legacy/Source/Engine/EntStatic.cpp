#include "Source/Engine/EntStatic.h"

#include <memory>
#include <vector>

namespace {

// In creation order; a lookup walks them (a handful of types in a game of this slice).
std::vector<std::unique_ptr<EntStatic>>& Records()
{
    static std::vector<std::unique_ptr<EntStatic>> records;
    return records;
}

}  // namespace

EntStatic* EntStatic::Create(const std::string& name, EntType type)
{
    if (EntStatic* known = staticGet(type, name, false))
        return known;
    Records().emplace_back(new EntStatic(name, type));
    return Records().back().get();
}

EntStatic* staticGet(EntType type, const std::string& name, bool)
{
    for (const auto& record : Records()) {
        if (record->getEntType() == type && record->getName() == name)
            return record.get();
    }
    return nullptr;
}

void staticClose() { Records().clear(); }

// stand-in: qv_sim_prevel
uint32_t EntStatic::computeLOD(float distance, uint32_t current) const
{
    uint32_t reached = 0;
    while (reached < upLOD.size() && upLOD[reached] <= distance)
        ++reached;
    if (reached > current)
        return reached;
    if (reached < current && reached < downLOD.size() && downLOD[reached] > distance)
        return reached;
    return current;
}

// The greebles fade with the type's levels of detail once those come with the legacy statics.
// stand-in: qv_sim_prevel
float EntStatic::computeGreebleAlpha(float) const { return greeblesOff != 0 ? 0.0f : 1.0f; }
