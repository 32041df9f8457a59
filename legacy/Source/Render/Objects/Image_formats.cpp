/*
 * Turns DDS streams and the texture records of mesh files into levels of texels, and builds mip
 * chains from a single image. A DDS stream first passes the header check, which settles the
 * format, and then gives up its levels in file order. A record goes from its name to the texture
 * registry, and its texels are read only when the registry has no such texture. Record and mip
 * sizes both rest on one table of half-bytes per texel. The low-detail switch acts on records and
 * mip chains as they are built; the DDS reader here keeps its largest level.
 */
#include "Source/Render/Objects/Image.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <new>

#include "Source/FileIO/ByteStream.h"
#include "Source/Render/Objects/PMXRead.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "src/Shared/Cross/Debug/Debug.h"

using ImageIO::ReadAll;
using ImageIO::SideOk;
using ImageIO::StreamLeft;

namespace {

// Read while a texture is being built, so changing it leaves textures that are already loaded as
// they are.
bool sLowTex = false;

// Codes and half-bytes per texel by format, from rgba32 (1024) on.
constexpr char kFormatCodes[10][5] = {"8888", "4444", "8880", "5650", "DXT1", "DXT3", "DXT5", "LUM8", "ALPH", "LUMA"};
// Half-bytes keep the sizes whole numbers: 1 for DXT1 is 4 bits a texel, and 6 for rgb24 is 3
// bytes. The index is the format minus rgba32, so Known must hold before the table is read.
constexpr int kHalfBytes[10] = {8, 4, 6, 4, 1, 2, 2, 2, 2, 4};

bool Known(TextureFormat format) { return format >= rgba32 && format <= luminanceAlpha; }
bool Compressed(TextureFormat format) { return format == cdxt1 || format == cdxt3 || format == cdxt5; }
// Rounds up to whole blocks and never gives 0: a side of 5 gives (5 + 3) / 4 = 2, and sides of 1
// and 0 both give 1.
uint32_t BlockCount(int side) { return std::max(1u, (uint32_t(side) + 3u) / 4u); }

}  // namespace

void imageEnableLowTex() { sLowTex = true; }
void imageDisableLowTex() { sLowTex = false; }
bool isImageLowTexEnabled() { return sLowTex; }

bool imageNTXFormat(uint32_t code, TextureFormat& format)
{
    // The tools write either the renderer's value or its place in the table.
    static const TextureFormat kByIndex[10] = {rgba32, rgba16, rgb24, rgb16, cdxt1, cdxt3, cdxt5, alpha, luminance,
                                               luminanceAlpha};
    // The two ranges cannot clash, as the renderer's values start at 1024: code 4 gives cdxt1 by
    // its place, code 1024 gives rgba32 by its value, and code 10 is refused with `format`
    // unchanged.
    if (code <= 9) {
        format = kByIndex[code];
        return true;
    }
    if (!Known(TextureFormat(code)))
        return false;
    format = TextureFormat(code);
    return true;
}

// ---- Format codes and sizes ---------------------------------------------------------------------

bool imageBitsToFormat(const unsigned char* code, TextureFormat& format)
{
    // Exactly four bytes are compared, so the code needs no terminating zero, and case counts:
    // "dxt1" is not found.
    for (uint32_t i = 0; i < 10; ++i)
        if (std::memcmp(code, kFormatCodes[i], 4) == 0) {
            format = TextureFormat(rgba32 + i);
            return true;
        }
    return false;
}

bool imageBitsToFormat(const int* code, TextureFormat& format)
{
    // Each int carries one character of the code; only its low byte is kept before the shared
    // lookup.
    unsigned char bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(code[i]);
    return imageBitsToFormat(bytes, format);
}

int imageHalfBytesPerTexel(TextureFormat format)
{
    if (!Known(format)) {
        // The 0 returned after the report matters to callers: imageMakeMipmaps takes it as a
        // refusal, and imageSizeofTexture comes out as 0 bytes.
        dbFatalfAux("invalid texture format");
        return 0;
    }
    return kHalfBytes[format - rgba32];
}

