// A ship's engines and lights on a real device (llvmpipe through the engine's window): a kit ship of
// a type read from the project's model tool's ship (nozzles, trail shapes, burns, glows and
// navigation lights, one of which casts a point light) flies on a stepped render clock, and its
// frame is drawn by the game's own paths: the ship pass (the hull, lit by the point lights the
// light update placed), the navigation lights' sprites and the engine pass's glows, burns and
// trails. Read back against a reference image beside the tests (each channel within 8, at most
// 0.5 % of the pixels beyond it; QV_UPDATE_REFERENCES=1 rewrites it); the same frame without
// sprites, its lights lit and dark, shows the point light on the deck. Any GL error fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/EngineBurn.h"
#include "Source/Engine/EngineGlow.h"
#include "Source/Engine/EngineTrail.h"
#include "Source/Engine/EngineTrailManager.h"
#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Graphics/ShipPass.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/NavLightManager.h"
#include "Source/Engine/NavLights.h"
#include "Source/Engine/SimView/SimView.h"
#include "Source/Engine/Viewer.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/Render/Objects/LightManager.h"
#include "tests/Source/Render/GL/GLFrameKit.h"
#include "tests/Source/Render/GL/GLModelKit.h"
#include "tests/Support/Sim/SimKit.h"
#include "tools/pmxtool/PMXWriter.h"

