// Display devices and their video modes, as the window-system layer lists them: which display a
// point is on, its monitor and work rectangles, its current mode, and which of its modes best
// fits a wanted size, depth and refresh rate within limits (the candidates the options screens
// list). One enumeration, made on first use by any GFX_devices function.
//
// The enumeration reads the display list through a table of the window-system calls, the porting
// layer's by default; tests put a fake display list in its place. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Render/GL/gfxTypes.h"
#include "VRK3/Public/Emu/Win/windows.h"

// The window-system calls the enumeration makes.
struct ZRVDisplaySource {
    BOOL (*enumDevices)(LPCSTR device, DWORD index, DISPLAY_DEVICEA* out, DWORD flags);
    BOOL (*enumSettings)(LPCSTR device, DWORD mode, DEVMODEA* out);
    HMONITOR (*monitorFromPoint)(POINT point, DWORD flags);
    BOOL (*monitorInfo)(HMONITOR monitor, MONITORINFO* out);
};

// Replaces the calls (null: the porting layer's again) and drops the enumeration, so that the
// next GFX_devices call enumerates through the new ones.
void ZRV_SetDisplaySource(const ZRVDisplaySource* source);

// One distinct width and height of a display, with up to 16 (depth, refresh) variants.
struct CZRVVideoMode {
    static constexpr int kMaxVariants = 16;
    int32_t width = 0;
    int32_t height = 0;
    int32_t area = 0;
    int32_t chosen = -1;
    int32_t variantCount = 0;
    int32_t refresh[kMaxVariants] = {};
    int32_t depth[kMaxVariants] = {};
};

class CZRVVideoDisplay {
public:
    // Enumerates this device's modes again (none when the device is no longer listed).
    void invalidateVideoModesList();

    int32_t primary = 0;
    int32_t attached = 0;
    char name[32] = {};
    RECT monitor{};
    RECT work{};
    int32_t currentWidth = 0;
    int32_t currentHeight = 0;
    int32_t currentDepth = 0;
    int32_t currentRefresh = 0;
    int32_t deviceIndex = 0;
    // Sorted by area, then height, then width.
    std::vector<CZRVVideoMode> modes;
};

class CZRVVideo {
public:
    // Starts empty and enumerates.
    CZRVVideo();
    // Enumerates the devices (and their modes) again.
    void invalidateDisplayList();
    // The device index of the display at the point (0 whenever a device is listed), -1 when none
    // is or the monitor information fails; the monitor and work rectangles go to the outputs.
    int GetDisplayIndexByPoint(POINT point, RECT* monitor, RECT* work);

    int32_t count = 0;
    std::vector<CZRVVideoDisplay> displays;
};

// The public mode description.
struct deviceMode {
    int32_t width = 0;
    int32_t height = 0;
    int32_t area = 0;
    int32_t bitsPerPixel = 0;
    int32_t refresh = 0;
};

// Makes the enumeration on first use; every GFX_devices function calls it first.
CZRVVideo* gDevicesInfo_Init();

int GFX_devicesGetFromXY(int x, int y);
// The device's monitor and work rectangles as x, y, width, height; a negative index enumerates the
// devices again instead and writes nothing.
void GFX_devicesGetRects(int device, displayRect* monitor, displayRect* work);
// Width, height, depth and refresh of the device's current mode (zeros for an invalid device);
// the area is not touched.
void GFX_devicesModeCurrent(int device, deviceMode& mode);
// Picks the best mode between `minimum` and `maximum` for `wanted` (zero fields of the wanted
// mode count for nothing); returns the number of candidate sizes. Every record's chosen variant is
// set for the candidate list.
int GFX_devicesModeGather(int device, deviceMode& best, deviceMode minimum, deviceMode maximum, deviceMode wanted);
// The next candidate after record `previous` (negative to start): its record index, or -1.
int GFX_devicesModeIterate(int device, int previous, deviceMode& mode);
