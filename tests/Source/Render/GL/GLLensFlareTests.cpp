// Lens flares on a real device: a sun's flare (spot textures from the model tool) fading in over
// three frames drawn right after the post-processing chain, as the in-game frame does, through the
// project's "bg_lensflare_inf" surface. The middle frame is compared with its reference image with
// the kit's tolerance (at most 0.5 % of the pixels off by more than 2 in a channel, none by more
// than 32), the frames brighten as the fades rise, and any GL error fails the test. The occlusion
// grid of "showCasts" lies 3 pixels apart on the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Platform/CmdLine.h"
#include "Source/Render/Objects/LensFlare.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "tests/Source/Render/GL/GLFrameKit.h"
#include "tools/pmxtool/PMXWriter.h"

namespace {

using FrameKit::Frame;
using Manager = LensFlareManager;
using QvTest::GLErrorCheck;
using QvTest::GLWindow;

// One straight view over the whole screen: camera at the origin looking down -z, 90 degrees.
class StraightViews : public Manager::ViewSource {
public:
    StraightViews()
    {
        m_view.view = matrix4::ident;
        m_view.rotation = matrix4::ident;
        matrix4 p;
        p.m[0] = 0.75f;  // the width follows the 4:3 window
        p.m[5] = 1.0f;
        p.m[10] = -1.0f;
        p.m[11] = -1.0f;
        p.m[14] = -2.0f;
        m_view.projection = p;
        m_view.rotationProjection = p;
        m_view.forward = vector3(0.0f, 0.0f, -1.0f);
    }
    int viewCount() const override { return 1; }
    const Manager::View& view(int) const override { return m_view; }
    int nearView(const vector3&) const override { return 0; }
    vector3 viewRay(float x, float y) const override
    {
        vector3 d((x - 0.5f) * 2.0f / 0.75f, (y - 0.5f) * 2.0f, -1.0f);
        d.normalize();
        return d;
    }
    vector3 eye() const override { return vector3(0.0f, 0.0f, 0.0f); }
    float nearClip() const override { return 1.0f; }
    float farClip() const override { return 1000.0f; }
    int currentOutput() const override { return 0; }
    vector4 outputViewport(int) const override { return vector4(0.0f, 1.0f, 0.0f, 1.0f); }

private:
    Manager::View m_view;
};

// The flares and their textures go before the window (declared after it).
struct FlaresGone {
    ~FlaresGone()
    {
        Manager::Shutdown();
        TextureRegistry::release();
    }
};

// The flares' projection: centred on (0.5, 0.5), as wide as the window's aspect.
void FlareProjection(int width, int height)
{
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    GFX_matrixSetType(MATRIX_Projection);
    GFX_matrixSetIdentity();
    GFX_matrixMultOrthographic2D(0.5f - 0.5f * aspect, 0.5f + 0.5f * aspect, 0.0f, 1.0f);
    GFX_matrixSetType(MATRIX_ModelView);
    GFX_matrixSetIdentity();
}

long Brightness(const std::vector<uint8_t>& rgba)
{
    long sum = 0;
    for (size_t i = 0; i < rgba.size(); i += 4)
        sum += rgba[i] + rgba[i + 1] + rgba[i + 2];
    return sum;
}

class GLLensFlares : public FrameKit::ShaderFixture {
protected:
    void SetUp() override
    {
        FrameKit::ShaderFixture::SetUp();
        DevConfig("#def CFG_Anti_Alias 0\n#def CFG_UI_FX 0\n#def CFG_Flip 0\n#defprog CFG_Flip\n");
        for (const char* kind : {"glow", "ring"}) {
            const std::vector<uint8_t> tga = PMXWrite::SpotTarga(kind, 64);
            Write(std::string("effect/lensflare/") + kind + ".tga", std::string(tga.begin(), tga.end()));
        }
        // Fade-in over 0.3 s (track A, the spots near the sun) and 0.6 s (track B, the far ones).
        Write("effect/lensflare/sun.flare",
              "fadetimes = { 0.3, 0.6, 0.2, 0.2 }\n"
              "hotspots = {\n"
              "  { texture = \"effect/lensflare/glow.tga\", offset = 1, scale = 2, colour = { 1, 0.9, 0.6, 1 } },\n"
              "  { texture = \"effect/lensflare/ring.tga\", offset = 0.4, scale = 1, colour = { 0.5, 0.8, 1, 0.8 } },\n"
              "  { texture = \"effect/lensflare/glow.tga\", offset = -0.5, scale = 0.6, rotation = 1, colour = { 0.4, 1, 0.5, 0.9 } },\n"
              "}\n");
    }
};

TEST_F(GLLensFlares, ASunFlareFadesIn)
{
    GLWindow window(256, 192);
    ASSERT_TRUE(window.ok());
    FlaresGone flaresGone;
    GLErrorCheck errors;
    CmdLine::Add("showCasts", "");
    ASSERT_TRUE(Manager::Startup());
    CmdLine::Remove("showCasts");
    Manager* flares = Manager::Instance();
    StraightViews views;
    flares->SetViewSource(&views);
    // Up and to the right of the view's centre.
    const Manager::ObjectId sun = flares->ObjectCreate("sun", vector3(0.3f, 0.25f, -1.0f), true);
    ASSERT_NE(sun, 0u);

    std::vector<std::vector<uint8_t>> frames;
    for (float time : {0.1f, 0.2f, 0.3f}) {
        Frame frame;
        frame.clear = vector4(0.02f, 0.03f, 0.08f, 1.0f);
        frame.afterChain = [&] {
            FlareProjection(window.width(), window.height());
            flares->Render(time, 1.0f, true);
        };
        frame.Run();
        EXPECT_EQ(flares->lastDrawn(), 1) << time;
        frames.push_back(window.ReadPixels());
    }
    const Manager::Object* object = flares->ObjectGet(sun);
    EXPECT_NEAR(object->fadeA[0], 1.0f, 1e-5f);
    EXPECT_NEAR(object->fadeB[0], 0.5f, 1e-5f);
    EXPECT_LT(Brightness(frames[0]), Brightness(frames[1]));
    EXPECT_LT(Brightness(frames[1]), Brightness(frames[2]));
    const std::string differs =
        QvTest::CompareWithReference(frames[1], window.width(), window.height(), FrameKit::Reference("lens_flare_fading.png"));
    EXPECT_TRUE(differs.empty()) << differs;

    // The grid of the occlusion test: 61 x 61 points 3 pixels apart around the centre.
    ASSERT_EQ(flares->lastCasts().size(), 61u * 61u);
    EXPECT_NEAR(flares->lastCasts()[1].x - flares->lastCasts()[0].x, 3.0f / 256.0f, 1e-6f);
    EXPECT_NEAR(flares->lastCasts()[61].y - flares->lastCasts()[0].y, 3.0f / 192.0f, 1e-6f);
    EXPECT_NEAR(flares->lastCasts()[30 * 61 + 30].x, 0.5f, 1e-6f);

    // A flare hidden behind the camera fades out and draws nothing.
    flares->ObjectSetPosition(sun, vector3(0.0f, 0.0f, 1.0f));
    Frame frame;
    frame.afterChain = [&] {
        FlareProjection(window.width(), window.height());
        flares->Render(0.4f, 1.0f, true);
    };
    frame.Run();
    EXPECT_EQ(flares->lastDrawn(), 0);
    EXPECT_NEAR(object->fadeA[0], 0.5f, 1e-5f);
}

}  // namespace
