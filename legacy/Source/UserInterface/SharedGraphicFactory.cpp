#include "Source/UserInterface/SharedGraphicFactory.h"

#include "Source/UserInterface/Graphic.h"

namespace UI {

SharedGraphicFactory* SharedGraphicFactory::Instance()
{
    static SharedGraphicFactory factory;
    return &factory;
}

std::shared_ptr<Graphic> SharedGraphicFactory::Create(LuaConfig& config) { return std::make_shared<Graphic>(config); }

std::shared_ptr<Graphic> SharedGraphicFactory::Create(const char* path) { return std::make_shared<Graphic>(path); }

std::shared_ptr<Graphic> SharedGraphicFactory::Create(Texture* texture, const char* name)
{
    return std::make_shared<Graphic>(texture, name);
}

std::shared_ptr<Graphic> SharedGraphicFactory::Create(const std::shared_ptr<Graphic>& source)
{
    return source != nullptr ? std::make_shared<Graphic>(*source) : nullptr;
}

}  // namespace UI
