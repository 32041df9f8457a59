// Image files (Truevision TGA, DirectDraw Surface, the engine's chunked NTX) and the textures of a
// mesh file's LMIP chunks: the readers and the TGA writer, the table of texture formats with the
// bytes a level takes, mip chains and the box-filter rescale, and the building of a mesh texture
// with its reduction by the texture detail and size settings.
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

#include "Source/Render/GL/gfxTexture.h"

class ByteStream;
class IFF;
class IFFChunk;
class Texture;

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
    texFormat format = TF_RGBA8;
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
    texFormat format = TF_RGBA8;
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
bool imageGetDDSSize(ByteStream& stream, int& width, int& height);
// Reads the magic and the header and checks them; the stream is left after the header.
bool imageValidateDDSHeader(ByteStream& stream, _DDSURFACEDESC2& header, bool& hasMips, texFormat& format);
bool verifyNumMipMaps(_DDSURFACEDESC2& header);
// The level's bytes, turned the engine's way up; null for a level past the count, a short read or
// a format whose pixels are not kept (4444, 888, 565: their bytes are passed over).
uint8_t* imageReadDDSMipLevel(ByteStream& stream, const _DDSURFACEDESC2& header, texFormat format, unsigned level);

// Always an image; one whose file did not parse has no levels.
ImageNTX* imageReadNTX(ByteStream& stream);
bool imageGetNTXSize(ByteStream& stream, int& width, int& height);

void imageDestroy(Image* image);

// The format of an LMIP code ("8888", "DXT1", ...); false, `format` unchanged, for another code.
bool imageBitsToFormat(const unsigned char code[4], texFormat& format);
// Twice the bytes a pixel of the format takes (DXT1: 1); 0 (reported) for a format above 9.
int doubleBytesPerPixel(texFormat format);
// The bytes of a w x h level: w x h x doubleBytesPerPixel / 2, block formats with both sides
// raised to at least 4.
int imageSizeofTexture(texFormat format, int w, int h);
// One level of an LMIP chunk from pool 0 (or the chunk), into `dst`, or passed over with a null
// `dst`. 5650 levels are passed over at 2 bytes a pixel (they are not kept, but the readers after
// them must find their own bytes). False when the bytes are not there or for an unknown format.
bool imageReadTexture(IFFChunk* chunk, int w, int h, texFormat format, void* dst);

// Format 0: the level chain from (w, h) down to 1 x 1 (or only two levels without `fullChain`);
// false when `levels` is not empty or memory runs out.
bool imageMakeMipmaps(texFormat format, int w, int h, const unsigned char* pixels, std::vector<MipStruct>& levels,
                      bool fullChain);
void imageFreeMipmaps(std::vector<MipStruct>& levels);

// The reader of an LMIP chunk: a texture registered under the upper-cased name from its last
// separator on, shared with every other mesh that names it (one more reference each), or a new
// one with the levels the texture detail and size settings keep. Null for an empty name, a chunk
// that is cut off or out of range (reported, naming the file; `malformed`, when given, is then set
// so that the mesh reader can end the load) or a texture the memory limit refuses. `name`
// receives the name as stored in the chunk.
Texture* imageGetTexture(IFFChunk* chunk, std::string& name, bool* malformed = nullptr);
// The same reader for a chunk whose name has been read already (the mesh reader reads it to pass
// over the pixels of an unnamed texture).
Texture* imageGetNamedTexture(IFFChunk* chunk, const std::string& name, bool* malformed = nullptr);

// The detail reduction divisor (0 or less: no reduction by detail); -1 at start.
void imageSetDetailScale(int scale);
int imageGetDetailScale();
// The "image" named interface: imageReadTarga, imageWriteTarga, imageReadDDS, imageDestroy.
struct ImageInterface {
    ImageTGA* (*readTarga)(ByteStream&);
    void (*writeTarga)(ByteStream&, int, int, const unsigned*);
    ImageDDS* (*readDDS)(ByteStream&);
    void (*destroy)(Image*);
};
bool imageStartup();
bool imageShutdown();
