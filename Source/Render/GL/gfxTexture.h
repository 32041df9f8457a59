// Texture handles: every OpenGL texture of the game is a texInst in the workspace's texture heap,
// named by a dynHandle. Uploads in the engine's formats, sampling parameters sent only when they
// change, binding to the 16 texture units through a table that avoids redundant binds, dropping
// the finest mip levels, and the built-in named textures shaders fall back on.
//
// Game thread only. A handle whose texture was destroyed finds nothing, and every function given
// one does nothing.
#pragma once

#include <cstdint>

#include "Source/Render/GL/gfxHeap.h"

enum texTarget : int32_t {
    TEX_2D = 0,
    TEX_3D = 1,
    TEX_Cube = 2,
    TEX_CubePosX = 3,
    TEX_CubeNegX,
    TEX_CubePosY,
    TEX_CubeNegY,
    TEX_CubePosZ,
    TEX_CubeNegZ,
};

enum texFormat : int32_t {
    TF_RGBA8 = 0,
    TF_RGBA4 = 1,
    TF_RGB8 = 2,
    TF_Unused3 = 3,
    TF_DXT1 = 4,
    TF_DXT3 = 5,
    TF_DXT5 = 6,
    TF_Alpha8 = 7,      // one channel shown as white with that alpha
    TF_Luminance8 = 8,  // one channel shown as grey
    TF_LumAlpha8 = 9,   // two channels: grey and alpha
    TF_Unused10 = 10,
    TF_Unused11 = 11,
    TF_Depth16 = 12,
    TF_None = 13,  // the object is made without an upload
};

// Minifying / magnifying: 0 nearest / nearest, 1 linear / linear, 2 nearest with the nearest mip
// level / nearest, 3 linear with the nearest mip level / nearest, 4 nearest between mip levels /
// linear, 5 linear between mip levels / linear.
enum texFilter : int32_t { TFILT_Nearest = 0, TFILT_Linear, TFILT_NearestMipNearest, TFILT_LinearMipNearest,
                           TFILT_NearestMipLinear, TFILT_Trilinear };
enum texWrap : int32_t { TWRAP_ClampEdge = 0, TWRAP_ClampBorder, TWRAP_Repeat, TWRAP_Mirror };

struct texInst : identPayload {
    bool ownsTexture = true;
    uint32_t glName = 0;
    int32_t unit = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t maxLevel = 1000;
    uint32_t target = 0;
    int32_t minFilter = -1;
    int32_t magFilter = -1;
    int32_t anisotropy = -1;
    int32_t wrapS = -1;
    int32_t wrapT = -1;
    int32_t wrapR = -1;
    texFormat format = TF_RGBA8;
    uint32_t pixelFormat = 0x1908;  // GL_RGBA
    uint32_t pixelType = 0x1401;    // GL_UNSIGNED_BYTE

    // The texture of that name (case-sensitive), unchanged, when there is one; else a new one with
    // the GL texture given (0: a new one), whose level 0 is uploaded unless the format is TF_None.
    static texInst* fromDetails(const char* name, uint32_t glTexture, texTarget target, texFormat format,
                                unsigned width, unsigned height, const void* data);
    // Reads the GL implementation's largest anisotropy.
    static void InitTextures();

    // Binds to a unit (-1: its own); a texture already there is unbound first.
    void Bind(int unitWanted);
    void Unbind();
    // GL values; each sends only what differs from the cached values, binding the texture first.
    void SetFilters(int minifying, int magnifying);
    void SetAnisotropy(int value);
    void SetWraps(int s, int t, int r);
    // A negative level generates the mip chain and reads the resulting maximum back.
    void SetMaxLevel(int level);
    // Lets this object show another's GL texture (without owning it); null: none.
    void ProxyHandle(texInst* other);
    // The handle this object is found by.
    dynHandle handle() const;
};

dynHandle GFX_texHandleCreate(texTarget target);
void GFX_texHandleDestroy(dynHandle* handle);
// A negative level uploads level ~level of the cube face `depthOrFace` (0 to 5) of a cube texture
// the caller has bound. The format's bits per pixel go into `bitsPerPixel`.
void GFX_texHandleSetData(dynHandle handle, texFormat format, int level, int width, int height, int depthOrFace,
                          const void* data, unsigned& bitsPerPixel);
void GFX_texHandleSetSubData(dynHandle handle, texFormat format, int level, int x, int y, int z, int width,
                             int height, int depth, const void* data);
// Drops the levels finer than `base` (with `clamp`, keeps only the coarsest when the chain is too
// short); the new level-0 size goes to the outputs. False when nothing changed.
bool GFX_texHandleSetBaseMIP(dynHandle handle, unsigned base, bool clamp, int* width, int* height);
void GFX_texHandleSetFilters(dynHandle handle, texFilter minifying, texFilter magnifying);
void GFX_texHandleSetWrap(dynHandle handle, texWrap s, texWrap t, texWrap r);
void GFX_texHandleSetFXInfo(dynHandle handle, texWrap wrap, texFilter filter);
void GFX_texHandleSetAnisotropy(dynHandle handle, int value);
void GFX_texHandleSetMaxLevel(dynHandle handle, int level);
void GFX_texHandleBind(dynHandle handle, int unit);
void GFX_texHandleUnbind(dynHandle handle);
void GFX_texHandleGetDims(dynHandle handle, int* width, int* height);
// The object a handle finds, or null.
texInst* GFX_texHandleGet(dynHandle handle);

// The texture whose name has that identifier (case-sensitive names), or the invalid handle.
dynHandle GFX_textureGetNamed(unsigned identifier);

// A named 1 x 1 (or size x size) texture with nearest filtering, anisotropy 1, repeat wrapping
// and maximum level 0.
texInst* HELP_CreateMicroTexture(const char* name, texTarget target, texFormat format, const void* data);
texInst* HELP_CreateSizedTexture(const char* name, texTarget target, texFormat format, int size, const void* data);

// The largest anisotropy of the GL implementation (1 without one).
int HELP_MaxAnisotropy();
// At a detach: the built-in textures go with the context, and no unit holds a texture.
void HELP_ExitTextures();
