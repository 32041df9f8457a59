/*
 * Ties an emulated window handle to an SDL window, keeping its logical size, full-screen state,
 * coordinate mapping and window-long slots, and gives window procedures small integer handles.
 * ConfigureLogical drives a change: it adjusts the SDL window, refreshes the coordinate mapping,
 * then the GL sizes that depend on it, and last tells the window procedure. MacPresentScaled uses
 * those sizes to stretch the drawn image over the window. Windows are found through a locked list
 * or through the "H" link on the SDL window, which is set last in construction and removed first
 * in destruction.
 */
#include "VRK3/Private/Emu/Win/VRK.HWND.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "Port/Corvask/Private/Mac/Corvask.App.Mac.h"
#include "VRK3/Private/Emu/Win/VRK.WinGDI.h"
#include "VRK3/Private/Emu/Win/VRK.WinThread.h"
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"
#include "VRK3/Private/VRK.Display.h"
#include "VRK3/Private/VRK.SDL.h"
#include "VRK3/Private/VRK.Window.h"

std::mutex HWND_Mac::smListLock;
std::vector<HWND_Mac*> HWND_Mac::smHWNDs;

// Returns a copy, so that a caller such as GetMain can walk it without holding the lock. The
// pointers carry no reference: they are good only while the windows they name are kept from being
// destroyed.
std::vector<HWND_Mac*> HWND_Mac::All()
{
    std::lock_guard<std::mutex> hold(smListLock);
    return smHWNDs;
}
// Shared by all windows: UpdateTitle puts it after the window's own title, with a space between,
// unless it is empty. A change shows on a window only when that window's UpdateTitle runs next.
std::string HWND_Mac::smTitleExtra;

namespace {

// Half away from zero.
int Round(double value) { return static_cast<int>(value >= 0.0 ? value + 0.5 : value - 0.5); }

// Eight bytes for each negative index, so that those holding a pointer keep it whole.
constexpr int kNegativeSlotBytes = 64;

// Event translation stays off while a window is reconfigured.
struct EventsSuspended {
    EventsSuspended() { Corvask::Corvask_AppMac::Inst().EnableEventProcessing(false); }
    // Turns processing on whatever its state was before, so with two of these nested, events flow
    // again as soon as the inner one ends.
    ~EventsSuspended() { Corvask::Corvask_AppMac::Inst().EnableEventProcessing(true); }
    EventsSuspended(const EventsSuspended&) = delete;
    EventsSuspended& operator=(const EventsSuspended&) = delete;
};

// The GL calls of the back-buffer sizing, loaded once from the GL library SDL uses.
struct GLCalls {
    using Viewport = void (*)(int, int, int, int);
    using GetIntegerv = void (*)(unsigned, int*);
    using IsEnabled = unsigned char (*)(unsigned);
    using Toggle = void (*)(unsigned);
    using Gen = void (*)(int, uint32_t*);
    using Bind = void (*)(unsigned, uint32_t);
    using Storage = void (*)(unsigned, unsigned, int, int);
    using Attach = void (*)(unsigned, unsigned, unsigned, uint32_t);
    using Blit = void (*)(int, int, int, int, int, int, int, int, unsigned, unsigned);
    Viewport viewport = nullptr;
    GetIntegerv getIntegerv = nullptr;
    IsEnabled isEnabled = nullptr;
    Toggle enable = nullptr;
    Toggle disable = nullptr;
    Gen genFramebuffers = nullptr;
    Gen genRenderbuffers = nullptr;
    Bind bindFramebuffer = nullptr;
    Bind bindRenderbuffer = nullptr;
    Storage renderbufferStorage = nullptr;
    Attach framebufferRenderbuffer = nullptr;
    Blit blitFramebuffer = nullptr;
};

// The table is filled on the first call and kept for the life of the process; a function that was
// not found then stays null. Both callers first make sure that a GL context is current, so the
// lookup happens with one in place.
const GLCalls& GL()
{
    static const GLCalls calls = [] {
        GLCalls c;
        c.viewport = reinterpret_cast<GLCalls::Viewport>(SDL_GL_GetProcAddress("glViewport"));
        c.getIntegerv = reinterpret_cast<GLCalls::GetIntegerv>(SDL_GL_GetProcAddress("glGetIntegerv"));
        c.isEnabled = reinterpret_cast<GLCalls::IsEnabled>(SDL_GL_GetProcAddress("glIsEnabled"));
        c.enable = reinterpret_cast<GLCalls::Toggle>(SDL_GL_GetProcAddress("glEnable"));
        c.disable = reinterpret_cast<GLCalls::Toggle>(SDL_GL_GetProcAddress("glDisable"));
        c.genFramebuffers = reinterpret_cast<GLCalls::Gen>(SDL_GL_GetProcAddress("glGenFramebuffers"));
        c.genRenderbuffers = reinterpret_cast<GLCalls::Gen>(SDL_GL_GetProcAddress("glGenRenderbuffers"));
        c.bindFramebuffer = reinterpret_cast<GLCalls::Bind>(SDL_GL_GetProcAddress("glBindFramebuffer"));
        c.bindRenderbuffer = reinterpret_cast<GLCalls::Bind>(SDL_GL_GetProcAddress("glBindRenderbuffer"));
        c.renderbufferStorage = reinterpret_cast<GLCalls::Storage>(SDL_GL_GetProcAddress("glRenderbufferStorage"));
        c.framebufferRenderbuffer =
            reinterpret_cast<GLCalls::Attach>(SDL_GL_GetProcAddress("glFramebufferRenderbuffer"));
        c.blitFramebuffer = reinterpret_cast<GLCalls::Blit>(SDL_GL_GetProcAddress("glBlitFramebuffer"));
        return c;
    }();
    return calls;
}

constexpr unsigned kGL_SCISSOR_TEST = 0x0C11;
constexpr unsigned kGL_COLOR_BUFFER_BIT = 0x4000;
constexpr unsigned kGL_NEAREST = 0x2600;
constexpr unsigned kGL_LINEAR = 0x2601;
constexpr unsigned kGL_RGBA8 = 0x8058;
constexpr unsigned kGL_FRAMEBUFFER = 0x8D40;
constexpr unsigned kGL_RENDERBUFFER = 0x8D41;
constexpr unsigned kGL_COLOR_ATTACHMENT0 = 0x8CE0;
constexpr unsigned kGL_READ_FRAMEBUFFER = 0x8CA8;
constexpr unsigned kGL_DRAW_FRAMEBUFFER = 0x8CA9;
constexpr unsigned kGL_DRAW_FRAMEBUFFER_BINDING = 0x8CA6;
constexpr unsigned kGL_READ_FRAMEBUFFER_BINDING = 0x8CAA;
constexpr unsigned kGL_RENDERBUFFER_BINDING = 0x8CA7;

}  // namespace

