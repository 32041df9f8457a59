// The point type's textures in this edition: each entry a texture set (diffuse with its glow,
// specular and normal maps), clamped to the border so that nothing repeats across the hull.
#include "Source/Engine/BattleScar/BattleScarPoint.h"

#include <string>

#include "Source/Engine/BattleScar/BattleScarLists.h"
#include "Source/Render/GL/gfxTexture.h"
#include "Source/Render/Objects/Texture.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace BattleScarPoint {

Type::Type(const char* name) : BattleScarManager::Type(name) {}

Type::~Type()
{
    for (TextureSet& set : textures)
        set.release();
}

bool Type::loadTextures(LuaConfig& config, int32_t version)
{
    auto add = [this](const std::string& name, float size, int kind) {
        TextureSet set;
        if (!set.find(name.c_str()))
            return;
        set.size = size;
        // A scar's decal reaches past its texture square: outside it the texture must show
        // nothing, not repeat across the hull.
        set.diffuse->setWrap(TWRAP_ClampBorder, TWRAP_ClampBorder, TWRAP_ClampBorder);
        textures.push_back(set);
        ++kindCount[kind];
    };
    if (version == 1) {
        for (const std::string& name : BattleScarLists::strings(config, "textures"))
            add(name, 0.0f, 0);
    } else {
        for (const BattleScarLists::Entry& entry : BattleScarLists::entries(config, "textures"))
            add(entry.name, entry.size, 0);
        kindFirst[1] = static_cast<int32_t>(textures.size());
        for (const BattleScarLists::Entry& entry : BattleScarLists::entries(config, "heavyDamageTextures"))
            add(entry.name, entry.size, 1);
    }
    kindFirst[0] = 0;
    kindFirst[1] = kindCount[0];
    if (textures.empty()) {
        dbFatalfAux("Invalid battle scar type (%s).  Cannot have scar type with no texture.", getName().c_str());
        return false;
    }
    return true;
}

void Type::reloadTextures()
{
    for (TextureSet& set : textures)
        set.reload(TWRAP_ClampBorder, TWRAP_ClampBorder, TWRAP_ClampBorder);
}

}  // namespace BattleScarPoint
