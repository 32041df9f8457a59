/*
 * Implements the WGL calls on top of SDL. A handle is the address of a heap record, and two
 * thread-local pointers hold the device context and context that wglMakeCurrent last set. Creating
 * a context or freeing a pbuffer may switch SDL's current context underneath, and RestoreCurrent
 * then brings SDL back in line with those pointers. ARB formats are numbered negatively and stored
 * per device context: wglChoosePixelFormatARB gives out the number, wglCreatePbufferARB sets it on
 * the buffer's own device context, and context creation branches on it.
 */
#include "Port/Corvask/Private/Corvask.WGL.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "VRK3/Private/Emu/Win/VRK.HWND.h"
#include "VRK3/Private/VRK.SDL.h"
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"

namespace {

// These two pointers are set together and cleared together, in wglMakeCurrent and
// wglDeleteContext. They own nothing, and each thread sees only its own pair.
thread_local HDC_Mac* pWGLCurrentHDC = nullptr;
thread_local HGLRC_Mac* pWGLCurrentHGLRC = nullptr;

HGLRC_Mac* FromHGLRC(HGLRC context) { return reinterpret_cast<HGLRC_Mac*>(context); }
HPBUFFERARB_Mac* FromPbuffer(HPBUFFERARB pbuffer) { return reinterpret_cast<HPBUFFERARB_Mac*>(pbuffer); }

// Passes a missing device context or window on as null, so callers need a single check on the
// result.
SDL_Window* SDLWindowOf(const HDC_Mac* dc)
{
    return dc != nullptr && dc->window != nullptr ? dc->window->window : nullptr;
}

void Flush()
{
    using FlushFn = void (*)();
    // The address is looked up on the first call and kept for the whole process.
    static const auto flush = reinterpret_cast<FlushFn>(SDL_GL_GetProcAddress("glFlush"));
    // glFlush acts on SDL's current context, so without one there is nothing to flush.
    if (flush != nullptr && SDL_GL_GetCurrentContext() != nullptr)
        flush();
}

// Pairs of a zero-terminated list; a null list has none.
template <typename Visit>
void ForEachPair(const int* list, Visit visit)
{
    // A zero key ends the list, so {key, value, 0} gives one visit, and a zero value in a pair
    // does not stop the walk.
    if (list == nullptr)
        return;
    for (; list[0] != 0; list += 2)
        visit(list[0], list[1]);
}

// Puts back what the calling thread had current before SDL made a new context current.
void RestoreCurrent()
{
    if (pWGLCurrentHGLRC != nullptr)
        SDL_GL_MakeCurrent(SDLWindowOf(pWGLCurrentHDC), pWGLCurrentHGLRC->glContext);
    else
        SDL_GL_MakeCurrent(nullptr, nullptr);
}

}  // namespace

// Picks the kind of context from the pixel format: -1 and -2 are the two fixed pbuffer formats,
// positive numbers are ordinary ones. The calling thread's WGL context is the same before and
// after, on success and on failure.
HGLRC MacCreateWGLContext(HDC hdc, bool resizeBackBuffer)
{
    HDC_Mac* dc = HDC_Mac::FromHDC(hdc);
    if (dc == nullptr || dc->window == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HWND_Mac* window = dc->window;
    const int format = GetPixelFormat(hdc);
    SDL_GLContext context = nullptr;
    SDL_GLContext sharedWith = nullptr;
    PIXELFORMATDESCRIPTOR descriptor{};
    if (format == -1 || format == -2) {
        // A pbuffer context shares with the context current on this thread; there must be one.
        if (pWGLCurrentHGLRC == nullptr || pWGLCurrentHGLRC->glContext == nullptr || window->window == nullptr) {
            SetLastError(ERROR_INVALID_PIXEL_FORMAT);
            return nullptr;
        }
        // Noted before the creation call, since that call changes what SDL has current.
        sharedWith = pWGLCurrentHGLRC->glContext;
        context = VRK::SDL::CreateGlContext(window->window, 0, 0, 0, true);
    } else if (format > 0 && DescribePixelFormat(hdc, format, sizeof(descriptor), &descriptor) != 0) {
        // Without an SDL window the context stays null and the call ends in the failure branch
        // below.
        if (window->window != nullptr)
            context = VRK::SDL::CreateGlContext(window->window, descriptor.cDepthBits, descriptor.cStencilBits, 0, false);
    } else {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return nullptr;
    }
    if (context == nullptr) {
        std::fprintf(stderr, "wglCreateContext: the driver refused an OpenGL context: %s\n", SDL_GetError());
        // A failed attempt may still have disturbed SDL's current context, so it is put back here
        // too.
        RestoreCurrent();
        SetLastError(ERROR_INVALID_VERSION_ARB);
        return nullptr;
    }
    // Has to come before RestoreCurrent, while the new context is still the current one.
    if (resizeBackBuffer && window->IsFullScreen())
        window->UpdateGlBackBufferSize();
    RestoreCurrent();
    // The record belongs to the handle's holder until wglDeleteContext frees it. sharedWith is
    // kept just for the comparison in wglShareLists.
    auto* record = new HGLRC_Mac{context, sharedWith};
    return reinterpret_cast<HGLRC>(record);
}

HGLRC wglCreateContextAttribsARB(HDC hdc, HGLRC, const int* attributes)
{
    // SDL applies these attributes to contexts created later, so they are set before
    // wglCreateContext runs. Keys not listed here are skipped.
    ForEachPair(attributes, [](int key, int value) {
        switch (key) {
        case WGL_CONTEXT_MAJOR_VERSION_ARB: SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, value); break;
        case WGL_CONTEXT_MINOR_VERSION_ARB: SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, value); break;
        case WGL_CONTEXT_FLAGS_ARB:
            // The value is compared whole, not bit by bit: 0x0002 sets the flag, while 0x0003
            // leaves SDL's setting as it was.
            if (value == WGL_CONTEXT_FORWARD_COMPATIBLE_BIT_ARB)
                SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
            break;
        case WGL_CONTEXT_PROFILE_MASK_ARB:
            if (value == WGL_CONTEXT_CORE_PROFILE_BIT_ARB)
                SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
            break;
        default: break;
        }
    });
    return wglCreateContext(hdc);
}

