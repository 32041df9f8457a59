// The legacy point type's textures: one diffuse texture per entry, read with its border pixels
// cleared (so that a decal reaching past its square shows nothing there) and clamped to its edge.
#include "Source/Engine/BattleScar/BattleScarPoint.h"

#include <string>

#include "Source/Engine/BattleScar/BattleScarLists.h"
#include "Source/Engine/BattleScar/BattleScarTextureLoad.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace BattleScarPoint {

namespace {

// The border clearing while it lives.
class BorderClearing : public BattleScarTextureLoad::UploadHook {
public:
    // The base guard installs the callback on construction and clears it on destruction, so a
    // local of this type covers each texture loaded or reloaded in its scope.
    BorderClearing() : UploadHook(&BattleScarUtil::clearBorderCB) {}
};

using BattleScarTextureLoad::PathOf;

}  // namespace

Type::Type(const char* name) : BattleScarManager::Type(name), m_renderer(std::make_unique<Renderer>()) {}

Type::~Type()
{
    for (Texture*& texture : textures) {
        // A texture that failed to load is skipped while loading, so null is met here only as a
        // precaution.
        if (texture != nullptr)
            texture->release();
        texture = nullptr;
    }
}

void Type::clamp(Texture* texture)
{
    texture->bind();
    // Without a GL table, edge clamping is taken as available; with one, the driver is asked, and
    // plain clamping is the fallback.
    const bool edge = Core::m_gl == nullptr || Core::m_gl->canUse(eCanClampToEdge, false);
    const TextureWrap wrap = edge ? clampToEdgeWrap : clampWrap;
    texture->setWrap(wrap, wrap, wrap);
}

void Type::loadTextures_ver1(LuaConfig& config)
{
    for (const std::string& name : BattleScarLists::strings(config, "textures")) {
        Texture* texture = TextureRegistry::find(PathOf(name), true, true, false, "def");
        if (texture == nullptr)
            continue;
        clamp(texture);
        textures.push_back(texture);
        // Version 1 entries are bare names, so a size of 0 is stored to keep textureSizes in step
        // with textures, index for index.
        textureSizes.push_back(0.0f);
        ++kindCount[TextureType_Normal];
    }
}

void Type::loadTextures_ver2(LuaConfig& config, const char* table, TextureType group)
{
    for (const BattleScarLists::Entry& entry : BattleScarLists::entries(config, table)) {
        // A missing texture is skipped before anything is pushed, so both arrays and the group's
        // count cover loaded textures only.
        Texture* texture = TextureRegistry::find(PathOf(entry.name), true, true, false, "def");
        if (texture == nullptr)
            continue;
        clamp(texture);
        textures.push_back(texture);
        textureSizes.push_back(entry.size);
        ++kindCount[group];
    }
}

bool Type::loadTextures(LuaConfig& config, int32_t version)
{
    // This must stand before the first lookup, because the pixels are cleared through the callback
    // while a texture loads.
    BorderClearing clearing;
    if (version == 1) {
        loadTextures_ver1(config);
    } else {
        loadTextures_ver2(config, "textures", TextureType_Normal);
        loadTextures_ver2(config, "heavyDamageTextures", TextureType_HeavyDamage);
    }
    kindFirst[TextureType_Normal] = 0;
    // The groups share one array, so the normal textures must be loaded first: with 3 normal and 2
    // heavy ones, the normal run starts at 0 and the heavy run at 3.
    kindFirst[TextureType_HeavyDamage] = kindCount[TextureType_Normal];
    // Reported, and the type still loads: it makes no scar (no texture to cut one with).
    if (textures.empty())
        dbFatalfAux("Invalid battle scar type (%s).  Cannot have scar type with no texture.", getName().c_str());
    return true;
}

void Type::reloadTextures()
{
    // Reloading brings the pixels in afresh, so the border has to be cleared again, and the wrap
    // mode is set again after it.
    BorderClearing clearing;
    TextureRegistry* registry = TextureRegistry::instance();
    for (Texture* texture : textures) {
        if (texture == nullptr)
            continue;
        if (registry != nullptr)
            registry->reloadTexture(texture);
        clamp(texture);
    }
}

}  // namespace BattleScarPoint
