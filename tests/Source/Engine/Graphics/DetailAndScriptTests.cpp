// The automatic level of detail on a stepped real-time clock (the tuning's lowest scale factor
// from the first frame end on, locked levels, long frames, "noAutoLOD"), the script library
// "luarender" in kit worlds of each rules format (forced levels, blocked switches, the fog-of-war
// view during playback, the pixel size), and the debug drawing of level volumes into the debug
// renderer's channels (device-free).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/Graphics/AutoLOD.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/SimVis/FogOfWarVis.h"
#include "Source/Engine/Volume.h"
#include "Source/Engine/gameRender.h"
#include "Source/Engine/gameRenderDebug.h"
#include "Source/Engine/luaRender.h"
#include "Source/Engine/recorder.h"
#include "Source/Engine/renderer.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Render/GL/DebugRender.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Engine/StaticDataTestSupport.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"

namespace {

// Milliseconds, set to 1000 before each test of the fixtures below and moved on by endFrame alone.
// No real time passes for the detail code, so every frame length in a test is exact.
uint64_t s_now = 0;
uint64_t SteppedClock() { return s_now; }

// A ship whose type moves up a level at 100, 200 and 300 (and down below 90, 190 and 290).
Ship* LodShip()
{
    // Null goes back to the caller when the spawn fails, and both callers assert on it before they
    // ask for a level.
    Ship* ship = SimKit::spawnShip(0, vector3(0, 0, 0), vector3::zero, nullptr, "lod_ship");
    if (ship == nullptr || ship->getStatic() == nullptr)
        return nullptr;
    // The limits go into the ship's static data, which belongs to the type and not to this one
    // ship.
    ship->getStatic()->upLOD = {100.0f, 200.0f, 300.0f};
    ship->getStatic()->downLOD = {90.0f, 190.0f, 290.0f};
    return ship;
}

// The tuning values and a stepped real-time clock; whatever a test changed is put back.
class DetailState : public ::testing::Test {
protected:
    // The game's tuning file is not there: every value its default, reported once.
    QvTest::FatalReportsExpected missingTuning;

    // The tuning table and the clock have to be in place before a test calls AutoLOD::Startup, so
    // the fixture leaves that call to the test, which can first change a tuning value or add a
    // command line switch.
    void SetUp() override
    {
        ITweak::initialize();
        s_now = 1000;
        AutoLOD::SetClock(&SteppedClock);
    }
    // AutoLOD goes first, while its clock and the tuning are still there. This also runs after
    // tests that never started it or have already shut it down. The forced level and the command
    // line switch are global and would otherwise change the levels in the next test.
    void TearDown() override
    {
        AutoLOD::Shutdown();
        AutoLOD::SetClock(nullptr);
        CmdLine::Remove("noAutoLOD");
        gbForceLOD = false;
        gForcedLOD = 0;
        ITweak::shutdown();
    }
    // The clock moves before EndFrame reads it, so the argument is the length of the frame that
    // ends here.
    void endFrame(uint64_t milliseconds)
    {
        s_now += milliseconds;
        AutoLOD::EndFrame();
    }
};

// A kit world with the level ship.
class Detail : public DetailState {
protected:
    // As a member the world is there before SetUp spawns the ship into it, and it outlives
    // TearDown.
    SimKit::World world;
    Ship* ship = nullptr;