BOOL wglMakeCurrent(HDC hdc, HGLRC context)
{
    HGLRC_Mac* record = FromHGLRC(context);
    // Commands still queued in the outgoing context are flushed before it loses the thread. Making
    // the same context current again skips this.
    if (pWGLCurrentHGLRC != nullptr && pWGLCurrentHGLRC != record)
        Flush();
    // A null context means "none current" and succeeds whatever the device context is.
    if (record == nullptr) {
        SDL_GL_MakeCurrent(nullptr, nullptr);
        pWGLCurrentHDC = nullptr;
        pWGLCurrentHGLRC = nullptr;
        return TRUE;
    }
    HDC_Mac* dc = HDC_Mac::FromHDC(hdc);
    // Returns before SDL is touched, so the previous context stays current.
    if (dc == nullptr)
        return FALSE;
    if (SDL_GL_MakeCurrent(SDLWindowOf(dc), record->glContext) != 0) {
        // The thread keeps no context it could not make current.
        std::fprintf(stderr, "wglMakeCurrent: %s\n", SDL_GetError());
        pWGLCurrentHDC = nullptr;
        pWGLCurrentHGLRC = nullptr;
        return FALSE;
    }
    // Recorded only once SDL has accepted the switch, so that RestoreCurrent never goes back to a
    // pair that failed.
    pWGLCurrentHDC = dc;
    pWGLCurrentHGLRC = record;
    return TRUE;
}

HDC wglGetCurrentDC() { return pWGLCurrentHDC != nullptr ? pWGLCurrentHDC->ToHDC() : nullptr; }

HGLRC wglGetCurrentContext() { return reinterpret_cast<HGLRC>(pWGLCurrentHGLRC); }

// Frees both the SDL context and its record, so the handle is invalid afterwards. The current
// pointers are thread-local, so only the calling thread's pair can be cleared here.
BOOL wglDeleteContext(HGLRC context)
{
    HGLRC_Mac* record = FromHGLRC(context);
    if (record == nullptr)
        return FALSE;
    // Deleting the calling thread's current context leaves it with none, never a dangling one.
    if (record == pWGLCurrentHGLRC) {
        Flush();
        SDL_GL_MakeCurrent(nullptr, nullptr);
        pWGLCurrentHDC = nullptr;
        pWGLCurrentHGLRC = nullptr;
    }
    if (record->glContext != nullptr)
        SDL_GL_DeleteContext(record->glContext);
    delete record;
    return TRUE;
}

// Sets up no sharing; it reports whether b was created sharing with a. Order matters: a pbuffer
// context passed as b matches the context that was current when it was made, and a context with an
// ordinary format has no partner, so as b it gives FALSE.
BOOL wglShareLists(HGLRC a, HGLRC b)
{
    return a != nullptr && b != nullptr && FromHGLRC(b)->sharedWith == FromHGLRC(a)->glContext ? TRUE : FALSE;
}

