// The legacy debug drawing and the statistics monitor's panel on this machine's OpenGL through the
// drawing kit's window (256 x 192, offscreen, compatibility profile): one debug frame of 2D lines of
// two widths, triangles, a textured rectangle, 2D texts (one right-justified with a drop shadow),
// 3D points, lines, a sphere's disc and a 3D text centred on its projected point, all texts in the
// project's font; and a monitor's timings list in the channels' colours above its axes, grid,
// graphs and marker. Frames are compared with references/ at the kit's tolerance
// (QV_UPDATE_REFERENCES=1 rewrites them; a new or changed one is looked at before it is kept); any
// OpenGL error fails a case.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "Source/Profile/StatMonitor.h"
#include "Source/Render/GL/DebugRender.h"
#include "Source/Render/GL/rglInternal.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/Render/Objects/StatMonitorRender.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/VRK3/InputProbe.h"
#include "tests/legacy/Source/Render/Objects/LegacyFontKit.h"

namespace {

// Cases draw one whole frame through the renderer table and compare the pixels read back with a
// stored picture. SetUp opens the window, which fills the fixture's table, then hands that table
// to Core and to the global `gl` before the font is built; TearDown undoes these steps in the
// opposite order. A case draws and then calls EndFrame, which returns the pixels. The debug case
// queues shapes in two channels and flushes them with a single Display, while the panel case fills
// a monitor with samples and lets the panel draw it directly.
constexpr int kWidth = 256;
constexpr int kHeight = 192;
const vector4 kDusk(0.05f, 0.05f, 0.1f, 1.0f);

class LegacyDebugDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string failed = mWindow.open(gl, kWidth, kHeight);
        ASSERT_EQ(failed, "");
        Core::setTable(&gl);
        // The global table is replaced by value, so its former contents are kept here and copied
        // back in TearDown; otherwise later tests in the same program would call through the table
        // of a closed window.
        mSavedGlobal = ::gl;
        ::gl = gl;
        mFont = std::make_unique<LegacyFontKit::ProjectFont>(kWidth, kHeight);
        // A missing typeface stops the case here with a clear cause, not later as a picture that
        // differs.
        ASSERT_NE(FontSystem::instance()->currentTypeface(), nullptr);
    }
    // GoogleTest runs this even when an assertion in SetUp failed, hence the question whether the
    // window was attached before anything is asked of OpenGL.
    void TearDown() override
    {
        // The font goes while the texture registry and the context it was built on still exist.
        mFont.reset();
        if (mWindow.attached()) {
            TextureRegistry::release();
            mWindow.finish();
            EXPECT_EQ(mWindow.error(), 0u) << "an OpenGL error was left";
        }
        ::gl = mSavedGlobal;
        Core::setTable(nullptr);
        mWindow.close();
        InputProbe::DestroyAllWindows();
    }
    // Reads the pixels before gl.endFrame(), while the drawn frame is still the current one, and
    // checks for errors in between so that they are reported by the case that caused them.
    std::vector<uint8_t> EndFrame()
    {
        std::vector<uint8_t> frame = mWindow.readFrame();
        EXPECT_EQ(mWindow.error(), 0u);
        gl.endFrame();
        return frame;
    }
    // A 4 x 4 checker of orange and white, nearest-filtered.
    Texture* Checker()
    {
        Texture* texture = TextureRegistry::instance()->createBlank("debug checker", texture2DTarget, true, "def");
        if (texture == nullptr)
            return nullptr;
        std::vector<uint8_t> texels;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                const bool odd = ((x + y) & 1) != 0;
                // Where x + y is odd the texel is white, otherwise orange (255, 128, 0), so the
                // first texel of the first row is orange.
                texels.insert(texels.end(), {255, uint8_t(odd ? 255 : 128), uint8_t(odd ? 255 : 0), 255});
            }
        texture->setTexture(TextureFormat(1024), 0, 4, 4, 0, texels.data(), nearestFilter, 0, clampWrap);
        return texture;
    }

    rndTable gl{};
    rndTable mSavedGlobal{};
    RglKit::Window mWindow;
    std::unique_ptr<LegacyFontKit::ProjectFont> mFont;
};

