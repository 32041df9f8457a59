// The legacy edition's shared textures by key ("<group>:<PATH>"), as far as state blocks find
// them. Loading texture files is not here yet: only textures registered through add are found.
#pragma once

#include <map>
#include <string>

class Texture;

// stand-in: qv_rendercore_prevel
class TextureRegistry {
public:
    static TextureRegistry* instance();

    // Null for a null name; a fatal report when bLoad and bIgnoreAlias are both set. The key is the
    // group, ":" and the path (the name under the alias "data" unless it holds an alias or
    // bIgnoreAlias is set), upper-cased with backslashes turned into slashes. A registered texture
    // is returned, its count raised when addReference is set; anything else is null.
    Texture* find(const char* name, bool addReference, bool bLoad, bool bIgnoreAlias, const char* group);
    // Registers a texture (not owned) under the key that find builds for the name and group.
    void add(const char* name, const char* group, Texture* texture);
    void remove(const char* name, const char* group);
    static std::string keyOf(const char* name, bool bIgnoreAlias, const char* group);

private:
    std::map<std::string, Texture*> m_textures;
};
