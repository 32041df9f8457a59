#include "Source/Render/Objects/Image.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>

#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/IFF.h"
#include "Source/Platform/NamedInterface.h"
#include "Source/Render/GL/gfxEnv.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/Objects/MeshLoader.h"
#include "Source/Render/Objects/PMXRead.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

int gDetailScale = -1;

// Twice the bytes of a pixel, by texFormat.
constexpr int kDoubleBytes[10] = {8, 4, 6, 4, 1, 2, 2, 2, 2, 4};
constexpr char kCodes[10][5] = {"8888", "4444", "8880", "5650", "DXT1", "DXT3", "DXT5", "ALPH", "LUM8", "LUMA"};

// More levels than a side of kImageMaxSide can halve into.
constexpr int kMaxLevels = 16;

bool BlockFormat(texFormat format) { return format == TF_DXT1 || format == TF_DXT3 || format == TF_DXT5; }
bool SideOk(int64_t side) { return side >= 1 && side <= kImageMaxSide; }

const char* NameOf(ByteStream& stream)
{
    const char* name = stream.GetStreamName();
    return name != nullptr && name[0] != '\0' ? name : "(unnamed stream)";
}

void Corrupt(ByteStream& stream, const char* kind, const char* what)
{
    dbWarningfAux(0, "%s file '%s' is damaged or of a kind the engine does not read: %s.", kind, NameOf(stream), what);
}

bool ReadAll(ByteStream& stream, void* out, uint64_t bytes)
{
    if (bytes > 0xFFFFFFFFu)
        return false;
    return stream.Read(out, static_cast<uint32_t>(bytes)) == bytes;
}

// Bytes the stream still holds after its position.
uint64_t StreamLeft(ByteStream& stream)
{
    const uint32_t length = stream.GetLen();
    const uint32_t position = stream.GetPos();
    return length > position ? length - position : 0;
}

uint32_t LE32(const uint8_t* p) { return PMX::LoadU32(p); }
uint16_t LE16(const uint8_t* p) { return PMX::LoadU16(p); }

// ---- TGA ----

bool readTargaHeader(ByteStream& stream, TGAFileHeader& header)
{
    uint8_t b[18];
    if (stream.Read(b, sizeof(b)) != sizeof(b))
        return false;
    header.idLength = b[0];
    header.colourMapType = b[1];
    header.imageType = b[2];
    header.colourMapFirst = LE16(b + 3);
    header.colourMapLength = LE16(b + 5);
    header.colourMapEntrySize = b[7];
    header.xOrigin = LE16(b + 8);
    header.yOrigin = LE16(b + 10);
    header.width = LE16(b + 12);
    header.height = LE16(b + 14);
    header.pixelDepth = b[16];
    header.descriptor = b[17];
    return true;
}

// ---- DDS ----

constexpr uint32_t kDDSD_Caps = 0x1, kDDSD_Height = 0x2, kDDSD_Width = 0x4, kDDSD_Pitch = 0x8,
                   kDDSD_PixelFormat = 0x1000, kDDSD_LinearSize = 0x80000;
constexpr uint32_t kDDPF_AlphaPixels = 0x1, kDDPF_FourCC = 0x4, kDDPF_RGB = 0x40;
constexpr uint32_t kCaps_Complex = 0x8, kCaps_Texture = 0x1000, kCaps_MipMap = 0x400000;
constexpr uint32_t kCaps2_CubeMap = 0x200, kCaps2_Volume = 0x200000;

constexpr uint32_t FourCC(const char (&code)[5])
{
    return uint32_t(uint8_t(code[0])) | (uint32_t(uint8_t(code[1])) << 8) | (uint32_t(uint8_t(code[2])) << 16) |
           (uint32_t(uint8_t(code[3])) << 24);
}

