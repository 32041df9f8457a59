// The legacy cursor: hot-spot files read as a table of cases (no device); and, under X11 (Xvfb,
// where the system cursors load), the start-up over the legacy data's 28 pictures, a start-up
// stopped by a missing or broken cursor file naming it, the sprite's quad placed by its hot spot
// over the recording renderer table, the hardware and hidden cursors drawing nothing, and three
// sprite cursors drawn on the drawing kit's window (256 x 192) against
// references/legacy_cursor_sprites.png (each channel within 8, at most 0.5 % of the pixels
// outside; QV_UPDATE_REFERENCES=1 rewrites it). Any OpenGL error fails a case.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Source/Engine/Cursor.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/PlatImpl.h"
#include "Source/Platform/WindowManage.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/Support/TestSupport.h"
#include "tests/VRK3/InputProbe.h"

namespace LegacyCursorTests {

constexpr int kFrameWidth = 256;
constexpr int kFrameHeight = 192;

std::vector<std::string>& Reports()
{
    static std::vector<std::string> lines;
    return lines;
}
void KeepReport(const char** pieces, uint32_t count, uint32_t)
{
    std::string line;
    for (uint32_t i = 0; i < count; ++i)
        line += pieces[i] != nullptr ? pieces[i] : "";
    Reports().push_back(line);
}
bool Reported(const std::string& part)
{
    for (const std::string& line : Reports())
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}

bool OnX11()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "x11") == 0;
}

std::string Windows(std::string folder)
{
    for (char& c : folder)
        c = c == '/' ? '\\' : c;
    return folder + "\\";
}

// ---- Hot-spot files ----

struct HotSpotCase {
    const char* name;
    std::string text;
    int32_t x, y;
};

