// What reading image files takes in the code both editions compile: the image objects, the TGA
// header and the DDS description, mip levels, the TGA and NTX readers, the TGA writer, the box
// filter and the named "image" interface. Each edition's Image.h adds its DDS reading, formats,
// mip chains and mesh textures, over its own texel format type (TextureTypes.h).
//
// Every reader takes its bytes from a stream it is given and never reads or writes outside the
// buffers it sized itself: a file whose fields claim more than the stream holds, or sizes the
// engine cannot hold, gives null (or an image without levels) instead of a partial picture.
// Images own their level data. Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Render/Objects/TextureTypes.h"

class ByteStream;

// The largest side an image file may claim; larger sides are refused as corrupt (a level of
// 16384 x 16384 pixels at 4 bytes a pixel is already 1 GiB).
constexpr int kImageMaxSide = 16384;

class Image {
public:
    enum Type { TGA = 0, DDS = 1, NTX = 2 };
    virtual int type() const = 0;
    virtual ~Image() = default;
};

// Red, green, blue, alpha, rows in file order.
class ImageTGA : public Image {
public:
    int type() const override { return TGA; }
    int32_t width = 0;
    int32_t height = 0;
    std::unique_ptr<uint8_t[]> pixels;
};

// Level 0 first; a level of a format whose pixels are not kept is null.
class ImageDDS : public Image {
public:
    int type() const override { return DDS; }
    int32_t width = 0;
    int32_t height = 0;
    std::vector<std::unique_ptr<uint8_t[]>> levels;
    ImageFormat format = kImageRGBA8;
};

// Levels indexed by level number; one that the file did not give is null, and so is each one
// whose data was shorter than the level needs. `levelBytes` holds each level's size.
class ImageNTX : public Image {
public:
    int type() const override { return NTX; }
    // True when the file parsed (a HEAD and a MIPS form).
    bool load(ByteStream& stream);
    int32_t width = 0;
    int32_t height = 0;
    std::vector<std::unique_ptr<uint8_t[]>> levels;
    ImageFormat format = kImageRGBA8;
};

// The standard 18-byte header, little-endian, read field by field.
struct TGAFileHeader {
    uint8_t idLength = 0;
    uint8_t colourMapType = 0;
    uint8_t imageType = 0;
    uint16_t colourMapFirst = 0;
    uint16_t colourMapLength = 0;
    uint8_t colourMapEntrySize = 0;
    uint16_t xOrigin = 0;
    uint16_t yOrigin = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t pixelDepth = 0;
    uint8_t descriptor = 0;
};

struct DDPixelFormat {
    uint32_t size = 0;
    uint32_t flags = 0;
    uint32_t fourCC = 0;
    uint32_t rgbBitCount = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    uint32_t alphaMask = 0;
};

// The 124-byte header that follows the magic "DDS ".
struct _DDSURFACEDESC2 {
    uint32_t size = 0;
    uint32_t flags = 0;
    uint32_t height = 0;
    uint32_t width = 0;
    uint32_t pitchOrLinearSize = 0;
    uint32_t depth = 0;
    uint32_t mipMapCount = 0;
    uint32_t reserved1[11] = {};
    DDPixelFormat pixelFormat;
    uint32_t caps = 0;
    uint32_t caps2 = 0;
    uint32_t caps3 = 0;
    uint32_t caps4 = 0;
    uint32_t reserved2 = 0;
};

struct MipStruct {
    int32_t width = 0;
    int32_t height = 0;
    uint8_t* data = nullptr;  // owned; freed by imageFreeMipmaps
};

// TGA: uncompressed 24- or 32-bit pixels, whatever the type field says.
ImageTGA* imageReadTarga(ByteStream& stream);
bool imageGetTargaInfo(ByteStream& stream, int& width, int& height, bool& readable);
// An uncompressed 32-bit TGA of pixels given as red, green, blue, alpha (one unsigned each, red in
// the lowest byte); stored as blue, green, red and 255 - alpha.
void imageWriteTarga(ByteStream& stream, int width, int height, const unsigned* pixels);

