// Display devices and video modes over a fake display list: records and variants, the best mode
// within limits, the candidate list, the rectangles and the point look-up.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "src/Foreign/ZRVVideo/ZRVVideo.h"

namespace {

// Replaces the platform's display calls with four functions that answer from global variables,
// handed over as the table kFake. The module under test keeps what it has enumerated, so a change
// to those globals shows only after ZRV_SetDisplaySource is called again or GFX_devicesGetRects is
// called with -1. The fixture installs the table before each test, which also drops the records
// and the candidate list left by the test before.
struct FakeMode {
    int width, height, depth, refresh;
};

struct FakeDisplay {
    std::string name;
    DWORD flags;
    FakeMode current;
    std::vector<FakeMode> modes;
};

std::vector<FakeDisplay> gDisplays;
RECT gMonitor{0, 0, 2560, 1600};
// A RECT holds edges, while displayRect holds a size: top 25 and bottom 1600 come back as a height
// of 1575.
RECT gWork{0, 25, 2560, 1600};
bool gMonitorFails = false;

BOOL FakeEnumDevices(LPCSTR, DWORD index, DISPLAY_DEVICEA* out, DWORD)
{
    // Devices are asked for by rising index until the answer is FALSE, so an empty gDisplays means
    // no device at all.
    if (index >= gDisplays.size())
        return FALSE;
    std::memset(out->DeviceName, 0, sizeof(out->DeviceName));
    // Copies at most one byte less than the array holds; with the clearing above, the name is
    // always terminated.
    std::strncpy(out->DeviceName, gDisplays[index].name.c_str(), sizeof(out->DeviceName) - 1);
    out->StateFlags = gDisplays[index].flags;
    return TRUE;
}

// The pointer leads into gDisplays and holds only until that vector is changed. A null or unknown
// name finds nothing.
const FakeDisplay* Named(LPCSTR name)
{
    for (const FakeDisplay& d : gDisplays)
        if (name != nullptr && d.name == name)
            return &d;
    return nullptr;
}

BOOL FakeEnumSettings(LPCSTR device, DWORD mode, DEVMODEA* out)
{
    const FakeDisplay* display = Named(device);
    if (display == nullptr)
        return FALSE;
    FakeMode m;
    // Has to be tested before the range check, since this constant is a huge index that would
    // otherwise be refused as past the end.
    if (mode == ENUM_CURRENT_SETTINGS)
        m = display->current;
    else if (mode < display->modes.size())
        m = display->modes[mode];
    else
        return FALSE;
    out->dmPelsWidth = static_cast<DWORD>(m.width);
    out->dmPelsHeight = static_cast<DWORD>(m.height);
    out->dmBitsPerPel = static_cast<DWORD>(m.depth);
    out->dmDisplayFrequency = static_cast<DWORD>(m.refresh);
    return TRUE;
}

// Every point gets the same non-null handle, which FakeMonitorInfo ignores, so a look-up by point
// can fail only there or for lack of a device.
HMONITOR FakeMonitorFromPoint(POINT, DWORD) { return reinterpret_cast<HMONITOR>(1); }

BOOL FakeMonitorInfo(HMONITOR, MONITORINFO* out)
{
    if (gMonitorFails)
        return FALSE;
    out->rcMonitor = gMonitor;
    out->rcWork = gWork;
    return TRUE;
}

const ZRVDisplaySource kFake = {FakeEnumDevices, FakeEnumSettings, FakeMonitorFromPoint, FakeMonitorInfo};

class Devices : public ::testing::Test {
protected:
    void SetUp() override
    {
        gMonitorFails = false;
        // The modes are listed out of order on purpose of the sorting checks: twelve entries that
        // come down to eight records once repeated sizes are merged and the 8-bit one is left out.
        gDisplays = {
            {"\\\\.\\DISPLAY1",
             5,
             {2560, 1600, 32, 60},
             {{1024, 768, 32, 60},
              {1920, 1080, 32, 60},
              {1920, 1080, 16, 60},
              {1920, 1080, 32, 60},  // again: no second variant
              {800, 600, 8, 60},     // below 16 bits: not counted
              {1280, 800, 32, 60},
              {1280, 800, 32, 75},
              {1280, 720, 32, 60},
              {3360, 2100, 32, 60},
              {3300, 2100, 32, 60},
              {2560, 1600, 32, 60},
              {1600, 1200, 32, 60}}},
            {"\\\\.\\DISPLAY2", 1, {1024, 768, 32, 60}, {{1024, 768, 32, 60}}},
        };
        // Setting the same table again is enough to make the next query enumerate afresh.
        ZRV_SetDisplaySource(&kFake);
    }
    void TearDown() override { ZRV_SetDisplaySource(nullptr); }

