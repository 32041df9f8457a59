// Pbuffers as render textures: an off-screen surface with its own contexts that share the main
// context's textures, and a colour and a depth texture its contents are copied into when drawing
// into it ends. The WGL calls are the porting layer's, whose surfaces are backed by framebuffer
// objects (MacInitializeWGLPbuffer). The context switches re-apply the whole cached state, since
// both contexts share the one cache.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "Port/Corvask/Private/Corvask.WGLPbuffer.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Render/GL/rglInternal.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

namespace pbgl {
constexpr int PBUFFER_LARGEST_ARB = 0x2033, TEXTURE_TARGET_ARB = 0x2073, TEXTURE_2D_ARB = 0x207A,
              MIPMAP_TEXTURE_ARB = 0x2074, TEXTURE_FORMAT_ARB = 0x2072, TEXTURE_RGBA_ARB = 0x2076,
              DEPTH_TEXTURE_FORMAT_NV = 0x20A5, TEXTURE_DEPTH_COMPONENT_NV = 0x20A6;
constexpr GLenum TEXTURE_MIN_FILTER = 0x2801, TEXTURE_MAG_FILTER = 0x2800, TEXTURE_WRAP_S = 0x2802,
                 TEXTURE_WRAP_T = 0x2803, CLAMP = 0x2900, CLAMP_TO_EDGE = 0x812F, DEPTH_TEXTURE_MODE = 0x884B,
                 LUMINANCE = 0x1909, TEXTURE_COMPARE_MODE = 0x884C, TEXTURE_COMPARE_FUNC = 0x884D,
                 COMPARE_R_TO_TEXTURE = 0x884E, LEQUAL = 0x0203, NONE = 0;
}  // namespace pbgl

// Tied to the order of that table: inserting or moving an entry before this one makes
// rglCreatePbuffer compare a different attribute when it picks a format.
constexpr int kColourBitsIndex = 24;  // WGL_COLOR_BITS_ARB in kPbufferAllAttributes
constexpr unsigned kMaxFormats = 256;

// With this switch the context changes leave OpenGL's state alone, and rglUnapplyContext also
// skips copying the surface into its textures.
bool NoStateReapply() { return CmdLine::Exist("noStateReapply"); }

HDC AsDC(void* p) { return static_cast<HDC>(p); }
HGLRC AsRC(void* p) { return static_cast<HGLRC>(p); }
HPBUFFERARB AsPB(void* p) { return static_cast<HPBUFFERARB>(p); }

bool HaveSurfaceEntryPoints()
{
    return rglGL.wglChoosePixelFormatARB != nullptr && rglGL.wglGetPixelFormatAttribivARB != nullptr &&
           rglGL.wglCreatePbufferARB != nullptr && rglGL.wglGetPbufferDCARB != nullptr &&
           rglGL.wglReleasePbufferDCARB != nullptr && rglGL.wglDestroyPbufferARB != nullptr &&
           rglGL.wglQueryPbufferARB != nullptr;
}

// The handles made so far, given back when creation fails part-way.
void ReleaseHandles(PBuffer& record)
{
    // Undone in the reverse of the creation order, since the device context belongs to the surface
    // and must be given back while that still exists.
    if (record.renderingContext != nullptr)
        rglGL.wglDeleteContext(AsRC(record.renderingContext));
    if (record.deviceContext != nullptr)
        rglGL.wglReleasePbufferDCARB(AsPB(record.pbuffer), AsDC(record.deviceContext));
    if (record.pbuffer != nullptr)
        rglGL.wglDestroyPbufferARB(AsPB(record.pbuffer));
    record.renderingContext = record.deviceContext = record.pbuffer = nullptr;
}

// The last Windows error is fetched first, before the release calls can replace it. Textures are
// not handled here, so this may be used only before rglCreatePbuffer makes them.
PBuffer* Fail(PBuffer* record)
{
    rglGetLastWindowsError();
    ReleaseHandles(*record);
    delete record;
    return nullptr;
}