ImageDDS* imageReadDDS(ByteStream& stream);

// Always an image; one whose file did not parse has no levels.
ImageNTX* imageReadNTX(ByteStream& stream);
bool imageGetNTXSize(ByteStream& stream, int& width, int& height);
// The format an NTX file's HEAD form names; false for a code the edition has no format for.
bool imageNTXFormat(uint32_t code, ImageFormat& format);
// The bytes of a w x h level: w x h x half-bytes per texel / 2, block formats with their blocks.
int imageSizeofTexture(ImageFormat format, int w, int h);

void imageDestroy(Image* image);
void imageFreeMipmaps(std::vector<MipStruct>& levels);

// Resamples a four-byte-texel image of w x h into dw x dh: with `filter` each texel the average
// of the source box it covers (rounded), without it the texel the box starts at. False, nothing
// written, for another format or an empty side.
bool rescale(bool filter, ImageFormat format, int dw, int dh, void* dst, int w, int h, const void* src);

// The "image" named interface: imageReadTarga, imageWriteTarga, imageReadDDS, imageDestroy.
struct ImageInterface {
    ImageTGA* (*readTarga)(ByteStream&);
    void (*writeTarga)(ByteStream&, int, int, const unsigned*);
    ImageDDS* (*readDDS)(ByteStream&);
    void (*destroy)(Image*);
};
bool imageStartup();
bool imageShutdown();

// The readers' shared handling of streams: the name a report gives, the warning that a file is
// damaged, reads that must be whole, what is left after the position and the sides accepted.
namespace ImageIO {
// More levels than a side of kImageMaxSide can halve into.
constexpr int kMaxLevels = 16;
const char* NameOf(ByteStream& stream);
void Corrupt(ByteStream& stream, const char* kind, const char* what);
bool ReadAll(ByteStream& stream, void* out, uint64_t bytes);
uint64_t StreamLeft(ByteStream& stream);
inline bool SideOk(int64_t side) { return side >= 1 && side <= kImageMaxSide; }

// The DDS description's flags and capabilities the readers check.
namespace DDSFlags {
constexpr uint32_t kDDSD_Caps = 0x1, kDDSD_Height = 0x2, kDDSD_Width = 0x4, kDDSD_Pitch = 0x8,
                   kDDSD_PixelFormat = 0x1000, kDDSD_LinearSize = 0x80000;
constexpr uint32_t kDDPF_AlphaPixels = 0x1, kDDPF_FourCC = 0x4, kDDPF_RGB = 0x40;
constexpr uint32_t kCaps_Complex = 0x8, kCaps_Texture = 0x1000, kCaps_MipMap = 0x400000;
constexpr uint32_t kCaps2_CubeMap = 0x200, kCaps2_Volume = 0x200000;

}  // namespace DDSFlags
constexpr uint32_t FourCC(const char (&code)[5])
{
    return uint32_t(uint8_t(code[0])) | (uint32_t(uint8_t(code[1])) << 8) | (uint32_t(uint8_t(code[2])) << 16) |
           (uint32_t(uint8_t(code[3])) << 24);
}

// The magic "DDS " and the 124-byte description, little-endian words; false for a short read or
// another magic.
bool ReadDDSHeader(ByteStream& stream, _DDSURFACEDESC2& header);
// ReadDDSHeader, then the rules every DDS texture meets whatever its texels: the description's
// sizes, the flags that must be there, a plain two-dimensional texture (no cube, no volume), sides
// a texture can have, and a mip chain only with the complex capability and a count; `hasMips`
// tells whether the file claims a chain. False for a file breaking any of them.
bool ReadDDSTextureHeader(ByteStream& stream, _DDSURFACEDESC2& header, bool& hasMips);
// Turns one block of DXT1, DXT3 or DXT5 (`dxt` 1, 3 or 5) upside down in place: the colour
// part's four index rows, DXT3's four alpha rows and DXT5's four rows of 3-bit alpha indices go in
// the other order, the end points stay.
void FlipDXTBlock(int dxt, uint8_t* block);
}  // namespace ImageIO
