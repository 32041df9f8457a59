// Debug drawing on a real device. 3D lines, triangles, a cube, a cylinder and camera-facing discs
// drawn through the scene sub-view's camera, 2D points, lines, triangles and outlines over them,
// and textured rectangles of two textures, through the "ati_" surfaces of the project's shaders.
// The frame is compared with its reference image with the kit's tolerance (at most 0.5 % of the
// pixels off by more than 2 in a channel, none by more than 32); any GL error fails the test, and
// the display leaves the matrix stacks and the viewport as it found them. A 3D text over a white
// frame shows its black outline, fades, and is not drawn from behind the camera.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Source/Render/GL/DebugRender.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "tests/Source/Render/GL/GLFrameKit.h"
#include "tools/tgftool/TGFWriter.h"

namespace {

using FrameKit::Frame;
using QvTest::GLErrorCheck;
using QvTest::GLWindow;

// A camera at `eye` looking at the origin.
matrix4 LookAt(const vector3& eye) { return FrameKit::LookAt(eye, vector3::zero); }

// A size x size texture of two colours in a checker of cells of one pixel.
Texture* Checker(int size, uint32_t a, uint32_t b)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(size * size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            pixels[static_cast<size_t>(y * size + x)] = ((x + y) & 1) != 0 ? b : a;
    auto* texture = new Texture(TEX_2D);
    EXPECT_TRUE(texture->setSingleData(TF_RGBA8, size, size, false, pixels.data()));
    texture->setFilter(TFILT_Nearest, TFILT_Nearest);
    return texture;
}

vector4 Colour(float r, float g, float b, float a = 1.0f) { return vector4(r, g, b, a); }

class GLDebugRender : public FrameKit::ShaderFixture {
protected:
    void SetUp() override
    {
        FrameKit::ShaderFixture::SetUp();
        DevConfig("#def CFG_Anti_Alias 0\n#def CFG_UI_FX 0\n#def CFG_Flip 0\n#defprog CFG_Flip\n");
    }
};

TEST_F(GLDebugRender, PrimitivesAndTexturedRectanglesMatchTheirReference)
{
    GLWindow window(320, 240);
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;

    ASSERT_EQ(GFX_subviewsApplyMask(SUBVIEW_Scene), 1);
    const int view = GFX_subviewsGetGlobalIndex(0);
    matrix4 projection;
    GFX_matrixGenFrustum(projection, -0.5f, 0.5f, -0.375f, 0.375f, 1.0f, 200.0f);
    GFX_subviewsSetMatrix(view, MATRIX_Projection, projection);
    GFX_subviewsSetMatrix(view, MATRIX_Camera, LookAt(vector3(0.0f, 3.0f, 10.0f)));

    DebugRenderProxyImp debug;
    for (const dynHandle* surface :
         {&DebugRenderProxyImp::dbr_surf2Dpoints, &DebugRenderProxyImp::dbr_surf2Dlines,
          &DebugRenderProxyImp::dbr_surf2Dtris, &DebugRenderProxyImp::dbr_surf3Dpoints,
          &DebugRenderProxyImp::dbr_surf3Dlines, &DebugRenderProxyImp::dbr_surf3Dtris,
          &DebugRenderProxyImp::dbr_surf2Dtex})
        ASSERT_NE(GFX_surfInstanceGet(*surface), nullptr) << "the seven shared surfaces load";
    DebugRender::Register(&debug);

    // The world: a yellow cube round the origin, a cyan cylinder to the left, a red disc and a
    // white ring to the right, a green triangle behind and a row of magenta points in front.
    DebugRender::Cube cube;
    const float c[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                           {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    for (int k = 0; k < 8; ++k)
        cube.corners[k] = vector3(c[k][0], c[k][1], c[k][2]);
    cube.colour = Colour(1, 1, 0);
    DebugRender::Draw(cube, "");
    DebugRender::Cylinder cylinder;
    cylinder.base = vector3(-3.5f, -1.0f, 0.0f);
    cylinder.radiusX = 1.0f, cylinder.radiusZ = 1.0f, cylinder.height = 2.5f;
    cylinder.segments = 12;
    cylinder.colour = Colour(0, 1, 1);
    DebugRender::Draw(cylinder, "");
    DebugRender::Sphere disc;
    disc.centre = vector3(3.5f, 0.0f, 0.0f);
    disc.radius = 1.0f;
    disc.colour = Colour(1, 0, 0);
    DebugRender::Draw(disc, "");
    DebugRender::Sphere ring = disc;
    ring.centre = vector3(3.5f, 2.5f, 0.0f);
    ring.radius = 0.7f;
    ring.wire = true;
    ring.colour = Colour(1, 1, 1);
    DebugRender::Draw(ring, "shapes");
    DebugRender::Tri tri;
    tri.corners[0] = vector3(-2.0f, -1.0f, -4.0f);
    tri.corners[1] = vector3(2.0f, -1.0f, -4.0f);
    tri.corners[2] = vector3(0.0f, 3.0f, -4.0f);
    tri.colour = Colour(0, 0.6f, 0);
    debug.Draw(tri, "");
    for (int i = 0; i < 9; ++i) {
        DebugRender::QV2_Point point;
        point.position = vector3(-2.0f + 0.5f * static_cast<float>(i), -2.0f, 2.0f);
        point.colour = Colour(1, 0, 1);
        debug.Draw(point, "");
    }

    // Over it in screen units: a translucent blue triangle, a white rectangle outline, an orange
    // oval, a diagonal line and a few points.
    DebugRender::Tri2D tri2;
    tri2.x0 = 0.05f, tri2.y0 = 0.05f, tri2.x1 = 0.3f, tri2.y1 = 0.05f, tri2.x2 = 0.05f, tri2.y2 = 0.3f;
    tri2.colour = Colour(0.2f, 0.4f, 1.0f, 0.75f);
    DebugRender::Draw(tri2, "overlay");
    DebugRender::RectOutline outline;
    outline.x0 = 0.02f, outline.y0 = 0.02f, outline.x1 = 0.98f, outline.y1 = 0.98f;
    outline.colour = Colour(1, 1, 1);
    debug.Draw(outline, "overlay");
    DebugRender::OvalOutline oval;
    oval.x = 0.5f, oval.y = 0.8f, oval.radiusX = 0.15f, oval.radiusY = 0.1f;
    oval.colour = Colour(1, 0.5f, 0);
    debug.Draw(oval, "overlay");
    DebugRender::Line2D line;
    line.x0 = 0.6f, line.y0 = 0.1f, line.x1 = 0.95f, line.y1 = 0.3f;
    line.colour = Colour(0.5f, 1, 0.5f);
    DebugRender::Draw(line, "overlay");
    for (int i = 0; i < 5; ++i) {
        DebugRender::Point2D point;
        point.x = 0.4f + 0.025f * static_cast<float>(i), point.y = 0.1f;
        point.colour = Colour(1, 1, 1);
        DebugRender::Draw(point, "overlay");
    }

    // Textured rectangles: two of a red and blue checker, one of a green and black one between
    // them in the queue, tinted grey.
    Texture* redBlue = Checker(4, 0xff0000ffu, 0xffff0000u);
    Texture* greenBlack = Checker(2, 0xff00ff00u, 0xff000000u);
    const struct {
        float x0, y0;
        Texture* texture;
        vector4 colour;
    } rects[] = {{0.7f, 0.55f, redBlue, Colour(1, 1, 1)},
                 {0.82f, 0.55f, greenBlack, Colour(1, 1, 1)},
                 {0.7f, 0.7f, redBlue, Colour(0.5f, 0.5f, 0.5f)}};
    for (const auto& r : rects) {
        DebugRender::Texture2D rect;
        rect.x0 = r.x0, rect.y0 = r.y0, rect.x1 = r.x0 + 0.1f, rect.y1 = r.y0 + 0.12f;
        rect.texture = r.texture;
        rect.colour = r.colour;
        DebugRender::Draw(rect, "textures");
    }

    std::vector<std::string> log;
    DebugRenderProxyImp::setDisplayLog(&log);
    Frame frame;
    frame.clear = vector4(0.1f, 0.1f, 0.15f, 1.0f);
    frame.scene = [&] { DebugRender::Display(0.0f, 272); };
    frame.afterChain = [&] {
        const int projectionDepth = matrixGetDepth(MATRIX_Projection);
        const int modelViewDepth = matrixGetDepth(MATRIX_ModelView);
        DebugRender::Display(0.0f, DebugRender::kAllFlags);
        EXPECT_EQ(matrixGetDepth(MATRIX_Projection), projectionDepth);
        EXPECT_EQ(matrixGetDepth(MATRIX_ModelView), modelViewDepth);
        displayRect viewport{};
        GFX_displayGetViewport(&viewport);
        EXPECT_EQ(viewport, gG3WS.device);
    };
    frame.Run();
    DebugRenderProxyImp::setDisplayLog(nullptr);
    const std::string differs = QvTest::CompareWithReference(window.ReadPixels(), window.width(), window.height(),
                                                             FrameKit::Reference("debug_primitives.png"));
    EXPECT_TRUE(differs.empty()) << differs;

    int textureRuns = 0;
    for (const std::string& entry : log)
        textureRuns += entry == "texture" ? 1 : 0;
    EXPECT_EQ(textureRuns, 2) << "rectangles of one texture are drawn in one run";
    EXPECT_TRUE(debug.channel("overlay")->lines2D.empty()) << "cleared after the display";
    EXPECT_TRUE(debug.channel("")->lines3D.empty());

    DebugRender::Unregister(&debug);
    redBlue->release();
    greenBlack->release();
}

// The fonts and their page textures go before the window (declared after it).
struct DebugFontsGone {
    ~DebugFontsGone()
    {
        FontSystem::Shutdown();
        TextureRegistry::release();
    }
};

// A camera at (0, 0, 10) looking down -z, on the whole screen.
matrix4 gTextView, gTextProjection;
bool TextView(const vector3&, matrix4& view, matrix4& projection, vector4& rect)
{
    view = gTextView;
    projection = gTextProjection;
    rect = vector4(0.0f, 1.0f, 0.0f, 1.0f);
    return true;
}

TEST_F(GLDebugRender, ThreeDTextsAreOutlinedFadeAndHideBehindTheCamera)
{
    TGFWrite::Font font;
    std::string error;
    font.faces.push_back(TGFWrite::Rasterise("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "Normal_320", 16,
                                             TGFWrite::Latin1Codes(), 256, &error));
    ASSERT_FALSE(font.faces.back().pages.empty()) << error;
    const std::vector<uint8_t> bytes = TGFWrite::Write(font);
    Write("UI/Font/default.tgf", std::string(bytes.begin(), bytes.end()));

    GLWindow window(160, 120);
    ASSERT_TRUE(window.ok());
    DebugFontsGone fontsGone;
    GLErrorCheck errors;
    FontSystem::instance()->setResolution(160, 120);
    ASSERT_TRUE(FontSystem::instance()->loadBitmapFont("default"));
    GFX_matrixGenFrustum(gTextProjection, -0.5f, 0.5f, -0.375f, 0.375f, 1.0f, 200.0f);
    gTextView = LookAt(vector3(0.0f, 0.0f, 10.0f));
    DebugRender::SetNearViewFinder(TextView);
    DebugRenderProxyImp debug;
    DebugRender::Register(&debug);

    // Dark pixels (every channel below 64) of the frame.
    struct Seen {
        int dark = 0;
    };
    auto frameWith = [&](const vector3& position, float lifetime, bool center) {
        DebugRender::Text3D text;
        text.setText("WWW");
        text.position = position;
        text.colour = Colour(1, 1, 1);
        text.lifetime = lifetime;
        text.justification = center ? 2 : 0;
        DebugRender::Draw(text, "");
        Frame frame;
        frame.clear = vector4(1.0f, 1.0f, 1.0f, 1.0f);
        frame.afterChain = [&] { DebugRender::Display(0.0f, DebugRender::kAllFlags); };
        frame.Run();
        DebugRender::Clear("", -1.0f, DebugRender::kAllFlags);
        const std::vector<uint8_t> pixels = window.ReadPixels();
        Seen seen;
        for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
            if (pixels[i] < 64 && pixels[i + 1] < 64 && pixels[i + 2] < 64)
                ++seen.dark;
        }
        return seen;
    };
    const Seen shown = frameWith(vector3(0.0f, 0.0f, 0.0f), 0.0f, true);
    EXPECT_GT(shown.dark, 20) << "white text over white shows only through its black outline";
    const Seen behind = frameWith(vector3(0.0f, 0.0f, 20.0f), 0.0f, true);
    EXPECT_EQ(behind.dark, 0) << "behind the camera: nothing drawn";

    // Fading: a text of lifetime 0.25 is drawn at a quarter of its alpha over its outline, so its
    // glyphs are darker than those of a text at full alpha.
    auto glyphGrey = [&](float lifetime) {
        frameWith(vector3(0.0f, 0.0f, 0.0f), lifetime, true);
        const std::vector<uint8_t> pixels = window.ReadPixels();
        int sum = 0;
        for (size_t i = 0; i + 3 < pixels.size(); i += 4)
            sum += 255 - pixels[i];
        return sum;
    };
    const int full = glyphGrey(5.0f);
    const int faded = glyphGrey(0.25f);
    EXPECT_GT(faded, full) << "less white over the black outline";
    DebugRender::Unregister(&debug);
    DebugRender::SetNearViewFinder(nullptr);
}

}  // namespace
