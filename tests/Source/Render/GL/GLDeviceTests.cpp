// The rendering core on a real device: the engine's game window with a 3.3 core context attached
// (SDL's offscreen driver on llvmpipe; the X11* cases under SDL's x11 driver), frames, clearing and
// reading back, viewports and scissors queried back from GL, the manifests read at each attach,
// and the frame-rate report.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <SDL.h>
#include <cstdio>

#include "Source/Engine/movieRecorder.h"
#include "Source/Engine/renderer.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/PlatImpl.h"
#include "VRK3/Private/Emu/Win/VRK.MessageBox.h"
#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxContext.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxEnv.h"
#include "Source/Render/GL/gfxIdent.h"
#include "tests/Source/Render/GL/RenderScriptKit.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/GL/GLKit.h"

namespace {

using QvTest::GLCallCounter;
using QvTest::GLErrorCheck;
using QvTest::GLWindow;

std::string Reference(const char* name) { return std::string(QV_TEST_SOURCE_DIR) + "/references/" + name; }

GLint Integer(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

displayRect QueriedRect(GLenum name)
{
    GLint r[4] = {};
    glGetIntegerv(name, r);
    return displayRect{r[0], r[1], static_cast<uint32_t>(r[2]), static_cast<uint32_t>(r[3])};
}

class GLDevice : public RenderKit::ScriptFixture {
protected:
    void SetUp() override
    {
        RenderKit::ScriptFixture::SetUp();
        Write("dev_config.manifest", "#def CFG_Bloom_FX 1\n#defuser CFG_Bloom_FX\n"
                                     "#if str renderer llvmpipe\n#def soft 1\n#fi\n");
        Write("shaders/master.manifest", "global vec4 timeTable 0 0 0 0\nload surface hull\n");
    }
};

TEST_F(GLDevice, AttachMakesACoreContextAndReadsTheManifestsOncePerAttach)
{
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    EXPECT_TRUE(errors.delivering()) << "the driver's debug output reaches the check";
    EXPECT_FALSE(GFX_glCreate()) << "the attach made the device already";

    // A 3.3 (or later) core, forward-compatible context.
    EXPECT_GE(Integer(GL_MAJOR_VERSION) * 10 + Integer(GL_MINOR_VERSION), 33);
    EXPECT_NE(Integer(GL_CONTEXT_PROFILE_MASK) & GL_CONTEXT_CORE_PROFILE_BIT, 0);
    EXPECT_NE(Integer(GL_CONTEXT_FLAGS) & GL_CONTEXT_FLAG_FORWARD_COMPATIBLE_BIT, 0);

    const char* renderer = GFX_glGetStr(GFX_identGenStr("renderer", true));
    ASSERT_NE(renderer, nullptr);
    EXPECT_NE(GFX_glGetStr(GFX_identGenStr("VENDOR", true)), nullptr);
    EXPECT_NE(GFX_glGetStr(GFX_identGenStr("version", true)), nullptr);
    EXPECT_EQ(GFX_glGetStr(GFX_identGenStr("extensions", true)), nullptr);
    EXPECT_EQ(RenderKit::TracesContaining("GL Info: "), 1);
    EXPECT_EQ(RenderKit::TracesContaining("GL Vendor: "), 1);
    EXPECT_EQ(RenderKit::TracesContaining("GL Renderer: "), 1);
    EXPECT_EQ(RenderKit::TracesContaining("GL Part ID: "), 1);
    EXPECT_EQ(HELP_Defs().findSpoolVal(GFX_identGenStr("part_id", true)), GFX_glGetPartNumber());
    if (std::string(renderer).find("llvmpipe") != std::string::npos) {
        EXPECT_EQ(RenderKit::TracesContaining("GL Part ID: 256"), 1) << renderer;
        EXPECT_EQ(HELP_Defs().findSpoolVal(GFX_identGenStr("soft", true)), 1) << "the manifest tested the renderer";
    }

    // Both manifests were read: the base definition, the global value, the surface load.
    EXPECT_EQ(GFX_envGetEntryStatic(GFX_identGenStr("CFG_Bloom_FX", true)), 1);
    ASSERT_EQ(gG3WS.globals.size(), 1u);
    const uint32_t hull = GFX_identGenStr("hull", true);
    const identPayload* loaded = gG3WS.surfaces.Find(hull);
    EXPECT_NE(loaded, nullptr);

    // Attached already: 0, and nothing is read again.
    EXPECT_EQ(GFX_windowAttach(gameRendererGetWindow(), nullptr, 7, nullptr), 0);
    EXPECT_EQ(gG3WS.globals.size(), 1u);
    EXPECT_EQ(gG3WS.surfaces.Find(hull), loaded) << "not loaded again";

    // Detached, a failing attach leaves nothing behind; attaching again reads everything again.
    errors.Take();
    EXPECT_EQ(GFX_windowDetach(), 1);
    EXPECT_EQ(GFX_windowDetach(), 0);
    EXPECT_TRUE(gG3WS.globals.empty());
    EXPECT_EQ(gG3WS.surfaces.Find(hull), nullptr) << "the surfaces go with the workspace";
    EXPECT_EQ(GFX_glGetStr(GFX_identGenStr("renderer", true)), nullptr);
    EXPECT_EQ(GFX_windowAttach(nullptr, nullptr, 7, nullptr), -1) << "no window to draw in";
    EXPECT_FALSE(GFX_windowAttached());
    EXPECT_EQ(GFX_windowAttach(gameRendererGetWindow(), nullptr, 7, nullptr), 1);
    EXPECT_EQ(gG3WS.globals.size(), 1u);
    EXPECT_NE(gG3WS.surfaces.Find(hull), nullptr) << "loaded again";
}

TEST_F(GLDevice, FramesPresentTheBackBufferWhenTheNextOneStarts)
{
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    // A frame shown on demand is not presented again by the next start.
    GFX_displayShowFrame();
    const uint32_t shown = GFX_displayFramesPresented();
    GFX_displayStartFrame(1.0f, 0.0f);
    EXPECT_EQ(GFX_displayFramesPresented(), shown);
    EXPECT_EQ(GFX_getDisplayTimer(), 1.0f);
    GFX_displayEndFrame();
    // An ended frame is presented when the next starts, once.
    GFX_displayStartFrame(0.0f, 0.0f);
    EXPECT_EQ(GFX_displayFramesPresented(), shown + 1);
    EXPECT_EQ(GFX_getDisplayTimer(), 1.0f) << "a time stamp of 0 is not stored";
    GFX_displayEndFrame();
    Mac_GFX_suppressBufferSwap(true);
    GFX_displayStartFrame(2.0f, 0.0f);
    EXPECT_EQ(GFX_displayFramesPresented(), shown + 1) << "suppressed";
    GFX_displayEndFrame();
    Mac_GFX_suppressBufferSwap(false);
    GFX_displayStartFrame(3.0f, 0.0f);
    EXPECT_EQ(GFX_displayFramesPresented(), shown + 2);
    GFX_displayEndFrame();
}

TEST_F(GLDevice, TheFrameRateReportWritesASecondALine)
{
    CmdLine::Add("genFPSReport", "3");
    {
        GLWindow window;
        ASSERT_TRUE(window.ok());
        // Three seconds of frames of a quarter of a second.
        for (int frame = 0; frame < 12; ++frame) {
            GFX_displayStartFrame(static_cast<float>(frame) * 0.25f, 0.25f);
            GFX_displayEndFrame();
        }
        EXPECT_EQ(QvTest::ReadFile(Path("glReport.log")), "4.000000,\n4.000000,\n4.000000,\n");
    }
    CmdLine::Remove("genFPSReport");
}

TEST_F(GLDevice, ClearedFramesViewportsAndScissorsReadBack)
{
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    // The attach read the window's viewport into the device rectangle.
    int width = 0, height = 0;
    GFX_displayGetDeviceDims(width, height);
    EXPECT_EQ(width, window.width());
    EXPECT_EQ(height, window.height());

    GFX_displaySetClearColor(vector4(0.2f, 0.4f, 0.6f, 1.0f));
    GFX_displayClearTargets(7);
    std::vector<uint8_t> pixels = window.ReadPixels();
    const uint8_t expected[4] = {51, 102, 153, 255};
    int exact = 0;
    for (size_t p = 0; p < pixels.size() / 4; ++p)
        exact += std::equal(expected, expected + 4, pixels.begin() + 4 * p) ? 1 : 0;
    EXPECT_EQ(exact, window.width() * window.height()) << "every pixel the clear colour, exactly";
    uint8_t rgb[3 * 4] = {};
    GFX_displayGetPixels(displayRect{10, 10, 2, 2}, PIXEL_RGB, rgb);
    EXPECT_EQ(rgb[9], 51);
    EXPECT_EQ(rgb[11], 153);

    // The viewport and scissor caches: what reaches GL, and GL's own view of it.
    GLCallCounter calls;
    const displayRect a{0, 0, 128, 96}, b{64, 48, 128, 96};
    GFX_displaySetViewport(a);
    GFX_displaySetViewport(a);
    EXPECT_EQ(calls.count("Viewport"), 1);
    EXPECT_EQ(QueriedRect(GL_VIEWPORT), a);
    GFX_displaySetScissor(b);
    GFX_displaySetScissor(b);
    EXPECT_EQ(calls.count("Scissor"), 1);
    EXPECT_EQ(QueriedRect(GL_SCISSOR_BOX), b);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));