// For 5 x 5 texels, cdxt1 takes 2 x 2 blocks of 16 x 1 / 2 = 8 bytes, 32 in all, while rgba32
// takes 25 x 8 / 2 = 100. Negative sides count as 0.
int imageSizeofTexture(TextureFormat format, int w, int h)
{
    const int half = imageHalfBytesPerTexel(format);
    w = std::max(w, 0);
    h = std::max(h, 0);
    // Blocks of 4 x 4 texels: a side that is no multiple of 4 still fills its last block.
    const int64_t bytes = Compressed(format) ? int64_t(BlockCount(w)) * BlockCount(h) * 16 * half / 2
                                             : int64_t(w) * h * half / 2;
    // The product is formed in 64 bits and capped at the largest int, so a huge size cannot wrap
    // round to a small or negative one.
    return static_cast<int>(std::min<int64_t>(bytes, 0x7FFFFFFF));
}

bool imageReadTexture(IFFChunk* chunk, int w, int h, TextureFormat format, void* out)
{
    if (!SideOk(w) || !SideOk(h) || format == rgb16 || !Known(format))
        return false;
    const uint32_t bytes = uint32_t(imageSizeofTexture(format, w, h));
    // `out` must have room for this many bytes. The size is compared with the chunk first, so a
    // level that does not fit is refused before any of it is read.
    if (bytes > PMX::BytesLeft(chunk))
        return false;
    return PMX::ReadBytes(chunk, out, bytes);
}

// ---- DDS ----------------------------------------------------------------------------------------

bool verifyNumMipMaps(const _DDSURFACEDESC2& h)
{
    using namespace ImageIO::DDSFlags;
    if ((h.caps & kCaps_MipMap) == 0)
        return h.mipMapCount == 0;
    if ((h.caps & kCaps_Complex) == 0)
        return false;
    // Counts the levels by halving both sides, each stopping at 1: 8 x 2, 4 x 1, 2 x 1 and 1 x 1
    // make 4.
    uint32_t count = 1;
    for (uint32_t w = h.width, v = h.height; w > 1 || v > 1; w = std::max(1u, w / 2), v = std::max(1u, v / 2))
        ++count;
    return h.mipMapCount == count;
}

// `format` may already have been written when a later rule fails, so it means something only when
// the result is true.
bool imageValidateDDSHeader(ByteStream& stream, _DDSURFACEDESC2& h, bool& hasMips, TextureFormat& format)
{
    using namespace ImageIO::DDSFlags;
    if (!ImageIO::ReadDDSTextureHeader(stream, h, hasMips))
        return false;
    const DDPixelFormat& pf = h.pixelFormat;
    const bool pitch = (h.flags & kDDSD_Pitch) != 0;
    if ((pf.flags & kDDPF_FourCC) != 0) {
        if (pf.fourCC == ImageIO::FourCC("DXT5"))
            format = cdxt5;
        else if (pf.fourCC == ImageIO::FourCC("DXT3"))
            format = cdxt3;
        else if (pf.fourCC == ImageIO::FourCC("DXT1"))
            format = cdxt1;
        else
            return false;
        if ((h.flags & kDDSD_LinearSize) == 0)
            return false;
    } else {
        if ((pf.flags & kDDPF_RGB) == 0)
            return false;
        if (pf.rgbBitCount == 32) {
            format = rgba32;
            // A 32-bit file may give a row pitch or a linear size, but the latter must match the
            // first level exactly: 64 x 64 needs 16384. The product is taken in 64 bits so that
            // large sides cannot wrap into a match.
            const bool linear = (h.flags & kDDSD_LinearSize) != 0 &&
                                uint64_t(h.pitchOrLinearSize) == uint64_t(h.width) * h.height * 4;
            // These masks put blue in the lowest byte, so texels lie in the file as B, G, R, A;
            // the byte swap in imageReadDDSMipLevel relies on that order.
            if ((pf.flags & kDDPF_AlphaPixels) == 0 || (!pitch && !linear) || pf.alphaMask != 0xFF000000u ||
                pf.redMask != 0x00FF0000u || pf.greenMask != 0x0000FF00u || pf.blueMask != 0x000000FFu)
                return false;
        } else if (pf.rgbBitCount == 24) {
            format = rgb24;
            if (!pitch)
                return false;
        } else if (pf.rgbBitCount == 16) {
            const bool alphaBits = (pf.flags & kDDPF_AlphaPixels) != 0;
            // The alpha flag chooses between four bits for each channel and the 5-6-5 layout, and
            // the masks must then agree with that choice.
            format = alphaBits ? rgba16 : rgb16;
            const bool masks = alphaBits ? pf.alphaMask == 0xF000u && pf.redMask == 0x0F00u && pf.greenMask == 0x00F0u &&
                                               pf.blueMask == 0x000Fu
                                         : pf.alphaMask == 0 && pf.redMask == 0xF800u && pf.greenMask == 0x07E0u &&
                                               pf.blueMask == 0x001Fu;
            if (!masks || !pitch)
                return false;
        } else {
            return false;
        }
    }
    return verifyNumMipMaps(h);
}