HWND_Mac::HWND_Mac(SDL_Window* sdlWindow, const WNDCLASSEXW* cls, bool unicode, int width, int height)
    : window(sdlWindow)
{
    if (window != nullptr) {
        if ((SDL_GetWindowFlags(window) & SDL_WINDOW_ALLOW_HIGHDPI) != 0)
            backingScale = VRK::VRK_Display::GetBackingScale(GetDisplay());
        // Display -1 leaves the window on the display it is on. This call sends no window message
        // as long as the logical size is still 0, which matters because the window procedure and
        // the slots are not set up yet.
        ConfigureLogical(false, width, height, -1);
        const char* sdlTitle = SDL_GetWindowTitle(window);
        title = sdlTitle != nullptr ? sdlTitle : "";
        UpdateTitle();
    } else {
        VRK::VRK_Display::GetDefaultSize(logicalWidth, logicalHeight, 0);
    }
    ownerThreadId = GetCurrentThreadId();
    windowClass = cls;
    if (unicode)
        flags |= kUnicode;
    const int classExtra = cls != nullptr && cls->cbWndExtra > 0 ? cls->cbWndExtra : 0;
    extraSize = classExtra + kNegativeSlotBytes;
    // Zero-filled, and needed before the SetWindowLongA calls below: SlotOf finds no slot while
    // extraBytes is null, and their values would be dropped.
    extraBytes = new uint8_t[static_cast<size_t>(extraSize)]();
    // Without a class the value is 0, which VRKAllocWndProc turns into the handle of the default
    // procedures, so the slot still names something callable.
    SetWindowLongA(unicode, GWL_WNDPROC, cls != nullptr ? reinterpret_cast<LONG_PTR>(cls->lpfnWndProc) : 0);
    if (cls != nullptr) {
        SetWindowLongA(unicode, GWL_HINSTANCE, reinterpret_cast<LONG_PTR>(cls->hInstance));
        SetWindowLongA(unicode, GWL_STYLE, static_cast<LONG>(cls->style));
    }
    {
        std::lock_guard<std::mutex> hold(smListLock);
        smHWNDs.push_back(this);
    }
    // The main thread finds windows through this link while it translates events: set it there,
    // between two event batches, and only once the window is complete, so that the main thread
    // never sees a half-made one (running it there is the hand-over of everything above).
    if (window != nullptr)
        VRK::SDL::Internal::OnMainThread([this] { SDL_SetWindowData(window, "H", this); });
}

