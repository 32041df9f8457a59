// The legacy game frame without a device: the application start-up over the legacy data's shaders,
// the order of a frame's steps as the least forms and the recording renderer table report them
// (with the sensors view, a pause, a hidden background, effects and ships switched off), the
// effect clock across games, weapon fire in a crowded scene, dust clouds and clouds far to near,
// the wireframe switch and the render-state snapshot.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "Source/Camera/CameraOrbitTarget.h"
#include "Source/Engine/DotManager.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/GameFrameSteps.h"
#include "Source/Engine/Graphics/BgLightAnim.h"
#include "Source/Engine/Graphics/FogManager.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/NavLightManager.h"
#include "Source/Engine/PathList.h"
#include "Source/Engine/Physics/PhysicsEngine.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/SimVis/LodFX.h"
#include "Source/Engine/SimVis/SimVis.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Viewer.h"
#include "Source/Engine/Waypoint.h"
#include "Source/Engine/gameRender.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Render/Objects/BatchMeshRender.h"
#include "Source/Render/Objects/LightManager.h"
#include "Source/Render/Objects/Material.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/Render/Objects/StateBlock/StateBlockManager.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/Support/StandInRecorder.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Render/FxGL/EffectKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"
#include "tools/pmxtool/LegacyWriter.h"

namespace LegacyGameFrameTesting {

// The checks between the world pass's groups, by label.
std::vector<std::string>& Checks()
{
    static std::vector<std::string> checks;
    return checks;
}

// An object of the frame's lists that reports how it was drawn.
class Listed : public EntWithMesh {
public:
    Listed(EntType type, const char* name, float distance) : EntWithMesh(type, "Listed", true, nullptr), m_name(name)
    {
        setDistanceToCamera(distance);
    }
    const char* saveToken() const override { return "LegacyTestListed"; }
    void render(const Camera*, MeshRenderProxy& proxy) override
    {
        StandIn::record(("draw " + m_name).c_str());
        if (dynamic_cast<BatchMeshRender*>(&proxy) != nullptr)
            StandIn::record(("batched " + m_name).c_str());
    }
    void render(matrix4&) override { StandIn::record(("draw " + m_name).c_str()); }

private:
    std::string m_name;
};

// The main screen's draw as the scheduler runs it once a frame: the frame time is this task's step.
class DrawTask : public Task {
public:
    explicit DrawTask(const Camera* camera) : m_camera(camera) {}
    int taskFunction(float) override
    {
        gameRender3DSetup(m_camera);
        gameRender3D(m_camera);
        return 0;
    }

private:
    const Camera* m_camera;
};

std::string WindowsPath(std::string path)
{
    for (char& c : path)
        c = c == '/' ? '\\' : c;
    return path;
}

class LegacyGameFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A background of two plain stars, as the model writer writes one.
        std::vector<PMXWrite::PointStar> field;
        for (const vector3& at : {vector3(0.0f, 0.0f, 100.0f), vector3(10.0f, 0.0f, 100.0f)}) {
            PMXWrite::PointStar star;
            star.position = at;
            field.push_back(star);
        }
        PMXLegacy::Background sky;
        sky.pointLists = {field};
        const std::vector<uint8_t> bytes = PMXLegacy::WriteBackground(sky);
        QvTest::WriteFile(m_data / "Background/field/field.pmx", std::string(bytes.begin(), bytes.end()));
        m_aliased = FilePath::AddAlias("data", "frame fixture data", 90, FilePathHD::Create(WindowsPath(m_data.Path()).c_str(), SM_Read));
        RglKit::ResetAnswers();
        Checks().clear();
        gl = RglKit::MakeTable();
        gl.checkDefaultState = [](const char* label, DefaultOpenGLState) { Checks().push_back(label); };
        EntID::Initialize();
        universe = SimKit::newUniverse();
        for (EntType type : {EntType::WeaponFire, EntType::DustCloud, EntType::Cloud, EntType::Nebula, EntType::Pebble,
                             EntType::Missile, EntType::Asteroid})
            EntStatic::Create("Listed", type);
        g_pViewer = new Viewer;
        // A thousand units out from the origin, a little above it.
        camera.setTarget(vector3(0.0f, 0.0f, 0.0f));
        camera.setDistance(1000.0f);
        camera.setDeclination(20.0f);
        camera.update();
        taskStartup();
        taskSetFixedTimeElapsed(0.05f);
        draw.startTask("draw", 0.0f, TaskOncePerFrame);
        Interpolator::m_bPaused = false;
        Interpolator::m_timeDistortion = 1.0f;
        Interpolator::m_realTimeDistortion = 1.0f;
        SensorsManager::setEnabled(false);
        g_bDisplayBackground = true;
        g_renderEffects = true;
        g_renderShips = true;
        // One effect at the origin, in the camera's view: its updates and draws show the frame's
        // effect steps.
        FXManager::Shutdown();
        FXManager::Initialize();
        FxKit::Log().clear();
        FXManager::Instance()->TypeAdd(new FxKit::StepType("frame", 0.0f, 50.0f));
        placeEffect();
    }
    // The effect's first update gives it its sphere, so that it can be drawn before any frame time.
    void placeEffect()
    {
        FXManager::Instance()->ObjectCreate("frame", nullptr, 0);
        FXManager::Instance()->Update(0, 0.0f);
    }
    // The effect's logged steps of one kind ("update" or "draw").
    static std::vector<std::string> effectSteps(const std::string& kind)
    {
        return FxKit::ManagerFixture::Lines(kind + " frame");
    }
    void TearDown() override
    {
        gameRenderShutdownGame();
        FXManager::Shutdown();
        for (Ent* ent : owned)
            delete ent;
        owned.clear();
        delete g_pViewer;
        g_pViewer = nullptr;
        draw.stopTask();
        taskSetFixedTimeElapsed(0.0f);
        taskShutdown();
        FogManager::release();
        delete universe;
        universe = nullptr;
        staticClose();
        PhysicsEngine::shutdown();
        EntID::Shutdown();
        Interpolator::m_totalTime = 0.0f;
        Interpolator::m_bPaused = false;
        SensorsManager::setEnabled(false);
        if (m_aliased)
            FilePath::RemoveAlias("data", "frame fixture data");
        // An emptied alias still counts as registered, and then plain disk paths stop resolving
        // for the tests that run after this one.
        if (FilePath::GetSourceTable().empty())
            FilePath::RemoveAllAliases();
        gl = rndTable{};
    }
    Listed* list(EntType type, const char* name, float distance = 100.0f)
    {
        Listed* ent = new Listed(type, name, distance);
        ent->setNewborn(false);
        owned.push_back(ent);
        g_pViewer->getRenderListType(type).push_back(ent);
        return ent;
    }
    // The frame's reports, the draws, lights and batches among them, without the light counts.
    std::vector<std::string> frame(QvTest::StandInRecorder& recorder)
    {
        recorder.clear();
        Checks().clear();
        FxKit::Log().clear();
        taskDispatch();
        return recorder.names();
    }

    QvTest::TempDir m_data;
    bool m_aliased = false;
    CameraOrbitTarget camera;
    DrawTask draw{&camera};
    std::vector<Ent*> owned;
};

