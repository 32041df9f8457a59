/*
 * Looks up a scar's diffuse texture and its optional companion maps, holds them as raw pointers
 * and binds them for drawing. A map that was not found stays null, and bind puts a neutral default
 * in its place. The holder of a set must call release itself, since copying or destroying a set
 * leaves the references alone.
 */
#include "Source/Engine/BattleScar/BattleScarTextures.h"

#include <string>

#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"

namespace BattleScarTextures {

namespace {

// The path with `suffix` before the extension (the last dot of the name); empty without one.
std::string AltTex(const std::string& path, const char* suffix)
{
    // Only a dot after the last separator starts an extension, so "a.b\hit" gives an empty result.
    // "a\hit.tga" with "_GLOW" becomes "a\hit_GLOW.tga".
    const size_t slash = path.find_last_of("\\/:");
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    return path.substr(0, dot) + suffix + path.substr(dot);
}

Texture* Find(const std::string& path)
{
    // The empty path AltTex returns for a name without extension ends here as null, without a
    // registry lookup.
    return path.empty() ? nullptr : TextureRegistry::find(path, true, true, false, "def");
}

dynHandle Named(const char* name) { return GFX_textureGetNamed(GFX_identGenStr(name, true)); }

}  // namespace

Defaults::Defaults() : zero(Named("default_zero")), normal(Named("default_normal")), white(Named("default_white")) {}

bool Set::find(const char* name)
{
    // Drops what an earlier find held, so that the set can be used again without losing
    // references.
    release();
    if (name == nullptr || name[0] == '\0' || BattleScarManager::instance() == nullptr)
        return false;
    const std::string path = std::string(BattleScarManager::instance()->getFolder()) + "\\" + name;
    diffuse = Find(path);
    if (diffuse == nullptr)
        return false;
    glow = Find(AltTex(path, "_GLOW"));
    specular = Find(AltTex(path, "_SPEC"));
    normal = Find(AltTex(path, "_NORM"));
    return true;
}

void Set::release()
{
    // Qualified because the member of the same name would otherwise hide the free function.
    BattleScarTextures::release(diffuse);
    BattleScarTextures::release(glow);
    BattleScarTextures::release(specular);
    BattleScarTextures::release(normal);
}

void Set::reload(texWrap s, texWrap t, texWrap r)
{
    if (diffuse == nullptr)
        return;
    if (TextureRegistry* registry = TextureRegistry::current())
        registry->reloadTexture(diffuse);
    // The wrap modes are applied even when there is no registry to reload from.
    diffuse->setWrap(s, t, r);
}

void Set::bind(const Defaults& defaults) const
{
    // All four units are bound each time, so no map of the previously drawn set stays in use.
    BattleScarTextures::bind(diffuse, defaults.white, 0);
    BattleScarTextures::bind(glow, defaults.zero, 1);
    BattleScarTextures::bind(specular, defaults.zero, 2);
    BattleScarTextures::bind(normal, defaults.normal, 3);
}

// Takes the pointer by reference so that the caller's copy becomes null and a second call does
// nothing.
void release(Texture*& texture)
{
    if (texture != nullptr)
        texture->release();
    texture = nullptr;
}

void bind(const Texture* texture, dynHandle fallback, int unit)
{
    GFX_texHandleBind(texture != nullptr ? texture->getHandle() : fallback, unit);
}

}  // namespace BattleScarTextures
