// The move disc on a real device (llvmpipe through the engine's window), in the demo's colours: the
// disc round its origin with its cross and its filled range, a destination raised above the plane (its circle on the
// plane, its own circle and the lines joining them), drawn by the disc's own line and fill batches
// through "ovr_orders" and "ovr_orders_fill" into the scene sub-view, against a reference image
// (each channel within 8, at most 0.5 % of the pixels beyond it; QV_UPDATE_REFERENCES=1 rewrites
// it); and the disc over a small fleet of a kit world, with the ships' feet on its plane and the
// distance readout beside the destination, drawn by the font system in a font the project's font
// tool's writer makes. Any GL error fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Source/Camera/Camera.h"
#include "Source/Engine/Movepad.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Render/GL/DebugRender.h"
#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "tests/Source/Render/GL/GLFrameKit.h"
#include "tests/Support/Sim/SimKit.h"
#include "tools/tgftool/TGFWriter.h"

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

// The fonts and their page textures go before the window (declared after it).
struct FontsGone {
    ~FontsGone()
    {
        FontSystem::Shutdown();
        TextureRegistry::release();
    }
};

// The scene's camera for the readout's placement (the whole window).
matrix4 gView, gProjection;
bool SceneView(const vector3&, matrix4& view, matrix4& projection, vector4& rect)
{
    view = gView;
    projection = gProjection;
    rect = vector4(0.0f, 1.0f, 0.0f, 1.0f);
    return true;
}

// Three ships of the local player round the disc's origin, one 300 above its plane, one 200 below
// and one on it: the two off the plane stand on their feet (a circle on the plane, a line up or
// down to the ship), the one on it needs none; the destination lies 900 away on the plane, its
// readout "900m" beside it.
TEST_F(GLMovepad, TheDiscWithTheShipsFeetAndTheDistanceReadout)
{
    TGFWrite::Font font;
    std::string error;
    font.faces.push_back(TGFWrite::Rasterise("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "Normal_320", 14,
                                             TGFWrite::Latin1Codes(), 256, &error));
    ASSERT_FALSE(font.faces.back().pages.empty()) << error;
    const std::vector<uint8_t> bytes = TGFWrite::Write(font);
    Write("UI/Font/default.tgf", std::string(bytes.begin(), bytes.end()));
    GLWindow window(320, 240);
    ASSERT_TRUE(window.ok());
    FontsGone fontsGone;
    GLErrorCheck errors;
    FontSystem::instance()->setResolution(320, 240);
    ASSERT_TRUE(FontSystem::instance()->loadBitmapFont("default"));
    SimKit::World world;
    const vector3 eye(0.0f, 1100.0f, 1500.0f), target(300.0f, 0.0f, 0.0f);
    CameraInfo view;
    view.eye = eye;
    Camera::m_primaryCam = view;
    Camera::m_primaryCam.globalIndex = 1;
    Camera::m_subviewInfos[0] = Camera::m_primaryCam;

    // The ships as the picker leaves them after a frame: seen by their player, in view at full
    // detail, with a rectangle on the screen.
    auto* type = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, "PAD_SHIP", 1000.0f, vector3(20.0f, 10.0f, 40.0f)));
    type->meshRenderLimit = 20000.0f;
    type->dotRenderLimit = 40000.0f;
    std::vector<Ship*> ships;
    Selection fleet(1u << SF_Unwatched);
    for (const vector3& at : {vector3(-150.0f, 300.0f, 100.0f), vector3(150.0f, -200.0f, -120.0f), vector3(0.0f, 0.0f, 250.0f)}) {
        Ship* ship = SimKit::spawnSquadronShip("PAD_SHIP", 0, at);
        ASSERT_NE(ship, nullptr);
        ships.push_back(ship);
        fleet.push_back(ship);
    }
    world.tick();
    for (Ship* ship : ships) {
        ship->getVisibility().inherentlyVisible(0, VisFull);
        ship->getInterpolData().resetTransform(ship->getPosition(), matrix3::ident);
        ship->setViewMask(0x00000001u);
        ship->setDistanceToCamera((ship->getPosition() - eye).length());
        Squadron* squadron = ship->getSquadron();
        squadron->m_rectangle[0] = squadron->m_rectangle[1] = 0.4f;
        squadron->m_rectangle[2] = squadron->m_rectangle[3] = 0.5f;
    }

    MovepadSettings::shared() = MovepadSettings();
    ASSERT_TRUE(MovepadSettings::shared().load("data:UI\\MovePad.lua"));
    Movepad disc;
    disc.setSelection(fleet);
    disc.setMode(Movepad::Mode_On);
    disc.setFocused(true);
    disc.setOrigin(vector3::zero);
    Movepad::Data& d = disc.data();
    d.recomputeOrigin = false;
    d.planePoint = vector3(900.0f, 0.0f, 0.0f);
    d.destination = d.planePoint;
    d.height = 0.0f;
    ASSERT_EQ(disc.readoutText(), "900m");

    ASSERT_EQ(GFX_subviewsApplyMask(SUBVIEW_Scene), 1);
    const int subview = GFX_subviewsGetGlobalIndex(0);
    GFX_matrixGenFrustum(gProjection, -0.5f, 0.5f, -0.375f, 0.375f, 1.0f, 5000.0f);
    gView = FrameKit::LookAt(eye, target);
    GFX_subviewsSetMatrix(subview, MATRIX_Projection, gProjection);
    GFX_subviewsSetMatrix(subview, MATRIX_Camera, gView);
    DebugRender::SetNearViewFinder(SceneView);
    DebugRenderProxyImp debug;
    DebugRender::Register(&debug);

    Frame frame;
    frame.scene = [&] {
        Selection nothing(1u << SF_Unwatched);
        disc.draw(nothing, false);
        DebugRender::Display(0.0f, DebugRender::kAllFlags);
    };
    frame.Run();
    DebugRender::Unregister(&debug);
    DebugRender::SetNearViewFinder(nullptr);
    EXPECT_EQ(d.feet.size(), 2u) << "a foot under each ship off the plane";
    EXPECT_EQ(QvTest::CompareWithReference(window.ReadPixels(), window.width(), window.height(),
                                           FrameKit::Reference("movepad_disc_feet_readout.png"), 8, 255),
              "");
}

}  // namespace
