// Engine trails on a real device (llvmpipe through the engine's window): a ship's trail recorded,
// sorted and drawn through the trail surface, read back against a reference image beside the tests
// (each channel within 8, at most 0.5 % of the pixels beyond it; QV_UPDATE_REFERENCES=1 rewrites
// it). Any GL error fails.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/EngineTrail.h"
#include "Source/Engine/EngineTrailManager.h"
#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Render/Objects/Texture.h"
#include "tests/Source/Render/GL/GLFrameKit.h"

namespace {

using FrameKit::Frame;
using QvTest::GLErrorCheck;
using QvTest::GLWindow;

class GLEngineTrail : public FrameKit::ShaderFixture {
protected:
    void SetUp() override
    {
        FrameKit::ShaderFixture::SetUp();
        DevConfig("#def CFG_Anti_Alias 0\n#def CFG_UI_FX 0\n#def CFG_Flip 0\n#defprog CFG_Flip\n");
    }
};

// A nozzle texture: opaque white in the middle of the ribbon, fading to its edges (v).
Texture* NozzleTexture()
{
    auto* texture = new Texture;
    std::vector<uint8_t> pixels(16 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const float v = (static_cast<float>(y) + 0.5f) / 16.0f;
            const float a = 1.0f - std::fabs(v * 2.0f - 1.0f);
            uint8_t* p = &pixels[static_cast<size_t>(y * 16 + x) * 4];
            p[0] = 255, p[1] = 200, p[2] = 120, p[3] = static_cast<uint8_t>(a * 255.0f);
        }
    texture->setSingleData(TF_RGBA8, 16, 16, false, pixels.data());
    texture->setWrap(TWRAP_Repeat, TWRAP_Repeat, TWRAP_Repeat);
    texture->setFilter(TFILT_Linear, TFILT_Linear);
    return texture;
}

TEST_F(GLEngineTrail, ARibbonFromTheNozzleAlongItsFrames)
{
    GLWindow window;
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    ASSERT_TRUE(EngineTrailManager::startup());
    EngineTrailStatic type;
    type.setNumNozzles(1);
    type.setTexture(0, NozzleTexture());
    type.setShape(0, {4, 0, 0, 4, -4, 0, 0, -4});
    type.getTweaks(0)->lingerTime = 4.0f;
    {
        EngineTrail trail(0, &type);
        // A curve of frames behind a ship 200 in front of the camera (the default camera: at the
        // origin looking down -z) flying towards +x, laid a quarter second apart.
        trail.m_strength = 1.0f;
        vector3 previous;
        for (int i = 0; i < 12; ++i) {
            const float t = static_cast<float>(i);
            const vector3 p(-60.0f + 10.0f * t, 12.0f * std::sin(0.5f * t), -200.0f);
            vector3 dir;
            float length = 0.0f;
            if (i > 0) {
                const vector3 d = previous - p;
                length = d.length();
                dir = d * (1.0f / length);
            }
            trail.add(0.25f * t, 1.0f, dir, length, p);
            previous = p;
        }
        trail.computeBoundingBox(previous, 3.0f);
        Interpolator::m_oldTime = 3.0f;
        Interpolator::m_renderTime = 0.0f;
        Frame frame;
        frame.clear = vector4(0.02f, 0.02f, 0.05f, 1.0f);
        frame.scene = [&] {
            Camera camera;
            camera.setAspectRatio(4.0f / 3.0f);
            camera.update();
            camera.updateSubviews(true);
            const matrix3 orientation = matrix3::ident;
            const vector3 ship(62, 0, -200);
            const vector3 nozzle(60, 0, -200);
            EngineTrail::cacheReset();
            trail.drawRibbon(0, 50.0f, &orientation, &ship, &nozzle, 0, 1.0f, nullptr, 1);
            EngineTrail::cacheFinalize();
            EngineTrail::cacheDisplay();
        };
        frame.Run();
        ASSERT_EQ(EngineTrail::lastBatches().size(), 1u);
        EXPECT_EQ(EngineTrail::lastBatches()[0].quads, 12);
        EXPECT_EQ(QvTest::CompareWithReference(window.ReadPixels(), window.width(), window.height(),
                                               FrameKit::Reference("engine_trail.png")),
                  "");
    }
    EngineTrailManager::shutdown();
    Interpolator::m_oldTime = 0.0f;
}

}  // namespace
