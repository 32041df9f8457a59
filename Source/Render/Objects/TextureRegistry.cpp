#include "Source/Render/Objects/TextureRegistry.h"

#include "Source/Engine/StandIn.h"
#include "Source/FileIO/FilePath.h"

namespace {

std::map<std::string, std::unique_ptr<Texture>>& Textures()
{
    static std::map<std::string, std::unique_ptr<Texture>> textures;
    return textures;
}

}  // namespace

Texture* TextureRegistry::find(const std::string& fileName, int32_t, int32_t, int32_t, const char*)
{
    StandIn::record("TextureRegistry::find");
    auto& textures = Textures();
    const auto found = textures.find(fileName);
    if (found != textures.end())
        return found->second.get();
    if (fileName.empty() || !FilePath::FileExists(fileName.c_str()))
        return nullptr;
    Texture* texture = new Texture(fileName);
    textures.emplace(fileName, std::unique_ptr<Texture>(texture));
    return texture;
}

void TextureRegistry::release() { Textures().clear(); }