    void SetUp() override
    {
        DetailState::SetUp();
        ship = LodShip();
        ASSERT_NE(ship, nullptr);
    }
    // The last argument stays 0 throughout, and the results then follow the type's limits: with a
    // factor of 1, 150 gives level 1 and 1000 gives level 3.
    uint32_t level(float distance) const { return AutoLOD::GetLOD(*ship, distance, 0); }
};

TEST_F(Detail, TheLowestScaleFactorCountsFromTheFirstFrameEnd)
{
    // The tuning table as the game reads it.
    StaticDataTest::DataFolder data;
    // SetUp has already initialized the tuning without a file. The table only counts after the
    // second initialize, which must come before Startup.
    data.Write("scripts/tuning.lua", "AutoLODInfo = { MinScaleFactor = 2, MaxScaleFactor = 10 }\n");
    ASSERT_EQ(ITweak::initialize(), 1);
    ASSERT_TRUE(AutoLOD::Startup());
    EXPECT_FALSE(AutoLOD::Startup()) << "one per game";
    EXPECT_EQ(AutoLOD::Instance()->GetMinScaleFactor(), 2.0f);
    EXPECT_EQ(level(150.0f), 1u) << "before the first frame end the factor is 1";
    // One frame of ordinary length is enough: the factor goes from 1 straight to the tuning's
    // minimum of 2.
    endFrame(16);
    EXPECT_EQ(AutoLOD::Instance()->GetScaleFactor(), 2.0f);
    struct Case {
        float distance;
        uint32_t level;
    };
    // As if twice as far: 40 → 80, 60 → 120, 120 → 240, 150 → 300.
    const Case cases[] = {{40.0f, 0}, {60.0f, 1}, {120.0f, 2}, {150.0f, 3}, {1000.0f, 3}};
    // The factor multiplies the distance before it meets the limits. 150 becomes exactly 300 and
    // already gives level 3, so reaching a limit counts as passing it.
    for (const Case& c : cases)
        EXPECT_EQ(level(c.distance), c.level) << c.distance;
    ship->setLocalFlag(Ent::LF_LODLocked, true);
    EXPECT_EQ(level(1000.0f), 0u) << "a locked level is always 0";
    ship->setLocalFlag(Ent::LF_LODLocked, false);
    // The factor is still 2 here, and applying it would give 300 and level 3. Level 1 shows that a
    // disabled instance leaves the distance alone.
    AutoLOD::Instance()->SetEnabled(false);
    EXPECT_EQ(level(150.0f), 1u) << "disabled: the plain distance";
}

// Missiles and resources ask their type directly: the same type table, the same camera distance,
// whatever the factor.
TEST_F(Detail, MissilesAndResourcesIgnoreTheFactor)
{
    ITweak::i()->AutoLODInfo.MinScaleFactor = 4.0f;
    ASSERT_TRUE(AutoLOD::Startup());
    endFrame(16);
    ASSERT_EQ(AutoLOD::Instance()->GetScaleFactor(), 4.0f);
    for (EntType kind : {EntType::Missile, EntType::Asteroid}) {
        auto* object = dynamic_cast<EntWithMesh*>(SimKit::spawnOfType(kind, vector3(0, 0, 0)));
        ASSERT_NE(object, nullptr);
        ASSERT_NE(object->getStatic(), nullptr);
        object->getStatic()->upLOD = {100.0f, 200.0f, 300.0f};
        object->getStatic()->downLOD = {90.0f, 190.0f, 290.0f};
        MeshRenderProxy proxy;
        // The object sits at the origin, so this camera is 150 away. The proxy is new for each
        // kind, which makes its draw count and last level those of this one object.
        proxy.cameraPosition = vector3(0, 0, 150);
        object->customRender(proxy);
        ASSERT_EQ(proxy.hierarchiesDrawn, 1u) << static_cast<int>(kind);
        EXPECT_EQ(proxy.lastLod, 1u) << "150 away: level 1 (as a ship it would be 3)";
    }
    // The ship is the counter-check: at the same distance the factor of 4 does apply to it, so the
    // level 1 above is not due to a factor that was never in force.
    EXPECT_EQ(level(150.0f), 3u);
}

TEST_F(Detail, AFirstFrameEndAfterMoreThanFourSecondsChangesNothing)
{
    ITweak::i()->AutoLODInfo.MinScaleFactor = 2.0f;
    ASSERT_TRUE(AutoLOD::Startup());
    endFrame(4001);
    EXPECT_EQ(AutoLOD::Instance()->GetScaleFactor(), 1.0f) << "a pause says nothing";
    EXPECT_EQ(level(150.0f), 1u);
    // The frame that was passed over still moved the starting point. Counted from Startup, 8001 ms
    // would have gone by and this frame would be ignored too; counted from the last frame end it
    // is 4000 and is accepted.
    endFrame(4000);
    EXPECT_EQ(AutoLOD::Instance()->GetScaleFactor(), 2.0f) << "4 s is not more than 4 s";
    // A factor above the highest comes down to it.
    ITweak::i()->AutoLODInfo.MinScaleFactor = 1.0f;
    ITweak::i()->AutoLODInfo.MaxScaleFactor = 1.5f;
    AutoLOD::Shutdown();
    ASSERT_TRUE(AutoLOD::Startup());
    endFrame(20);
    EXPECT_EQ(AutoLOD::Instance()->GetScaleFactor(), 1.0f);
}

TEST_F(Detail, NoAutoLODNeverAppliesTheFactor)
{
    ITweak::i()->AutoLODInfo.MinScaleFactor = 2.0f;
    // The switch has to be on the command line before Startup, since the new instance is expected
    // to be disabled at once. TearDown takes it off again.
    CmdLine::Add("noAutoLOD", "");
    ASSERT_TRUE(AutoLOD::Startup());
    EXPECT_FALSE(AutoLOD::Instance()->IsEnabled());
    endFrame(16);
    // With the minimum of 2 applied, 150 would count as 300 and give level 3, and 120 as 240 and
    // give level 2. Both stay at 1.
    EXPECT_EQ(level(150.0f), 1u);
    EXPECT_EQ(level(120.0f), 1u);
}

TEST_F(Detail, TheProfileOptionsAreReadAtCreation)
{
    ITweak::i()->AutoLODInfo.DesiredFPS = 24.0f;
    struct Case {
        bool greebles, scaling;
        float desired;
    };
    // Each case turns on one option and not the other, so a mix-up of the two would show. Without
    // scaling the desired rate is 0; with it, it is the tuning's 24.
    const Case cases[] = {{true, false, 0.0f}, {false, true, 24.0f}};
    for (const Case& c : cases) {
        AutoLODOption::SetGreebleEnable(c.greebles);
        AutoLODOption::SetScalingEnable(c.scaling);
        // Every pass needs a new instance to pick up the options, and the Shutdown at its end
        // makes room for the next one, as Startup refuses a second.
        ASSERT_TRUE(AutoLOD::Startup());
        EXPECT_EQ(AutoLOD::Instance()->GetAllowGreebles(), c.greebles);
        EXPECT_EQ(AutoLOD::Instance()->GetDesiredFPS(), c.desired);
        AutoLOD::Shutdown();
    }
    // The options are global and the fixture does not restore them, so the test turns both on
    // again.
    AutoLODOption::SetGreebleEnable(true);
    AutoLODOption::SetScalingEnable(true);
}

// ---- luarender --------------------------------------------------------------------------------------

// The library in a script state; each test makes the worlds it plays in.
class RenderScripts : public DetailState {
protected:
    LuaConfig script{"luarender test"};

