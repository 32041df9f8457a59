// The emulated GDI: device contexts of the emulated windows, with their pixel formats, and
// device-independent bitmaps; Windows types, constants and signatures.
#pragma once

#include <map>
#include <vector>

#include "VRK3/Private/Emu/Win/VRK.WinUser.h"

typedef struct HDC__* HDC;
typedef void* HGDIOBJ;
typedef struct HBITMAP__* HBITMAP;
typedef struct HFONT__* HFONT;
typedef DWORD COLORREF;

#define CLR_INVALID 0xFFFFFFFF

struct PIXELFORMATDESCRIPTOR {
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits;
    BYTE cRedShift;
    BYTE cGreenBits;
    BYTE cGreenShift;
    BYTE cBlueBits;
    BYTE cBlueShift;
    BYTE cAlphaBits;
    BYTE cAlphaShift;
    BYTE cAccumBits;
    BYTE cAccumRedBits;
    BYTE cAccumGreenBits;
    BYTE cAccumBlueBits;
    BYTE cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask;
    DWORD dwVisibleMask;
    DWORD dwDamageMask;
};
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40);

#define PFD_DOUBLEBUFFER 0x00000001
#define PFD_DRAW_TO_WINDOW 0x00000004
#define PFD_SUPPORT_OPENGL 0x00000020
#define PFD_TYPE_RGBA 0
#define PFD_MAIN_PLANE 0

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

// In-memory records of the API (never written to a file): their sizes follow the pointer width.
struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};

struct DIBSECTION {
    BITMAP dsBm;
    BITMAPINFOHEADER dsBmih;
    DWORD dsBitfields[3];
    HANDLE dshSection;
    DWORD dsOffset;
};

struct TEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};

#define BI_RGB 0
#define BI_BITFIELDS 3

#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define LOGPIXELSX 88
#define LOGPIXELSY 90

class HDC_Mac;
class HWND_Mac;

// Base of the emulated GDI objects.
class HGDIOBJ_Mac {
public:
    virtual HGDIOBJ_Mac* SelectObject(HDC_Mac* dc) = 0;
    virtual HGDIOBJ_Mac* UnselectObject(HDC_Mac* dc) = 0;
    virtual int GetObjectA(int bytes, void* out) = 0;
    virtual int GetObjectW(int bytes, void* out) = 0;
    virtual ~HGDIOBJ_Mac() = default;

    int32_t referenceCount = 1;
    int32_t selectionCount = 0;
};

// An emulated device-independent bitmap.
class HBITMAP_Mac : public HGDIOBJ_Mac {
public:
    HBITMAP_Mac(const BITMAPINFO* info, unsigned usage, bool allocateBits, bool dibSection);
    ~HBITMAP_Mac() override;
    HBITMAP_Mac(const HBITMAP_Mac&) = delete;
    HBITMAP_Mac& operator=(const HBITMAP_Mac&) = delete;

    HGDIOBJ_Mac* SelectObject(HDC_Mac* dc) override;
    HGDIOBJ_Mac* UnselectObject(HDC_Mac* dc) override;
    int GetObjectA(int bytes, void* out) override;
    int GetObjectW(int bytes, void* out) override { return GetObjectA(bytes, out); }

    const BITMAPINFOHEADER& Header() const { return *reinterpret_cast<const BITMAPINFOHEADER*>(header.data()); }
    // The colour table that follows the header copy.
    const RGBQUAD* ColorTable() const { return reinterpret_cast<const RGBQUAD*>(header.data() + 40); }
    size_t ColorTableSize() const { return (header.size() - 40) / 4; }
    // The colour of pixel (x, y), red in the low byte, green and blue above it; CLR_INVALID
    // outside the bitmap, without pixels, or for an index past the colours the bitmap was given.
    COLORREF GetPixel(int x, int y) const;

    std::vector<uint8_t> header;
    uint32_t usage = 0;
    int32_t rowBytes = 0;
    uint8_t* bits = nullptr;
    bool dibSection = false;
    // How many entries of the colour table were given when the bitmap was made (the rest are 0).
    int32_t colorCount = 0;
};

// The number of colour-table entries a bitmap header describes.
int VRKGetColorTableCount(const BITMAPINFOHEADER* header);

// An emulated device context: its window, the pixel formats chosen on it and its selected bitmap.
class HDC_Mac {
public:
    // A device context of `window` (null: a screen context without a window), with a default
    // 32-bit bitmap of the window's logical size selected.
    explicit HDC_Mac(HWND_Mac* window);
    virtual ~HDC_Mac();
    HDC_Mac(const HDC_Mac&) = delete;
    HDC_Mac& operator=(const HDC_Mac&) = delete;

    static HDC_Mac* FromHDC(HDC hdc) { return reinterpret_cast<HDC_Mac*>(hdc); }
    HDC ToHDC() { return reinterpret_cast<HDC>(this); }

    void AddRef() { ++referenceCount; }
    // Lowers the count and destroys the context at 0; returns the new count.
    int Release();
    // The window's destruction leaves every context of it without a window.
    static void MacDetachWindow(HWND_Mac* window);

    HBITMAP_Mac* Bitmap() const { return static_cast<HBITMAP_Mac*>(selected[0]); }

    int32_t referenceCount = 1;
    std::vector<PIXELFORMATDESCRIPTOR> descriptors;
    int32_t pixelFormat = 0;
    HGDIOBJ_Mac* selected[6] = {};
    bool selectionOpen = false;
    HWND_Mac* window = nullptr;
    // The WGL_ARB_pixel_format formats chosen on this context: format -k is entry k - 1, each a
    // map from attribute to value.
    std::vector<std::map<int32_t, int32_t>> arbFormats;

private:
    static std::vector<HDC_Mac*> smLive;
};

extern "C" {
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
int GetDeviceCaps(HDC hdc, int index);
int ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* descriptor);
BOOL SetPixelFormat(HDC hdc, int format, const PIXELFORMATDESCRIPTOR* descriptor);
int GetPixelFormat(HDC hdc);
int DescribePixelFormat(HDC hdc, int format, UINT bytes, PIXELFORMATDESCRIPTOR* descriptor);

// The legacy program's memory contexts, bitmaps, pixels and gamma ramps (VRK.WinGDIBitmap.cpp).
// A memory context lives for the process (there is no DeleteDC) and takes selections; selecting
// a bitmap takes no reference of it, and a selected bitmap cannot be deleted.
HDC CreateCompatibleDC(HDC hdc);
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
COLORREF GetPixel_Win32(HDC hdc, int x, int y);
// 256 red, then 256 green, then 256 blue 16-bit entries.
BOOL GetDeviceGammaRamp(HDC hdc, LPVOID ramp);
BOOL SetDeviceGammaRamp(HDC hdc, LPVOID ramp);

// Fonts and text: this platform draws no glyphs through GDI (VRK.WinUnsupported.cpp).
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCSTR faceName);
COLORREF SetTextColor(HDC hdc, COLORREF color);
BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int length);
BOOL GetCharWidthA(HDC hdc, UINT first, UINT last, int* widths);
BOOL GetCharWidthW(HDC hdc, UINT first, UINT last, int* widths);
BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* metrics);
UINT SetTextAlign(HDC hdc, UINT align);
COLORREF SetBkColor(HDC hdc, COLORREF color);
}
