// The legacy program's GDI calls: memory contexts, compatible bitmaps, reading pixels of every
// depth in both row orders, deleting selected objects, device gamma ramps on a windowed window,
// and the font, text, dialog, URL and digest calls this platform does not supply.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "VRK3/Private/Emu/Win/VRK.HWND.h"
#include "VRK3/Private/Emu/Win/VRK.WinGDI.h"
#include "VRK3/Public/Emu/Win/VRK.ImageHlp.h"
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"
#include "VRK3/Public/Emu/Win/VRK.WinError.h"
#include "VRK3/Public/Emu/Win/VRK.WinINet.h"
#include "tests/VRK3/InputProbe.h"

namespace {

// Builds bitmaps from bytes written out by hand, selects them into memory contexts and compares
// the colours read back with known ones. A PixelCase gives its rows as they look and Make lays
// them out in memory in either order, so one list of Probe points has to hold for both. Selection
// governs lifetime throughout: a bitmap can be deleted only after another has taken its place in
// the context. The tests that make windows release the window's context first and then destroy all
// windows. The calls without support are checked by their return values and by buffers that must
// stay untouched.
struct Probe {
    int x;
    int y;
    COLORREF colour;
};

// A bitmap given row by row as it looks, the top row first.
struct PixelCase {
    const char* what;
    WORD bits;
    int width;
    std::vector<RGBQUAD> colours;  // the colour table as given
    // 0 means the full table for the depth, 16 entries at 4 bits. The 8-bit case gives 3, so its
    // pixel of index 7 has no colour.
    DWORD used;                    // biClrUsed
    std::vector<std::vector<uint8_t>> rows;
    std::vector<Probe> probes;
};

// The bitmap of a case, top-down (negative height, rows in memory as they look) or bottom-up
// (positive height, the bottom row first in memory).
HBITMAP_Mac* Make(const PixelCase& c, bool bottomUp)
{
    const int height = static_cast<int>(c.rows.size());
    // One entry more than the case gives: with no colours the buffer is still 40 + 4 = 44 bytes,
    // the size of a BITMAPINFO, which includes one colour.
    std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 4 * (c.colours.size() + 1), 0);
    const BITMAPINFOHEADER header{40, c.width, bottomUp ? height : -height, 1, c.bits, BI_RGB, 0, 0, 0, c.used, 0};
    std::memcpy(info.data(), &header, sizeof(header));
    if (!c.colours.empty())
        std::memcpy(info.data() + sizeof(header), c.colours.data(), 4 * c.colours.size());
    // The caller owns the bitmap and must delete it, after taking it out of any context.
    auto* bitmap = new HBITMAP_Mac(reinterpret_cast<const BITMAPINFO*>(info.data()), 0, true, true);
    for (int row = 0; row < height; ++row) {
        // With two rows bottom-up, memory row 0 takes rows[1] and memory row 1 takes rows[0].
        const std::vector<uint8_t>& bytes = c.rows[static_cast<size_t>(bottomUp ? height - 1 - row : row)];
        // Copies only the bytes given, which may be fewer than rowBytes: a 24-bit row of two
        // pixels has 6 bytes in a row of 8. A case must not give more than rowBytes.
        std::memcpy(bitmap->bits + row * bitmap->rowBytes, bytes.data(), bytes.size());
    }
    return bitmap;
}

std::vector<RGBQUAD> Sixteen(std::vector<RGBQUAD> first)
{
    // Entries added here are a grey that no probe expects, so a wrong index shows up as a wrong
    // colour.
    first.resize(16, RGBQUAD{0x99, 0x99, 0x99, 0});
    return first;
}

constexpr RGBQUAD kBlack{0, 0, 0, 0};
constexpr RGBQUAD kTeal{0x30, 0x20, 0x10, 0};  // blue, green, red: the colour word 0x302010
constexpr RGBQUAD kRed{0, 0, 0xFF, 0};
constexpr RGBQUAD kGrey{0x80, 0x80, 0x80, 0};

