/*
 * Reads DirectDraw Surface files, turns format codes into formats and byte counts, makes mip
 * chains and builds the textures held in LMIP chunks. A DDS file goes from header check to level
 * reads, each starting where the last one left the stream, so levels must be read in order from 0.
 * An LMIP chunk is read likewise: name, header, then each level, kept or passed over. The format
 * tables are shared by the LMIP code lookup and the size calculations. The detail divisor is the
 * state that carries over between calls, and it affects textures built after it is set.
 */
#include "Source/Render/Objects/Image.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>

#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/IFF.h"
#include "Source/Render/GL/gfxEnv.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/Objects/MeshLoader.h"
#include "Source/Render/Objects/PMXRead.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "src/Shared/Cross/Debug/Debug.h"

using ImageIO::Corrupt;
using ImageIO::FourCC;
using ImageIO::kMaxLevels;
using ImageIO::ReadAll;
using ImageIO::SideOk;
using ImageIO::StreamLeft;

namespace {

// Zero or less turns off the detail steps in imageGetNamedTexture, which also keeps the division
// there from meeting a zero.
int gDetailScale = -1;

// Twice the bytes of a pixel, by texFormat.
constexpr int kDoubleBytes[10] = {8, 4, 6, 4, 1, 2, 2, 2, 2, 4};
// The index in this table is the texFormat value itself, as it is in kDoubleBytes, so both tables
// must keep the same order. The fifth byte is the string's terminator and is not compared.
constexpr char kCodes[10][5] = {"8888", "4444", "8880", "5650", "DXT1", "DXT3", "DXT5", "ALPH", "LUM8", "LUMA"};

bool BlockFormat(texFormat format) { return format == TF_DXT1 || format == TF_DXT3 || format == TF_DXT5; }


// Four-texel blocks along a side, rounded up and never below one: a side of 5 gives (5 + 3) / 4 =
// 2, a side of 1 gives 1.
uint32_t Blocks(int side) { return std::max(1u, (static_cast<uint32_t>(side) + 3u) / 4u); }

void FlipBlock(texFormat format, uint8_t* block)
{
    ImageIO::FlipDXTBlock(format == TF_DXT1 ? 1 : format == TF_DXT3 ? 3 : 5, block);
}

// ---- LMIP ----

int StaticSetting(const std::string& name) { return GFX_envGetEntryStatic(GFX_identGenStr(name.c_str(), true)); }

// The cast to unsigned char is needed because toupper is undefined for negative values, which a
// plain char above 127 can have.
std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Only ever sets the flag. The two public readers clear it on entry, so a null result with the
// flag still false means something other than a damaged chunk.
void LmipMalformed(IFFChunk* chunk, bool* malformed, const char* what)
{
    PMX::Malformed(chunk, what);
    if (malformed != nullptr)
        *malformed = true;
}

}  // namespace

// ---- Formats ------------------------------------------------------------------------------------

bool imageBitsToFormat(const unsigned char code[4], texFormat& format)
{
    for (int i = 0; i < 10; ++i)
        if (std::memcmp(code, kCodes[i], 4) == 0) {
            format = static_cast<texFormat>(i);
            return true;
        }
    return false;
}

// The code is unsigned, so the one upper test covers the whole range; `format` is untouched on
// false.
bool imageNTXFormat(uint32_t code, texFormat& format)
{
    if (code > 9)
        return false;
    format = static_cast<texFormat>(code);
    return true;
}

int doubleBytesPerPixel(texFormat format)
{
    if (format < 0 || format > 9) {
        dbFatalfAux("invalid texture format");
        return 0;
    }
    return kDoubleBytes[format];
}

// Block formats need whole blocks even for tiny levels: a 2 x 2 DXT1 level counts as 4 x 4 x 1 / 2
// = 8 bytes, one block. The product is made in 64 bits and held at the largest int, and negative
// sides count as zero.
int imageSizeofTexture(texFormat format, int w, int h)
{
    if (BlockFormat(format)) {
        w = std::max(w, 4);
        h = std::max(h, 4);
    }
    const int64_t bytes = int64_t(std::max(w, 0)) * int64_t(std::max(h, 0)) * doubleBytesPerPixel(format) / 2;
    return static_cast<int>(std::min<int64_t>(bytes, 0x7FFFFFFF));
}