TEST(LegacyCursorHotSpot, FilesGiveTheLastXAndYLinesOrZero)
{
    QvTest::TempDir dir;
    ASSERT_TRUE(FilePath::AddAlias("hot", "hot spots", 100, FilePathHD::Create(Windows(dir.Path()).c_str(), SM_Read)));
    const std::string longJunk(2500, 'a');
    const HotSpotCase cases[] = {
        {"both", "X = 3\nY = 7\n", 3, 7},
        {"none", "[hotspot]\nwidth = 32\n", 0, 0},
        {"empty", "", 0, 0},
        {"onlyY", " Y = 12", 0, 12},
        {"lastWins", " X = 1\n X = 9\nY = 2\nY = 5\n", 9, 5},
        {"crlf", "X = 4\r\nY = 6\r\n", 4, 6},
        {"spacing", "\tX=8\n  Y   =   10\n", 8, 10},
        {"negative", "X = -2\nY = -3\n", -2, -3},
        // A line longer than 1000 characters is read in pieces: its end is a line of its own.
        {"longLine", longJunk + "\nX = 11\n" + std::string(1000, 'b') + " Y = 13\n", 11, 13},
        {"longFirst", std::string(5000, 'c') + "\nY = 1\n", 0, 1},
    };
    for (const HotSpotCase& c : cases) {
        QvTest::WriteFile(dir / (std::string(c.name) + ".hotspot"), c.text);
        int32_t x = -99, y = -99;
        EXPECT_TRUE(Cursor::readHotSpot(("hot:" + std::string(c.name) + ".hotspot").c_str(), x, y)) << c.name;
        EXPECT_EQ(x, c.x) << c.name;
        EXPECT_EQ(y, c.y) << c.name;
    }
    int32_t x = 5, y = 5;
    EXPECT_FALSE(Cursor::readHotSpot("hot:missing.hotspot", x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    FilePath::RemoveAlias("hot", "hot spots");
}

// "-hardwareCursor" on the command line, through the legacy option intake, makes a hardware cursor.
TEST(LegacyCursorOption, HardwareCursorComesFromTheCommandLine)
{
    EXPECT_FALSE(Cursor().isHardware());
    char program[] = "Quorvane2", option[] = "-hardwareCursor";
    char* arguments[] = {program, option, nullptr};
    CmdLine::Setup(2, arguments);
    EXPECT_TRUE(CmdLine::Exist("hardwareCursor"));
    EXPECT_TRUE(Cursor().isHardware());
    CmdLine::Remove("hardwareCursor");
    EXPECT_FALSE(Cursor().isHardware());
}

// ---- Under X11 (Xvfb): the system cursors load ----

// The recording table with texture names from 1 and every upload accepted.
rndTable& RecordingTable()
{
    static rndTable table;
    table = RglKit::MakeTextureTable();
    return table;
}

// The legacy data as "data", a folder of the test's own as "bin" (the cursor's copy goes there)
// and "fixture", the platform's input started, reports caught.
class X11LegacyCursor : public ::testing::Test {
protected:
    void SetUp() override
    {
        RglKit::ResetAnswers();
        Reports().clear();
        dbSilentErrors(true);
        dbOutputHandlerAdd(KeepReport);
        Core::setTable(&RecordingTable());
        ASSERT_TRUE(FilePath::AddAlias("data", "cursor data", 100,
                                       FilePathHD::Create(Windows(LEGACY_DATA_FOLDER).c_str(), SM_Read)));
        ASSERT_TRUE(FilePath::AddAlias("bin", "cursor bin", 100,
                                       FilePathHD::Create(Windows(mDir.Path()).c_str(), SM_ReadWrite)));
        ASSERT_TRUE(FilePath::AddAlias("fixture", "cursor fixture", 100,
                                       FilePathHD::Create(Windows(mDir.Path()).c_str(), SM_Read)));
        TextureRegistry::release();
        mOwnSysInput = SysInputInterface::i() == nullptr;
        if (mOwnSysInput)
            SysInputImpl::startup();
        mOwnInput = InputImpl::i() == nullptr;
        if (mOwnInput)
            InputImpl::startup();
        ASSERT_NE(SysInputInterface::i(), nullptr);
        ASSERT_NE(InputImpl::i(), nullptr);
    }
    void TearDown() override
    {
        cursorShutdown();
        TextureRegistry::release();
        if (mOwnInput)
            InputImpl::shutdown();
        if (mOwnSysInput)
            SysInputImpl::shutdown();
        FilePath::RemoveAlias("fixture", "cursor fixture");
        FilePath::RemoveAlias("bin", "cursor bin");
        FilePath::RemoveAlias("data", "cursor data");
        Core::setTable(nullptr);
        dbOutputHandlerRmv(KeepReport);
    }
    static void At(float x, float y) { InputImpl::i()->setCursorPosition(x, y); }
    // The quads drawn since the calls were last emptied.
    static size_t Quads()
    {
        size_t quads = 0;
        for (const auto& call : RglKit::CallsOf("renderPrimitive"))
            quads += !call.empty() && call[0] == double(quadPrim) ? 1 : 0;
        return quads;
    }

    QvTest::TempDir mDir;
    bool mOwnSysInput = false, mOwnInput = false;
};

TEST_F(X11LegacyCursor, StartUpLoadsThe28TypesInTableOrder)
{
    if (!OnX11())
        GTEST_SKIP() << "system cursors need the x11 driver";
    ASSERT_TRUE(cursorStartup()) << (Reports().empty() ? "" : Reports().back());
    ASSERT_NE(g_pCursor, nullptr);
    const auto& images = g_pCursor->images();
    ASSERT_EQ(images.size(), 28u);
    for (int type = 0; type < Cursor::kTypeCount; ++type) {
        const Cursor::CursorImage& image = images.at(type);
        EXPECT_NE(image.handle, nullptr) << type;
        ASSERT_NE(image.texture, nullptr) << type;
        EXPECT_EQ(image.texture->getWidth(), 32) << type;
    }
    // Types sharing a base share the registered texture; the hot spots are the files'.
    EXPECT_EQ(images.at(0).texture, images.at(12).texture);
    EXPECT_EQ(images.at(2).texture, images.at(18).texture);
    EXPECT_EQ(images.at(1).hotX, 15);
    EXPECT_EQ(images.at(1).hotY, 15);
    EXPECT_EQ(images.at(10).hotX, 2);
    EXPECT_EQ(images.at(10).hotY, 31);
    EXPECT_EQ(g_pCursor->getType(), 0);
    EXPECT_TRUE(g_pCursor->getVisible());
    EXPECT_FALSE(g_pCursor->isHardware());
    // Without a window interface the aspect is 1.
    EXPECT_FLOAT_EQ(g_pCursor->rectangle().width, 0.02f);
    EXPECT_TRUE(cursorShutdown());
    EXPECT_EQ(g_pCursor, nullptr);
}

TEST_F(X11LegacyCursor, AFileThatFailsNamesItself)
{
    if (!OnX11())
        GTEST_SKIP() << "system cursors need the x11 driver";
    Cursor cursor;
    EXPECT_FALSE(cursor.addImage("fixture:missing", 3));
    EXPECT_TRUE(Reported("fixture:missing.cur"));
    QvTest::WriteFile(mDir / "broken.cur", "not a cursor at all");
    QvTest::WriteFile(mDir / "broken.tga", "");
    EXPECT_FALSE(cursor.addImage("fixture:broken", 3));
    EXPECT_TRUE(Reported("'fixture:broken.cur' does not load"));
    // A cursor without its texture.
    QvTest::WriteFile(mDir / "notexture.cur", QvTest::ReadFile(std::string(LEGACY_DATA_FOLDER) + "/UI/Cursors/attack.cur"));
    EXPECT_FALSE(cursor.addImage("fixture:notexture", 3));
    EXPECT_TRUE(Reported("no texture 'fixture:notexture.tga'"));
    EXPECT_TRUE(cursor.images().empty());
    // Without a hot-spot file the hot spot is (0, 0).
    QvTest::WriteFile(mDir / "nohot.cur", QvTest::ReadFile(std::string(LEGACY_DATA_FOLDER) + "/UI/Cursors/attack.cur"));
    QvTest::WriteFile(mDir / "nohot.tga", QvTest::ReadFile(std::string(LEGACY_DATA_FOLDER) + "/UI/Cursors/attack.tga"));
    EXPECT_TRUE(cursor.addImage("fixture:nohot", 3));
    EXPECT_EQ(cursor.images().at(3).hotX, 0);
    EXPECT_EQ(cursor.images().at(3).hotY, 0);
}

TEST_F(X11LegacyCursor, TheSpriteSitsOnItsHotSpotAndOnlyWhileShownInside)
{
    if (!OnX11())
        GTEST_SKIP() << "system cursors need the x11 driver";
    Cursor cursor;
    ASSERT_TRUE(cursor.addImage("data:UI/Cursors/attack", 1));
    cursor.setType(1);
    RglKit::Calls().clear();
    cursor.draw(0.5f, 0.5f);
    const auto quads = RglKit::CallsOf("renderPrimitive");
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0][0], double(quadPrim));
    EXPECT_EQ(quads[0][1], 4.0);
    // Blending and texturing on, source-alpha blending, modulate, white, then all put back.
    EXPECT_FALSE(RglKit::CallsOf("ensureCaps").empty());
    EXPECT_FALSE(RglKit::CallsOf("restoreCaps").empty());
    EXPECT_EQ(RglKit::CallsOf("setTextureUnitMode").at(0).at(0), double(modulateMode));
    EXPECT_EQ(RglKit::CallsOf("setSrcBlend").at(0).at(0), double(srcalphaBlend));
    EXPECT_EQ(RglKit::CallsOf("setDestBlend").at(0).at(0), double(invsrcalphaBlend));
    EXPECT_EQ(RglKit::CallsOf("setVertexColour").size(), 2u);

    // Hidden: no quad; getMouseRectangle gives none. setVisible gives the previous value.
    EXPECT_TRUE(cursor.setVisible(false));
    EXPECT_FALSE(cursor.setVisible(false));
    RglKit::Calls().clear();
    At(0.5f, 0.5f);
    cursor.draw();
    EXPECT_EQ(Quads(), 0u);
    EXPECT_EQ(cursor.getMouseRectangle(), nullptr);
    EXPECT_FALSE(cursor.setVisible(true));
    At(0.25f, 0.75f);
    const PrimRectangle* rectangle = cursor.getMouseRectangle();
    ASSERT_NE(rectangle, nullptr);
    EXPECT_NEAR(rectangle->x, 0.25f, 0.01f);
    EXPECT_NEAR(rectangle->y, 0.75f, 0.01f);

    // Outside the window nothing draws.
    RglKit::Calls().clear();
    At(1.5f, 0.5f);
    cursor.draw();
    EXPECT_EQ(Quads(), 0u);
    At(0.5f, 0.5f);
    cursor.draw();
    EXPECT_EQ(Quads(), 1u);

    // A type without a picture draws nothing.
    cursor.setType(7);
    RglKit::Calls().clear();
    cursor.draw(0.5f, 0.5f);
    EXPECT_EQ(Quads(), 0u);
    cursor.setType(1);

    // A hardware cursor never draws the sprite.
    cursor.setHardware(true);
    RglKit::Calls().clear();
    cursor.draw();
    cursor.draw(0.5f, 0.5f);
    EXPECT_EQ(Quads(), 0u);
}