TEST(Pixels, EveryDepthInBothRowOrders)
{
    // Colours are words with red in the lowest byte. At 4 bits, 0x12 gives index 1 (teal) at x = 0
    // and index 2 (red) at x = 1. At 16 bits, the bytes 0x43, 0x04 make 0x0443: red 1, green 2,
    // blue 3, each shifted left by three to 0x08, 0x10, 0x18, which is 0x181008.
    const PixelCase cases[] = {
        {"1 bit: x = 9 is bit 6 of the second byte",
         1, 16, {kBlack, kTeal}, 0,
         {{0x40, 0x40}, {0x80, 0x00}},
         {{1, 0, 0x302010}, {9, 0, 0x302010}, {0, 0, 0}, {8, 0, 0}, {0, 1, 0x302010}, {1, 1, 0}, {9, 1, 0},
          {16, 0, CLR_INVALID}, {0, 2, CLR_INVALID}, {-1, 0, CLR_INVALID}, {0, -1, CLR_INVALID}}},
        {"4 bits: the high nibble for even x",
         4, 3, Sixteen({kBlack, kTeal, kRed}), 0,
         {{0x12, 0x00}},
         {{0, 0, 0x302010}, {1, 0, 0x0000FF}, {2, 0, 0}, {3, 0, CLR_INVALID}}},
        {"8 bits: an index past the three colours given is no colour",
         8, 2, {kGrey, kRed, kTeal}, 3,
         {{1, 0}, {2, 7}},
         {{0, 0, 0x0000FF}, {1, 0, 0x808080}, {0, 1, 0x302010}, {1, 1, CLR_INVALID}}},
        {"16 bits: 5-5-5 with the low three bits 0",
         16, 2, {}, 0,
         {{0x00, 0x7C, 0x43, 0x04}, {0xFF, 0x7F, 0x1F, 0x00}},
         {{0, 0, 0x0000F8}, {1, 0, 0x181008}, {0, 1, 0xF8F8F8}, {1, 1, 0xF80000}}},
        {"24 bits: blue, green, red; rows padded to four bytes",
         24, 2, {}, 0,
         {{0x10, 0x20, 0x30, 0x01, 0x02, 0x03}, {0x04, 0x05, 0x06, 0xAA, 0xBB, 0xCC}},
         {{0, 0, 0x102030}, {1, 0, 0x010203}, {0, 1, 0x040506}, {1, 1, 0xAABBCC}, {2, 1, CLR_INVALID}}},
        {"32 bits: blue, green, red, alpha; alpha is not part of the colour",
         32, 1, {}, 0,
         {{0x11, 0x22, 0x33, 0x80}, {0xFF, 0xFF, 0xFF, 0xFF}},
         {{0, 0, 0x112233}, {0, 1, 0xFFFFFF}}},
    };
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    for (const PixelCase& c : cases) {
        for (bool bottomUp : {false, true}) {
            HBITMAP_Mac* bitmap = Make(c, bottomUp);
            HGDIOBJ previous = SelectObject(dc, static_cast<HGDIOBJ_Mac*>(bitmap));
            ASSERT_NE(previous, nullptr) << c.what;
            for (const Probe& p : c.probes) {
                EXPECT_EQ(GetPixel_Win32(dc, p.x, p.y), p.colour)
                    << c.what << (bottomUp ? ", bottom-up" : ", top-down") << ": (" << p.x << ", " << p.y << ")";
                // The bitmap's own reading must agree with the one through the context.
                EXPECT_EQ(bitmap->GetPixel(p.x, p.y), p.colour);
            }
            // Putting the previous bitmap back hands out the one under test; while still selected
            // it could not be deleted.
            EXPECT_EQ(SelectObject(dc, previous), static_cast<HGDIOBJ>(static_cast<HGDIOBJ_Mac*>(bitmap)));
            EXPECT_TRUE(DeleteObject(static_cast<HGDIOBJ_Mac*>(bitmap)));
        }
    }
    // Depths without a reading, and a bitmap without pixels.
    for (WORD bits : {WORD{2}, WORD{12}, WORD{15}, WORD{20}, WORD{48}}) {
        // The only pixel byte is 0, so a depth read through the table gets entry 0, teal.
        const PixelCase odd{"odd depth", bits, 1, Sixteen({kTeal}), 1, {{0}}, {}};
        HBITMAP_Mac* bitmap = Make(odd, false);
        // Depths up to 15 read colour 0; beyond, no colour.
        EXPECT_EQ(bitmap->GetPixel(0, 0), bits <= 15 ? COLORREF{0x302010} : CLR_INVALID) << bits;
        delete bitmap;
    }
    BITMAPINFO info{};
    // A valid 4 x 4 format with (0, 0) inside it, so the refusal comes from the missing pixels and
    // not from the position.
    info.bmiHeader = BITMAPINFOHEADER{40, 4, 4, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    const HBITMAP_Mac bare(&info, 0, false, true);
    EXPECT_EQ(bare.GetPixel(0, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel_Win32(nullptr, 0, 0), CLR_INVALID);
}

TEST(MemoryContexts, CompatibleContextsAndBitmaps)
{
    // A memory context holds a 1 x 1 black-and-white bitmap.
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 1);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 1);
    EXPECT_EQ(GetPixel_Win32(dc, 0, 0), 0u);
    EXPECT_EQ(GetPixel_Win32(dc, 1, 0), CLR_INVALID);
    EXPECT_EQ(HDC_Mac::FromHDC(dc)->referenceCount, 1);

    // A compatible bitmap has the context bitmap's format at its own size, with pixels.
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 8, 8), nullptr);
    // Zero and negative sizes are refused, and so is a height of 1048576 rows.
    for (const auto& [w, h] : {std::pair{0, 8}, std::pair{8, 0}, std::pair{-4, 8}, std::pair{8, 1 << 20}})
        EXPECT_EQ(CreateCompatibleBitmap(dc, w, h), nullptr) << w << " x " << h;
    HBITMAP glyph = CreateCompatibleBitmap(dc, 20, 10);
    ASSERT_NE(glyph, nullptr);
    auto* glyphBitmap = static_cast<HBITMAP_Mac*>(static_cast<HGDIOBJ_Mac*>(static_cast<HGDIOBJ>(glyph)));
    BITMAP described{};
    ASSERT_EQ(glyphBitmap->GetObjectA(sizeof(BITMAP), &described), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(described.bmWidth, 20);
    EXPECT_EQ(described.bmHeight, 10);
    EXPECT_EQ(described.bmBitsPixel, 1);
    EXPECT_NE(described.bmBits, nullptr);
    EXPECT_EQ(glyphBitmap->colorCount, 2);
    EXPECT_EQ(glyphBitmap->ColorTable()[1].rgbRed, 0xFF);
    // x = 9 is in byte 9 / 8 = 1, at bit 7 - 9 % 8 = 6, hence 0x40. The first row in memory is the
    // top one here, so the pixel reads back at y = 0.
    glyphBitmap->bits[1] = 0x40;  // pixel (9, 0) white
    HGDIOBJ original = SelectObject(dc, glyph);
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(GetPixel_Win32(dc, 9, 0), 0xFFFFFFu);
    EXPECT_EQ(GetPixel_Win32(dc, 19, 9), 0u);
    EXPECT_EQ(GetPixel_Win32(dc, 20, 9), CLR_INVALID);
    // The context reports the size of the bitmap it holds: 1 before the selection, 20 now.
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 20);

    // Deleting: refused for null and for a selected object (which stays usable), done once it is
    // no longer selected. Selecting needs both sides; a bitmap selected elsewhere is refused.
    EXPECT_FALSE(DeleteObject(nullptr));
    EXPECT_FALSE(DeleteObject(glyph));
    EXPECT_EQ(GetPixel_Win32(dc, 9, 0), 0xFFFFFFu);
    EXPECT_EQ(SelectObject(nullptr, glyph), nullptr);
    EXPECT_EQ(SelectObject(dc, nullptr), nullptr);
    HDC second = CreateCompatibleDC(dc);
    EXPECT_EQ(SelectObject(second, glyph), nullptr);
    // The refused selection leaves the second context with its own 1 x 1 bitmap.
    EXPECT_EQ(GetDeviceCaps(second, HORZRES), 1);
    EXPECT_EQ(SelectObject(dc, original), glyph);
    EXPECT_TRUE(DeleteObject(glyph));
    EXPECT_EQ(GetPixel_Win32(dc, 0, 0), 0u);

    // From a window's context: its 32-bit format.
    HWND_Mac* window = InputProbe::MakeWindow(true, 64, 48, 64, 48);
    HDC windowDC = GetDC(window->Handle());
    HBITMAP deep = CreateCompatibleBitmap(windowDC, 4, 4);
    ASSERT_NE(deep, nullptr);
    const auto* deepBitmap = static_cast<HBITMAP_Mac*>(static_cast<HGDIOBJ_Mac*>(static_cast<HGDIOBJ>(deep)));
    EXPECT_EQ(deepBitmap->Header().biBitCount, 32);
    // The last pixel of the 4 x 4 bitmap: new pixels read as 0 before anything is written.
    EXPECT_EQ(deepBitmap->GetPixel(3, 3), 0u);
    EXPECT_TRUE(DeleteObject(deep));
    ReleaseDC(window->Handle(), windowDC);
    InputProbe::DestroyAllWindows();
}