// Leaves the new texture bound, which rglCreatePbuffer relies on to set the depth parameters. The
// linear minifying filter needs no mipmaps, so a texture with only level 0 is complete.
GLuint MakeTexture()
{
    unsigned int name = 0;
    rglGenTextures(1, &name);
    rglBindTexture(name);
    const GLint wrap = GLint(rglCan[eCanClampToEdge] ? pbgl::CLAMP_TO_EDGE : pbgl::CLAMP);
    rglGL.glTexParameteri(rglgl::TEXTURE_2D, pbgl::TEXTURE_MIN_FILTER, GLint(rglgl::LINEAR));
    rglGL.glTexParameteri(rglgl::TEXTURE_2D, pbgl::TEXTURE_MAG_FILTER, GLint(rglgl::LINEAR));
    rglGL.glTexParameteri(rglgl::TEXTURE_2D, pbgl::TEXTURE_WRAP_S, wrap);
    rglGL.glTexParameteri(rglgl::TEXTURE_2D, pbgl::TEXTURE_WRAP_T, wrap);
    return name;
}

void Pair(std::vector<int>& list, int attribute, int value)
{
    list.push_back(attribute);
    list.push_back(value);
}

}  // namespace

void (*rglSetUpPbufferStorage)(HPBUFFERARB, HDC, HGLRC, uint32_t*) = MacInitializeWGLPbuffer;

// The 41 must agree with the count and the result array that rglCreatePbuffer passes to the format
// query.
const int kPbufferAllAttributes[41] = {
    0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200A,
    0x2037, 0x2038, 0x2039, 0x203A, 0x203B, 0x200C, 0x200D, 0x200E, 0x200F, 0x2010, 0x2011,
    0x2012, 0x2013, 0x2014, 0x2015, 0x2016, 0x2017, 0x2018, 0x2019, 0x201A, 0x201B, 0x201C,
    0x201D, 0x201E, 0x201F, 0x2020, 0x2021, 0x2022, 0x2023, 0x2024,
};

// Builds a flat list of attribute and value pairs closed by a single 0. Zero depth or stencil bits
// leave that attribute out, so the format choice is not restricted by it.
std::vector<int> rglPbufferFormatAttributes(PBufferTexture textures, unsigned int depthBits, unsigned int stencilBits)
{
    std::vector<int> list;
    Pair(list, WGL_DRAW_TO_PBUFFER_ARB, 1);
    if (depthBits != 0)
        Pair(list, WGL_DEPTH_BITS_ARB, int(depthBits));
    if (stencilBits != 0)
        Pair(list, WGL_STENCIL_BITS_ARB, int(stencilBits));
    // An equality test, not a bit test: only a surface with depth alone asks for no colour bits.
    // For 24 depth and 8 stencil bits the list is then draw-to-pbuffer 1, depth 24, stencil 8,
    // bind-depth 1 where supported, colour 0, and the closing 0.
    if (textures == pbufferDepth) {
        if (rglCan[eCanRenderToDepthTexture])
            Pair(list, WGL_BIND_TO_TEXTURE_DEPTH_NV, 1);
        Pair(list, WGL_COLOR_BITS_ARB, 0);
    }
    if ((textures & pbufferColour) != 0 && rglCan[eCanRenderToTexture])
        Pair(list, WGL_BIND_TO_TEXTURE_RGBA_ARB, 1);
    list.push_back(0);
    return list;
}

std::vector<int> rglPbufferSurfaceAttributes(PBufferTexture textures)
{
    std::vector<int> list;
    // Asking for no smaller substitute makes an oversized request fail, and the loop in
    // rglCreatePbuffer then chooses the next size itself.
    Pair(list, pbgl::PBUFFER_LARGEST_ARB, 0);
    if ((textures & pbufferDepth) != 0 && rglCan[eCanRenderToDepthTexture]) {
        Pair(list, pbgl::TEXTURE_TARGET_ARB, pbgl::TEXTURE_2D_ARB);
        Pair(list, pbgl::DEPTH_TEXTURE_FORMAT_NV, pbgl::TEXTURE_DEPTH_COMPONENT_NV);
    }
    if ((textures & pbufferColour) != 0 && rglCan[eCanRenderToTexture]) {
        Pair(list, pbgl::TEXTURE_TARGET_ARB, pbgl::TEXTURE_2D_ARB);
        Pair(list, pbgl::TEXTURE_FORMAT_ARB, pbgl::TEXTURE_RGBA_ARB);
    }
    if ((textures & pbufferColour) != 0 && rglCan[eCanMipmapAutoGen])
        Pair(list, pbgl::MIPMAP_TEXTURE_ARB, 1);
    list.push_back(0);
    return list;
}

