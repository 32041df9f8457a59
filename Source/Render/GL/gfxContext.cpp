/*
 * Creates an OpenGL 3.3 core context on a window and runs the frame cycle on it. The device
 * handles and strings sit in one static record, while the render state (filters, the presented
 * flag, the error word) belongs to the shared workspace gG3WS. An attach goes from the pixel
 * format through a temporary context and the extension loader to the real context, its strings and
 * the workspace's start-up; a detach takes this down again, starting while the context is still
 * current. Frames run start, draw, end, and the swap of a frame is normally left to the start of
 * the next.
 */
#include "Source/Render/GL/gfxContext.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

#include "Port/Corvask/Private/Corvask.WGL.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxGL.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxReport.h"
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The context layer: one attachment at a time.
struct ContextLayer {
    // Set by GFX_glCreate and not cleared by a detach, so a second create fails even after the
    // window has gone.
    bool created = false;
    bool attached = false;
    HWND window = nullptr;
    HDC dc = nullptr;
    HGLRC context = nullptr;
    // These three point at text owned by GL, not at copies, so they are nulled whenever the
    // context goes.
    const char* vendor = nullptr;
    const char* version = nullptr;
    const char* renderer = nullptr;
    int partNumber = 0;
    char partSuffix[32] = {};
    bool suppressSwap = false;
    bool logShaderCompiles = false;
    uint32_t framesPresented = 0;
    BOOL (*swapInterval)(int) = nullptr;
    // Kept apart from the pointer so that a driver without the entry point is asked once and not
    // at each call.
    bool swapIntervalLooked = false;
};

ContextLayer gLayer;

// The identifiers of the GL string names, made on first use.
struct StringNames {
    uint32_t vendor = GFX_identGenStr("vendor", true);
    uint32_t version = GFX_identGenStr("version", true);
    uint32_t renderer = GFX_identGenStr("renderer", true);
    uint32_t partEx = GFX_identGenStr("part_ex", true);
};

const StringNames& Names()
{
    // As a function-local static the identifiers are generated at the first lookup, not during
    // static initialisation, whose order between source files is not fixed.
    static const StringNames names;
    return names;
}

void ForgetStrings()
{
    gLayer.vendor = gLayer.version = gLayer.renderer = nullptr;
    gLayer.partNumber = 0;
    gLayer.partSuffix[0] = '\0';
}

void Present()
{
    SwapBuffers(gLayer.dc);
    // Tells the next GFX_displayStartFrame that the swap is done; GFX_displayEndFrame clears it
    // again.
    gG3WS.presented = true;
    ++gLayer.framesPresented;
}

// Leaves no context, device context or loaded entry point behind a failed attach.
int FailAttach()
{
    HELP_GLUnload();
    ForgetStrings();
    // An attach can fail before the real context exists, hence the test. The context goes before
    // the device context it was created on.
    if (gLayer.context != nullptr) {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(gLayer.context);
        gLayer.context = nullptr;
    }
    if (gLayer.dc != nullptr)
        ReleaseDC(gLayer.window, gLayer.dc);
    gLayer.dc = nullptr;
    gLayer.window = nullptr;
    return -1;
}

const char* GLText(GLenum name) { return reinterpret_cast<const char*>(gGL.GetString(name)); }

}  // namespace

bool GFX_glCreate()
{
    if (gLayer.created)
        return false;
    gLayer.created = true;
    return true;
}

