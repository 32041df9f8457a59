// The menus' shared services without a device: the message lists of the multiplayer screens, and
// menu support's redraw during loading, its lines and circles (read back from the line batch, which
// without a device keeps what it is given), the pause banner and the whole-interface switch over
// screens the tests write.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <functional>
#include <string>
#include <vector>

#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/MenuFactory.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/Menus/MessageUtil.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/renderer.h"
#include "Source/Engine/region.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/WindowManage.h"
#include "Source/Render/GL/gfxDraw.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/DropDownListBox.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "Source/UserInterface/Table.h"
#include "Source/UserInterface/TemplateControls.h"
#include "VRK3/Public/Emu/Win/VRK.MMSystem.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/UserInterface/UIKit.h"
#include "tests/Support/Sim/SimKitRecords.h"
#include "tests/Support/Sim/SimKitSpawn.h"
#include "tests/Support/Sim/SimKitWorld.h"
#include "tests/Support/TestProgram.h"

namespace {

// The slots start out holding "-", so the comparison shows which ones LoadMessages wrote and which
// it left alone. Each case gets a Lua state of its own, so a table from one script cannot leak
// into the next.
TEST(MessageLists, OnlyTextsFillTheirSlotsUpToTheCount)
{
    struct Case {
        const char* what;
        const char* script;
        unsigned long count;
        std::vector<std::wstring> want;
    };
    // The caller's old text must survive wherever no text is loaded, so "-" stands for "not
    // written" in the expected lists. An entry of the wrong kind does not shift the later ones
    // down: { "one", 42, "three" } gives one, -, three, -.
    const std::vector<std::wstring> untouched = {L"-", L"-", L"-", L"-"};
    const Case cases[] = {
        {"a missing table", "Other = { \"one\" }", 4, untouched},
        {"not a table", "ErrorMessages = \"one\"", 4, untouched},
        {"all texts", "ErrorMessages = { \"one\", \"two\", \"three\", \"four\" }", 4, {L"one", L"two", L"three", L"four"}},
        {"more entries than the count", "ErrorMessages = { \"one\", \"two\", \"three\", \"four\", \"five\" }", 2,
         {L"one", L"two", L"-", L"-"}},
        {"a number keeps its slot", "ErrorMessages = { \"one\", 42, \"three\" }", 4, {L"one", L"-", L"three", L"-"}},
        {"a table keeps its slot", "ErrorMessages = { {}, \"two\" }", 4, {L"-", L"two", L"-", L"-"}},
        {"an unknown reference stays as written", "ErrorMessages = { \"$99999\" }", 4, {L"$99999", L"-", L"-", L"-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LuaConfig lua("screen");
        ASSERT_TRUE(lua.RunString(c.script, false));
        std::vector<std::wstring> messages = untouched;
        // The count, not the size of the table, bounds the writing. With five entries and a count
        // of 2, slots 0 and 1 are filled, and slots 2 and 3 keep "-".
        MessageUtil::LoadMessages(lua, "ErrorMessages", messages.data(), c.count);
        EXPECT_EQ(messages, c.want);
    }
}

// The same name exists both globally and inside Screen, with different texts, so a lookup that
// ignored the pushed table would return "outside". The push has to come before the load, and the
// pop balances it afterwards.
TEST(MessageLists, TheScreensSectionIsTheCurrentTable)
{
    LuaConfig lua("screen");
    ASSERT_TRUE(lua.RunString("Screen = { LocalizedMessages = { \"inside\" } }\nLocalizedMessages = { \"outside\" }", false));
    std::wstring message;
    lua.PushTable("Screen");
    MessageUtil::LoadMessages(lua, "LocalizedMessages", &message, 1);
    lua.PopTable();
    EXPECT_EQ(message, L"inside");
}

// ---- menu support ----

// What the line batch holds after a drawing call: its vertices (x, y) and indices, read back
// through the batch's next free room.
struct Lines {
    std::vector<vector2> points;
    // Two indices make one segment. They count from the first vertex of the batch, so a circle can
    // end on index 0 to reuse its first point.
    std::vector<unsigned short> indices;
};

// Opens the line batch around the call, so it suits drawings that only add to a batch already
// open. A drawing that starts and ends its own batch is read through OwnBatchLines instead.
Lines DrawnLines(const std::function<void()>& draw)
{
    GFX_batchGeoStart(BATCH_Lines, kInvalidHandle);
    draw();
    Lines lines;
    // Both counts are taken while the batch is still open. They say how far to step back from the
    // free room to reach the first vertex and the first index.
    const int vertices = HELP_batchVertices(BATCH_Lines);
    const int indices = HELP_batchIndices(BATCH_Lines);
    unsigned short* nextIndex = nullptr;
    // Reserving nothing leaves the contents as they are and yields pointers just past the last
    // vertex and index. After a circle of 64 vertices, the first of them is therefore at next - 64
    // and the last at next - 1.
    batchVertex* next = GFX_batchGeoReserve(BATCH_Lines, 0, 0, &nextIndex);
    // Without both pointers there is nothing to read back, and the result stays empty. The batch
    // is still ended below.
    if (next != nullptr && nextIndex != nullptr) {
        for (int i = 0; i < vertices; ++i)
            lines.points.emplace_back((next - vertices + i)->pos[0], (next - vertices + i)->pos[1]);
        lines.indices.assign(nextIndex - indices, nextIndex);
    }
    GFX_batchGeoEnd(BATCH_Lines);
    return lines;
}

// The drawing code reads the window size from globals, which the tests set freely. The fixture
// saves them before each test and puts them back after it, so no size carries over into another
// test.
class MenuDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_width = g_windowWidth;
        m_height = g_windowHeight;
    }
    void TearDown() override
    {
        g_windowWidth = m_width;
        g_windowHeight = m_height;
    }
    uint32_t m_width = 0, m_height = 0;
};

// Checks the circle at three window shapes, including a square one where the horizontal correction
// vanishes. Neighbouring segments share their points, which is why 64 vertices go with 128
// indices.
TEST_F(MenuDrawing, ACircleIsSixtyFourSegmentsRoundOnTheScreen)
{
    const vector4 white(1, 1, 1, 1);
    for (const auto& size : {std::pair<uint32_t, uint32_t>{1024, 768}, {1920, 1080}, {800, 800}}) {
        g_windowWidth = size.first;
        g_windowHeight = size.second;
        // Screen units run from 0 to 1 on both axes, so a circle that looks round needs a smaller
        // x radius on a wide window. At 1024 by 768 the aspect is 1.333, 0.2 / 1.333 is 0.15, and
        // the first point lies at (0.65, 0.4).
        const float aspect = static_cast<float>(size.first) / static_cast<float>(size.second);
        const Lines lines = DrawnLines([&] { MenuSupport::DrawCircle(vector2(0.5f, 0.4f), 0.2f, white); });
        ASSERT_EQ(lines.points.size(), 64u);
        ASSERT_EQ(lines.indices.size(), 128u);
        EXPECT_NEAR(lines.points[0].x, 0.5f + 0.2f / aspect, 1e-5f) << "x divided by the aspect ratio";
        EXPECT_NEAR(lines.points[0].y, 0.4f, 1e-5f);
        // Point 16 of 64 is at 90 degrees. There the x offset is zero and y is 0.4 + 0.2 = 0.6,
        // with no aspect correction on the vertical axis.
        EXPECT_NEAR(lines.points[16].x, 0.5f, 1e-5f);
        EXPECT_NEAR(lines.points[16].y, 0.6f, 1e-5f) << "a quarter turn up";
        // Indices 126 and 127 belong to segment 63, the last one. It runs from point 63 back to
        // point 0 and not to a 65th vertex.
        EXPECT_EQ(lines.indices[126], 63);
        EXPECT_EQ(lines.indices[127], 0) << "the last segment closes the circle";
    }
}

// Interface coordinates are pixels counted down from the top left, while the batch holds 0 to 1
// with y going up. Each pixel coordinate is moved by 0.375 before the division, and y is then
// subtracted from 1.
TEST_F(MenuDrawing, InterfaceLinesGoThroughPixelCentresWithYUp)
{
    g_windowWidth = 1000;
    g_windowHeight = 500;
    const Lines lines = DrawnLines([] {
        MenuSupport::DrawUILine(vector2(0, 0), vector2(999, 499), 1.0f, vector4(1, 0, 0, 1));
    });
    ASSERT_EQ(lines.points.size(), 2u);
    // Pixel (0, 0) becomes 0.375 / 1000 = 0.000375 across and 1 - 0.375 / 500 = 0.99925 up. The
    // far corner (999, 499) becomes (0.999375, 0.00125), so both ends stay just inside the screen.
    EXPECT_NEAR(lines.points[0].x, 0.375f / 1000.0f, 1e-6f);
    EXPECT_NEAR(lines.points[0].y, 1.0f - 0.375f / 500.0f, 1e-6f);
    EXPECT_NEAR(lines.points[1].x, 999.375f / 1000.0f, 1e-6f);
    EXPECT_NEAR(lines.points[1].y, 1.0f - 499.375f / 500.0f, 1e-6f);
    EXPECT_EQ(lines.indices, (std::vector<unsigned short>{0, 1}));
}

// The square window makes the aspect 1, so the same radius can be compared along x without a
// correction.
TEST_F(MenuDrawing, ALineToATargetStopsAtItsCircleOfAtMostTheLargestRadius)
{
    g_windowWidth = 1000;
    g_windowHeight = 1000;
    struct Case {
        float radius, maxRadius, drawn;
    };
    // The first case has a radius below the limit and is drawn at its own 0.05. The second asks
    // for 0.3 under a limit of 0.1 and is cut to 0.1.
    for (const Case& c : {Case{0.05f, 0.2f, 0.05f}, Case{0.3f, 0.1f, 0.1f}}) {
        SelTarg target;
        target.m_screenCentre = vector2(0.5f, 0.5f);
        target.m_screenRadius = c.radius;
        // From the pixel whose centre is (0.1, 0.5) in screen units.
        const vector2 pixel(99.625f, 499.625f);
        // The start pixel already allows for the 0.375 shift: (99.625 + 0.375) / 1000 = 0.1 and 1
        // - (499.625 + 0.375) / 1000 = 0.5. The line is therefore level with the target's centre,
        // and its end can be worked out along x alone.
        const Lines lines = DrawnLines(
            [&] { MenuSupport::DrawToTarget(pixel, target, 1.0f, vector4(1, 1, 1, 1), c.maxRadius, false); });
        // The order in the batch matters to the checks below: points 0 and 1 are the line, and
        // points 2 to 65 are the circle, starting at its rightmost point.
        ASSERT_EQ(lines.points.size(), 2u + 64u) << "a line and the circle";
        // Coming from the left, the line meets the near side of the circle at 0.5 minus the drawn
        // radius, which is 0.45 in the first case and 0.4 in the second. The end must follow the
        // limited radius, or the line would stop short of the circle.
        EXPECT_NEAR(lines.points[1].x, 0.5f - c.drawn, 1e-5f) << "the line ends on the circle";
        EXPECT_NEAR(lines.points[1].y, 0.5f, 1e-5f);
        EXPECT_NEAR(lines.points[2].x, 0.5f + c.drawn, 1e-5f) << "the circle's radius";
    }
}

// A negative radius selects a different drawing, a single line with no circle, which is why two
// points are expected and not 66. The direction is taken from where the target lies relative to
// the middle of the screen.
TEST_F(MenuDrawing, ANegativeRadiusPointsOutAndNothingIsDrawnForTheScreenCentre)
{
    SelTarg target;
    target.m_screenRadius = -1.0f;
    target.m_screenCentre = vector2(0.75f, 0.5f);
    Lines lines = DrawnLines([&] { MenuSupport::DrawToTarget(vector2(10, 10), target, 1.0f, vector4(1, 1, 1, 1), 1.0f, false); });
    ASSERT_EQ(lines.points.size(), 2u);
    // The target is 0.25 to the right of the middle and level with it, so its direction is purely
    // horizontal. With a radius of -1 the expected end point is (-1, 0).
    EXPECT_NEAR(lines.points[1].x, -1.0f, 1e-6f);
    EXPECT_NEAR(lines.points[1].y, 0.0f, 1e-6f);
    // A target exactly in the middle has no direction from the middle, so even the line is left
    // out.
    target.m_screenCentre = vector2(0.5f, 0.5f);
    lines = DrawnLines([&] { MenuSupport::DrawToTarget(vector2(10, 10), target, 1.0f, vector4(1, 1, 1, 1), 1.0f, false); });
    EXPECT_TRUE(lines.points.empty()) << "no edge to point at";
}

// What a drawing that opens and ends its own line batch put into it: the batch's storage keeps
// what it was given after its end without a device, read from its start up to a mark laid in
// every slot beforehand.
Lines OwnBatchLines(const std::function<void()>& draw)
{
    // The room must exceed the largest drawing read back this way. A ship's line needs 2 + 2 + 64
    // = 68 points, so 256 leaves marked slots after it to stop the scan.
    constexpr int kRoom = 256;
    // Screen positions lie around 0 to 1, far from this mark. It is stored and compared without
    // any arithmetic, so the exact float comparison holds.
    constexpr float kUnused = -12345.0f;
    GFX_batchGeoStart(BATCH_Lines, kInvalidHandle);
    unsigned short* index = nullptr;
    batchVertex* room = GFX_batchGeoReserve(BATCH_Lines, kRoom, kRoom, &index);
    // Without storage there is nothing to mark or read, and the caller sees an empty drawing.
    if (room == nullptr)
        return {};
    for (int i = 0; i < kRoom; ++i)
        room[i].pos[0] = kUnused;
    draw();
    // Starting the batch afresh puts its free room back at the beginning of the storage. The empty
    // reservation that follows therefore returns the first vertex the drawing wrote, not the one
    // after its last.
    GFX_batchGeoStart(BATCH_Lines, kInvalidHandle);
    batchVertex* first = GFX_batchGeoReserve(BATCH_Lines, 0, 0, &index);
    Lines lines;
    // Points are collected until the first slot that still carries the mark. A drawing that added
    // nothing leaves the mark in slot 0, which gives an empty list.
    for (int i = 0; i < kRoom && first != nullptr && first[i].pos[0] != kUnused; ++i)
        lines.points.emplace_back(first[i].pos[0], first[i].pos[1]);
    GFX_batchGeoEnd(BATCH_Lines);
    return lines;
}

// A ship's line from the pointer: sideways to the offset point, then to the ship's circle; a ship
// the camera cannot see gets none. The camera orbits the origin from 1000 units up +z.
class MenuShipLine : public ::testing::Test, private SimKit::WithView {
protected:
    void SetUp() override
    {
        m_width = g_windowWidth;
        m_height = g_windowHeight;
        // A 1000 by 1000 window makes one pixel exactly 0.001 screen units and keeps the aspect at
        // 1, so the expected positions can be read off the pixel numbers.
        g_windowWidth = 1000;
        g_windowHeight = 1000;
        {
            // The tuning's defaults: there is no tuning file here.
            QvTest::FatalReportsExpected noFile;
            ITweak::initialize();
        }
        // The record has to exist under this name before the test spawns ships from it.
        SimKit::plainRecord(EntType::Ship, "LINE_SHIP");
        CameraQV& view = camera.getCamera();
        view.setAspectRatio(1.0f);
        view.setTarget(vector3::zero);
        // The limits of 100 and 5000 enclose the distance of 1000 set after them. The update comes
        // last so that the camera's position and frustum reflect all these settings before a test
        // asks what is in view.
        view.setMinDistance(100.0f);
        view.setMaxDistance(5000.0f);
        view.setDistance(1000.0f);
        view.update();
        // Menu support finds the camera through this global. It points at a member of the fixture,
        // so TearDown clears it before that member is destroyed.
        g_pCameraCommand = &camera;
    }
    void TearDown() override
    {
        g_pCameraCommand = nullptr;
        ITweak::shutdown();
        g_windowWidth = m_width;
        g_windowHeight = m_height;
    }
    SimKit::World world;
    CameraCommand camera;
    uint32_t m_width = 0, m_height = 0;
};

// Two ships receive identical circles on the screen, so whether a line appears can depend only on
// where each ship is relative to the camera.
TEST_F(MenuShipLine, TheLineRunsFromTheOffsetPointToTheShipsCircleOnlyForAShipInView)
{
    Ship* seen = SimKit::spawnShip(0, vector3(0, 0, 0), vector3::zero, nullptr, "LINE_SHIP");
    // The camera sits at z = 1000 looking towards the origin, so a ship at z = 3000 is 2000 units
    // behind it.
    Ship* behind = SimKit::spawnShip(0, vector3(0, 0, 3000), vector3::zero, nullptr, "LINE_SHIP");
    // The visible ship is checked against the frustum first. If the camera setup were off, the
    // failure would show here and not as a puzzling empty drawing.
    ASSERT_TRUE(camera.getCamera().getFrustum().insideFrustum(seen->getPosition()));
    for (Ship* ship : {seen, behind}) {
        // The screen circle is filled in by hand because no frame is drawn here that would work it
        // out from the ship's position.
        SelTarg* target = ship->getSelTarg(0);
        ASSERT_NE(target, nullptr);
        target->m_screenCentre = vector2(0.5f, 0.5f);
        target->m_screenRadius = 0.05f;
    }
    const vector4 colour(0, 1, 0, 1);
    // The pointer at pixel (300, 500), the offset point 100 pixels to its left.
    const Lines lines = OwnBatchLines([&] { MenuSupport::DrawShipLine(Vector_2i(300, 500), 100, colour, 1, seen); });
    ASSERT_EQ(lines.points.size(), 2u + 2u + 64u) << "the sideways line, the line to the circle and the circle";
    EXPECT_NEAR(lines.points[0].x, 300.375f / 1000.0f, 1e-5f);
    // The offset is subtracted from the pointer's x: 300 - 100 = 200, and with the pixel shift
    // 200.375 / 1000 = 0.200375. The height stays that of the pointer.
    EXPECT_NEAR(lines.points[1].x, 200.375f / 1000.0f, 1e-5f) << "the offset point";
    EXPECT_NEAR(lines.points[1].y, 1.0f - 500.375f / 1000.0f, 1e-5f);
    EXPECT_NEAR(lines.points[2].x, lines.points[1].x, 1e-5f) << "the second line starts at the offset point";
    // The near side of the circle is at 0.5 - 0.05 = 0.45. The tolerance is wider here because the
    // line starts at y = 0.499625, not 0.5, so it slopes slightly and meets the circle a little
    // off that point.
    EXPECT_NEAR(lines.points[3].x, 0.45f, 1e-3f) << "and ends on the ship's circle";
    EXPECT_NEAR(lines.points[3].y, 0.5f, 1e-3f);

    EXPECT_TRUE(OwnBatchLines([&] { MenuSupport::DrawShipLine(Vector_2i(300, 500), 100, colour, 1, behind); })
                    .points.empty())
        << "behind the camera";
    // A null ship is accepted and draws nothing, not even the sideways line.
    EXPECT_TRUE(OwnBatchLines([&] { MenuSupport::DrawShipLine(Vector_2i(300, 500), 100, colour, 1, nullptr); })
                    .points.empty());
}

// Gives each test a fresh screen manager and four tiny screens written as files, each holding a
// single frame. Tests load the ones they need through Load and change the files or the command
// line as they like.
class MenuScreens : public UIKit::Fixture {
protected:
    void SetUp() override
    {
        UIKit::Fixture::SetUp();
        ASSERT_TRUE(regStartup());
        // Switches are global to the program, so any left from earlier are dropped before a test
        // relies on one being absent.
        CmdLine::Shutdown();
        UI::NewUIScreenManager::Create();
        m = UI::NewUIScreenManager::i();
        for (const char* name : {"PauseScreen", "SubtitleScreen", "Panel", "Layout"})
            Write(std::string("UI/NewUI/") + name + ".lua",
                  std::string(name) + " = { [1] = { type = \"Frame\", name = \"m_frm\", width = 20, height = 20 } }\n");
    }
    void TearDown() override
    {
        // The loading switch is static and would outlive the test, letting later tests redraw
        // unexpectedly. The rest is taken down in the reverse order of SetUp, with the screen
        // manager gone before the regions it was created after.
        MenuSupport::SetUpdateDuringLoading(false);
        CmdLine::Shutdown();
        UI::NewUIScreenManager::Destroy();
        regShutdown();
        UIKit::Fixture::TearDown();
    }
    // Loads a screen from its file and, if asked, activates it on top of what is already active.
    // Passing false leaves it loaded but inactive, as the pause banner tests need. A failed load
    // is reported as a test failure and returns null, so callers that go on to use the screen
    // check it first.
    UI::NewUIScreen* Load(const char* name, bool active, const char* type = "UIScreen")
    {
        const std::string file = std::string("data:UI\\NewUI\\") + name + ".lua";
        UI::NewUIScreen* screen = m->LoadScreen(file.c_str(), name, type, true);
        EXPECT_NE(screen, nullptr) << name;
        if (screen != nullptr && active)
            m->ActivateScreen(screen, UI::ST_Add);
        // Flushed before returning, so that the caller can query the screen's state straight away.
        // The tests do the same after showing or hiding a screen themselves.
        m->Flush();
        return screen;
    }
    // Borrowed from the manager's own instance and valid only between Create in SetUp and Destroy
    // in TearDown.
    UI::NewUIScreenManager* m = nullptr;
};

// A window that counts the refreshes and mouse shows it is asked for, installed while it lives.
class CountingWindow : public WindowInterface {
public:
    // Installing happens in the constructor and the former window is put back in the destructor,
    // so the swap is undone even when an assertion leaves the test early. If two of these were
    // nested, they would have to end in the reverse order.
    CountingWindow() : m_former(s_instance) { s_instance = this; }
    ~CountingWindow() override { s_instance = m_former; }
    bool registerInstance(const HINSTANCE&, const char*) override { return true; }
    bool unregisterInstance(HINSTANCE&, const char*) override { return true; }
    bool createWindow(HWND&, const HINSTANCE&, const char*, const char*, int, int, int, LONG, LONG, bool) override
    {
        return false;
    }
    bool resizeWindow(int, int, LONG, LONG, int, bool) override { return false; }
    void alertModal(const char*) override {}
    void measureFrames(bool, LONG&, LONG&, LONG&, LONG&) override {}
    bool attachWindow(const HWND&, LONG_PTR*) override { return false; }
    void restoreWindow(const HWND&, LONG_PTR) override {}
    bool showWindow(const HWND&, bool) override { return true; }
    bool refreshWindow() override
    {
        ++refreshes;
        return false;
    }
    bool deleteWindow(const HWND&, const HINSTANCE&) override { return true; }
    bool showMouse(bool show) override
    {
        // Only requests to show the pointer are counted; requests to hide it leave the number
        // unchanged.
        mouseShown += show ? 1 : 0;
        return true;
    }
    bool isFocused() override { return true; }
    void getWindowPos(int& x, int& y) override { x = y = 0; }
    int getWindowWidth() override { return 800; }
    int getWindowHeight() override { return 600; }
    int getWindowDepth() override { return 32; }
    float getWindowAspect() override { return 800.0f / 600.0f; }
    HWND getOSWindowHandle() override { return nullptr; }
    bool getFullscreen() override { return false; }

