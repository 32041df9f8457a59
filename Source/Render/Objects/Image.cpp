/*
 * Reads and writes images and prepares them for upload: TGA files to and from 32-bit pixels, NTX
 * textures with their mip levels, and the checks and block flips for DDS data. TGA and DDS headers
 * are decoded byte by byte, while NTX is read through IFF handlers that share one NTXContext.
 * Sizes found in a file are checked against limits and against the data present before memory is
 * allocated from them. Damage is reported through Corrupt or by a false result, and it is up to
 * the caller to stop. The readers hand over objects the caller owns, to be given back through
 * imageDestroy.
 */
#include "Source/Render/Objects/Image.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/IFF.h"
#include "Source/Platform/NamedInterface.h"
#include "Source/Render/Objects/PMXRead.h"
#include "src/Shared/Cross/Debug/Debug.h"

using ImageIO::Corrupt;
using ImageIO::kMaxLevels;
using ImageIO::ReadAll;
using ImageIO::SideOk;
using ImageIO::StreamLeft;

namespace {

uint16_t LE16(const uint8_t* p) { return PMX::LoadU16(p); }

// ---- TGA ----

bool readTargaHeader(ByteStream& stream, TGAFileHeader& header)
{
    // The fields are picked out of the bytes singly, because 16-bit values sit at odd offsets such
    // as 3 and 5, where a plain struct would have padding.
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

// ---- NTX ----

struct NTXContext {
    // Passed to each handler as its user pointer. Neither the image nor the stream is owned.
    ImageNTX* image = nullptr;
    ByteStream* stream = nullptr;
    // `head` and `mips` record that the form was met; a texture needs both.
    bool head = false;
    bool mips = false;
    bool broken = false;
};

int NTXFail(NTXContext& context, const char* what)
{
    // Reports the damage, and returns -1 for the handler to pass on. The flag is kept as well, so
    // that load can tell of the failure whatever the parse returns.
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
    ImageNTX& image = *context.image;
    // Checked before the image is touched, so a bad HEAD form changes neither its size nor its
    // levels.
    if (!SideOk(width) || !SideOk(height) || !imageNTXFormat(format, image.format) || count < 1 || count > kMaxLevels)
        return NTXFail(context, "its HEAD form holds a size, format or level count out of range");
    image.width = static_cast<int32_t>(width);
    image.height = static_cast<int32_t>(height);
    image.levels.clear();
    // Each level starts as a null pointer and stays so if no MLVL form fills it.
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
    // Comes before the allocation, so a false size cannot ask for more memory than the form has
    // data.
    if (size > PMX::BytesLeft(chunk))
        return NTXFail(context, "an MLVL form claims more data than it holds");
    ImageNTX& image = *context.image;
    // A level beyond the count is passed over without an error. Before HEAD the list is empty, so
    // levels that come too early are dropped in the same way.
    if (index >= image.levels.size())
        return 0;
    // The level is as large as its size needs, whatever the form claims, so an upload never reads
    // past it; missing bytes stay zero.
    const int w = std::max(1, image.width >> index), h = std::max(1, image.height >> index);
    const size_t needed = static_cast<size_t>(imageSizeofTexture(image.format, w, h));
    // Room for the larger of the two sizes, so neither the read below nor a later upload runs past
    // the end. The trailing parentheses zero the bytes.
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[std::max<size_t>(needed, size)]());
    if (data == nullptr)
        return NTXFail(context, "a level does not fit in memory");
    if (!PMX::ReadBytes(chunk, data.get(), size))
        return NTXFail(context, "an MLVL form is cut off");
    // A second form with the same index replaces the first.
    image.levels[index] = std::move(data);
    return 0;
}

int HandleMIPS(IFF* iff, IFFChunk*, void* user, void*)
{
    auto& context = *static_cast<NTXContext*>(user);
    context.mips = true;
    // The MLVL handler is added only once inside MIPS, and the nested parse then walks the forms
    // in it. Its result goes back to the outer parse, so a bad level stops the whole load.
    iff->addHandler(IFF_ID("MLVL"), IFF_FORM, HandleMLVL, user, nullptr, 0);
    return iff->parse();
}

uint32_t LE32(const uint8_t* p) { return PMX::LoadU32(p); }

// DXT1 colour block (and the colour half of DXT3 and DXT5): the two colours stay, the four rows of
// 2-bit indices (one byte each) go in the other order.
void FlipColourBlock(uint8_t* block)
{
    std::swap(block[4], block[7]);
    std::swap(block[5], block[6]);
}

// The entries are matched by position, so they must keep the order of the fields in
// ImageInterface.
ImageInterface gImageInterface = {imageReadTarga, imageWriteTarga, imageReadDDS, imageDestroy};

}  // namespace

// ---- Reading helpers ----------------------------------------------------------------------------

