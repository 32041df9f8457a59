// The game window without a device: where it opens and at which size over fake displays and their
// mode lists, the display-mode choice, resizing through a fake window manager, and the frame's
// shader values over scripted core input.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Source/Engine/Cursor.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/renderer.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/CoreInput.h"
#include "Source/Render/GL/gfxContext.h"
#include "src/Foreign/ZRVVideo/ZRVVideo.h"
#include "tests/Support/FakeWindow.h"

namespace {

// The fake display of a case: its rectangles, its current mode and its settings, as the
// window-system layer would list them.
struct FakeMode {
    // Depth and refresh default to 32 and 60, so a row such as FakeMode{800, 600, 8} differs from
    // its neighbour in depth alone.
    int width, height, bits = 32, refresh = 60;
};
// The fakes below read these four globals at call time. UseDisplay rewrites them all, and the
// fixture's teardown does not, so a test calls UseDisplay before it relies on a display.
RECT gMonitor{0, 0, 1024, 768};
RECT gWork{0, 0, 1024, 768};
FakeMode gCurrent{1024, 768};
std::vector<FakeMode> gModes;

BOOL FakeEnumDevices(LPCSTR, DWORD index, DISPLAY_DEVICEA* out, DWORD)
{
    // One display exists: index 0 succeeds and index 1 returns FALSE, which ends a caller's
    // enumeration.
    if (index != 0)
        return FALSE;
    // strcpy writes only up to its terminator, so the rest of the fixed array is cleared first.
    std::memset(out->DeviceName, 0, sizeof(out->DeviceName));
    std::strcpy(out->DeviceName, "\\\\.\\DISPLAY1");
    out->StateFlags = 5;
    return TRUE;
}

BOOL FakeEnumSettings(LPCSTR, DWORD mode, DEVMODEA* out)
{
    FakeMode m{};
    // The current mode comes from gCurrent and need not be in gModes. Other values index the list:
    // with three modes, 0 to 2 succeed and 3 returns FALSE, which ends the list.
    if (mode == ENUM_CURRENT_SETTINGS)
        m = gCurrent;
    else if (mode < gModes.size())
        m = gModes[mode];
    else
        return FALSE;
    out->dmPelsWidth = DWORD(m.width);
    out->dmPelsHeight = DWORD(m.height);
    out->dmBitsPerPel = DWORD(m.bits);
    out->dmDisplayFrequency = DWORD(m.refresh);
    return TRUE;
}

// Any point yields the same non-null handle. It is only a token: FakeMonitorInfo ignores it, and
// nothing here dereferences it.
HMONITOR FakeMonitorFromPoint(POINT, DWORD) { return reinterpret_cast<HMONITOR>(1); }

BOOL FakeMonitorInfo(HMONITOR, MONITORINFO* out)
{
    out->rcMonitor = gMonitor;
    out->rcWork = gWork;
    return TRUE;
}

// Initialised by position, so the functions must stay in the order of the struct's members.
const ZRVDisplaySource kFake = {FakeEnumDevices, FakeEnumSettings, FakeMonitorFromPoint, FakeMonitorInfo};

// Installs a display (the list is enumerated again).
void UseDisplay(RECT monitor, RECT work, std::vector<FakeMode> modes)
{
    // The globals are filled before the source is installed, so an enumeration that follows sees
    // the new display and not the previous one.
    gMonitor = monitor;
    gWork = work;
    // The current mode's size follows from the bounds: {1920, 0, 3200, 1024} gives 1280 x 1024.
    gCurrent = FakeMode{int(monitor.right - monitor.left), int(monitor.bottom - monitor.top)};
    gModes = std::move(modes);
    ZRV_SetDisplaySource(&kFake);
}

void Options(std::vector<std::string> options)
{
    // The previous command line is dropped first, as a table-driven test calls this once per row.
    CmdLine::Shutdown();
    std::vector<std::string> storage = {"test"};
    storage.insert(storage.end(), options.begin(), options.end());
    std::vector<char*> argv;
    // Pointers are taken only once storage is complete, because a later insertion could reallocate
    // it and leave them dangling.
    for (std::string& s : storage)
        argv.push_back(s.data());
    CmdLine::Setup(static_cast<int>(argv.size()), argv.data());
}

// Display source, command line and window flags are process-wide, so teardown puts them back for
// the next test.
class GameWindow : public ::testing::Test {
protected:
    void TearDown() override
    {
        ZRV_SetDisplaySource(nullptr);
        CmdLine::Shutdown();
        g_windowDefault = false;
        g_fullscreen = true;
    }
};

// Each case: the display (bounds, usable area), its modes, what is stored, the options, and the
// window's place and size worked out by hand.
TEST_F(GameWindow, PlacementOverFakeDisplays)
{
    // Centring uses the full bounds and then adds the usable origin. In the first row y is (1440 -
    // 1080) / 2 + 40 = 220, where centring within the usable height of 1400 would give 200. The
    // row pulled back in ends at 1920 - 1024 = 896 and 1040 - 768 = 272.
    const struct {
        const char* what;
        RECT bounds, usable;
        std::vector<FakeMode> modes;
        bool fullscreen;
        int storedWidth, storedHeight;  // 0: nothing stored
        std::vector<std::string> options;
        WindowPlacement expected;
    } cases[] = {
        {"2560 x 1440 windowed, nothing stored: 1920 x 1080 centred plus the usable origin",
         {0, 0, 2560, 1440}, {0, 40, 2560, 1440},
         {FakeMode{1280, 720}, FakeMode{1920, 1080}, FakeMode{2560, 1440}}, false, 0, 0, {},
         {(2560 - 1920) / 2 + 0, (1440 - 1080) / 2 + 40, 1920, 1080}},
        {"a second display to the right, its usable area starting at 1920",
         {1920, 0, 3200, 1024}, {1920, 0, 3200, 1000},
         {FakeMode{1280, 1024}}, false, 0, 0, {},
         {(1280 - 1280) / 2 + 1920, 0, 1280, 1024}},
        {"no mode of 1024 x 720: the best of at least 320 x 240",
         {0, 0, 1280, 1024}, {0, 0, 1280, 1024},
         {FakeMode{320, 240}, FakeMode{640, 480}, FakeMode{800, 600}, FakeMode{800, 600, 8}}, false, 0, 0, {},
         {(1280 - 800) / 2, (1024 - 600) / 2, 800, 600}},
        {"forceResolution keeps the stored size the display does not offer, at the origin",
         {0, 0, 1280, 1024}, {0, 0, 1280, 1024},
         {FakeMode{1280, 1024}, FakeMode{800, 600}}, false, 1000, 700, {"-forceResolution"},
         {0, 0, 1000, 700}},
        {"x and y place it; a stored size the display offers",
         {0, 0, 1920, 1080}, {0, 0, 1920, 1040},
         {FakeMode{800, 600}, FakeMode{1024, 768}, FakeMode{1920, 1080}}, false, 1024, 768, {"-x=100", "-y=50"},
         {100, 50, 1024, 768}},
        {"placed past the usable area's bottom right: pulled back in",
         {0, 0, 1920, 1080}, {0, 0, 1920, 1040},
         {FakeMode{1024, 768}}, false, 1024, 768, {"-x=1500", "-y=900"},
         {1920 - 1024, 1040 - 768, 1024, 768}},
        {"freeWindow leaves it there",
         {0, 0, 1920, 1080}, {0, 0, 1920, 1040},
         {FakeMode{1024, 768}}, false, 1024, 768, {"-x=1500", "-y=900", "-freeWindow"},
         {1500, 900, 1024, 768}},
        {"full screen: the display's origin",
         {0, 0, 1920, 1080}, {0, 40, 1920, 1080},
         {FakeMode{1280, 720}, FakeMode{1920, 1080, 32, 60}, FakeMode{1920, 1080, 32, 144}}, true, 0, 0, {},
         {0, 0, 1920, 1080}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Display, options, flags and stored size must all be in place before
        // gameRendererPlaceWindow, which is given none of them as arguments.
        UseDisplay(c.bounds, c.usable, c.modes);
        Options(c.options);
        g_fullscreen = c.fullscreen;
        g_windowDefault = false;
        if (c.storedWidth != 0)
            HELP_SetGameDims(uint32_t(c.storedWidth), uint32_t(c.storedHeight));
        const WindowPlacement place = gameRendererPlaceWindow(0, 0);
        EXPECT_EQ(place.x, c.expected.x);
        EXPECT_EQ(place.y, c.expected.y);
        EXPECT_EQ(place.width, c.expected.width);
        EXPECT_EQ(place.height, c.expected.height);
    }
}

// A window manager that accepts or refuses resizes and remembers what it was asked.
class ResizingWindow : public QvTest::FakeWindow {
public:
    bool resizeWindow(int w, int h, LONG x, LONG y, int depth, bool full) override
    {
        // Recorded before the decision, so a refused request can be inspected too. Width and
        // height change only on acceptance.
        asked = {int(x), int(y), w, h};
        askedFullscreen = full;
        (void)depth;
        if (!accept)
            return false;
        width = w;
        height = h;
        return true;
    }
    bool accept = false;
    WindowPlacement asked{};
    bool askedFullscreen = false;
};

// A refused resize changes nothing; an accepted one stores the size and flag and suppresses
// presenting until the rendering core rebuilds its targets. Windowed, the new window stays in
// the usable area.
TEST_F(GameWindow, ResizeStoresOnlyWhatTheWindowManagerAccepted)
{
    UseDisplay({0, 0, 1920, 1080}, {0, 0, 1920, 1040}, {{1920, 1080}});
    Options({"-silentErrors"});
    ResizingWindow window;
    window.width = 800;
    window.height = 600;
    // From this corner 800 x 600 fits, but 1280 x 720 would reach 2280 and 1120, past the usable
    // 1920 and 1040. The accepted resize below therefore has to move the window.
    window.x = 1000;
    window.y = 400;
    g_fullscreen = false;
    HELP_SetGameDims(800, 600);
    // Cleared so that the later checks show what the resize itself did to the flag.
    Mac_GFX_suppressBufferSwap(false);

    window.accept = false;
    // Full screen is requested while the flag is false, so a refused call that still stored its
    // arguments would show in both size and flag.
    EXPECT_FALSE(gameRendererResize(1280, 720, true, 0));
    EXPECT_EQ(g_windowWidth, 800u);
    EXPECT_EQ(g_TheWindowInfo.height, 600u);
    EXPECT_FALSE(g_fullscreen);
    EXPECT_FALSE(Mac_GFX_bufferSwapSuppressed());

    window.accept = true;
    EXPECT_TRUE(gameRendererResize(1280, 720, false, 0));
    EXPECT_EQ(g_windowWidth, 1280u);
    EXPECT_EQ(g_windowHeight, 720u);
    EXPECT_EQ(g_TheWindowInfo.gameResolution, 960u) << "the smaller of 1280 and 4 * 720 / 3";
    EXPECT_FLOAT_EQ(gameRendererGetPixelWidth(), 1.0f / 1280.0f);
    EXPECT_TRUE(Mac_GFX_bufferSwapSuppressed());
    EXPECT_GE(window.asked.x, 0);
    EXPECT_GE(window.asked.y, 0);
    EXPECT_LE(window.asked.x + 1280, 1920);
    EXPECT_LE(window.asked.y + 720, 1040);

    // The height of 1080 exceeds the usable 1040, yet the origin is expected: full screen goes by
    // the display's bounds.
    EXPECT_TRUE(gameRendererResize(1920, 1080, true, 0));
    EXPECT_TRUE(window.askedFullscreen);
    EXPECT_EQ(window.asked.x, 0);
    EXPECT_EQ(window.asked.y, 0);
    EXPECT_TRUE(g_fullscreen);
    EXPECT_TRUE(g_TheWindowInfo.fullscreen);
    // Teardown does not touch this flag, so it is cleared here.
    Mac_GFX_suppressBufferSwap(false);
}

// The frame's shader values: the cursor limited to 0.9999999 (0x3F7FFFFE), its change the new
// unclamped position less the last clamped one; the distorted times stand still while the
// interpolator is paused.
TEST_F(GameWindow, TheFramesShaderValues)
{
    QvTest::FakeWindow window(640, 480);
    CoreInput::startup();
    CoreInput* input = CoreInput::i();
    input->Update(true);
    const auto moveTo = [&](int x, int y) {
        LRESULT result = 0;
        int ids[] = {0, 100, 101, 102, 103, -1};
        // x fills the low 16 bits and y the high 16. For (640, -1) this packs 0xFFFF0280, so the
        // reader must sign-extend y to get -1 back.
        const LPARAM point = LPARAM(uint32_t(uint16_t(x)) | (uint32_t(uint16_t(y)) << 16));
        void* values[] = {&result, nullptr, reinterpret_cast<void*>(uintptr_t(0x200)), nullptr,
                          reinterpret_cast<void*>(point)};
        input->DeviceProcCall(-1, "w32Msg", ids, values);
        // The order follows the data: core input takes in the message, the cursor caches its frame
        // position, then the shader values are computed.
        input->Update(true);
        Cursor::cacheFramePos();
        gameRendererFrameValuesUpdate();
    };
    // Fetched once and read after each update, so the test relies on the values staying at the
    // same address.
    const float* mouse = gameRendererShaderValue("mouseInfo");
    ASSERT_NE(mouse, nullptr);
    EXPECT_EQ(gameRendererShaderValue("nothing"), nullptr);

    // Normalised y runs upwards and fits (479 - y) / 480: 239 gives 0.5 and -1 gives 1. x is 320 /
    // 640 = 0.5.
    moveTo(320, 239);
    EXPECT_FLOAT_EQ(mouse[0], 0.5f);
    EXPECT_FLOAT_EQ(mouse[1], 0.5f);
    moveTo(640, -1);  // past the right edge and the top: normalised (1, 1)
    float x = 0.0f, y = 0.0f;
    input->CursorPosGet(CI_SPACE_NORMALISED, x, y);
    ASSERT_EQ(x, 1.0f) << "core input reports the edge as 1";
    ASSERT_EQ(y, 1.0f);
    uint32_t bits = 0;
    std::memcpy(&bits, &mouse[0], 4);
    EXPECT_EQ(bits, 0x3F7FFFFEu);
    EXPECT_EQ(mouse[1], mouse[0]);
    EXPECT_FLOAT_EQ(mouse[2], 1.0f - 0.5f) << "unclamped now less the last stored";
    // The expected change is just short of -0.5. EXPECT_FLOAT_EQ allows four units in the last
    // place and would accept -0.5 as well, so the comparison is exact.
    moveTo(320, 239);
    // From the clamped edge.
    EXPECT_EQ(mouse[2], 0.5f - 0.9999999f);
    EXPECT_EQ(mouse[3], 0.5f - 0.9999999f);

    const float* time = gameRendererShaderValue("timeTable");
    Interpolator::m_realTimeDistortion = 1.0f;
    Interpolator::m_timeDistortion = 1.0f;
    Interpolator::m_bPaused = true;
    // Copied by value, since time points at the live table that the next updates write.
    const float accumulated = time[2];
    gameRendererFrameValuesUpdate();
    gameRendererFrameValuesUpdate();
    EXPECT_EQ(time[2], accumulated);
    EXPECT_EQ(time[3], 0.0f);
    Interpolator::m_bPaused = false;
    const float* info = gameRendererShaderValue("windowInfo");
    // The stored size now differs from the 640 x 480 window above, so a value left from before the
    // update would fail the checks.
    HELP_SetGameDims(800, 600);
    gameRendererFrameValuesUpdate();
    EXPECT_EQ(info[0], 800.0f);
    EXPECT_EQ(info[1], 600.0f);
    EXPECT_FLOAT_EQ(info[2], 1.0f / 800.0f);
    CoreInput::shutdown();
}

}  // namespace