bool ReadDDSHeader(ByteStream& stream, _DDSURFACEDESC2& h)
{
    uint8_t b[4 + 124];
    if (stream.Read(b, sizeof(b)) != sizeof(b))
        return false;
    if (std::memcmp(b, "DDS ", 4) != 0)
        return false;
    const uint8_t* p = b + 4;
    auto next = [&p]() {
        const uint32_t value = LE32(p);
        p += 4;
        return value;
    };
    h.size = next();
    h.flags = next();
    h.height = next();
    h.width = next();
    h.pitchOrLinearSize = next();
    h.depth = next();
    h.mipMapCount = next();
    for (uint32_t& word : h.reserved1)
        word = next();
    h.pixelFormat.size = next();
    h.pixelFormat.flags = next();
    h.pixelFormat.fourCC = next();
    h.pixelFormat.rgbBitCount = next();
    h.pixelFormat.redMask = next();
    h.pixelFormat.greenMask = next();
    h.pixelFormat.blueMask = next();
    h.pixelFormat.alphaMask = next();
    h.caps = next();
    h.caps2 = next();
    h.caps3 = next();
    h.caps4 = next();
    h.reserved2 = next();
    return true;
}

uint32_t Blocks(int side) { return std::max(1u, (static_cast<uint32_t>(side) + 3u) / 4u); }

// DXT1 colour block (and the colour half of DXT3 and DXT5): the two colours stay, the four rows of
// 2-bit indices (one byte each) go in the other order.
void FlipColourBlock(uint8_t* block)
{
    std::swap(block[4], block[7]);
    std::swap(block[5], block[6]);
}

void FlipBlock(texFormat format, uint8_t* block)
{
    if (format == TF_DXT1) {
        FlipColourBlock(block);
        return;
    }
    if (format == TF_DXT3) {
        // Four 16-bit rows of 4-bit alpha.
        std::swap(block[0], block[6]);
        std::swap(block[1], block[7]);
        std::swap(block[2], block[4]);
        std::swap(block[3], block[5]);
    } else {
        // Two alpha values, then four rows of 12 bits of 3-bit indices (48 bits, little-endian).
        uint64_t bits = 0;
        for (int i = 0; i < 6; ++i)
            bits |= uint64_t(block[2 + i]) << (8 * i);
        const uint64_t flipped = ((bits >> 36) & 0xFFF) | (((bits >> 24) & 0xFFF) << 12) |
                                 (((bits >> 12) & 0xFFF) << 24) | ((bits & 0xFFF) << 36);
        for (int i = 0; i < 6; ++i)
            block[2 + i] = static_cast<uint8_t>(flipped >> (8 * i));
    }
    FlipColourBlock(block + 8);
}

// ---- NTX ----

struct NTXContext {
    ImageNTX* image = nullptr;
    ByteStream* stream = nullptr;
    bool head = false;
    bool mips = false;
    bool broken = false;
};

int NTXFail(NTXContext& context, const char* what)
{
    Corrupt(*context.stream, "Texture", what);
    context.broken = true;
    return -1;
}

int HandleHEAD(IFF*, IFFChunk* chunk, void* user, void*)
{
    auto& context = *static_cast<NTXContext*>(user);
    uint32_t width = 0, height = 0, format = 0, count = 0;
    if (!PMX::ReadU32(chunk, width) || !PMX::ReadU32(chunk, height) || !PMX::ReadU32(chunk, format) ||
        !PMX::ReadU32(chunk, count))
        return NTXFail(context, "its HEAD form is cut off");
    if (!SideOk(width) || !SideOk(height) || format > 9 || count < 1 || count > kMaxLevels)
        return NTXFail(context, "its HEAD form holds a size, format or level count out of range");
    ImageNTX& image = *context.image;
    image.width = static_cast<int32_t>(width);
    image.height = static_cast<int32_t>(height);
    image.format = static_cast<texFormat>(format);
    image.levels.clear();
    image.levels.resize(count);
    context.head = true;
    return 0;
}

