// Off-screen buffer storage as framebuffer objects, through the entry points SDL finds by name (the
// legacy edition loads no GL library of its own here).
#include "Port/Corvask/Private/Corvask.WGLPbuffer.h"

#include <SDL.h>

#include <algorithm>
#include <type_traits>

namespace {

// The GL constants this file uses (the porting layer includes no GL header).
constexpr uint32_t kTexture2D = 0x0DE1;
constexpr uint32_t kTextureBaseLevel = 0x813C;
constexpr uint32_t kTextureMaxLevel = 0x813D;
constexpr uint32_t kFramebuffer = 0x8D40;
constexpr uint32_t kRenderbuffer = 0x8D41;
constexpr uint32_t kColorAttachment0 = 0x8CE0;
constexpr uint32_t kDepthAttachment = 0x8D00;
constexpr uint32_t kStencilAttachment = 0x8D20;
constexpr uint32_t kNone = 0;
constexpr uint32_t kRGBA = 0x1908;
constexpr uint32_t kRGBA8 = 0x8058;
constexpr uint32_t kUnsignedByte = 0x1401;
constexpr uint32_t kDepth24Stencil8 = 0x88F0;
constexpr uint32_t kDepthStencil = 0x84F9;
constexpr uint32_t kUnsignedInt248 = 0x84FA;
constexpr uint32_t kColorBufferBit = 0x00004000;
constexpr uint32_t kDepthBufferBit = 0x00000100;
constexpr uint32_t kStencilBufferBit = 0x00000400;

// Entry points for one call of MacInitializeWGLPbuffer, which fills a fresh table each time. The
// pointers are called through these signatures unchecked, so each must match the GL function it is
// loaded from.
struct GL {
    void (*GenTextures)(int, uint32_t*);
    void (*BindTexture)(uint32_t, uint32_t);
    void (*TexParameteri)(uint32_t, uint32_t, int);
    void (*TexImage2D)(uint32_t, int, int, int, int, int, uint32_t, uint32_t, const void*);
    void (*GenFramebuffers)(int, uint32_t*);
    void (*BindFramebuffer)(uint32_t, uint32_t);
    void (*FramebufferTexture2D)(uint32_t, uint32_t, uint32_t, uint32_t, int);
    void (*GenRenderbuffers)(int, uint32_t*);
    void (*BindRenderbuffer)(uint32_t, uint32_t);
    void (*RenderbufferStorage)(uint32_t, uint32_t, int, int);
    void (*FramebufferRenderbuffer)(uint32_t, uint32_t, uint32_t, uint32_t);
    void (*DrawBuffer)(uint32_t);
    void (*ReadBuffer)(uint32_t);
    void (*ClearColor)(float, float, float, float);
    void (*ClearDepth)(double);
    void (*ClearStencil)(int);
    void (*Clear)(uint32_t);

    // Looked up in the context current now: entry points may differ between contexts.
    bool Load()
    {
        // A missing entry point does not stop the loop of lookups; it only turns the result false,
        // and the caller then uses none of them.
        bool all = true;
        auto get = [&all](auto& fn, const char* name) {
            // decltype(fn) is a reference to the member, so the reference is stripped to get the
            // pointer type to cast to.
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_GL_GetProcAddress(name));
            all = all && fn != nullptr;
        };
        get(GenTextures, "glGenTextures");
        get(BindTexture, "glBindTexture");
        get(TexParameteri, "glTexParameteri");
        get(TexImage2D, "glTexImage2D");
        get(GenFramebuffers, "glGenFramebuffers");
        get(BindFramebuffer, "glBindFramebuffer");
        get(FramebufferTexture2D, "glFramebufferTexture2D");
        get(GenRenderbuffers, "glGenRenderbuffers");
        get(BindRenderbuffer, "glBindRenderbuffer");
        get(RenderbufferStorage, "glRenderbufferStorage");
        get(FramebufferRenderbuffer, "glFramebufferRenderbuffer");
        get(DrawBuffer, "glDrawBuffer");
        get(ReadBuffer, "glReadBuffer");
        get(ClearColor, "glClearColor");
        get(ClearDepth, "glClearDepth");
        get(ClearStencil, "glClearStencil");
        get(Clear, "glClear");
        return all;
    }
};

}  // namespace