    void SetUp() override
    {
        DetailState::SetUp();
        ASSERT_TRUE(LuaRenderLib::instance().Register(script));
    }
    // The library leaves the script state while that still exists. The render switches live
    // outside the script and would carry over into the next test: the sky goes back on, level
    // volumes and AI paths off.
    void TearDown() override
    {
        LuaRenderLib::instance().DeRegister(script);
        gameRenderShowBackground(true);
        gameRenderShowLevelVolumes(false);
        gameRenderShowAIPaths(0);
        DetailState::TearDown();
    }
    // Runs one call as a Lua assignment and reads the global back. A call that returns nothing
    // sets it to nil, so the answer is -1 and not the number of an earlier call; tests that only
    // want the effect ignore it.
    double run(const std::string& call)
    {
        EXPECT_TRUE(script.RunString(("result = " + call).c_str(), false)) << call;
        double value = -1.0;
        if (!script.GetNumber("result", value))
            return -1.0;
        return value;
    }
};

TEST_F(RenderScripts, ForcedLevels)
{
    SimKit::World world;
    Ship* ship = LodShip();
    ASSERT_NE(ship, nullptr);
    auto level = [ship](float distance) { return AutoLOD::GetLOD(*ship, distance, 0); };
    ASSERT_TRUE(AutoLOD::Startup());
    run("setForceLOD(1)");
    struct Case {
        int forced;
        uint32_t level;
    };
    // Scripts count levels from 1 and the engine from 0: 3 gives level 2, and 0 is held at level 0
    // like 1. The distances 10 and 1000 would normally give levels 0 and 3, so equal results show
    // that distance no longer matters.
    const Case cases[] = {{1, 0}, {0, 0}, {3, 2}, {2, 1}};
    for (const Case& c : cases) {
        run("setForcedLODLevel(" + std::to_string(c.forced) + ")");
        EXPECT_EQ(level(10.0f), c.level) << c.forced;
        EXPECT_EQ(level(1000.0f), c.level) << c.forced;
    }
    run("setForceLOD(0)");
    EXPECT_EQ(level(1000.0f), 3u);
}

TEST_F(RenderScripts, RulesFormatTwoBlocksTheDebugSwitchesButNotTheSky)
{
    // The second argument is the rules format. A blocked switch answers with that number and
    // leaves its state as it was, which is why the answer and the state are both checked.
    SimKit::World multiplayer(2, 2);
    EXPECT_EQ(run("ShowLevelVolumes(1)"), 2.0) << "blocked: the format";
    EXPECT_FALSE(gameRenderShowingLevelVolumes());
    EXPECT_EQ(run("ShowAIPaths(1)"), 2.0);
    EXPECT_FALSE(gameRenderShowingAIPaths());
    run("ShowBackground(0)");
    EXPECT_FALSE(gameRenderShowingBackground()) << "never blocked";
    EXPECT_EQ(run("ReloadBattleScarTextures()"), 2.0);
    EXPECT_EQ(run("Wireframe(1)"), 2.0);
}

TEST_F(RenderScripts, OtherFormatsLetTheSwitchesThrough)
{
    for (int format : {0, 1}) {
        SimKit::World game(2, format);
        // Under format 1 this answer could also be the format number, so the state check after it
        // decides. ShowAIPaths(3) is clearer, as 3 is neither format.
        EXPECT_EQ(run("ShowLevelVolumes(1)"), 1.0) << format;
        EXPECT_TRUE(gameRenderShowingLevelVolumes()) << format;
        // Switched off again so that the next format starts from off; a leftover from format 0
        // would let the check for format 1 pass by itself.
        run("ShowLevelVolumes(0)");
        EXPECT_EQ(run("ShowAIPaths(3)"), 3.0) << format;
        EXPECT_TRUE(gameRenderShowingAIPaths());
        run("ShowAIPaths(0)");
        run("RenderShips(0)");
        EXPECT_FALSE(gameRenderRenderingShips());
        run("RenderShips(1)");
        EXPECT_TRUE(gameRenderRenderingShips());
    }
}

TEST_F(RenderScripts, TheFogOfWarViewUnderMultiplayerRulesOnlyDuringPlayback)
{
    struct Case {
        int format;
        int32_t mode;
        bool switched;
    };
    const Case cases[] = {{2, Recorder::Mode_Off, false}, {2, Recorder::Mode_Record, false},
                          {2, Recorder::Mode_Playback, true}, {1, Recorder::Mode_Off, true}};
    for (const Case& c : cases) {
        SimKit::World game(2, c.format);
        // A new view per case starts switched on, so a 0 after FOWVis(0) can only come from that
        // call.
        ASSERT_TRUE(FogOfWarVis::Startup());
        Recorder::i()->setMode(c.mode);
        EXPECT_EQ(run("GetFOWVis()"), 1.0);
        run("FOWVis(0)");
        EXPECT_EQ(run("GetFOWVis()"), c.switched ? 0.0 : 1.0) << c.format << " mode " << c.mode;
        Recorder::i()->setMode(Recorder::Mode_Off);
        FogOfWarVis::Shutdown();
    }
    EXPECT_EQ(run("GetFOWVis()"), 0.0) << "no fog-of-war view: off";
    run("FOWVis(1)");
    EXPECT_EQ(run("GetFOWVis()"), 0.0) << "nothing to switch";
}

TEST_F(RenderScripts, PixelSizesOfTheWindow)
{
    // 1 / 1280 is 0.00078125. The two sides differ, so swapping width and height would fail.
    HELP_SetGameDims(1280, 1024);
    EXPECT_FLOAT_EQ(static_cast<float>(run("PixelWidth()")), 0.00078125f);
    EXPECT_FLOAT_EQ(static_cast<float>(run("PixelHeight()")), 1.0f / 1024.0f);
    HELP_SetGameDims(1024, 768);
}

// Any number but 0 turns a switch on, as ShowEngines(2) shows. The bad call goes to RunString
// directly because run() would report its refusal as a failure.
TEST_F(RenderScripts, StoredSwitchesAndBadArguments)
{
    run("ShowEngines(2)");
    EXPECT_TRUE(g_bRenderEngines);
    run("ShowEngines(0)");
    EXPECT_FALSE(g_bRenderEngines);
    run("RenderEffects(0)");
    EXPECT_FALSE(g_renderEffects);
    run("RenderEffects(1)");
    run("EnableATIDisplay(0)");
    EXPECT_FALSE(MainUI::i()->isATIDisplayEnabled());
    run("EnableATIDisplay(1)");
    // A wrong argument is refused by the binding with its usage; nothing changes.
    EXPECT_FALSE(script.RunString("ShowBackground('nope', 2)", false));
    EXPECT_TRUE(gameRenderShowingBackground());
}

// ---- Debug drawing ----------------------------------------------------------------------------------

class VolumeDrawing : public ::testing::Test {
protected:
    SimKit::World world;
    DebugRenderProxyImp proxy;