int HandleMLVL(IFF*, IFFChunk* chunk, void* user, void*)
{
    auto& context = *static_cast<NTXContext*>(user);
    uint32_t index = 0, unused1 = 0, unused2 = 0, size = 0;
    if (!PMX::ReadU32(chunk, index) || !PMX::ReadU32(chunk, unused1) || !PMX::ReadU32(chunk, unused2) ||
        !PMX::ReadU32(chunk, size))
        return NTXFail(context, "an MLVL form is cut off");
    if (size > PMX::BytesLeft(chunk))
        return NTXFail(context, "an MLVL form claims more data than it holds");
    ImageNTX& image = *context.image;
    if (index >= image.levels.size())
        return 0;
    // The level is as large as its size needs, whatever the form claims, so an upload never reads
    // past it; missing bytes stay zero.
    const int w = std::max(1, image.width >> index), h = std::max(1, image.height >> index);
    const size_t needed = static_cast<size_t>(imageSizeofTexture(image.format, w, h));
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[std::max<size_t>(needed, size)]());
    if (data == nullptr)
        return NTXFail(context, "a level does not fit in memory");
    if (!PMX::ReadBytes(chunk, data.get(), size))
        return NTXFail(context, "an MLVL form is cut off");
    image.levels[index] = std::move(data);
    return 0;
}

int HandleMIPS(IFF* iff, IFFChunk*, void* user, void*)
{
    auto& context = *static_cast<NTXContext*>(user);
    context.mips = true;
    iff->addHandler(IFF_ID("MLVL"), IFF_FORM, HandleMLVL, user, nullptr, 0);
    return iff->parse();
}

// ---- LMIP ----

int StaticSetting(const std::string& name) { return GFX_envGetEntryStatic(GFX_identGenStr(name.c_str(), true)); }

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

void LmipMalformed(IFFChunk* chunk, bool* malformed, const char* what)
{
    PMX::Malformed(chunk, what);
    if (malformed != nullptr)
        *malformed = true;
}

ImageInterface gImageInterface = {imageReadTarga, imageWriteTarga, imageReadDDS, imageDestroy};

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

int doubleBytesPerPixel(texFormat format)
{
    if (format < 0 || format > 9) {
        dbFatalfAux("invalid texture format");
        return 0;
    }
    return kDoubleBytes[format];
}

int imageSizeofTexture(texFormat format, int w, int h)
{
    if (BlockFormat(format)) {
        w = std::max(w, 4);
        h = std::max(h, 4);
    }
    const int64_t bytes = int64_t(std::max(w, 0)) * int64_t(std::max(h, 0)) * doubleBytesPerPixel(format) / 2;
    return static_cast<int>(std::min<int64_t>(bytes, 0x7FFFFFFF));
}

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
    return HELP_Unspool(0, chunk, static_cast<char*>(dst), static_cast<int>(bytes));
}

// ---- TGA ----------------------------------------------------------------------------------------

bool imageGetTargaInfo(ByteStream& stream, int& width, int& height, bool& readable)
{
    TGAFileHeader header;
    if (!readTargaHeader(stream, header))
        return false;
    width = header.width;
    height = header.height;
    readable = (header.pixelDepth == 24 || header.pixelDepth == 32) && (header.imageType & 0x8) == 0;
    return true;
}

