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