    static const CZRVVideoDisplay& First() { return gDevicesInfo_Init()->displays[0]; }
};

TEST_F(Devices, RecordsPerSizeSortedByAreaHeightWidth)
{
    const CZRVVideo* video = gDevicesInfo_Init();
    ASSERT_EQ(video->count, 2);
    EXPECT_EQ(First().primary, 1);
    EXPECT_EQ(First().attached, 1);
    EXPECT_EQ(video->displays[1].primary, 0);
    EXPECT_EQ(video->displays[1].monitor.right, 0) << "only the first device gets the rectangles";
    std::vector<std::pair<int, int>> sizes;
    for (const CZRVVideoMode& m : First().modes)
        sizes.emplace_back(m.width, m.height);
    // 1600 x 1200 (1.92 million pixels) comes before 1920 x 1080 (2.07 million).
    const std::vector<std::pair<int, int>> expected{{1024, 768},  {1280, 720},  {1280, 800},  {1600, 1200},
                                                    {1920, 1080}, {2560, 1600}, {3300, 2100}, {3360, 2100}};
    EXPECT_EQ(sizes, expected);
    // Index 4 in the sorted list. Its three entries give two variants, since the third repeats the
    // first.
    const CZRVVideoMode& fullHD = First().modes[4];
    EXPECT_EQ(fullHD.variantCount, 2) << "32 and 16 bits at 60 Hz";
    EXPECT_EQ(fullHD.depth[1], 16);
    EXPECT_EQ(First().modes[2].variantCount, 2) << "60 and 75 Hz";
}

TEST_F(Devices, AtMostSixteenVariantsARecord)
{
    gDisplays[1].modes.clear();
    // Twenty refresh rates, 50 to 69, of which the record keeps sixteen.
    for (int hz = 50; hz < 70; ++hz)
        gDisplays[1].modes.push_back({1024, 768, 32, hz});
    ZRV_SetDisplaySource(&kFake);
    EXPECT_EQ(gDevicesInfo_Init()->displays[1].modes[0].variantCount, 16);
}

TEST_F(Devices, TheBestModeWithinLimits)
{
    deviceMode best;
    const deviceMode minimum{1024, 720, 1024 * 720, 0, 0};
    const deviceMode maximum{3840, 2400, 3840 * 2400, 32, 1000};
    // A wanted mode of zeros picks the largest candidate, never 3360 x 2100 or 3300 x 2100.
    EXPECT_EQ(GFX_devicesModeGather(0, best, minimum, maximum, deviceMode{}), 6);
    EXPECT_EQ(best.width, 2560);
    EXPECT_EQ(best.height, 1600);
    EXPECT_EQ(best.area, 2560 * 1600);
    EXPECT_EQ(best.bitsPerPixel, 32);
    // Nearest by width, height and area; the nearest variant by depth and refresh.
    EXPECT_EQ(GFX_devicesModeGather(0, best, minimum, maximum, deviceMode{1280, 800, 1280 * 800, 32, 70}), 6);
    EXPECT_EQ(best.width, 1280);
    EXPECT_EQ(best.height, 800);
    EXPECT_EQ(best.refresh, 75);
    // The depth limit of 24 bits leaves only the 16-bit variant of 1920 x 1080.
    const deviceMode shallow{1024, 720, 0, 0, 0};
    // The maximum area of 0 does not rule out 1920 x 1080, so width, height and depth do the
    // limiting here.
    const deviceMode shallowMax{1920, 1080, 0, 24, 1000};
    EXPECT_EQ(GFX_devicesModeGather(0, best, shallow, shallowMax, deviceMode{}), 1);
    EXPECT_EQ(best.bitsPerPixel, 16);
    // Invalid devices and devices without records give nothing.
    EXPECT_EQ(GFX_devicesModeGather(5, best, minimum, maximum, deviceMode{}), 0);
    gDisplays[1].modes.clear();
    ZRV_SetDisplaySource(&kFake);
    EXPECT_EQ(GFX_devicesModeGather(1, best, minimum, maximum, deviceMode{}), 0);
}

TEST_F(Devices, TheCandidateListFollowsTheLastGather)
{
    deviceMode mode;
    EXPECT_EQ(GFX_devicesModeIterate(0, -1, mode), -1) << "no gather yet";
    deviceMode best;
    GFX_devicesModeGather(0, best, deviceMode{1280, 720, 0, 0, 0}, deviceMode{1920, 1200, 0, 32, 1000}, deviceMode{});
    std::vector<int> found;
    // Starts at -1 and feeds each returned index back in; a negative result ends the list.
    for (int i = GFX_devicesModeIterate(0, -1, mode); i >= 0; i = GFX_devicesModeIterate(0, i, mode))
        found.push_back(mode.width * 10000 + mode.height);
    EXPECT_EQ(found, (std::vector<int>{12800720, 12800800, 16001200, 19201080}));
    EXPECT_EQ(GFX_devicesModeIterate(7, -1, mode), -1);
}

TEST_F(Devices, CurrentModeRectanglesAndPoints)
{
    deviceMode current;
    // A marker value that shows whether the call writes the area.
    current.area = 99;
    GFX_devicesModeCurrent(0, current);
    EXPECT_EQ(current.width, 2560);
    EXPECT_EQ(current.refresh, 60);
    EXPECT_EQ(current.area, 99) << "the area is not touched";
    GFX_devicesModeCurrent(4, current);
    // A device that does not exist clears the width and does not leave the earlier 2560 in place.
    EXPECT_EQ(current.width, 0);

    displayRect monitor{7, 7, 7, 7}, work{};
    GFX_devicesGetRects(0, &monitor, &work);
    EXPECT_EQ(monitor, (displayRect{0, 0, 2560, 1600}));
    EXPECT_EQ(work, (displayRect{0, 25, 2560, 1575}));
    // -1 enumerates again and writes nothing.
    gMonitor = RECT{0, 0, 1920, 1080};
    displayRect untouched{1, 2, 3, 4};
    GFX_devicesGetRects(-1, &untouched, nullptr);
    EXPECT_EQ(untouched, (displayRect{1, 2, 3, 4}));
    GFX_devicesGetRects(0, &monitor, nullptr);
    EXPECT_EQ(monitor.width, 1920u);

    EXPECT_EQ(GFX_devicesGetFromXY(100, 100), 0);
    gMonitorFails = true;
    EXPECT_EQ(GFX_devicesGetFromXY(100, 100), -1);
    gDisplays.clear();
    // Makes the monitor call work again, so the missing device is the only reason left for -1.
    gMonitorFails = false;
    ZRV_SetDisplaySource(&kFake);
    EXPECT_EQ(GFX_devicesGetFromXY(100, 100), -1) << "no device listed";
}

}  // namespace