ImageTGA* imageReadTarga(ByteStream& stream)
{
    TGAFileHeader header;
    if (!readTargaHeader(stream, header)) {
        Corrupt(stream, "Image", "its header is cut off");
        return nullptr;
    }
    if (header.pixelDepth != 24 && header.pixelDepth != 32) {
        Corrupt(stream, "Image", "its pixel depth is not 24 or 32 bits");
        return nullptr;
    }
    if (!SideOk(header.width) || !SideOk(header.height)) {
        Corrupt(stream, "Image", "its size is out of range");
        return nullptr;
    }
    uint8_t id[255];
    if (header.idLength != 0 && !ReadAll(stream, id, header.idLength)) {
        Corrupt(stream, "Image", "it ends inside its id");
        return nullptr;
    }
    const uint64_t pixels = uint64_t(header.width) * header.height;
    const uint64_t bytesPerPixel = header.pixelDepth / 8u;
    // Refused before anything is allocated: a header cannot make the reader allocate more than
    // the file holds.
    if (pixels * bytesPerPixel > StreamLeft(stream)) {
        Corrupt(stream, "Image", "its pixels are cut off");
        return nullptr;
    }
    std::unique_ptr<uint8_t[]> raw(new (std::nothrow) uint8_t[pixels * bytesPerPixel]);
    auto image = std::make_unique<ImageTGA>();
    image->pixels.reset(new (std::nothrow) uint8_t[pixels * 4]);
    if (raw == nullptr || image->pixels == nullptr)
        return nullptr;
    if (!ReadAll(stream, raw.get(), pixels * bytesPerPixel)) {
        Corrupt(stream, "Image", "its pixels are cut off");
        return nullptr;
    }
    image->width = header.width;
    image->height = header.height;
    for (uint64_t i = 0; i < pixels; ++i) {
        const uint8_t* in = raw.get() + i * bytesPerPixel;
        uint8_t* out = image->pixels.get() + i * 4;
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
        out[3] = bytesPerPixel == 4 ? in[3] : 255;
    }
    return image.release();
}

void imageWriteTarga(ByteStream& stream, int width, int height, const unsigned* pixels)
{
    uint8_t header[18] = {};
    header[2] = 2;
    header[12] = static_cast<uint8_t>(width);
    header[13] = static_cast<uint8_t>(width >> 8);
    header[14] = static_cast<uint8_t>(height);
    header[15] = static_cast<uint8_t>(height >> 8);
    header[16] = 32;
    stream.Write(header, sizeof(header));
    if (pixels == nullptr || width <= 0 || height <= 0)
        return;
    const size_t count = size_t(width) * size_t(height);
    std::vector<uint8_t> out(count * 4);
    for (size_t i = 0; i < count; ++i) {
        uint8_t rgba[4];
        std::memcpy(rgba, &pixels[i], 4);
        out[4 * i + 0] = rgba[2];
        out[4 * i + 1] = rgba[1];
        out[4 * i + 2] = rgba[0];
        out[4 * i + 3] = static_cast<uint8_t>(255 - rgba[3]);
    }
    stream.Write(out.data(), static_cast<uint32_t>(out.size()));
}

// ---- DDS ----------------------------------------------------------------------------------------

bool verifyNumMipMaps(_DDSURFACEDESC2& header)
{
    if ((header.caps & kCaps_MipMap) == 0)
        return header.mipMapCount == 0;
    const uint32_t block = (header.pixelFormat.flags & kDDPF_FourCC) != 0 ? 4 : 1;
    uint32_t count = 0;
    for (uint32_t w = header.width, h = header.height;; w = std::max(w / 2, block), h = std::max(h / 2, block)) {
        ++count;
        if (w <= block && h <= block)
            break;
    }
    header.mipMapCount = std::min(count, header.mipMapCount);
    return true;
}

