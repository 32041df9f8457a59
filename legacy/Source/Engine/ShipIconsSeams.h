// What the ship icons reach of the legacy edition: the graphic factory's one instance, and the
// type records made so far, in key order, each known by the id its name hashes to.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/UserInterface/SharedGraphicFactory.h"

class LuaConfig;

namespace UI {

class Graphic;

inline std::shared_ptr<Graphic> MakeIconGraphic(LuaConfig& config)
{
    return SharedGraphicFactory::Instance()->Create(config);
}

template <class Visit>
void ForEachIconType(Visit visit)
{
    std::vector<const EntStatic*> records;
    staticLoadedRecords(records);
    for (const EntStatic* type : records)
        visit(type, Qv2Identify::GetHash(type->name.c_str()));
}

}  // namespace UI