BOOL SwapBuffers(HDC hdc)
{
    HDC_Mac* dc = HDC_Mac::FromHDC(hdc);
    if (dc == nullptr || dc->window == nullptr || dc->window->window == nullptr)
        return FALSE;
    dc->window->MacPresentScaled();
    SDL_GL_SwapWindow(dc->window->window);
    return TRUE;
}

// Intervals are reduced to off or on: 0 stays 0, while 2 and -1 both become 1. SDL returns 0 for
// success, which is turned into TRUE.
BOOL wglSwapIntervalEXT(int interval) { return SDL_GL_SetSwapInterval(interval != 0 ? 1 : 0) == 0 ? TRUE : FALSE; }

int wglGetSwapIntervalEXT() { return SDL_GL_GetSwapInterval() != 0 ? 1 : 0; }

const char* wglGetExtensionsStringARB(HDC)
{
    // The two literals join into one string; the space ending the first keeps the names on either
    // side of the join apart.
    return "WGL_ARB_extensions_string WGL_ARB_pixel_format WGL_ARB_pbuffer WGL_ARB_render_texture "
           "WGL_NV_render_depth_texture WGL_EXT_swap_control ";
}

namespace {

// A null function marks a name that is listed but has no implementation; looking it up gives the
// same answer as an unknown name.
struct ProcEntry {
    const char* name;
    PROC function;
};

// Erases the signature so that differing functions fit one table. A caller has to cast the pointer
// back to the function's real type before calling it.
template <typename F>
PROC AsProc(F function)
{
    return reinterpret_cast<PROC>(function);
}

// The pixel-format and swap entries map wgl names to the plain GDI functions. wglCreateContext
// here is whichever edition's definition the program is linked with.
const ProcEntry kProcs[] = {
    {"wglGetCurrentDC", AsProc(wglGetCurrentDC)},
    {"wglGetCurrentContext", AsProc(wglGetCurrentContext)},
    {"wglCreateContext", AsProc(wglCreateContext)},
    {"wglDeleteContext", AsProc(wglDeleteContext)},
    {"wglGetProcAddress", AsProc(wglGetProcAddress)},
    {"wglMakeCurrent", AsProc(wglMakeCurrent)},
    {"wglChoosePixelFormat", AsProc(ChoosePixelFormat)},
    {"wglSetPixelFormat", AsProc(SetPixelFormat)},
    {"wglGetPixelFormat", AsProc(GetPixelFormat)},
    {"wglDescribePixelFormat", AsProc(DescribePixelFormat)},
    {"wglSwapBuffers", AsProc(SwapBuffers)},
    {"wglShareLists", AsProc(wglShareLists)},
    {"wglGetExtensionsStringARB", AsProc(wglGetExtensionsStringARB)},
    {"wglAllocateMemoryNV", nullptr},
    {"wglFreeMemoryNV", nullptr},
    {"wglSwapIntervalEXT", AsProc(wglSwapIntervalEXT)},
    {"wglGetSwapIntervalEXT", AsProc(wglGetSwapIntervalEXT)},
    {"wglCreatePbufferARB", AsProc(wglCreatePbufferARB)},
    {"wglGetPbufferDCARB", AsProc(wglGetPbufferDCARB)},
    {"wglReleasePbufferDCARB", AsProc(wglReleasePbufferDCARB)},
    {"wglDestroyPbufferARB", AsProc(wglDestroyPbufferARB)},
    {"wglQueryPbufferARB", AsProc(wglQueryPbufferARB)},
    {"wglGetPixelFormatAttribivARB", AsProc(wglGetPixelFormatAttribivARB)},
    {"wglGetPixelFormatAttribfvARB", AsProc(wglGetPixelFormatAttribfvARB)},
    {"wglChoosePixelFormatARB", AsProc(wglChoosePixelFormatARB)},
    {"wglBindTexImageARB", AsProc(wglBindTexImageARB)},
    {"wglReleaseTexImageARB", AsProc(wglReleaseTexImageARB)},
    {"wglSetPbufferAttribARB", AsProc(wglSetPbufferAttribARB)},
};
// Adding or removing an entry means changing this count as well.
static_assert(sizeof(kProcs) / sizeof(kProcs[0]) == 28);

}  // namespace

// Names must match exactly, including case. OpenGL's own functions, such as glFlush, are not in
// the table and give null.
PROC wglGetProcAddress(const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (const ProcEntry& entry : kProcs) {
        if (std::strcmp(entry.name, name) == 0)
            return entry.function;
    }
    return nullptr;
}

// ---- ARB pixel formats ----

