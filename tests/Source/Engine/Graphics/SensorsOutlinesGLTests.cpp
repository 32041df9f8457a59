// The sensors view's cloud outlines on a real device (llvmpipe through the engine's window): two
// overlapping nebulae of a kit world cut by two reference planes, drawn by the outlines' own line
// batch through "ovr_sensorarcs" into the scene sub-view, against a reference image (each channel
// within 8, at most 0.5 % of the pixels beyond it; QV_UPDATE_REFERENCES=1 rewrites it). Any GL
// error fails.
#include <gtest/gtest.h>

#include "Source/Engine/Ent/Nebula/Nebula.h"
#include "Source/Engine/Graphics/SensorsOutlines.h"
#include "Source/Render/GL/gfxSurfInstance.h"
#include "tests/Source/Render/GL/GLFrameKit.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

using FrameKit::Frame;
using QvTest::GLErrorCheck;
using QvTest::GLWindow;

class GLOutlines : public FrameKit::ShaderFixture {
protected:
    void SetUp() override
    {
        FrameKit::ShaderFixture::SetUp();
        DevConfig("#def CFG_Anti_Alias 0\n#def CFG_UI_FX 0\n#def CFG_Flip 0\n#defprog CFG_Flip\n");
    }
};

TEST_F(GLOutlines, TwoOverlappingCloudsOnTwoPlanes)
{
    GLWindow window(320, 240);
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    SimKit::World world;
    for (float x : {-200.0f, 200.0f}) {
        auto* cloud = static_cast<Nebula*>(SimKit::spawnOfType(EntType::Nebula, vector3(x, 150.0f, 0.0f)));
        ASSERT_NE(cloud, nullptr);
        cloud->setRadius(400.0f);
    }
    SensorsOutlines outlines;
    outlines.addPlane(0.0f, 1.0f, vector4(0.2f, 1.0f, 0.3f, 1.0f));
    outlines.addPlane(300.0f, 1.0f, vector4(1.0f, 0.6f, 0.1f, 1.0f));

    ASSERT_EQ(GFX_subviewsApplyMask(SUBVIEW_Scene), 1);
    const int view = GFX_subviewsGetGlobalIndex(0);
    matrix4 projection;
    GFX_matrixGenFrustum(projection, -0.5f, 0.5f, -0.375f, 0.375f, 1.0f, 5000.0f);
    GFX_subviewsSetMatrix(view, MATRIX_Projection, projection);
    GFX_subviewsSetMatrix(view, MATRIX_Camera, FrameKit::LookAt(vector3(0.0f, 1100.0f, 1100.0f), vector3(0, 150, 0)));

    Frame frame;
    frame.scene = [&] { outlines.Render(world.u()); };
    frame.Run();
    const ArcArraySet& nebulae = outlines.set(SensorsOutlines::Nebulae);
    ASSERT_EQ(nebulae.planeCount(), 2u);
    EXPECT_EQ(nebulae.array(0).arcs().size(), 2u) << "both clouds cut the lower plane";
    EXPECT_EQ(nebulae.array(1).arcs().size(), 2u) << "and the upper one";
    EXPECT_EQ(QvTest::CompareWithReference(window.ReadPixels(), window.width(), window.height(),
                                           FrameKit::Reference("sensors_outlines.png"), 8, 255),
              "");
}

}  // namespace