TEST(GammaRamps, AWindowedWindowKeepsTheDisplaysRamp)
{
    HWND_Mac* window = InputProbe::MakeWindow(true, 64, 48, 64, 48);
    ASSERT_FALSE(window->IsFullScreen());
    HDC dc = GetDC(window->Handle());
    // Three channels of 256 entries each, 768 in all.
    std::vector<uint16_t> before(768, 0);
    ASSERT_TRUE(GetDeviceGammaRamp(dc, before.data()));
    std::vector<uint16_t> dark(768);
    for (size_t i = 0; i < dark.size(); ++i)
        dark[i] = static_cast<uint16_t>((i % 256) * 64);
    // If the two ramps were equal, the comparison after setting could not tell an ignored ramp
    // from an applied one.
    ASSERT_NE(dark, before);
    EXPECT_TRUE(SetDeviceGammaRamp(dc, dark.data()));
    // Filled with 1 where the first buffer had 0, so a reading that succeeds without writing would
    // make the two differ.
    std::vector<uint16_t> after(768, 1);
    ASSERT_TRUE(GetDeviceGammaRamp(dc, after.data()));
    EXPECT_EQ(after, before);
    // The window's own method reports that nothing was set, while the GDI call above reports
    // success. It takes the channels separately, at offsets 0, 256 and 512.
    EXPECT_FALSE(window->SetGammaRamp(dark.data(), dark.data() + 256, dark.data() + 512));

    // Refused arguments, and a context without a window.
    const struct {
        const char* what;
        HDC dc;
        bool ramp;
        DWORD error;
    } cases[] = {
        {"null context", nullptr, true, ERROR_INVALID_PARAMETER},
        {"null ramp", dc, false, ERROR_INVALID_PARAMETER},
        {"memory context", CreateCompatibleDC(nullptr), true, 0},
    };
    for (const auto& c : cases) {
        // Cleared before each call, so the error seen belongs to that call. A memory context fails
        // without setting one, and the 0 stays.
        SetLastError(0);
        EXPECT_FALSE(GetDeviceGammaRamp(c.dc, c.ramp ? after.data() : nullptr)) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
        SetLastError(0);
        EXPECT_FALSE(SetDeviceGammaRamp(c.dc, c.ramp ? dark.data() : nullptr)) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
    ReleaseDC(window->Handle(), dc);
    InputProbe::DestroyAllWindows();
}

int sDigestCalls = 0;
BOOL CountDigest(DIGEST_HANDLE, BYTE*, DWORD)
{
    // Answers success, so a digest stream that did run would not be stopped by its callback.
    ++sDigestCalls;
    return 1;
}

TEST(Unsupported, FontsTextDialogsUrlsAndDigests)
{
    HDC dc = CreateCompatibleDC(nullptr);
    // The sevens are markers: a failed call must leave the caller's buffers as they were. There is
    // one width for each character from 'a' to 'd'.
    int widths[4] = {7, 7, 7, 7};
    TEXTMETRICA metrics{};
    metrics.tmHeight = 7;
    EXPECT_EQ(CreateFontA(12, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"), nullptr);
    EXPECT_EQ(SetTextColor(dc, 0x123456), CLR_INVALID);
    EXPECT_EQ(TextOutW(dc, 0, 0, L"x", 1), 0);
    EXPECT_EQ(GetCharWidthA(dc, 'a', 'd', widths), 0);
    EXPECT_EQ(GetCharWidthW(dc, 'a', 'd', widths), 0);
    EXPECT_EQ(widths[0], 7);
    EXPECT_EQ(GetTextMetricsA(dc, &metrics), 0);
    EXPECT_EQ(metrics.tmHeight, 7);
    // Failure has a different value from call to call: CLR_INVALID for the text colour above, 0
    // for the alignment and the background colour.
    EXPECT_EQ(SetTextAlign(dc, 6), 0u);
    EXPECT_EQ(SetBkColor(dc, 0x123456), 0u);
    // Nothing was drawn into the context's bitmap.
    EXPECT_EQ(GetPixel_Win32(dc, 0, 0), 0u);

    EXPECT_EQ(DialogBoxParamA(nullptr, "dialog", nullptr, nullptr, 0), 0);
    EXPECT_EQ(EndDialog(nullptr, 1), 0);
    EXPECT_EQ(SetDlgItemTextA(nullptr, 1, "text"), 0);

    char url[] = "http://example.invalid/path";
    URL_COMPONENTSA parts{};
    parts.dwStructSize = sizeof(parts);
    // A null pointer with a non-zero length asks for a pointer into the URL itself, so a call that
    // parsed the host or path would fill these pointers in.
    parts.dwHostNameLength = 1;
    parts.dwUrlPathLength = 1;
    EXPECT_FALSE(InternetCrackUrlA(url, 0, 0, &parts));
    EXPECT_EQ(parts.lpszHostName, nullptr);
    EXPECT_EQ(parts.lpszUrlPath, nullptr);
    EXPECT_FALSE(ImageGetDigestStream(nullptr, CERT_PE_IMAGE_DIGEST_ALL_IMPORT_INFO, CountDigest, nullptr));
    EXPECT_EQ(sDigestCalls, 0);
}

}  // namespace