// Returns a record the caller owns and frees with rglDestroyPbuffer, or null on failure. The
// surface may come out smaller than asked, so later code must use the record's width and height. A
// context has to be current, as its device context supplies the formats and its textures are
// shared.
PBuffer* rglCreatePbuffer(unsigned int width, unsigned int height, PBufferTexture textures, unsigned int depthBits,
                          unsigned int stencilBits)
{
    if (!rglCan[eCanPbuffer] || !HaveSurfaceEntryPoints())
        return nullptr;
    const HDC currentDC = rglGL.wglGetCurrentDC();
    const HGLRC currentRC = rglGL.wglGetCurrentContext();
    if (currentDC == nullptr)
        return nullptr;
    auto* record = new PBuffer;
    record->depthBits = depthBits;
    record->stencilBits = stencilBits;
    const bool colour = (textures & pbufferColour) != 0;
    const bool depth = (textures & pbufferDepth) != 0;

    const std::vector<int> formatAttributes = rglPbufferFormatAttributes(textures, depthBits, stencilBits);
    int formats[kMaxFormats] = {};
    UINT count = 0;
    if (!rglGL.wglChoosePixelFormatARB(currentDC, formatAttributes.data(), nullptr, kMaxFormats, formats, &count) ||
        count == 0)
        return Fail(record);
    int chosen = 0, fewest = 0;
    bool found = false;
    // Keeps the format with the fewest colour bits, the first one on a tie: reported depths of 32,
    // 24 and 24 select the second. Formats whose query fails are passed over, and the limit guards
    // the array should the driver count more matches than it holds.
    for (UINT i = 0; i < count && i < kMaxFormats; ++i) {
        int values[41] = {};
        if (!rglGL.wglGetPixelFormatAttribivARB(currentDC, formats[i], 0, 41, kPbufferAllAttributes, values))
            continue;
        if (!found || values[kColourBitsIndex] < fewest) {
            chosen = formats[i];
            fewest = values[kColourBitsIndex];
            found = true;
        }
    }
    if (!found)
        return Fail(record);

    const std::vector<int> surfaceAttributes = rglPbufferSurfaceAttributes(textures);
    int w = int(width), h = int(height);
    // Each refusal halves both sides until one reaches 0. A request of 1024 by 256 is tried nine
    // times, the last at 4 by 1. A zero width or height makes no attempt and fails below.
    while (w > 0 && h > 0) {
        record->pbuffer = rglGL.wglCreatePbufferARB(currentDC, chosen, w, h, surfaceAttributes.data());
        if (record->pbuffer != nullptr)
            break;
        rglGetLastWindowsError();
        w /= 2;
        h /= 2;
    }
    if (record->pbuffer == nullptr)
        return Fail(record);

    record->deviceContext = rglGL.wglGetPbufferDCARB(AsPB(record->pbuffer));
    if (record->deviceContext == nullptr)
        return Fail(record);
    record->renderingContext = rglGL.wglCreateContext(AsDC(record->deviceContext));
    if (record->renderingContext == nullptr)
        return Fail(record);
    // Reads back the size actually obtained after the halving. A failed query is reported but does
    // not stop the creation.
    if (!rglGL.wglQueryPbufferARB(AsPB(record->pbuffer), WGL_PBUFFER_WIDTH_ARB, &record->width) ||
        !rglGL.wglQueryPbufferARB(AsPB(record->pbuffer), WGL_PBUFFER_HEIGHT_ARB, &record->height))
        rglGetLastWindowsError();
    if (!rglGL.wglMakeCurrent(AsDC(record->deviceContext), AsRC(record->renderingContext))) {
        // The caller's context is made current again before Fail deletes the new one.
        rglGL.wglMakeCurrent(currentDC, currentRC);
        return Fail(record);
    }
    rglGetLastWindowsError();
    // Sharing comes before the textures are made, because the context that joins must not own
    // objects yet. The main context is current again from here, so the textures are created there
    // and seen by both.
    if (!rglGL.wglMakeCurrent(currentDC, currentRC) ||
        !rglGL.wglShareLists(currentRC, AsRC(record->renderingContext)))
        return Fail(record);

    if (colour)
        record->colourTexture = MakeTexture();
    if (depth) {
        record->depthTexture = MakeTexture();
        // These act on the depth texture MakeTexture has just bound. Comparison is the default for
        // shadow lookups; rglBindAsTexture can turn it off.
        rglGL.glTexParameteri(rglgl::TEXTURE_2D, pbgl::DEPTH_TEXTURE_MODE, GLint(pbgl::LUMINANCE));
        rglGL.glTexParameteri(rglgl::TEXTURE_2D, pbgl::TEXTURE_COMPARE_MODE, GLint(pbgl::COMPARE_R_TO_TEXTURE));
        rglGL.glTexParameteri(rglgl::TEXTURE_2D, pbgl::TEXTURE_COMPARE_FUNC, GLint(pbgl::LEQUAL));
    }
    if (!colour && !depth)
        return record;
    // The surface's own storage is the framebuffer object the emulation makes; the record's textures
    // stay the ones the contents are copied into (drawing into a texture being read is undefined).
    uint32_t storage = colour ? record->colourTexture : record->depthTexture;
    // Gets the address of a local copy, so a name written back through it cannot replace the
    // record's own texture. When both textures exist the colour one is passed.
    rglSetUpPbufferStorage(AsPB(record->pbuffer), AsDC(record->deviceContext), AsRC(record->renderingContext),
                           &storage);
    return record;
}

