/*
 * Looks textures up by key, reads NTX, DDS and MTGA files into them and passes on the detail
 * settings. find() answers from the map when it can; otherwise it hands the path part of the key
 * to load(), which comes back to createBlank and, for these formats, to a reader here. The readers
 * share one order: decode the file, add up the bytes of the levels, ask setByteSize for room,
 * upload, then set the sampling. reloadTexture runs the readers on an existing texture, so its
 * users keep their pointers.
 */
#include "Source/Render/Objects/TextureRegistry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Render/GL/gfxEnv.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/Objects/Image.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

struct StreamCloser {
    void operator()(ByteStream* stream) const { delete stream; }
};
using StreamPtr = std::unique_ptr<ByteStream, StreamCloser>;

// The owning pointer closes the stream on every way out of a reader, including the early returns.
StreamPtr Open(const char* path) { return StreamPtr(FilePath::OpenStream(path, SM_Read)); }

std::unique_ptr<ImageTGA> ReadTGA(const std::string& path)
{
    StreamPtr stream = Open(path.c_str());
    if (stream == nullptr)
        return nullptr;
    return std::unique_ptr<ImageTGA>(imageReadTarga(*stream));
}

// The stored texture detail (9 when missing) and the largest side the size setting allows.
void TextureSettings(int& detail, int& largestSide)
{
    detail = GFX_envGetEntryStatic(GFX_identGenStr("CFG_Texture_Detail", true));
    if (detail < 0)
        detail = 9;
    const int size = GFX_envGetEntryStatic(GFX_identGenStr("CFG_Texture_Size", true));
    // Size 0 allows 512, 1 allows 1024 and 4 allows 8192. The cap at 14 keeps the shift within an
    // int: 512 << 14 is 8388608, while a shift of 22 would overflow.
    largestSide = size < 0 ? 8192 : (512 << std::min(size, 14));
}

// Filters, wrapping and anisotropy of a texture read from a file.
void FileSampling(Texture* texture, texFilter filter)
{
    texture->setFilter(filter, filter);
    texture->setWrap(TWRAP_Repeat, TWRAP_Repeat, TWRAP_Repeat);
    texture->setAnisotropy(0);
}

uint64_t LevelBytes(texFormat format, int w, int h)
{
    // Counting in half bytes keeps formats of 4 bits per pixel in whole numbers: 256 x 256 at one
    // half byte each is 65536 / 2 = 32768 bytes.
    return uint64_t(w) * uint64_t(h) * uint64_t(doubleBytesPerPixel(format)) / 2u;
}

// Saturates because setByteSize takes 32 bits. A plain cast would wrap a huge total round to a
// small one that could pass the limit, whereas 0xFFFFFFFF is above kByteLimit and is refused.
uint32_t Clamp32(uint64_t bytes) { return static_cast<uint32_t>(std::min<uint64_t>(bytes, 0xFFFFFFFFu)); }

}  // namespace

Texture* TextureRegistry::find(const char* name, bool reference, bool bLoad, bool bIgnoreAlias, const char* space)
{
    if (name == nullptr)
        return nullptr;
    // The two flags exclude each other: bIgnoreAlias looks up a bare name such as "default_fail",
    // which is no path a file could be read from.
    if (bLoad && bIgnoreAlias) {
        dbFatalfAux("bLoad and bIgnoreAlias both set");
        return nullptr;
    }
    TextureRegistry* registry = instance();
    char path[kPathMax + 1];
    if (bIgnoreAlias || FilePath::ContainsAlias(name)) {
        std::snprintf(path, sizeof(path), "%s", name);
    } else if (!FilePath::MakePath(path, "data", nullptr, name, nullptr)) {
        return nullptr;
    }
    const std::string key = makeKey(path, space);
    // Cuts off the space and its colon, leaving the path in upper case with forward slashes.
    // load() gets this text as path and as name; makeKey leaves it unchanged, so the new texture
    // lands under the key searched for here.
    const std::string keyText = key.substr(std::strlen(space != nullptr ? space : "") + 1);
    const auto found = registry->m_entries.lower_bound(key);
    if (found != registry->m_entries.end()) {
        // Only a texture already registered is counted here; for a new one load() passes
        // `reference` on and createBlank sets the count to 1.
        if (reference)
            ++found->second.count;
        return found->second.texture;
    }
    if (!bLoad || !FilePath::FileExists(keyText.c_str()))
        return nullptr;
    return registry->load(keyText.c_str(), keyText.c_str(), reference, space);
}

Texture* TextureRegistry::createBlank(const char* name, texTarget target, bool reference, const char* space)
{
    const std::string key = makeKey(name, space);
    // The old entry must go first, since insert() does not overwrite an existing key. Its texture
    // is destroyed even if it still has references.
    if (m_entries.lower_bound(key) != m_entries.end())
        destroyEntry(key);
    auto* texture = new Texture(target);
    texture->setTextureRegistry(this);
    m_entries.insert(std::make_pair(key, TexregElement{reference ? 1 : 0, texture}));
    m_keys[texture] = key;
    return texture;
}

