// The legacy edition's one registry of named, counted textures, keyed "<owner>:<PATH>" (PATH upper
// case with "\" turned into "/"; find places a name without an alias under "data:"). Files are
// read by their extension (.ntx, .tga, .dds, .mtga); which of a file and its NTX twin is read is
// the load policy that the command line fixes when the registry is made (0 "texLoadNoNTX",
// 1 "texLoadPreferNTX", the default, 2 "texLoadMostRecent", 3 "texLoadAlwaysNTX"; 2 and 3 are
// refused). Entries iterate in insertion order. Game thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Source/Render/GL/rglTypes.h"
#include "Source/Render/Objects/Texture.h"
#include "VRK3/Public/Emu/MSVC/VRK.MSVCHashMap2012.h"

class TextureRegistry {
public:
    // Made by instance() on first use (reading the policy then), gone with release().
    static TextureRegistry* instance();
    static TextureRegistry* current();
    static bool release();

    // One entry: its count (1 at creation with a reference, else 0) and the texture it owns.
    struct TexregElement {
        int32_t count = 0;
        Texture* texture = nullptr;
    };
    // Told of each level before the NTX, MTGA and single-image loaders upload it; whoever sets it
    // clears it again after its loads.
    using UploadHook = void (*)(TextureFormat format, int level, int width, int height, void* texels);
    void setUploadHook(UploadHook hook) { m_uploadHook = hook; }
    int32_t policy() const { return m_policy; }

    // Lookup (static, on instance()): null for a null name and for both `load` and `ignoreAlias`
    // (fatal report). A registered key gives its texture, counted once more with `reference`;
    // with `load` an unknown one reads the file the policy picks, keeping the key asked for.
    static Texture* find(const char* name, bool reference, bool load, bool ignoreAlias, const char* owner);
    static Texture* find(const std::string& name, bool reference, bool load, bool ignoreAlias, const char* owner)
    {
        return find(name.c_str(), reference, load, ignoreAlias, owner);
    }
    // The file a texture path is read from under the policy, copied into `out` (kPathMax + 1).
    bool getFileToLoad(const char* path, char* out);
    // A blank two-dimensional texture under the key, filled by the loader of the file's
    // extension; null (nothing left registered) when the file is missing or the loader fails.
    Texture* load(const char* path, const char* keyName, bool reference, const char* space);
    // Registers a new texture of `target` under the name as it is (no alias added), replacing an
    // entry of that key; null when it cannot be made.
    Texture* createBlank(const char* name, TextureTarget target, bool reference, const char* owner);

    // Counting: one more, one less (the texture goes at the last); false for one not registered.
    bool referenceTexture(Texture* texture);
    bool releaseTexture(Texture* texture);
    // Destroys every texture and forgets every key.
    void flushTextures();

    // The loaders, each filling a texture created blank (and bound on unit 0) from a file.
    bool loadNTX(Texture* texture, const char* file);
    bool loadTGA(Texture* texture, const char* file);
    bool loadDDS(Texture* texture, const char* file);
    bool loadMTGA(Texture* texture, const char* file);
    // The string entries of an MTGA file's Lua table "mips", in table order.
    bool readMTGALevels(const char* path, std::vector<std::string>& levels);
    // Builds one image's chain (imageMakeMipmaps) and uploads it, trilinear, or linear without
    // mip generation.
    bool createMipsFromRaw(Texture* texture, TextureFormat format, const unsigned char* texels, int width, int height);
    // Reads a registered texture again from the file its key names now; false for another
    // extension or none.
    bool reloadTexture(Texture* texture);
    void enableMipMapGen(bool on) { m_mipMapGen = on; }
    bool mipMapGen() const { return m_mipMapGen; }
    // "autogen_N" from 0, in a buffer the next call overwrites.
    const char* genTextureName();

    // What tests and reports read: a texture's key ("" when not registered), its count (-1 then)
    // and the number of entries; how keys are formed and an extension found.
    std::string keyOf(const Texture* texture) const;
    int32_t countOf(const Texture* texture) const;
    size_t size() const { return m_entries.size(); }
    // Calls f(key, entry) for every entry in the registry's order.
    template <class F>
    void forEachEntry(F&& f) const
    {
        for (const auto& entry : m_entries)
            f(entry.first, entry.second);
    }
    static std::string makeKey(const char* name, const char* space);
    static std::string extensionOf(const char* path);

    TextureRegistry(const TextureRegistry&) = delete;
    TextureRegistry& operator=(const TextureRegistry&) = delete;

private:
    // Empty, policy 1 unless the command line names another.
    TextureRegistry();
    ~TextureRegistry();
    void destroyEntry(const std::string& key);
    void hook(TextureFormat format, int level, int width, int height, void* texels) const;

    int32_t m_policy = 1;
    UploadHook m_uploadHook = nullptr;
    stdext::MSVC2012::hash_map<std::string, TexregElement> m_entries;
    // The key of each registered texture, for the calls given a texture.
    std::map<const Texture*, std::string> m_keys;
    char m_nameBuffer[32] = {};
    int32_t m_nameCounter = 0;
    bool m_mipMapGen = true;
};

// The registry's start (made at once) and end (released with every texture).
bool texregStartup();
bool texregShutdown();
// The NTX name of a path: everything from its last '.' replaced by ".NTX"; false without a '.'.
bool genNtxFname(const char* path, char* out);
