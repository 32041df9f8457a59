// Texture images: whole-image uploads with their format conversions and a quality-driven reduction
// of internal precision, sub-image uploads, copies from the frame buffer, and the software S3TC
// decoder for drivers that cannot take the compressed images themselves. Every operation acts on
// the texture bound to the active unit, through the unit's targets.
#include <cstdint>
#include <cstring>
#include <vector>

#include "Source/Render/GL/rglInternal.h"

namespace {

namespace imagegl {
constexpr GLenum RGBA = 0x1908, RGB = 0x1907, LUMINANCE = 0x1909, LUMINANCE_ALPHA = 0x190A, ALPHA = 0x1906;
constexpr GLenum UNSIGNED_BYTE = 0x1401, UNSIGNED_SHORT_4_4_4_4 = 0x8033;
constexpr GLenum RGBA2 = 0x8055, RGBA4 = 0x8056, RGBA8 = 0x8058, R3_G3_B2 = 0x2A10, RGB5 = 0x8050, RGB8 = 0x8051,
                 LUMINANCE4 = 0x803F, LUMINANCE8 = 0x8040, ALPHA4 = 0x803B, ALPHA8 = 0x803C,
                 LUMINANCE4_ALPHA4 = 0x8043, LUMINANCE8_ALPHA8 = 0x8045;
constexpr GLenum COMPRESSED_RGBA_S3TC_DXT1 = 0x83F1, COMPRESSED_RGBA_S3TC_DXT3 = 0x83F2,
                 COMPRESSED_RGBA_S3TC_DXT5 = 0x83F3;
constexpr GLenum DEPTH_COMPONENT16 = 0x81A5, DEPTH_COMPONENT24 = 0x81A6, DEPTH_COMPONENT32 = 0x81A7;
}  // namespace imagegl

// One uploadable format: bits per texel and internal format at quality levels 0, 1 and 2, and the
// layout of the caller's pixels.
struct UploadRow {
    // Search key of FindRow; a format without a row, such as rgb16 or the depth formats, is
    // refused by rglSetTextureData.
    TextureFormat format;
    // Indexed by rglTextureQualityLevel, as is internal: rgba32 at quality 0.5 gives level 1, so
    // 16 bits and RGBA4.
    unsigned bits[3];
    GLenum internal[3];
    GLenum pixels;
    GLenum type;
};

// The rgba32 row must stay first, because the software S3TC path takes its internal format from
// kUploadRows[0]. Compressed rows ignore quality: a DXT1 block is 8 bytes for 16 texels, so 4 bits
// each, and the others take 16 bytes, so 8 bits. Their pixel layout and type are 0 because
// compressed data never reaches the plain upload that would read them.
const UploadRow kUploadRows[] = {
    {rgba32, {8, 16, 32}, {imagegl::RGBA2, imagegl::RGBA4, imagegl::RGBA8}, imagegl::RGBA, imagegl::UNSIGNED_BYTE},
    {rgba16, {8, 16, 16}, {imagegl::RGBA2, imagegl::RGBA4, imagegl::RGBA4}, imagegl::RGBA, imagegl::UNSIGNED_SHORT_4_4_4_4},
    {rgb24, {8, 16, 24}, {imagegl::R3_G3_B2, imagegl::RGB5, imagegl::RGB8}, imagegl::RGB, imagegl::UNSIGNED_BYTE},
    {cdxt1, {4, 4, 4}, {imagegl::COMPRESSED_RGBA_S3TC_DXT1, imagegl::COMPRESSED_RGBA_S3TC_DXT1, imagegl::COMPRESSED_RGBA_S3TC_DXT1}, 0, 0},
    {cdxt3, {8, 8, 8}, {imagegl::COMPRESSED_RGBA_S3TC_DXT3, imagegl::COMPRESSED_RGBA_S3TC_DXT3, imagegl::COMPRESSED_RGBA_S3TC_DXT3}, 0, 0},
    {cdxt5, {8, 8, 8}, {imagegl::COMPRESSED_RGBA_S3TC_DXT5, imagegl::COMPRESSED_RGBA_S3TC_DXT5, imagegl::COMPRESSED_RGBA_S3TC_DXT5}, 0, 0},
    {luminance, {4, 8, 8}, {imagegl::LUMINANCE4, imagegl::LUMINANCE8, imagegl::LUMINANCE8}, imagegl::LUMINANCE, imagegl::UNSIGNED_BYTE},
    {alpha, {4, 8, 8}, {imagegl::ALPHA4, imagegl::ALPHA8, imagegl::ALPHA8}, imagegl::ALPHA, imagegl::UNSIGNED_BYTE},
    {luminanceAlpha, {8, 8, 16}, {imagegl::LUMINANCE4_ALPHA4, imagegl::LUMINANCE4_ALPHA4, imagegl::LUMINANCE8_ALPHA8},
     imagegl::LUMINANCE_ALPHA, imagegl::UNSIGNED_BYTE},
};

const UploadRow* FindRow(TextureFormat format)
{
    for (const UploadRow& row : kUploadRows)
        if (row.format == format)
            return &row;
    return nullptr;
}

bool IsCompressed(TextureFormat format) { return format == cdxt1 || format == cdxt3 || format == cdxt5; }

// The conversion scratch of 16-bit uploads.
std::vector<uint8_t> gTempTexData;

// The image call that matches the active unit's target.
void UploadImage(int level, GLenum internal, int width, int height, int depth, GLenum pixels, GLenum type,
                 const void* data)
{
    const glState& s = rglState;
    const int unit = rglTextureUnitIndex();
    const GLenum target = s.glSpecificTextureTarget[unit];
    switch (s.textureTarget[unit]) {
    case texture3DTarget:
        // The 3D entry point may be absent from the driver; the upload is then skipped instead of
        // calling through a null pointer.
        if (rglGL.glTexImage3D != nullptr)
            rglGL.glTexImage3D(target, level, GLint(internal), width, height, depth, 0, pixels, type, data);
        break;
    case texture1DTarget: rglGL.glTexImage1D(target, level, GLint(internal), width, 0, pixels, type, data); break;
    default: rglGL.glTexImage2D(target, level, GLint(internal), width, height, 0, pixels, type, data); break;
    }
}

// The size passed in covers one slice. A 3D image multiplies it by depth, so an 8x8 DXT1 slice of
// 32 bytes at depth 4 is announced as 128; a depth of zero or less counts as one slice.
void UploadCompressed(int level, GLenum internal, int width, int height, int depth, GLsizei size, const void* data)
{
    const glState& s = rglState;
    const int unit = rglTextureUnitIndex();
    const GLenum target = s.glSpecificTextureTarget[unit];
    switch (s.textureTarget[unit]) {
    case texture3DTarget:
        if (rglGL.glCompressedTexImage3DARB != nullptr)
            rglGL.glCompressedTexImage3DARB(target, level, internal, width, height, depth, 0,
                                            size * (depth > 0 ? depth : 1), data);
        break;
    case texture1DTarget:
        if (rglGL.glCompressedTexImage1DARB != nullptr)
            rglGL.glCompressedTexImage1DARB(target, level, internal, width, 0, size, data);
        break;
    default:
        if (rglGL.glCompressedTexImage2DARB != nullptr)
            rglGL.glCompressedTexImage2DARB(target, level, internal, width, height, 0, size, data);
        break;
    }
}

// Little-endian whatever the machine, and read bytewise so the block data needs no alignment:
// bytes 0x34, 0x12 give 0x1234.
uint32_t Read16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t Read32(const uint8_t* p) { return Read16(p) | Read16(p + 2) << 16; }

// Shifts each channel up and leaves the low bits zero, so full red 0xF800 becomes 248, 0, 0 and
// full green 252. Alpha is opaque; only the three-colour form of BlockColours makes a transparent
// entry.
void Widen565(uint32_t colour, uint8_t out[4])
{
    out[0] = uint8_t(((colour >> 11) & 0x1F) * 8);
    out[1] = uint8_t(((colour >> 5) & 0x3F) * 4);
    out[2] = uint8_t((colour & 0x1F) * 8);
    out[3] = 255;
}

// The four colours of a colour part; the three-colour form with transparent black only for DXT1.
void BlockColours(const uint8_t* block, bool allowThreeColour, uint8_t colours[4][4])
{
    const uint32_t c0 = Read16(block), c1 = Read16(block + 2);
    Widen565(c0, colours[0]);
    Widen565(c1, colours[1]);
    // The order of the two raw 565 values, not of the widened ones, selects the mode; equal values
    // count as three-colour. DXT3 and DXT5 blocks have four colours in either order, hence the
    // flag.
    if (c0 > c1 || !allowThreeColour) {
        for (int ch = 0; ch < 3; ++ch) {
            // Thirds are truncated before they are added, which keeps the sums within a byte: ends
            // 248 and 0 give a = 82, b = 0 and the middle colours 164 and 82.
            const int a = colours[0][ch] / 3, b = colours[1][ch] / 3;
            colours[2][ch] = uint8_t(b + 2 * a);
            colours[3][ch] = uint8_t(a + 2 * b);
        }
        colours[2][3] = colours[3][3] = 255;
    } else {
        for (int ch = 0; ch < 3; ++ch)
            colours[2][ch] = uint8_t((colours[0][ch] + colours[1][ch]) / 2);
        colours[2][3] = 255;
        // Clears alpha as well as colour, so texels with index 3 come out fully transparent.
        std::memset(colours[3], 0, 4);
    }
}

// Builds the eight alphas that DXT5's 3-bit indices choose from. With a0 > a1 six values are
// interpolated with rounding: 255 and 0 give 219 at index 2 down to 36 at index 7. Otherwise,
// equality included, four are interpolated and the last two are fixed at 0 and 255: ends 0 and 255
// give 51 at index 2 and 204 at index 5.
void AlphaPalette5(uint32_t a0, uint32_t a1, uint8_t alphas[8])
{
    alphas[0] = uint8_t(a0);
    alphas[1] = uint8_t(a1);
    if (a0 > a1) {
        for (uint32_t i = 1; i <= 6; ++i)
            alphas[i + 1] = uint8_t(((7 - i) * a0 + i * a1 + 3) / 7);
    } else {
        for (uint32_t i = 1; i <= 4; ++i)
            alphas[i + 1] = uint8_t(((5 - i) * a0 + i * a1 + 2) / 5);
        alphas[6] = 0;
        alphas[7] = 255;
    }
}

}  // namespace

