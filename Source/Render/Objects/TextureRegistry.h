// The one registry of textures: every texture read from a file, built from a mesh's LMIP chunk or
// created empty by a user is registered under a key, shared by all users of that key and counted.
//
// Keys: the namespace, ":" and the name (or path) in upper case with every "\" turned into "/",
// so one file written with either separator and in any case is one texture. Files are read by
// their extension (.ntx, .tga, .dds, .mtga). The registry owns its textures: a texture goes when
// the release that brings its count to 0 or below comes, or when the registry is flushed or
// destroyed. Game thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Source/Render/GL/gfxTexture.h"
#include "Source/Render/Objects/Texture.h"
#include "VRK3/Public/Emu/MSVC/VRK.MSVCHashMap2012.h"

class TextureRegistry {
public:
    struct TexregElement {
        int32_t count = 0;
        Texture* texture = nullptr;
    };

    // The registry, made on first use.
    static TextureRegistry* instance();
    // The registry when one exists; null (none made) otherwise.
    static TextureRegistry* current();
    // Destroys the registry and every texture in it; false when there is none.
    static bool release();

    // The texture registered under the key of `name` in `space`; with `bLoad` the file is read
    // when it is not registered yet (the name placed under the alias "data" unless it carries an
    // alias or `bIgnoreAlias` is set). `reference` takes one reference. Null when there is none.
    // (Static so that callers need not fetch the registry first; it uses instance().)
    static Texture* find(const char* name, bool reference, bool bLoad, bool bIgnoreAlias, const char* space);
    static Texture* find(const std::string& name, bool reference, bool bLoad, bool bIgnoreAlias, const char* space)
    {
        return find(name.c_str(), reference, bLoad, bIgnoreAlias, space);
    }

    Texture* load(const char* path, const char* keyName, bool reference, const char* space);
    // A new empty texture registered under the key of `name`, count 1 with `reference`, else 0;
    // an entry under that key is replaced (its texture destroyed).
    Texture* createBlank(const char* name, texTarget target, bool reference, const char* space);
    // The texture registered as `name` (one more reference), else one standing for the graphics
    // layer's named texture of that name (count 1); null when the graphics layer has none.
    Texture* createDefaultNamed(const char* name, const char* space);
    bool referenceTexture(Texture* texture);
    bool releaseTexture(Texture* texture);
    bool reloadTexture(Texture* texture);
    // Re-applies the texture detail settings to every texture with a count above 0.
    void refreshConfig();
    void flushTextures();
    void enableMipMapGen(bool on) { m_mipMapGen = on; }
    bool mipMapGen() const { return m_mipMapGen; }
    bool createMipsFromRaw(Texture* texture, texFormat format, const unsigned char* pixels, int w, int h);
    // "autogen_%d", numbered from 0; the text lives until the next call.
    const char* genTextureName();
    bool getFileToLoad(const char* path, char* out);

    bool loadNTX(Texture* texture, const char* path);
    bool loadTGA(Texture* texture, const char* path);
    bool loadDDS(Texture* texture, const char* path);
    bool loadMTGA(Texture* texture, const char* path);
    bool readMTGALevels(const char* path, std::vector<std::string>& levels);

    // The key a texture is registered under ("" when it is not) and its count (-1 when not).
    std::string keyOf(const Texture* texture) const;
    int32_t countOf(const Texture* texture) const;
    size_t size() const { return m_entries.size(); }

    // The key of `name` in `space` (see the head of this file).
    static std::string makeKey(const char* name, const char* space);
    // The extension of a path from its last "." after the last separator, in lower case (".tga");
    // "" when it has none.
    static std::string extensionOf(const char* path);

    TextureRegistry(const TextureRegistry&) = delete;
    TextureRegistry& operator=(const TextureRegistry&) = delete;

private:
    TextureRegistry() = default;
    ~TextureRegistry();
    // Destroys the texture of the entry and removes the entry.
    void destroyEntry(const std::string& key);

    stdext::MSVC2012::hash_map<std::string, TexregElement> m_entries;
    // Where each registered texture is, for the calls given a texture.
    std::map<const Texture*, std::string> m_keys;
    int32_t m_nameCounter = 0;
    bool m_mipMapGen = true;
    char m_nameBuffer[32] = {};
};

bool texregStartup();
bool texregShutdown();