    // Sub-views and outputs set the GL viewport too; an invalid output the whole device.
    gG3WS.subviews.lastLayout[0] = -1;
    gG3WS.subviews.setupViews(width, height, 0, 3);
    GFX_subviewsApplyMask(SUBVIEW_Facet);
    GFX_subviewsSetCurrent(1, false);
    EXPECT_EQ(QueriedRect(GL_VIEWPORT), (displayRect{85, 0, 85, static_cast<uint32_t>(height)}));
    GFX_outputsSetCurrent(5, true);
    EXPECT_EQ(QueriedRect(GL_VIEWPORT), (displayRect{0, 0, static_cast<uint32_t>(width), static_cast<uint32_t>(height)}));

    // Scissored clears make a picture to compare with its reference.
    GFX_displaySetClearColor(vector4(0.0f, 0.0f, 0.0f, 1.0f));
    GFX_displayClearScissor();
    GFX_displayClearTargets(1);
    const struct {
        displayRect rect;
        vector4 colour;
    } boxes[] = {{{16, 16, 96, 64}, vector4(1.0f, 0.0f, 0.0f, 1.0f)},
                 {{64, 48, 128, 96}, vector4(0.0f, 1.0f, 0.0f, 1.0f)},
                 {{200, 8, 40, 176}, vector4(0.25f, 0.5f, 1.0f, 1.0f)}};
    for (const auto& box : boxes) {
        GFX_displaySetScissor(box.rect);
        GFX_displaySetClearColor(box.colour);
        GFX_displayClearTargets(1);
    }
    GFX_displayClearScissor();
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    const std::string difference =
        QvTest::CompareWithReference(window.ReadPixels(), window.width(), window.height(), Reference("scissored_clears.png"));
    EXPECT_TRUE(difference.empty()) << difference;
}

