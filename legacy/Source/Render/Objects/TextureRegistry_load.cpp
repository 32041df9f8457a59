/*
 * Turns a texture name into a registered, filled texture. find forms the key, answers from the
 * entries if it can, and otherwise lets the policy pick a file and passes it to load. createBlank
 * registers an empty texture and leaves it bound, and a loader then decodes the file and uploads
 * level after level into that bound texture. reloadTexture takes the same way for a texture
 * already registered, binding it itself first. The upload hook sees the texels just before the
 * NTX, MTGA and raw-image uploads.
 */
#include "Source/Render/Objects/TextureRegistry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Render/Objects/Image.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

using Stream = std::unique_ptr<ByteStream>;

Stream OpenFile(const char* path) { return Stream(FilePath::OpenStream(path, SM_Read)); }

// Null both for a file that does not open and for one that does not decode, so callers need a
// single test.
std::unique_ptr<ImageTGA> ReadTarga(const std::string& path)
{
    Stream stream = OpenFile(path.c_str());
    return stream != nullptr ? std::unique_ptr<ImageTGA>(imageReadTarga(*stream)) : nullptr;
}

// Counts the top levels to leave out: with low textures on, level 1 of the file is uploaded as
// level 0.
int LowTexSkip() { return isImageLowTexEnabled() ? 1 : 0; }

}  // namespace

TextureRegistry::TextureRegistry()
{
    // The first option present decides; the policy stays as read for the registry's life.
    static const char* const kPolicies[] = {"texLoadNoNTX", "texLoadPreferNTX", "texLoadMostRecent", "texLoadAlwaysNTX"};
    for (int32_t i = 0; i < 4; ++i)
        if (CmdLine::Exist(kPolicies[i])) {
            // The index is the policy number, so the order of the names must match the numbers
            // that getFileToLoad tests.
            m_policy = i;
            break;
        }
}

bool genNtxFname(const char* path, char* out)
{
    if (path == nullptr || out == nullptr)
        return false;
    const char* dot = std::strrchr(path, '.');
    if (dot == nullptr)
        return false;
    // The stem is cut at kPathMax - 4 characters; the 5 bytes of ".NTX" with its terminator then
    // just fill a buffer of kPathMax + 1.
    const size_t stem = std::min<size_t>(size_t(dot - path), kPathMax - 4);
    std::memcpy(out, path, stem);
    std::memcpy(out + stem, ".NTX", 5);
    return true;
}

bool TextureRegistry::getFileToLoad(const char* path, char* out)
{
    if (path == nullptr || out == nullptr)
        return false;
    const bool exists = FilePath::FileExists(path);
    const char* chosen = nullptr;
    char ntx[kPathMax + 1];
    if (m_policy == 0) {
        chosen = exists ? path : nullptr;
    } else {
        // Under every policy but 0 a path needs a '.', because the twin's name is formed before
        // either file is considered.
        if (!genNtxFname(path, ntx))
            return false;
        const bool ntxExists = FilePath::FileExists(ntx);
        if (m_policy != 1) {
            dbFatalfAux("Unsupported loading style.  Only FileHeader and LS_NoNTX are currently supported.");
            return false;
        }
        // The NTX twin wins whenever it exists, even if the path asked for exists too: "A.TGA"
        // beside "A.NTX" reads "A.NTX".
        chosen = ntxExists ? ntx : exists ? path : nullptr;
    }
    if (chosen == nullptr)
        return false;
    std::snprintf(out, kPathMax + 1, "%s", chosen);
    return true;
}

Texture* TextureRegistry::find(const char* name, bool reference, bool load, bool ignoreAlias, const char* owner)
{
    if (name == nullptr)
        return nullptr;
    if (load && ignoreAlias) {
        dbFatalfAux("bLoad and bIgnoreAlias both set");
        return nullptr;
    }
    TextureRegistry* registry = instance();
    char path[kPathMax + 1];
    if (ignoreAlias || FilePath::ContainsAlias(name))
        std::snprintf(path, sizeof(path), "%s", name);
    else if (!FilePath::MakePath(path, "data", nullptr, name, nullptr))
        return nullptr;
    const std::string key = makeKey(path, owner);
    // Drops the owner and its colon, leaving the normalised path: owner "UI" and key
    // "UI:DATA:A.TGA" give "DATA:A.TGA". A null owner counts as empty, so only the colon goes.
    const std::string keyPath = key.substr(std::strlen(owner != nullptr ? owner : "") + 1);
    const auto found = registry->m_entries.lower_bound(key);
    if (found != registry->m_entries.end()) {
        // A known texture is counted here; a newly read one gets its first count in createBlank.
        if (reference)
            ++found->second.count;
        return found->second.texture;
    }
    char file[kPathMax + 1];
    if (!load || !registry->getFileToLoad(path, file))
        return nullptr;
    // The file goes through makeKey with an empty owner to be normalised like a key, and the + 1
    // below skips the leading colon. The key keeps the name asked for even when the NTX twin is
    // read.
    const std::string fileKey = makeKey(file, "");
    return registry->load(fileKey.c_str() + 1, keyPath.c_str(), reference, owner);
}