// Lower bounds are inclusive: 0.3f is already level 1 and 0.7f level 2. Values outside 0 to 1 need
// no clamping, as the result stays a valid index into an UploadRow.
int rglTextureQualityLevel(float quality)
{
    if (quality < 0.3f)
        return 0;
    if (quality < 0.7f)
        return 1;
    return 2;
}

size_t rglS3TCImageSize(TextureFormat format, int width, int height)
{
    if (width <= 0 || height <= 0 || !IsCompressed(format))
        return 0;
    // Partial blocks count as whole ones: 10x6 is 3 by 2 blocks, 48 bytes as DXT1 and 96 as DXT3
    // or DXT5. A 1x1 mip level still takes one full block.
    const size_t blocks = size_t((width + 3) / 4) * size_t((height + 3) / 4);
    return blocks * (format == cdxt1 ? 8u : 16u);
}

// Expands blocks, stored left to right and top to bottom, into tightly packed 8-bit RGBA. The
// caller provides rglS3TCImageSize bytes of input and width * height * 4 bytes of output; neither
// length is checked here.
bool rglDecodeS3TC(TextureFormat format, int width, int height, const void* data, uint8_t* out)
{
    if (!IsCompressed(format) || data == nullptr || out == nullptr || width <= 0 || height <= 0)
        return false;
    const uint8_t* in = static_cast<const uint8_t*>(data);
    const int across = (width + 3) / 4, down = (height + 3) / 4;
    const size_t blockBytes = format == cdxt1 ? 8 : 16;
    for (int by = 0; by < down; ++by) {
        for (int bx = 0; bx < across; ++bx, in += blockBytes) {
            // DXT3 and DXT5 blocks put 8 bytes of alpha ahead of the colour part; a DXT1 block is
            // the colour part alone.
            const uint8_t* colourPart = format == cdxt1 ? in : in + 8;
            uint8_t colours[4][4];
            BlockColours(colourPart, format == cdxt1, colours);
            const uint32_t indices = Read32(colourPart + 4);
            uint8_t alphas[8] = {};
            uint64_t alphaBits = 0;
            if (format == cdxt5) {
                AlphaPalette5(in[0], in[1], alphas);
                // Bytes 2 to 7 hold sixteen 3-bit indices. Loading from the highest byte down puts
                // the first texel's index in the lowest bits.
                for (int i = 7; i >= 2; --i)
                    alphaBits = alphaBits << 8 | in[i];
            } else if (format == cdxt3) {
                // All eight bytes are alpha here, 4 bits a texel, gathered in the same
                // low-bits-first order.
                for (int i = 7; i >= 0; --i)
                    alphaBits = alphaBits << 8 | in[i];
            }
            for (int y = 0; y < 4; ++y) {
                const int py = 4 * by + y;
                if (py >= height)
                    break;
                for (int x = 0; x < 4; ++x) {
                    const int px = 4 * bx + x;
                    // Texels past a size that is not a multiple of four are clipped.
                    if (px >= width)
                        break;
                    // The offset is computed in size_t so that a large image does not overflow
                    // int.
                    uint8_t* texel = out + (size_t(py) * size_t(width) + size_t(px)) * 4;
                    // Two bits a texel, one byte a row: x = 1, y = 2 reads bits 18 and 19. The
                    // copy includes the palette's alpha, which is final for DXT1 and replaced
                    // below for the other two formats.
                    std::memcpy(texel, colours[(indices >> (2 * x + 8 * y)) & 3], 4);
                    const int n = 4 * y + x;
                    if (format == cdxt3)
                        texel[3] = uint8_t(((alphaBits >> (4 * n)) & 0xF) * 16);
                    else if (format == cdxt5)
                        texel[3] = alphas[(alphaBits >> (3 * n)) & 7];
                }
            }
        }
    }
    return true;
}

