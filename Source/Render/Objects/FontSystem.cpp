#include "Source/Render/Objects/FontSystem.h"

#include "Source/Engine/StandIn.h"

FontSystem* FontSystem::instance()
{
    static FontSystem fonts;
    return &fonts;
}

void FontSystem::setResolution(int width, int height)
{
    StandIn::record("FontSystem::setResolution", static_cast<uint32_t>(width) << 16 | static_cast<uint32_t>(height));
}

bool FontSystem::loadBitmapFont(const std::string&)
{
    StandIn::record("FontSystem::loadBitmapFont");
    return true;
}