Texture* TextureRegistry::createBlank(const char* name, TextureTarget target, bool reference, const char* owner)
{
    const std::string key = makeKey(name, owner);
    // The old entry must go first, because insert leaves the value of an existing key unchanged.
    if (m_entries.lower_bound(key) != m_entries.end())
        destroyEntry(key);
    auto* texture = new (std::nothrow) Texture(0, target);
    if (texture == nullptr)
        return nullptr;
    texture->setTextureRegistry(this);
    m_entries.insert(std::make_pair(key, TexregElement{reference ? 1 : 0, texture}));
    // The reverse entry lets calls that are given only a texture find its key.
    m_keys[texture] = key;
    return texture;
}

void TextureRegistry::hook(TextureFormat format, int level, int width, int height, void* texels) const
{
    // The texels are writable and are uploaded after this returns, so changes the hook makes in
    // place reach the renderer.
    if (m_uploadHook != nullptr)
        m_uploadHook(format, level, width, height, texels);
}

bool TextureRegistry::loadNTX(Texture* texture, const char* file)
{
    Stream stream = OpenFile(file);
    if (stream == nullptr)
        return false;
    std::unique_ptr<ImageNTX> image(imageReadNTX(*stream));
    if (image == nullptr || image->levels.empty() || image->levels[0] == nullptr)
        return false;
    // Levels run from the first to the first one the file did not give.
    int n = 0;
    while (n < int(image->levels.size()) && image->levels[size_t(n)] != nullptr)
        ++n;
    const int skip = LowTexSkip();
    int w = image->width, h = image->height;
    // A lone level is uploaded even when low textures are on, since skipping it would leave
    // nothing. It gets the plain linear filter, as there are no smaller levels to blend with.
    if (n == 1) {
        hook(image->format, 0, w, h, image->levels[0].get());
        return texture->setTexture(image->format, 0, w, h, 0, image->levels[0].get(), linearFilter, 0, repeatWrap);
    }
    // Reached with 2 levels and a skip of 1: only the second level remains. It becomes level 0 at
    // half size, so 256x64 goes up as 128x32, again without a mipmapped filter.
    if (n == skip + 1) {
        void* last = image->levels[size_t(n - 1)].get();
        w = std::max(1, w >> skip);
        h = std::max(1, h >> skip);
        hook(image->format, 0, w, h, last);
        return texture->setTexture(image->format, 0, w, h, 0, last, linearFilter, 0, repeatWrap);
    }
    for (int j = 0; j < n; ++j) {
        if (j >= skip) {
            void* texels = image->levels[size_t(j)].get();
            hook(image->format, j - skip, w, h, texels);
            texture->setTexture(image->format, j - skip, w, h, 0, texels, linearMipmapLinearFilter, 0, repeatWrap);
        }
        // The size is halved for skipped levels too, keeping it in step with j. The floor of 1
        // carries long shapes to the end: 4x1 is followed by 2x1 and 1x1.
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    return true;
}

bool TextureRegistry::loadDDS(Texture* texture, const char* file)
{
    Stream stream = OpenFile(file);
    if (stream == nullptr)
        return false;
    std::unique_ptr<ImageDDS> image(imageReadDDS(*stream));
    if (image == nullptr || image->levels.empty())
        return false;
    const int n = int(image->levels.size());
    int w = image->width, h = image->height;
    if (n < 2)
        return texture->setTexture(image->format, 0, w, h, 0, image->levels[0].get(), linearFilter, 0, repeatWrap);
    // At least 2 levels are left here, so a skip of 1 still uploads one. With 2 levels the
    // half-size one becomes level 0, and the highest level set below is 2 - 1 - 1 = 0.
    const int skip = LowTexSkip();
    for (int j = 0; j < n; ++j) {
        if (j >= skip)
            texture->setTexture(image->format, j - skip, w, h, 0, image->levels[size_t(j)].get(),
                                linearMipmapLinearFilter, 0, repeatWrap);
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    // A chain the skip left at one level would sample black through a mipmapped filter: the
    // texture's levels end where the uploads did.
    texture->setMaxLevel(unsigned(n - 1 - skip));
    return true;
}

bool TextureRegistry::loadMTGA(Texture* texture, const char* file)
{
    std::vector<std::string> files;
    if (!readMTGALevels(file, files) || files.empty())
        return false;
    std::unique_ptr<ImageTGA> first = ReadTarga(files.front());
    std::unique_ptr<ImageTGA> last = ReadTarga(files.back());
    if (first == nullptr || last == nullptr)
        return false;
    const int W = first->width, H = first->height;
    std::vector<unsigned char> seed(size_t(W) * size_t(H) * 4);
    // The last listed image, scaled to the first one's size, seeds the whole chain. Levels beyond
    // the listed files therefore derive from the smallest image given, while the loop below
    // overwrites the others with their own files.
    Texture::genMipmap(rgba32, last->width, last->height, last->pixels.get(), W, H, seed.data(), true);
    std::vector<MipStruct> chain;
    if (!imageMakeMipmaps(rgba32, W, H, seed.data(), chain, m_mipMapGen))
        return false;
    for (size_t k = 0; k < std::min(files.size(), chain.size()); ++k) {
        std::unique_ptr<ImageTGA> level = ReadTarga(files[k]);
        if (level == nullptr) {
            imageFreeMipmaps(chain);
            return false;
        }
        MipStruct& into = chain[k];
        // A file of the expected size is copied as it is; another size is resampled to fit,
        // because each level's buffer is already allocated for its place in the chain.
        if (level->width == into.width && level->height == into.height)
            std::memcpy(into.data, level->pixels.get(), size_t(into.width) * size_t(into.height) * 4);
        else
            Texture::genMipmap(rgba32, level->width, level->height, level->pixels.get(), into.width, into.height,
                               into.data, true);
    }
    for (size_t j = 0; j < chain.size(); ++j) {
        hook(rgba32, int(j), chain[j].width, chain[j].height, chain[j].data);
        texture->setTexture(rgba32, int(j), chain[j].width, chain[j].height, 0, chain[j].data,
                            linearMipmapLinearFilter, 0, repeatWrap);
    }
    imageFreeMipmaps(chain);
    return true;
}

bool TextureRegistry::createMipsFromRaw(Texture* texture, TextureFormat format, const unsigned char* texels, int width,
                                        int height)
{
    std::vector<MipStruct> chain;
    // A null texture is caught before the chain is built, so that return has nothing to free.
    if (texture == nullptr || !imageMakeMipmaps(format, width, height, texels, chain, m_mipMapGen))
        return false;
    const TextureFilter filter = m_mipMapGen ? linearMipmapLinearFilter : linearFilter;
    for (size_t j = 0; j < chain.size(); ++j) {
        hook(format, int(j), chain[j].width, chain[j].height, chain[j].data);
        texture->setTexture(format, int(j), chain[j].width, chain[j].height, 0, chain[j].data, filter, 0, repeatWrap);
    }
    imageFreeMipmaps(chain);
    return true;
}

bool TextureRegistry::reloadTexture(Texture* texture)
{
    const auto where = m_keys.find(texture);
    if (texture == nullptr || where == m_keys.end())
        return false;
    // Cuts the owner off at the first colon, so "UI:DATA:A.TGA" gives "DATA:A.TGA"; an owner must
    // not contain a colon itself.
    const std::string path = where->second.substr(where->second.find(':') + 1);
    char file[kPathMax + 1];
    if (!getFileToLoad(path.c_str(), file))
        return false;
    // The loaders upload to the bound texture, and unlike after createBlank nothing has bound this
    // one yet.
    texture->bind();
    const std::string ext = extensionOf(file);
    if (ext == ".ntx")
        loadNTX(texture, file);
    else if (ext == ".tga")
        loadTGA(texture, file);
    else if (ext == ".dds")
        loadDDS(texture, file);
    else if (ext == ".mtga")
        loadMTGA(texture, file);
    else
        return false;
    return true;
}