// The byte counts here must agree with imageSizeofTexture, because imageGetNamedTexture sizes
// `dst` with that function and this one decides how much is written to it. A bad side or format
// returns false before the chunk has moved.
bool imageReadTexture(IFFChunk* chunk, int w, int h, texFormat format, void* dst)
{
    if (!SideOk(w) || !SideOk(h))
        return false;
    int64_t bytes = 0;
    switch (format) {
    case TF_RGBA8: bytes = int64_t(w) * h * 4; break;
    case TF_RGBA4:
    case TF_LumAlpha8:
    // 5-6-5 levels are not kept, but they take their 2 bytes a pixel, and the readers after them
    // must find their own bytes.
    case TF_Unused3: bytes = int64_t(w) * h * 2; break;
    case TF_RGB8: bytes = int64_t(w) * h * 3; break;
    case TF_DXT1: bytes = int64_t(std::max(w, 4)) * std::max(h, 4) / 2; break;
    case TF_DXT3:
    case TF_DXT5: bytes = int64_t(std::max(w, 4)) * std::max(h, 4); break;
    case TF_Alpha8:
    case TF_Luminance8: bytes = int64_t(w) * h; break;
    default: return false;
    }
    // The cast to int cannot overflow: the largest accepted level, 16384 x 16384 at 4 bytes, is
    // 2^30 bytes.
    return HELP_Unspool(0, chunk, static_cast<char*>(dst), static_cast<int>(bytes));
}

// ---- DDS ----------------------------------------------------------------------------------------

bool verifyNumMipMaps(_DDSURFACEDESC2& header)
{
    using namespace ImageIO::DDSFlags;
    // Without the mip map capability the file may not give a count at all; imageReadDDS then reads
    // the single level 0.
    if ((header.caps & kCaps_MipMap) == 0)
        return header.mipMapCount == 0;
    // Compressed chains are counted down to one 4 x 4 block, others to a single pixel.
    const uint32_t block = (header.pixelFormat.flags & kDDPF_FourCC) != 0 ? 4 : 1;
    uint32_t count = 0;
    // Counts the levels the sides allow. A 256 x 256 DXT1 file gives 256, 128, 64, 32, 16, 8, 4,
    // so 7; an uncompressed 8 x 2 file gives 8 x 2, 4 x 1, 2 x 1, 1 x 1, so 4.
    for (uint32_t w = header.width, h = header.height;; w = std::max(w / 2, block), h = std::max(h / 2, block)) {
        ++count;
        if (w <= block && h <= block)
            break;
    }
    // A count that is too high is lowered in the header rather than refused, and the level readers
    // then go by the lowered value. A lower count stays as it is.
    header.mipMapCount = std::min(count, header.mipMapCount);
    return true;
}

