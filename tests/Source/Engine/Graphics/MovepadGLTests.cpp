// The move disc on a real device (llvmpipe through the engine's window), in the demo's colours: the
// disc round its origin with its cross and its filled range, a destination raised above the plane (its circle on the
// plane, its own circle and the lines joining them), drawn by the disc's own line and fill batches
// through "ovr_orders" and "ovr_orders_fill" into the scene sub-view, against a reference image
// (each channel within 8, at most 0.5 % of the pixels beyond it; QV_UPDATE_REFERENCES=1 rewrites
// it). Any GL error fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Source/Camera/Camera.h"
#include "Source/Engine/Movepad.h"
#include "Source/Render/GL/gen3WS.h"
#include "tests/Source/Render/GL/GLFrameKit.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

using FrameKit::Frame;
using QvTest::GLErrorCheck;
using QvTest::GLWindow;

class GLMovepad : public FrameKit::ShaderFixture {
protected:
    void SetUp() override
    {
        FrameKit::ShaderFixture::SetUp();
        DevConfig("#def CFG_Anti_Alias 0\n#def CFG_UI_FX 0\n#def CFG_Flip 0\n#defprog CFG_Flip\n");
        // The demo's disc settings (its colours): the built-in ones draw the disc itself clear.
        std::filesystem::create_directories(Path("UI"));
        std::filesystem::copy_file(std::string(QV_SHADER_DIR) + "/../ui/MovePad.lua", Path("UI/MovePad.lua"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void TearDown() override
    {
        MovepadSettings::shared() = MovepadSettings();
        Camera::m_primaryCam = CameraInfo();
        Camera::m_subviewInfos[0] = CameraInfo();
        FrameKit::ShaderFixture::TearDown();
    }
};

TEST_F(GLMovepad, TheDiscWithARaisedDestination)
{
    GLWindow window(320, 240);
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    SimKit::World world;
    // The disc's own sizes (the destination circle's screen size, the readout's place) read the
    // camera the scene is drawn with.
    const vector3 eye(0.0f, 900.0f, 1300.0f);
    CameraInfo view;
    view.eye = eye;
    Camera::m_primaryCam = view;
    Camera::m_primaryCam.globalIndex = 1;
    Camera::m_subviewInfos[0] = Camera::m_primaryCam;

    MovepadSettings::shared() = MovepadSettings();
    ASSERT_TRUE(MovepadSettings::shared().load("data:UI\\MovePad.lua"));
    Movepad disc;
    disc.setMode(Movepad::Mode_On);
    disc.setFocused(true);
    disc.setOrigin(vector3::zero);
    Movepad::Data& d = disc.data();
    d.recomputeOrigin = false;
    d.planePoint = vector3(380.0f, 0.0f, 160.0f);
    d.destination = vector3(380.0f, 220.0f, 160.0f);
    d.height = 220.0f;

    ASSERT_EQ(GFX_subviewsApplyMask(SUBVIEW_Scene), 1);
    const int subview = GFX_subviewsGetGlobalIndex(0);
    matrix4 projection;
    GFX_matrixGenFrustum(projection, -0.5f, 0.5f, -0.375f, 0.375f, 1.0f, 5000.0f);
    GFX_subviewsSetMatrix(subview, MATRIX_Projection, projection);
    GFX_subviewsSetMatrix(subview, MATRIX_Camera, FrameKit::LookAt(eye, vector3(120.0f, 0.0f, 0.0f)));

    Frame frame;
    frame.scene = [&] {
        Selection nothing(1u << SF_Unwatched);
        disc.draw(nothing, false);
    };
    frame.Run();
    EXPECT_GT(d.innerRadius, 0.0f) << "the disc reaches the plane point";
    EXPECT_EQ(QvTest::CompareWithReference(window.ReadPixels(), window.width(), window.height(),
                                           FrameKit::Reference("movepad_disc.png"), 8, 255),
              "");
}

}  // namespace
