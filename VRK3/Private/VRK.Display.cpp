/*
 * Answers questions about displays from SDL: selectable modes, monitor handles and names, sizes
 * and bounds. Init must run before the mode list is read; until then GetCount is 0. Callers use
 * emulated display numbers, which go through EmuToNative before SDL sees them. The "current" sizes
 * build on GetCurrentBounds, which lets a full-screen window stand in for the display's size,
 * while the "default" ones report the desktop mode.
 */
#include "VRK3/Private/VRK.Display.h"

#include <SDL.h>

#include <cstdio>
#include <set>

#include "VRK3/Private/Emu/Win/VRK.HWND.h"
#include "VRK3/Private/OpenGL/VRK.OpenGL.h"
#include "VRK3/Private/VRK.Pref.h"
#include "VRK3/Private/VRK.SDL.h"
#include "VRK3/Private/VRK.Util.h"

namespace VRK {

namespace {

// One vector of modes per enumerated display; filled once by Init, then only read.
std::vector<std::vector<VRK_DisplayMode>> sModes;

int32_t Area(const VRK_DisplayMode& mode)
{
    // A 32-bit signed product (wrapping, as the original's int arithmetic did).
    return static_cast<int32_t>(static_cast<uint32_t>(mode.width) * static_cast<uint32_t>(mode.height));
}

// Half away from zero.
int32_t RoundScaled(double value) { return static_cast<int32_t>(value > 0.0 ? value + 0.5 : value - 0.5); }

// A square counts as landscape.
bool Portrait(int w, int h) { return w < h; }

}  // namespace

// Orders the mode list: 1024x768 (786432 pixels) comes before 1280x720 (921600), and an unscaled
// mode before a scaled one of the same size. Format and display are not compared, so of two modes
// differing only there a set keeps the first inserted.
bool VRK_DisplayMode::operator<(const VRK_DisplayMode& other) const
{
    if (Area(*this) != Area(other))
        return Area(*this) < Area(other);
    if (width != other.width)
        return width < other.width;
    if (height != other.height)
        return height < other.height;
    if (scaled != other.scaled)
        return !scaled;
    return refreshRate < other.refreshRate;
}

std::vector<VRK_DisplayMode> VRK_Display::BuildModeList(const SDL_DisplayMode& desktop, double scale,
                                                         const std::vector<SDL_DisplayMode>& modes, int display)
{
    std::set<VRK_DisplayMode> set;
    for (const SDL_DisplayMode& m : modes) {
        // A mode without a size (SDL's offscreen driver lists one) is no mode to offer.
        if (m.w <= 0 || m.h <= 0)
            continue;
        if (Portrait(m.w, m.h) != Portrait(desktop.w, desktop.h))
            continue;
        // Tested before scaling, so a scaled entry may exceed the desktop: at scale 2, 1920x1080
        // also yields 3840x2160.
        if (m.w > desktop.w || m.h > desktop.h)
            continue;
        // The desktop's refresh rate replaces the mode's own, so 1920x1080 at 60 and at 144 Hz
        // become one entry.
        set.insert(VRK_DisplayMode{m.w, m.h, desktop.refresh_rate, m.format, display, false});
        if (scale > 1.0)
            set.insert(VRK_DisplayMode{RoundScaled(m.w * scale), RoundScaled(m.h * scale), desktop.refresh_rate,
                                       m.format, display, true});
    }
    // Added without the tests above, even on a smaller or portrait desktop, so the list is never
    // empty. The set drops those already found.
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1024, 768}, std::pair{1344, 756}})
        set.insert(VRK_DisplayMode{w, h, desktop.refresh_rate, desktop.format, display, false});
    return std::vector<VRK_DisplayMode>(set.begin(), set.end());
}

void VRK_Display::Init()
{
    // A filled list marks the work as done; later changes of the system's modes are not picked up.
    if (!sModes.empty())
        return;
    // Only the first display is enumerated.
    sModes.reserve(1);
    // Zeroed, so if the query fails every listed mode counts as larger than the desktop and only
    // the three fixed sizes remain.
    SDL_DisplayMode desktop{};
    SDL_GetDesktopDisplayMode(EmuToNative(0), &desktop);
    std::vector<SDL_DisplayMode> modes;
    // An error gives a negative count, and the loop does not run.
    const int count = SDL::Internal::GetNumDisplayModes(EmuToNative(0));
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(EmuToNative(0), i, &mode) == 0)
            modes.push_back(mode);
    }
    sModes.push_back(BuildModeList(desktop, GetBackingScale(0), modes, 0));
}

int VRK_Display::GetCount() { return static_cast<int>(sModes.size()); }

// Bit 30 keeps the handle of display 0 from being null: 0 becomes 0x40000000, 1 becomes
// 0x40000001.
void* VRK_Display::ToHMONITOR(int index)
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(static_cast<uint32_t>(index) | 0x40000000u));
}

// Clears that bit again; a null handle therefore also means display 0.
int VRK_Display::FromHMONITOR(void* monitor)
{
    return static_cast<int>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(monitor)) & 0xBFFFFFFFu);
}

