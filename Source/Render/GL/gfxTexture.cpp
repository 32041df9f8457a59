/*
 * Keeps the engine's textures as objects in a shared heap and turns handle calls into OpenGL
 * calls. A handle call looks its object up and then works through that object, whose fields cache
 * what GL was last told, so that unchanged parameters cost no call. Binding goes through the
 * workspace's table of units, in which a texture holds at most one slot, and the bind, unbind and
 * active-unit code must stay the only writers of that state or the cache stops matching GL. Image
 * data passes through one upload routine that picks the GL call from the engine format and the
 * target's dimensions. The built-in textures are made by the workspace's set-up and taken down by
 * the exit function.
 */
#include "Source/Render/GL/gfxTexture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxGL.h"
#include "Source/Render/GL/gfxIdent.h"

namespace {

constexpr int kUnits = 16;
constexpr GLint kDefaultMinFilter = GL_NEAREST_MIPMAP_LINEAR;
constexpr GLint kDefaultMagFilter = GL_LINEAR;
constexpr int kDefaultAnisotropy = 0;

// Stays 1 until texInst::InitTextures has run, so SetAnisotropy clamps larger requests made before
// that to 1.
float gMaxAnisotropy = 1.0f;
// The textures the workspace made for itself, which go with the context.
std::vector<dynHandle> gBuiltins;

bool AnisotropyAvailable() { return GLEW_EXT_texture_filter_anisotropic || GLEW_ARB_texture_filter_anisotropic; }

GLenum TargetOf(texTarget target)
{
    // The cube faces map by offset because both enums list them in the order +X, -X, +Y, -Y, +Z,
    // -Z. For example TEX_CubeNegY is 6, and 6 - 3 gives GL_TEXTURE_CUBE_MAP_POSITIVE_X + 3, which
    // is the negative Y face.
    switch (target) {
    case TEX_3D: return GL_TEXTURE_3D;
    case TEX_Cube: return GL_TEXTURE_CUBE_MAP;
    case TEX_CubePosX:
    case TEX_CubeNegX:
    case TEX_CubePosY:
    case TEX_CubeNegY:
    case TEX_CubePosZ:
    case TEX_CubeNegZ: return GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(target - TEX_CubePosX);
    default: return GL_TEXTURE_2D;
    }
}

// Indexed by texFilter, so the order must follow that enum; callers check for 0 to 5 first.
constexpr GLint kMinFilters[] = {GL_NEAREST, GL_LINEAR, GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST,
                                 GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR_MIPMAP_LINEAR};
// GL accepts only nearest or linear for magnification, so the entries for the mip-mapped filters
// collapse to one of the two.
constexpr GLint kMagFilters[] = {GL_NEAREST, GL_LINEAR, GL_NEAREST, GL_NEAREST, GL_LINEAR, GL_LINEAR};
// Indexed by texWrap, 0 to 3, in the enum's order.
constexpr GLint kWraps[] = {GL_CLAMP_TO_EDGE, GL_CLAMP_TO_BORDER, GL_REPEAT, GL_MIRRORED_REPEAT};

unsigned BitsPerPixel(texFormat format)
{
    // One entry for each texFormat value below TF_None, in enum order, so a new format needs its
    // entry here. The block formats average out: a 4 x 4 DXT1 block of 8 bytes is 64 bits over 16
    // pixels, or 4 bits a pixel.
    static const unsigned kBits[] = {32, 16, 24, 16, 4, 8, 8, 8, 8, 16, 32, 24, 16};
    return format >= 0 && format < TF_None ? kBits[format] : 0;
}

// What a plain format uploads: internal format, pixel format, pixel type.
struct PlainFormat {
    GLint internal;
    GLenum pixels;
    GLenum type;
};

// Returns false, with `out` untouched, for the compressed, depth and unused formats. Callers use
// that answer to choose another upload path or to give up.
bool Plain(texFormat format, PlainFormat& out)
{
    switch (format) {
    case TF_RGBA8: out = {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE}; return true;
    case TF_RGBA4: out = {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4}; return true;
    case TF_RGB8: out = {GL_RGB, GL_RGB, GL_UNSIGNED_BYTE}; return true;
    // One- and two-channel images are stored as red or red-green; Swizzle then makes them read as
    // alpha, grey or grey with alpha.
    case TF_Alpha8:
    case TF_Luminance8: out = {GL_RED, GL_RED, GL_UNSIGNED_BYTE}; return true;
    case TF_LumAlpha8: out = {GL_RG, GL_RG, GL_UNSIGNED_BYTE}; return true;
    default: return false;
    }
}

// Zero means that the format is not block-compressed, and Upload tests for it.
GLenum Compressed(texFormat format)
{
    switch (format) {
    case TF_DXT1: return GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
    case TF_DXT3: return GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
    case TF_DXT5: return GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
    default: return 0;
    }
}

// The bytes of a compressed level: whole 4 x 4 blocks of 8 (DXT1) or 16 bytes. For sizes that are
// multiples of 4, or below 4, this is width x height / 2 (DXT1) or width x height with each side at
// least 4; other sizes need the partial blocks counted whole, or GL refuses the upload.
GLsizei CompressedBytes(texFormat format, int width, int height)
{
    // Adding 3 before dividing by 4 rounds each side up to whole blocks. A 6 x 6 DXT1 level has 2
    // x 2 blocks, so 32 bytes, where 6 x 6 / 2 would give only 18. A 1 x 1 level still takes one
    // block.
    const GLsizei blocks = static_cast<GLsizei>(((std::max(width, 1) + 3) / 4) * ((std::max(height, 1) + 3) / 4));
    return blocks * (format == TF_DXT1 ? 8 : 16);
}

// Sets how a shader sees the stored channels. Alpha8 reads as (1, 1, 1, red), Luminance8 as (red,
// red, red, 1) and LumAlpha8 as (red, red, red, green). The setting belongs to the texture object
// bound to `target`, so the right texture must be bound when this runs.
void Swizzle(GLenum target, texFormat format)
{
    GLint swizzle[4];
    switch (format) {
    case TF_Alpha8: swizzle[0] = swizzle[1] = swizzle[2] = GL_ONE, swizzle[3] = GL_RED; break;
    case TF_Luminance8: swizzle[0] = swizzle[1] = swizzle[2] = GL_RED, swizzle[3] = GL_ONE; break;
    case TF_LumAlpha8: swizzle[0] = swizzle[1] = swizzle[2] = GL_RED, swizzle[3] = GL_GREEN; break;
    default: return;
    }
    gGL.TexParameteriv(target, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
}

enum class Dimensions { None, One, Two, Three };

// GL_TEXTURE_CUBE_MAP itself gives None, because images are uploaded to its faces and not to the
// cube as a whole. The callers rely on this to turn away whole-cube uploads.
Dimensions DimensionsOf(GLenum target)
{
    switch (target) {
    case GL_TEXTURE_1D: return Dimensions::One;
    case GL_TEXTURE_2D:
    case GL_TEXTURE_CUBE_MAP_POSITIVE_X:
    case GL_TEXTURE_CUBE_MAP_NEGATIVE_X:
    case GL_TEXTURE_CUBE_MAP_POSITIVE_Y:
    case GL_TEXTURE_CUBE_MAP_NEGATIVE_Y:
    case GL_TEXTURE_CUBE_MAP_POSITIVE_Z:
    case GL_TEXTURE_CUBE_MAP_NEGATIVE_Z: return Dimensions::Two;
    case GL_TEXTURE_3D: return Dimensions::Three;
    default: return Dimensions::None;
    }
}

// Uploads one level of the texture's image to `target` (the texture, or a face of it, is bound).
void Upload(texInst& tex, GLenum target, texFormat format, int level, int width, int height, int depth,
            const void* data)
{
    const Dimensions dims = DimensionsOf(target);
    // The three format groups are tried in turn: plain, compressed, depth. A format in none of
    // them uploads nothing, and compressed or depth data is taken only for two-dimensional
    // targets, faces included.
    PlainFormat plain{};
    if (Plain(format, plain)) {
        if (dims == Dimensions::One)
            gGL.TexImage1D(target, level, plain.internal, width, 0, plain.pixels, plain.type, data);
        else if (dims == Dimensions::Two)
            gGL.TexImage2D(target, level, plain.internal, width, height, 0, plain.pixels, plain.type, data);
        else
            gGL.TexImage3D(target, level, plain.internal, width, height, depth, 0, plain.pixels, plain.type, data);
        // Remembered so that GFX_texHandleSetBaseMIP can read the levels back in the same layout
        // it will upload them in.
        tex.pixelFormat = plain.pixels;
        tex.pixelType = plain.type;
        // A cube face's swizzle belongs to the cube texture.
        Swizzle(dims == Dimensions::Two && target != GL_TEXTURE_2D ? GL_TEXTURE_CUBE_MAP : target, format);
        return;
    }
    if (const GLenum internal = Compressed(format)) {
        if (dims == Dimensions::Two)
            gGL.CompressedTexImage2D(target, level, internal, width, height, 0, CompressedBytes(format, width, height),
                                     data);
        return;
    }
    if (format == TF_Depth16 && dims == Dimensions::Two) {
        // With comparison off, a sampler returns the stored depth itself and not the result of a
        // depth test. As with the swizzle, the parameter is set on the cube texture when the
        // target is a face.
        gGL.TexParameteri(target == GL_TEXTURE_2D ? target : GL_TEXTURE_CUBE_MAP, GL_TEXTURE_COMPARE_MODE, GL_NONE);
        gGL.TexImage2D(target, level, GL_DEPTH_COMPONENT16, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                       data);
        tex.pixelFormat = GL_DEPTH_COMPONENT;
        tex.pixelType = GL_UNSIGNED_SHORT;
    }
}

texInst* Find(dynHandle handle) { return static_cast<texInst*>(gG3WS.textures.Get(handle)); }

}  // namespace

// ---- The object ---------------------------------------------------------------------------------

dynHandle texInst::handle() const
{
    dynHandle h;
    h.index = index;
    h.serial = static_cast<int16_t>(serial);
    return h;
}

texInst* texInst::fromDetails(const char* name, uint32_t glTexture, texTarget target, texFormat format,
                              unsigned width, unsigned height, const void* data)
{
    const bool named = name != nullptr;
    const uint32_t identifier = named ? GFX_identGenStr(name, false) : 0;
    // An existing texture of that name wins: the GL name, format, size and data passed in are then
    // ignored. Unnamed textures skip the lookup, carry identifier 0 and are new each time.
    if (named)
        if (auto* existing = static_cast<texInst*>(gG3WS.textures.Find(identifier)))
            return existing;
    auto* tex = new texInst;
    tex->setName(name);
    tex->identifier = identifier;
    tex->glName = glTexture;
    // A GL name passed in becomes this object's property, since ownsTexture keeps its default of
    // true and GFX_texHandleDestroy will delete it.
    if (tex->glName == 0)
        gGL.GenTextures(1, &tex->glName);
    tex->target = TargetOf(target);
    // Must come before the upload, because GFX_texHandleSetData finds the object again through its
    // handle.
    gG3WS.textures.Add(tex);
    if (format != TF_None) {
        unsigned bits = 0;
        GFX_texHandleSetData(tex->handle(), format, 0, static_cast<int>(width), static_cast<int>(height), 0, data,
                             bits);
    }
    return tex;
}

void texInst::InitTextures()
{
    // The starting value of 1 is what remains when the extension is absent and no query is made.
    GLfloat most = 1.0f;
    if (AnisotropyAvailable())
        gGL.GetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
    gMaxAnisotropy = std::max(most, 1.0f);
}

// A texture sits in at most one unit: moving to another first gives up the old slot. A negative
// unit means the one it already has, and a unit of 16 or more is ignored, leaving the binding as
// it was. Nothing is sent to GL when the slot already holds this texture.
void texInst::Bind(int unitWanted)
{
    if (unitWanted >= kUnits)
        return;
    if (unitWanted >= 0 && unitWanted != unit) {
        Unbind();
        unit = unitWanted;
    }
    texInst*& slot = gG3WS.textureUnits[unit];
    if (slot == this)
        return;
    // The evicted texture may have another target, such as a cube map where this one is 2D.
    // Binding over it would leave it attached to its own target in the same unit, so it is unbound
    // explicitly. Its Unbind also clears the slot that `slot` refers to.
    if (slot != nullptr)
        slot->Unbind();
    gG3WS.SetTextureUnit(unit);
    gGL.BindTexture(target, glName);
    slot = this;
}

void texInst::Unbind()
{
    // If the slot holds another texture or none, this one is not bound, and touching GL would
    // break the other's binding.
    texInst*& slot = gG3WS.textureUnits[unit];
    if (slot != this)
        return;
    slot = nullptr;
    gG3WS.SetTextureUnit(unit);
    gGL.BindTexture(target, 0);
}

// The cached values start at -1, which is no GL filter, so the first call with real values sends
// both. Passing a cached value back leaves that filter alone.
void texInst::SetFilters(int minifying, int magnifying)
{
    if (minifying == minFilter && magnifying == magFilter)
        return;
    Bind(-1);
    if (minifying != minFilter) {
        minFilter = minifying;
        gGL.TexParameteri(target, GL_TEXTURE_MIN_FILTER, minFilter);
    }
    if (magnifying != magFilter) {
        magFilter = magnifying;
        gGL.TexParameteri(target, GL_TEXTURE_MAG_FILTER, magFilter);
    }
}

void texInst::SetAnisotropy(int value)
{
    // The request ends up between 1 and the implementation's maximum. With a maximum of 16, a
    // request of 32 becomes 16 and 0 becomes 1, so the default of 0 means no anisotropic
    // filtering.
    value = std::min(value, static_cast<int>(gMaxAnisotropy));
    if (value <= 0)
        value = 1;
    if (value == anisotropy)
        return;
    // Cached even without the extension, so that repeated requests still return early.
    anisotropy = value;
    if (!AnisotropyAvailable())
        return;
    Bind(-1);
    gGL.TexParameterf(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, static_cast<GLfloat>(anisotropy));
}

void texInst::SetWraps(int s, int t, int r)
{
    if (s == wrapS && t == wrapT && r == wrapR)
        return;
    Bind(-1);
    if (s != wrapS) {
        wrapS = s;
        gGL.TexParameteri(target, GL_TEXTURE_WRAP_S, wrapS);
    }
    if (t != wrapT) {
        wrapT = t;
        gGL.TexParameteri(target, GL_TEXTURE_WRAP_T, wrapT);
    }
    if (r != wrapR) {
        wrapR = r;
        gGL.TexParameteri(target, GL_TEXTURE_WRAP_R, wrapR);
    }
}

// The cache starts at 1000, which is also GL's own default, so asking for 1000 on a fresh texture
// rightly sends nothing. A negative request differs from the cached level and so goes on to mip
// generation.
void texInst::SetMaxLevel(int level)
{
    if (level == maxLevel)
        return;
    Bind(-1);
    if (level < 0) {
        gGL.GenerateMipmap(target);
        // Seeded with the cached level, so a query that writes nothing leaves maxLevel unchanged.
        GLint most = maxLevel;
        gGL.GetTexParameteriv(target, GL_TEXTURE_MAX_LEVEL, &most);
        maxLevel = most;
        return;
    }
    maxLevel = level;
    gGL.TexParameteri(target, GL_TEXTURE_MAX_LEVEL, maxLevel);
}

void texInst::ProxyHandle(texInst* other)
{
    // Must come before glName and target change, since Unbind binds 0 to the target the texture
    // was bound with. The old GL texture is deleted only if this object owned it.
    Unbind();
    if (ownsTexture && glName != 0)
        gGL.DeleteTextures(1, &glName);
    glName = 0;
    ownsTexture = false;
    if (other == nullptr)
        return;
    // Two objects are about to share one GL name while the unit table tracks objects, so the
    // lender's slot is released first. Its next Bind sends the binding afresh.
    other->Unbind();
    glName = other->glName;
    // Sampling parameters live in the GL texture, so the caches must take the lender's values
    // along with its name. Otherwise the setters would skip or send calls on the strength of stale
    // values.
    width = other->width;
    height = other->height;
    maxLevel = other->maxLevel;
    target = other->target;
    minFilter = other->minFilter;
    magFilter = other->magFilter;
    anisotropy = other->anisotropy;
    wrapS = other->wrapS;
    wrapT = other->wrapT;
    wrapR = other->wrapR;
}

// ---- Handles ------------------------------------------------------------------------------------

texInst* GFX_texHandleGet(dynHandle handle) { return Find(handle); }

dynHandle GFX_texHandleCreate(texTarget target)
{
    auto* tex = new texInst;
    gGL.GenTextures(1, &tex->glName);
    tex->target = TargetOf(target);
    const dynHandle handle = gG3WS.textures.Add(tex);
    // The default minifying filter reads mip levels. GL treats the texture as incomplete until its
    // chain is uploaded, its maximum level is lowered to what exists, or a filter without mip
    // levels is chosen.
    tex->SetFilters(kDefaultMinFilter, kDefaultMagFilter);
    tex->SetAnisotropy(kDefaultAnisotropy);
    tex->SetWraps(GL_REPEAT, GL_REPEAT, GL_REPEAT);
    return handle;
}

void GFX_texHandleDestroy(dynHandle* handle)
{
    if (handle == nullptr)
        return;
    // Removal comes first, and a handle that finds nothing ends here. The caller's handle value is
    // not reset.
    auto* tex = static_cast<texInst*>(gG3WS.textures.Remove(*handle));
    if (tex == nullptr)
        return;
    // Clears the unit slot, which would otherwise keep pointing at the deleted object. A GL
    // texture borrowed through ProxyHandle is left for its owner.
    tex->Unbind();
    if (tex->ownsTexture && tex->glName != 0)
        gGL.DeleteTextures(1, &tex->glName);
    delete tex;
}

// For a 3D texture `depthOrFace` is the depth; for a negative level it is the cube face.
// `bitsPerPixel` is written only when the call gets as far as the upload, so callers should
// initialise it.
void GFX_texHandleSetData(dynHandle handle, texFormat format, int level, int width, int height, int depthOrFace,
                          const void* data, unsigned& bitsPerPixel)
{
    texInst* tex = Find(handle);
    if (tex == nullptr)
        return;
    tex->format = format;
    GLenum target;
    if (level < 0) {
        // The complement lets level 0 be expressed as a negative number: -1 means level 0 and -3
        // means level 2. No bind happens on this path.
        level = ~level;
        target = depthOrFace >= 0 && depthOrFace < 6 ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(depthOrFace)
                                                      : tex->target;
    } else {
        target = tex->target;
        // Only 1D, 2D and 3D textures take this path; a cube texture returns without an upload.
        if (DimensionsOf(target) == Dimensions::None || (target != GL_TEXTURE_1D && target != GL_TEXTURE_2D &&
                                                         target != GL_TEXTURE_3D))
            return;
        tex->Bind(-1);
    }
    // width and height describe level 0, so uploads of smaller levels leave them alone.
    if (level == 0) {
        tex->width = width;
        tex->height = height;
    }
    bitsPerPixel = BitsPerPixel(format);
    Upload(*tex, target, format, level, width, height, depthOrFace, data);
}

void GFX_texHandleSetSubData(dynHandle handle, texFormat format, int level, int x, int y, int z, int width,
                             int height, int depth, const void* data)
{
    texInst* tex = Find(handle);
    // Null data is refused here, whereas GFX_texHandleSetData passes null on to GL, which then
    // allocates storage without filling it.
    if (tex == nullptr || data == nullptr)
        return;
    const Dimensions dims = DimensionsOf(tex->target);
    if (dims == Dimensions::None)
        return;
    tex->Bind(-1);
    PlainFormat plain{};
    // Compressed and depth formats cannot be updated in part through this function. `format`
    // describes the data passed in, and the object's own fields stay as they are.
    if (!Plain(format, plain))
        return;
    if (dims == Dimensions::One)
        gGL.TexSubImage1D(tex->target, level, x, width, plain.pixels, plain.type, data);
    else if (dims == Dimensions::Two)
        gGL.TexSubImage2D(tex->target, level, x, y, width, height, plain.pixels, plain.type, data);
    else
        gGL.TexSubImage3D(tex->target, level, x, y, z, width, height, depth, plain.pixels, plain.type, data);
}

// Copies the levels to keep into memory, replaces the GL texture and uploads them again from level
// 0. For a full 256 x 256 chain, levels 0 to 8, and base 2, levels 2 to 8 are kept: the new level
// 0 is 64 x 64 and the new maximum level is 6.
bool GFX_texHandleSetBaseMIP(dynHandle handle, unsigned base, bool clamp, int* width, int* height)
{
    texInst* tex = Find(handle);
    if (tex == nullptr)
        return false;
    tex->Bind(-1);
    GLint glBase = 0, glMax = 1000;
    gGL.GetTexParameteriv(tex->target, GL_TEXTURE_BASE_LEVEL, &glBase);
    gGL.GetTexParameteriv(tex->target, GL_TEXTURE_MAX_LEVEL, &glMax);
    const int wanted = static_cast<int>(std::min(base, 1000u));
    // Base 0 ends here, since GL's base level is never below 0.
    if (glBase >= wanted)
        return false;
    // A base beyond this limit fails even with `clamp`: base 20 is past the cap of 16, while base
    // 12 on a chain ending at level 8 gets through and can be clamped to 8.
    const int limit = std::min({static_cast<int>(glMax), 16, tex->maxLevel});
    if (limit < wanted)
        return false;
    int levels = 0;
    // Counts the levels that really exist. Sizes start at 0, so a level without an image, or a
    // query that writes nothing, ends the chain.
    for (int level = 0; level <= limit; ++level) {
        GLint w = 0, h = 0;
        gGL.GetTexLevelParameteriv(tex->target, level, GL_TEXTURE_WIDTH, &w);
        gGL.GetTexLevelParameteriv(tex->target, level, GL_TEXTURE_HEIGHT, &h);
        if (w <= 0 && h <= 0)
            break;
        ++levels;
    }
    if (levels < 2)
        return false;
    const int last = levels - 1;
    int first = wanted;
    if (last < wanted) {
        if (!clamp)
            return false;
        first = last;
    }

    // One level held in memory while its GL texture is deleted and made anew.
    struct Level {
        GLint width = 0, height = 0, depth = 0;
        bool compressed = false;
        std::vector<unsigned char> bytes;
    };
    std::vector<Level> kept;
    for (int level = first; level <= last; ++level) {
        Level l;
        GLint compressed = 0;
        gGL.GetTexLevelParameteriv(tex->target, level, GL_TEXTURE_WIDTH, &l.width);
        gGL.GetTexLevelParameteriv(tex->target, level, GL_TEXTURE_HEIGHT, &l.height);
        gGL.GetTexLevelParameteriv(tex->target, level, GL_TEXTURE_DEPTH, &l.depth);
        gGL.GetTexLevelParameteriv(tex->target, level, GL_TEXTURE_COMPRESSED, &compressed);
        l.compressed = compressed != 0;
        if (l.compressed) {
            GLint size = 0;
            gGL.GetTexLevelParameteriv(tex->target, level, GL_TEXTURE_COMPRESSED_IMAGE_SIZE, &size);
            l.bytes.resize(static_cast<size_t>(std::max(size, 0)));
            if (!l.bytes.empty())
                gGL.GetCompressedTexImage(tex->target, level, l.bytes.data());
        } else {
            // Four bytes a pixel is the most a plain format needs. It also covers GL's default
            // padding of rows to 4 bytes: a row of one RGB pixel is 3 bytes, padded to 4.
            l.bytes.resize(static_cast<size_t>(l.width) * static_cast<size_t>(l.height) *
                           static_cast<size_t>(std::max(l.depth, 1)) * 4);
            gGL.GetTexImage(tex->target, level, tex->pixelFormat, tex->pixelType, l.bytes.data());
        }
        kept.push_back(std::move(l));
    }

    // A new GL texture starts with GL's own parameters: the cached ones are sent to it again.
    const int minF = tex->minFilter, magF = tex->magFilter, aniso = tex->anisotropy;
    const int s = tex->wrapS, t = tex->wrapT, r = tex->wrapR;
    tex->Unbind();
    // A texture borrowed through ProxyHandle is not deleted; this object simply stops using it and
    // owns the new one from here on.
    if (tex->ownsTexture)
        gGL.DeleteTextures(1, &tex->glName);
    tex->glName = 0;
    gGL.GenTextures(1, &tex->glName);
    tex->ownsTexture = true;
    tex->Bind(-1);
    // Values of -1 make the setters see a difference and send everything again. A filter or wrap
    // that was never set is -1 on both sides and keeps GL's default.
    tex->minFilter = tex->magFilter = tex->anisotropy = tex->wrapS = tex->wrapT = tex->wrapR = -1;
    // Matches what GL gives a new texture, so the SetMaxLevel call below compares against the true
    // state.
    tex->maxLevel = 1000;
    tex->SetMaxLevel(static_cast<int>(kept.size()) - 1);
    tex->SetFilters(minF, magF);
    tex->SetAnisotropy(aniso);
    tex->SetWraps(s, t, r);
    for (size_t i = 0; i < kept.size(); ++i) {
        const Level& l = kept[i];
        const GLint level = static_cast<GLint>(i);
        if (l.compressed) {
            // The blocks go back exactly as they were read, with the size GL reported for them, so
            // nothing is compressed a second time.
            gGL.CompressedTexImage2D(tex->target, level, Compressed(tex->format), l.width, l.height, 0,
                                     static_cast<GLsizei>(l.bytes.size()), l.bytes.data());
        } else {
            Upload(*tex, tex->target, tex->format, level, l.width, l.height, l.depth, l.bytes.data());
        }
    }
    // `kept` has at least one entry, because `first` never exceeds `last`.
    tex->width = kept.front().width;
    tex->height = kept.front().height;
    if (width != nullptr)
        *width = tex->width;
    if (height != nullptr)
        *height = tex->height;
    return true;
}

void GFX_texHandleSetFilters(dynHandle handle, texFilter minifying, texFilter magnifying)
{
    texInst* tex = Find(handle);
    if (tex == nullptr)
        return;
    // A value outside the enum keeps the cached filter, so a caller can change one of the two and
    // leave the other.
    const int minF = minifying >= 0 && minifying <= 5 ? kMinFilters[minifying] : tex->minFilter;
    const int magF = magnifying >= 0 && magnifying <= 5 ? kMagFilters[magnifying] : tex->magFilter;
    tex->SetFilters(minF, magF);
}

void GFX_texHandleSetWrap(dynHandle handle, texWrap s, texWrap t, texWrap r)
{
    texInst* tex = Find(handle);
    if (tex == nullptr)
        return;
    auto map = [](texWrap w, int cached) { return w >= 0 && w <= 3 ? kWraps[w] : cached; };
    tex->SetWraps(map(s, tex->wrapS), map(t, tex->wrapT), map(r, tex->wrapR));
}

void GFX_texHandleSetFXInfo(dynHandle handle, texWrap wrap, texFilter filter)
{
    texInst* tex = Find(handle);
    if (tex == nullptr)
        return;
    // An unknown wrap falls back on the S axis, and that value is then applied to all three axes,
    // so T and R can still change.
    const int w = wrap >= 0 && wrap <= 3 ? kWraps[wrap] : tex->wrapS;
    tex->SetWraps(w, w, w);
    GFX_texHandleSetFilters(handle, filter, filter);
}

void GFX_texHandleSetAnisotropy(dynHandle handle, int value)
{
    if (texInst* tex = Find(handle))
        tex->SetAnisotropy(value);
}

void GFX_texHandleSetMaxLevel(dynHandle handle, int level)
{
    if (texInst* tex = Find(handle))
        tex->SetMaxLevel(level);
}

void GFX_texHandleBind(dynHandle handle, int unit)
{
    if (texInst* tex = Find(handle))
        tex->Bind(unit);
}

void GFX_texHandleUnbind(dynHandle handle)
{
    if (texInst* tex = Find(handle))
        tex->Unbind();
}

// The outputs are left untouched when the handle finds nothing.
void GFX_texHandleGetDims(dynHandle handle, int* width, int* height)
{
    const texInst* tex = Find(handle);
    if (tex == nullptr)
        return;
    if (width != nullptr)
        *width = tex->width;
    if (height != nullptr)
        *height = tex->height;
}

// The identifier has to be built the way fromDetails builds it, with GFX_identGenStr(name, false),
// or the lookup misses.
dynHandle GFX_textureGetNamed(unsigned identifier)
{
    const auto* tex = static_cast<const texInst*>(gG3WS.textures.Find(identifier));
    return tex != nullptr ? tex->handle() : kInvalidHandle;
}

texInst* HELP_CreateMicroTexture(const char* name, texTarget target, texFormat format, const void* data)
{
    return HELP_CreateSizedTexture(name, target, format, 1, data);
}

texInst* HELP_CreateSizedTexture(const char* name, texTarget target, texFormat format, int size, const void* data)
{
    // If the name already exists, its image and size stay, but the sampling parameters below are
    // still applied to it.
    texInst* tex = texInst::fromDetails(name, 0, target, format, static_cast<unsigned>(size),
                                        static_cast<unsigned>(size), data);
    tex->SetFilters(GL_NEAREST, GL_NEAREST);
    tex->SetAnisotropy(1);
    tex->SetWraps(GL_REPEAT, GL_REPEAT, GL_REPEAT);
    // Only level 0 exists, and a maximum of 0 tells GL that the chain is complete.
    tex->SetMaxLevel(0);
    return tex;
}

int HELP_MaxAnisotropy() { return static_cast<int>(gMaxAnisotropy); }

// Needs the GL context still current, because destroying the built-ins unbinds and deletes GL
// textures.
void HELP_ExitTextures()
{
    // Named objects stay in the identifier map when removed: these leave it before they go.
    for (dynHandle& handle : gBuiltins) {
        gG3WS.textures.Forget(Find(handle));
        GFX_texHandleDestroy(&handle);
    }
    gBuiltins.clear();
    // Clears the table without GL calls, dropping slots still held by textures that are not
    // built-in. The active unit returns to 0, which is where a new context starts.
    for (texInst*& slot : gG3WS.textureUnits)
        slot = nullptr;
    gG3WS.activeUnit = 0;
}

// ---- Units and the built-in textures ------------------------------------------------------------

void gen3WS::SetTextureUnit(int unit)
{
    if (unit == activeUnit)
        return;
    activeUnit = unit;
    gGL.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
}

void gen3WS::ClearTextureUnit(int unit)
{
    if (unit < 0 || unit >= kUnits)
        return;
    // Goes through the object, so GL is told to unbind and the slot is cleared together.
    if (texInst* tex = textureUnits[unit])
        tex->Unbind();
}

void gen3WS::ClearTextureUnits()
{
    for (int unit = 0; unit < kUnits; ++unit)
        ClearTextureUnit(unit);
    // Leaves unit 0 active, whichever units were cleared.
    SetTextureUnit(0);
}

void gen3WS::InitTextures()
{
    struct Micro {
        const char* base;
        unsigned char rgba[4];
    };
    static const Micro kMicros[] = {
        {"default_white", {255, 255, 255, 255}}, {"default_black", {0, 0, 0, 255}},
        {"default_zero", {0, 0, 0, 0}},          {"default_grey", {127, 127, 127, 255}},
        {"default_invis", {255, 255, 255, 0}},
    };
    // Creating a name that already exists returns the same object, so running this again must not
    // list a handle twice; HELP_ExitTextures would then try to destroy it twice.
    auto keep = [](texInst* tex) {
        if (std::find(gBuiltins.begin(), gBuiltins.end(), tex->handle()) == gBuiltins.end())
            gBuiltins.push_back(tex->handle());
    };
    for (const Micro& micro : kMicros) {
        keep(HELP_CreateMicroTexture(micro.base, TEX_2D, TF_RGBA8, micro.rgba));
        // Each base colour gets four separate textures, for instance default_white and
        // default_white_2 to default_white_4.
        for (int copy = 2; copy <= 4; ++copy) {
            char name[64];
            std::snprintf(name, sizeof(name), "%s_%d", micro.base, copy);
            keep(HELP_CreateMicroTexture(name, TEX_2D, TF_RGBA8, micro.rgba));
        }
    }
    // Decoded as value / 255 x 2 - 1, this is about (0, 0, 1), a normal pointing straight out of
    // the surface.
    static const unsigned char kNormal[4] = {127, 127, 255, 255};
    keep(HELP_CreateMicroTexture("default_normal", TEX_2D, TF_RGBA8, kNormal));

    // "default_fail": 2 x 2-pixel cells, cell rows alternating A B A B and B C B C.
    static const unsigned char kA[3] = {212, 31, 36}, kB[3] = {106, 15, 22}, kC[3] = {53, 7, 9};
    unsigned char fail[8 * 8 * 4];
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Pixel (3, 2) lies in cell (1, 1), an odd row and an odd column, so it takes kC and
            // is written at byte 4 x (8 x 2 + 3) = 76.
            const int cellX = x / 2, cellY = y / 2;
            const unsigned char* colour =
                (cellY % 2 == 0) ? (cellX % 2 == 0 ? kA : kB) : (cellX % 2 == 0 ? kB : kC);
            unsigned char* pixel = fail + 4 * (8 * y + x);
            pixel[0] = colour[0];
            pixel[1] = colour[1];
            pixel[2] = colour[2];
            pixel[3] = 255;
        }
    keep(HELP_CreateSizedTexture("default_fail", TEX_2D, TF_RGBA8, 8, fail));

    static const unsigned char kBlack[4] = {0, 0, 0, 255}, kZero[4] = {0, 0, 0, 0};
    static const uint16_t kDepth = 0;
    keep(HELP_CreateMicroTexture("scene_color", TEX_2D, TF_RGBA8, kBlack));
    keep(HELP_CreateMicroTexture("scene_depth", TEX_2D, TF_Depth16, &kDepth));
    keep(HELP_CreateMicroTexture("post_color", TEX_2D, TF_RGBA8, kZero));
    keep(HELP_CreateMicroTexture("post_depth", TEX_2D, TF_Depth16, &kDepth));
}
