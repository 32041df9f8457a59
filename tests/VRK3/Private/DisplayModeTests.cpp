// The display-mode list as a function of a desktop mode and the platform's modes; display names
// and monitor handles.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "VRK3/Private/VRK.Display.h"

namespace {

using VRK::VRK_Display;
using VRK::VRK_DisplayMode;

constexpr uint32_t kRGB888 = SDL_PIXELFORMAT_RGB888;
constexpr uint32_t kRGB565 = SDL_PIXELFORMAT_RGB565;

SDL_DisplayMode Mode(int w, int h, int hz, uint32_t format = kRGB888) { return SDL_DisplayMode{format, w, h, hz, nullptr}; }

// Holds only what differs between entries; refresh rate and display index are the same for a whole
// list and are checked in the loop.
struct Expected {
    int w;
    int h;
    bool scaled;
    uint32_t format;
};

// One desktop with the modes its platform reports. The platform modes may come in any order, while
// expected is compared position by position.
struct ModeCase {
    const char* name;
    SDL_DisplayMode desktop;
    double scale;
    std::vector<SDL_DisplayMode> platform;
    std::vector<Expected> expected;
};

TEST(DisplayModes, ListIsFilteredOrderedAndCollapsed)
{
    // 1024 x 768, 1280 x 720 and 1344 x 756 appear in every result, even where they exceed the
    // desktop, as in the 1024 x 768 case. The desktop's own mode is not added by itself: the
    // fourth case has a 1920 x 1080 desktop and no such entry. At scale 2.0 the platform's 1440 x
    // 900 gains a 2880 x 1800 twin, but the fixed modes gain none.
    const std::vector<ModeCase> cases = {
        {"refresh rates collapse; fixed modes join; ordered by area",
         Mode(1920, 1080, 60),
         1.0,
         {Mode(1920, 1080, 60), Mode(1920, 1080, 59), Mode(800, 600, 75)},
         {{800, 600, false, kRGB888},
          {1024, 768, false, kRGB888},
          {1280, 720, false, kRGB888},
          {1344, 756, false, kRGB888},
          {1920, 1080, false, kRGB888}}},
        {"a high-resolution display lists pixel-size twins",
         Mode(1440, 900, 60),
         2.0,
         {Mode(1440, 900, 60)},
         {{1024, 768, false, kRGB888},
          {1280, 720, false, kRGB888},
          {1344, 756, false, kRGB888},
          {1440, 900, false, kRGB888},
          {2880, 1800, true, kRGB888}}},
        {"a portrait desktop drops landscape modes but keeps the fixed ones",
         Mode(900, 1440, 60),
         1.0,
         {Mode(1280, 1024, 60), Mode(720, 1280, 60), Mode(600, 800, 60)},
         {{600, 800, false, kRGB888},
          {1024, 768, false, kRGB888},
          {720, 1280, false, kRGB888},  // as large as 1280 x 720, and narrower
          {1280, 720, false, kRGB888},
          {1344, 756, false, kRGB888}}},
        {"the platform's 1344 x 756 comes first and keeps its format",
         Mode(1920, 1080, 60),
         1.0,
         {Mode(1344, 756, 60, kRGB565)},
         {{1024, 768, false, kRGB888}, {1280, 720, false, kRGB888}, {1344, 756, false, kRGB565}}},
        {"modes larger than the desktop and modes without a size are left out",
         Mode(1024, 768, 0),
         1.0,
         {Mode(1280, 1024, 60), Mode(1024, 800, 60), Mode(0, 0, 0), Mode(640, 480, 60)},
         {{640, 480, false, kRGB888}, {1024, 768, false, kRGB888}, {1280, 720, false, kRGB888},
          {1344, 756, false, kRGB888}}},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<VRK_DisplayMode> list = VRK_Display::BuildModeList(c.desktop, c.scale, c.platform, 0);
        // Stops here on a length mismatch, since the loop below indexes both lists with the same
        // i.
        ASSERT_EQ(list.size(), c.expected.size());
        for (size_t i = 0; i < list.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(list[i].width, c.expected[i].w);
            EXPECT_EQ(list[i].height, c.expected[i].h);
            EXPECT_EQ(list[i].scaled, c.expected[i].scaled);
            EXPECT_EQ(list[i].format, c.expected[i].format);
            EXPECT_EQ(list[i].refreshRate, c.desktop.refresh_rate);  // the desktop's rate for every entry
            EXPECT_EQ(list[i].displayIndex, 0);
        }
    }
}

TEST(DisplayModes, ScaledTwinsRoundHalfAwayFromZero)
{
    // 1001 * 1.5 = 1501.5 and 801 * 1.5 = 1201.5; cutting off the fraction would give 1501 and
    // 1201.
    const auto list = VRK_Display::BuildModeList(Mode(1001, 801, 60), 1.5, {Mode(1001, 801, 60)}, 0);
    ASSERT_FALSE(list.empty());
    // The list is ordered by area and the twin is larger than any fixed mode, so it comes last.
    // The emptiness check has to come first because back() on an empty vector is undefined.
    const VRK_DisplayMode& twin = list.back();
    EXPECT_TRUE(twin.scaled);
    EXPECT_EQ(twin.width, 1502);   // 1501.5
    EXPECT_EQ(twin.height, 1202);  // 1201.5
}

TEST(DisplayModes, OrderAndBitDepth)
{
    const VRK_DisplayMode wide{1280, 720, 60, kRGB888, 0, false};
    const VRK_DisplayMode tall{720, 1280, 60, kRGB888, 0, false};
    const VRK_DisplayMode scaledTwin{1280, 720, 60, kRGB888, 0, true};
    const VRK_DisplayMode faster{1280, 720, 75, kRGB888, 0, false};
    EXPECT_TRUE(tall < wide);  // same area: narrower first
    // With equal sizes, the unscaled mode precedes its scaled twin and the lower refresh rate
    // precedes the higher.
    EXPECT_TRUE(wide < scaledTwin);
    EXPECT_TRUE(wide < faster);
    const VRK_DisplayMode otherFormat{1280, 720, 60, kRGB565, 3, false};
    // Neither is less than the other although format and display index differ, so those two fields
    // take no part in the order. Sorting or collapsing by this operator treats such modes as
    // duplicates.
    EXPECT_FALSE(wide < otherFormat);
    EXPECT_FALSE(otherFormat < wide);
    // The depth counts colour bits, not storage: RGB888 takes 32 bits per pixel in SDL but reports
    // 24.
    EXPECT_EQ(wide.BitDepth(), 24);
    EXPECT_EQ(otherFormat.BitDepth(), 16);
}

TEST(DisplayNames, NamesAndMonitorHandles)
{
    EXPECT_EQ(VRK_Display::GetName(0), "Disp#0");
    EXPECT_EQ(VRK_Display::GetDescription(2), "Display 2");
    // The number after "Disp#" follows C prefixes: 0x1 is hexadecimal 1 and 010 is octal 8. Text
    // in another form, or null, falls back to display 0, so a result of 0 does not prove that the
    // name was valid.
    const struct {
        const char* text;
        int index;
    } names[] = {{"Disp#0", 0}, {"Disp#3", 3}, {"Disp#0x1", 1}, {"Disp#010", 8}, {"Display 1", 0}, {"", 0}, {nullptr, 0}};
    for (const auto& n : names)
        EXPECT_EQ(VRK_Display::FromName(n.text), n.index) << (n.text != nullptr ? n.text : "(null)");
    // Display 0 gets a handle that is not null, so callers can tell it from having no monitor.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(VRK_Display::ToHMONITOR(0)), 0x40000000u);
    EXPECT_EQ(VRK_Display::FromHMONITOR(VRK_Display::ToHMONITOR(0)), 0);
    EXPECT_EQ(VRK_Display::FromHMONITOR(VRK_Display::ToHMONITOR(5)), 5);
    EXPECT_EQ(VRK_Display::EmuToNative(1), 1);
}

}  // namespace
