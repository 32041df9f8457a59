// The legacy program's GDI calls: memory device contexts, compatible bitmaps, reading pixels, and
// the device gamma ramps. Contexts and bitmaps belong to the thread that makes them (the game
// thread); the gamma ramps are SDL calls and run on the main thread.
#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "VRK3/Private/Emu/Win/VRK.HWND.h"
#include "VRK3/Private/Emu/Win/VRK.WinGDI.h"
#include "VRK3/Private/VRK.SDL.h"
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"
#include "VRK3/Public/Emu/Win/VRK.WinError.h"

namespace {

// The largest side of a compatible bitmap: far beyond any glyph or screen, and small enough that
// the row arithmetic of a 32-bit bitmap stays within 32 bits.
constexpr int kMaxBitmapSide = 16384;

COLORREF Rgb(uint32_t red, uint32_t green, uint32_t blue) { return red | (green << 8) | (blue << 16); }

HGDIOBJ_Mac* ObjectOf(HGDIOBJ object) { return static_cast<HGDIOBJ_Mac*>(object); }
HGDIOBJ ToHandle(HGDIOBJ_Mac* object) { return object; }

// A header and colour table of `count` entries, as HBITMAP_Mac's constructor reads them.
std::vector<uint8_t> InfoOf(const BITMAPINFOHEADER& header, const RGBQUAD* colors, int count)
{
    std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 4 * static_cast<size_t>(count > 0 ? count : 1), 0);
    BITMAPINFOHEADER h = header;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biCompression = BI_RGB;
    h.biClrUsed = static_cast<DWORD>(count);
    std::memcpy(info.data(), &h, sizeof(h));
    if (count > 0)
        std::memcpy(info.data() + sizeof(h), colors, 4 * static_cast<size_t>(count));
    return info;
}

// The window of a device context for the gamma calls: null (with the last error) for bad
// arguments, null for a context without a window.
HWND_Mac* GammaWindow(HDC hdc, const void* ramp)
{
    if (hdc == nullptr || ramp == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return HDC_Mac::FromHDC(hdc)->window;
}

}  // namespace

COLORREF HBITMAP_Mac::GetPixel(int x, int y) const
{
    if (bits == nullptr)
        return CLR_INVALID;
    const BITMAPINFOHEADER& h = Header();
    const int32_t height = std::abs(h.biHeight);
    if (x < 0 || y < 0 || y >= height || x >= h.biWidth)
        return CLR_INVALID;
    // A positive height is a bottom-up bitmap: its first row in memory is the bottom one.
    const int32_t row = h.biHeight > 0 ? height - 1 - y : y;
    const uint8_t* p = bits + static_cast<size_t>(row) * static_cast<size_t>(rowBytes);
    const size_t ux = static_cast<size_t>(x);
    switch (h.biBitCount) {
    case 16: {
        const uint32_t word = p[2 * ux] | (uint32_t{p[2 * ux + 1]} << 8);
        return Rgb(((word >> 10) & 0x1F) << 3, ((word >> 5) & 0x1F) << 3, (word & 0x1F) << 3);
    }
    case 24: return Rgb(p[3 * ux + 2], p[3 * ux + 1], p[3 * ux]);
    case 32: return Rgb(p[4 * ux + 2], p[4 * ux + 1], p[4 * ux]);
    default: break;
    }
    if (h.biBitCount > 15)
        return CLR_INVALID;
    int index = 0;
    switch (h.biBitCount) {
    case 1: index = (p[ux / 8] >> (7 - ux % 8)) & 1; break;
    case 4: index = ux % 2 == 0 ? p[ux / 2] >> 4 : p[ux / 2] & 0x0F; break;
    case 8: index = p[ux]; break;
    default: index = 0; break;
    }
    // An index past the colours the bitmap was given names no colour.
    if (index >= colorCount || static_cast<size_t>(index) >= ColorTableSize())
        return CLR_INVALID;
    const RGBQUAD& color = ColorTable()[index];
    return Rgb(color.rgbRed, color.rgbGreen, color.rgbBlue);
}

HDC CreateCompatibleDC(HDC)
{
    auto* dc = new HDC_Mac(nullptr);
    // The context's own bitmap replaces the screen-sized one it was made with: 1 x 1, black and
    // white, as Windows gives a new memory context.
    HGDIOBJ_Mac* screenBitmap = dc->selected[0];
    screenBitmap->UnselectObject(dc);
    delete screenBitmap;
    const BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), 1, 1, 1, 1, BI_RGB, 0, 0, 0, 0, 0};
    const RGBQUAD blackAndWhite[2] = {{0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0}};
    const std::vector<uint8_t> info = InfoOf(header, blackAndWhite, 2);
    auto* own = new HBITMAP_Mac(reinterpret_cast<const BITMAPINFO*>(info.data()), 0, true, false);
    // A memory context takes selections for the rest of its life.
    dc->selectionOpen = true;
    own->SelectObject(dc);
    return dc->ToHDC();
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height)
{
    if (hdc == nullptr)
        return nullptr;
    const HBITMAP_Mac* format = HDC_Mac::FromHDC(hdc)->Bitmap();
    if (format == nullptr)
        return nullptr;
    if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide)
        return nullptr;
    BITMAPINFOHEADER header = format->Header();
    header.biWidth = width;
    header.biHeight = header.biHeight < 0 ? -height : height;
    const std::vector<uint8_t> info = InfoOf(header, format->ColorTable(), format->colorCount);
    auto* bitmap = new HBITMAP_Mac(reinterpret_cast<const BITMAPINFO*>(info.data()), 0, true, false);
    if (bitmap->bits == nullptr) {
        delete bitmap;
        return nullptr;
    }
    return static_cast<HBITMAP>(ToHandle(bitmap));
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object)
{
    if (hdc == nullptr || object == nullptr)
        return nullptr;
    return ToHandle(ObjectOf(object)->SelectObject(HDC_Mac::FromHDC(hdc)));
}

BOOL DeleteObject(HGDIOBJ object)
{
    if (object == nullptr)
        return 0;
    HGDIOBJ_Mac* own = ObjectOf(object);
    if (own->selectionCount != 0)
        return 0;
    if (--own->referenceCount <= 0)
        delete own;
    return 1;
}

COLORREF GetPixel_Win32(HDC hdc, int x, int y)
{
    if (hdc == nullptr)
        return CLR_INVALID;
    const HBITMAP_Mac* bitmap = HDC_Mac::FromHDC(hdc)->Bitmap();
    return bitmap != nullptr ? bitmap->GetPixel(x, y) : CLR_INVALID;
}

BOOL GetDeviceGammaRamp(HDC hdc, LPVOID ramp)
{
    HWND_Mac* window = GammaWindow(hdc, ramp);
    if (window == nullptr)
        return 0;
    auto* entries = static_cast<Uint16*>(ramp);
    VRK::SDL::Internal::GetWindowGammaRamp(window->window, entries, entries + 256, entries + 512);
    return 1;
}

BOOL SetDeviceGammaRamp(HDC hdc, LPVOID ramp)
{
    HWND_Mac* window = GammaWindow(hdc, ramp);
    if (window == nullptr)
        return 0;
    const auto* entries = static_cast<const uint16_t*>(ramp);
    // A windowed window leaves the display's ramp alone, and the call still succeeds.
    window->SetGammaRamp(entries, entries + 256, entries + 512);
    return 1;
}