namespace {

using FrameKit::Frame;
using QvTest::GLErrorCheck;
using QvTest::GLWindow;

constexpr float kLength = 60.0f;

// The data the engines and lights read: the lights' settings and sprite, two blink styles that
// stay on (so that the frame does not hang on where the clocks stand), the trail, spark and flare
// textures.
class GLShipEngines : public FrameKit::ShaderFixture {
protected:
    void SetUp() override
    {
        FrameKit::ShaderFixture::SetUp();
        DevConfig("#def CFG_Anti_Alias 0\n#def CFG_UI_FX 0\n#def CFG_Flip 0\n#defprog CFG_Flip\n"
                  "#def CFG_Light_Quality 1\n");
        Write("scripts/navlights.lua", "lightTextureName = \"effect/navlights/light.tga\"\n");
        const std::string steady = "NAVS = { climbTime = 0, topWaitTime = 1, decayTime = 0, bottomWaitTime = 0 }\n";
        Write("scripts/NavLightStyles/slowblink.navs", steady);
        Write("scripts/NavLightStyles/strobe.navs", steady);
        Image("effect/navlights/light.tga", "glow", 32);
        Image("effect/trails/trail.tga", "glow", 32);
        Image("effect/trails/sparktexMono.tga", "glow", 16);
        Image("effect/trails/flare.tga", "glow", 64);
    }
    void Image(const std::string& name, const char* kind, uint32_t size)
    {
        const std::vector<uint8_t> bytes = PMXWrite::SpotTarga(kind, size);
        Write(name, std::string(bytes.begin(), bytes.end()));
    }
};

// The view's visuals, which give each ship made meanwhile an instance of its type's mesh.
struct ViewVisuals {
    ViewVisuals() { SimView::installVisuals(); }
    ~ViewVisuals() { SimView::uninstall(); }
};

// The managers of the engines and of the lights for the guard's life (made after the data folder
// holds their files).
struct EngineManagers {
    EngineManagers()
    {
        NavLightManager::release();
        NavLightManager::i();
        EngineTrailManager::startup();
        EngineBurnManager::startup();
        EngineGlowManager::startup();
    }
    ~EngineManagers()
    {
        EngineGlowManager::shutdown();
        EngineBurnManager::shutdown();
        EngineTrailManager::shutdown();
        NavLightManager::release();
    }
};

// A camera standing at `eye` looking at `target`, up +y.
class LookCamera : public Camera {
public:
    LookCamera(const vector3& eye, const vector3& target, float aspect)
    {
        setAspectRatio(aspect);
        setVerticalFOV(50.0f);
        setNearClip(2.0f);
        setFarClip(5000.0f);
        m_view = FrameKit::LookAt(eye, target);
        update();
        updateSubviews(true);
    }
};

// The render lists holding the ship, as the viewer would after placing it in the one sub-view.
struct ShipOnLists {
    Viewer viewer;
    explicit ShipOnLists(Ship* ship)
    {
        g_pViewer = &viewer;
        viewer.updateRenderListEnt(ship, true);
    }
    ~ShipOnLists() { g_pViewer = nullptr; }
};

// The type's engines tuned as the demo ships' scripts tune theirs.
void TuneEngines(EntWithMeshStatic* type)
{
    EngineTrailStatic* trails = type->meshModel->engineTrails;
    for (unsigned long nozzle = 0; nozzle < trails->getNumNozzles(); ++nozzle)
        engineTrailSetTweaks(*trails, nozzle, 1.5f, "trail.tga", 0.95f, 0.5f, 0.025f, 2.0f);
    for (unsigned int b = 0; b < trails->getBurnStatic()->count(); ++b) {
        EngineBurnInfo& burn = *trails->getBurnStatic()->get(b);
        EngineBurnManager::setSparks(burn, 4, 0.6f, 1.2f, 2.0f, 1.5f);
        burn.flareParameter = 0.0f;
        burn.flarePosition = 0.2f;
        burn.flareSize = 18.0f;
    }
    EngineGlowManager::setGlow(*trails->getGlowStatic(), 5.0f, 1.0f, 1.05f, 20.0f, 300.0f, 200.0f, 3.0f,
                               vector4(140.0f / 255.0f, 205.0f / 255.0f, 1.0f, 110.0f / 255.0f));
}

// Scene lights: a dim key light from above and behind the camera's side, a low ambient, so that a
// point light on the hull shows.
void SceneLights()
{
    const float light[4] = {0.3f, -0.8f, 0.5f, 0.0f};
    ASSERT_TRUE(GFX_globalSetDataSingle(GFX_identGenStr("keyLightDir", false), DT_Float, light, 16));
    const float colour[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    GFX_globalSetDataSingle(GFX_identGenStr("keyLightColour", false), DT_Float, colour, 16);
    const float ambient[4] = {0.15f, 0.15f, 0.15f, 1.0f};
    ASSERT_TRUE(GFX_globalSetDataSingle(GFX_identGenStr("ambientColour", false), DT_Float, ambient, 16));
}

TEST_F(GLShipEngines, AMovingShipsTrailBurnGlowAndLights)
{
    GLWindow window(320, 240);
    ASSERT_TRUE(window.ok());
    GLErrorCheck errors;
    ModelKit::Started started;
    ViewVisuals visuals;
    SimKit::World world;
    EngineManagers managers;

    EntStatic* record = SimKit::plainRecord(EntType::Ship, "kit_engines", 1000.0f, PMXWrite::ShipHalfExtents(kLength));
    PMXWrite::Model model = PMXWrite::ShipModel(kLength, "ship", "8888", false, false, false, false, false, true);
    PMXWrite::AddEngines(model, kLength);
    ASSERT_TRUE(SimKit::loadModelFile(record, model));
    auto* type = dynamic_cast<EntWithMeshStatic*>(record);
    ASSERT_NE(type, nullptr);
    ASSERT_NE(type->meshModel, nullptr);
    type->meshRenderLimit = 5000.0f;
    ASSERT_NE(type->meshModel->engineTrails, nullptr);
    ASSERT_EQ(type->meshModel->engineTrails->getNumNozzles(), 2u);
    ASSERT_EQ(type->meshModel->engineTrails->getBurnStatic()->count(), 2u);
    ASSERT_EQ(type->meshModel->engineTrails->getGlowStatic()->m_bindings[0].size(), 2u);
    ASSERT_NE(type->meshModel->navLights, nullptr);
    ASSERT_EQ(type->meshModel->navLights->m_lights.size(), 3u);
    TuneEngines(type);

    // The ship flies along +z at 60 units a second under full thrust; the frames step an eighth of
    // a second (exact in binary) for two seconds.
    const vector3 velocity(0.0f, 0.0f, 60.0f);
    const vector3 start(0.0f, 0.0f, -150.0f);
    Ship* ship = SimKit::spawnShip(0, start, velocity, nullptr, "kit_engines");
    ASSERT_NE(ship, nullptr);
    // One simulation tick: the ship is no longer newborn, so it is drawn and shows its trails.
    world.tick();
    // Its own player sees it (the glows are drawn for the ships the local player sees).
    ship->getVisibility().inherentlyVisible(0, VisFull);
    NavLights* lights = ship->getNavLights();
    ASSERT_NE(lights, nullptr);
    EXPECT_FALSE(lights->isWorkerFree()) << "the strobe's point light puts the ship on the worker's list";
    lights->setClock(0.0f);
    EngineTrailSystem* engines = ship->getEngineTrails();
    ASSERT_NE(engines, nullptr);
    engines->enableThrustUpdate(false);
    engines->setTrailState(EngineTrailSystem::TS_On);
    engines->setThrustStrength(1.0f);
    engines->setVelocity(velocity);

    const float dt = 0.125f;
    const int steps = 16;
    vector3 at = start;
    const auto place = [&](float t) {
        at = start + velocity * t;
        ship->setTransform(at, matrix3::ident);
        ship->getInterpolData().resetTransform(at, matrix3::ident);
        ship->updateJointTxfm();
        Interpolator::m_oldTime = t;
        Interpolator::m_renderTime = 0.0f;
    };
    for (int k = 0; k <= steps; ++k) {
        place(dt * static_cast<float>(k));
        // The viewer's per-object update, then the worker's light update.
        engines->update(Interpolator::m_oldTime, dt);
        NavLightManager::updateNavLights(dt);
    }
    EXPECT_GT(engines->getGlow(), 0.9f) << "full thrust shows";
    ASSERT_NE(engines->getTrail(0), nullptr);

    ShipOnLists lists(ship);
    // Behind the ship and to its right, a little above: the hull's side and top, the glows in the
    // nozzles and the trails running back past the camera's side.
    const vector3 eye = at + vector3(85.0f, 45.0f, -80.0f);
    const vector3 target = at + vector3(0.0f, 0.0f, -35.0f);
    ship->setViewMask(1u);
    ship->setDistanceToCamera((at - eye).length());
    // The engine pass's step: a paused frame (0) repeats the flicker of the last running one.
    const auto draw = [&](bool sprites, float power, float step) {
        lights->setPower(power);
        NavLightManager::i()->enable(sprites);
        NavLightManager::updateNavLights(0.0f);
        Frame frame;
        frame.clear = vector4(0.02f, 0.02f, 0.05f, 1.0f);
        frame.scene = [&] {
            LookCamera camera(eye, target, static_cast<float>(window.width()) / static_cast<float>(window.height()));
            ASSERT_NO_FATAL_FAILURE(SceneLights());
            renderShips();
            NavLightManager::drawAll(lists.viewer.getRenderListType(EntType::Ship), 0.0f);
            drawAllEngineTrails(step);
        };
        frame.Run();
        return window.ReadPixels();
    };
    const std::vector<uint8_t> full = draw(true, 1.0f, dt);
    EXPECT_GT(EngineGlowManager::i()->recorded().size(), 0u) << "glows";
    EXPECT_GT(EngineBurnManager::i()->recordedCount(EngineBurnManager::kFlareRow), 0u) << "burn flares";
    EXPECT_GT(EngineBurnManager::i()->recordedCount(EngineBurnManager::kSparkRow), 0u) << "burn sparks";
    EXPECT_GT(NavLightManager::i()->batchDraws(), 0u) << "light sprites";
    EXPECT_EQ(QvTest::CompareWithReference(full, window.width(), window.height(),
                                           FrameKit::Reference("ship_engines_lights.png")),
              "");

    // The hull under the bridge strobe's point light: without sprites, and with the flicker of the
    // frame above repeated, the frame with the lights lit is brighter on the deck round the bridge
    // than with them dark, and nowhere darker.
    const std::vector<uint8_t> lit = draw(false, 1.0f, 0.0f);
    const std::vector<uint8_t> dark = draw(false, 0.0f, 0.0f);
    int brighter = 0, darker = 0;
    for (size_t i = 0; i < lit.size(); i += 4) {
        const int before = dark[i] + dark[i + 1] + dark[i + 2];
        const int after = lit[i] + lit[i + 1] + lit[i + 2];
        brighter += after > before + 30 ? 1 : 0;
        darker += after < before - 8 ? 1 : 0;
    }
    EXPECT_GT(brighter, 800) << "the point light lights the deck round the bridge";
    EXPECT_EQ(darker, 0);
    Interpolator::m_oldTime = 0.0f;
}

}  // namespace