size_t Position(const std::vector<std::string>& names, const std::string& name)
{
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return i;
    return names.size();
}

TEST_F(LegacyGameFrame, TheWorldPassRunsItsGroupsInOrderWithTheirChecks)
{
    QvTest::StandInRecorder recorder;
    ASSERT_TRUE(gameRenderLoadBackground("field"));
    const std::vector<std::string> all = {"starting 3d", "start", "post effects", "ships", "resources", "pebbles",
                                          "solid ents", "battle scar", "battle scar HS", "weapon fire", "dust clouds",
                                          "camera effects", "way points", "navlights", "engine trails", "glare",
                                          "done 3d"};
    struct Case {
        const char* name;
        bool sensors, effects, ships;
        std::vector<std::string> checks;
        std::vector<std::string> present, absent;
        // Whether the effects are drawn, and in far mode.
        bool drawn, farMode;
    };
    const Case cases[] = {
        {"the plain frame", false, true, true, all, {"draw fire"}, {}, true, false},
        {"the sensors view", true, true, true,
         {"starting 3d", "start", "post effects", "ships", "resources", "pebbles", "solid ents", "battle scar",
          "battle scar HS", "dust clouds", "camera effects", "way points", "navlights", "glare", "done 3d"},
         {}, {"draw fire"}, false, true},
        {"effects off", false, false, true,
         {"starting 3d", "start", "post effects", "ships", "resources", "pebbles", "solid ents", "battle scar",
          "battle scar HS", "weapon fire", "dust clouds", "camera effects", "way points", "navlights",
          "engine trails", "glare", "done 3d"},
         {}, {}, false, false},
        {"ships off", false, true, false,
         {"starting 3d", "start", "post effects", "ships", "resources", "pebbles", "solid ents", "battle scar",
          "battle scar HS", "weapon fire", "dust clouds", "camera effects", "way points", "glare", "done 3d"},
         {}, {}, true, false},
    };
    list(EntType::WeaponFire, "fire");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RglKit::Calls().clear();
        SensorsManager::setEnabled(c.sensors);
        g_renderEffects = c.effects;
        g_renderShips = c.ships;
        // A dot waiting in the batch: the frame draws the batch once the ships are drawn.
        DotManager::i()->batchPoint(vector4(0.0f, 0.0f, 100.0f, 1.0f), vector4(1.0f, 1.0f, 1.0f, 1.0f), 2.0f,
                                    srcalphaBlend, invsrcalphaBlend);
        const uint32_t lightUpdates = NavLightManager::updateCalls();
        const uint32_t trailPasses = engineTrailsDrawCount();
        const uint32_t timed = renderTimedFrames();
        const std::vector<std::string> names = frame(recorder);
        // The render timer brackets the frame once.
        EXPECT_EQ(renderTimedFrames(), timed + 1);
        EXPECT_GE(getRenderMS(false), 0.0f);
        EXPECT_EQ(NavLightManager::updateCalls(), lightUpdates + 1) << "the lights are updated once a frame";
        EXPECT_EQ(Checks(), c.checks);
        // The trail pass runs with the ships, outside the sensors view.
        EXPECT_EQ(engineTrailsDrawCount() - trailPasses, c.ships && !c.sensors ? 1u : 0u);
        for (const std::string& name : c.present)
            EXPECT_LT(Position(names, name), names.size()) << name;
        for (const std::string& name : c.absent)
            EXPECT_EQ(Position(names, name), names.size()) << name;
        // The effect created in normal mode is drawn unless effects are off or the sensors view
        // draws only far-mode effects.
        EXPECT_EQ(effectSteps("draw").size(), c.drawn ? 1u : 0u);
        if (c.effects) {
            EXPECT_EQ(FXManager::Instance()->GetFarMode(), c.farMode);
        }
        // The glare at the game's intensity, once a frame.
        EXPECT_EQ(RglKit::CallsOf("renderGlare"), (std::vector<std::vector<double>>{{double(0.35f)}}));
        // The steps around the groups, in their order.
        EXPECT_TRUE(DotManager::i()->batched().empty()) << "the frame draws the dots it was given";
    }
}

