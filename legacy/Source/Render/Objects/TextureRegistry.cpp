/*
 * Maps a key made of group and normalised path to a texture pointer. Adding, finding and removing
 * all build that key through keyOf, so different spellings of one path meet at one entry.
 */
#include "Source/Render/Objects/TextureRegistry.h"

#include <cstring>

#include "Source/Render/Objects/Texture.h"
#include "src/Shared/Cross/Debug/Debug.h"

TextureRegistry* TextureRegistry::instance()
{
    static TextureRegistry registry;
    return &registry;
}

std::string TextureRegistry::keyOf(const char* name, bool bIgnoreAlias, const char* group)
{
    // "tex\a.tga" in group "UI" becomes "UI:DATA:TEX/A.TGA". The group keeps its case, and a null
    // group gives a key starting with ":".
    std::string path = bIgnoreAlias || std::strchr(name, ':') != nullptr ? std::string(name) : "data:" + std::string(name);
    for (char& c : path) {
        if (c == '\\')
            c = '/';
        else if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return std::string(group != nullptr ? group : "") + ":" + path;
}

Texture* TextureRegistry::find(const char* name, bool addReference, bool bLoad, bool bIgnoreAlias, const char* group)
{
    if (name == nullptr)
        return nullptr;
    if (bLoad && bIgnoreAlias) {
        dbFatalfAux("bLoad and bIgnoreAlias both set");
        return nullptr;
    }
    const auto found = m_textures.find(keyOf(name, bIgnoreAlias, group));
    if (found == m_textures.end())
        return nullptr;
    if (addReference)
        found->second->reference();
    return found->second;
}

void TextureRegistry::add(const char* name, const char* group, Texture* texture)
{
    // A key already present has its pointer replaced; the former texture is not released here.
    if (name != nullptr && texture != nullptr)
        m_textures[keyOf(name, false, group)] = texture;
}

void TextureRegistry::remove(const char* name, const char* group)
{
    if (name != nullptr)
        m_textures.erase(keyOf(name, false, group));
}