// The system pointer: a hardware cursor shows or hides it by its visibility while the cursor lies
// inside the window and leaves it alone outside; a sprite cursor hides it.
TEST_F(X11LegacyCursor, TheSystemPointerFollowsAHardwareCursorOnlyInside)
{
    if (!OnX11())
        GTEST_SKIP() << "system cursors need the x11 driver";
    const bool ownWindow = WindowInterface::i() == nullptr;
    if (ownWindow)
        WindowManageImpl::startup();
    ASSERT_NE(WindowInterface::i(), nullptr);
    const auto shown = [] { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; };
    Cursor cursor;
    ASSERT_TRUE(cursor.addImage("data:UI/Cursors/attack", 1));
    cursor.setHardware(true);
    cursor.setType(1);
    WindowInterface::i()->showMouse(true);
    At(0.5f, 0.5f);
    cursor.setVisible(false);
    EXPECT_FALSE(shown());
    cursor.setVisible(true);
    EXPECT_TRUE(shown());
    cursor.setVisible(false);
    WindowInterface::i()->showMouse(true);
    cursor.draw();
    EXPECT_FALSE(shown()) << "the frame's draw follows the visibility";
    // Outside the window the pointer stays as it is.
    At(1.5f, 0.5f);
    WindowInterface::i()->showMouse(true);
    cursor.setVisible(false);
    cursor.draw();
    EXPECT_TRUE(shown());
    WindowInterface::i()->showMouse(false);
    cursor.setVisible(true);
    cursor.draw();
    EXPECT_FALSE(shown());
    // A sprite cursor inside hides the pointer.
    cursor.setHardware(false);
    At(0.5f, 0.5f);
    WindowInterface::i()->showMouse(true);
    cursor.draw();
    EXPECT_FALSE(shown());
    WindowInterface::i()->showMouse(true);
    if (ownWindow)
        WindowManageImpl::shutdown();
}