// Picks the format from the FourCC or the bit count, then checks the fields that go with it.
// `format` is assigned before those checks, so it may have changed even when the result is false.
// The last step can lower the header's mip count, so callers must use the header as it comes back.
bool imageValidateDDSHeader(ByteStream& stream, _DDSURFACEDESC2& h, bool& hasMips, texFormat& format)
{
    using namespace ImageIO::DDSFlags;
    if (!ImageIO::ReadDDSTextureHeader(stream, h, hasMips))
        return false;
    const DDPixelFormat& pf = h.pixelFormat;
    if ((pf.flags & kDDPF_FourCC) != 0) {
        if (pf.fourCC == FourCC("DXT1"))
            format = TF_DXT1;
        else if (pf.fourCC == FourCC("DXT3"))
            format = TF_DXT3;
        else if (pf.fourCC == FourCC("DXT5"))
            format = TF_DXT5;
        else
            return false;
        if ((h.flags & kDDSD_LinearSize) == 0)
            return false;
    } else if ((pf.flags & kDDPF_RGB) != 0 && pf.rgbBitCount == 32) {
        format = TF_RGBA8;
        if ((pf.flags & kDDPF_AlphaPixels) == 0)
            return false;
        const bool pitch = (h.flags & kDDSD_Pitch) != 0;
        // A linear size is accepted in place of a pitch only when it is exactly the size of level
        // 0. The 64-bit product keeps large sides from wrapping round to a matching value.
        const bool linear = (h.flags & kDDSD_LinearSize) != 0 && uint64_t(h.pitchOrLinearSize) == uint64_t(h.width) * h.height * 4;
        if (!pitch && !linear)
            return false;
        // These masks mean the bytes lie as blue, green, red, alpha in the file, which is why
        // imageReadDDSMipLevel exchanges the first and third byte of each pixel.
        if (pf.alphaMask != 0xFF000000u || pf.redMask != 0xFF0000u || pf.greenMask != 0xFF00u || pf.blueMask != 0xFFu)
            return false;
    } else if ((pf.flags & kDDPF_RGB) != 0 && pf.rgbBitCount == 24) {
        format = TF_RGB8;
        if ((h.flags & kDDSD_Pitch) == 0)
            return false;
    } else if ((pf.flags & kDDPF_RGB) != 0 && pf.rgbBitCount == 16) {
        if ((h.flags & kDDSD_Pitch) == 0)
            return false;
        if ((pf.flags & kDDPF_AlphaPixels) != 0) {
            format = TF_RGBA4;
            if (pf.alphaMask != 0xF000u || pf.redMask != 0xF00u || pf.greenMask != 0xF0u || pf.blueMask != 0xFu)
                return false;
        } else {
            format = TF_Unused3;
            if (pf.alphaMask != 0 || pf.redMask != 0xF800u || pf.greenMask != 0x7E0u || pf.blueMask != 0x1Fu)
                return false;
        }
    } else {
        return false;
    }
    return verifyNumMipMaps(h);
}

bool imageGetDDSSize(ByteStream& stream, int& width, int& height)
{
    _DDSURFACEDESC2 header;
    bool hasMips = false;
    texFormat format = TF_RGBA8;
    if (!imageValidateDDSHeader(stream, header, hasMips, format))
        return false;
    width = static_cast<int>(header.width);
    height = static_cast<int>(header.height);
    return true;
}

// Reads at the stream's current position and does not seek to the level, so the levels before it
// must have been read or passed over first. The caller owns the returned array.
uint8_t* imageReadDDSMipLevel(ByteStream& stream, const _DDSURFACEDESC2& header, texFormat format, unsigned level)
{
    // Level 0 is let through even with a count of 0, which is what a file without mips has.
    if (level != 0 && level >= header.mipMapCount)
        return nullptr;
    // Shifting a 32-bit side by 32 or more is undefined, so such levels are refused before the
    // shifts below.
    if (level >= 32 || !SideOk(header.width) || !SideOk(header.height))
        return nullptr;
    const int w = std::max(1, static_cast<int>(header.width >> level));
    const int h = std::max(1, static_cast<int>(header.height >> level));
    uint64_t bytes = 0;
    switch (format) {
    case TF_RGBA8: bytes = uint64_t(w) * h * 4; break;
    case TF_DXT1: bytes = uint64_t(Blocks(w)) * Blocks(h) * 8; break;
    case TF_DXT3:
    case TF_DXT5: bytes = uint64_t(Blocks(w)) * Blocks(h) * 16; break;
    case TF_RGBA4:
    case TF_Unused3:
    case TF_RGB8: {
        const uint64_t pad = w % 4 == 0 ? 4 : 0;
        bytes = uint64_t(h) * ((format == TF_RGB8 ? 3u : 2u) * uint64_t(w) + pad);
        // Their pixels are not kept: the stream only moves past them.
        if (bytes > StreamLeft(stream))
            return nullptr;
        stream.SetPos(stream.GetPos() + static_cast<uint32_t>(bytes));
        return nullptr;
    }
    default: return nullptr;
    }
    // Checked before allocating, so that a header claiming a huge level costs no memory when the
    // bytes are not there.
    if (bytes > StreamLeft(stream))
        return nullptr;
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[bytes]);
    if (data == nullptr || !ReadAll(stream, data.get(), bytes))
        return nullptr;

    // The file's rows run top to bottom; the engine's bottom to top.
    if (format == TF_RGBA8) {
        const size_t row = size_t(w) * 4;
        // Half the rows, rounded up. With 5 rows, r = 2 is the middle row paired with itself: it
        // needs no exchange of rows but still needs its colours exchanged.
        for (int r = 0; r < (h + 1) / 2; ++r) {
            uint8_t* a = data.get() + size_t(r) * row;
            uint8_t* b = data.get() + size_t(h - 1 - r) * row;
            if (a != b)
                std::swap_ranges(a, a + row, b);
            for (uint8_t* line : {a, b}) {
                for (int x = 0; x < w; ++x)
                    std::swap(line[4 * x], line[4 * x + 2]);
                // The middle row appears twice in the pair; a second pass would swap red and blue
                // back again.
                if (a == b)
                    break;
            }
        }
    } else {
        const size_t blockBytes = format == TF_DXT1 ? 8 : 16;
        const uint32_t rows = Blocks(h), columns = Blocks(w);
        const size_t row = size_t(columns) * blockBytes;
        // Turning a compressed picture over takes two steps: rows of blocks change places, then
        // each block is turned over inside. The middle row of blocks stays in place and is flipped
        // once, since a second flip would undo the first.
        for (uint32_t r = 0; r < (rows + 1) / 2; ++r) {
            uint8_t* a = data.get() + size_t(r) * row;
            uint8_t* b = data.get() + size_t(rows - 1 - r) * row;
            if (a != b)
                std::swap_ranges(a, a + row, b);
            for (uint32_t c = 0; c < columns; ++c) {
                FlipBlock(format, a + c * blockBytes);
                if (a != b)
                    FlipBlock(format, b + c * blockBytes);
            }
        }
    }
    return data.release();
}

