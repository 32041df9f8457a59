// Device contexts, pixel-format numbering, bitmaps and the ARB pixel-format layer, without a
// window or a GL context.
#include <gtest/gtest.h>

#include <cstring>

#include "Port/Corvask/Private/Corvask.WGL.h"
#include "VRK3/Private/Emu/Win/VRK.WinGDI.h"

namespace {

// Value-initialisation zeroes every field not set here, so two descriptors from this helper differ
// only in depth and stencil bits. That makes cDepthBits enough to tell which choice a format
// number refers to.
PIXELFORMATDESCRIPTOR Descriptor(BYTE depth, BYTE stencil)
{
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof(pfd);
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.cColorBits = 32;
    pfd.cDepthBits = depth;
    pfd.cStencilBits = stencil;
    return pfd;
}

// Owns the reference that comes with new and gives it back in the destructor, which also runs when
// an ASSERT macro leaves a test early. One Release belongs to one object, so it must not be
// copied. A fresh context per test also lets the expected format numbers start from a known state.
struct ScreenDC {
    HDC_Mac* dc = new HDC_Mac(nullptr);
    ~ScreenDC() { dc->Release(); }
    HDC hdc() { return dc->ToHDC(); }
};

// Numbers count up from 1 within a context. The null descriptor returns 0 and uses up no number: 3
// is still refused below, and the highest format stays 2.
TEST(PixelFormats, EachChoiceIsANewNumber)
{
    ScreenDC s;
    const PIXELFORMATDESCRIPTOR a = Descriptor(24, 8);
    const PIXELFORMATDESCRIPTOR b = Descriptor(16, 0);
    EXPECT_EQ(ChoosePixelFormat(s.hdc(), &a), 1);
    EXPECT_EQ(ChoosePixelFormat(s.hdc(), &b), 2);
    EXPECT_EQ(ChoosePixelFormat(s.hdc(), nullptr), 0);
    EXPECT_EQ(ChoosePixelFormat(nullptr, &a), 0);

    // With two formats chosen, 3 is one past the end and is refused. Zero and negative numbers are
    // accepted, although DescribePixelFormat rejects 0 and -1 further down; negative numbers
    // belong to the ARB formats.
    const struct {
        int format;
        BOOL accepted;
    } sets[] = {{3, FALSE}, {2, TRUE}, {0, TRUE}, {-1, TRUE}, {1, TRUE}};
    for (const auto& c : sets) {
        EXPECT_EQ(SetPixelFormat(s.hdc(), c.format, nullptr), c.accepted) << c.format;
        // The getter is compared only after an accepted set, so what it returns after a refusal is
        // not pinned here.
        if (c.accepted) {
            EXPECT_EQ(GetPixelFormat(s.hdc()), c.format);
        }
    }
    EXPECT_EQ(SetPixelFormat(nullptr, 1, nullptr), FALSE);
    EXPECT_EQ(GetPixelFormat(nullptr), 0);

    PIXELFORMATDESCRIPTOR out{};
    // On success the return value is the highest format number, not the one asked about. Both are
    // 2 here; the later calls for format 1 also return 2 and show the difference.
    EXPECT_EQ(DescribePixelFormat(s.hdc(), 2, sizeof(out), &out), 2);
    EXPECT_EQ(out.cDepthBits, 16);
    EXPECT_EQ(out.nSize, sizeof(out));
    for (int bad : {0, -1, 3, 1000})
        EXPECT_EQ(DescribePixelFormat(s.hdc(), bad, sizeof(out), &out), 0) << bad;
    // A short copy writes only what was asked for, and the size field says how much.
    PIXELFORMATDESCRIPTOR part;
    // The 0xAB fill makes untouched bytes visible. Eight bytes cover nSize, nVersion and dwFlags,
    // while cColorBits sits at offset 9, so it must keep 0xAB instead of becoming 32.
    std::memset(&part, 0xAB, sizeof(part));
    EXPECT_EQ(DescribePixelFormat(s.hdc(), 1, 8, &part), 2);
    EXPECT_EQ(part.nSize, 8);
    EXPECT_EQ(part.cColorBits, 0xAB);
    // More than the record holds is never written.
    EXPECT_EQ(DescribePixelFormat(s.hdc(), 1, 4096, &out), 2);
}

TEST(DeviceContexts, DefaultBitmapAndCaps)
{
    ScreenDC s;
    ASSERT_NE(s.dc->Bitmap(), nullptr);
    EXPECT_EQ(GetDeviceCaps(s.hdc(), BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(s.hdc(), PLANES), 1);
    EXPECT_EQ(GetDeviceCaps(s.hdc(), LOGPIXELSX), 72);
    EXPECT_EQ(GetDeviceCaps(s.hdc(), 99), 0);
    // Without a context the size and depth queries fall to 0, while the plane count and the 72 dpi
    // values stay the same as with one.
    const struct {
        int index;
        int expected;
    } withoutDC[] = {{HORZSIZE, 0}, {VERTSIZE, 0}, {HORZRES, 0}, {VERTRES, 0}, {BITSPIXEL, 0},
                     {PLANES, 1},   {LOGPIXELSX, 72}, {LOGPIXELSY, 72}};
    for (const auto& c : withoutDC)
        EXPECT_EQ(GetDeviceCaps(nullptr, c.index), c.expected) << c.index;
    EXPECT_EQ(ReleaseDC(nullptr, nullptr), 0);
}

TEST(Bitmaps, HeaderTableRowsAndObjects)
{
    // A 4-bit header with 3 colours used: a 16-entry table, the last 13 entries zero.
    struct {
        // BITMAPINFO declares a single colour entry, so this struct places three directly after
        // the header and is cast to BITMAPINFO for the constructor.
        BITMAPINFOHEADER header;
        RGBQUAD colours[3];
    } info{};
    info.header = BITMAPINFOHEADER{40, 10, 7, 1, 4, BI_RGB, 0, 100, 200, 3, 0};
    // RGBQUAD stores blue, green, red, reserved, which is why the entry {7, 8, 9, 0} is expected
    // to have rgbRed equal to 9.
    info.colours[0] = {1, 2, 3, 0};
    info.colours[1] = {4, 5, 6, 0};
    info.colours[2] = {7, 8, 9, 0};
    HBITMAP_Mac four(reinterpret_cast<const BITMAPINFO*>(&info), 5, true, false);
    ASSERT_EQ(four.ColorTableSize(), 16u);
    EXPECT_EQ(four.ColorTable()[2].rgbRed, 9);
    for (size_t i = 3; i < 16; ++i)
        EXPECT_EQ(std::memcmp(&four.ColorTable()[i], "\0\0\0\0", 4), 0) << i;
    EXPECT_EQ(four.Header().biHeight, -7);  // not a DIB section: top-down
    EXPECT_EQ(four.Header().biXPelsPerMeter, 100);
    EXPECT_EQ(four.rowBytes, 8);            // 40 bits: 5 bytes, padded to 8
    EXPECT_NE(four.bits, nullptr);

    BITMAPINFO rgb{};
    rgb.bmiHeader = BITMAPINFOHEADER{40, 3, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    HBITMAP_Mac noTable(&rgb, 0, false, false);
    EXPECT_EQ(noTable.ColorTableSize(), 0u);
    EXPECT_EQ(noTable.rowBytes, 12);  // 9 bytes, padded to 12
    EXPECT_EQ(noTable.bits, nullptr);

    // A plain bitmap answers with a BITMAP whatever size is offered, if it fits.
    DIBSECTION section{};
    // The result is the number of bytes for a BITMAP, not the size offered. dsBm is the first
    // member of DIBSECTION, so the record lands there. The height reads as positive 2, unlike the
    // negated biHeight seen in the header of the bitmap above.
    EXPECT_EQ(noTable.GetObjectA(sizeof(DIBSECTION), &section), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(section.dsBm.bmWidth, 3);
    EXPECT_EQ(section.dsBm.bmHeight, 2);
    EXPECT_EQ(section.dsBm.bmBitsPixel, 24);
    // Twenty bytes cannot hold a BITMAP, so the call returns 0. A null buffer instead asks for the
    // size needed.
    EXPECT_EQ(noTable.GetObjectA(20, &section), 0);
    EXPECT_EQ(noTable.GetObjectA(0, nullptr), static_cast<int>(sizeof(BITMAP)));

    // A DIB section keeps its height's sign and answers a DIBSECTION with the bit-field masks.
    BITMAPINFO sixteen{};
    sixteen.bmiHeader = BITMAPINFOHEADER{40, 4, 4, 1, 16, BI_RGB, 0, 0, 0, 0, 0};
    HBITMAP_Mac dib(&sixteen, 0, true, true);
    EXPECT_EQ(dib.Header().biHeight, 4);
    DIBSECTION full{};
    EXPECT_EQ(dib.GetObjectA(sizeof(DIBSECTION), &full), static_cast<int>(sizeof(DIBSECTION)));
    // The header is BI_RGB and supplies no masks, so the 5-5-5 defaults are expected: red in bits
    // 10 to 14 (0x7C00) and blue in bits 0 to 4 (0x1F).
    EXPECT_EQ(full.dsBitfields[0], 0x7C00u);
    EXPECT_EQ(full.dsBitfields[2], 0x1Fu);
    EXPECT_EQ(full.dsBmih.biBitCount, 16);
    EXPECT_EQ(full.dsBm.bmBits, dib.bits);
    EXPECT_EQ(dib.GetObjectA(30, &full), 0);
}

TEST(Bitmaps, ColorTableCounts)
{
    // For BI_RGB up to 8 bits the count is biClrUsed, or 2 to the power of the bit depth when that
    // is 0: 1 bit gives 2, 8 bits give 256, and 17 used stays 17. BI_BITFIELDS counts its three
    // masks, but only at 16 and 32 bits. Unlike ColorTableSize above, which pads 3 used colours to
    // 16, this reports the used count.
    const struct {
        DWORD compression;
        WORD bits;
        DWORD used;
        int count;
    } cases[] = {{BI_RGB, 1, 0, 2},   {BI_RGB, 8, 0, 256}, {BI_RGB, 8, 17, 17}, {BI_RGB, 16, 0, 0},
                 {BI_BITFIELDS, 16, 0, 3}, {BI_BITFIELDS, 32, 0, 3}, {BI_BITFIELDS, 24, 0, 0}, {1, 8, 0, 0}};
    for (const auto& c : cases) {
        BITMAPINFOHEADER h{40, 1, 1, 1, c.bits, c.compression, 0, 0, 0, c.used, 0};
        EXPECT_EQ(VRKGetColorTableCount(&h), c.count) << c.compression << " " << c.bits;
    }
}

TEST(Bitmaps, SelectionNeedsAnOpenContext)
{
    ScreenDC s;
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{40, 2, 2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HBITMAP_Mac other(&info, 0, false, false);
    // A refused selection must leave no trace: null comes back, the selection count stays 0, and
    // HORZRES still follows the width of the context's own bitmap.
    EXPECT_EQ(other.SelectObject(s.dc), nullptr);  // the context takes no selection after construction
    EXPECT_EQ(other.selectionCount, 0);
    EXPECT_EQ(GetDeviceCaps(s.hdc(), HORZRES), s.dc->Bitmap()->Header().biWidth);
}

TEST(ArbPixelFormats, BuiltInAndChosenFormats)
{
    ScreenDC s;
    int format = 0;
    UINT count = 0;
    // Attribute lists are name and value pairs ended by a single 0.
    const int depthPbuffer[] = {WGL_DRAW_TO_PBUFFER_ARB, 1, WGL_BIND_TO_TEXTURE_DEPTH_NV, 1, 0};
    ASSERT_TRUE(wglChoosePixelFormatARB(s.hdc(), depthPbuffer, nullptr, 1, &format, &count));
    // ARB formats count downwards from -1. The RGBA pbuffer format is -1 and the depth one -2,
    // both there before anything is chosen, so the first request that matches neither becomes -3.
    EXPECT_EQ(format, -2);
    EXPECT_EQ(count, 1u);
    const int rgbaPbuffer[] = {WGL_DRAW_TO_PBUFFER_ARB, 1, WGL_BIND_TO_TEXTURE_RGBA_ARB, 1, 0};
    ASSERT_TRUE(wglChoosePixelFormatARB(s.hdc(), rgbaPbuffer, nullptr, 1, &format, &count));
    EXPECT_EQ(format, -1);
    const int colour[] = {WGL_COLOR_BITS_ARB, 24, 0};
    ASSERT_TRUE(wglChoosePixelFormatARB(s.hdc(), colour, nullptr, 1, &format, &count));
    EXPECT_EQ(format, -3);
    const int attributes[] = {WGL_COLOR_BITS_ARB, WGL_DEPTH_BITS_ARB};
    // Starting from -1 shows that both values are really written: the depth of format -3, which
    // was never requested, must come back as 0.
    int values[2] = {-1, -1};
    ASSERT_TRUE(wglGetPixelFormatAttribivARB(s.hdc(), -3, 0, 2, attributes, values));
    EXPECT_EQ(values[0], 24);
    EXPECT_EQ(values[1], 0);
    ASSERT_TRUE(wglGetPixelFormatAttribivARB(s.hdc(), -2, 0, 2, attributes, values));
    EXPECT_EQ(values[1], 24);
    // Invalid numbers: positive, zero, or past the chosen ones.
    for (int bad : {1, 0, -4, -1000})
        EXPECT_FALSE(wglGetPixelFormatAttribivARB(s.hdc(), bad, 0, 2, attributes, values)) << bad;
    // Zero attributes with null arrays succeed as long as the format number is valid. The float
    // variant below returns false for the same arguments.
    EXPECT_TRUE(wglGetPixelFormatAttribivARB(s.hdc(), -1, 0, 0, nullptr, nullptr));
    EXPECT_FALSE(wglChoosePixelFormatARB(s.hdc(), nullptr, nullptr, 1, &format, &count));
    EXPECT_FALSE(wglGetPixelFormatAttribfvARB(s.hdc(), -1, 0, 0, nullptr, nullptr));
}

TEST(ArbPixelFormats, PbuffersCarryTheFormatsOfTheirContext)
{
    ScreenDC s;
    int format = 0;
    UINT count = 0;
    const int rgba[] = {WGL_DRAW_TO_PBUFFER_ARB, 1, WGL_BIND_TO_TEXTURE_RGBA_ARB, 1, 0};
    ASSERT_TRUE(wglChoosePixelFormatARB(s.hdc(), rgba, nullptr, 1, &format, &count));
    const int list[] = {0x2072, 0x207B, 0};
    HPBUFFERARB pbuffer = wglCreatePbufferARB(s.hdc(), format, 256, 128, list);
    ASSERT_NE(pbuffer, nullptr);
    HDC pdc = wglGetPbufferDCARB(pbuffer);
    ASSERT_NE(pdc, nullptr);
    EXPECT_NE(pdc, s.hdc());
    EXPECT_EQ(GetPixelFormat(pdc), -1);
    // The RGBA request matched the built-in -1 and added nothing, so the pbuffer's context holds
    // just the two built-in formats.
    EXPECT_EQ(HDC_Mac::FromHDC(pdc)->arbFormats.size(), 2u);
    int value = 0;
    EXPECT_TRUE(wglQueryPbufferARB(pbuffer, WGL_PBUFFER_WIDTH_ARB, &value));
    EXPECT_EQ(value, 256);
    EXPECT_TRUE(wglQueryPbufferARB(pbuffer, WGL_PBUFFER_HEIGHT_ARB, &value));
    EXPECT_EQ(value, 128);
    EXPECT_TRUE(wglQueryPbufferARB(pbuffer, WGL_PBUFFER_LOST_ARB, &value));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(wglQueryPbufferARB(pbuffer, 0x1234, &value));
    // The context can be released once. A second release fails and the getter then returns null,
    // yet the pbuffer itself still has to be destroyed separately.
    EXPECT_TRUE(wglReleasePbufferDCARB(pbuffer, pdc));
    EXPECT_FALSE(wglReleasePbufferDCARB(pbuffer, pdc));
    EXPECT_EQ(wglGetPbufferDCARB(pbuffer), nullptr);
    EXPECT_TRUE(wglDestroyPbufferARB(pbuffer));
    EXPECT_FALSE(wglDestroyPbufferARB(nullptr));
    EXPECT_EQ(wglCreatePbufferARB(s.hdc(), -1, 4, 4, nullptr), nullptr);  // the list must be given
}

TEST(Wgl, ProcTableAndExtensions)
{
    EXPECT_EQ(wglGetProcAddress("wglSwapIntervalEXT"), reinterpret_cast<PROC>(wglSwapIntervalEXT));
    // Some names map to GDI functions without the wgl prefix. Lookup is exact and case-sensitive,
    // so the lower-case spelling in the list below finds nothing.
    EXPECT_EQ(wglGetProcAddress("wglChoosePixelFormat"), reinterpret_cast<PROC>(ChoosePixelFormat));
    EXPECT_EQ(wglGetProcAddress("wglSwapBuffers"), reinterpret_cast<PROC>(SwapBuffers));
    for (const char* none : {"wglAllocateMemoryNV", "wglFreeMemoryNV", "wglCreateContextAttribsARB",
                             "wglswapintervalext", "", "glClear"})
        EXPECT_EQ(wglGetProcAddress(none), nullptr) << none;
    EXPECT_EQ(wglGetProcAddress(nullptr), nullptr);
    // A null context is enough here. The comparison covers order and the trailing space, so a
    // change to the extension list has to be repeated in this string.
    EXPECT_STREQ(wglGetExtensionsStringARB(nullptr),
                 "WGL_ARB_extensions_string WGL_ARB_pixel_format WGL_ARB_pbuffer WGL_ARB_render_texture "
                 "WGL_NV_render_depth_texture WGL_EXT_swap_control ");
    EXPECT_FALSE(wglShareLists(nullptr, nullptr));
    EXPECT_FALSE(wglDeleteContext(nullptr));
    EXPECT_FALSE(SwapBuffers(nullptr));
    EXPECT_EQ(wglCreateContext(nullptr), nullptr);
}

}  // namespace