TEST_F(LegacyDebugDraw, AFrameOfEveryDrawnKind)
{
    DebugRenderProxyImp debug;
    DebugRender::Register(&debug);
    Texture* checker = Checker();
    ASSERT_NE(checker, nullptr);

    DebugRender::Line2D thin;
    thin.x0 = 0.05f, thin.y0 = 0.1f, thin.x1 = 0.45f, thin.y1 = 0.1f;
    thin.colour = vector4(1, 1, 0, 1);
    thin.w = 1.0f;
    DebugRender::Line2D wide = thin;
    wide.y0 = wide.y1 = 0.2f;
    wide.w = 5.0f;
    wide.colour = vector4(0, 1, 1, 1);
    // The wide line is queued first on purpose: lines are drawn narrowest first, so the order of
    // these two calls must not show in the picture.
    DebugRender::Draw(wide, "2d");
    DebugRender::Draw(thin, "2d");
    DebugRender::Tri2D tri;
    tri.x0 = 0.55f, tri.y0 = 0.05f, tri.x1 = 0.95f, tri.y1 = 0.05f, tri.x2 = 0.75f, tri.y2 = 0.35f;
    tri.colour = vector4(0.2f, 0.8f, 0.2f, 1.0f);
    DebugRender::Draw(tri, "2d");
    DebugRender::Texture2D rect;
    rect.x0 = 0.05f, rect.y0 = 0.7f, rect.x1 = 0.3f, rect.y1 = 0.95f;
    // The shape holds a bare pointer that is used in Display, so the texture must live until then;
    // the registry is released only in TearDown.
    rect.texture = checker;
    rect.colour = vector4(1, 1, 1, 1);
    DebugRender::Draw(rect, "2d");
    DebugRender::Text2D label;
    label.x = 0.4f, label.y = 0.86f;
    std::strcpy(label.text, "2D text");
    label.colour = vector4(1, 1, 0, 1);
    DebugRender::Draw(label, "2d");
    DebugRender::WText2D shadowed;
    shadowed.x = 0.82f, shadowed.y = 0.5f;  // over the disc, where the shadow shows
    std::wcscpy(shadowed.text, L"shadowed");
    shadowed.colour = vector4(1, 0.6f, 0.1f, 1);
    // Right-justified, the text ends at x = 0.82 and does not start there.
    shadowed.justification = FontSystem::Right;
    shadowed.dropShadow = 1;
    // About two pixels each way: 0.008 x 256 = 2.05 and 0.01 x 192 = 1.92.
    shadowed.shadowDx = 0.008f, shadowed.shadowDy = -0.01f;
    DebugRender::Draw(shadowed, "2d");

    // The frame may begin after the 2D shapes, since Draw only stores them. The perspective view
    // has to be in place by the time of Display, which projects the 3D text's position with it.
    RglKit::BeginPerspective(gl, kWidth, kHeight, kDusk);
    for (int i = 0; i < 5; ++i) {
        DebugRender::QV2_Point point;
        // Five points in a row, at x = -1.2, -0.9, -0.6, -0.3 and 0.
        point.position = vector3(-1.2f + 0.3f * float(i), 1.0f, 0.0f);
        point.colour = vector4(1, 1, 1, 1);
        DebugRender::Draw(point, "3d");
    }
    DebugRender::Line line;
    line.start = vector3(-1.5f, -1.0f, 0.0f);
    line.end = vector3(1.5f, -0.6f, 0.0f);
    line.colour = vector4(1, 0.3f, 0.3f, 1);
    DebugRender::Draw(line, "3d");
    DebugRender::Sphere sphere;
    sphere.centre = vector3(0.6f, 0.1f, 0.0f);
    sphere.radius = 0.5f;
    sphere.colour = vector4(0.3f, 0.4f, 1.0f, 0.75f);
    DebugRender::Draw(sphere, "3d");
    DebugRender::Text3D text;
    text.position = vector3(-0.8f, 0.4f, 0.0f);
    std::strcpy(text.text, "centre");
    text.colour = vector4(1, 1, 1, 1);
    text.justification = FontSystem::Centre;
    DebugRender::Draw(text, "3d");

    DebugRender::Display();
    const std::vector<uint8_t> frame = EndFrame();
    EXPECT_EQ(RglKit::CompareWithReference(frame, kWidth, kHeight, RENDER_OBJECTS_REFERENCES, "legacy_debug_frame"), "");
    // One print each for `label`, `shadowed` and `text`; the drop shadow does not count as a
    // fourth.
    EXPECT_EQ(FontSystem::instance()->printCount(), 3) << "every text through the font system";
    EXPECT_FALSE(FontSystem::instance()->dropShadow()) << "the wide text's shadow is not left on";
    EXPECT_TRUE(debug.channel("3d")->spheres.empty()) << "cleared after drawing";
    // The proxy is a local of this case, so it has to leave the list of receivers before it is
    // destroyed.
    DebugRender::Unregister(&debug);
}

TEST_F(LegacyDebugDraw, TheMonitorPanel)
{
    StatMonitor monitor("GAME", 0.1f, 0.15f, 0.8f, 0.6f);
    const float green[4] = {0.2f, 1.0f, 0.2f, 1.0f};
    const float orange[4] = {1.0f, 0.6f, 0.1f, 1.0f};
    const uint32_t frame = monitor.addChannel("frame", green);
    // The number of "frame" is passed along, so that channel has to be added first.
    const uint32_t draw = monitor.addChannel("draw", orange, frame);
    monitor.setChannelActive(frame, true);
    monitor.setChannelActive(draw, true);
    monitor.setChannelMax(frame, 20.0f);
    for (uint32_t j = 0; j < 150; ++j) {
        // A saw-tooth from 5.0 to 14.8, repeated three times over the 150 frames and below the
        // maximum of 20, against a flat 2.0 in the other channel.
        monitor.logValue(frame, 5.0f + float(j % 50) / 5.0f);
        monitor.logValue(draw, 2.0f);
        monitor.nextFrame();
    }
    RglKit::BeginPixels(gl, kWidth, kHeight, kDusk);
    // The panel is laid out in coordinates from 0 to 1, so the pixel projection of BeginPixels is
    // replaced. The identity comes first because the orthographic matrix is multiplied onto the
    // current one.
    gl.setMatrixMode(projectionMatrix);
    gl.setIdentity();
    gl.multOrthographic2D(0.0f, 1.0f, 0.0f, 1.0f);
    gl.setMatrixMode(modelviewMatrix);
    gl.setIdentity();
    StatMonitorRender panel(gl);
    panel.display(0.8f / 300.0f, 0.0f, monitor);
    const std::vector<uint8_t> picture = EndFrame();
    EXPECT_EQ(RglKit::CompareWithReference(picture, kWidth, kHeight, RENDER_OBJECTS_REFERENCES, "legacy_monitor_panel"),
              "");
}

}  // namespace