HWND_Mac::~HWND_Mac()
{
    // Unlinked first, on the main thread, so that no event translation can reach a window that is
    // going away.
    if (window != nullptr)
        VRK::SDL::Internal::OnMainThread([this] { SDL_SetWindowData(window, "H", nullptr); });
    {
        std::lock_guard<std::mutex> hold(smListLock);
        smHWNDs.erase(std::remove(smHWNDs.begin(), smHWNDs.end(), this), smHWNDs.end());
    }
    delete[] extraBytes;
    extraBytes = nullptr;
    // Device contexts that outlive the window (other references, pbuffers) lose it.
    HDC_Mac::MacDetachWindow(this);
    if (dc != nullptr) {
        HDC_Mac* own = dc;
        // The member is cleared before Release, so nothing that runs during it can find the
        // context through this window.
        dc = nullptr;
        own->Release();
    }
    // The renderer draws into the SDL window, so it has to go before the window does.
    DestroyRenderer();
    if (window != nullptr)
        VRK::VRK_Window::Destroy(window);
}

HWND_Mac* HWND_Mac::FromHandle(HWND hwnd)
{
    if (hwnd == nullptr)
        return nullptr;
    auto* candidate = reinterpret_cast<HWND_Mac*>(hwnd);
    // The value is only compared with the list and not dereferenced, so a stale or made-up handle
    // gives null. The lock covers the search alone; the caller must see to it that the window is
    // not destroyed while it uses the result.
    std::lock_guard<std::mutex> hold(smListLock);
    return std::find(smHWNDs.begin(), smHWNDs.end(), candidate) != smHWNDs.end() ? candidate : nullptr;
}

void HWND_Mac::DestroyRenderer()
{
    if (renderer == nullptr)
        return;
    SDL_Renderer* own = renderer;
    // The member is cleared before the main thread is asked to destroy the renderer, and the
    // lambda takes its own copy of the pointer, so a second call in the meantime finds nothing to
    // destroy.
    renderer = nullptr;
    VRK::SDL::Internal::OnMainThread([own] { SDL_DestroyRenderer(own); });
}

int HWND_Mac::GetDisplay() const
{
    if (window == nullptr)
        return 0;
    const int native = VRK::SDL::Internal::GetWindowDisplayIndex(window);
    return native < 0 ? 0 : VRK::VRK_Display::NativeToEmu(native);
}