// Red sits in the top four bits and alpha in the lowest, the layout of UNSIGNED_SHORT_4_4_4_4.
// Each nibble is multiplied by 16, so 0xF00F becomes 240, 0, 0, 240. The output needs four bytes
// per texel.
void rglRGBA16ToRGBA(const uint16_t* in, size_t texels, uint8_t* out)
{
    for (size_t i = 0; i < texels; ++i) {
        const uint32_t v = in[i];
        out[4 * i + 0] = uint8_t(((v >> 12) & 0xF) * 16);
        out[4 * i + 1] = uint8_t(((v >> 8) & 0xF) * 16);
        out[4 * i + 2] = uint8_t(((v >> 4) & 0xF) * 16);
        out[4 * i + 3] = uint8_t((v & 0xF) * 16);
    }
}

void rglStartupTextureImage()
{
    // Full quality selects level 2, the highest precision in each upload row.
    rglState.textureQuality = 1.0f;
    gTempTexData.assign(16384, 0);
}

void rglShutdownTextureImage()
{
    gTempTexData.clear();
    // clear() alone keeps the capacity; this asks for the memory to be given back.
    gTempTexData.shrink_to_fit();
}

// Affects later uploads only; textures already made keep their internal format. The previous value
// is returned so a caller can lower the quality for a few uploads and then restore it.
float rglSetTextureQuality(float quality)
{
    const float previous = rglState.textureQuality;
    rglState.textureQuality = quality;
    return previous;
}