BOOL wglChoosePixelFormatARB(HDC hdc, const int* intAttributes, const FLOAT*, UINT maxFormats, int* formats,
                             UINT* count)
{
    HDC_Mac* dc = HDC_Mac::FromHDC(hdc);
    if (dc == nullptr)
        return FALSE;
    // The two fixed formats go in first, on the first call for this device context, so they hold
    // places 1 and 2 and are known as -1 (colour) and -2 (depth and stencil). MacCreateWGLContext
    // relies on those numbers.
    if (dc->arbFormats.empty()) {
        dc->arbFormats.push_back({{WGL_DRAW_TO_PBUFFER_ARB, 1},
                                  {WGL_BIND_TO_TEXTURE_RGBA_ARB, 1},
                                  {WGL_COLOR_BITS_ARB, 32},
                                  {WGL_RED_BITS_ARB, 8},
                                  {WGL_GREEN_BITS_ARB, 8},
                                  {WGL_BLUE_BITS_ARB, 8},
                                  {WGL_ALPHA_BITS_ARB, 8}});
        dc->arbFormats.push_back({{WGL_DRAW_TO_PBUFFER_ARB, 1},
                                  {WGL_BIND_TO_TEXTURE_DEPTH_NV, 1},
                                  {WGL_DEPTH_BITS_ARB, 24},
                                  {WGL_STENCIL_BITS_ARB, 8}});
    }
    if (intAttributes == nullptr)
        return FALSE;
    // A key given twice keeps its last value.
    std::map<int32_t, int32_t> wanted;
    ForEachPair(intAttributes, [&](int key, int value) { wanted[key] = value; });
    int n = 0;
    // Indexing the map adds a missing key with value 0, so an attribute that was not asked for
    // reads as not wanted.
    if (wanted[WGL_DRAW_TO_PBUFFER_ARB] != 0) {
        if (wanted[WGL_BIND_TO_TEXTURE_RGBA_ARB] != 0)
            n = 1;
        else if (wanted[WGL_BIND_TO_TEXTURE_DEPTH_NV] != 0)
            n = 2;
    } else {
        // The test above may have added this key; it is removed so that the stored format holds
        // just what was asked for. The first such request becomes place 3 and is returned as -3,
        // and each later one is appended after it.
        wanted.erase(WGL_DRAW_TO_PBUFFER_ARB);
        dc->arbFormats.push_back(wanted);
        n = static_cast<int>(dc->arbFormats.size());
    }
    // The sign keeps these numbers apart from the ordinary positive ones.
    if (maxFormats != 0 && formats != nullptr)
        formats[0] = -n;
    if (count != nullptr)
        *count = 1;
    return TRUE;
}

BOOL wglGetPixelFormatAttribivARB(HDC hdc, int format, int, UINT count, const int* attributes, int* values)
{
    HDC_Mac* dc = HDC_Mac::FromHDC(hdc);
    // Valid numbers run from -1 down to minus the list's size. Widening to 64 bits before negating
    // keeps the lowest int from overflowing.
    if (dc == nullptr || format >= 0 || static_cast<int64_t>(dc->arbFormats.size()) < -static_cast<int64_t>(format))
        return FALSE;
    if (count == 0)
        return TRUE;
    if (attributes == nullptr || values == nullptr)
        return FALSE;
    // Place 1 is index 0, so format -3 reads element 2.
    const std::map<int32_t, int32_t>& chosen = dc->arbFormats[static_cast<size_t>(-static_cast<int64_t>(format) - 1)];
    for (UINT i = 0; i < count; ++i) {
        // An attribute the format does not hold reads as 0: WGL_DEPTH_BITS_ARB gives 24 for format
        // -2 and 0 for format -1.
        const auto found = chosen.find(attributes[i]);
        values[i] = found != chosen.end() ? found->second : 0;
    }
    return TRUE;
}

BOOL wglGetPixelFormatAttribfvARB(HDC, int, int, UINT, const int*, FLOAT*) { return FALSE; }

// ---- Pbuffers ----