// Scans for a space followed by digits, so digits glued to letters, as in "X9800", do not count.
// "Card 9800GT rev 12" gives part 9800 and suffix "GT": the run 9800 has four digits and the later
// 12 only two. Outputs without a find keep their old values, so the caller must reset them first.
void HELP_LocateRendererSubs(const char* renderer, int& part, char (&suffix)[32])
{
    if (renderer == nullptr)
        return;
    const char* best = nullptr;
    size_t bestLength = 0;
    size_t i = 0;
    while (renderer[i] != '\0') {
        if (renderer[i] == ' ') {
            size_t j = i + 1;
            // The cast matters because isdigit has undefined behaviour for a negative char.
            while (std::isdigit(static_cast<unsigned char>(renderer[j])))
                ++j;
            const size_t length = j - (i + 1);
            if (length > 0) {
                // Strictly longer, so of two runs of equal length the first stays.
                if (length > bestLength) {
                    best = renderer + i + 1;
                    bestLength = length;
                }
                if (renderer[j] == '\0')
                    break;
                i = j + 1;
                continue;
            }
        }
        ++i;
    }
    if (best == nullptr)
        return;
    long long value = 0;
    // Clamping after each digit keeps the next multiplication well inside long long, so a very
    // long run ends at INT32_MAX instead of overflowing.
    for (size_t k = 0; k < bestLength; ++k)
        value = std::min(value * 10 + (best[k] - '0'), static_cast<long long>(INT32_MAX));
    part = static_cast<int>(value);
    const char* end = best + bestLength;
    size_t n = 0;
    while (end[n] != '\0' && end[n] != ' ')
        ++n;
    if (n > 0) {
        // Cuts the suffix to 31 characters, leaving room for the terminator.
        n = std::min(n, sizeof(suffix) - 1);
        std::memcpy(suffix, end, n);
        suffix[n] = '\0';
    }
}

int GFX_windowAttach(void* window, void* instance, unsigned pixelFormat, void* (*rebuild)(unsigned))
{
    (void)instance;
    (void)rebuild;
    if (gLayer.attached)
        return 0;
    gLayer.window = static_cast<HWND>(window);
    gLayer.dc = GetDC(gLayer.window);

    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof(pfd);
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DOUBLEBUFFER | PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    pfd.iPixelType = PFD_TYPE_RGBA;
    // A pixelFormat of 7 asks for 32 colour, 24 depth and 8 stencil bits, and 3 leaves the stencil
    // out. ChoosePixelFormat returns the closest format, not necessarily an exact one.
    pfd.cColorBits = (pixelFormat & 1) != 0 ? 32 : 0;
    pfd.cDepthBits = (pixelFormat & 2) != 0 ? 24 : 0;
    pfd.cStencilBits = (pixelFormat & 4) != 0 ? 8 : 0;
    pfd.iLayerType = PFD_MAIN_PLANE;
    const int format = ChoosePixelFormat(gLayer.dc, &pfd);
    if (format == 0 || !SetPixelFormat(gLayer.dc, format, &pfd)) {
        // Clears the thread's error code so that later code reading GetLastError does not pick up
        // this failure.
        SetLastError(0);
        return FailAttach();
    }

    // A plain context first, for the extension loader.
    HGLRC first = wglCreateContext(gLayer.dc);
    if (!wglMakeCurrent(gLayer.dc, first)) {
        if (first != nullptr)
            wglDeleteContext(first);
        return FailAttach();
    }
    // Makes GLEW try to load every entry point, even those the driver does not list as extensions.
    // It must be set before glewInit, which in turn needs a current context.
    glewExperimental = GL_TRUE;
    // Under an EGL display (SDL's offscreen driver) GLEW loads every GL entry point and then
    // reports that it found no GLX display: that is no failure here.
    const GLenum loaded = glewInit();
    if (loaded != GLEW_OK && loaded != GLEW_ERROR_NO_GLX_DISPLAY)
        dbTracefAux("GL: the extension loader reports %u", static_cast<unsigned>(loaded));
    wglMakeCurrent(nullptr, nullptr);
    if (first != nullptr)
        wglDeleteContext(first);

    const int attributes[] = {WGL_CONTEXT_MAJOR_VERSION_ARB,
                              3,
                              WGL_CONTEXT_MINOR_VERSION_ARB,
                              3,
                              WGL_CONTEXT_FLAGS_ARB,
                              WGL_CONTEXT_FORWARD_COMPATIBLE_BIT_ARB,
                              WGL_CONTEXT_PROFILE_MASK_ARB,
                              WGL_CONTEXT_CORE_PROFILE_BIT_ARB,
                              0};
    // Asks for a forward-compatible 3.3 core context. If creating it or making it current fails,
    // the strings are still null and the check below turns that into a failed attach.
    gLayer.context = wglCreateContextAttribsARB(gLayer.dc, nullptr, attributes);
    if (gLayer.context != nullptr && wglMakeCurrent(gLayer.dc, gLayer.context)) {
        // The table behind gGL is filled with the new context current and before GLText, which
        // already calls through it.
        HELP_GLLoad();
        gLayer.vendor = GLText(GL_VENDOR);
        gLayer.version = GLText(GL_VERSION);
        gLayer.renderer = GLText(GL_RENDERER);
        gLayer.partNumber = 0;
        gLayer.partSuffix[0] = '\0';
        HELP_LocateRendererSubs(gLayer.renderer, gLayer.partNumber, gLayer.partSuffix);
        GLint major = 0, minor = 0;
        gGL.GetIntegerv(GL_MAJOR_VERSION, &major);
        gGL.GetIntegerv(GL_MINOR_VERSION, &minor);
        dbTracefAux("GL Info: %d.%d - %s", major, minor, gLayer.version != nullptr ? gLayer.version : "");
        dbTracefAux("GL Vendor: %s", gLayer.vendor != nullptr ? gLayer.vendor : "");
        dbTracefAux("GL Renderer: %s", gLayer.renderer != nullptr ? gLayer.renderer : "");
        dbTracefAux("GL Part ID: %d", gLayer.partNumber);
        if (gLayer.partSuffix[0] != '\0')
            dbTracefAux("GL Part EX: %s", gLayer.partSuffix);
    }
    if (gLayer.vendor == nullptr || gLayer.version == nullptr || gLayer.renderer == nullptr)
        return FailAttach();

    bool reloads = false;
    CmdLine::Get("allowProgramReloads", reloads);
    gG3WS.allowProgramReloads = reloads;
    // Reset first, so that the setting of an earlier attach cannot carry over.
    gLayer.logShaderCompiles = false;
    CmdLine::Get("logShaderCompiles", gLayer.logShaderCompiles);
    int reportSeconds = 0;
    CmdLine::Get("genFPSReport", reportSeconds);
    if (reportSeconds > 0)
        HELP_Report().Start(reportSeconds, "bin:glReport.log");

    // The workspace starts with the context current and the entry points loaded. The attached flag
    // is set last, so no failing path leaves it on.
    gG3WS.Init();
    gLayer.attached = true;
    return 1;
}