std::vector<std::string> gBoxes;
int RecordBox(const SDL_MessageBoxData* data, int* buttonId)
{
    gBoxes.emplace_back(data->message != nullptr ? data->message : "");
    *buttonId = data->numbuttons > 0 ? data->buttons[0].buttonid : 0;
    return 0;
}

TEST_F(GLDevice, AFailedAttachAlertsOnlyWhenErrorsAreNotSilenced)
{
    // No game window: the attach fails. With "silentErrors" no message box opens.
    gPlatSpawn();
    const auto previous = VRK::Internal::SetShowMessageBoxForTests(RecordBox);
    gBoxes.clear();
    CmdLine::Add("silentErrors", "");
    EXPECT_FALSE(gameRendererAttachToWindow());
    CmdLine::Remove("silentErrors");
    EXPECT_TRUE(gBoxes.empty());
    EXPECT_FALSE(GFX_windowAttached());
    EXPECT_FALSE(gameRendererAttachToWindow());
    EXPECT_EQ(gBoxes.size(), 1u) << "the \"Unsupported_GL\" alert";
    EXPECT_FALSE(gameRendererDetachFromWindow()) << "nothing was attached";
    VRK::Internal::SetShowMessageBoxForTests(previous);
    gPlatDestroy();
}

// Under SDL's x11 driver (Xvfb): the same window, context and frames through GLX.
class X11GLDevice : public GLDevice {
protected:
    void SetUp() override
    {
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver == nullptr || std::string(driver) != "x11")
            GTEST_SKIP() << "needs the x11 video driver";
        GLDevice::SetUp();
    }
};

