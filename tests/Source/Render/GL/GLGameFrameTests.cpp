// The game's frame on the engine's own window: frames drawn through the region tree's draw pass
// between the game renderer's frame hooks (cleared, the regions' drawing, the cursor over it),
// screenshots compared with what the frame buffer holds of the same scene, and a recording of a
// moving quad through the task scheduler at a fixed step, frame by frame against references made
// by this suite (QV_UPDATE_REFERENCES=1).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/Cursor.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/ScreenShot.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/movieRecorder.h"
#include "Source/Engine/region.h"
#include "Source/Engine/renderer.h"
#include "Source/Platform/CoreInput.h"
#include "Source/Render/GL/gfxContext.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"
#include "tests/Source/Render/GL/GLFrameKit.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/ScreenShotLibrary.h"
#include "tests/Support/TestSupport.h"

namespace {

using QvTest::GLErrorCheck;
using QvTest::GLWindow;

// Puts the cursor at a pixel of the window through core input and caches it for the frame.
void CursorAt(int x, int y)
{
    CoreInput* input = CoreInput::i();
    ASSERT_NE(input, nullptr);
    LRESULT result = 0;
    int ids[] = {0, 100, 101, 102, 103, -1};
    const LPARAM point = LPARAM(uint32_t(uint16_t(int16_t(x))) | (uint32_t(uint16_t(int16_t(y))) << 16));
    void* values[] = {&result, nullptr, reinterpret_cast<void*>(uintptr_t(0x200)), nullptr,
                      reinterpret_cast<void*>(point)};
    input->DeviceProcCall(-1, "w32Msg", ids, values);
    input->Update(true);
    Cursor::cacheFramePos();
}

// A region drawing a solid block: its pixel rectangle, colour in `userData`.
struct Block {
    int x, y, w, h;
    vector4 colour;
};
void DrawBlock(region* r)
{
    const Block& b = *static_cast<const Block*>(r->userData);
    // The frame's own clear colour stays for the next frame.
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glEnable(GL_SCISSOR_TEST);
    glScissor(b.x, b.y, b.w, b.h);
    glClearColor(b.colour.x, b.colour.y, b.colour.z, b.colour.w);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
}

std::vector<std::string> gOrder;
void EndA() { gOrder.push_back("A"); }
void EndB() { gOrder.push_back("B"); }

class GLGameFrame : public FrameKit::ShaderFixture {
protected:
    void SetUp() override
    {
        FrameKit::ShaderFixture::SetUp();
        DevConfig("#def CFG_Anti_Alias 0\n#def CFG_UI_FX 0\n#def CFG_Flip 0\n#defprog CFG_Flip\n");
        if (CoreInput::i() == nullptr) {
            CoreInput::startup();
            m_startedInput = true;
        }
        regStartup();
        regSetPredrawFunction(startRenderFrame);
        regSetPostdrawFunction(endRenderFrame);
    }
    void TearDown() override
    {
        regSetPredrawFunction(nullptr);
        regSetPostdrawFunction(nullptr);
        regShutdown();
        if (m_startedInput)
            CoreInput::shutdown();
        FrameKit::ShaderFixture::TearDown();
    }
    // One pass of the region tree: the walk, then the frame.
    static void Pass()
    {
        regUpdate(0.0f);
        regFunctionsDraw();
    }
    bool m_startedInput = false;
};

// The window attached; a frame through the hooks comes out cleared to the colour asked for, the
// regions' drawing over it and the cursor over everything, in the corner the cursor points at.
TEST_F(GLGameFrame, AFrameIsClearedDrawnAndCarriesTheCursor)
{
    GLWindow window(128, 96);
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    Block block{8, 8, 16, 16, vector4(0.0f, 1.0f, 0.0f, 1.0f)};
    region* r = regChildAlloc(nullptr, &block, 0.0f, 0.0f, 1.0f, 1.0f, 0, 0, "Block", false);
    regDrawFunctionSet(r, DrawBlock);
    GFX_displaySetClearColor(vector4(0.2f, 0.4f, 0.6f, 1.0f));
    CursorAt(64, 47);  // the middle: (0.5, 0.5)
    Pass();  // nothing queued before the first draw pass
    Pass();
    const std::vector<uint8_t> frame = window.ReadPixels();
    const uint8_t* corner = FrameKit::Pixel(frame, 128, 120, 90);
    EXPECT_NEAR(corner[0], 51, 1);
    EXPECT_NEAR(corner[1], 102, 1);
    EXPECT_NEAR(corner[2], 153, 1);
    const uint8_t* green = FrameKit::Pixel(frame, 128, 12, 12);
    EXPECT_EQ(green[0], 0);
    EXPECT_EQ(green[1], 255);
    // The cursor's tip at the middle, reaching right and down.
    const uint8_t* cursor = FrameKit::Pixel(frame, 128, 66, 42);
    EXPECT_GT(cursor[0], 200);
    EXPECT_GT(cursor[2], 200);
    EXPECT_EQ(QvTest::CompareWithReference(frame, 128, 96, FrameKit::Reference("game_frame_cursor.png"), 8, 255), "");
}

// End-frame callbacks run after each frame in the order registered; registering one again moves
// it last, and it still runs once.
TEST_F(GLGameFrame, EndFrameCallbacksRunOnceInOrder)
{
    GLWindow window(64, 48);
    ASSERT_TRUE(window.ok());
    gOrder.clear();
    gameRendererRegisterEndFrameCB(EndA);
    gameRendererRegisterEndFrameCB(EndB);
    gameRendererRegisterEndFrameCB(EndA);
    Pass();
    EXPECT_EQ(gOrder, (std::vector<std::string>{"B", "A"}));
    gameRendererUnregisterEndFrameCB(EndA);
    gameRendererUnregisterEndFrameCB(EndA);
    Pass();
    EXPECT_EQ(gOrder, (std::vector<std::string>{"B", "A", "B"}));
    gameRendererUnregisterEndFrameCB(EndB);
}


uint64_t gFreeBytes = 0;
uint64_t FakeFree(const char*) { return gFreeBytes; }

// The scene of a capture drawn once more the same way and read back (RGB, bottom row first).
std::vector<uint8_t> SameScene(int width, int height)
{
    GFX_displayStartFrame(0.0f, 0.0f);
    GFX_displayClearTargets(7);
    GFX_displayEndFrame();
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    GFX_displayGetPixels(displayRect{0, 0, uint32_t(width), uint32_t(height)}, PIXEL_RGB, rgb.data());
    return rgb;
}

// The TGA's pixels (B, G, R, 0; bottom row first) as RGB; its size from the header.
std::vector<uint8_t> TgaAsRgb(const std::string& bytes, int& width, int& height)
{
    width = height = 0;
    if (bytes.size() < 18)
        return {};
    width = uint8_t(bytes[12]) | (uint8_t(bytes[13]) << 8);
    height = uint8_t(bytes[14]) | (uint8_t(bytes[15]) << 8);
    std::vector<uint8_t> rgb;
    for (size_t i = 18; i + 3 < bytes.size(); i += 4) {
        rgb.push_back(uint8_t(bytes[i + 2]));
        rgb.push_back(uint8_t(bytes[i + 1]));
        rgb.push_back(uint8_t(bytes[i + 0]));
        EXPECT_EQ(bytes[i + 3], 0) << "the fourth byte";
    }
    return rgb;
}

// A capture draws the main screen again, and the interface covers its first frames after it is
// made (a game shows them black while it settles): these captures are of the scene, so the
// interface has its first frames behind it.
void InterfacePastItsFirstFrames()
{
    const uint32_t past = MainUIImpl::i()->m_fadeStartFrame + 4;
    if (MainUIImpl::s_renderedFrames < past)
        MainUIImpl::s_renderedFrames = past;
}

// The script function "screenshot": a TGA of exactly what the frame buffer holds of the same
// scene (18-byte header, 32 bits, bottom up, B, G, R, 0), numbered after the largest of its kind;
// "bw" only the grey "_bw" file; "both" both with one number; a poster factor of 2 twice the
// size; a JPEG within JPEG's tolerance. Without room for 8 bytes a pixel nothing is written.
TEST_F(GLGameFrame, TheScriptsScreenshotIsTheSceneTheFrameBufferHolds)
{
    QvTest::TempDir shots;
    QvTest::AliasFolder alias("screen", shots.Path());
    QvTest::WriteFile(shots / "ss00007.tga", "older");
    QvTest::WriteFile(shots / "ss00012.tga", "older");
    QvTest::WriteFile(shots / "ss00020.jpg", "another kind");
    GLWindow window(96, 64);
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    CameraCommand camera;
    g_pCameraCommand = &camera;
    SimHooks::session().screenshotFreeBytes = FakeFree;
    gFreeBytes = 8ull * 96 * 64;
    LuaConfig state("");
    QvTest::ScreenShotLibrary library;
    ASSERT_TRUE(library.Register(state));
    GFX_displaySetClearColor(vector4(0.8f, 0.5f, 0.1f, 1.0f));
    InterfacePastItsFirstFrames();

    ASSERT_TRUE(state.RunString("ssTGA() ssSetMode('colour') screenshot()", false));
    const std::vector<uint8_t> scene = SameScene(96, 64);
    int w = 0, h = 0;
    EXPECT_EQ(QvTest::ReadFile(shots / "ss00013.tga").substr(0, 18),
              std::string("\0\0\2\0\0\0\0\0\0\0\0\0\x60\0\x40\0\x20\0", 18));
    EXPECT_EQ(TgaAsRgb(QvTest::ReadFile(shots / "ss00013.tga"), w, h), scene);

    ASSERT_TRUE(state.RunString("ssSetMode('bw') screenshot()", false));
    EXPECT_FALSE(QvTest::Exists(shots / "ss00014.tga"));
    std::vector<uint8_t> grey = scene;
    screenshotToGrey(grey.data(), grey.size() / 3);
    EXPECT_EQ(TgaAsRgb(QvTest::ReadFile(shots / "ss00014_bw.tga"), w, h), grey);
    EXPECT_EQ(int(grey[0]), int(0.3 * scene[0] + 0.59 * scene[1] + 0.11 * scene[2]));

    ASSERT_TRUE(state.RunString("ssSetMode('both') screenshot()", false));
    EXPECT_TRUE(QvTest::Exists(shots / "ss00015.tga"));
    EXPECT_TRUE(QvTest::Exists(shots / "ss00015_bw.tga"));

    ASSERT_TRUE(state.RunString("ssSetMode('colour') ssSetPosterRes(2) screenshot() ssSetPosterRes(1)", false));
    const std::vector<uint8_t> poster = TgaAsRgb(QvTest::ReadFile(shots / "ss00016.tga"), w, h);
    EXPECT_EQ(w, 192);
    EXPECT_EQ(h, 128);
    ASSERT_EQ(poster.size(), size_t(192) * 128 * 3);
    EXPECT_EQ(std::vector<uint8_t>(poster.begin(), poster.begin() + 3), std::vector<uint8_t>(scene.begin(), scene.begin() + 3));

    gFreeBytes = 8ull * 96 * 64 - 1;
    ASSERT_TRUE(state.RunString("screenshot()", false));
    EXPECT_FALSE(QvTest::Exists(shots / "ss00017.tga")) << "no room";
    gFreeBytes = 8ull * 96 * 64;

    ASSERT_TRUE(state.RunString("ssJPG() screenshot()", false));
    const std::vector<uint8_t> jpeg = QvTest::DecodeJpeg(shots / "ss00021.jpg", w, h);
    std::vector<uint8_t> rgba;
    for (size_t i = 0; i < scene.size(); i += 3)
        rgba.insert(rgba.end(), {scene[i], scene[i + 1], scene[i + 2], 255});
    EXPECT_EQ(QvTest::CompareJpegWithFrame(jpeg, w, h, rgba, 96, 64), "");

    library.DeRegister(state);
    SimHooks::session().screenshotFreeBytes = nullptr;
    g_pCameraCommand = nullptr;
}

// A "screen:" folder that cannot be written: nothing is written, the trace says so, nothing
// breaks; without the camera command nothing is written either.
TEST_F(GLGameFrame, AnUnwritableScreenFolderWritesNothing)
{
    QvTest::TempDir shots;
    const std::string source = "hd " + QvTest::AliasFolder::Windows(shots.Path());
    ASSERT_TRUE(FilePath::AddAlias("screen", source.c_str(), 100,
                                   FilePathHD::Create(QvTest::AliasFolder::Windows(shots.Path()).c_str(), SM_Read),
                                   false));
    GLWindow window(64, 48);
    ASSERT_TRUE(window.ok());
    CameraCommand camera;
    for (bool withCamera : {true, false}) {
        g_pCameraCommand = withCamera ? &camera : nullptr;
        for (bool jpeg : {true, false}) {
            ScreenShot::setCompression(jpeg);
            ScreenShot::Capture();
        }
    }
    g_pCameraCommand = nullptr;
    ScreenShot::setCompression(true);
    EXPECT_FALSE(QvTest::Exists(shots / "ss00000.jpg"));
    EXPECT_FALSE(QvTest::Exists(shots / "ss00000.tga"));
    bool traced = false;
    for (const std::string& line : RenderKit::Traces())
        traced = traced || line.find("ScreenShot: no writable \"screen:\" folder") != std::string::npos;
    EXPECT_TRUE(traced);
    FilePath::RemoveAlias("screen", source.c_str());
}

// A recording of ten frames of a quad moving right, through the task scheduler with the region
// tree's tasks: the clock advances exactly 1/10 s a frame, every frame is written as the next TGA
// and matches its reference; stopping gives the scheduler back its real time.
TEST_F(GLGameFrame, ATenFrameRecordingOfAMovingQuad)
{
    QvTest::TempDir shots;
    QvTest::AliasFolder alias("screen", shots.Path());
    QvTest::MakeFolders(shots / "take");
    GLWindow window(64, 48);
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    ASSERT_TRUE(taskStartup());
    ASSERT_TRUE(regTasksStart());
    Block block{0, 16, 12, 12, vector4(1.0f, 0.5f, 0.0f, 1.0f)};
    region* r = regChildAlloc(nullptr, &block, 0.0f, 0.0f, 1.0f, 1.0f, 0, 0, "Quad", false);
    regDrawFunctionSet(r, DrawBlock);
    GFX_displaySetClearColor(vector4(0.0f, 0.0f, 0.25f, 1.0f));
    CursorAt(-20, -20);  // off the window: no cursor in the pictures
    taskDispatch();  // the first draw pass queues nothing yet
    MovieRecorder* recorder = MovieRecorder::instance();
    movieFileType(1);
    ASSERT_TRUE(recorder->start("take", 10.0f));
    for (int frame = 0; frame < 10; ++frame) {
        block.x = 4 * frame;
        const float before = taskTotalTimeElapsed();
        taskDispatch();
        EXPECT_EQ(taskDeltaTimeElapsed(), 0.1f) << frame;
        EXPECT_EQ(taskTotalTimeElapsed(), before + 0.1f) << frame;
    }
    EXPECT_TRUE(recorder->stop());
    taskDispatch();
    EXPECT_FALSE(QvTest::Exists(shots / "take/frame00010.tga")) << "stopped";
    for (int frame = 0; frame < 10; ++frame) {
        SCOPED_TRACE(frame);
        char name[32];
        std::snprintf(name, sizeof(name), "take/frame%05d.tga", frame);
        const std::string bytes = QvTest::ReadFile(shots / name);
        ASSERT_EQ(bytes.size(), 18u + 64u * 48u * 4u);
        std::vector<uint8_t> rgba;
        for (size_t i = 18; i < bytes.size(); i += 4)
            rgba.insert(rgba.end(), {uint8_t(bytes[i + 2]), uint8_t(bytes[i + 1]), uint8_t(bytes[i]), 255});
        std::snprintf(name, sizeof(name), "game_recording_%d.png", frame);
        EXPECT_EQ(QvTest::CompareWithReference(rgba, 64, 48, FrameKit::Reference(name), 8, 255), "");
    }
    MovieRecorder::destroy();
    movieFileType(0);
    regTasksStop();
    taskShutdown();
}

}  // namespace