// A width or height of 0 keeps the present value, and display -1 keeps the present display. For a
// windowed 800 x 600 window, (false, 800, 600, -1) changes nothing and returns before the renderer
// is touched, while (true, 0, 0, -1) only switches the mode and goes through the whole sequence.
void HWND_Mac::ConfigureLogical(bool fullScreen, int width, int height, int display)
{
    EventsSuspended suspended;
    if (window == nullptr)
        return;
    const bool modeChanged = fullScreen != IsFullScreen();
    if (modeChanged) {
        if (fullScreen)
            flags |= kFullScreen;
        else
            flags &= ~kFullScreen;
    }
    // True until the window has had a logical size. It forces the full set-up even when nothing
    // else differs, and holds back the message at the end.
    const bool first = logicalWidth == 0 || logicalHeight == 0;
    bool changed = modeChanged || first;
    bool clipReset = modeChanged;
    if (width != 0 && width != logicalWidth) {
        logicalWidth = width;
        changed = true;
        // A new size drops the cursor clip only in full screen, while a change of mode drops it in
        // both directions.
        clipReset = clipReset || fullScreen;
    }
    if (height != 0 && height != logicalHeight) {
        logicalHeight = height;
        changed = true;
        clipReset = clipReset || fullScreen;
    }
    const int current = GetDisplay();
    // Either the window moves to another display, which is reason enough to go on, or display
    // becomes the current one and an unchanged window is left alone.
    if (display != -1 && display != current) {
        clipReset = clipReset || fullScreen;
    } else {
        display = current;
        if (!changed)
            return;
    }
    DestroyRenderer();
    if (fullScreen && display == current) {
        VRK::SDL::Internal::SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        // Changing display means leaving full screen first: CenterWindow does nothing to a
        // full-screen window, and SDL fills the display the window is on. So the window is made
        // normal, moved to the target display, and only then made full screen again.
        VRK::SDL::Internal::SetWindowFullscreen(window, 0);
        // SDL sizes are in points: a logical width of 1600 with a backing scale of 2 asks for 800.
        // A window about to fill the display keeps its size.
        if (!fullScreen)
            VRK::SDL::Internal::SetWindowSize(window, Round(logicalWidth / backingScale),
                                              Round(logicalHeight / backingScale));
        CenterWindow(display);
        if (fullScreen)
            VRK::SDL::Internal::SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    // The order matters: UpdateGlBackBufferSize calls GetBoxingRatio, which reads the mapping that
    // UpdateL2P has just written.
    UpdateL2P();
    UpdateGlBackBufferSize();
    if (clipReset)
        ClipCursor(nullptr);
    // Sent last, so that a window procedure that asks for sizes or converts coordinates while
    // handling it gets the new values.
    if (!first) {
        int x0 = 0;
        int y0 = 0;
        VRK::VRK_Display::GetCurrentPosition(x0, y0, 0);
        // wParam 1: the record lives on this stack and is not freed by the receiver.
        int dx = 0;
        int dy = 0;
        ScreenOffset(dx, dy);
        WINDOWPOS pos{Handle(), nullptr, x0 + dx, y0 + dy, logicalWidth, logicalHeight, 0};
        SendMsg(WM_WINDOWPOSCHANGED, 1, reinterpret_cast<LPARAM>(&pos));
    }
}

void HWND_Mac::UpdateL2P()
{
    if (window == nullptr)
        return;
    // Mouse positions come in the window's real points: the window system's size maps them, SDL's
    // only where the window system tells none.
    int w = 0;
    int h = 0;
    bool native = false;
    // The lambda writes to locals of this frame that are read right after the call, so this relies
    // on OnMainThread returning only once the lambda has run.
    VRK::SDL::Internal::OnMainThread([&] {
        native = VRK::SDL::GetNativeWindowSize(window, w, h);
        if (!native)
            SDL_GetWindowSize(window, &w, &h);
    });
    // Zero stands for a size the window system did not tell; MacPresentScaled then falls back on
    // the sizes worked out from SDL's drawable.
    nativeWidth = native ? w : 0;
    nativeHeight = native ? h : 0;
    std::lock_guard<std::mutex> lock(mTransformLock);
    // Logical units per window point: 1600 logical over 800 points gives 2. A size of 0 keeps the
    // previous ratios, since the division would leave them useless for LC2PC and PC2LC.
    if (w > 0 && h > 0) {
        l2pX = static_cast<double>(logicalWidth) / w;
        l2pY = static_cast<double>(logicalHeight) / h;
    }
    boxOffsetX = 0;
    boxOffsetY = 0;
}

HWND_Mac::Transform HWND_Mac::CurrentTransform() const
{
    // All four values are copied under one lock, so a conversion on another thread cannot combine
    // a new ratio with an old offset.
    std::lock_guard<std::mutex> lock(mTransformLock);
    return Transform{l2pX, l2pY, boxOffsetX, boxOffsetY};
}

void HWND_Mac::GetBoxingRatio(double& bx, double& by) const
{
    int w = logicalWidth;
    int h = logicalHeight;
    if (window != nullptr)
        SDL_GetWindowSize(window, &w, &h);
    const Transform t = CurrentTransform();
    bx = 1.0;
    by = 1.0;
    // The image covers logicalWidth / l2pX points and the ratio says how much wider the window is:
    // 800 logical at a ratio of 1 in a window of 1000 points gives 1.25. At most one axis is
    // boxed, the horizontal one being tested first.
    if (t.boxOffsetX != 0)
        bx = w / (logicalWidth / t.l2pX);
    else if (t.boxOffsetY != 0)
        by = h / (logicalHeight / t.l2pY);
}

void HWND_Mac::UpdateGlBackBufferSize()
{
    glOffsetX = 0;
    glOffsetY = 0;
    viewportWidth = 0;
    viewportHeight = 0;
    // GL can be sized only for the window that is current in this thread. For another window the
    // offsets and viewport stay at the zeros set above, and the backing and scale sizes keep their
    // earlier values.
    if (window == nullptr || SDL_GL_GetCurrentWindow() != window || SDL_GL_GetCurrentContext() == nullptr)
        return;
    // A back-buffer size of 0 means none was chosen, and the logical size takes its place.
    const int w = backBufferWidth != 0 ? backBufferWidth : logicalWidth;
    const int h = backBufferHeight != 0 ? backBufferHeight : logicalHeight;
    double bx = 1.0;
    double by = 1.0;
    GetBoxingRatio(bx, by);
    int drawableW = 0;
    int drawableH = 0;
    VRK::SDL::Internal::GLGetDrawableSize(window, &drawableW, &drawableH);
    glBackingWidth = Round(w * bx);
    glBackingHeight = Round(h * by);
    viewportWidth = w;
    viewportHeight = h;
    // Half of the surplus goes on each side: a width of 800 with a boxing ratio of 1.25 makes a
    // backing width of 1000 and an offset of 100.
    glOffsetX = Round((glBackingWidth - w) * 0.5);
    glOffsetY = Round((glBackingHeight - h) * 0.5);
    // No window system here scales a fixed-size surface to the window: the game draws into the
    // lower-left logical-size part of the drawable, and each swap scales that part to the whole.
    if (drawableW != glBackingWidth || drawableH != glBackingHeight) {
        scaleToWidth = drawableW;
        scaleToHeight = drawableH;
    } else {
        // Zero tells MacPresentScaled that there is nothing to stretch.
        scaleToWidth = 0;
        scaleToHeight = 0;
    }
    if (GL().viewport != nullptr)
        GL().viewport(0, 0, w, h);
}

void HWND_Mac::MacPresentScaled()
{
    int w = glBackingWidth;
    int h = glBackingHeight;
    int toWidth = scaleToWidth;
    int toHeight = scaleToHeight;
    // SDL's drawable size is what it asked for: a full-screen window no window manager resized
    // keeps its own size, and one a window manager resized later got another size without a
    // surface size computed here (nor ever, where contexts are made without one). The window
    // system's size is what shows; the game draws its logical size in the lower-left corner.
    const int nativeW = nativeWidth;
    const int nativeH = nativeHeight;
    if (nativeW > 0 && nativeH > 0) {
        if (w <= 0 || h <= 0) {
            w = backBufferWidth != 0 ? backBufferWidth : logicalWidth;
            h = backBufferHeight != 0 ? backBufferHeight : logicalHeight;
        }
        // The native size wins over the one computed earlier. A 1280 x 720 image in a 1920 x 1080
        // window is stretched to 1920 x 1080; when both dimensions match, both targets become 0
        // and the next test returns without any GL work.
        toWidth = nativeW == w && nativeH == h ? 0 : nativeW;
        toHeight = nativeW == w && nativeH == h ? 0 : nativeH;
    }
    if (toWidth <= 0 || toHeight <= 0 || w <= 0 || h <= 0)
        return;
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    if (window == nullptr || context == nullptr || SDL_GL_GetCurrentWindow() != window)
        return;
    const GLCalls& gl = GL();
    if (gl.blitFramebuffer == nullptr || gl.genFramebuffers == nullptr || gl.getIntegerv == nullptr)
        return;
    int readBinding = 0;
    int drawBinding = 0;
    int renderbufferBinding = 0;
    // The game's bindings are saved here and put back at the end, because the steps below rebind
    // all three and its next drawing would otherwise land in the wrong buffer.
    gl.getIntegerv(kGL_READ_FRAMEBUFFER_BINDING, &readBinding);
    gl.getIntegerv(kGL_DRAW_FRAMEBUFFER_BINDING, &drawBinding);
    gl.getIntegerv(kGL_RENDERBUFFER_BINDING, &renderbufferBinding);
    // Frame-buffer objects belong to one context: a new one for another context or size.
    if (mScaleContext != context || mScaleWidth != w || mScaleHeight != h) {
        // New object names are generated only for another context. A mere change of size keeps
        // them and gives the renderbuffer new storage.
        if (mScaleContext != context) {
            gl.genFramebuffers(1, &mScaleFramebuffer);
            gl.genRenderbuffers(1, &mScaleRenderbuffer);
        }
        gl.bindRenderbuffer(kGL_RENDERBUFFER, mScaleRenderbuffer);
        gl.renderbufferStorage(kGL_RENDERBUFFER, kGL_RGBA8, w, h);
        gl.bindFramebuffer(kGL_FRAMEBUFFER, mScaleFramebuffer);
        gl.framebufferRenderbuffer(kGL_FRAMEBUFFER, kGL_COLOR_ATTACHMENT0, kGL_RENDERBUFFER, mScaleRenderbuffer);
        mScaleContext = context;
        mScaleWidth = w;
        mScaleHeight = h;
    }
    // The scissor test also clips blits, so a rectangle left by the game would cut the copied
    // image. It is switched back on only if it was on.
    const bool scissor = gl.isEnabled(kGL_SCISSOR_TEST) != 0;
    if (scissor)
        gl.disable(kGL_SCISSOR_TEST);
    // Two copies are needed because source and target overlap in the window's framebuffer, where a
    // direct blit has undefined results. The image goes unscaled into the renderbuffer, then
    // stretched back over the window with linear filtering.
    gl.bindFramebuffer(kGL_READ_FRAMEBUFFER, 0);
    gl.bindFramebuffer(kGL_DRAW_FRAMEBUFFER, mScaleFramebuffer);
    gl.blitFramebuffer(0, 0, w, h, 0, 0, w, h, kGL_COLOR_BUFFER_BIT, kGL_NEAREST);
    gl.bindFramebuffer(kGL_READ_FRAMEBUFFER, mScaleFramebuffer);
    gl.bindFramebuffer(kGL_DRAW_FRAMEBUFFER, 0);
    gl.blitFramebuffer(0, 0, w, h, 0, 0, toWidth, toHeight, kGL_COLOR_BUFFER_BIT, kGL_LINEAR);
    if (scissor)
        gl.enable(kGL_SCISSOR_TEST);
    gl.bindFramebuffer(kGL_READ_FRAMEBUFFER, static_cast<uint32_t>(readBinding));
    gl.bindFramebuffer(kGL_DRAW_FRAMEBUFFER, static_cast<uint32_t>(drawBinding));
    gl.bindRenderbuffer(kGL_RENDERBUFFER, static_cast<uint32_t>(renderbufferBinding));
}

void HWND_Mac::CenterWindow(int display)
{
    if (window == nullptr || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0)
        return;
    // SDL takes the display from the low bits of the centring value: native display 1 becomes the
    // mask with 1 added. Display -1 passes the mask alone, which names SDL's display 0.
    const int centred = display == -1 ? static_cast<int>(SDL_WINDOWPOS_CENTERED_MASK)
                                      : static_cast<int>(SDL_WINDOWPOS_CENTERED_MASK |
                                                         static_cast<unsigned>(VRK::VRK_Display::EmuToNative(display)));
    VRK::SDL::Internal::SetWindowPosition(window, centred, centred);
}

void HWND_Mac::UpdateTitle()
{
    if (window == nullptr)
        return;
    const std::string full = smTitleExtra.empty() ? title : title + " " + smTitleExtra;
    VRK::SDL::Internal::SetWindowTitle(window, full.c_str());
}

// Both conversions use the window position SDL reports at the moment of the call. Without an SDL
// window the point is left unchanged.
void HWND_Mac::PS2PC(int& x, int& y) const
{
    if (window == nullptr)
        return;
    int wx = 0;
    int wy = 0;
    SDL_GetWindowPosition(window, &wx, &wy);
    x -= wx;
    y -= wy;
}

void HWND_Mac::PC2PS(int& x, int& y) const
{
    if (window == nullptr)
        return;
    int wx = 0;
    int wy = 0;
    SDL_GetWindowPosition(window, &wx, &wy);
    x += wx;
    y += wy;
}

// Exact inverse of PC2LC except for rounding. With 1600 logical units on 1000 points the ratio is
// 1.6: logical 1 becomes 0.625, rounded to 1, and on the way back 1.6, rounded to 2. Repeated
// round trips are therefore best avoided.
void HWND_Mac::LC2PC(int& x, int& y) const
{
    const Transform t = CurrentTransform();
    x = Round(x / t.l2pX + t.boxOffsetX);
    y = Round(y / t.l2pY + t.boxOffsetY);
}

void HWND_Mac::PC2LC(int& x, int& y) const
{
    const Transform t = CurrentTransform();
    x = Round((x - t.boxOffsetX) * t.l2pX);
    y = Round((y - t.boxOffsetY) * t.l2pY);
}

void HWND_Mac::ScreenOffset(int& x, int& y) const
{
    const bool fullScreen = IsFullScreen();
    x = fullScreen ? 0 : screenOffsetX.load();
    y = fullScreen ? 0 : screenOffsetY.load();
}

void HWND_Mac::ConvertCoord(int& x, int& y, Space from, Space to) const
{
    // The four spaces form a chain: LogicalScreen, LogicalClient, PhysicalClient, PhysicalScreen.
    // Each pass moves the point one link towards the target, so LogicalScreen to PhysicalScreen
    // takes three passes, and equal spaces leave it untouched. Scaling and rounding happen only on
    // the middle link.
    while (from != to) {
        switch (from) {
        case LogicalScreen: {
            int x0 = 0;
            int y0 = 0;
            VRK::VRK_Display::GetCurrentPosition(x0, y0, 0);
            int dx = 0;
            int dy = 0;
            ScreenOffset(dx, dy);
            x -= x0 + dx;
            y -= y0 + dy;
            from = LogicalClient;
            break;
        }
        case LogicalClient:
            if (to == LogicalScreen) {
                int x0 = 0;
                int y0 = 0;
                VRK::VRK_Display::GetCurrentPosition(x0, y0, 0);
                int dx = 0;
                int dy = 0;
                ScreenOffset(dx, dy);
                x += x0 + dx;
                y += y0 + dy;
                from = LogicalScreen;
            } else {
                LC2PC(x, y);
                from = PhysicalClient;
            }
            break;
        case PhysicalScreen:
            PS2PC(x, y);
            from = PhysicalClient;
            break;
        case PhysicalClient:
            if (to == PhysicalScreen) {
                PC2PS(x, y);
                from = PhysicalScreen;
            } else {
                PC2LC(x, y);
                from = LogicalClient;
            }
            break;
        }
    }
}

uint8_t* HWND_Mac::SlotOf(int index, size_t& width) const
{
    width = sizeof(LONG);
    if (extraBytes == nullptr)
        return nullptr;
    // Non-negative indices reach as far as they did with 4-byte negative slots: the class's
    // extra bytes and 32 more.
    if (index >= 0)
        return index <= extraSize - kNegativeSlotBytes + 32 - 4 ? extraBytes + index : nullptr;
    // Slots for negative indices are counted back from the end of the block, 8 bytes each. With 16
    // class bytes the block has 80: GWL_WNDPROC, slot 1, lies at offset 72 and GWL_USERDATA, slot
    // 6, at 32. A new slot number must stay within kNegativeSlotBytes / 8, and an unlisted index
    // has no slot.
    int slot = 0;
    switch (index) {
    case GWL_WNDPROC: slot = 1; break;
    case GWL_HINSTANCE: slot = 2; width = sizeof(LONG_PTR); break;
    case GWL_HWNDPARENT: slot = 3; width = sizeof(LONG_PTR); break;
    case GWL_STYLE: slot = 4; break;
    case GWL_EXSTYLE: slot = 5; break;
    case GWL_USERDATA: slot = 6; width = sizeof(LONG_PTR); break;
    case GWL_ID: slot = 7; break;
    default: return nullptr;
    }
    return extraBytes + extraSize - 8 * slot;
}

LONG_PTR HWND_Mac::GetWindowLongA(int index) const
{
    size_t width = 0;
    const uint8_t* slot = SlotOf(index, width);
    if (slot == nullptr)
        return 0;
    if (width == sizeof(LONG_PTR)) {
        LONG_PTR value;
        // Copied bytewise because the offset need not be aligned: the index is the caller's, and
        // the class may ask for an odd number of extra bytes.
        std::memcpy(&value, slot, sizeof(value));
        return value;
    }
    LONG value;
    std::memcpy(&value, slot, sizeof(value));
    return value;
}

LONG_PTR HWND_Mac::SetWindowLongA(bool unicode, int index, LONG_PTR value)
{
    size_t width = 0;
    uint8_t* slot = SlotOf(index, width);
    if (slot == nullptr)
        return 0;
    // Read before the slot is overwritten. For GWL_WNDPROC this is a handle and not an address; a
    // caller that restores it later passes that handle back in, and VRKAllocWndProc returns it as
    // it is.
    const LONG_PTR previous = GetWindowLongA(index);
    if (width == sizeof(LONG_PTR)) {
        std::memcpy(slot, &value, sizeof(value));
        return previous;
    }
    // Slots of 4 bytes keep only the low 32 bits of the value; GetWindowLongA sign-extends them
    // when it reads them back.
    LONG stored = static_cast<LONG>(value);
    if (index == GWL_WNDPROC) {
        // The slot never holds an address, only a handle that remembers ANSI or wide.
        stored = VRKAllocWndProc(unicode, reinterpret_cast<WNDPROC>(value));
        if (unicode)
            flags |= kUnicode;
        else
            flags &= ~kUnicode;
    }
    std::memcpy(slot, &stored, sizeof(stored));
    return previous;
}

LRESULT HWND_Mac::SendMsg(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The choice follows the kUnicode flag, which changes whenever GWL_WNDPROC is set, so a window
    // may switch between the two during its life.
    return IsUnicode() ? SendMessageW(Handle(), message, wParam, lParam)
                       : SendMessageA(Handle(), message, wParam, lParam);
}

bool HWND_Mac::SetKeyFocus()
{
    if (window == nullptr)
        return false;
    VRK::VRK_Window::Raise(window);
    // Tells whether the window has the input focus right after being raised, not whether it will
    // get it later.
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

HDC_Mac* HWND_Mac::GetDC()
{
    // Made on first use and then shared: later calls return the same context, which the destructor
    // releases.
    if (dc == nullptr)
        dc = new HDC_Mac(this);
    return dc;
}

HWND_Mac* HWND_Mac::GetMain()
{
    // Keyboard focus comes before mouse focus. An SDL window without the "H" link is passed over,
    // and with neither usable the oldest window that has an SDL window is taken.
    for (SDL_Window* candidate : {SDL_GetKeyboardFocus(), SDL_GetMouseFocus()}) {
        if (candidate == nullptr)
            continue;
        if (auto* found = static_cast<HWND_Mac*>(SDL_GetWindowData(candidate, "H")))
            return found;
    }
    for (HWND_Mac* window : All()) {
        if (window->window != nullptr)
            return window;
    }
    return nullptr;
}

HWND_Mac* HWND_Mac::FromWinID(uint32_t windowID)
{
    SDL_Window* sdlWindow = SDL_GetWindowFromID(windowID);
    // Null for an unknown ID, and also for an SDL window whose "H" link is not set yet or already
    // removed.
    return sdlWindow != nullptr ? static_cast<HWND_Mac*>(SDL_GetWindowData(sdlWindow, "H")) : nullptr;
}

HWND_Mac* HWND_Mac::GetKeyFocus()
{
    SDL_Window* sdlWindow = SDL_GetKeyboardFocus();
    return sdlWindow != nullptr ? static_cast<HWND_Mac*>(SDL_GetWindowData(sdlWindow, "H")) : nullptr;
}

HWND_Mac* HWND_Mac::GetMouseFocus()
{
    SDL_Window* sdlWindow = VRK::SDL::Internal::GetMouseFocus();
    return sdlWindow != nullptr ? static_cast<HWND_Mac*>(SDL_GetWindowData(sdlWindow, "H")) : nullptr;
}

bool HWND_Mac::SetGammaRamp(const uint16_t* red, const uint16_t* green, const uint16_t* blue)
{
    // Refused for a normal window, because a gamma ramp acts on the whole display and would
    // recolour other programs too.
    if (window == nullptr || !IsFullScreen())
        return false;
    return VRK::SDL::Internal::SetWindowGammaRamp(window, red, green, blue) == 0;
}

// ---- Window-procedure handles ----

namespace {

constexpr int kMaxWndProcs = 128;
constexpr LONG kHandleTag = 0xBEEF;

// Entry 0 is the pair of default procedures, which is why a bare kHandleTag is a valid handle and
// the count starts at 1.
WndProcUPP sWndProcs[kMaxWndProcs] = {{VRKDefWndProcA, VRKDefWndProcW}};
int32_t sNumWndProcs = 1;

// The index sits above the 16-bit tag: entry 3 has the handle 0x3BEEF, and entry 127, the last,
// 0x7FBEEF.
LONG HandleOf(int index) { return kHandleTag + (index << 16); }

// Handles are small positive numbers; an address never passes for one.
bool LooksLikeHandle(LONG_PTR value) { return value >= 0 && value <= 0x7FFFFFFF && (value & 0xFFFF) == kHandleTag; }

}  // namespace

LONG VRKGetDefaultWndProc() { return kHandleTag; }

// Checks the form only. A well-formed number whose entry was not handed out passes here, but
// VRKHandleToWndProcUPP gives null for it.
bool VRKIsWndProcHandle(LONG_PTR value) { return LooksLikeHandle(value); }

LONG VRKWndProcUPPToHandle(const WndProcUPP* pair)
{
    if (pair == nullptr)
        return 0;
    for (int i = 0; i < kMaxWndProcs; ++i) {
        // One equal half is enough, and null halves are not compared, so the unused entries match
        // nothing. The first match wins; 0 means none.
        if ((pair->ansi != nullptr && sWndProcs[i].ansi == pair->ansi) ||
            (pair->wide != nullptr && sWndProcs[i].wide == pair->wide))
            return HandleOf(i);
    }
    return 0;
}

LONG VRKAllocWndProc(bool unicode, WNDPROC proc)
{
    const LONG_PTR value = reinterpret_cast<LONG_PTR>(proc);
    if (proc == nullptr)
        return kHandleTag;
    // Already a handle, for instance one that GetWindowLongA returned: it is passed through, so
    // that no handle is ever wrapped in another.
    if (LooksLikeHandle(value))
        return static_cast<LONG>(value);
    WndProcUPP pair{};
    if (unicode)
        pair.wide = proc;
    else
        pair.ansi = proc;
    // Registering the same procedure again gives the same handle and uses no new entry. The same
    // address registered once as ANSI and once as wide gets two entries, since only the matching
    // half is filled and compared.
    if (const LONG existing = VRKWndProcUPPToHandle(&pair); existing != 0)
        return existing;
    // Entries are not freed, so the table holds 127 procedures besides the defaults; after that a
    // new one gets 0.
    if (sNumWndProcs >= kMaxWndProcs)
        return 0;
    sWndProcs[sNumWndProcs] = pair;
    return HandleOf(sNumWndProcs++);
}

WndProcUPP* VRKHandleToWndProcUPP(LONG_PTR handle)
{
    if (!LooksLikeHandle(handle))
        return nullptr;
    // Only entries that were handed out: a forged or stale number finds nothing.
    const LONG_PTR index = handle >> 16;
    // For 0x3BEEF the index is 3. The pointer leads into the static table, whose entries are not
    // moved or removed, so it stays valid.
    return index < sNumWndProcs ? &sWndProcs[index] : nullptr;
}
