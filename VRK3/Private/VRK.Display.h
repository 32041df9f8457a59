// Displays and display modes: which displays exist, how they are numbered for the Windows
// emulation, their bounds, and the list of display modes the game offers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <SDL_video.h>

namespace VRK {

struct VRK_DisplayMode {
    int32_t width = 0;
    int32_t height = 0;
    int32_t refreshRate = 0;
    uint32_t format = 0;
    int32_t displayIndex = 0;
    // The pixel-size twin of a mode on a high-resolution display.
    bool scaled = false;

    // Bits per pixel of the SDL pixel format.
    int BitDepth() const { return static_cast<int>((format >> 8) & 0xFF); }
    // Area, then width, height, scaled and refresh rate; format and display take no part.
    bool operator<(const VRK_DisplayMode& other) const;
};

class VRK_Display {
public:
    // Builds the mode list of display 0 (once, on the main thread after SDL has started).
    static void Init();
    // Number of enumerated displays: 1 after Init, 0 before.
    static int GetCount();

    // Emulated display number to the platform's display index (the same number here).
    static int EmuToNative(int index) { return index; }
    static int NativeToEmu(int index) { return index; }

    // Monitor handles: the display index with bit 30 set.
    static void* ToHMONITOR(int index);
    static int FromHMONITOR(void* monitor);

    // "Disp#<index>", the Windows device name of a display, and back (0 for any other text).
    static std::string GetName(int index);
    static int FromName(const char* name);
    // "Display <index>".
    static std::string GetDescription(int index);

    // The display's bounds; while a window is full-screen on it, the size is the window's
    // logical size.
    static void GetCurrentBounds(SDL_Rect& rect, int index);
    // The x and y of the display's bounds from the platform.
    static void GetCurrentPosition(int& x, int& y, int index);
    static void GetDefaultSize(int& w, int& h, int index);
    // Width and height of the display's desktop mode.
    static int GetDefaultWidth(int index);
    static int GetDefaultHeight(int index);
    // Height of the display's current bounds.
    static int GetCurrentHeight(int index);
    // The bounding rectangle of all enumerated displays' current bounds.
    static void GetCurrentVirtualBounds(SDL_Rect& rect);

    static void GetDefaultMode(VRK_DisplayMode& mode, int index);
    static void GetCurrentMode(VRK_DisplayMode& mode, int index);
    static int GetModeCount(int index);
    // Entry `mode` of display `index`'s list (mode number first).
    static void GetMode(VRK_DisplayMode& out, int mode, int index);
    // Pixels per point of the display.
    static double GetBackingScale(int index);

    // The mode list made from a desktop mode (with its backing scale) and the platform's modes,
    // in the platform's order: what Init stores for a display.
    static std::vector<VRK_DisplayMode> BuildModeList(const SDL_DisplayMode& desktop, double scale,
                                                      const std::vector<SDL_DisplayMode>& modes, int display);
};

}  // namespace VRK

extern "C" {
// Stores the "DisplayFullScreen" preference and writes the preferences out.
bool VRK_SetFullScreenPref(bool fullScreen);
// The PCI vendor id of the graphics card behind a display (builds the device list if needed).
uint32_t VRK_GetDisplayPCIVendorID(int index);
}