    int refreshes = 0;
    int mouseShown = 0;

private:
    WindowInterface* m_former;
};

// Each redraw during a load first serves the window's messages and shows the mouse; a call too
// soon after the last redraw touches neither.
TEST_F(MenuScreens, ARedrawDuringLoadingServesTheWindowFirst)
{
    Load("Panel", true);
    CountingWindow window;
    MenuSupport::SetUpdateDuringLoading(true);
    // Dating the last redraw one second back makes the next one due at once, without sleeping.
    // Both values are unsigned, so the difference stays right even if the clock has just wrapped.
    MenuSupport::g_dwLastUpdateTime = timeGetTime() - 1000;
    // The frame counter is the evidence that a redraw took place. It is static and may already
    // have counted earlier frames, so the test compares against this starting value and not
    // against zero.
    const uint32_t before = UI::NewUIScreenManager::FrameCounter();
    MenuSupport::UpdateDuringLoading();
    EXPECT_EQ(UI::NewUIScreenManager::FrameCounter(), before + 1);
    EXPECT_EQ(window.refreshes, 1);
    EXPECT_EQ(window.mouseShown, 1);
    // Moving the last redraw to the present closes the interval again, so the next call must
    // return before it reaches the window.
    MenuSupport::g_dwLastUpdateTime = timeGetTime();
    MenuSupport::UpdateDuringLoading();
    EXPECT_EQ(UI::NewUIScreenManager::FrameCounter(), before + 1) << "too soon for another";
    EXPECT_EQ(window.refreshes, 1);
    // The time is made overdue once more after switching off. Only the switch can then be what
    // holds the redraw back.
    MenuSupport::SetUpdateDuringLoading(false);
    MenuSupport::g_dwLastUpdateTime = timeGetTime() - 1000;
    MenuSupport::UpdateDuringLoading();
    EXPECT_EQ(window.refreshes, 1) << "off: nothing at all";
}

// The level list of a setup screen names its entries after the levels of the catalogue; the
// profile's last level is chosen when it is listed, otherwise the first entry.
TEST_F(MenuScreens, TheProfilesLastLevelIsChosenInTheLevelList)
{
    // The catalogue holds four levels, but the list below names only the first three, which leaves
    // Delta as a level that exists but cannot be chosen. The list uses lower case against the
    // catalogue's capitals, so matching must not depend on case.
    Write("LevelData/Multiplayer/maps.levels",
          "Root = \"data:LevelData\\\\Multiplayer\"\n"
          "LevelList = { {Name = \"Alpha\"}, {Name = \"Beta\"}, {Name = \"Gamma\"}, {Name = \"Delta\"} }\n");
    const char* const items[] = {"alpha", "beta", "gamma"};
    std::string screen = "Levels = { [1] = { type = \"DropDownListBox\", name = \"m_ddLevels\", width = 200, height = 24,"
                         " ListBox = {";
    // Lua entries count from 1 while list indices count from 0, so "beta" is written as entry 2
    // and expected at index 1.
    for (int i = 0; i < 3; ++i)
        screen += std::string(" [") + std::to_string(i + 1) + "] = { type = \"TextListBoxItem\", name = \"" + items[i] +
                  "\", height = 24, text = \"" + items[i] + "\" },";
    screen += " } },\n [2] = { type = \"DropDownListBox\", name = \"m_ddEmpty\", y = 40, width = 200, height = 24,"
              " ListBox = {} } }\n";
    Write("UI/NewUI/Levels.lua", screen);
    UI::NewUIScreen* levels = Load("Levels", true);
    ASSERT_NE(levels, nullptr);
    auto* list = dynamic_cast<UI::NewDropDownListBox*>(levels->FindNamedElement("m_ddLevels"));
    auto* empty = dynamic_cast<UI::NewDropDownListBox*>(levels->FindNamedElement("m_ddEmpty"));
    ASSERT_TRUE(list != nullptr && empty != nullptr);
    ASSERT_NE(list->ListBox(), nullptr);
    ASSERT_EQ(list->ListBox()->GetItemCount(), 3);

    // The catalogue is a shared instance that may already have been built from other files.
    // Shutting it down first makes the next access read the level file written above.
    LevelManager::Shutdown();
    LevelManager* catalogue = LevelManager::instance();
    // A level that cannot be found is reported under its name and yields a default hash, so the
    // test goes on without dereferencing null.
    auto hashOf = [&](const char* name) {
        const LevelDesc* level = catalogue->GetLevel(catalogue->FindLevel(name), false);
        EXPECT_NE(level, nullptr) << name;
        return level != nullptr ? level->hash : MD5Hash{};
    };
    // The first byte is 0x5A and the other fifteen are zero. This hash stands for a recorded level
    // that none of the four catalogue entries matches.
    unsigned char unknownBytes[16] = {0x5A};
    const MD5Hash unknown(unknownBytes);
    struct Case {
        const char* what;
        bool profile;
        const MD5Hash* single;
        const MD5Hash* multi;
        bool singlePlayer;
        int selected;
        bool found;
    };
    // The cases hold pointers to these hashes, with null meaning that nothing is recorded for that
    // mode. Beta and gamma are recorded together in two cases, where only the mode decides between
    // index 1 and index 2.
    const MD5Hash beta = hashOf("beta"), gamma = hashOf("gamma"), delta = hashOf("delta");
    const Case cases[] = {
        {"no profile", false, nullptr, nullptr, true, 0, false},
        {"no level recorded", true, nullptr, nullptr, true, 0, false},
        {"the single-player level listed", true, &beta, &gamma, true, 1, true},
        {"the multiplayer level listed", true, &beta, &gamma, false, 2, true},
        {"a catalogued level not in the list", true, &delta, nullptr, true, 0, false},
        {"a level the catalogue lacks", true, &unknown, nullptr, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerProfile profile(L"Pilot");
        if (c.single != nullptr)
            profile.SetLastSPLevel(*c.single);
        if (c.multi != nullptr)
            profile.SetLastMPLevel(*c.multi);
        // The manager is given a pointer to a profile that lives for one pass of the loop. It is
        // set back to null at the end of the pass, before the profile is destroyed.
        PlayerProfileMan::Instance()->SetCurrentProfile(c.profile ? &profile : nullptr);
        // The selection is first put somewhere other than the expected result, so a call that
        // changes nothing is noticed. Index 2 serves when 0 or 1 is expected, and index 0 when 2
        // is expected.
        list->SelectItem(2);
        if (c.selected == 2)
            list->SelectItem(0);
        EXPECT_EQ(MenuSupport::SelectLastLevelFromProfile(list, c.singlePlayer), c.found);
        EXPECT_EQ(list->ListBox()->GetSelectedIndex(), c.selected);
        // An empty list gives false in every case, including those where the profile's level
        // exists in the catalogue.
        EXPECT_FALSE(MenuSupport::SelectLastLevelFromProfile(empty, c.singlePlayer)) << "a list not built";
        PlayerProfileMan::Instance()->SetCurrentProfile(nullptr);
    }
    // Drops the catalogue built from this test's level file, so that later users do not see its
    // four levels.
    LevelManager::Shutdown();
}

TEST_F(MenuScreens, RedrawsDuringLoadingComeTwentyMillisecondsApart)
{
    Load("Panel", true);
    const uint32_t before = UI::NewUIScreenManager::FrameCounter();
    MenuSupport::UpdateDuringLoading();
    EXPECT_EQ(UI::NewUIScreenManager::FrameCounter(), before) << "off at start";

    MenuSupport::SetUpdateDuringLoading(true);
    MenuSupport::g_dwLastUpdateTime = timeGetTime() - 1000;
    MenuSupport::UpdateDuringLoading();
    // The time stamp written by the redraw itself is kept, because the interval to the next one is
    // measured from it and not from when the test happens to look.
    const uint32_t drawnAt = MenuSupport::g_dwLastUpdateTime;
    EXPECT_EQ(UI::NewUIScreenManager::FrameCounter(), before + 1);
    MenuSupport::UpdateDuringLoading();
    // A slow machine may already have used up the 20 ms between the two calls, and then a second
    // redraw is legitimate. The check is made only when the clock shows that it cannot have been
    // due.
    if (timeGetTime() - drawnAt < 20) {
        EXPECT_EQ(UI::NewUIScreenManager::FrameCounter(), before + 1) << "too soon for another";
    }
    // The next redraw comes once 20 ms have passed (polled, with a generous deadline).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // A call adds at most one frame, so the loop stops at exactly before + 2. If no redraw ever
    // came, the deadline would end the loop and the assertion after it would fail instead of the
    // test hanging.
    while (UI::NewUIScreenManager::FrameCounter() < before + 2 && std::chrono::steady_clock::now() < deadline)
        MenuSupport::UpdateDuringLoading();
    ASSERT_EQ(UI::NewUIScreenManager::FrameCounter(), before + 2);
    // The gap is taken between two recorded redraw times, so the time spent polling does not blur
    // it. Unsigned subtraction keeps it correct across a wrap of the clock.
    EXPECT_GE(MenuSupport::g_dwLastUpdateTime - drawnAt, 20u);

    MenuSupport::SetUpdateDuringLoading(false);
    MenuSupport::g_dwLastUpdateTime = timeGetTime() - 1000;
    MenuSupport::UpdateDuringLoading();
    EXPECT_EQ(UI::NewUIScreenManager::FrameCounter(), before + 2) << "switched off again";
}

// The screen is loaded but inactive at the start, so showing it has to be the work of
// ShowPauseScreen. The last part repeats the same call with the switch set and expects no change.
TEST_F(MenuScreens, ThePauseBannerShowsUnlessTheCommandLineSaysNo)
{
    Load("PauseScreen", false);
    MenuSupport::ShowPauseScreen(true);
    m->Flush();
    EXPECT_TRUE(m->IsActive("PauseScreen"));
    MenuSupport::ShowPauseScreen(false);
    m->Flush();
    EXPECT_FALSE(m->IsActive("PauseScreen"));
    CmdLine::Add("noPauseBanner", "");
    MenuSupport::ShowPauseScreen(true);
    m->Flush();
    EXPECT_FALSE(m->IsActive("PauseScreen"));
}

// When the command line names a screen under "ihateui", ShowPauseScreen also reads that screen
// again from its file. This allows a layout to be edited while the program runs.
TEST_F(MenuScreens, TheNamedScreenIsReloadedFromItsFile)
{
    Load("PauseScreen", false);
    UI::NewUIScreen* before = Load("Layout", false);
    ASSERT_NE(before, nullptr);
    // The new element must be missing at first, otherwise finding it later would prove nothing
    // about the reload.
    EXPECT_EQ(before->FindNamedElement("m_frmNew"), nullptr);
    Write("UI/NewUI/Layout.lua", "Layout = { [1] = { type = \"Frame\", name = \"m_frmNew\", width = 30, height = 30 } }\n");
    CmdLine::Add("ihateui", "Layout");
    MenuSupport::ShowPauseScreen(true);
    m->Flush();
    // The screen is looked up again by name, because a reload may replace the object and the
    // earlier pointer should not be used after it.
    UI::NewUIScreen* after = m->FindScreen("Layout", false);
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after->FindNamedElement("m_frmNew"), nullptr) << "the file as it is now";
    EXPECT_TRUE(m->IsActive("Layout"));

    // Clears the first name before setting the second, so only the screen that was never loaded is
    // asked for.
    CmdLine::Shutdown();
    CmdLine::Add("ihateui", "NotLoaded");
    MenuSupport::ShowPauseScreen(false);
    m->Flush();
    EXPECT_EQ(m->FindScreen("NotLoaded", false), nullptr) << "a screen not loaded is not loaded for it";
}

TEST_F(MenuScreens, SwitchingTheInterfaceOffKeepsTheSubtitles)
{
    Load("Panel", true);
    // The subtitle screen as the factory makes it, which names it for the menu support.
    UI::MenuFactory::Install();
    // The screen type is given by name here, and the factory installed just above has to know it
    // before the load. A plain UIScreen with the same file would not be registered as the
    // subtitles and would be switched off with the rest.
    Load("SubtitleScreen", true, "SubtitleScreen");
    MenuSupport::DisableQV2Interface();
    m->Flush();
    EXPECT_FALSE(m->IsActive("Panel"));
    EXPECT_TRUE(m->IsActive("SubtitleScreen")) << "subtitles stay on screen";
    // Switching off does two things to a screen: it is no longer active, and its root element is
    // disabled. Both are checked, and both must be undone when the interface comes back.
    ASSERT_NE(m->FindScreen("Panel", false)->Root(), nullptr);
    EXPECT_FALSE(m->FindScreen("Panel", false)->Root()->GetEnabled());
    EXPECT_TRUE(m->FindScreen("SubtitleScreen", false)->Root()->GetEnabled());
    MenuSupport::EnableQV2Interface();
    m->Flush();
    EXPECT_TRUE(m->IsActive("Panel"));
    EXPECT_TRUE(m->FindScreen("Panel", false)->Root()->GetEnabled());
    // A depth of zero shows that switching on again leaves no saved screen state behind. Otherwise
    // repeated switching would pile states up.
    EXPECT_EQ(m->StateDepth(), 0u);
    // Installing the factory filled these global hooks. This fixture's TearDown does not touch
    // them, so the test empties them itself.
    UI::g_screenHooks = UI::ScreenHooks{};
}

// ---- the message boxes ----

std::string RepositoryData(const char* relative)
{
    // Reads from the source tree, whose path comes from the build. A file that cannot be opened
    // gives an empty string and no error, which is why LoadBox checks the text before using it.
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/data/" + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The handlers are plain functions with no object to write to, so they record their calls here in
// order. SetUp empties the list for each test.
std::vector<std::string> g_handled;
void Accepted(UI::InterfaceElement* root) { g_handled.push_back("accepted:" + (root != nullptr ? root->GetName() : std::string("null"))); }
void Cancelled(UI::InterfaceElement*) { g_handled.push_back("cancelled"); }

// Runs the message boxes on the repository's own layout files, so the element names in these tests
// must match those files. No box is loaded by SetUp; a test that needs one calls LoadBox, and one
// test relies on its absence.
class MessageBoxes : public UIKit::Fixture {
protected:
    void SetUp() override
    {
        UIKit::Fixture::SetUp();
        ASSERT_TRUE(regStartup());
        g_handled.clear();
        // The factory must be installed before any box is loaded, since it supplies the screen
        // types that the loads ask for by name. TearDown resets its hooks only after the manager
        // and its screens are gone.
        UI::MenuFactory::Install();
        UI::NewUIScreenManager::Create();
        m = UI::NewUIScreenManager::i();
    }
    void TearDown() override
    {
        // A test may have made a profile on its own stack current, and that profile no longer
        // exists by now, so the pointer is dropped first.
        PlayerProfileMan::Instance()->SetCurrentProfile(nullptr);
        UI::NewUIScreenManager::Destroy();
        UI::g_screenHooks = UI::ScreenHooks{};
        regShutdown();
        UIKit::Fixture::TearDown();
    }
    // The demo's box, or a copy of it changed by `edit`.
    UI::ErrorMessage* LoadBox(const std::function<void(std::string&)>& edit = nullptr)
    {
        // The edit works on the text in memory and the result goes to the test's own data folder,
        // so the repository's file is never changed.
        std::string text = RepositoryData("ui/newui/ErrorMessage.lua");
        EXPECT_FALSE(text.empty());
        if (edit)
            edit(text);
        Write("UI/NewUI/ErrorMessage.lua", text);
        m->LoadScreen("data:UI\\NewUI\\ErrorMessage.lua", "ErrorMessage", "ErrorMessage", true);
        m->Flush();
        auto* box = UI::ErrorMessage::GetScreen();
        EXPECT_NE(box, nullptr);
        return box;
    }
    UI::NewButton* Button(UI::NewUIScreen& screen, const char* name)
    {
        auto* button = dynamic_cast<UI::NewButton*>(screen.FindNamedElement(name));
        EXPECT_NE(button, nullptr) << name;
        return button;
    }
    // Sends a left button release to the button, then flushes so that a box closed or advanced by
    // it is already in its new state. A missing button is reported as a failure and nothing is
    // clicked.
    void Press(UI::NewUIScreen& screen, const char* name)
    {
        if (UI::NewButton* button = Button(screen, name))
            button->Click(Vector_2i{1, 1}, UI::MouseButton{UI::MB_LeftUp, 0});
        m->Flush();
    }
    // Looks only at the element's own flag, not at its parents. An element that does not exist
    // counts as hidden, so a false result alone does not prove that the layout contains it.
    static bool Shown(UI::NewUIScreen& screen, const char* name)
    {
        UI::InterfaceElement* element = screen.FindNamedElement(name);
        return element != nullptr && element->m_visible;
    }
    static std::wstring Title(UI::ErrorMessage& box)
    {
        auto* window = dynamic_cast<UI::NXWindow*>(box.FindNamedElement("m_frmDialogWindow"));
        return window != nullptr && window->GetTitleText() != nullptr ? window->GetTitleText() : L"";
    }
    static std::wstring Text(UI::NewUIScreen& screen)
    {
        auto* label = dynamic_cast<UI::NewTextLabel*>(screen.FindNamedElement("m_lblErrorMessage"));
        return label != nullptr ? label->Text().GetText() : L"";
    }
    UI::NewUIScreenManager* m = nullptr;
};

// The flags are bits, as the table shows: 0x02 brings the text, 0x04 the button for more
// information, 0x08 the tick and 0x10 the warning title. For example, 0x0B is 0x01 + 0x02 + 0x08
// and shows the text and the tick. The narrow accept button appears with 0x04, beside the second
// button, and the wide one without it.
TEST_F(MessageBoxes, TheFlagsChooseTheButtonsTextTickAndTitle)
{
    UI::ErrorMessage* box = LoadBox();
    ASSERT_NE(box, nullptr);
    struct Case {
        unsigned flags;
        bool accept, acceptWide, moreInfo, text, tick;
        const wchar_t* title;
    };
    const Case cases[] = {
        {0x01, false, true, false, false, false, L"Message"},
        {0x03, false, true, false, true, false, L"Message"},
        {0x05, true, false, true, false, false, L"Message"},
        {0x07, true, false, true, true, false, L"Message"},
        {0x0B, false, true, false, true, true, L"Message"},
        {0x13, false, true, false, true, false, L"Warning"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        UI::ErrorMessage::Show(L"Something happened.", c.flags, nullptr, nullptr);
        m->Flush();
        EXPECT_TRUE(m->IsActive("ErrorMessage"));
        EXPECT_EQ(Shown(*box, "m_btnAccept"), c.accept);
        EXPECT_EQ(Shown(*box, "m_btnAcceptWide"), c.acceptWide);
        EXPECT_EQ(Shown(*box, "m_btnMoreInfo"), c.moreInfo);
        EXPECT_EQ(Shown(*box, "m_lblErrorMessage"), c.text);
        EXPECT_EQ(Shown(*box, "m_frmDontShowAgain"), c.tick);
        EXPECT_EQ(Title(*box), c.title);
        // The label receives the message even in the cases without 0x02, where it is hidden.
        EXPECT_EQ(Text(*box), L"Something happened.");
        // The box is accepted before the next case. A message shown while another is still up
        // would be queued and the checks would see the old one.
        box->Accept();
        m->Flush();
        EXPECT_FALSE(m->IsActive("ErrorMessage"));
    }
    UI::ErrorMessage::Show(L"Titled.", 3, nullptr, L"Own title");
    EXPECT_EQ(Title(*box), L"Own title") << "a title given replaces the flags' title";
}

TEST_F(MessageBoxes, WithoutTheMoreInformationPanelOnlyTheNarrowAcceptShows)
{
    UI::ErrorMessage* box = LoadBox([](std::string& text) {
        const std::string panel = "name = \"m_frmMoreInfo\"";
        // The search text includes the closing quote, so it cannot match a longer name such as
        // m_frmMoreInfoRoot. If the layout no longer held this name, replace would throw
        // std::out_of_range and the test would fail visibly.
        text.replace(text.find(panel), panel.size(), "name = \"m_frmSomethingElse\"");
    });
    ASSERT_NE(box, nullptr);
    // Flags 5 are 0x01 + 0x04, so more information is asked for although its panel is missing. The
    // button for it stays hidden, yet the accept button is still the narrow one chosen by 0x04.
    UI::ErrorMessage::Show(L"Mods differ.", 5, nullptr, nullptr);
    m->Flush();
    EXPECT_TRUE(Shown(*box, "m_btnAccept"));
    EXPECT_FALSE(Shown(*box, "m_btnMoreInfo"));
    EXPECT_FALSE(Shown(*box, "m_btnAcceptWide"));
}

// Three messages are shown before any flush. The first takes the box, the other two wait in order,
// and each accept brings up the next until the box closes.
TEST_F(MessageBoxes, MessagesShownTogetherComeOneAfterAnother)
{
    UI::ErrorMessage* box = LoadBox();
    ASSERT_NE(box, nullptr);
    UI::ErrorMessage::Show(L"first", 0x13, "one", L"Special");
    UI::ErrorMessage::Show(L"second", 0x07, "two", L"Ignored");
    UI::ErrorMessage::Show(L"third", 0x03, nullptr, nullptr);
    m->Flush();
    EXPECT_EQ(Text(*box), L"first");
    // The count covers only the waiting messages, not the one on display.
    EXPECT_EQ(box->QueuedCount(), 2u);
    struct Next {
        const wchar_t* text;
        unsigned flags;
        const char* name;
        const char* button;
    };
    for (const Next& next : {Next{L"second", 0x07, "two", "m_btnAccept"}, Next{L"third", 0x03, "", "m_btnAcceptWide"}}) {
        // The button to press depends on the message now showing, not on the one to come. The
        // first has 0x13 without 0x04 and needs the wide button; the second has 0x07 and needs the
        // narrow one.
        Press(*box, box->GetFlags() & 0x04 ? "m_btnAccept" : "m_btnAcceptWide");
        ASSERT_TRUE(m->IsActive("ErrorMessage"));
        EXPECT_EQ(Text(*box), next.text);
        EXPECT_EQ(box->GetFlags(), next.flags);
        // A message shown with a null name reports an empty name, as the third one does here.
        EXPECT_EQ(box->GetMessageName(), next.name);
        EXPECT_EQ(Title(*box), L"Message") << "queued messages have the default title";
    }
    Press(*box, "m_btnAcceptWide");
    EXPECT_FALSE(m->IsActive("ErrorMessage"));
}

TEST_F(MessageBoxes, ATickedMessageIsRecordedAndNeverShowsAgain)
{
    PlayerProfile profile(L"Pilot");
    PlayerProfileMan::Instance()->SetCurrentProfile(&profile);
    UI::ErrorMessage* box = LoadBox();
    ASSERT_NE(box, nullptr);
    // Handlers from elsewhere are removed first, so the recorded calls come from Accepted alone.
    box->DisconnectSlots();
    box->ConnectOnAccept(&Accepted);

    UI::ErrorMessage::Show(L"A tip.", 0x0B, "tip", nullptr);
    m->Flush();
    ASSERT_TRUE(m->IsActive("ErrorMessage"));
    UI::NewButton* tick = Button(*box, "m_chkDontShowAgain");
    ASSERT_NE(tick, nullptr);
    EXPECT_FALSE(tick->IsPressed()) << "never ticked when it comes";
    // The tick has to be set before accepting, since accepting is what writes the message's name
    // to the current profile.
    tick->SetPressed(true);
    Press(*box, "m_btnAcceptWide");
    EXPECT_EQ(g_handled, (std::vector<std::string>{"accepted:" + box->Root()->GetName()}));
    // The name was recorded as "tip" and is asked for as "TIP", so names are matched without
    // regard to case.
    EXPECT_FALSE(profile.ShouldShowErrorMessageAgain("TIP"));

    g_handled.clear();
    // A message the profile suppresses still counts as accepted: its handlers run although the box
    // stays away. Code that waits for the acceptance therefore carries on.
    UI::ErrorMessage::Show(L"A tip.", 0x0B, "tip", nullptr);
    m->Flush();
    EXPECT_FALSE(m->IsActive("ErrorMessage")) << "never drawn";
    EXPECT_EQ(g_handled.size(), 1u) << "its accept handlers ran once";

    // Without a tick nothing is recorded.
    UI::ErrorMessage::Show(L"Another.", 0x0B, "other", nullptr);
    m->Flush();
    Press(*box, "m_btnAcceptWide");
    EXPECT_TRUE(profile.ShouldShowErrorMessageAgain("other"));
}

// Follows the extra panel from closed and flashing, through opened, to closed again for the next
// message.
TEST_F(MessageBoxes, MoreInformationFlashesUntilOpened)
{
    UI::ErrorMessage* box = LoadBox();
    ASSERT_NE(box, nullptr);
    // Created without a parent and deleted at the end of the test, so the test keeps ownership
    // while the box holds it.
    auto* extra = new UI::InterfaceElement(nullptr, "codename_extra");
    box->AddMoreInfo(extra);
    EXPECT_EQ(box->GetMoreInfoChild("codename_extra"), extra);
    UI::ErrorMessage::Show(L"Details below.", 7, nullptr, nullptr);
    m->Flush();
    UI::NewButton* more = Button(*box, "m_btnMoreInfo");
    ASSERT_NE(more, nullptr);
    // Showing a message with flag 0x04 sets five flashes on the button.
    EXPECT_EQ(more->m_flashCount, 5);
    EXPECT_FALSE(Shown(*box, "m_frmMoreInfoRoot"));
    Press(*box, "m_btnMoreInfo");
    EXPECT_TRUE(box->GetMoreInfoState());
    EXPECT_TRUE(Shown(*box, "m_frmMoreInfoRoot"));
    EXPECT_EQ(more->m_flashCount, 0) << "opening it stops the flashing";
    Press(*box, "m_btnAccept");
    UI::ErrorMessage::Show(L"Next.", 7, nullptr, nullptr);
    m->Flush();
    EXPECT_FALSE(Shown(*box, "m_frmMoreInfoRoot")) << "a new message comes with the panel closed";
    // The element is taken out of the box before it is deleted. In the other order the box would
    // be left holding a pointer to freed memory.
    box->RemoveMoreInfo(extra);
    EXPECT_EQ(box->GetMoreInfoChild("codename_extra"), nullptr);
    delete extra;
}

// With no entry to supply the details, the id itself becomes the text. The flags given, 0x1F, are
// cut down to 3, which is accept and text only, and no message name is kept.
TEST_F(MessageBoxes, AnIdTheStringTableLacksShowsItself)
{
    UI::ErrorMessage* box = LoadBox();
    ASSERT_NE(box, nullptr);
    UI::ErrorMessage::ShowFromStringTable("NoSuchText", 0x1F);
    m->Flush();
    EXPECT_EQ(Text(*box), L"NoSuchText");
    EXPECT_EQ(box->GetFlags(), 3u);
    EXPECT_TRUE(box->GetMessageName().empty());
}

TEST_F(MessageBoxes, TheWaitBoxShowsItsCancelOnlyWhenAskedAndCancelRunsItsHandlers)
{
    Write("UI/NewUI/WaitMessage.lua", RepositoryData("ui/newui/WaitMessage.lua"));
    m->LoadScreen("data:UI\\NewUI\\WaitMessage.lua", "WaitMessage", "WaitMessage", true);
    m->Flush();
    UI::NewUIScreen* box = m->FindScreen("WaitMessage", false);
    ASSERT_NE(box, nullptr);
    UI::WaitMessage::Show(L"Connecting...", false);
    m->Flush();
    EXPECT_TRUE(m->IsActive("WaitMessage"));
    EXPECT_FALSE(Shown(*box, "m_btnCancel"));
    EXPECT_EQ(Text(*box), L"Connecting...");
    // The box is already up, and a second Show changes its text and its button in place. Setting
    // the message afterwards replaces the text alone, so the cancel button remains.
    UI::WaitMessage::Show(L"Still connecting...", true);
    UI::WaitMessage::SetMessage(L"Almost there");
    m->Flush();
    EXPECT_TRUE(Shown(*box, "m_btnCancel"));
    EXPECT_EQ(Text(*box), L"Almost there");
    UI::WaitMessage::DisconnectSlots();
    UI::WaitMessage::ConnectOnCancel(&Cancelled);
    // The same handler is connected twice on purpose. Connections are not merged, so one cancel
    // runs it twice.
    UI::WaitMessage::ConnectOnCancel(&Cancelled);
    Press(*box, "m_btnCancel");
    EXPECT_EQ(g_handled, (std::vector<std::string>{"cancelled", "cancelled"}));
    EXPECT_FALSE(m->IsActive("WaitMessage"));
}

// No box has been loaded in this test, so Show and Hide find no screen and report through the
// debug output instead of failing.
TEST_F(MessageBoxes, WithoutTheScreensTheTextGoesToTheDiagnostics)
{
    std::vector<std::string> lines;
    // The output handler is a plain function pointer, so the lambda cannot capture the local list.
    // A static pointer can be used without capture, and it is set before the handler is added and
    // cleared after it is removed.
    static std::vector<std::string>* s_lines = nullptr;
    s_lines = &lines;
    const dbOutputHandler capture = [](const char** pieces, uint32_t count, uint32_t) {
        // The piece count is tested before the first piece is read, as a report may arrive with
        // none.
        if (count > 0 && s_lines != nullptr)
            s_lines->push_back(pieces[0]);
    };
    dbOutputHandlerAdd(capture);
    UI::ErrorMessage::Show(L"Lost the host.", 3, nullptr, nullptr);
    UI::WaitMessage::Show(L"Waiting.", true);
    UI::WaitMessage::Hide();
    // Removed before the list goes out of scope, so later output cannot be written to it.
    dbOutputHandlerRmv(capture);
    s_lines = nullptr;
    // Searches for a part of a line, so anything the output adds before or after the message does
    // not matter.
    auto has = [&](const std::string& text) {
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(has("ErrorMessage screen does not exist in screen manager. Using dbWarning instead. Error:Lost the host."));
    EXPECT_TRUE(has("WaitMessage screen does not exist in screen manager. Using dbWarning instead. Error:Waiting."));
    EXPECT_TRUE(has("WaitMessage screen does not exist in screen manager. Using dbWarning instead"));
}

TEST_F(MessageBoxes, ModsThatDifferFromTheHostsAreListedMatchedFirst)
{
    UI::ErrorMessage* box = LoadBox();
    ASSERT_NE(box, nullptr);
    // The table's layout is a file of its own and must be in place before the call below, which
    // builds the list of mods from it.
    Write("ui/newui/unmatchingmodstable.lua", RepositoryData("ui/newui/unmatchingmodstable.lua"));
    // The first list fills the left column and the second the right. B is in both and comes first;
    // A is only on the left and C only on the right, so each of these is paired with "(missing)".
    MenuSupport::ErrorUnmatchingMods({L"A", L"B"}, {L"B", L"C"});
    m->Flush();
    ASSERT_TRUE(m->IsActive("ErrorMessage"));
    // Flags 7 are accept, text and more information together. The table sits in the panel behind
    // that last button, which is why it is looked up as a more-information child.
    EXPECT_EQ(box->GetFlags(), 7u);
    EXPECT_EQ(box->GetMessageName(), "unmatchingmods");
    UI::InterfaceElement* frame = box->GetMoreInfoChild("codename_frameMods");
    ASSERT_NE(frame, nullptr);
    auto* table = dynamic_cast<UI::Table*>(frame->FindNamedElement("tableMods"));
    ASSERT_NE(table, nullptr);
    const std::vector<std::pair<std::wstring, std::wstring>> want = {{L"B", L"B"}, {L"A", L"(missing)"}, {L"(missing)", L"C"}};
    ASSERT_EQ(table->GetRowCount(), want.size());
    for (unsigned int r = 0; r < want.size(); ++r) {
        SCOPED_TRACE(r);
        auto* left = dynamic_cast<UI::TextTableCell*>(table->GetRow(r)->GetCellAt(0));
        auto* right = dynamic_cast<UI::TextTableCell*>(table->GetRow(r)->GetCellAt(1));
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
        EXPECT_EQ(left->Button()->Text().GetText(), want[r].first);
        EXPECT_EQ(right->Button()->Text().GetText(), want[r].second);
    }
    // Row 1 is the pair of A and "(missing)", so the cell at column 1 is the missing side.
    auto* missing = dynamic_cast<UI::TextTableCell*>(table->GetRow(1)->GetCellAt(1));
    EXPECT_EQ(missing->Button()->m_normalTextColor, (Color_4b{255, 0, 0, 255})) << "the missing side in its colour";
    // Accepting takes the table out again.
    Press(*box, "m_btnAccept");
    EXPECT_EQ(box->GetMoreInfoChild("codename_frameMods"), nullptr);
}

}  // namespace