std::string VRK_Display::GetName(int index) { return StringF("Disp#%i", index); }

// Reverses GetName: "Disp#2" gives 2. Null or any other form of name falls back to display 0.
int VRK_Display::FromName(const char* name)
{
    int index = 0;
    if (name == nullptr || std::sscanf(name, "Disp#%i", &index) != 1)
        return 0;
    return index;
}

std::string VRK_Display::GetDescription(int index) { return StringF("Display %i", index); }

// The origin comes from SDL, the size from the first full-screen window found on the display. A
// 1280x720 full-screen window on a 1920x1080 display gives 1280x720 at the display's origin.
void VRK_Display::GetCurrentBounds(SDL_Rect& rect, int index)
{
    rect = SDL_Rect{0, 0, 0, 0};
    SDL::Internal::GetDisplayBounds(EmuToNative(index), &rect);
    for (HWND_Mac* window : HWND_Mac::All()) {
        if ((window->flags & HWND_Mac::kFullScreen) == 0)
            continue;
        // A full-screen entry without an SDL window counts as being on display 0; it ends the
        // search but leaves SDL's size in place.
        const int display =
            window->window != nullptr ? NativeToEmu(SDL::Internal::GetWindowDisplayIndex(window->window)) : 0;
        if (display != index)
            continue;
        if (window->window != nullptr) {
            rect.w = window->logicalWidth;
            rect.h = window->logicalHeight;
        }
        break;
    }
}

void VRK_Display::GetCurrentPosition(int& x, int& y, int index)
{
    SDL_Rect rect{0, 0, 0, 0};
    SDL::Internal::GetDisplayBounds(EmuToNative(index), &rect);
    x = rect.x;
    y = rect.y;
}

// Full-screen windows do not affect this size; if SDL fails, both values are 0.
void VRK_Display::GetDefaultSize(int& w, int& h, int index)
{
    SDL_DisplayMode mode{};
    SDL_GetDesktopDisplayMode(EmuToNative(index), &mode);
    w = mode.w;
    h = mode.h;
}

int VRK_Display::GetDefaultWidth(int index)
{
    int w = 0;
    int h = 0;
    GetDefaultSize(w, h, index);
    return w;
}

int VRK_Display::GetDefaultHeight(int index)
{
    int w = 0;
    int h = 0;
    GetDefaultSize(w, h, index);
    return h;
}

int VRK_Display::GetCurrentHeight(int index)
{
    SDL_Rect bounds;
    GetCurrentBounds(bounds, index);
    return bounds.h;
}

void VRK_Display::GetCurrentVirtualBounds(SDL_Rect& rect)
{
    rect = SDL_Rect{0, 0, 0, 0};
    for (int i = 0; i < GetCount(); ++i) {
        SDL_Rect bounds;
        GetCurrentBounds(bounds, i);
        // SDL_UnionRect ignores an empty rectangle, so the zero start does not pull the union
        // towards 0,0.
        SDL_UnionRect(&bounds, &rect, &rect);
    }
}

void VRK_Display::GetDefaultMode(VRK_DisplayMode& mode, int index)
{
    SDL_DisplayMode sdl{};
    SDL_GetDesktopDisplayMode(EmuToNative(index), &sdl);
    mode = VRK_DisplayMode{sdl.w, sdl.h, sdl.refresh_rate, sdl.format, index, false};
}

void VRK_Display::GetCurrentMode(VRK_DisplayMode& mode, int index)
{
    SDL_DisplayMode sdl{};
    SDL_GetCurrentDisplayMode(EmuToNative(index), &sdl);
    mode = VRK_DisplayMode{sdl.w, sdl.h, sdl.refresh_rate, sdl.format, index, false};
    SDL_Rect bounds;
    GetCurrentBounds(bounds, index);
    // Replaces SDL's size so that the mode agrees with GetCurrentBounds; refresh rate and format
    // remain SDL's.
    mode.width = bounds.w;
    mode.height = bounds.h;
}

int VRK_Display::GetModeCount(int index) { return static_cast<int>(sModes[static_cast<size_t>(index)].size()); }

// The caller keeps `index` below GetCount() and `mode` below GetModeCount(index). Modes run from
// the smallest area to the largest.
void VRK_Display::GetMode(VRK_DisplayMode& out, int mode, int index)
{
    out = sModes[static_cast<size_t>(index)][static_cast<size_t>(mode)];
}

// No window system here reports a per-display scale (SDL's windows are not made
// high-resolution-capable): a point is a pixel.
double VRK_Display::GetBackingScale(int) { return 1.0; }

}  // namespace VRK

// The result is that of the flush to disk.
bool VRK_SetFullScreenPref(bool fullScreen)
{
    VRK::SetPrefAsBool("DisplayFullScreen", fullScreen);
    return VRK::FlushPreferencesToDisk();
}

uint32_t VRK_GetDisplayPCIVendorID(int index) { return CVRKDisplayDeviceList::Instance().VendorID(index); }