// Three sprite cursors on the drawing kit's window: the arrow with its hot spot at its tip, the
// cross-hair centred on its own and the flag standing on its staff's foot, each over a marked
// point.
class X11LegacyCursorDraw : public X11LegacyCursor {
protected:
    void SetUp() override
    {
        X11LegacyCursor::SetUp();
        if (!OnX11())
            return;
        const std::string failed = mWindow.open(mGl, kFrameWidth, kFrameHeight);
        ASSERT_EQ(failed, "");
        Core::setTable(&mGl);
    }
    void TearDown() override
    {
        cursorShutdown();
        TextureRegistry::release();
        if (mWindow.attached()) {
            mWindow.finish();
            EXPECT_EQ(mWindow.error(), 0u) << "an OpenGL error was left";
        }
        Core::setTable(&RecordingTable());
        mWindow.close();
        InputProbe::DestroyAllWindows();
        X11LegacyCursor::TearDown();
    }
    rndTable mGl{};
    RglKit::Window mWindow;
};

TEST_F(X11LegacyCursorDraw, ThreeSpriteCursorsOnTheirHotSpots)
{
    if (!OnX11())
        GTEST_SKIP() << "system cursors need the x11 driver";
    Cursor cursor;
    ASSERT_TRUE(cursor.addImage("data:UI/Cursors/normal", 0));
    ASSERT_TRUE(cursor.addImage("data:UI/Cursors/attack", 1));
    ASSERT_TRUE(cursor.addImage("data:UI/Cursors/Waypoint", 10));
    RglKit::BeginPixels(mGl, kFrameWidth, kFrameHeight, vector4(0.1f, 0.12f, 0.2f, 1.0f));
    mGl.setMatrixMode(projectionMatrix);
    mGl.setIdentity();
    mGl.multOrthographic2D(0.0f, 1.0f, 0.0f, 1.0f);
    mGl.setMatrixMode(modelviewMatrix);
    mGl.setIdentity();
    const float points[3][2] = {{0.2f, 0.7f}, {0.5f, 0.5f}, {0.8f, 0.3f}};
    const int types[3] = {0, 1, 10};
    for (int i = 0; i < 3; ++i) {
        cursor.setType(types[i]);
        cursor.draw(points[i][0], points[i][1]);
    }
    mWindow.finish();
    ASSERT_EQ(mWindow.error(), 0u);
    const std::vector<uint8_t> frame = mWindow.readFrame();

    // Each sprite's opaque pixels lie in its rectangle (0.02 wide, 0.04 high at aspect 1) placed
    // by its hot spot: the arrow right of and below its point, the cross-hair around it, the flag
    // above it.
    const float w = 0.02f * kFrameWidth, h = 0.04f * kFrameHeight;
    const float hot[3][2] = {{0, 0}, {15, 15}, {2, 31}};
    for (int i = 0; i < 3; ++i) {
        const float left = points[i][0] * kFrameWidth - hot[i][0] / 32.0f * w;
        const float top = points[i][1] * kFrameHeight + hot[i][1] / 32.0f * h;
        int lit = 0;
        for (int y = int(top - h) - 3; y <= int(top) + 3; ++y)
            for (int x = int(left) - 3; x <= int(left + w) + 3; ++x) {
                const uint8_t* p = &frame[(size_t(y) * kFrameWidth + size_t(x)) * 4];
                const bool background = p[0] < 40 && p[1] < 45 && p[2] > 40 && p[2] < 65;
                if (background)
                    continue;
                ++lit;
                EXPECT_TRUE(x >= int(left) - 1 && x <= int(left + w) + 1 && y >= int(top - h) - 1 &&
                            y <= int(top) + 1)
                    << "sprite " << i << " lit at " << x << ", " << y;
            }
        EXPECT_GT(lit, 3) << "sprite " << i;
    }
    EXPECT_EQ(RglKit::CompareWithReference(frame, kFrameWidth, kFrameHeight, CURSOR_REFERENCES,
                                           "legacy_cursor_sprites"),
              "");
}

}  // namespace LegacyCursorTests