ImageDDS* imageReadDDS(ByteStream& stream)
{
    using namespace ImageIO::DDSFlags;
    _DDSURFACEDESC2 header;
    bool hasMips = false;
    texFormat format = TF_RGBA8;
    if (!imageValidateDDSHeader(stream, header, hasMips, format)) {
        Corrupt(stream, "Image", "its DDS header is not one the engine reads");
        return nullptr;
    }
    // A chain needs both capabilities; otherwise just level 0 is read, whatever the count says.
    const bool chain = (header.caps & kCaps_MipMap) != 0 && (header.caps & kCaps_Complex) != 0;
    const int count = chain ? static_cast<int>(header.mipMapCount) : 1;
    if (count <= 0)
        return nullptr;
    auto image = std::make_unique<ImageDDS>();
    image->width = static_cast<int32_t>(header.width);
    image->height = static_cast<int32_t>(header.height);
    image->format = format;
    // For the other formats a null level is the normal result, so it goes into the list as a
    // placeholder and is not taken for damage.
    const bool kept = format == TF_RGBA8 || BlockFormat(format);
    for (int level = 0; level < count; ++level) {
        std::unique_ptr<uint8_t[]> data(imageReadDDSMipLevel(stream, header, format, static_cast<unsigned>(level)));
        // A level of a kept format that is not there is a damaged file, not a smaller texture.
        if (kept && data == nullptr) {
            Corrupt(stream, "Image", "a level is cut off");
            return nullptr;
        }
        image->levels.push_back(std::move(data));
    }
    return image.release();
}

// ---- Mip chains ---------------------------------------------------------------------------------