namespace {

// A frame file that cannot be made (a folder stands in its place) is skipped and its number is
// used for the next frame.
TEST_F(GLGameFrame, AnUnopenableFrameKeepsItsNumber)
{
    QvTest::TempDir shots;
    QvTest::AliasFolder alias("screen", shots.Path());
    GLWindow window(32, 24);
    ASSERT_TRUE(window.ok());
    for (int type : {1, 0}) {
        SCOPED_TRACE(type);
        const std::string folder = type == 1 ? "later_tga" : "later_jpg";
        MovieRecorder* recorder = MovieRecorder::instance();
        movieFileType(uint32_t(type));
        const std::string first = folder + (type == 1 ? "/frame00000.tga" : "/frame00000.jpg");
        QvTest::MakeFolders(shots / folder);
        ASSERT_TRUE(recorder->start(folder.c_str(), 30.0f));
        QvTest::MakeFolders(shots / first);
        Pass();
        Pass();
        EXPECT_EQ(recorder->nextFrame(), 0);
        ASSERT_EQ(rmdir((shots / first).c_str()), 0);
        Pass();
        EXPECT_EQ(recorder->nextFrame(), 1);
        EXPECT_TRUE(QvTest::Exists(shots / first));
        recorder->stop();
        MovieRecorder::destroy();
    }
    movieFileType(0);
}

}  // namespace