uint8_t* imageReadDDSMipLevel(ByteStream& stream, const _DDSURFACEDESC2& header, TextureFormat format,
                              unsigned int level)
{
    // Level 0 is allowed even when the count is 0, which is what a file without mip maps holds.
    // The limit of 32 keeps the shifts below within the width of a 32-bit value.
    if ((level > 0 && level >= header.mipMapCount) || level >= 32 || !SideOk(header.width) || !SideOk(header.height))
        return nullptr;
    // `level` only sets the size and does not seek, so levels must be read in order from 0. A 16 x
    // 4 image at level 3 is 2 x 1, since 4 >> 3 is 0 and is raised to 1.
    const int w = std::max(1, int(header.width >> level));
    const int h = std::max(1, int(header.height >> level));
    uint64_t bytes = 0;
    if (format == rgba32) {
        bytes = uint64_t(w) * h * 4;
    } else if (Compressed(format)) {
        bytes = uint64_t(BlockCount(w)) * BlockCount(h) * (format == cdxt1 ? 8 : 16);
    } else if (format == rgba16 || format == rgb16 || format == rgb24) {
        // Not kept: the stream only moves past the level.
        bytes = uint64_t(w) * h * (format == rgb24 ? 3 : 2);
        if (bytes <= StreamLeft(stream))
            stream.SetPos(stream.GetPos() + uint32_t(bytes));
        // Null is the normal result for these formats, which is why imageReadDDS takes null as
        // damage only for the formats it keeps.
        return nullptr;
    } else {
        return nullptr;
    }
    // Tested before the allocation, so a header claiming more than the stream holds costs no
    // memory.
    if (bytes > StreamLeft(stream))
        return nullptr;
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[bytes]);
    if (data == nullptr || !ReadAll(stream, data.get(), bytes))
        return nullptr;
    // Rows (or rows of blocks) change places top for bottom; a middle one stays where it is.
    const uint32_t rows = format == rgba32 ? uint32_t(h) : BlockCount(h);
    const size_t rowBytes = size_t(bytes / rows);
    for (uint32_t r = 0; r < rows / 2; ++r)
        std::swap_ranges(data.get() + r * rowBytes, data.get() + (r + 1) * rowBytes,
                         data.get() + (rows - 1 - r) * rowBytes);
    if (format == rgba32) {
        // Exchanges the first and third byte of each texel, turning B, G, R, A into R, G, B, A.
        for (uint64_t i = 0; i < uint64_t(w) * h; ++i)
            std::swap(data[4 * i], data[4 * i + 2]);
    } else {
        const size_t blockBytes = format == cdxt1 ? 8 : 16;
        const int dxt = format == cdxt1 ? 1 : format == cdxt3 ? 3 : 5;
        // Moving rows of blocks leaves the texels inside each block in their old order, so every
        // block is flipped too, those of an unmoved middle row included.
        for (size_t at = 0; at < bytes; at += blockBytes)
            ImageIO::FlipDXTBlock(dxt, data.get() + at);
    }
    // The caller takes over the array and must free it with delete[].
    return data.release();
}