bool imageMakeMipmaps(texFormat format, int w, int h, const unsigned char* pixels, std::vector<MipStruct>& levels,
                      bool fullChain)
{
    // The list must be empty because a failure frees everything in it, and because its size
    // decides when a short chain ends.
    if (!levels.empty() || pixels == nullptr || !SideOk(w) || !SideOk(h))
        return false;
    const int dbpp = doubleBytesPerPixel(format);
    if (dbpp == 0)
        return false;
    // Each side halves until it reaches 1 and then stays there: 8 x 2 gives 8 x 2, 4 x 1, 2 x 1, 1
    // x 1. Without `fullChain` the loop ends after 4 x 1.
    for (int lw = w, lh = h;; lw = std::max(1, lw / 2), lh = std::max(1, lh / 2)) {
        MipStruct level;
        level.width = lw;
        level.height = lh;
        const size_t bytes = size_t(lw) * size_t(lh) * size_t(dbpp) / 2;
        // The byte count can round down to zero for a tiny level of a half-byte format, so at
        // least one byte is allocated.
        level.data = new (std::nothrow) uint8_t[std::max<size_t>(bytes, 1)];
        if (level.data == nullptr) {
            dbWarningfAux(0, "Out of memory while generating mip-maps.");
            imageFreeMipmaps(levels);
            return false;
        }
        // Smaller levels are made from the full-size pixels, not from the level before, so
        // rounding does not build up along the chain.
        if (lw == w && lh == h)
            std::memcpy(level.data, pixels, bytes);
        else
            Texture::genMipmap(format, w, h, pixels, lw, lh, level.data, true);
        // The list now owns the pixels through a plain pointer; the caller releases them with
        // imageFreeMipmaps.
        levels.push_back(level);
        if ((lw == 1 && lh == 1) || (!fullChain && levels.size() == 2))
            break;
    }
    return true;
}

// ---- Mesh textures ------------------------------------------------------------------------------

void imageSetDetailScale(int scale) { gDetailScale = scale; }
int imageGetDetailScale() { return gDetailScale; }

Texture* imageGetTexture(IFFChunk* chunk, std::string& name, bool* malformed)
{
    if (malformed != nullptr)
        *malformed = false;
    name.clear();
    if (!PMX::ReadString(chunk, name, PMX::kNameMax)) {
        LmipMalformed(chunk, malformed, "the texture name is cut off or longer than 349 bytes");
        return nullptr;
    }
    // An unnamed texture is not damage: the flag stays false, and the chunk is left just after the
    // name with the header and pixels unread.
    if (name.empty())
        return nullptr;
    return imageGetNamedTexture(chunk, name, malformed);
}