HPBUFFERARB wglCreatePbufferARB(HDC hdc, int format, int width, int height, const int* attributes)
{
    HDC_Mac* dc = HDC_Mac::FromHDC(hdc);
    if (dc == nullptr || attributes == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto* pbuffer = new HPBUFFERARB_Mac;
    ForEachPair(attributes, [&](int key, int value) { pbuffer->attributes[key] = value; });
    pbuffer->width = width;
    pbuffer->height = height;
    // The buffer gets a device context of its own on the same window, so its format can differ
    // from the window's.
    pbuffer->dc = new HDC_Mac(dc->window);
    // The list is copied so that a negative format number means the same on the new device context
    // as on the one it was chosen with.
    pbuffer->dc->arbFormats = dc->arbFormats;
    SetPixelFormat(pbuffer->dc->ToHDC(), format, nullptr);
    return reinterpret_cast<HPBUFFERARB>(pbuffer);
}

// Hands out the same device context on each call, and null once it has been released.
HDC wglGetPbufferDCARB(HPBUFFERARB pbuffer)
{
    HPBUFFERARB_Mac* record = FromPbuffer(pbuffer);
    return record != nullptr && record->dc != nullptr ? record->dc->ToHDC() : nullptr;
}

int wglReleasePbufferDCARB(HPBUFFERARB pbuffer, HDC)
{
    HPBUFFERARB_Mac* record = FromPbuffer(pbuffer);
    if (record == nullptr || record->dc == nullptr)
        return FALSE;
    record->dc->arbFormats.clear();
    record->dc->Release();
    // Cleared so that a second release returns FALSE instead of releasing twice.
    record->dc = nullptr;
    return TRUE;
}

namespace {

// The buffer's GL storage goes with it. The texture and the renderbuffer belong to the share group:
// the buffer's own context frees them, or else whatever context of the group is current. The
// framebuffer belongs to the buffer's context alone and is freed only there (otherwise it goes
// when that context is deleted).
void FreePbufferStorage(HPBUFFERARB_Mac& record)
{
    if (record.framebuffer == 0 && record.texture == 0 && record.renderbuffer == 0)
        return;
    using DeleteFn = void (*)(int, const uint32_t*);
    // own is true only if the buffer's own context could be made current. After
    // wglReleasePbufferDCARB there is no device context left, so own is false and the framebuffer
    // is not deleted here.
    const bool own = record.context != nullptr && record.dc != nullptr && SDLWindowOf(record.dc) != nullptr &&
                     SDL_GL_MakeCurrent(SDLWindowOf(record.dc), FromHGLRC(record.context)->glContext) == 0;
    if (own || SDL_GL_GetCurrentContext() != nullptr) {
        // Looked up only inside this branch, where some context is current.
        const auto deleteTextures = reinterpret_cast<DeleteFn>(SDL_GL_GetProcAddress("glDeleteTextures"));
        const auto deleteRenderbuffers = reinterpret_cast<DeleteFn>(SDL_GL_GetProcAddress("glDeleteRenderbuffers"));
        const auto deleteFramebuffers = reinterpret_cast<DeleteFn>(SDL_GL_GetProcAddress("glDeleteFramebuffers"));
        if (record.texture != 0 && deleteTextures != nullptr)
            deleteTextures(1, &record.texture);
        if (record.renderbuffer != 0 && deleteRenderbuffers != nullptr)
            deleteRenderbuffers(1, &record.renderbuffer);
        if (own && record.framebuffer != 0 && deleteFramebuffers != nullptr)
            deleteFramebuffers(1, &record.framebuffer);
    }
    // The calling thread's WGL context never changed: SDL's is put back to it.
    if (own)
        RestoreCurrent();
    record.texture = record.renderbuffer = record.framebuffer = 0;
}

}  // namespace

BOOL wglDestroyPbufferARB(HPBUFFERARB pbuffer)
{
    HPBUFFERARB_Mac* record = FromPbuffer(pbuffer);
    if (record == nullptr)
        return FALSE;
    // Must come before the delete, since it reads the record's names, context and device context.
    FreePbufferStorage(*record);
    delete record;
    return TRUE;
}

// An attribute other than these three returns FALSE and leaves the value untouched.
BOOL wglQueryPbufferARB(HPBUFFERARB pbuffer, int attribute, int* value)
{
    HPBUFFERARB_Mac* record = FromPbuffer(pbuffer);
    if (record == nullptr || value == nullptr)
        return FALSE;
    switch (attribute) {
    case WGL_PBUFFER_WIDTH_ARB: *value = record->width; return TRUE;
    case WGL_PBUFFER_HEIGHT_ARB: *value = record->height; return TRUE;
    // The buffer is never reported as lost.
    case WGL_PBUFFER_LOST_ARB: *value = 0; return TRUE;
    default: return FALSE;
    }
}

// These three report success and do nothing else.
BOOL wglBindTexImageARB(HPBUFFERARB, int) { return TRUE; }
BOOL wglReleaseTexImageARB(HPBUFFERARB, int) { return TRUE; }
BOOL wglSetPbufferAttribARB(HPBUFFERARB, const int*) { return TRUE; }
