/*
 * Keeps the process-wide registry, counts the references to its textures and destroys a texture
 * when its last reference is given back. Two maps describe the same set: m_entries leads from a
 * key to texture and count, m_keys from a texture back to its key, and both must gain and lose a
 * texture together. load() registers an empty texture, lets the reader for the extension fill it
 * and removes the entry again when that fails.
 */
#include "Source/Render/Objects/TextureRegistry.h"

#include <cctype>
#include <cstdio>
#include <memory>

#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Render/Objects/ImageFile.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

TextureRegistry* gRegistry = nullptr;

std::string UpperSlashes(const char* text)
{
    std::string out = text != nullptr ? text : "";
    // The cast to unsigned char matters: toupper is undefined for negative values, which bytes
    // above 127 can be as plain char.
    for (char& c : out)
        c = c == '\\' ? '/' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string TextureRegistry::extensionOf(const char* path)
{
    const std::string text = path != nullptr ? path : "";
    const size_t dot = text.rfind('.');
    // A dot before the last separator belongs to a folder: "a.b/c" has no extension. The colon
    // counts as a separator because it ends an alias or drive.
    const size_t separator = text.find_last_of("/\\:");
    if (dot == std::string::npos || (separator != std::string::npos && separator > dot))
        return "";
    std::string ext = text.substr(dot);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}


TextureRegistry* TextureRegistry::instance()
{
    if (gRegistry == nullptr)
        gRegistry = new TextureRegistry;
    return gRegistry;
}

TextureRegistry* TextureRegistry::current() { return gRegistry; }

bool TextureRegistry::release()
{
    if (gRegistry == nullptr)
        return false;
    // The destructor flushes every texture whatever its count, so texture pointers still held
    // elsewhere are dead after this. A later instance() starts with a new, empty registry.
    delete gRegistry;
    gRegistry = nullptr;
    return true;
}

TextureRegistry::~TextureRegistry() { flushTextures(); }

bool texregStartup()
{
    TextureRegistry::instance();
    return true;
}

bool texregShutdown()
{
    TextureRegistry::release();
    return true;
}

std::string TextureRegistry::makeKey(const char* name, const char* space)
{
    // ("data\a.tga", "def") gives "def:DATA/A.TGA". The space keeps its case, so "def" and "DEF"
    // are different spaces.
    return std::string(space != nullptr ? space : "") + ":" + UpperSlashes(name);
}


Texture* TextureRegistry::load(const char* path, const char* keyName, bool reference, const char* space)
{
    if (path == nullptr || !FilePath::FileExists(path))
        return nullptr;
    Texture* texture = createBlank(keyName, kImageTarget2D, reference, space);
    const std::string ext = extensionOf(path);
    bool loaded = false;
    if (ext == ".ntx")
        loaded = loadNTX(texture, path);
    else if (ext == ".tga")
        loaded = loadTGA(texture, path);
    else if (ext == ".dds")
        loaded = loadDDS(texture, path);
    else if (ext == ".mtga")
        loaded = loadMTGA(texture, path);
    if (loaded)
        return texture;
    dbWarningfAux(0, "Texture '%s' could not be loaded.", path);
    // Without this the empty texture would stay registered, and the next find() would return it as
    // if it had loaded.
    destroyEntry(makeKey(keyName, space));
    return nullptr;
}



bool TextureRegistry::referenceTexture(Texture* texture)
{
    const auto where = m_keys.find(texture);
    if (texture == nullptr || where == m_keys.end())
        return false;
    // The result is used unchecked because a texture in m_keys has its entry in m_entries under
    // the same key.
    ++m_entries.lower_bound(where->second)->second.count;
    return true;
}

bool TextureRegistry::releaseTexture(Texture* texture)
{
    const auto where = m_keys.find(texture);
    if (texture == nullptr || where == m_keys.end())
        return false;
    TexregElement& element = m_entries.lower_bound(where->second)->second;
    // Takes in a count of 0 as well: a texture loaded without a reference is destroyed by its
    // first release. The pointer must not be used after that.
    if (element.count <= 1)
        destroyEntry(where->second);
    else
        --element.count;
    return true;
}

void TextureRegistry::destroyEntry(const std::string& key)
{
    const auto found = m_entries.lower_bound(key);
    if (found == m_entries.end())
        return;
    Texture* texture = found->second.texture;
    m_entries.erase(found);
    // `key` may refer to the string inside this very m_keys element, as it does when
    // releaseTexture calls, so it must not be read from here on.
    m_keys.erase(texture);
    texture->setTextureRegistry(nullptr);
    delete texture;
}



void TextureRegistry::flushTextures()
{
    for (auto& entry : m_entries) {
        entry.second.texture->setTextureRegistry(nullptr);
        delete entry.second.texture;
    }
    m_entries.clear();
    m_keys.clear();
}


const char* TextureRegistry::genTextureName()
{
    // The longest text, 8 letters and signs plus an 11-character number and the ending zero, takes
    // 20 of the buffer's 32 bytes.
    std::snprintf(m_nameBuffer, sizeof(m_nameBuffer), "autogen_%d", m_nameCounter++);
    return m_nameBuffer;
}



bool TextureRegistry::loadTGA(Texture* texture, const char* path)
{
    std::unique_ptr<ByteStream> stream(FilePath::OpenStream(path, SM_Read));
    if (stream == nullptr)
        return false;
    std::unique_ptr<ImageTGA> image(imageReadTarga(*stream));
    return image != nullptr && createMipsFromRaw(texture, kImageRGBA8, image->pixels.get(), image->width, image->height);
}


bool TextureRegistry::readMTGALevels(const char* path, std::vector<std::string>& levels)
{
    levels.clear();
    LuaConfig config("mtga");
    if (!config.LoadFile(path) || config.GetType("mips") != LuaConfig::LT_Table)
        return false;
    config.PushTable("mips");
    LuaConfig::Iterator it;
    // Entries that are not strings are skipped, and an empty table still returns true, so loadMTGA
    // tests for an empty list itself.
    while (config.NextEntry(it)) {
        std::string level;
        if (it.type == LuaConfig::LT_String && config.GetString(it.name.c_str(), level))
            levels.push_back(level);
    }
    config.PopTable();
    return true;
}


std::string TextureRegistry::keyOf(const Texture* texture) const
{
    const auto where = m_keys.find(texture);
    return where != m_keys.end() ? where->second : std::string();
}

int32_t TextureRegistry::countOf(const Texture* texture) const
{
    const auto where = m_keys.find(texture);
    // -1 sets an unregistered texture apart from a registered one that nobody references, whose
    // count is 0.
    if (where == m_keys.end())
        return -1;
    return m_entries.lower_bound(where->second)->second.count;
}
