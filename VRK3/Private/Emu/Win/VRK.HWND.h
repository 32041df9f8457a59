// Emulated windows: an HWND is the address of the window's HWND_Mac, valid while the window is in
// HWND_Mac::smHWNDs. Also the window-procedure handles that GWL_WNDPROC holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "VRK3/Private/Emu/Win/VRK.WinUser.h"

struct SDL_Window;

class HWND_Mac {
public:
    // The four coordinate spaces: logical units are the resolution the game believes it runs at,
    // physical units the real window's points.
    enum Space { LogicalScreen = 0, LogicalClient = 1, PhysicalScreen = 2, PhysicalClient = 3 };

    enum Flags : uint32_t { kFullScreen = 1u << 0, kDestroying = 1u << 1, kUnicode = 1u << 2 };

    // A window over `window` (null for one without an SDL window) of the given logical size,
    // owned by the calling thread, with the class's window procedure (none without a class).
    HWND_Mac(SDL_Window* window, const WNDCLASSEXW* windowClass, bool unicode, int width, int height);
    ~HWND_Mac();
    HWND_Mac(const HWND_Mac&) = delete;
    HWND_Mac& operator=(const HWND_Mac&) = delete;

    HWND Handle() { return reinterpret_cast<HWND>(this); }
    // The live window behind a handle, or null when the handle is not in the window list.
    static HWND_Mac* FromHandle(HWND hwnd);

    void UpdateL2P();
    void ConvertCoord(int& x, int& y, Space from, Space to) const;
    void PS2PC(int& x, int& y) const;
    void PC2PS(int& x, int& y) const;
    void LC2PC(int& x, int& y) const;
    void PC2LC(int& x, int& y) const;

    // Window longs: 32-bit slots in the extra bytes; refused indices give 0 and store nothing.
    LONG_PTR SetWindowLongA(bool unicode, int index, LONG_PTR value);
    LONG_PTR GetWindowLongA(int index) const;

    // Sends to this window, wide or ANSI as its window procedure expects.
    LRESULT SendMsg(UINT message, WPARAM wParam, LPARAM lParam);
    // Raises the window and tells whether it then has the keyboard focus.
    bool SetKeyFocus();

    // The emulated window of an SDL window id, and that of SDL's keyboard-focus window.
    static HWND_Mac* FromWinID(uint32_t windowID);
    static HWND_Mac* GetKeyFocus();

    bool IsUnicode() const { return (flags & kUnicode) != 0; }

    SDL_Window* window = nullptr;
    double l2pX = 1.0;
    double l2pY = 1.0;
    int32_t logicalWidth = 0;
    int32_t logicalHeight = 0;
    int32_t boxOffsetX = 0;
    int32_t boxOffsetY = 0;
    uint8_t* extraBytes = nullptr;
    int32_t extraSize = 0;
    uint32_t ownerThreadId = 0;
    const WNDCLASSEXW* windowClass = nullptr;
    uint32_t flags = 0;

    // Every live window, in creation order.
    static std::vector<HWND_Mac*> smHWNDs;

private:
    uint8_t* SlotOf(int index) const;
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