// Failed release calls are only reported and the record is deleted regardless, so the pointer is
// dead after this call in any case where the release went ahead.
void rglDestroyPbuffer(PBuffer* record)
{
    if (record == nullptr || !rglCan[eCanPbuffer])
        return;
    if (record->colourTexture != 0)
        rglDelTextures(1, &record->colourTexture);
    if (record->depthTexture != 0)
        rglDelTextures(1, &record->depthTexture);
    if (record->renderingContext != nullptr && !rglGL.wglDeleteContext(AsRC(record->renderingContext)))
        rglGetLastWindowsError();
    if (record->deviceContext != nullptr &&
        !rglGL.wglReleasePbufferDCARB(AsPB(record->pbuffer), AsDC(record->deviceContext)))
        rglGetLastWindowsError();
    if (record->pbuffer != nullptr && !rglGL.wglDestroyPbufferARB(AsPB(record->pbuffer)))
        rglGetLastWindowsError();
    delete record;
}

// Takes the address of the caller's pointer because a lost surface is replaced by a new record.
// Other copies of the old pointer are then dangling, and the slot is null if the replacement could
// not be made.
bool rglApplyContext(PBuffer** slot)
{
    if (!rglCan[eCanPbuffer] || slot == nullptr || *slot == nullptr || !HaveSurfaceEntryPoints())
        return false;
    int lost = 0;
    if (!rglGL.wglQueryPbufferARB(AsPB((*slot)->pbuffer), WGL_PBUFFER_LOST_ARB, &lost)) {
        rglGetLastWindowsError();
        return false;
    }
    if (lost != 0) {
        PBuffer* old = *slot;
        // Everything needed for the rebuild is read before rglDestroyPbuffer frees the record. The
        // size is the one obtained earlier, so a surface that was halved to 512 is rebuilt from
        // 512.
        const unsigned w = unsigned(old->width), h = unsigned(old->height);
        const unsigned textures = (old->colourTexture != 0 ? 1u : 0u) | (old->depthTexture != 0 ? 2u : 0u);
        const unsigned depthBits = old->depthBits, stencilBits = old->stencilBits;
        rglDestroyPbuffer(old);
        *slot = rglCreatePbuffer(w, h, PBufferTexture(textures), depthBits, stencilBits);
        if (*slot == nullptr)
            return false;
    }
    PBuffer& record = **slot;
    // The pair is stored in the record, so different surfaces can be nested if they are unapplied
    // in reverse order. Applying the same one twice would overwrite the pair with its own
    // contexts.
    record.savedDeviceContext = rglGL.wglGetCurrentDC();
    record.savedRenderingContext = rglGL.wglGetCurrentContext();
    if (!rglGL.wglMakeCurrent(AsDC(record.deviceContext), AsRC(record.renderingContext))) {
        rglGetLastWindowsError();
        return false;
    }
    if (!NoStateReapply()) {
        rglReapplyState();
        // Follows rglReapplyState so that the surface's size has the last word, and bypasses
        // rglSetViewport so that the cached viewport survives for the return.
        rglGL.glViewport(0, 0, record.width, record.height);
    }
    return true;
}