Texture* TextureRegistry::createDefaultNamed(const char* name, const char* space)
{
    if (name == nullptr)
        return nullptr;
    // Looks under the bare name, without the "data" alias and without reading a file. A second
    // call for the same name therefore finds the entry made below and raises its count to 2.
    if (Texture* registered = find(name, true, false, true, space))
        return registered;
    const dynHandle named = GFX_textureGetNamed(GFX_identGenStr(name, false));
    if (!named.isValid())
        return nullptr;
    const std::string key = makeKey(name, space);
    // Nothing has to be replaced, as the lookup above found no entry under this key.
    auto* texture = new Texture(TEX_2D, named);
    texture->setTextureRegistry(this);
    m_entries.insert(std::make_pair(key, TexregElement{1, texture}));
    m_keys[texture] = key;
    return texture;
}

bool TextureRegistry::reloadTexture(Texture* texture)
{
    const auto where = m_keys.find(texture);
    if (texture == nullptr || where == m_keys.end())
        return false;
    const std::string& key = where->second;
    const size_t colon = key.find(':');
    // Cuts at the first colon only, so an alias or drive in the path survives: "def:DATA:A.TGA"
    // gives "DATA:A.TGA".
    const std::string path = colon == std::string::npos ? key : key.substr(colon + 1);
    const std::string ext = extensionOf(path.c_str());
    // Textures registered under a generated or default name have no such extension and cannot be
    // read again.
    if (ext != ".ntx" && ext != ".tga" && ext != ".dds" && ext != ".mtga")
        return false;
    if (!FilePath::FileExists(path.c_str()))
        return false;
    if (ext == ".ntx")
        loadNTX(texture, path.c_str());
    else if (ext == ".tga")
        loadTGA(texture, path.c_str());
    else if (ext == ".dds")
        loadDDS(texture, path.c_str());
    else
        loadMTGA(texture, path.c_str());
    return true;
}

void TextureRegistry::refreshConfig()
{
    int detail = 9, largestSide = 8192;
    TextureSettings(detail, largestSide);
    for (auto& entry : m_entries)
        if (entry.second.count > 0)
            entry.second.texture->refreshConfig(detail, largestSide);
}

bool TextureRegistry::createMipsFromRaw(Texture* texture, texFormat format, const unsigned char* pixels, int w, int h)
{
    if (texture == nullptr || !texture->setSingleData(format, w, h, m_mipMapGen, pixels))
        return false;
    // Trilinear filtering blends between levels and so needs the chain; a texture made without one
    // gets linear.
    FileSampling(texture, m_mipMapGen ? TFILT_Trilinear : TFILT_Linear);
    return true;
}

// `out` must have room for kPathMax + 1 bytes; on false it is left as it was.
bool TextureRegistry::getFileToLoad(const char* path, char* out)
{
    if (path == nullptr || out == nullptr || !FilePath::FileExists(path))
        return false;
    std::snprintf(out, kPathMax + 1, "%s", path);
    return true;
}

bool TextureRegistry::loadNTX(Texture* texture, const char* path)
{
    StreamPtr stream = Open(path);
    if (stream == nullptr)
        return false;
    ImageNTX image;
    if (!image.load(*stream))
        return false;
    // The chain runs from level 0 to the first level the file did not give.
    std::vector<int> widths, heights;
    std::vector<void*> levels;
    uint64_t total = 0;
    // Sides halve down to 1 and stay there: 64 x 16 goes on with 32 x 8, 16 x 4, 8 x 2, 4 x 1, 2 x
    // 1 and 1 x 1. A gap ends the chain even if smaller levels follow it.
    for (size_t i = 0; i < image.levels.size() && image.levels[i] != nullptr; ++i) {
        const int w = std::max(1, image.width >> i), h = std::max(1, image.height >> i);
        widths.push_back(w);
        heights.push_back(h);
        // Borrowed from `image`, which must therefore live until setMIPData has returned.
        levels.push_back(image.levels[i].get());
        total += LevelBytes(image.format, w, h);
    }
    if (levels.empty()) {
        dbWarningfAux(0, "Texture file '%s' holds no level 0.", path);
        return false;
    }
    // Asked before the upload, so a texture over the limit uploads nothing. After a refusal load()
    // destroys the entry.
    if (!texture->setByteSize(Clamp32(total)))
        return false;
    texture->setMIPData(image.format, widths.data(), heights.data(), levels.data(), static_cast<int>(levels.size()));
    FileSampling(texture, TFILT_Trilinear);
    return true;
}