// With the computer players' paths asked for, each path of the universe's list is drawn as one
// yellow line through its waypoints (a path of one waypoint draws none); not asked, none is.
TEST_F(LegacyGameFrame, TheComputerPlayersPathsAreDrawnInYellowOnlyWhenAsked)
{
    struct Line {
        int count;
        vector4 colour;
    };
    static std::vector<Line> lines;
    gl.renderPrimitive = [](PrimitiveType type, int count, const FatVertex* vertices, unsigned int) {
        if (type == lineStripPrim && count > 0)
            lines.push_back({count, vector4(vertices[0].values[kFatColour], vertices[0].values[kFatColour + 1],
                                            vertices[0].values[kFatColour + 2], vertices[0].values[kFatColour + 3])});
    };
    auto* two = new WaypointPath("two");
    two->append(new Waypoint(vector3(0.0f, 0.0f, 0.0f)));
    two->append(new Waypoint(vector3(100.0f, 0.0f, 0.0f)));
    auto* one = new WaypointPath("one");
    one->append(new Waypoint(vector3(5.0f, 0.0f, 0.0f)));
    universe->getPathList().addPath(two);
    universe->getPathList().addPath(one);
    // The paths draw themselves through the render objects' table.
    rndTable* const savedTable = Core::m_gl;
    Core::setTable(&gl);
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "asked" : "not asked");
        g_bRenderAIPaths = shown;
        lines.clear();
        gameRender3D(&camera);
        ASSERT_EQ(lines.size(), shown ? 1u : 0u);
        if (shown) {
            EXPECT_EQ(lines[0].count, 2);
            EXPECT_EQ(lines[0].colour, vector4(1.0f, 1.0f, 0.0f, 1.0f));
        }
    }
    Core::setTable(savedTable);
    g_bRenderAIPaths = false;
}