int GFX_windowDetach()
{
    // Runs before the attached test, so the report is finished even when there is no window to
    // detach.
    HELP_Report().Finish();
    if (!gLayer.attached)
        return 0;
    // The workspace shuts down while its context is still current and the entry points are loaded;
    // moving this below the next lines would leave it without a device.
    gG3WS.Exit();
    wglMakeCurrent(gLayer.dc, nullptr);
    wglDeleteContext(gLayer.context);
    gLayer.context = nullptr;
    ReleaseDC(gLayer.window, gLayer.dc);
    gLayer.dc = nullptr;
    gLayer.window = nullptr;
    HELP_GLUnload();
    ForgetStrings();
    gLayer.attached = false;
    return 1;
}

bool GFX_windowAttached() { return gLayer.attached; }

bool HELP_LogShaderCompiles() { return gLayer.logShaderCompiles; }

const char* GFX_glGetStr(unsigned identifier)
{
    const StringNames& names = Names();
    if (identifier == names.vendor)
        return gLayer.vendor;
    if (identifier == names.version)
        return gLayer.version;
    if (identifier == names.renderer)
        return gLayer.renderer;
    // With a device, a renderer without a suffix gives an empty string; null is kept for the
    // detached state.
    if (identifier == names.partEx)
        return gLayer.renderer != nullptr ? gLayer.partSuffix : nullptr;
    return nullptr;
}

int GFX_glGetPartNumber() { return gLayer.partNumber; }

void gen3WS::SetFrameSync(int mode)
{
    // Mode 0 turns synchronisation off, mode 2 asks for the adaptive kind, and any other value
    // means one refresh per swap.
    const int interval = mode == 2 ? -1 : (mode != 0 ? 1 : 0);
    if (!gLayer.swapIntervalLooked) {
        gLayer.swapIntervalLooked = true;
        gLayer.swapInterval = reinterpret_cast<BOOL (*)(int)>(wglGetProcAddress("wglSwapIntervalEXT"));
    }
    if (gLayer.swapInterval == nullptr || !gLayer.attached)
        return;
    // Adaptive synchronisation (-1) is refused by some drivers (llvmpipe): plain synchronisation
    // then.
    if (!gLayer.swapInterval(interval) && interval == -1)
        gLayer.swapInterval(1);
}