ImageDDS* imageReadDDS(ByteStream& stream)
{
    using namespace ImageIO::DDSFlags;
    _DDSURFACEDESC2 header;
    bool hasMips = false;
    TextureFormat format = rgba32;
    if (!imageValidateDDSHeader(stream, header, hasMips, format))
        return nullptr;
    const bool chain = (header.caps & kCaps_MipMap) != 0 && (header.caps & kCaps_Complex) != 0;
    const uint32_t count = chain ? header.mipMapCount : 1;
    auto image = std::make_unique<ImageDDS>();
    image->width = int32_t(header.width);
    image->height = int32_t(header.height);
    image->format = format;
    const bool kept = format == rgba32 || Compressed(format);
    for (uint32_t level = 0; level < count; ++level) {
        std::unique_ptr<uint8_t[]> data(imageReadDDSMipLevel(stream, header, format, level));
        // A kept level that is not all there is a damaged file, never a smaller texture.
        if (kept && data == nullptr) {
            ImageIO::Corrupt(stream, "Image", "a level is cut off");
            return nullptr;
        }
        // Null entries are added as well for formats that are not kept, so an index in `levels` is
        // still the mip level's number.
        image->levels.push_back(std::move(data));
    }
    return image.release();
}

// ---- Mip chains ---------------------------------------------------------------------------------

bool imageMakeMipmaps(TextureFormat format, int width, int height, const unsigned char* texels,
                      std::vector<MipStruct>& out, bool generate)
{
    if (!out.empty() || texels == nullptr || !SideOk(width) || !SideOk(height))
        return false;
    const int half = imageHalfBytesPerTexel(format);
    if (half == 0)
        return false;
    // At most one level is skipped, and only if both its sides are at least 2. Under low detail 8
    // x 4 yields 4 x 2, 2 x 1 and 1 x 1, while 8 x 1 keeps its first level; as sides never grow,
    // no later level is skipped instead.
    int skip = sLowTex ? 1 : 0;
    int steps = 0;
    for (int w = width, h = height;; w = std::max(1, w / 2), h = std::max(1, h / 2)) {
        ++steps;
        if (h >= 2 && w > 1 && skip == 1) {
            skip = 0;
        } else {
            MipStruct level;
            level.width = w;
            level.height = h;
            const size_t bytes = size_t(w) * size_t(h) * size_t(half) / 2;
            level.data = new (std::nothrow) uint8_t[std::max<size_t>(bytes, 1)]();
            if (level.data == nullptr) {
                imageFreeMipmaps(out);
                return false;
            }
            // Smaller levels are each made from the full image, not from the level before, so
            // skipping the largest takes nothing from their source.
            if (w == width && h == height)
                std::memcpy(level.data, texels, bytes);
            else
                Texture::genMipmap(format, width, height, texels, w, h, level.data, true);
            out.push_back(level);
        }
        // A skipped level counts as a step: without `generate`, 4 x 4 gives 4 x 4 and 2 x 2, but
        // only 2 x 2 under low detail.
        if ((w == 1 && h == 1) || (!generate && steps == 2))
            break;
    }
    return true;
}

// ---- Texture records ----------------------------------------------------------------------------

Texture* imageGetTexture(IFFChunk* chunk, std::string& name)
{
    name.clear();
    if (!PMX::ReadString(chunk, name, PMX::kNameMax)) {
        PMX::Malformed(chunk, "the texture name is cut off or longer than 349 bytes");
        return nullptr;
    }
    return imageGetNamedTexture(chunk, name);
}

