#include "Source/UserInterface/SharedGraphicFactory.h"

#include "Source/Engine/StandIn.h"

namespace UI {

std::shared_ptr<SharedGraphic> SharedGraphicFactory::Create(LuaConfig&)
{
    StandIn::record("UI::SharedGraphicFactory::Create");
    return nullptr;
}

}  // namespace UI