bool imageValidateDDSHeader(ByteStream& stream, _DDSURFACEDESC2& h, bool& hasMips, texFormat& format)
{
    if (!ReadDDSHeader(stream, h))
        return false;
    if (h.size != 124 || h.pixelFormat.size != 32)
        return false;
    if ((h.flags & (kDDSD_Caps | kDDSD_Height | kDDSD_Width | kDDSD_PixelFormat)) == 0 ||
        (h.flags & (kDDSD_Pitch | kDDSD_LinearSize)) == 0)
        return false;
    if ((h.caps & kCaps_Texture) == 0 || (h.caps2 & (kCaps2_CubeMap | kCaps2_Volume)) != 0)
        return false;
    // Sizes the engine never makes are taken as damage, before any level is sized from them.
    if (!SideOk(h.width) || !SideOk(h.height))
        return false;
    hasMips = false;
    if ((h.caps & kCaps_MipMap) != 0) {
        if ((h.caps & kCaps_Complex) == 0 || h.mipMapCount == 0)
            return false;
        hasMips = true;
    }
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
        const bool linear = (h.flags & kDDSD_LinearSize) != 0 && uint64_t(h.pitchOrLinearSize) == uint64_t(h.width) * h.height * 4;
        if (!pitch && !linear)
            return false;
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

uint8_t* imageReadDDSMipLevel(ByteStream& stream, const _DDSURFACEDESC2& header, texFormat format, unsigned level)
{
    if (level != 0 && level >= header.mipMapCount)
        return nullptr;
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
    if (bytes > StreamLeft(stream))
        return nullptr;
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[bytes]);
    if (data == nullptr || !ReadAll(stream, data.get(), bytes))
        return nullptr;

    // The file's rows run top to bottom; the engine's bottom to top.
    if (format == TF_RGBA8) {
        const size_t row = size_t(w) * 4;
        for (int r = 0; r < (h + 1) / 2; ++r) {
            uint8_t* a = data.get() + size_t(r) * row;
            uint8_t* b = data.get() + size_t(h - 1 - r) * row;
            if (a != b)
                std::swap_ranges(a, a + row, b);
            for (uint8_t* line : {a, b}) {
                for (int x = 0; x < w; ++x)
                    std::swap(line[4 * x], line[4 * x + 2]);
                if (a == b)
                    break;
            }
        }
    } else {
        const size_t blockBytes = format == TF_DXT1 ? 8 : 16;
        const uint32_t rows = Blocks(h), columns = Blocks(w);
        const size_t row = size_t(columns) * blockBytes;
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
    _DDSURFACEDESC2 header;
    bool hasMips = false;
    texFormat format = TF_RGBA8;
    if (!imageValidateDDSHeader(stream, header, hasMips, format)) {
        Corrupt(stream, "Image", "its DDS header is not one the engine reads");
        return nullptr;
    }
    const bool chain = (header.caps & kCaps_MipMap) != 0 && (header.caps & kCaps_Complex) != 0;
    const int count = chain ? static_cast<int>(header.mipMapCount) : 1;
    if (count <= 0)
        return nullptr;
    auto image = std::make_unique<ImageDDS>();
    image->width = static_cast<int32_t>(header.width);
    image->height = static_cast<int32_t>(header.height);
    image->format = format;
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

// ---- NTX ----------------------------------------------------------------------------------------

bool ImageNTX::load(ByteStream& stream)
{
    levels.clear();
    NTXContext context;
    context.image = this;
    context.stream = &stream;
    IFF iff;
    if (!iff.attach(&stream))
        return false;
    iff.addHandler(IFF_ID("HEAD"), IFF_FORM, HandleHEAD, &context, nullptr, 1);
    iff.addHandler(IFF_ID("MIPS"), IFF_FORM, HandleMIPS, &context, nullptr, 1);
    const int result = iff.parse();
    if (result != 0 || context.broken || !context.head || !context.mips) {
        levels.clear();
        return false;
    }
    return true;
}

ImageNTX* imageReadNTX(ByteStream& stream)
{
    auto* image = new ImageNTX;
    image->load(stream);
    return image;
}

bool imageGetNTXSize(ByteStream& stream, int& width, int& height)
{
    ImageNTX image;
    NTXContext context;
    context.image = &image;
    context.stream = &stream;
    IFF iff;
    if (!iff.attach(&stream))
        return false;
    iff.addHandler(IFF_ID("HEAD"), IFF_FORM, HandleHEAD, &context, nullptr, 0);
    iff.parse();
    if (!context.head)
        return false;
    width = image.width;
    height = image.height;
    return true;
}

void imageDestroy(Image* image) { delete image; }

// ---- Mip chains ---------------------------------------------------------------------------------

bool imageMakeMipmaps(texFormat format, int w, int h, const unsigned char* pixels, std::vector<MipStruct>& levels,
                      bool fullChain)
{
    if (!levels.empty() || pixels == nullptr || !SideOk(w) || !SideOk(h))
        return false;
    const int dbpp = doubleBytesPerPixel(format);
    if (dbpp == 0)
        return false;
    for (int lw = w, lh = h;; lw = std::max(1, lw / 2), lh = std::max(1, lh / 2)) {
        MipStruct level;
        level.width = lw;
        level.height = lh;
        const size_t bytes = size_t(lw) * size_t(lh) * size_t(dbpp) / 2;
        level.data = new (std::nothrow) uint8_t[std::max<size_t>(bytes, 1)];
        if (level.data == nullptr) {
            dbWarningfAux(0, "Out of memory while generating mip-maps.");
            imageFreeMipmaps(levels);
            return false;
        }
        if (lw == w && lh == h)
            std::memcpy(level.data, pixels, bytes);
        else
            Texture::genMipmap(format, w, h, pixels, lw, lh, level.data, true);
        levels.push_back(level);
        if ((lw == 1 && lh == 1) || (!fullChain && levels.size() == 2))
            break;
    }
    return true;
}

void imageFreeMipmaps(std::vector<MipStruct>& levels)
{
    for (MipStruct& level : levels)
        delete[] level.data;
    levels.clear();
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
    int classSteps = 0;
    const size_t underscore = name.rfind('_');
    if (underscore != std::string::npos)
        classSteps = std::max(0, StaticSetting("TEX_Class" + name.substr(underscore)));
    int detailSteps = 0;
    if (gDetailScale > 0) {
        const int detail = StaticSetting("CFG_Texture_Detail");
        const int reduction = detail < 0 ? 0 : 9 - detail;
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
    const int largest = sizeSetting < 0 ? 8192 : (512 << std::min(sizeSetting, 14));
    int sizeSteps = 0;
    for (int w = width, h = height; w > largest || h > largest; w /= 2, h /= 2)
        ++sizeSteps;
    const int skip = std::min(std::max(detailSteps, sizeSteps), count - 1);

    std::string key = Upper(name);
    size_t cut = key.rfind('\\');
    if (cut == std::string::npos)
        cut = key.rfind('/');
    if (cut != std::string::npos)
        key = key.substr(cut);

    TextureRegistry* registry = TextureRegistry::instance();
    Texture* shared = TextureRegistry::find(key, false, false, true, "def");

    std::vector<std::unique_ptr<uint8_t[]>> buffers;
    std::vector<int> widths, heights;
    std::vector<void*> kept;
    uint64_t total = 0;
    int w = width, h = height;
    for (int level = 0; level < count; ++level) {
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
        if (!imageReadTexture(chunk, w, h, format, data.get())) {
            LmipMalformed(chunk, malformed, "a texture level's pixels are cut off");
            return nullptr;
        }
        if (keep) {
            widths.push_back(w);
            heights.push_back(h);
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
    if (!texture->setByteSize(static_cast<uint32_t>(std::min<uint64_t>(total, 0xFFFFFFFFu)))) {
        registry->releaseTexture(texture);
        return nullptr;
    }
    texture->setOriginCFG(width, height, classSteps, skip, gDetailScale);
    texture->setMIPData(format, widths.data(), heights.data(), kept.data(), static_cast<int>(kept.size()));
    if (count == 1) {
        texture->setFilter(TFILT_NearestMipNearest, TFILT_Nearest);
        texture->setAnisotropy(0);
    }
    return texture;
}

// ---- Services -----------------------------------------------------------------------------------

bool imageStartup()
{
    if (NamedInterface* registry = NamedInterface::i())
        registry->interfaceRegister("image", &gImageInterface);
    return true;
}

bool imageShutdown()
{
    if (NamedInterface* registry = NamedInterface::i())
        registry->interfaceUnregister("image");
    return true;
}