bool TextureRegistry::loadDDS(Texture* texture, const char* path)
{
    StreamPtr stream = Open(path);
    if (stream == nullptr)
        return false;
    std::unique_ptr<ImageDDS> image(imageReadDDS(*stream));
    if (image == nullptr || image->levels.empty())
        return false;
    // A single level is uploaded without asking for a generated chain, hence the linear filter.
    // Two or more levels take the chain path below, with trilinear.
    if (image->levels.size() < 2) {
        if (!texture->setByteSize(Clamp32(LevelBytes(image->format, image->width, image->height))))
            return false;
        if (!texture->setSingleData(image->format, image->width, image->height, false, image->levels[0].get()))
            return false;
        FileSampling(texture, TFILT_Linear);
        return true;
    }
    std::vector<int> widths, heights;
    std::vector<void*> levels;
    uint64_t total = 0;
    for (size_t i = 0; i < image->levels.size(); ++i) {
        const int w = std::max(1, image->width >> i), h = std::max(1, image->height >> i);
        widths.push_back(w);
        heights.push_back(h);
        levels.push_back(image->levels[i].get());
        total += LevelBytes(image->format, w, h);
    }
    if (!texture->setByteSize(Clamp32(total)))
        return false;
    texture->setMIPData(image->format, widths.data(), heights.data(), levels.data(), static_cast<int>(levels.size()));
    FileSampling(texture, TFILT_Trilinear);
    return true;
}

// The list runs from the full-size image to the smallest. With files of 256, 128 and 64, the 64
// image is scaled up to 256 and a whole chain is made from it; the three files then replace levels
// 0 to 2, and the levels from 32 down keep what came from the 64 image.
bool TextureRegistry::loadMTGA(Texture* texture, const char* path)
{
    std::vector<std::string> paths;
    if (!readMTGALevels(path, paths) || paths.empty()) {
        dbWarningfAux(0, "Texture file '%s' lists no levels.", path);
        return false;
    }
    std::unique_ptr<ImageTGA> first = ReadTGA(paths.front());
    // With one path the same image is both first and smallest, and it is read only once.
    std::unique_ptr<ImageTGA> last = paths.size() == 1 ? nullptr : ReadTGA(paths.back());
    const ImageTGA* smallest = paths.size() == 1 ? first.get() : last.get();
    if (first == nullptr || smallest == nullptr) {
        dbWarningfAux(0, "Texture file '%s' lists a level that does not read.", path);
        return false;
    }
    // The smallest listed image, scaled to the full size, seeds every level below the listed ones.
    const int W = first->width, H = first->height;
    // The casts come before the multiplication so that large sides do not overflow an int.
    std::vector<uint8_t> seed(size_t(W) * size_t(H) * 4);
    Texture::genMipmap(TF_RGBA8, smallest->width, smallest->height, smallest->pixels.get(), W, H, seed.data(), true);
    std::vector<MipStruct> chain;
    if (!imageMakeMipmaps(TF_RGBA8, W, H, seed.data(), chain, m_mipMapGen))
        return false;
    // From here on the chain must reach imageFreeMipmaps, so failures clear `ok` and leave the
    // loop instead of returning.
    bool ok = true;
    for (size_t i = 0; i < paths.size() && i < chain.size() && ok; ++i) {
        // Moving `first` lets level 0 go without a second read. That image is gone after this
        // round, so neither `first` nor, with a single path, `smallest` may be used later.
        std::unique_ptr<ImageTGA> level = i == 0 ? std::move(first) : ReadTGA(paths[i]);
        if (level == nullptr) {
            dbWarningfAux(0, "Texture file '%s' lists a level that does not read: '%s'.", path, paths[i].c_str());
            ok = false;
            break;
        }
        MipStruct& target = chain[i];
        // An image of exactly the level's size is copied; one of another size is scaled to fit, so
        // a listed file need not be half the one before it.
        if (level->width == target.width && level->height == target.height)
            std::memcpy(target.data, level->pixels.get(), size_t(target.width) * size_t(target.height) * 4);
        else
            Texture::genMipmap(TF_RGBA8, level->width, level->height, level->pixels.get(), target.width,
                               target.height, target.data, true);
    }
    if (ok) {
        std::vector<int> widths, heights;
        std::vector<void*> levels;
        uint64_t total = 0;
        for (const MipStruct& level : chain) {
            widths.push_back(level.width);
            heights.push_back(level.height);
            levels.push_back(level.data);
            // Four bytes per RGBA8 pixel: a full chain from 256 x 256 down to 1 x 1 has 87381
            // pixels and counts 349524 bytes.
            total += uint64_t(level.width) * uint64_t(level.height) * 4u;
        }
        ok = texture->setByteSize(Clamp32(total));
        if (ok) {
            texture->setMIPData(TF_RGBA8, widths.data(), heights.data(), levels.data(), static_cast<int>(levels.size()));
            FileSampling(texture, TFILT_Trilinear);
        }
    }
    // Has to follow setMIPData, since `levels` points into the chain's own memory.
    imageFreeMipmaps(chain);
    return ok;
}