Texture* imageGetNamedTexture(IFFChunk* chunk, const std::string& name)
{
    if (name.empty())
        return nullptr;
    unsigned char code[4];
    TextureFormat format = rgba32;
    int32_t count = 0;
    if (!PMX::ReadBytes(chunk, code, 4) || !PMX::ReadI32(chunk, count)) {
        PMX::Malformed(chunk, "the texture's header is cut off");
        return nullptr;
    }
    if (!imageBitsToFormat(code, format)) {
        PMX::Malformed(chunk, "the texture's format code is not one of the table");
        return nullptr;
    }
    std::string upper = name;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const size_t source = upper.find("DATASRC");
    // Cutting the path at "DATASRC" lets records with different leading folders share one texture:
    // "x/datasrc/Wall.tga" becomes "DATASRC/WALL.TGA". Without that word the name keeps its case.
    const std::string key = source != std::string::npos ? upper.substr(source) : name;

    TextureRegistry* registry = TextureRegistry::instance();
    if (Texture* shared = TextureRegistry::find(key.c_str(), false, false, true, "def")) {
        registry->referenceTexture(shared);
        return shared;
    }
    // Comes after the registry lookup, so an rgb16 record still succeeds when its texture is
    // registered already.
    if (format == rgb16) {
        PMX::Malformed(chunk, "the texture's rgb16 levels cannot be read");
        return nullptr;
    }
    if (count < 1 || count > ImageIO::kMaxLevels) {
        PMX::Malformed(chunk, "the texture's level count is out of range");
        return nullptr;
    }
    int32_t width = 0, height = 0;
    if (!PMX::ReadI32(chunk, width) || !PMX::ReadI32(chunk, height) || !SideOk(width) || !SideOk(height)) {
        PMX::Malformed(chunk, "the texture's size is cut off or out of range");
        return nullptr;
    }
    const size_t bytes = size_t(imageSizeofTexture(format, width, height));
    if (bytes > PMX::BytesLeft(chunk)) {
        PMX::Malformed(chunk, "the texture's texels are cut off");
        return nullptr;
    }
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[bytes]());
    if (buffer == nullptr || !imageReadTexture(chunk, width, height, format, buffer.get())) {
        PMX::Malformed(chunk, "the texture's texels are cut off");
        return nullptr;
    }
    // Created only once the first level has been read, so a record damaged before this point
    // leaves nothing in the registry.
    Texture* texture = registry->createBlank(key.c_str(), texture2DTarget, true, "def");
    if (texture == nullptr)
        return nullptr;
    // Low detail drops the first level of a chain; a record of one level keeps it, as a texture
    // without any level would show nothing.
    const int skip = sLowTex && count > 1 ? 1 : 0;
    // Under low detail the first level has still been read, because the later ones follow it in
    // the chunk and its size sets the buffer's.
    if (skip == 0)
        texture->setData(format, 0, width, height, 0, buffer.get());
    if (count == 1) {
        texture->setFilter(nearestFilter, nearestFilter);
        texture->setAnisotropy(0);
    }
    int highest = -1;
    for (int32_t j = 1; j < count; ++j) {
        int32_t w = 0, h = 0;
        // Every level is read into the first one's buffer: one larger than it is refused.
        if (!PMX::ReadI32(chunk, w) || !PMX::ReadI32(chunk, h) || !SideOk(w) || !SideOk(h) ||
            size_t(imageSizeofTexture(format, w, h)) > bytes || !imageReadTexture(chunk, w, h, format, buffer.get())) {
            PMX::Malformed(chunk, "a texture level is cut off or larger than the first");
            // The texture is registered by now, so a refusal has to give it back instead of
            // leaving it half filled under its name.
            registry->releaseTexture(texture);
            return nullptr;
        }
        // Subtracting `skip` keeps the numbers starting at 0 when the first level was dropped.
        texture->setData(format, j - skip, w, h, 0, buffer.get());
        if (highest < 0 && w <= 2 && h <= 2)
            highest = j - skip;
    }
    // The chain ends at the first later level with both sides at most 2: 8 x 8 with 4 levels gives
    // 2, or 1 under low detail. If none is that small, the last level stored is used, and a single
    // level gives 0.
    texture->setMaxLevel(unsigned(std::max(0, highest >= 0 ? highest : count - 1 - skip)));
    return texture;
}
