// A cinematic's textured static-noise streaks on a real device (llvmpipe through the engine's
// window): over a scene of eight coloured bars, the cinematic's 2D pass draws its streaks in the
// scene's interface layer, sampling the frame's scene (the scene-colour texture, three texels to a
// pixel, 8 pixels high) on a window large enough for it, and the overlay's own texture of random
// colours (4 pixels high) on a window too small, both tinted half transparent. Each window's frame
// is compared with a reference image beside the tests (references/; each channel within 8, at most
// 0.5 % of the pixels beyond it; QV_UPDATE_REFERENCES=1 rewrites them). Any GL error fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/NIS/NISStatic.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/mainuiRender.h"
#include "Source/Render/GL/gfxTexture.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "tests/Source/Render/GL/GLFrameKit.h"

namespace {

using FrameKit::Frame;
using QvTest::GLErrorCheck;
using QvTest::GLWindow;

int g_width = 0, g_height = 0;
bool WindowSize(int& width, int& height)
{
    width = g_width;
    height = g_height;
    return true;
}

class GLStatics : public FrameKit::ShaderFixture {
protected:
    void SetUp() override
    {
        FrameKit::ShaderFixture::SetUp();
        // The window draws straight: no multisampling, no interface layer of its own.
        DevConfig("#def CFG_Anti_Alias 0\n#def CFG_UI_FX 0\n#def CFG_Flip 0\n#defprog CFG_Flip\n");
        m_windowSize = MainUIImpl::s_windowSize;
        MainUIImpl::s_windowSize = WindowSize;
        muiSetTexturedQuadLog(&draws);
    }
    void TearDown() override
    {
        muiSetTexturedQuadLog(nullptr);
        MainUIImpl::s_windowSize = m_windowSize;
        FrameKit::ShaderFixture::TearDown();
    }

    std::vector<MuiTexturedDraw> draws;

private:
    bool (*m_windowSize)(int&, int&) = nullptr;
};

// The textures go before the window (declared after it).
struct TexturesGone {
    ~TexturesGone() { TextureRegistry::release(); }
};

// Eight bars across the scene, each its own colour.
void SceneBars(int width, int height)
{
    const vector4 colours[8] = {vector4(0.9f, 0.1f, 0.1f, 1.0f), vector4(0.9f, 0.6f, 0.1f, 1.0f),
                                vector4(0.9f, 0.9f, 0.2f, 1.0f), vector4(0.2f, 0.8f, 0.2f, 1.0f),
                                vector4(0.1f, 0.7f, 0.8f, 1.0f), vector4(0.2f, 0.3f, 0.9f, 1.0f),
                                vector4(0.6f, 0.2f, 0.8f, 1.0f), vector4(0.9f, 0.9f, 0.9f, 1.0f)};
    FrameKit::PixelProjection();
    const dynHandle flat = FrameKit::FlatInstance();
    GFX_batchGeoStart(BATCH_Triangles, flat);
    const float step = static_cast<float>(width) / 8.0f;
    for (int i = 0; i < 8; ++i)
        FrameKit::Rect(step * static_cast<float>(i), 0.0f, step * static_cast<float>(i + 1),
                       static_cast<float>(height), colours[i]);
    GFX_batchGeoEnd(BATCH_Triangles);
}

// The 2D pass's projection: normalised units, y up.
void NormalisedProjection()
{
    GFX_matrixSetType(MATRIX_Projection);
    GFX_matrixSetIdentity();
    GFX_matrixMultOrthographic2D(0.0f, 1.0f, 0.0f, 1.0f);
    GFX_matrixSetType(MATRIX_ModelView);
    GFX_matrixSetIdentity();
}

TEST_F(GLStatics, TexturedStreaksSampleTheSceneOrTheirOwnTexture)
{
    struct Row {
        const char* what;
        int width, height;
        bool scene;
        float heightPixels;
        const char* reference;
    };
    const Row rows[] = {
        {"a window the scene-colour texture covers", 320, 240, true, 8.0f, "nis_static_scene.png"},
        {"a window too small for it", 120, 100, false, 4.0f, "nis_static_own.png"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        draws.clear();
        g_width = row.width;
        g_height = row.height;
        GLWindow window(row.width, row.height);
        ASSERT_TRUE(window.ok());
        TexturesGone texturesGone;
        GLErrorCheck errors;

        NISStatic overlay;
        overlay.count = 40;
        overlay.variation = 0;
        overlay.widthCentre = 0.5f;
        overlay.widthRange = 0.3f;
        overlay.bandCentre = 0.5f;
        overlay.bandHalfHeight = 0.35f;
        overlay.hueCentre = 0.55f;
        overlay.hueRange = 0.45f;
        overlay.lightnessCentre = 0.5f;
        overlay.lightnessRange = 0.2f;
        overlay.saturationCentre = 0.9f;
        overlay.saturationRange = 0.1f;
        overlay.textured = true;
        // The presentation stream from its start, so that every run draws the same streaks.
        nisStaticRandom().parametersReset();
        NIS nis;
        ASSERT_TRUE(nis.setStatic(0, overlay));
        const Texture* own = nis.getStatic(0)->texture.get();
        ASSERT_NE(own, nullptr);

        Frame frame;
        frame.clear = vector4(0.05f, 0.05f, 0.1f, 1.0f);
        frame.scene = [&] { SceneBars(row.width, row.height); };
        frame.ui = [&] {
            NormalisedProjection();
            nis.render2D();
        };
        frame.Run();

        ASSERT_EQ(draws.size(), 1u) << "one overlay, one draw";
        const dynHandle scene = GFX_textureGetNamed(GFX_identGenStr("scene_color", false));
        EXPECT_EQ(draws[0].texture == scene, row.scene);
        EXPECT_EQ(draws[0].texture == own->getHandle(), !row.scene);
        EXPECT_EQ(draws[0].quads.size(), static_cast<size_t>(40 * row.width / 640));
        EXPECT_FLOAT_EQ(draws[0].tint.w, 0.5f);
        for (const MuiTexturedQuad& quad : draws[0].quads)
            EXPECT_NEAR((quad.y1 - quad.y0) * static_cast<float>(row.height), row.heightPixels, 1e-3f);
        EXPECT_EQ(QvTest::CompareWithReference(window.ReadPixels(), window.width(), window.height(),
                                               FrameKit::Reference(row.reference), 8, 255),
                  "");
    }
}

}  // namespace