float rglGetTextureQuality() { return rglState.textureQuality; }

// Uploads one whole mip level and reports its bits per texel. The path depends on the format and
// the driver: software-decoded S3TC, native compressed, expanded 4444 or direct.
bool rglSetTextureData(TextureFormat format, int level, int width, int height, int depth, void const* data,
                       unsigned int& bits)
{
    const UploadRow* row = FindRow(format);
    if (row == nullptr) {
        rglSetError("setTexture", "unsupported format");
        bits = 0;
        return false;
    }
    const int quality = rglTextureQualityLevel(rglState.textureQuality);
    const bool compressed = IsCompressed(format);
    bits = compressed && !rglCan[eCanDxtcTexture] ? 16 : row->bits[quality];
    // Null data makes this a query: bits is already set, and no OpenGL call is made.
    if (data == nullptr)
        return true;

    if (compressed && !rglCan[eCanDxtcTexture]) {
        if (width <= 0 || height <= 0)
            return false;
        // A temporary is enough, since OpenGL has copied the pixels by the time the upload call
        // returns.
        std::vector<uint8_t> decoded(size_t(width) * size_t(height) * 4);
        rglDecodeS3TC(format, width, height, data, decoded.data());
        UploadImage(level, kUploadRows[0].internal[quality], width, height, depth, imagegl::RGBA, imagegl::UNSIGNED_BYTE,
                    decoded.data());
        return true;
    }
    if (compressed) {
        UploadCompressed(level, row->internal[0], width, height, depth,
                         GLsizei(rglS3TCImageSize(format, width, height)), data);
        return true;
    }
    // Without packed-pixel support the driver cannot read 4444 texels, so they are expanded to
    // bytes first. The internal format still comes from the rgba16 row, so storage precision does
    // not change.
    if (format == rgba16 && !rglCan[eCanPackPixels]) {
        const TextureTarget target = rglState.textureTarget[rglTextureUnitIndex()];
        // This path calls glTexImage2D directly, so 1D and 3D targets are refused before anything
        // is converted.
        if (target == texture1DTarget || target == texture3DTarget) {
            rglSetError("setTexture", "invalid settings");
            return false;
        }
        if (width <= 0 || height <= 0)
            return false;
        const size_t side = size_t(width > height ? width : height);
        // Sized as a square on the longer side: 64x32 reserves 16384 bytes, of which the
        // conversion fills the first 8192. The buffer outlives the call, so its capacity is
        // reused.
        gTempTexData.assign(side * side * 4, 0);
        rglRGBA16ToRGBA(static_cast<const uint16_t*>(data), size_t(width) * size_t(height), gTempTexData.data());
        rglGL.glTexImage2D(rglState.glSpecificTextureTarget[rglTextureUnitIndex()], level,
                           GLint(row->internal[quality]), width, height, 0, imagegl::RGBA, imagegl::UNSIGNED_BYTE,
                           gTempTexData.data());
        return true;
    }
    UploadImage(level, row->internal[quality], width, height, depth, row->pixels, row->type, data);
    return true;
}