    void SetUp() override { DebugRender::Register(&proxy); }
    void TearDown() override { DebugRender::Unregister(&proxy); }
    // Dereferences the channel without a check, so it is for channels that are known to exist; the
    // names channel below is fetched as a pointer and tested first.
    const DebugRenderProxyImp::Frame& frame(const char* name = "") { return *proxy.channel(name); }
};

TEST_F(VolumeDrawing, AxesBoxesSpheresAndPointsWithTheirNames)
{
    renderAxis(vector3(1, 2, 3), 10.0f);
    ASSERT_EQ(frame().lines3D.size(), 3u);
    const vector3 ends[] = {vector3(11, 2, 3), vector3(1, 12, 3), vector3(1, 2, 13)};
    const vector4 colours[] = {vector4(1, 0, 0, 1), vector4(0, 1, 0, 1), vector4(0, 0, 1, 1)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(frame().lines3D[i].end.x, ends[i].x);
        EXPECT_EQ(frame().lines3D[i].end.y, ends[i].y);
        EXPECT_EQ(frame().lines3D[i].end.z, ends[i].z);
        EXPECT_EQ(frame().lines3D[i].colour.x, colours[i].x);
        EXPECT_EQ(frame().lines3D[i].colour.z, colours[i].z);
    }
    // Drawn lines pile up in the channel, so it is emptied before the next shape is counted.
    proxy.Clear("", 0.0f, DebugRender::kAllFlags);

    // A box's twelve drawn edges are exactly the box's edges.
    renderNiceAABB(vector3(-1, -2, -3), vector3(4, 5, 6), vector4(1, 1, 1, 1));
    ASSERT_EQ(frame().lines3D.size(), 12u);
    std::set<std::tuple<float, float, float, float, float, float>> edges;
    for (const DebugRender::Line& line : frame().lines3D) {
        // Counts the axes on which the two ends differ: 1 is an edge, 2 would be a diagonal across
        // a face.
        int along = 0;
        along += line.start.x != line.end.x;
        along += line.start.y != line.end.y;
        along += line.start.z != line.end.z;
        EXPECT_EQ(along, 1) << "axis-aligned";
        for (const vector3& p : {line.start, line.end}) {
            EXPECT_TRUE(p.x == -1 || p.x == 4);
            EXPECT_TRUE(p.y == -2 || p.y == 5);
            EXPECT_TRUE(p.z == -3 || p.z == 6);
        }
        const vector3 a = line.start, b = line.end;
        // The smaller end goes first, so an edge has one key whichever way it was drawn: (4,-2,-3)
        // to (-1,-2,-3) is stored starting at -1. Twelve different keys between box corners are
        // then all the edges a box has.
        const bool ordered = std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
        const vector3& lo = ordered ? a : b;
        const vector3& hi = ordered ? b : a;
        edges.insert({lo.x, lo.y, lo.z, hi.x, hi.y, hi.z});
    }
    EXPECT_EQ(edges.size(), 12u) << "no edge twice";
    proxy.Clear("", 0.0f, DebugRender::kAllFlags);

    auto* box = SimKit::file(new AxisAlignBox("dock", 10, -10, 0, 5, 2, 3, false), vector3::zero);
    // The centre goes to the constructor and to file() alike. It is expected at x = 100 when
    // drawn, so the two are not added up.
    auto* sphere = SimKit::file(new Sphere("field", vector3(100, 0, 0), 40.0f, false), vector3(100, 0, 0));
    auto* point = SimKit::file(new QV2_Point("beacon", vector3(0, 0, 500), false), vector3(0, 0, 500));
    ASSERT_TRUE(box != nullptr && sphere != nullptr && point != nullptr);
    world.tick(1);
    renderLevelVolumes();
    EXPECT_EQ(frame().lines3D.size(), 12u + 3u) << "the box's edges and the point's axes";
    ASSERT_EQ(frame().spheres.size(), 1u);
    EXPECT_EQ(frame().spheres[0].radius, 40.0f);
    EXPECT_EQ(frame().spheres[0].centre.x, 100.0f);
    EXPECT_FLOAT_EQ(frame().spheres[0].colour.w, 0.23f);
    const DebugRenderProxyImp::Frame* texts = proxy.channel(GAMERENDERDEBUG_CHANNEL);
    ASSERT_NE(texts, nullptr);
    std::set<std::string> names;
    for (const DebugRender::Text3D& text : texts->texts3D)
        names.insert(text.text);
    EXPECT_EQ(names, (std::set<std::string>{"dock", "field", "beacon"}));
    // The box's numbers are all 10 or less in size, so the longest line has to be one of the
    // point's axes.
    float longest = 0.0f;
    for (const DebugRender::Line& line : frame().lines3D)
        longest = std::max(longest, (line.end - line.start).length());
    EXPECT_EQ(longest, 1500.0f) << "a point's axes are 1500 long";
}

}  // namespace