Texture* imageGetNamedTexture(IFFChunk* chunk, const std::string& name, bool* malformed)
{
    if (malformed != nullptr)
        *malformed = false;
    if (name.empty())
        return nullptr;
    // The part of the name from its last underscore on picks a class setting: "wall_n" looks up
    // "TEX_Class_n". A negative setting, or a name without an underscore, gives 0.
    int classSteps = 0;
    const size_t underscore = name.rfind('_');
    if (underscore != std::string::npos)
        classSteps = std::max(0, StaticSetting("TEX_Class" + name.substr(underscore)));
    int detailSteps = 0;
    if (gDetailScale > 0) {
        const int detail = StaticSetting("CFG_Texture_Detail");
        const int reduction = detail < 0 ? 0 : 9 - detail;
        // With class 0, detail 3 and a divisor of 1 the reduction is 6 and 6 / 3 = 2 levels are
        // dropped; a divisor of 2 gives 3 / 3 = 1. Both divisions are whole-number ones.
        detailSteps = (classSteps + reduction / gDetailScale) / 3;
    }

    unsigned char code[4];
    texFormat format = TF_RGBA8;
    int32_t count = 0, width = 0, height = 0;
    if (!PMX::ReadBytes(chunk, code, 4) || !PMX::ReadI32(chunk, count) || !PMX::ReadI32(chunk, width) ||
        !PMX::ReadI32(chunk, height)) {
        LmipMalformed(chunk, malformed, "the texture's header is cut off");
        return nullptr;
    }
    if (!imageBitsToFormat(code, format)) {
        LmipMalformed(chunk, malformed, "the texture's pixel format is unknown");
        return nullptr;
    }
    if (count < 1 || count > kMaxLevels || !SideOk(width) || !SideOk(height)) {
        LmipMalformed(chunk, malformed, "the texture's size or level count is out of range");
        return nullptr;
    }

    const int sizeSetting = StaticSetting("CFG_Texture_Size");
    // Setting 0 allows sides of 512, 1 allows 1024, and from 5 on the limit reaches the largest
    // side accepted above. The cap of 14 keeps the shift inside an int.
    const int largest = sizeSetting < 0 ? 8192 : (512 << std::min(sizeSetting, 14));
    int sizeSteps = 0;
    // A 4096 x 1024 texture with a limit of 1024 takes two steps, as both sides must fit.
    for (int w = width, h = height; w > largest || h > largest; w /= 2, h /= 2)
        ++sizeSteps;
    // The larger of the two reductions applies, not their sum, and the last level is always kept
    // however strong the reduction.
    const int skip = std::min(std::max(detailSteps, sizeSteps), count - 1);

    // The registry key keeps its separator: "maps\Rock" becomes "\ROCK". A forward slash counts
    // only when the name has no backslash.
    std::string key = Upper(name);
    size_t cut = key.rfind('\\');
    if (cut == std::string::npos)
        cut = key.rfind('/');
    if (cut != std::string::npos)
        key = key.substr(cut);

    TextureRegistry* registry = TextureRegistry::instance();
    // Looked up before the levels are read because a shared texture needs no pixels. Its levels
    // are still walked through below, so the chunk ends at the same place either way and is
    // checked the same way.
    Texture* shared = TextureRegistry::find(key, false, false, true, "def");

    std::vector<std::unique_ptr<uint8_t[]>> buffers;
    std::vector<int> widths, heights;
    std::vector<void*> kept;
    uint64_t total = 0;
    int w = width, h = height;
    for (int level = 0; level < count; ++level) {
        // Level 0 has its size in the header; each later level has its own width and height in
        // front of its pixels.
        if (level > 0 && (!PMX::ReadI32(chunk, w) || !PMX::ReadI32(chunk, h))) {
            LmipMalformed(chunk, malformed, "a texture level's size is cut off");
            return nullptr;
        }
        if (!SideOk(w) || !SideOk(h)) {
            LmipMalformed(chunk, malformed, "a texture level's size is out of range");
            return nullptr;
        }
        const bool keep = shared == nullptr && level >= skip;
        std::unique_ptr<uint8_t[]> data;
        if (keep) {
            const size_t bytes = static_cast<size_t>(imageSizeofTexture(format, w, h));
            // Nothing is allocated for pixels the file does not hold.
            if (bytes > HELP_UnspoolAvailable(0, chunk)) {
                LmipMalformed(chunk, malformed, "a texture level's pixels are cut off");
                return nullptr;
            }
            data.reset(new (std::nothrow) uint8_t[bytes]());
            if (data == nullptr) {
                LmipMalformed(chunk, malformed, "a texture level does not fit in memory");
                return nullptr;
            }
            total += bytes;
        }
        // A null pointer for a level that is not kept makes the read pass over its bytes.
        if (!imageReadTexture(chunk, w, h, format, data.get())) {
            LmipMalformed(chunk, malformed, "a texture level's pixels are cut off");
            return nullptr;
        }
        if (keep) {
            widths.push_back(w);
            heights.push_back(h);
            // Moving the owner into `buffers` leaves the pixels where they are, so the plain
            // pointer stays valid until the function returns.
            kept.push_back(data.get());
            buffers.push_back(std::move(data));
        }
    }
    if (shared != nullptr) {
        registry->referenceTexture(shared);
        return shared;
    }

    Texture* texture = registry->createBlank(key.c_str(), TEX_2D, true, "def");
    if (texture == nullptr)
        return nullptr;
    // The memory limit can refuse the size. The new texture is then given back to the registry,
    // and the flag stays false because the chunk itself was sound.
    if (!texture->setByteSize(static_cast<uint32_t>(std::min<uint64_t>(total, 0xFFFFFFFFu)))) {
        registry->releaseTexture(texture);
        return nullptr;
    }
    // Records the size and reduction from the file's level 0, while the data set next starts at
    // level `skip`.
    texture->setOriginCFG(width, height, classSteps, skip, gDetailScale);
    texture->setMIPData(format, widths.data(), heights.data(), kept.data(), static_cast<int>(kept.size()));
    // Tests the count in the file, not the number kept, so a chain reduced to one level does not
    // come here.
    if (count == 1) {
        texture->setFilter(TFILT_NearestMipNearest, TFILT_Nearest);
        texture->setAnisotropy(0);
    }
    return texture;
}