bool ImageIO::ReadDDSHeader(ByteStream& stream, _DDSURFACEDESC2& h)
{
    // The four bytes of the "DDS " mark, then the 124 bytes of the header.
    uint8_t b[4 + 124];
    if (stream.Read(b, sizeof(b)) != sizeof(b))
        return false;
    if (std::memcmp(b, "DDS ", 4) != 0)
        return false;
    const uint8_t* p = b + 4;
    // Each call takes the next four bytes, so the assignments below must stay in file order: one
    // moved or left out shifts all that follow.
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

bool ImageIO::ReadDDSTextureHeader(ByteStream& stream, _DDSURFACEDESC2& h, bool& hasMips)
{
    using namespace DDSFlags;
    // The two sizes are fixed by the format, so other values mean this is not a header laid out as
    // read here.
    if (!ReadDDSHeader(stream, h) || h.size != 124 || h.pixelFormat.size != 32)
        return false;
    // At least one flag of the first group and one of the second must be set.
    if ((h.flags & (kDDSD_Caps | kDDSD_Height | kDDSD_Width | kDDSD_PixelFormat)) == 0 ||
        (h.flags & (kDDSD_Pitch | kDDSD_LinearSize)) == 0)
        return false;
    // Only plain two-dimensional textures pass; cube maps and volumes are refused.
    if ((h.caps & kCaps_Texture) == 0 || (h.caps2 & (kCaps2_CubeMap | kCaps2_Volume)) != 0)
        return false;
    // Sides no texture has are damage, refused before a level is sized from them.
    if (!SideOk(h.width) || !SideOk(h.height))
        return false;
    hasMips = false;
    // The level count matters only with the mip-map flag. Without that flag `hasMips` stays false,
    // whatever the count says.
    if ((h.caps & kCaps_MipMap) != 0) {
        if ((h.caps & kCaps_Complex) == 0 || h.mipMapCount == 0)
            return false;
        hasMips = true;
    }
    return true;
}

// Turns one block of 4 by 4 pixels upside down in place: 8 bytes for DXT1, 16 for the others. Any
// number other than 1 and 3 is handled as DXT5. The order of the blocks within the image is not
// touched.
void ImageIO::FlipDXTBlock(int dxt, uint8_t* block)
{
    if (dxt == 1) {
        FlipColourBlock(block);
        return;
    }
    if (dxt == 3) {
        // Four 16-bit rows of 4-bit alpha.
        std::swap(block[0], block[6]);
        // A row is two bytes, so both bytes of row 0 (0 and 1) change places with those of row 3
        // (6 and 7), and row 1 with row 2.
        std::swap(block[1], block[7]);
        std::swap(block[2], block[4]);
        std::swap(block[3], block[5]);
    } else {
        // Two alpha values, then four rows of 12 bits of 3-bit indices (48 bits, little-endian).
        uint64_t bits = 0;
        for (int i = 0; i < 6; ++i)
            bits |= uint64_t(block[2 + i]) << (8 * i);
        // Row 0 is in bits 0 to 11 and goes to bits 36 to 47, row 3 the other way; rows 1 and 2
        // change places between them. The shifts are needed because a row of 12 bits ends in the
        // middle of a byte.
        const uint64_t flipped = ((bits >> 36) & 0xFFF) | (((bits >> 24) & 0xFFF) << 12) |
                                 (((bits >> 12) & 0xFFF) << 24) | ((bits & 0xFFF) << 36);
        for (int i = 0; i < 6; ++i)
            block[2 + i] = static_cast<uint8_t>(flipped >> (8 * i));
    }
    // The colour half follows the 8 bytes of alpha.
    FlipColourBlock(block + 8);
}


const char* ImageIO::NameOf(ByteStream& stream)
{
    const char* name = stream.GetStreamName();
    return name != nullptr && name[0] != '\0' ? name : "(unnamed stream)";
}

// Only logs; the caller still has to give up by itself.
void ImageIO::Corrupt(ByteStream& stream, const char* kind, const char* what)
{
    dbWarningfAux(0, "%s file '%s' is damaged or of a kind the engine does not read: %s.", kind, NameOf(stream), what);
}

bool ImageIO::ReadAll(ByteStream& stream, void* out, uint64_t bytes)
{
    // Read takes a 32-bit count, and a larger one would be cut: 0x100000001 would ask for a single
    // byte.
    if (bytes > 0xFFFFFFFFu)
        return false;
    return stream.Read(out, static_cast<uint32_t>(bytes)) == bytes;
}

uint64_t ImageIO::StreamLeft(ByteStream& stream)
{
    const uint32_t length = stream.GetLen();
    const uint32_t position = stream.GetPos();
    // Zero at or past the end, where the unsigned subtraction would wrap to a huge number.
    return length > position ? length - position : 0;
}

// ---- TGA ----------------------------------------------------------------------------------------

bool imageGetTargaInfo(ByteStream& stream, int& width, int& height, bool& readable)
{
    TGAFileHeader header;
    if (!readTargaHeader(stream, header))
        return false;
    width = header.width;
    height = header.height;
    // Bit 0x8 of the type marks run-length packing: type 2 passes, type 10 (8 + 2) does not.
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
    // The length comes from a single byte, so 255 is the most it can be. The id is read only to
    // get past it.
    uint8_t id[255];
    if (header.idLength != 0 && !ReadAll(stream, id, header.idLength)) {
        Corrupt(stream, "Image", "it ends inside its id");
        return nullptr;
    }
    // Multiplied in 64 bits, so that large sides cannot overflow the product.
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
        // The file stores blue first and the image red first, so the two change places. 24-bit
        // pixels have no alpha and become opaque. Rows stay in file order.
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
    // Low byte first: a width of 300 is written as 44, then 1.
    header[12] = static_cast<uint8_t>(width);
    header[13] = static_cast<uint8_t>(width >> 8);
    header[14] = static_cast<uint8_t>(height);
    header[15] = static_cast<uint8_t>(height >> 8);
    header[16] = 32;
    stream.Write(header, sizeof(header));
    // Without pixels the stream still gets the header.
    if (pixels == nullptr || width <= 0 || height <= 0)
        return;
    const size_t count = size_t(width) * size_t(height);
    std::vector<uint8_t> out(count * 4);
    for (size_t i = 0; i < count; ++i) {
        uint8_t rgba[4];
        // Copied as bytes in memory order, so the channels do not depend on the byte order of the
        // machine.
        std::memcpy(rgba, &pixels[i], 4);
        out[4 * i + 0] = rgba[2];
        out[4 * i + 1] = rgba[1];
        out[4 * i + 2] = rgba[0];
        out[4 * i + 3] = static_cast<uint8_t>(255 - rgba[3]);
    }
    stream.Write(out.data(), static_cast<uint32_t>(out.size()));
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
    // The handlers keep a pointer to the local context, so the parse has to finish before this
    // function returns.
    iff.addHandler(IFF_ID("HEAD"), IFF_FORM, HandleHEAD, &context, nullptr, 1);
    iff.addHandler(IFF_ID("MIPS"), IFF_FORM, HandleMIPS, &context, nullptr, 1);
    const int result = iff.parse();
    if (result != 0 || context.broken || !context.head || !context.mips) {
        // No half-filled list of levels is left after a failure, though width, height and format
        // may already be set.
        levels.clear();
        return false;
    }
    return true;
}

ImageNTX* imageReadNTX(ByteStream& stream)
{
    auto* image = new ImageNTX;
    // The result is not passed on: the caller gets an object even when loading fails and can tell
    // by its empty `levels`.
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
    // Without a handler for MIPS no level data is loaded. The result of the parse is ignored,
    // since a valid HEAD is all that is needed here.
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

void imageFreeMipmaps(std::vector<MipStruct>& levels)
{
    // The level data must come from new[]. Clearing the list afterwards means a second call frees
    // nothing twice.
    for (MipStruct& level : levels)
        delete[] level.data;
    levels.clear();
}

// Scales RGBA8 pixels by averaging the source pixels under each target pixel, or without `filter`
// by taking a single one. `dst` must hold dw * dh * 4 bytes. Other formats, null pointers and
// empty sizes return false and write nothing.
bool rescale(bool filter, ImageFormat format, int dw, int dh, void* dst, int w, int h, const void* src)
{
    if (format != kImageRGBA8 || src == nullptr || dst == nullptr || w <= 0 || h <= 0 || dw <= 0 || dh <= 0)
        return false;
    const auto* in = static_cast<const uint8_t*>(src);
    auto* out = static_cast<uint8_t*>(dst);
    const float rowStep = static_cast<float>(h) / static_cast<float>(dh);
    const float columnStep = static_cast<float>(w) / static_cast<float>(dw);
    for (int i = 0; i < dh; ++i) {
        const int r0 = std::min(static_cast<int>(static_cast<float>(i) * rowStep), h - 1);
        // r1 is included in the average. From 4 rows to 2 the step is 2: target row 0 averages
        // rows 0 to 2, and target row 1 rows 2 and 3, where the clamp holds r1 at the last row.
        // Columns work alike.
        int r1 = filter ? static_cast<int>(static_cast<float>(r0) + rowStep) : r0;
        if (r1 >= h)
            r1 = h - 1;
        for (int j = 0; j < dw; ++j) {
            const int c0 = std::min(static_cast<int>(static_cast<float>(j) * columnStep), w - 1);
            int c1 = filter ? static_cast<int>(static_cast<float>(c0) + columnStep) : c0;
            if (c1 >= w)
                c1 = w - 1;
            float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c) {
                    const uint8_t* pixel = in + 4 * (size_t(r) * size_t(w) + size_t(c));
                    for (int k = 0; k < 4; ++k)
                        sum[k] += static_cast<float>(pixel[k]);
                }
            // At least 1, since r1 is never below r0 nor c1 below c0, so the division is defined.
            const float count = static_cast<float>((r1 - r0 + 1) * (c1 - c0 + 1));
            uint8_t* target = out + 4 * (size_t(i) * size_t(dw) + size_t(j));
            for (int k = 0; k < 4; ++k) {
                const int value = static_cast<int>(sum[k] / count + 0.5f);
                target[k] = static_cast<uint8_t>(std::clamp(value, 0, 255));
            }
        }
    }
    return true;
}

// ---- Services -----------------------------------------------------------------------------------

bool imageStartup()
{
    // Without a registry nothing is registered, and startup still succeeds.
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