// ---- Frames -------------------------------------------------------------------------------------

void GFX_displayStartFrame(float time, float frameSeconds)
{
    HELP_ReportFrameTime(frameSeconds);
    // Shows the previous frame unless GFX_displayShowFrame has done so since the last
    // GFX_displayEndFrame. While swapping is suppressed the flag stays clear, so the first start
    // after the suppression ends does the swap.
    if (!gG3WS.presented && !gLayer.suppressSwap)
        Present();
    // A time of zero or less leaves the display timer at its last value.
    if (time > 0.0f)
        gG3WS.displayTimer = time;
    gGL.Enable(GL_DEPTH_TEST);
    gG3WS.StartFilters();
}

void GFX_displayShowFrame() { Present(); }

void GFX_displayEndFrame()
{
    gG3WS.EndFilters();
    // Hands the queued commands to the driver without waiting for them; the swap comes later,
    // since the cleared flag leaves it to the next start.
    gGL.Flush();
    gG3WS.presented = false;
}

void Mac_GFX_suppressBufferSwap(bool suppress) { gLayer.suppressSwap = suppress; }

bool Mac_GFX_bufferSwapSuppressed() { return gLayer.suppressSwap; }

float GFX_getDisplayTimer() { return gG3WS.displayTimer; }

uint32_t GFX_displayFramesPresented() { return gLayer.framesPresented; }

void GFX_displaySetClearColor(vector4 colour) { gGL.ClearColor(colour.x, colour.y, colour.z, colour.w); }

void GFX_displaySetClearDepth(float depth) { gGL.ClearDepth(depth); }

void GFX_displayClearTargets(int flags)
{
    const bool depth = (flags & 2) != 0;
    GLbitfield mask = 0;
    if (flags & 1)
        mask |= GL_COLOR_BUFFER_BIT;
    if (depth)
        mask |= GL_DEPTH_BUFFER_BIT;
    if (flags & 4)
        mask |= GL_STENCIL_BUFFER_BIT;
    // GL ignores a depth clear while depth writes are off, so they are switched on for the clear.
    if (depth)
        gGL.DepthMask(GL_TRUE);
    if (mask != 0)
        gGL.Clear(mask);
    // Puts the mask back to what the workspace has on record; otherwise that record and GL would
    // disagree and later draws would write depth.
    if (depth && !gG3WS.applied.depthWrite)
        gGL.DepthMask(GL_FALSE);
}

void GFX_displayGetPixels(displayRect rect, displayPixel kind, void* out)
{
    if (out == nullptr)
        return;
    // Rows follow GL's pack alignment, which is not set here. Under GL's default of 4, a row of 5
    // RGB pixels takes 16 bytes rather than 15, and the caller's buffer must have room for that.
    gGL.ReadPixels(rect.x, rect.y, static_cast<GLsizei>(rect.width), static_cast<GLsizei>(rect.height),
                   kind == PIXEL_RGB ? GL_RGB : GL_RGBA, GL_UNSIGNED_BYTE, out);
}

void GFX_displaySetInfoMark(const char* text)
{
    // Zeroing the whole buffer and copying at most one byte less than its size keeps the text
    // terminated; a null text just clears the mark.
    std::memset(gG3WS.infoMark, 0, sizeof(gG3WS.infoMark));
    if (text != nullptr)
        std::strncpy(gG3WS.infoMark, text, sizeof(gG3WS.infoMark) - 1);
}

const char* GFX_displayGetInfoMark() { return gG3WS.infoMark; }

void GFX_errClear() { gG3WS.errorWord = 0; }

int GFX_errQuery(bool clear)
{
    // The word is read before the optional reset, so the caller still gets the value being
    // cleared.
    const int word = gG3WS.errorWord;
    if (clear)
        gG3WS.errorWord = 0;
    return word;
}