TEST_F(LegacyGameFrame, TheSetUpDrawsTheBackgroundOnlyWhenShownAndLoaded)
{
    QvTest::StandInRecorder recorder;
    struct Case {
        const char* name;
        bool load, shown;
        bool drawn;
    };
    const Case cases[] = {{"loaded and shown", true, true, true},
                          {"loaded and hidden", true, false, false},
                          {"none loaded", false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gameRenderShutdownGame();
        if (c.load) {
            ASSERT_TRUE(gameRenderLoadBackground("field"));
        }
        g_bDisplayBackground = c.shown;
        recorder.clear();
        RglKit::Calls().clear();
        const uint32_t lightUpdates = BgLightAnim::s_updates;
        gameRender3DSetup(&camera);
        EXPECT_EQ(BgLightAnim::s_updates - lightUpdates, c.drawn ? 1u : 0u) << "the sky's light with the sky";
        // The view is loaded either way, last; the background's rotation first, only when it is drawn.
        const std::vector<std::vector<double>> products = RglKit::CallsOf("multMatrix");
        const matrix4& view = camera.getViewMatrix();
        const matrix4& rotation = camera.getViewRotation();
        ASSERT_FALSE(products.empty());
        EXPECT_EQ(products.back(), std::vector<double>(std::begin(view.m), std::end(view.m)));
        if (c.drawn) {
            ASSERT_GE(products.size(), 2u);
            EXPECT_EQ(products.front(), std::vector<double>(std::begin(rotation.m), std::end(rotation.m)));
        } else {
            EXPECT_EQ(products.size(), 1u);
        }
        // Fog is on for the solid world.
        EXPECT_TRUE(FogManager::i()->isActive());
    }
    // A background that does not load, or a name that is a path (levels come from peers), leaves none.
    QvTest::FatalReportsExpected refusals;
    for (const char* name : {"Missing", "../field", "field/field"}) {
        ASSERT_TRUE(gameRenderLoadBackground("field"));
        EXPECT_FALSE(gameRenderLoadBackground(name)) << name;
        EXPECT_EQ(g_pBackground, nullptr) << name;
    }
}

TEST_F(LegacyGameFrame, APauseStopsTheVisualStepAndEffectsButNotFogOrTasks)
{
    QvTest::StandInRecorder recorder;
    // The effect clock runs on from earlier frames: start this game's time there.
    Interpolator::m_totalTime = gameRenderEffectClock();
    FogManager* fog = FogManager::i();
    fog->setFogEnd(1000.0f);
    fog->addInterpolator(FogEnd, 10.0f, 2000.0f);
    struct Case {
        const char* name;
        bool paused;
        float distortion;
        uint32_t visualMs;
        bool effects;
    };
    const Case cases[] = {{"running", false, 1.0f, 50, true}, {"half speed", false, 0.5f, 25, true},
                          {"paused", true, 1.0f, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Interpolator::m_bPaused = c.paused;
        Interpolator::m_timeDistortion = c.distortion;
        Interpolator::m_totalTime += 0.1f;
        const float endBefore = fog->end();
        const uint32_t updatesBefore = fog->m_updates;
        frame(recorder);
        EXPECT_EQ(static_cast<uint32_t>(NavLightManager::lastUpdateStep() * 1000.0f + 0.5f), c.visualMs);
        EXPECT_EQ(static_cast<uint32_t>(SimVis::lastUpdateStep() * 1000.0f + 0.5f), c.visualMs);
        EXPECT_EQ(effectSteps("update").size(), c.effects ? 1u : 0u);
        // Fog moves with the frame time whatever the pause.
        EXPECT_EQ(fog->m_updates, updatesBefore + 1);
        EXPECT_FLOAT_EQ(fog->end(), endBefore + 5.0f);
    }
}

TEST_F(LegacyGameFrame, TheEffectClockIsKeptAcrossGames)
{
    QvTest::StandInRecorder recorder;
    Interpolator::m_totalTime = 100000.0f;
    frame(recorder);
    EXPECT_EQ(gameRenderEffectClock(), 100000.0f);
    // A new game starting at a lower time: no update on its first frame, one on the next.
    gameRenderShutdownGame();
    gameRenderStartupGame();
    Interpolator::m_totalTime = 3.0f;
    placeEffect();
    frame(recorder);
    EXPECT_TRUE(effectSteps("update").empty());
    EXPECT_EQ(gameRenderEffectClock(), 3.0f);
    Interpolator::m_totalTime = 3.1f;
    frame(recorder);
    EXPECT_EQ(effectSteps("update"), std::vector<std::string>{"update frame 0.1000"});
}

// The scene's fixed lights (the ambient and two directional key lights) and `points` point lights
// of the light manager, reaching the origin: unattenuated, or attenuated with a range of 100.
void AddSceneLights(int points, bool attenuated = false)
{
    LightManager& lights = *LightManager::i();
    for (int32_t type : {Light::Ambient, Light::Directional, Light::Directional}) {
        auto* light = new Light;
        light->type = type;
        lights.addLight(light);
    }
    for (int n = 0; n < points; ++n) {
        LightHandle handle(lights.createPointLight("point"));
        if (attenuated)
            handle.getLightPtrForModification()->setAttenConst(100.0f);
    }
}

// The hardware lights switched off one by one (executeLights switches them all at once, index -1).
std::vector<std::vector<double>> LightsSwitchedOffSingly()
{
    std::vector<std::vector<double>> off;
    for (const std::vector<double>& call : RglKit::CallsOf("setLight"))
        if (call.size() == 2 && call[0] >= 0 && call[1] == 0)
            off.push_back(call);
    return off;
}

TEST_F(LegacyGameFrame, WeaponFireSwitchesSpareLightsOffOnlyInAQuietScene)
{
    QvTest::StandInRecorder recorder;
    list(EntType::WeaponFire, "fire");
    struct Case {
        const char* name;
        int pointLights;
        std::vector<std::vector<double>> switchedOff;
    };
    const Case cases[] = {{"three lights", 0, {{3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}}},
                          {"seven lights", 4, {{7, 0}}},
                          {"more than seven", 6, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(LightManager::startup());
        AddSceneLights(c.pointLights);
        recorder.succeedAll();
        RglKit::Calls().clear();
        frame(recorder);
        EXPECT_EQ(LightsSwitchedOffSingly(), c.switchedOff);
        EXPECT_EQ(recorder.count("draw fire"), 1u);
        for (Ent* ent : owned)
            EXPECT_EQ(ent->getLastDrawnFrame(), gameRenderGetCounter()) << "a drawn shot keeps the frame";
        LightManager::shutdown();
    }
    // A newborn shot is not drawn yet: it keeps the frame it was last drawn in.
    recorder.succeedAll();
    for (Ent* ent : owned)
        ent->setNewborn(true);
    const std::vector<std::string> names = frame(recorder);
    EXPECT_EQ(Position(names, "draw fire"), names.size());
    for (Ent* ent : owned)
        EXPECT_EQ(ent->getLastDrawnFrame() + 1, gameRenderGetCounter());
}

TEST_F(LegacyGameFrame, AMissileAPointLightReachesIsDrawnDirectlyTheOthersBatched)
{
    ASSERT_TRUE(LightManager::startup());
    AddSceneLights(0);
    // A point light of range 100 at (1000, 0, 0).
    LightHandle flare(LightManager::i()->createPointLight("flare"));
    Light* light = flare.getLightPtrForModification();
    light->position = vector3(1000.0f, 0.0f, 0.0f);
    light->setAttenConst(100.0f);
    list(EntType::Missile, "lit missile")->setPosition(vector3(1050.0f, 0.0f, 0.0f));
    list(EntType::Missile, "dark missile")->setPosition(vector3(-1000.0f, 0.0f, 0.0f));
    list(EntType::Missile, "edge missile")->setPosition(vector3(1000.0f, 0.0f, 100.0f));
    QvTest::StandInRecorder recorder;
    recorder.succeedAll();
    frame(recorder);
    for (const char* name : {"lit missile", "dark missile", "edge missile"})
        EXPECT_EQ(recorder.count(std::string("draw ") + name), 1u) << name;
    EXPECT_EQ(recorder.count("batched lit missile"), 0u) << "its own point light makes it a direct draw";
    EXPECT_EQ(recorder.count("batched dark missile"), 1u);
    EXPECT_EQ(recorder.count("batched edge missile"), 0u) << "a point exactly at the range is reached";
    EXPECT_EQ(LightManager::i()->lightCount(), 0u) << "the frame ends with its lights off";
    LightManager::shutdown();
}

TEST_F(LegacyGameFrame, DustCloudsAndCloudsAreDrawnFarToNear)
{
    QvTest::StandInRecorder recorder;
    list(EntType::DustCloud, "near dust", 200.0f);
    list(EntType::DustCloud, "far dust", 9000.0f);
    list(EntType::Cloud, "middle cloud", 4000.0f);
    list(EntType::Cloud, "farthest cloud", 12000.0f);
    list(EntType::Nebula, "nebula", 1.0f);
    std::vector<std::string> draws;
    for (const std::string& name : frame(recorder))
        if (name.rfind("draw ", 0) == 0)
            draws.push_back(name);
    EXPECT_EQ(draws, (std::vector<std::string>{"draw farthest cloud", "draw far dust", "draw middle cloud",
                                               "draw near dust", "draw nebula"}));
    // All of them through the batching proxy.
    for (const char* name : {"near dust", "far dust", "middle cloud", "farthest cloud", "nebula"})
        EXPECT_EQ(recorder.count(std::string("batched ") + name), 1u) << name;
}

TEST_F(LegacyGameFrame, TheWireframeSwitchSetsTheFillMode)
{
    const std::pair<bool, double> cases[] = {{true, 2304.0}, {false, 2305.0}};
    for (const auto& [on, mode] : cases) {
        RglKit::Calls().clear();
        gameRenderSetWireframeMode(on);
        EXPECT_EQ(RglKit::CallsOf("setPolyFill"), (std::vector<std::vector<double>>{{mode}})) << on;
    }
}

// A renderer of a few values the snapshot reads and writes.
struct FakeState {
    std::map<uint32_t, bool> caps;
    uint32_t src = 1, dest = 0, unit = 0, side = 2816;
    std::map<uint32_t, uint32_t> modes;
    std::map<std::pair<uint32_t, uint32_t>, vector4> material;
};
FakeState& State()
{
    static FakeState state;
    return state;
}

void InstallFakeState()
{
    State() = FakeState{};
    gl.setCap = [](unsigned int cap, bool on) -> bool {
        State().caps[cap] = on;
        return true;
    };
    gl.getCap = [](BooleanCap cap) -> bool { return State().caps[cap]; };
    gl.setSrcBlend = [](unsigned int v) { State().src = v; };
    gl.getSrcBlend = []() -> unsigned int { return State().src; };
    gl.setDestBlend = [](unsigned int v) { State().dest = v; };
    gl.getDestBlend = []() -> unsigned int { return State().dest; };
    gl.setTextureUnit = [](unsigned int u) { State().unit = u; };
    gl.getTextureUnit = []() -> unsigned int { return State().unit; };
    gl.setTextureUnitMode = [](unsigned int m) { State().modes[State().unit] = m; };
    gl.getTextureUnitMode = []() -> unsigned int { return State().modes[State().unit]; };
    gl.setMaterialSide = [](MaterialSide s) -> MaterialSide {
        const MaterialSide was = MaterialSide(State().side);
        State().side = s;
        return was;
    };
    gl.getMaterialSide = []() -> MaterialSide { return MaterialSide(State().side); };
    gl.setMaterialProperty = [](unsigned int p, const vector4& v) { State().material[{State().side, p}] = v; };
    gl.getMaterialProperty = [](MaterialProperty p) -> vector4 { return State().material[{State().side, p}]; };
}

TEST_F(LegacyGameFrame, ASnapshotPutsTheStateBackOnEveryExit)
{
    InstallFakeState();
    State().caps = {{1, true}, {4, false}, {6, false}, {25, true}, {9, true}};
    State().modes = {{0, 0x501}, {1, 0x505}};
    State().material[{2816, 2}] = vector4(1.0f, 0.5f, 0.25f, 1.0f);
    State().material[{2817, 1}] = vector4(0.1f, 0.2f, 0.3f, 0.4f);
    State().unit = 2;
    const FakeState before = State();
    auto disturb = [] {
        gl.setCap(1, false);
        gl.setCap(4, true);
        gl.setCap(6, true);
        gl.setCap(25, false);
        gl.setCap(9, false);
        gl.setSrcBlend(772);
        gl.setDestBlend(773);
        gl.setTextureUnit(1);
        gl.setTextureUnitMode(0x500);
        gl.setMaterialSide(backSide);
        gl.setMaterialProperty(1, vector4(9.0f, 9.0f, 9.0f, 9.0f));
    };
    auto same = [&before] {
        // A capability the snapshot read without its being set reads as off on both sides.
        std::map<uint32_t, bool> now = State().caps, then = before.caps;
        for (const auto& [cap, on] : now)
            then.emplace(cap, false);
        for (const auto& [cap, on] : then)
            now.emplace(cap, false);
        EXPECT_EQ(now, then);
        EXPECT_EQ(State().src, before.src);
        EXPECT_EQ(State().dest, before.dest);
        EXPECT_EQ(State().unit, before.unit);
        EXPECT_EQ(State().side, before.side);
        for (uint32_t unit = 0; unit < 4; ++unit) {
            const auto was = before.modes.find(unit);
            EXPECT_EQ(State().modes[unit], was != before.modes.end() ? was->second : 0u) << unit;
        }
        for (const auto& [key, value] : before.material) {
            EXPECT_EQ(State().material[key].x, value.x);
            EXPECT_EQ(State().material[key].w, value.w);
        }
        EXPECT_EQ((State().material[{2817u, 1u}].x), 0.1f);
    };
    {
        PartialRenderState state;
        disturb();
    }
    same();
    try {
        PartialRenderState state;
        disturb();
        throw std::runtime_error("a draw gave up");
    } catch (const std::runtime_error&) {
    }
    same();
    // Read back explicitly as well.
    PartialRenderState state;
    disturb();
    state.restoreState();
    same();
}

// The legacy data's shaders, with the data folder as the program has it.
class LegacyGameFrameStartUp : public LegacyGameFrame {
protected:
    void SetUp() override
    {
        LegacyGameFrame::SetUp();
        std::string windows = LEGACY_DATA_FOLDER;
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        ASSERT_TRUE(FilePath::AddAlias("data", "legacy frame data", 100, FilePathHD::Create(windows.c_str(), SM_Read)));
    }
    void TearDown() override
    {
        gameRenderShutdownApp();
        FilePath::RemoveAlias("data", "legacy frame data");
        LegacyGameFrame::TearDown();
    }
};

TEST_F(LegacyGameFrameStartUp, TheApplicationStartUpFindsEveryNamedBlockAndTheDefaultMaterial)
{
    QvTest::StandInRecorder recorder;
    ASSERT_TRUE(gameRenderStartupApp());
    CompoundStateBlock* const blocks[] = {
        g_mouseOverShader,         g_shadowSMShader,         g_shadowHyperspaceShaderA,
        g_shadowHyperspaceShaderB, g_hyperspacePlaneTexturedShader, g_hyperspacePlaneStencilShader,
        g_shadowSelfShaderDepth,   g_shadowSelfShaderLight,  g_shadowSelfShaderLightAlpha,
        g_shadowSelfShaderLightAdditive, g_shadowSelfShaderBase, g_backfacingWhite, g_emptyShader, g_clipDepthFill};
    for (size_t i = 0; i < 14; ++i)
        EXPECT_NE(blocks[i], nullptr) << i;
    for (const char* name : {"background", "starfield"})
        EXPECT_NE(StateBlockManager::i()->findCompoundStateBlock(name, nullptr), nullptr) << name;
    ASSERT_NE(g_pDefaultMaterial, nullptr);
    EXPECT_NE(LightManager::i(), nullptr);
    EXPECT_NE(CullFX::Instance(), nullptr) << "the effect culling starts with the game renderer";
    gameRenderShutdownApp();
    EXPECT_EQ(g_pInventory, nullptr);
    EXPECT_EQ(g_mouseOverShader, nullptr);
    EXPECT_EQ(LightManager::i(), nullptr);
    EXPECT_EQ(CullFX::Instance(), nullptr);
}

TEST_F(LegacyGameFrameStartUp, TheStartUpFailsWhenAPartItNeedsDoesNot)
{
    struct Case {
        const char* name;
        bool lightsTaken;
        const char* failing;
    };
    const Case cases[] = {{"the lights were started already", true, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QvTest::StandInRecorder recorder;
        if (c.failing != nullptr)
            recorder.failOn(c.failing);
        if (c.lightsTaken)
            LightManager::startup();
        EXPECT_FALSE(gameRenderStartupApp());
        gameRenderShutdownApp();
        LightManager::shutdown();
    }
}

}  // namespace LegacyGameFrameTesting
