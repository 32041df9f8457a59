// What the ship icons reach of their edition: the graphic factory that makes an icon from its
// table, and the walk over the object types made so far with the id each is known by.
#pragma once

#include <cstdint>
#include <memory>

#include "Source/Engine/EntStatic.h"
#include "Source/UserInterface/SharedGraphicFactory.h"

class LuaConfig;

namespace UI {

class Graphic;

inline std::shared_ptr<Graphic> MakeIconGraphic(LuaConfig& config) { return SharedGraphicFactory::Create(config); }

template <class Visit>
void ForEachIconType(Visit visit)
{
    for (EntStatic* type = staticFindFirst(); type != nullptr; type = staticFindNext())
        visit(type, type->identifier);
}

}  // namespace UI