TEST_F(X11GLDevice, AttachClearPresentAndReadBack)
{
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    EXPECT_NE(Integer(GL_CONTEXT_PROFILE_MASK) & GL_CONTEXT_CORE_PROFILE_BIT, 0);
    EXPECT_EQ(RenderKit::TracesContaining("GL Part ID: "), 1);
    const uint32_t presented = GFX_displayFramesPresented();
    for (int frame = 0; frame < 3; ++frame) {
        GFX_displayStartFrame(static_cast<float>(frame), 0.016f);
        GFX_displaySetClearColor(vector4(0.0f, 0.5f, 1.0f, 1.0f));
        GFX_displayClearTargets(7);
        GFX_displayEndFrame();
    }
    EXPECT_GE(GFX_displayFramesPresented(), presented + 2);
    const std::vector<uint8_t> pixels = window.ReadPixels();
    EXPECT_EQ(pixels[0], 0);
    EXPECT_EQ(pixels[1], 128);
    EXPECT_EQ(pixels[2], 255);
    EXPECT_EQ(pixels[3], 255);
}

// The alias "screen" on a test's folder while it lives.
class ScreenAlias : public QvTest::AliasFolder {
public:
    explicit ScreenAlias(const QvTest::TempDir& folder) : QvTest::AliasFolder("screen", folder.Path()) {}
};

}  // namespace

namespace {

// One finished frame of a grey ground and one coloured block, read back (RGBA, bottom first).
std::vector<uint8_t> BlockFrame(const GLWindow& window, int x, float r, float g, float b)
{
    GFX_displayStartFrame(0.0f, 0.0f);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.3f, 0.3f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, 32, 64, 64);
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    const std::vector<uint8_t> frame = window.ReadPixels();
    endRenderFrame();
    return frame;
}

}  // namespace

// The movie recorder: a picture of each finished frame, numbered after the folder's last one,
// as a JPEG (within JPEG's tolerance of the frame) or a TGA (the frame's pixels exactly, rows
// bottom first); with over-expose the brightest values of the frames so far; nothing after stop.
TEST_F(GLDevice, TheMovieRecorderWritesEachFinishedFrame)
{
    QvTest::TempDir shots;
    ScreenAlias alias(shots);
    QvTest::MakeFolders(shots / "take");
    QvTest::WriteFile(shots / "take/frame00007.jpg", "an older frame");
    {
        GLWindow window;
        ASSERT_TRUE(window.ok());
        GLErrorCheck errors;
        MovieRecorder* recorder = MovieRecorder::instance();
        EXPECT_FALSE(recorder->start("take", 0.0f)) << "rate 0";
        ASSERT_TRUE(recorder->start("take", 30.0f));
        EXPECT_FALSE(recorder->start("take", 30.0f)) << "already recording";
        EXPECT_EQ(recorder->nextFrame(), 8);
        const std::vector<uint8_t> first = BlockFrame(window, 16, 0.9f, 0.2f, 0.1f);
        int width = 0, height = 0;
        const std::vector<uint8_t> shot = QvTest::DecodeJpeg(shots / "take/frame00008.jpg", width, height);
        EXPECT_EQ(QvTest::CompareJpegWithFrame(shot, width, height, first, window.width(), window.height()), "");
        recorder->stop();

        // TGA with over-expose: the red block of the first frame and the blue of the second.
        recorder->setFileType(1);
        recorder->setOverExpose(true);
        ASSERT_TRUE(recorder->start("take", 30.0f));
        EXPECT_EQ(recorder->nextFrame(), 0) << "TGA frames are numbered apart";
        const std::vector<uint8_t> red = BlockFrame(window, 16, 1.0f, 0.0f, 0.0f);
        const std::vector<uint8_t> blue = BlockFrame(window, 128, 0.0f, 0.0f, 1.0f);
        recorder->stop();
        recorder->setOverExpose(false);
        for (const auto& [name, frame] : {std::pair{"take/frame00000.tga", &red}, std::pair{"take/frame00001.tga", &blue}}) {
            const std::string bytes = QvTest::ReadFile(shots / name);
            ASSERT_EQ(bytes.size(), 18u + size_t(window.width()) * size_t(window.height()) * 4) << name;
            const auto at = [&](int x, int y, int c) {
                return uint8_t(bytes[18 + (size_t(y) * size_t(window.width()) + size_t(x)) * 4 + size_t(c)]);
            };
            // Stored blue, green, red: the red block (x 16..80) in both, the blue one (x 128..192)
            // only once drawn, the grey ground as it was.
            EXPECT_EQ(at(40, 50, 2), 255) << name;
            EXPECT_NEAR(at(150, 50, 0), frame == &blue ? 255 : 77, 1) << name;
            EXPECT_NEAR(at(4, 4, 1), 77, 1) << name;
        }
        BlockFrame(window, 16, 0.0f, 1.0f, 0.0f);
        EXPECT_FALSE(QvTest::Exists(shots / "take/frame00002.tga")) << "stopped";
        MovieRecorder::destroy();
    }
}
