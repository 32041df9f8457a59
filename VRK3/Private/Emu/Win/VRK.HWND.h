// Emulated windows: an HWND is the address of the window's HWND_Mac, valid while the window is in
// the window list (HWND_Mac::All). The list is read by the main thread while it translates events
// and changed by the threads that make and destroy windows, so it is kept under its own lock. Also the window-procedure handles that GWL_WNDPROC holds.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "VRK3/Private/Emu/Win/VRK.WinUser.h"

struct SDL_Window;

class HDC_Mac;
struct SDL_Renderer;

class HWND_Mac {
public:
    // The four coordinate spaces: logical units are the resolution the game believes it runs at,
    // physical units the real window's points.
    enum Space { LogicalScreen = 0, LogicalClient = 1, PhysicalScreen = 2, PhysicalClient = 3 };

    enum Flags : uint32_t { kFullScreen = 1u << 0, kDestroying = 1u << 1, kUnicode = 1u << 2 };

    // A window over `window` (null for one without an SDL window) of the given logical size,
    // owned by the calling thread, with the class's window procedure (none without a class).
    // With an SDL window it is configured windowed at that size and centred, silently.
    HWND_Mac(SDL_Window* window, const WNDCLASSEXW* windowClass, bool unicode, int width, int height);
    ~HWND_Mac();
    HWND_Mac(const HWND_Mac&) = delete;
    HWND_Mac& operator=(const HWND_Mac&) = delete;

    HWND Handle() { return reinterpret_cast<HWND>(this); }
    // The live window behind a handle, or null when the handle is not in the window list.
    static HWND_Mac* FromHandle(HWND hwnd);

    // Windowed or full-screen presentation at a logical size: 0 keeps the current width or
    // height, display -1 the current display. Every change but the first sends
    // WM_WINDOWPOSCHANGED.
    void ConfigureLogical(bool fullScreen, int width, int height, int display);
    void UpdateL2P();
    // Sizes the GL drawing area to the logical size (on the thread whose context is current on
    // this window; nothing elsewhere).
    void UpdateGlBackBufferSize();
    void GetBoxingRatio(double& bx, double& by) const;

    void ConvertCoord(int& x, int& y, Space from, Space to) const;
    void PS2PC(int& x, int& y) const;
    void PC2PS(int& x, int& y) const;
    void LC2PC(int& x, int& y) const;
    void PC2LC(int& x, int& y) const;

    void CenterWindow(int display);
    void UpdateTitle();
    // Display index of the window (0 without an SDL window).
    int GetDisplay() const;

    // Window longs. A non-negative index addresses the 32-bit value at that byte of the class's
    // extra bytes; the negative indices have slots of their own, wide enough for a pointer where
    // they hold one (GWL_HINSTANCE, GWL_HWNDPARENT, GWL_USERDATA) and 32-bit values otherwise.
    // Refused indices give 0 and store nothing.
    LONG_PTR SetWindowLongA(bool unicode, int index, LONG_PTR value);
    LONG_PTR GetWindowLongA(int index) const;

    // Sends to this window, wide or ANSI as its window procedure expects.
    LRESULT SendMsg(UINT message, WPARAM wParam, LPARAM lParam);
    // Raises the window and tells whether it then has the keyboard focus.
    bool SetKeyFocus();
    // The window's device context, made on first use.
    HDC_Mac* GetDC();

    // The window of SDL's keyboard focus, else of its mouse focus, else the first window with
    // an SDL window; null when there is none.
    static HWND_Mac* GetMain();
    // The emulated window of an SDL window id, and that of SDL's keyboard-focus window.
    static HWND_Mac* FromWinID(uint32_t windowID);
    static HWND_Mac* GetKeyFocus();
    // The emulated window of SDL's mouse-focus window; null when none.
    static HWND_Mac* GetMouseFocus();

    // The window's gamma ramp (256 entries each): true only for a full-screen window whose SDL
    // window accepts it; a windowed window keeps the display's ramp.
    bool SetGammaRamp(const uint16_t* red, const uint16_t* green, const uint16_t* blue);

    // Before a buffer swap: when the drawable is not of the logical size, the logical-size image
    // in its lower-left corner is scaled to fill it (nothing otherwise). Where the window system
    // tells the window's real size, that size is the drawable's.
    void MacPresentScaled();