// The copies must come before the context switch, while the surface is still what OpenGL reads
// from.
bool rglUnapplyContext(PBuffer* record)
{
    if (!rglCan[eCanPbuffer] || record == nullptr)
        return false;
    const bool reapply = !NoStateReapply();
    if (reapply) {
        // The surface's context got only the enabled units' textures from the cache: each bind
        // goes through name 0 so that it reaches OpenGL here.
        if (record->colourTexture != 0) {
            rglBindTexture(0);
            rglBindTexture(record->colourTexture);
            rglCopyTextureData(rgba32, 0, record->width, record->height);
        }
        if (record->depthTexture != 0) {
            rglBindTexture(0);
            rglBindTexture(record->depthTexture);
            rglCopyTextureData(depth16, 0, record->width, record->height);
        }
    }
    if (!rglGL.wglMakeCurrent(AsDC(record->savedDeviceContext), AsRC(record->savedRenderingContext))) {
        rglGetLastWindowsError();
        return false;
    }
    // Setters called while the surface was current changed the shared cache but not this context,
    // so the two have to be brought together again.
    if (reapply)
        rglReapplyState();
    return true;
}

// Binds the copy made by the last rglUnapplyContext, not the live surface. The value must be
// exactly one of the two buffers; a combination ends in the fatal error.
bool rglBindAsTexture(PBuffer& record, PBufferTexture which, bool rawDepth)
{
    if (!rglCan[eCanPbuffer])
        return false;
    switch (which) {
    case pbufferDepth:
        rglSetTextureTarget(texture2DTarget);
        rglBindTexture(record.depthTexture);
        // The compare mode is stored in the texture object and outlasts the bind, so it is set on
        // each call: raw reads give the stored depth, others the result of the comparison.
        rglGL.glTexParameteri(rglgl::TEXTURE_2D, pbgl::TEXTURE_COMPARE_MODE,
                              GLint(rawDepth ? pbgl::NONE : pbgl::COMPARE_R_TO_TEXTURE));
        return true;
    case pbufferColour:
        rglSetTextureTarget(texture2DTarget);
        // Through name 0 first, so that the bind reaches OpenGL even when the cache holds the name.
        rglBindTexture(0);
        rglBindTexture(record.colourTexture);
        return true;
    default: dbFatalfAux("unknown pbuffer buffer"); return false;
    }
}

// Only checks its argument: the bound texture is a separate copy, so the surface has nothing to be
// released from.
bool rglUnbindAsTexture(PBuffer&, PBufferTexture which)
{
    if (!rglCan[eCanPbuffer])
        return false;
    if (which != pbufferColour && which != pbufferDepth) {
        dbFatalfAux("unknown pbuffer buffer");
        return false;
    }
    return true;
}