// Replaces a rectangle of an existing level with 8-bit-per-channel texels; packed and compressed
// formats are refused. Null data returns before bits is touched, while every other call sets it to
// 0.
bool rglSetSubTextureData(TextureFormat format, int level, int x, int y, int z, int width, int height, int depth,
                          void const* data, unsigned int& bits)
{
    if (data == nullptr)
        return false;
    bits = 0;
    GLenum pixels = 0;
    switch (format) {
    case rgba32: pixels = imagegl::RGBA; break;
    case rgb24: pixels = imagegl::RGB; break;
    case luminance: pixels = imagegl::LUMINANCE; break;
    case alpha: pixels = imagegl::ALPHA; break;
    case luminanceAlpha: pixels = imagegl::LUMINANCE_ALPHA; break;
    default: rglSetError("setSubTexture", "unsupported format"); return false;
    }
    rglGL.glTexSubImage2D(rglState.glSpecificTextureTarget[rglTextureUnitIndex()], level, x, y, width, height,
                          pixels, imagegl::UNSIGNED_BYTE, data);
    return true;
}

// Reads from the frame buffer's lower left corner. The texture quality setting plays no part:
// rgba32 copies are stored as RGBA8 at any quality, and the depth formats read the depth buffer.
void rglCopyTextureData(TextureFormat format, int level, int width, int height)
{
    GLenum internal = 0;
    switch (format) {
    case rgba32: internal = imagegl::RGBA8; break;
    case depth32: internal = imagegl::DEPTH_COMPONENT32; break;
    case depth24: internal = imagegl::DEPTH_COMPONENT24; break;
    case depth16: internal = imagegl::DEPTH_COMPONENT16; break;
    default: rglSetError("setTexture", "unsupported format"); return;
    }
    rglGL.glCopyTexImage2D(rglState.glSpecificTextureTarget[rglTextureUnitIndex()], level, internal, 0, 0, width,
                           height, 0);
}

// The format is ignored because the existing level already fixes it. x and y place the copy in the
// texture; the source corner is again 0, 0.
void rglCopySubTextureData(TextureFormat, int level, int x, int y, int width, int height)
{
    rglGL.glCopyTexSubImage2D(rglState.glSpecificTextureTarget[rglTextureUnitIndex()], level, x, y, 0, 0, width,
                              height);
}