    bool IsUnicode() const { return (flags & kUnicode) != 0; }
    bool IsFullScreen() const { return (flags & kFullScreen) != 0; }

    SDL_Window* window = nullptr;
    // The coordinate transform: the window's own thread changes it (UpdateL2P) while the main
    // thread converts mouse positions with it, so both sides take mTransformLock.
    double l2pX = 1.0;
    double l2pY = 1.0;
    int32_t logicalWidth = 0;
    int32_t logicalHeight = 0;
    int32_t boxOffsetX = 0;
    int32_t boxOffsetY = 0;
    double backingScale = 1.0;
    std::string title;
    uint8_t* extraBytes = nullptr;
    int32_t extraSize = 0;
    HDC_Mac* dc = nullptr;
    uint32_t ownerThreadId = 0;
    const WNDCLASSEXW* windowClass = nullptr;
    SDL_Renderer* renderer = nullptr;
    int32_t backBufferWidth = 0;
    int32_t backBufferHeight = 0;
    int32_t glBackingWidth = 0;
    int32_t glBackingHeight = 0;
    int32_t glOffsetX = 0;
    int32_t glOffsetY = 0;
    int32_t viewportWidth = 0;
    int32_t viewportHeight = 0;
    // Read by the main thread's translator (IsUnicode) while the window's thread may change it.
    std::atomic<uint32_t> flags{0};
    // Where a windowed window's client origin lies on the logical screen, from the display's
    // origin: (0, 0) unless the window was placed with the ANSI creation or moved (MoveWindow); a
    // full-screen window covers its display whatever is kept here. The main thread's mouse
    // conversion reads it while the window's thread may move the window.
    std::atomic<int32_t> screenOffsetX{0};
    std::atomic<int32_t> screenOffsetY{0};
    // The offset in force: the one kept, or (0, 0) in full screen.
    void ScreenOffset(int& x, int& y) const;

    // The drawable size when it differs from the GL surface size last computed (then the image
    // is scaled at each swap), else 0.
    int32_t scaleToWidth = 0;
    int32_t scaleToHeight = 0;
    // The size the window system gave the window, in its pixels, where it tells one (an X11
    // window), else 0: the mouse map (main thread) keeps it, each swap (the render thread) scales
    // the image to it.
    std::atomic<int32_t> nativeWidth{0};
    std::atomic<int32_t> nativeHeight{0};

    // Every live window, in creation order (a copy: the caller may make or destroy windows while
    // it walks it).
    static std::vector<HWND_Mac*> All();
    // Appended to every window title after a blank when not empty.
    static std::string smTitleExtra;

private:
    static std::mutex smListLock;
    static std::vector<HWND_Mac*> smHWNDs;  // under smListLock

    struct Transform {
        double l2pX, l2pY;
        int32_t boxOffsetX, boxOffsetY;
    };
    // A consistent copy of the transform fields.
    Transform CurrentTransform() const;

    uint8_t* SlotOf(int index, size_t& width) const;
    void DestroyRenderer();

    // The frame buffer the scaled presentation copies through, and the context it belongs to.
    void* mScaleContext = nullptr;
    uint32_t mScaleFramebuffer = 0;
    uint32_t mScaleRenderbuffer = 0;
    int32_t mScaleWidth = 0;
    int32_t mScaleHeight = 0;

    mutable std::mutex mTransformLock;
};

// The pair of entries of a registered window procedure: one of them is set.
struct WndProcUPP {
    WNDPROC ansi;
    WNDPROC wide;
};

// A window-procedure handle: 0xBEEF in the low 16 bits, the table index in the high 16 bits.
LONG VRKAllocWndProc(bool unicode, WNDPROC proc);
LONG VRKWndProcUPPToHandle(const WndProcUPP* pair);
// The table entry of a handle, or null when the value is not a handle of a registered procedure.
WndProcUPP* VRKHandleToWndProcUPP(LONG_PTR handle);
LONG VRKGetDefaultWndProc();
// Whether a value has the form of a handle (registered or not) rather than of an address.
bool VRKIsWndProcHandle(LONG_PTR value);