void MacInitializeWGLPbuffer(HPBUFFERARB buffer, HDC dc, HGLRC context, uint32_t* texture)
{
    auto* record = reinterpret_cast<HPBUFFERARB_Mac*>(buffer);
    // Returns before any context is touched, and *texture is not written.
    if (record == nullptr)
        return;
    // Read before wglMakeCurrent below replaces them, for the restoring call at the end.
    const HDC previousDC = wglGetCurrentDC();
    const HGLRC previous = wglGetCurrentContext();
    // Both are stored even when the context cannot be made current or an entry point is missing.
    record->dc = HDC_Mac::FromHDC(dc);
    record->context = context;
    GL gl{};
    // The order matters: Load looks names up in the current context, so it runs only once the
    // switch has succeeded. If either fails, *texture and the record's texture and framebuffer
    // stay as they were.
    if (wglMakeCurrent(dc, context) && gl.Load()) {
        uint32_t name = 0;
        gl.GenTextures(1, &name);
        if (texture != nullptr)
            *texture = name;
        record->texture = name;
        gl.GenFramebuffers(1, &record->framebuffer);
        gl.BindFramebuffer(kFramebuffer, record->framebuffer);
        // With no colour attachment yet, drawing and reading colour are switched off. The
        // depth-only branch keeps it so, as older GL calls a framebuffer incomplete when its draw
        // or read buffer names an empty attachment; the RGBA branch switches both back on.
        gl.DrawBuffer(kNone);
        gl.ReadBuffer(kNone);
        gl.BindTexture(kTexture2D, record->texture);
        record->levels = 1;
        gl.TexParameteri(kTexture2D, kTextureBaseLevel, 0);
        // One level gives a maximum of 0. GL's default range expects a full mipmap chain under its
        // default minifying filter, and a texture with a single level would then count as
        // incomplete.
        gl.TexParameteri(kTexture2D, kTextureMaxLevel, record->levels - 1);
        // Looks up with find, so asking for an absent key adds nothing to the map. Absent keys
        // read as 0, which matches neither format tested below.
        const auto attribute = [record](int32_t key) {
            const auto found = record->attributes.find(key);
            return found != record->attributes.end() ? found->second : 0;
        };
        // Every level, halving the size down to 1.
        const auto allocate = [&](uint32_t internalFormat, uint32_t format, uint32_t type) {
            // The floor of 1 matters for oblong sizes: 256 by 64 at level 7 would be 2 by 0 and
            // becomes 2 by 1. The null data pointer reserves storage without filling it, hence the
            // clears below.
            for (int level = 0; level < record->levels; ++level)
                gl.TexImage2D(kTexture2D, level, static_cast<int>(internalFormat),
                              std::max(1, record->width >> level), std::max(1, record->height >> level), 0, format,
                              type, nullptr);
        };
        // Tested first, so a buffer that asks for both formats gets the colour texture and its
        // depth goes to the renderbuffer.
        if (attribute(WGL_TEXTURE_FORMAT_ARB) == WGL_TEXTURE_RGBA_ARB) {
            allocate(kRGBA8, kRGBA, kUnsignedByte);
            gl.FramebufferTexture2D(kFramebuffer, kColorAttachment0, kTexture2D, record->texture, 0);
            gl.ReadBuffer(kColorAttachment0);
            gl.DrawBuffer(kColorAttachment0);
            gl.BindTexture(kTexture2D, 0);
            gl.GenRenderbuffers(1, &record->renderbuffer);
            gl.BindRenderbuffer(kRenderbuffer, record->renderbuffer);
            gl.RenderbufferStorage(kRenderbuffer, kDepth24Stencil8, record->width, record->height);
            // Depth and stencil are packed in one renderbuffer, so the same name is attached at
            // both points.
            gl.FramebufferRenderbuffer(kFramebuffer, kDepthAttachment, kRenderbuffer, record->renderbuffer);
            gl.FramebufferRenderbuffer(kFramebuffer, kStencilAttachment, kRenderbuffer, record->renderbuffer);
            // The clear values are state of the given context and remain set after this call.
            gl.ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
            gl.ClearDepth(1.0);
            gl.ClearStencil(0);
            gl.Clear(kColorBufferBit | kDepthBufferBit | kStencilBufferBit);
        } else if (attribute(WGL_DEPTH_TEXTURE_FORMAT_NV) == WGL_TEXTURE_DEPTH_COMPONENT_NV) {
            // Even without data, GL accepts a packed depth-stencil internal format only with the
            // matching format and type.
            allocate(kDepth24Stencil8, kDepthStencil, kUnsignedInt248);
            gl.FramebufferTexture2D(kFramebuffer, kDepthAttachment, kTexture2D, record->texture, 0);
            gl.FramebufferTexture2D(kFramebuffer, kStencilAttachment, kTexture2D, record->texture, 0);
            gl.BindTexture(kTexture2D, 0);
            gl.ClearDepth(1.0);
            gl.Clear(kDepthBufferBit);
        } else {
            // The texture and framebuffer names exist here, but the texture has no image and
            // nothing is attached.
            gl.BindTexture(kTexture2D, 0);
        }
    }
    // Reached on the failure path too. The new framebuffer is left bound in the given context, as
    // nothing above unbinds it.
    wglMakeCurrent(previousDC, previous);
}
