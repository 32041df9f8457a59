// The legacy engine trails without a device, over the recording renderer table: trail systems
// stepped through scripted thrust (the one-second stop, sampling each tenth of a second, one
// ribbon for a ship tiny on screen with the nozzle count as its draw count), trails stepped
// through scripted motion (frames of still and moving nozzles, bulges, turns, far jumps), the
// distance fade with the tuning file's reversed total fade, lines of every second frame, ribbons
// (mode 0, bulge coordinates), a nozzle without a record, orphans' alphas, the frame's pass (empty
// and with a listed ship: its state put back, the glows' pass after), and "setEngineTrail" over
// texture files the tests write, directly and from a ship definition (with its burns and glows).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/EngineBurn.h"
#include "Source/Engine/EngineGlow.h"
#include "Source/Engine/EngineTrail.h"
#include "Source/Engine/EngineTrailManager.h"
#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/SimHooks/Visuals.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Graphics/TeamColour.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/Physics/PhysicsEngine.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/SaveGameObjectRegistry.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/SimHooks/Drawing.h"
#include "Source/Engine/StaticObjLoader.h"
#include "Source/Engine/StaticObjRecords.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Viewer.h"
#include "tests/Support/StandInRecorder.h"
#include "tests/legacy/Source/Engine/EngineDrawKit.h"
#include "tests/legacy/Source/Render/Objects/LegacyTextureKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"
#include "tools/pmxtool/LegacyWriter.h"

namespace {

// A ship whose place, heading and velocity the test sets.
class TrailShip : public EntWithMesh {
public:
    TrailShip() : EntWithMesh(EntType::Ship, "TrailShip", false, nullptr)
    {
        setInRenderList(true);
        setNewborn(false);
    }
    const char* saveToken() const override { return "LegacyTrailShip"; }
    vector3 getPosition() const override { return m_at; }
    matrix3 getCoordSys() const override { return matrix3::ident; }
    vector3 getVelocity() const override { return m_velocity; }
    float getMainEngineUsage() const override { return m_engine; }

    vector3 m_at;
    vector3 m_velocity;
    float m_engine = 0.0f;
};

using namespace EngineDrawKit;

float Uv(const FatVertex& v, int i) { return v.values[kFatUV + i]; }

class LegacyEngineTrails : public EngineWorldTest {
protected:
    LegacyEngineTrails() : EngineWorldTest("TrailShip") {}
    void SetUp() override
    {
        EngineWorldTest::SetUp();
        Write("effect/trails/flame.tga", ImageFixtures::SolidTga(8, 8, 255, 200, 100, 255));
        Write("effect/trails/badtrail.tga", ImageFixtures::SolidTga(8, 8, 255, 0, 255, 255));
        mType.setNumNozzles(3);
        for (unsigned long i = 0; i < 3; ++i) {
            mType.setShape(i, {1.0f, 0.0f, 0.0f, 2.0f, -1.0f, 0.0f});
            engineTrailSetTweaks(mType, i, 2.0f, "flame.tga", -1.0f, 0.5f, 0.025f, 2.0f);
        }
        for (int i = 0; i < 3; ++i)
            mJoints[i].matrix.PutVector3InRow(3, vector3(float(i) * 10.0f, 0.0f, -5.0f));
    }
    void TearDown() override
    {
        mShip.reset();
        EngineTrailManager::shutdown();
        mType.setNumNozzles(0);
        engineTrailStaticsClear();
        EngineWorldTest::TearDown();
    }

    TrailShip& Ship()
    {
        if (mShip == nullptr)
            mShip = std::make_unique<TrailShip>();
        return *mShip;
    }
    // A system of `nozzles` nozzles (nulls where `joints` has none) on the ship, or on none.
    std::unique_ptr<EngineTrailSystem> System(unsigned nozzles, bool owned = true)
    {
        std::vector<const JointAnimStack*> joints;
        for (unsigned i = 0; i < nozzles; ++i)
            joints.push_back(&mJoints[i]);
        return std::make_unique<EngineTrailSystem>(owned ? &Ship() : nullptr, &mType, joints);
    }
    // A trail of nozzle 0 laid by a ship moving along -z at 10 units a step from z = 0.
    std::unique_ptr<EngineTrail> Laid(int frames)
    {
        auto trail = std::make_unique<EngineTrail>(0, &mType);
        for (int i = 0; i < frames; ++i)
            trail->update(0.1f * float(i), matrix3::ident, vector3(0.0f, 0.0f, -10.0f * float(i)),
                          vector3(0.0f, 0.0f, -100.0f), vector3(0.0f, 0.0f, 0.0f), 1.0f);
        return trail;
    }
    void Tuning(const std::string& engineTrailInfo)
    {
        const std::string text = "EngineTrailInfo = {" + engineTrailInfo + "}\n";
        Write("scripts/tuning.lua", std::vector<uint8_t>(text.begin(), text.end()));
        ASSERT_TRUE(ITweak::initialize());
    }

    EngineTrailStatic mType;
    JointAnimStack mJoints[3];
    TeamColour mColour;
    std::unique_ptr<TrailShip> mShip;
};

// Systems ---------------------------------------------------------------------------------------------

struct ThrustStep {
    float time;
    float thrust;
    bool running;
};
struct ThrustCase {
    const char* name;
    std::vector<ThrustStep> steps;
};

TEST_F(LegacyEngineTrails, ThrustKeepsTrailsOneSecondAfterItDropsAndKeepsThemWhenItReturns)
{
    const ThrustCase cases[] = {
        {"a drop stops one second later", {{0.0f, 1.0f, true}, {1.0f, 0.0f, true}, {1.95f, 0.0f, true}, {2.05f, 0.0f, false}}},
        {"thrust back within the second", {{0.0f, 1.0f, true}, {1.0f, 0.0f, true}, {1.5f, 1.0f, true}, {2.5f, 1.0f, true}}},
        {"never thrusting never starts", {{0.0f, 0.0f, false}, {3.0f, 0.0005f, false}}},
        {"restarts after a stop", {{0.0f, 1.0f, true}, {0.5f, 0.0f, true}, {1.6f, 0.0f, false}, {1.7f, 1.0f, true}}},
    };
    for (const ThrustCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto system = System(2);
        system->setTrailState(EngineTrailSystem::TS_Auto);
        for (const ThrustStep& step : c.steps) {
            system->setThrustStrength(step.thrust);
            system->update(step.time, 0.05f);
            EXPECT_EQ(system->isRunning(), step.running) << "at " << step.time;
        }
    }
    // The stop is scheduled at now + 1, not 2.5.
    auto system = System(1);
    system->setTrailState(EngineTrailSystem::TS_Auto);
    system->setThrustStrength(1.0f);
    system->update(0.0f, 0.05f);
    system->setThrustStrength(0.0f);
    system->update(4.0f, 0.05f);
    EXPECT_FLOAT_EQ(system->getStopTime(), 5.0f);
}

// While the trails run, the simulation's word reaches an object's own trail system: states set in
// order (none and the current one ignored), a forced stop, nothing for an object without trails;
// once removed the neutral hooks are back and words change nothing.
TEST_F(LegacyEngineTrails, TheSimulationsTrailWordsReachTheObjectsOwnTrailsWhileTheHooksAreIn)
{
    TrailShip bare;
    Ship().setEngineTrails(System(2).release());
    EngineTrailSystem* trails = Ship().getEngineTrails();
    ASSERT_NE(trails, nullptr);
    engineTrailHooksInstall();
    const struct {
        int word;  // -1: forced off
        int state;
    } words[] = {
        {EngineTrailSystem::TS_On, EngineTrailSystem::TS_On},   {EngineTrailSystem::TS_None, EngineTrailSystem::TS_On},
        {EngineTrailSystem::TS_Off, EngineTrailSystem::TS_Off}, {EngineTrailSystem::TS_Auto, EngineTrailSystem::TS_Auto},
        {-1, EngineTrailSystem::TS_Off},
    };
    for (const auto& w : words) {
        SCOPED_TRACE(w.word);
        if (w.word < 0)
            SimHooks::visuals().engineTrailsOff(&Ship());
        else
            SimHooks::visuals().engineTrailState(&Ship(), w.word);
        EXPECT_EQ(trails->getTrailState(), w.state);
        SimHooks::visuals().engineTrailState(&bare, w.word < 0 ? EngineTrailSystem::TS_On : w.word);
        SimHooks::visuals().engineTrailsOff(&bare);
        EXPECT_EQ(bare.getEngineTrails(), nullptr);
    }
    engineTrailHooksRemove();
    SimHooks::visuals().engineTrailState(&Ship(), EngineTrailSystem::TS_On);
    EXPECT_EQ(trails->getTrailState(), EngineTrailSystem::TS_Off);
    const SimHooks::Visuals neutral;
    EXPECT_EQ(SimHooks::visuals().engineTrailState, neutral.engineTrailState);
    EXPECT_EQ(SimHooks::visuals().engineTrailsOff, neutral.engineTrailsOff);
    Ship().setEngineTrails(nullptr);
}

TEST_F(LegacyEngineTrails, SmallThrustChangesRampAndLargeOnesJump)
{
    auto system = System(1);
    system->setThrustStrength(0.5f);
    EXPECT_FLOAT_EQ(system->getThrust(), 0.5f);
    system->setThrustStrength(0.505f);
    EXPECT_FLOAT_EQ(system->getThrust(), 0.5f);
    system->update(0.0f, 0.1f);
    EXPECT_FLOAT_EQ(system->getThrust(), 0.505f);
}

TEST_F(LegacyEngineTrails, SystemsSampleEveryTenthOfASecondOfGameTime)
{
    auto system = System(1);
    system->setTrailState(EngineTrailSystem::TS_On);
    system->setVelocity(vector3(0.0f, 0.0f, -100.0f));
    system->setThrustStrength(1.0f);
    // Drawn frames every 0.04 s while the ship moves 4 units a frame: samples at 0.12, 0.24, ...
    for (int frame = 1; frame <= 25; ++frame) {
        Ship().m_at = vector3(0.0f, 0.0f, -4.0f * float(frame));
        system->update(0.04f * float(frame), 0.04f);
    }
    ASSERT_NE(system->getTrail(0), nullptr);
    EXPECT_EQ(system->getTrail(0)->frames().count(), 8);
}

struct MergeCase {
    const char* name;
    unsigned nozzles;
    float spacing;   // between the nozzles
    float distance;  // of the camera
    size_t ribbons;  // quad strips drawn
    size_t lines;
    bool sameStart;  // every draw starts at one point: one ribbon stands for all
};

TEST_F(LegacyEngineTrails, ShipsTinyOnScreenDrawOneRibbonAsManyTimesAsTheyHaveNozzles)
{
    const MergeCase cases[] = {
        {"one nozzle is never merged", 1, 0.001f, 300.0f, 1, 0, true},
        {"close nozzles near: one ribbon drawn three times", 3, 0.001f, 300.0f, 3, 0, true},
        {"spread nozzles near: three ribbons", 3, 10.0f, 300.0f, 3, 0, false},
        {"far away: one line at full strength", 3, 0.001f, 1.0e6f, 0, 1, true},
        {"two nozzles far: one line", 2, 0.001f, 1.0e6f, 0, 1, true},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (unsigned i = 0; i < 3; ++i) {
            mJoints[i].matrix = matrix4::ident;
            mJoints[i].matrix.PutVector3InRow(3, vector3(float(i) * c.spacing, 0.0f, 0.0f));
        }
        mShip.reset();
        auto system = System(c.nozzles);
        mType.setNumNozzles(c.nozzles);
        for (unsigned i = 0; i < c.nozzles; ++i) {
            mType.setShape(i, {20.0f, 0.0f, 0.0f, 25.0f});
            engineTrailSetTweaks(mType, i, 5.0f, "flame.tga", -1.0f, 0.5f, 0.025f, 2.0f);
        }
        system->setTrailState(EngineTrailSystem::TS_On);
        system->setVelocity(vector3(0.0f, 0.0f, -100.0f));
        system->setThrustStrength(1.0f);
        for (int frame = 1; frame <= 6; ++frame) {
            Ship().m_at = vector3(0.0f, 0.0f, -10.0f * float(frame));
            system->update(0.11f * float(frame), 0.11f);
        }
        Interpolator::m_oldTime = 0.7f;
        EyeCamera camera(vector3(0.0f, 0.0f, c.distance));
        Draws().clear();
        Colours().clear();
        system->draw(&camera, 0.0f);
        EXPECT_EQ(DrawsOf(quadStripPrim), c.ribbons);
        EXPECT_EQ(DrawsOf(lineStripPrim), c.lines);
        bool same = true;
        for (const Drawn& d : Draws())
            same = same && !d.vertices.empty() &&
                   d.vertices.front().values[0] == Draws().front().vertices.front().values[0];
        EXPECT_EQ(same, c.sameStart);
        // A line standing for several nozzles is drawn at full strength, a nozzle's own at half.
        for (const Drawn& d : Draws()) {
            if (d.primitive == lineStripPrim && !d.vertices.empty()) {
                EXPECT_LE(d.vertices.front().values[kFatColour + 3], c.nozzles >= 2 ? 1.0f : 0.5f);
            }
        }
    }
    mType.setNumNozzles(0);
}

TEST_F(LegacyEngineTrails, EmptyRenderListsDrawNothingAndChangeNoState)
{
    Viewer viewer;
    Viewer* saved = g_pViewer;
    g_pViewer = &viewer;
    g_pViewer->getRenderListType(EntType::Ship).clear();
    g_pViewer->getRenderListType(EntType::Missile).clear();
    // An orphan waiting is neither expired nor drawn.
    EngineTrailManager::i()->endTrail(&mColour, Laid(4).release(), 0.0f);
    QvTest::StandInRecorder recorder;
    RglKit::Calls().clear();
    EyeCamera camera(vector3(0.0f, 0.0f, 100.0f));
    drawAllEngineTrails(&camera, 0.0f);
    EXPECT_TRUE(RglKit::Calls().empty());
    EXPECT_TRUE(Draws().empty());
    EXPECT_TRUE(Colours().empty());
    EXPECT_TRUE(recorder.calls().empty());
    EXPECT_EQ(EngineTrailManager::i()->orphans().size(), 1u);
    g_pViewer = saved;
}

TEST_F(LegacyEngineTrails, ThePassDrawsListedShipsInViewThenGlowsAndBurnsAndPutsTheStateBack)
{
    Viewer viewer;
    Viewer* saved = g_pViewer;
    g_pViewer = &viewer;
    ASSERT_TRUE(EngineGlowManager::startup());
    ASSERT_TRUE(EngineBurnManager::startup());
    mType.setNumNozzles(1);
    mType.setShape(0, {1.0f, 0.0f, 0.0f, 2.0f, -1.0f, 0.0f});
    engineTrailSetTweaks(mType, 0, 2.0f, "flame.tga", -1.0f, 0.5f, 0.025f, 2.0f);
    auto system = System(1);
    system->setTrailState(EngineTrailSystem::TS_On);
    system->setVelocity(vector3(0.0f, 0.0f, -100.0f));
    system->setThrustStrength(1.0f);
    for (int frame = 1; frame <= 5; ++frame) {
        Ship().m_at = vector3(0.0f, 0.0f, -10.0f * float(frame));
        system->update(0.11f * float(frame), 0.11f);
    }
    Ship().setEngineTrails(system.release());
    viewer.getRenderListType(EntType::Ship).push_back(&Ship());
    ASSERT_TRUE(EngineTrailSystem::IsTrailVisible(&Ship()));
    struct Case {
        const char* name;
        vector3 eye;
        size_t ribbons;
    };
    // Looking down -z from +z at the trail, near and far (a ribbon either way: the trail's box is
    // what the size is measured by, and orphans are none).
    const Case cases[] = {{"near", vector3(0.0f, 0.0f, 200.0f), 1}, {"farther", vector3(0.0f, 0.0f, 600.0f), 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EyeCamera camera(c.eye);
        Draws().clear();
        RglKit::Calls().clear();
        QvTest::StandInRecorder recorder;
        drawAllEngineTrails(&camera, 0.0f);
        EXPECT_EQ(DrawsOf(quadStripPrim), c.ribbons);
        // The glow pass follows the trails' with its own state (its cases are the glows'): what
        // the trails set and put back ends where it begins.
        size_t glowStart = 0;
        for (size_t i = 0, seen = 0; i < RglKit::Calls().size() && glowStart == 0; ++i)
            if (RglKit::Calls()[i].slot == "ensureCaps" && ++seen == 2)
                glowStart = i;
        ASSERT_GT(glowStart, 0u) << "the glows follow the trails";
        // The pass binds its textures (the ribbon's on unit 1; an owned ship's trail colour on unit
        // 0, none for this one) and leaves none bound for the passes after it, unit 0 selected.
        unsigned unit = 0;
        std::map<unsigned, std::vector<double>> bound;
        for (const RglKit::Call& call : RglKit::Calls()) {
            if (call.slot == "setTextureUnit" && !call.args.empty())
                unit = static_cast<unsigned>(call.args[0]);
            if (call.slot == "bindTexture")
                bound[unit].push_back(call.args.empty() ? -1.0 : call.args[0]);
        }
        ASSERT_GE(bound[1].size(), 2u) << "the ribbon's texture bound, then none";
        EXPECT_NE(bound[1].front(), 0.0);
        EXPECT_EQ(bound[1].back(), 0.0);
        ASSERT_FALSE(bound[0].empty());
        EXPECT_EQ(bound[0].back(), 0.0) << "unit 0 left bound";
        EXPECT_EQ(unit, 0u);
        RglKit::Calls().resize(glowStart);
        EXPECT_EQ(RglKit::CallsOf("ensureCaps").size(), 1u);
        EXPECT_EQ(RglKit::CallsOf("restoreCaps").size(), 1u);
        EXPECT_EQ(RglKit::CallsOf("setSrcBlend"), (std::vector<std::vector<double>>{{0x304}, {0}}));
        EXPECT_EQ(RglKit::CallsOf("setDestBlend"), (std::vector<std::vector<double>>{{0x301}, {0}}));
        EXPECT_EQ(RglKit::CallsOf("setDepthWrite"), (std::vector<std::vector<double>>{{0}, {1}}));
        // Putting the texture capabilities back leaves unit 1 selected in the renderer: unit 0 is
        // selected after it, or the next frame's sky binds its texture on unit 1.
        size_t restored = RglKit::Calls().size(), unitZero = 0;
        for (size_t i = 0; i < RglKit::Calls().size(); ++i) {
            const RglKit::Call& call = RglKit::Calls()[i];
            if (call.slot == "restoreCaps")
                restored = i;
            if (call.slot == "setTextureUnit")
                unitZero = call.args == std::vector<double>{0} ? i : 0;
        }
        EXPECT_GT(unitZero, restored) << "unit 0 selected last, after the capabilities are put back";
        // The glows and burns follow: the glow time runs on by the frame's time; a ship type
        // without glow meshes or burns adds no drawing of either.
        EXPECT_TRUE(recorder.calls().empty());
        EXPECT_FLOAT_EQ(EngineGlowManager::i()->glowTime(), 0.0f);
        EXPECT_EQ(DrawsOf(quadPrim), 0u);
    }
    viewer.getRenderListType(EntType::Ship).clear();
    Ship().setEngineTrails(nullptr);
    EngineGlowManager::shutdown();
    EngineBurnManager::shutdown();
    g_pViewer = saved;
}

// Trails ----------------------------------------------------------------------------------------------

struct Move {
    vector3 nozzleAt;  // the ship's position (the nozzle sits at its origin)
    float speed;
};
struct MotionCase {
    const char* name;
    float bulgeFrequency;
    std::vector<Move> moves;
    std::vector<float> widths;  // of the frames, newest first
};

TEST_F(LegacyEngineTrails, FramesFollowMotionBulgesTurnsAndFarJumps)
{
    const vector3 o(0.0f, 0.0f, 0.0f);
    const MotionCase cases[] = {
        {"a moving ship lays a frame each step", -1.0f, {{o, 10.0f}, {vector3(0, 0, -3), 10.0f}, {vector3(0, 0, -6), 10.0f}},
         {1.0f, 1.0f, 1.0f}},
        {"within 2 units nothing is laid", -1.0f, {{o, 10.0f}, {vector3(0, 0, -1.9f), 10.0f}}, {1.0f}},
        {"a still ship's first frame waits for a moving step", -1.0f, {{o, 0.0f}, {vector3(0, 0, -5), 0.0f}}, {}},
        {"a still ship with one frame adds none", -1.0f, {{o, 10.0f}, {vector3(0, 0, -5), 0.2f}}, {1.0f}},
        {"a still ship bulges", 1.0f, {{o, 10.0f}, {vector3(0, 0, -5), 10.0f}, {vector3(0, 0, -10), 0.0f}},
         {3.0f, 1.0f, 1.0f}},
        {"a still ship with the head ahead along its axis", -1.0f,
         {{o, 10.0f}, {vector3(0, 0, -5), 10.0f}, {vector3(0, 0, -10), 0.0f}}, {1.0f, 1.0f, 1.0f}},
        {"a still ship backing away adds none", -1.0f,
         {{o, 10.0f}, {vector3(0, 0, 5), 10.0f}, {vector3(0, 0, 10), 0.0f}}, {1.0f, 1.0f}},
        {"a still ship beyond 100000 units", -1.0f,
         {{o, 10.0f}, {vector3(0, 0, 5), 10.0f}, {vector3(0, 0, 200000), 0.0f}}, {1.0f, 1.0f, 1.0f}},
    };
    for (const MotionCase& c : cases) {
        SCOPED_TRACE(c.name);
        engineTrailSetTweaks(mType, 0, 100.0f, "flame.tga", c.bulgeFrequency, 0.5f, 0.025f, 2.0f);
        EngineTrail trail(0, &mType);
        float t = 0.0f;
        for (const Move& m : c.moves) {
            trail.update(t, matrix3::ident, m.nozzleAt, vector3(0.0f, 0.0f, -m.speed), vector3(0.0f, 0.0f, 0.0f), 1.0f);
            t += 0.1f;
        }
        std::vector<float> widths;
        for (EngineTrailFrame* f = trail.frames().iteratorBegin(); f != nullptr; f = trail.frames().iteratorNext())
            widths.push_back(f->m_weight);
        EXPECT_EQ(widths, c.widths);
    }
}

TEST_F(LegacyEngineTrails, FramesKeepTheWayBackAndTheThrustAndFramesExpire)
{
    engineTrailSetTweaks(mType, 0, 0.35f, "flame.tga", -1.0f, 0.5f, 0.025f, 2.0f);
    EngineTrail trail(0, &mType);
    trail.update(0.0f, matrix3::ident, vector3(0, 0, 0), vector3(0, 0, -10), vector3(0, 0, 0), 0.5f);
    trail.update(0.1f, matrix3::ident, vector3(0, 0, -4), vector3(0, 0, -10), vector3(0, 0, 0), 0.5f);
    const EngineTrailFrame* head = trail.getHead();
    ASSERT_NE(head, nullptr);
    EXPECT_FLOAT_EQ(head->m_weight, 0.5f);
    EXPECT_FLOAT_EQ(head->m_segmentLength, 4.0f);
    EXPECT_FLOAT_EQ(head->m_direction.z, 1.0f);
    EXPECT_FLOAT_EQ(head->m_ones[0], 1.0f);
    for (int i = 2; i < 10; ++i)
        trail.update(0.1f * float(i), matrix3::ident, vector3(0, 0, -4.0f * float(i)), vector3(0, 0, -10),
                     vector3(0, 0, 0), 0.5f);
    // Frames older than 0.35 s are gone (the oldest slid to the cut).
    EXPECT_LE(trail.frames().count(), 5);
    EXPECT_GE(trail.frames().count(), 4);
}

TEST_F(LegacyEngineTrails, ANozzleWithoutARecordWarnsNeverBulgesAndDrawsNothing)
{
    // Every draw would bulge for a nozzle with a record; nozzle 7 has none, so no linger time
    // either: its frames expire as they are laid.
    engineTrailSetTweaks(mType, 0, 100.0f, "flame.tga", 1.0f, 0.5f, 0.025f, 2.0f);
    EngineTrail trail(7, &mType);
    LegacyTextureKit::Reports().clear();
    for (int i = 0; i < 4; ++i)
        trail.update(0.1f * float(i), matrix3::ident, vector3(0, 0, -5.0f * float(i)), vector3(0, 0, -10),
                     vector3(0, 0, 0), 1.0f);
    EXPECT_TRUE(LegacyTextureKit::Reported("requesing index(7)"));
    ASSERT_EQ(trail.frames().count(), 1);
    EXPECT_FLOAT_EQ(trail.getHead()->m_weight, 1.0f);
    EyeCamera camera(vector3(50.0f, 0.0f, 0.0f));
    const matrix3 o = matrix3::ident;
    const vector3 at(0.0f, 0.0f, -20.0f);
    const vector3 nozzle(0.0f, 0.0f, 0.0f);
    trail.render(&camera, nullptr, nullptr, 0, 0.0f, 1.0f, 1);
    trail.drawRibbon(&camera, 0.0f, 0.0f, &o, &at, &nozzle, 0, 1.0f, 1);
    EXPECT_TRUE(Draws().empty());
    EXPECT_TRUE(LegacyTextureKit::Reported("getTexture requesing index(7)"));
}

struct FadeCase {
    float distance;
    float fade;
};

TEST_F(LegacyEngineTrails, DistanceFadesFromOneToTheFarValueAndToNothingPastTheTotalFade)
{
    const FadeCase defaults[] = {{0.0f, 1.0f}, {750.0f, 1.0f}, {1500.0f, 0.65f}, {2250.0f, 0.3f}, {1.0e7f, 0.3f}};
    for (const FadeCase& c : defaults)
        EXPECT_NEAR(trailDistanceFade(c.distance), c.fade, 1e-5f) << c.distance;
    // Written the wrong way round: the smaller is the start.
    Tuning("TotalFadeStartDistance = 5000, TotalFadeEndDistance = 3000");
    const FadeCase reversed[] = {{2250.0f, 0.3f}, {3000.0f, 0.3f}, {4000.0f, 0.15f}, {5000.0f, 0.0f}, {9000.0f, 0.0f}};
    for (const FadeCase& c : reversed)
        EXPECT_NEAR(trailDistanceFade(c.distance), c.fade, 1e-5f) << c.distance;
    // Beyond the end nothing is drawn; nearer it is.
    auto trail = Laid(5);
    EyeCamera far(vector3(0.0f, 0.0f, 6000.0f));
    trail->render(&far, nullptr, nullptr, 0, 0.0f, 1.0f, 1);
    EXPECT_TRUE(Draws().empty());
    EyeCamera near(vector3(0.0f, 0.0f, 100.0f));
    trail->render(&near, nullptr, nullptr, 0, 0.0f, 1.0f, 1);
    EXPECT_EQ(DrawsOf(quadStripPrim), 1u);
}

TEST_F(LegacyEngineTrails, SmallTrailsAreLineStripsOfEverySecondFrame)
{
    auto trail = Laid(7);
    ASSERT_EQ(trail->frames().count(), 7);
    const matrix3 o = matrix3::ident;
    const vector3 at(0.0f, 0.0f, -60.0f);
    const vector3 nozzle(0.0f, 0.0f, 2.0f);
    trail->drawSimpleLine(0.0f, &o, &at, &nozzle, 0.8f, 1);
    trail->drawSimpleLine(0.0f, nullptr, nullptr, nullptr, 0.8f, 2);
    trail->drawSimpleLine(0.0f, &o, &at, &nozzle, 0.8f, 0);
    ASSERT_EQ(Draws().size(), 2u);
    // Frames 1, 3, 5, 7 from the oldest, then the nozzle.
    EXPECT_EQ(Draws()[0].vertices.size(), 5u);
    EXPECT_FLOAT_EQ(Draws()[0].vertices.front().values[2], 0.0f);
    EXPECT_FLOAT_EQ(Draws()[0].vertices[1].values[2], -20.0f);
    EXPECT_FLOAT_EQ(Draws()[0].vertices.back().values[2], -58.0f);
    EXPECT_FLOAT_EQ(Draws()[0].vertices.back().values[kFatColour + 3], 0.4f);
    EXPECT_FLOAT_EQ(Uv(Draws()[0].vertices.back(), 0), 1.0f);
    EXPECT_EQ(Draws()[1].vertices.size(), 4u);
    EXPECT_FLOAT_EQ(Draws()[1].vertices.front().values[kFatColour + 3], 0.8f);
}

TEST_F(LegacyEngineTrails, RibbonsDrawModeTimesAndBulgeFramesTakeTheMiddleOfTheTexture)
{
    engineTrailSetTweaks(mType, 0, 100.0f, "flame.tga", 1.0f, 0.5f, 0.025f, 2.0f);
    EngineTrail trail(0, &mType);
    for (int i = 0; i < 4; ++i)
        trail.update(0.1f * float(i), matrix3::ident, vector3(0, 0, -5.0f * float(i)), vector3(0, 0, -10),
                     vector3(0, 0, 0), 1.0f);
    EyeCamera camera(vector3(50.0f, 0.0f, 0.0f));
    RglKit::Calls().clear();
    trail.drawRibbon(&camera, 0.0f, 0.0f, nullptr, nullptr, nullptr, 0, 1.0f, 0);
    EXPECT_TRUE(Draws().empty());
    EXPECT_FALSE(RglKit::CallsOf("bindTexture").empty());
    trail.drawRibbon(&camera, 0.0f, 0.0f, nullptr, nullptr, nullptr, 0, 1.0f, 2);
    ASSERT_EQ(Draws().size(), 2u);
    const std::vector<FatVertex>& v = Draws()[0].vertices;
    // The head is the start; three frames after it, then the closing pair.
    ASSERT_EQ(v.size(), 8u);
    // The newest two frames are bulges (every frame laid with two before it is); the pair at the
    // head takes the first one's.
    EXPECT_FLOAT_EQ(Uv(v[0], 3), 0.15f);
    EXPECT_FLOAT_EQ(Uv(v[1], 3), 0.85f);
    EXPECT_FLOAT_EQ(Uv(v[4], 3), 0.0f);
    EXPECT_FLOAT_EQ(Uv(v[5], 3), 1.0f);
    EXPECT_FLOAT_EQ(Uv(v[6], 3), 0.0f);
    EXPECT_FLOAT_EQ(Uv(v[7], 3), 1.0f);
    // The running length along the ribbon in u.
    EXPECT_FLOAT_EQ(Uv(v[2], 2), 5.0f * 0.025f);
}

struct OrphanCase {
    float endedAgo;  // in OrphanFadeTime
    float alpha;
};

TEST_F(LegacyEngineTrails, OrphansFadeOverTheOrphanFadeTime)
{
    Tuning("OrphanFadeTime = 2");
    const OrphanCase cases[] = {{1.0f, 0.0f}, {2.0f, 0.0f}, {0.5f, 0.5f}, {0.0f, 1.0f}, {-1.0f, 1.0f}};
    Interpolator::m_oldTime = 10.0f;
    EyeCamera camera(vector3(0.0f, 0.0f, 100.0f));
    for (const OrphanCase& c : cases) {
        SCOPED_TRACE(c.endedAgo);
        EngineTrailManager::shutdown();
        ASSERT_TRUE(EngineTrailManager::startup());
        EngineTrailManager::i()->endTrail(&mColour, Laid(4).release(), 10.0f - 2.0f * c.endedAgo);
        Colours().clear();
        EngineTrailManager::i()->renderAllOrphans(&camera, 10.0f);
        ASSERT_FALSE(Colours().empty());
        EXPECT_NEAR(Colours().front().w, c.alpha, 1e-5f);
    }
    // A second manager is refused and the first stays.
    EngineTrailManager* first = EngineTrailManager::i();
    EXPECT_FALSE(EngineTrailManager::startup());
    EXPECT_EQ(EngineTrailManager::i(), first);
}

TEST_F(LegacyEngineTrails, OrphansLeftWithFewerThanTwoFramesAreDeleted)
{
    engineTrailSetTweaks(mType, 0, 0.5f, "flame.tga", -1.0f, 0.5f, 0.025f, 2.0f);
    EngineTrailManager::i()->endTrail(&mColour, Laid(4).release(), 0.3f);
    EngineTrailManager::i()->endTrail(&mColour, new EngineTrail(0, &mType), 0.3f);
    EXPECT_EQ(EngineTrailManager::i()->orphans().size(), 1u);
    EngineTrailManager::i()->updateAllOrphans(0.5f);
    EXPECT_EQ(EngineTrailManager::i()->orphans().size(), 1u);
    EngineTrailManager::i()->updateAllOrphans(5.0f);
    EXPECT_TRUE(EngineTrailManager::i()->orphans().empty());
    unsigned frames = 1, other = 1;
    EngineTrailManager::getPoolStats(frames, other);
    EXPECT_EQ(other, 0u);
}

// The ship script ------------------------------------------------------------------------------------

struct TweakCase {
    const char* name;
    unsigned long index;
    const char* texture;
    bool textured;
    bool bad;
    const char* report;  // a part of the report, or empty
};

TEST_F(LegacyEngineTrails, SetEngineTrailTakesTheTextureTheBadTrailOrNone)
{
    const TweakCase cases[] = {
        {"a texture found", 1, "flame.tga", true, false, ""},
        {"an empty name leaves none", 1, "", false, false, ""},
        {"a missing texture takes the bad trail", 1, "nosuch.tga", true, true,
         "Engine trail missing a texture 'nosuch.tga'"},
        {"a nozzle the type lacks", 7, "flame.tga", false, false, "requesing index(7)"},
    };
    for (const TweakCase& c : cases) {
        SCOPED_TRACE(c.name);
        EngineTrailStatic type;
        type.setNumNozzles(2);
        LegacyTextureKit::Reports().clear();
        RglKit::Calls().clear();
        engineTrailSetTweaks(type, c.index, 3.0f, c.texture, 0.25f, 0.75f, 0.5f, 4.0f);
        EXPECT_FLOAT_EQ(type.m_frameInterval, 0.1f);
        if (c.index < type.getNumNozzles()) {
            const EngineTrailStatic::Tweaks& t = *type.getTweaks(c.index);
            EXPECT_EQ(t.texture != nullptr, c.textured);
            EXPECT_FLOAT_EQ(t.lingerTime, 3.0f);
            EXPECT_FLOAT_EQ(t.bulgeFrequency, 0.25f);
            EXPECT_FLOAT_EQ(t.uscrollFactor, 0.75f);
            EXPECT_FLOAT_EQ(t.ufactor, 0.5f);
            EXPECT_FLOAT_EQ(t.diameterFactor, 4.0f);
            if (c.bad) {
                EXPECT_EQ(t.texture, TextureRegistry::find("data:effect/trails/badtrail.tga", false, false, false, "def"));
            }
        }
        if (c.textured) {
            ASSERT_FALSE(RglKit::CallsOf("setTextureWrap").empty());
            EXPECT_EQ(RglKit::CallsOf("setTextureWrap").back(), (std::vector<double>{0x700, 0x700, 0x700}));
        }
        if (c.report[0] != '\0') {
            EXPECT_TRUE(LegacyTextureKit::Reported(c.report));
        }
    }
}

// The model tool's engine fixture with its chunks damaged one way or another.
PMXLegacy::Model EngineModel(const std::function<void(std::vector<PMXLegacy::Raw>&)>& damage)
{
    PMXLegacy::Model model = PMXLegacy::WithEngines(PMXLegacy::CollidingTwoJointModel());
    if (damage)
        damage(model.deterministicRaws);
    return model;
}

void ReplaceBurn(std::vector<PMXLegacy::Raw>& raws, const PMXWrite::RawChunk& burn)
{
    for (PMXLegacy::Raw& raw : raws)
        if (raw.id == PMXWrite::Id("BURN"))
            raw = PMXLegacy::RawOf(burn);
}

std::vector<std::vector<vector3>> BurnPaths(size_t paths, size_t points)
{
    return std::vector<std::vector<vector3>>(paths, std::vector<vector3>(points, vector3(0.0f, 0.0f, -1.0f)));
}

TEST_F(LegacyEngineTrails, ModelsGiveTheirTypesBurnsAndGlowsAndDamagedOnesAreLeftOutNamingTheFile)
{
    struct Case {
        const char* name;
        std::function<void(std::vector<PMXLegacy::Raw>&)> damage;
        const char* report;  // null: none expected
        unsigned burns;
        size_t glows;  // at levels 0 and 1 together
        bool meshes = true;
    };
    const Case cases[] = {
        {"whole", nullptr, nullptr, 1, 2},
        {"paths past the chunk",
         [](std::vector<PMXLegacy::Raw>& raws) {
             ReplaceBurn(raws, PMXWrite::EngineBurnChunk("B", "EngineNozzle", BurnPaths(2, 4), 50));
         },
         "bad 'BURN' chunk: the paths run past the chunk", 0, 2},
        {"a negative path count",
         [](std::vector<PMXLegacy::Raw>& raws) {
             ReplaceBurn(raws, PMXWrite::EngineBurnChunk("B", "EngineNozzle", BurnPaths(2, 4), std::nullopt, -1));
         },
         "bad 'BURN' chunk: the point or path count is cut off or negative", 0, 2},
        {"paths of no points",
         [](std::vector<PMXLegacy::Raw>& raws) {
             ReplaceBurn(raws, PMXWrite::EngineBurnChunk("B", "EngineNozzle", BurnPaths(0, 0), std::nullopt, 1000000));
         },
         "bad 'BURN' chunk: the paths have no points", 0, 2},
        {"a glow whose INFO stops after its name",
         [](std::vector<PMXLegacy::Raw>& raws) {
             PMXWrite::ChunkWriter w;
             w.beginNormal(PMXWrite::Id("INFO"), 1);
             w.string("EngineNozzleGlow");
             w.end();
             for (PMXLegacy::Raw& raw : raws)
                 if (raw.id == PMXWrite::Id("GLOW")) {
                     raw.bytes = w.finish();
                     break;
                 }
         },
         "bad 'GLOW' form: its INFO chunk is cut off", 1, 1},
        // The other edition's mesh layout: the glows stay, without meshes, and the model loads.
        {"glow meshes of a layout this edition does not read",
         [](std::vector<PMXLegacy::Raw>& raws) {
             for (PMXLegacy::Raw& raw : raws)
                 if (raw.id == PMXWrite::Id("GLOW"))
                     raw = PMXLegacy::RawOf(PMXWrite::EngineGlowForm("G", "EngineNozzle", 0,
                                                                     {PMXWrite::EngineGlowCone(1.0f, 1.0f, 2.0f)}));
         },
         "the 'GLOW' form's mesh has the unknown version 1401", 1, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LegacyTextureKit::Reports().clear();
        staticModelsClear();
        engineTrailStaticsClear();
        Write("Ship/Frame/Frame.pmx", PMXLegacy::WriteModel(EngineModel(c.damage)));
        SimHooks::drawing().addEngineChunkHandlers = &addEngineChunkHandlers;
        EntWithMeshStatic loader(EntType::Ship, "Frame");
        loader.LoadModel("");
        SimHooks::drawing().addEngineChunkHandlers = SimHooks::Drawing().addEngineChunkHandlers;
        ASSERT_NE(loader.model, nullptr) << "the model still loads";
        ASSERT_NE(loader.model->hierarchy->getJoint("EngineNozzle"), nullptr);
        if (c.report != nullptr) {
            EXPECT_TRUE(LegacyTextureKit::Reported(c.report));
            EXPECT_TRUE(LegacyTextureKit::Reported("Frame.pmx")) << "the report names the file";
        } else {
            EXPECT_TRUE(LegacyTextureKit::Reports().empty()) << LegacyTextureKit::Reports().front();
        }
        const EngineTrailStatic* record = engineTrailStaticOf(static_cast<const EntStatic*>(&loader));
        const EngineBurnStatic& burns = *record->getBurnStatic();
        ASSERT_EQ(burns.count(), c.burns);
        if (c.burns > 0) {
            const EngineBurnInfo& burn = *const_cast<EngineBurnStatic&>(burns).get(0);
            EXPECT_EQ(burn.jointName, "EngineNozzle");
            ASSERT_EQ(burn.paths.size(), 2u);
            EXPECT_EQ(burn.paths[1]->pointCount, 4);
            EXPECT_LT(burn.paths[0]->points[3].z, burn.paths[0]->points[0].z) << "streaming back";
        }
        const EngineGlowStatic& glow = *record->getGlowStatic();
        EXPECT_EQ(glow.m_bindings[0].size() + glow.m_bindings[1].size(), c.glows);
        for (int lod = 0; lod < 2; ++lod)
            for (const EngineGlowBinding* binding : glow.m_bindings[lod]) {
                EXPECT_EQ(binding->jointName, "EngineNozzle");
                EXPECT_EQ(binding->mesh != nullptr, c.meshes) << "the glow's mesh";
            }
    }
    // Without a view the chunks are not read.
    staticModelsClear();
    engineTrailStaticsClear();
    EntWithMeshStatic bare(EntType::Ship, "Frame");
    bare.LoadModel("");
    ASSERT_NE(bare.model, nullptr);
    EXPECT_EQ(engineTrailStaticOf(static_cast<const EntStatic*>(&bare))->getBurnStatic()->count(), 0u);
    staticModelsClear();
}

// Burns and glows are each type's own (its ship script tunes them), so a type that takes a model
// another type read from the model cache still gets the model's, once however often it loads it.
TEST_F(LegacyEngineTrails, EveryTypeOnAModelGetsItsBurnsAndGlowsOnce)
{
    staticModelsClear();
    engineTrailStaticsClear();
    Write("Ship/FRAME/FRAME.pmx", PMXLegacy::WriteModel(EngineModel(nullptr)));
    SimHooks::drawing().addEngineChunkHandlers = &addEngineChunkHandlers;
    EntWithMeshStatic first(EntType::Ship, "FRAME");
    EntWithMeshStatic second(EntType::Ship, "ESCORT");
    first.LoadModel("");
    second.LoadModel("Frame");
    second.LoadModel("Frame");
    first.LoadModel("");
    SimHooks::drawing().addEngineChunkHandlers = SimHooks::Drawing().addEngineChunkHandlers;
    ASSERT_NE(first.model, nullptr);
    ASSERT_EQ(second.model, first.model) << "the second type takes the cached model";
    for (const EntWithMeshStatic* type : {&first, &second}) {
        SCOPED_TRACE(type->name);
        EngineTrailStatic* record = engineTrailStaticOf(static_cast<const EntStatic*>(type));
        ASSERT_EQ(record->getBurnStatic()->count(), 1u);
        EXPECT_EQ(record->getBurnStatic()->get(0)->jointName, "EngineNozzle");
        EXPECT_EQ(record->getBurnStatic()->get(0)->paths.size(), 2u);
        const EngineGlowStatic& glow = *record->getGlowStatic();
        ASSERT_EQ(glow.m_bindings[0].size() + glow.m_bindings[1].size(), 2u);
        for (int lod = 0; lod < 2; ++lod)
            for (const EngineGlowBinding* binding : glow.m_bindings[lod])
                EXPECT_NE(binding->mesh, nullptr);
    }
    // Each type's records are its own: tuning one leaves the other.
    engineTrailStaticOf(static_cast<const EntStatic*>(&second))->getBurnStatic()->get(0)->flareSize = 7.0f;
    EXPECT_NE(engineTrailStaticOf(static_cast<const EntStatic*>(&first))->getBurnStatic()->get(0)->flareSize, 7.0f);
    staticModelsClear();
    engineTrailStaticsClear();
}

// The model tool's two-nozzle fixture: every nozzle's trail shape comes from its ETSH chunk, read
// while the type loads and again for a type that takes the cached model; a damaged chunk is named
// with the file and leaves its nozzle without a shape (a trail that draws nothing), the others whole.
TEST_F(LegacyEngineTrails, ModelsGiveTheirTypesNozzlesTheTrailShapesOfTheirChunks)
{
    const auto shape = [](const std::string& nozzle, std::optional<int32_t> count = std::nullopt) {
        std::vector<vector3> points = {vector3(3.0f, 4.0f, 9.0f), vector3(0.0f, -1.0f, 0.0f), vector3(-2.0f, 0.0f, 0.0f)};
        return PMXLegacy::RawOf(PMXWrite::EngineTrailShapeChunk(nozzle, points, count));
    };
    struct Case {
        const char* name;
        std::function<void(std::vector<PMXLegacy::Raw>&)> change;
        const char* report;   // null: none expected
        int points[2];        // nozzles 1 and 2
    };
    const Case cases[] = {
        {"as the tool writes it", nullptr, nullptr, {8, 8}},
        {"points past the chunk",
         [&](std::vector<PMXLegacy::Raw>& raws) { raws[0] = shape("EngineNozzle1", 50); },
         "bad 'ETSH' chunk: the points run past the chunk", {0, 8}},
        {"a negative point count",
         [&](std::vector<PMXLegacy::Raw>& raws) { raws[1] = shape("EngineNozzle2", -1); },
         "bad 'ETSH' chunk: the point count is cut off or negative", {8, 0}},
        {"a name past the chunk",
         [&](std::vector<PMXLegacy::Raw>& raws) { raws[0].bytes.resize(6); },
         "bad 'ETSH' chunk: a name runs past the chunk", {0, 8}},
        // Only the name's last character numbers the nozzle: 0 and numbers past the joints name none.
        {"nozzles the model lacks",
         [&](std::vector<PMXLegacy::Raw>& raws) {
             raws.push_back(shape("EngineNozzle3"));
             raws.push_back(shape("EngineNozzle10"));
         },
         nullptr, {8, 8}},
        {"a later chunk for a nozzle replaces its shape",
         [&](std::vector<PMXLegacy::Raw>& raws) { raws.push_back(shape("EngineNozzle2")); }, nullptr, {8, 3}},
        // A shape of no points: its trail never draws.
        {"a chunk without points", [&](std::vector<PMXLegacy::Raw>& raws) { raws[0] = shape("EngineNozzle1", 0); },
         nullptr, {0, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LegacyTextureKit::Reports().clear();
        staticModelsClear();
        engineTrailStaticsClear();
        PMXLegacy::Model model = PMXLegacy::WithEngineNozzles(PMXLegacy::CollidingTwoJointModel(), 2);
        ASSERT_EQ(model.deterministicRaws.size(), 2u);
        if (c.change)
            c.change(model.deterministicRaws);
        Write("Ship/FRAME/FRAME.pmx", PMXLegacy::WriteModel(model));
        SimHooks::drawing().addEngineChunkHandlers = &addEngineChunkHandlers;
        EntWithMeshStatic loader(EntType::Ship, "FRAME");
        EntWithMeshStatic second(EntType::Ship, "ESCORT");
        loader.LoadModel("");
        second.LoadModel("Frame");
        SimHooks::drawing().addEngineChunkHandlers = SimHooks::Drawing().addEngineChunkHandlers;
        ASSERT_NE(loader.model, nullptr) << "the model still loads";
        ASSERT_EQ(second.model, loader.model);
        if (c.report != nullptr) {
            EXPECT_TRUE(LegacyTextureKit::Reported(c.report));
            EXPECT_TRUE(LegacyTextureKit::Reported("FRAME.pmx")) << "the report names the file";
        } else if (!LegacyTextureKit::Reports().empty()) {
            ADD_FAILURE() << LegacyTextureKit::Reports().front();
        }
        for (const EntWithMeshStatic* type : {&loader, &second}) {
            SCOPED_TRACE(type->name);
            EngineTrailStatic* record = engineTrailStaticOf(static_cast<const EntStatic*>(type));
            ASSERT_EQ(record->getNumNozzles(), 2u) << "the nozzles counted from the joints";
            for (unsigned long i = 0; i < 2; ++i) {
                const EngineTrailShape* got = record->getShape(i);
                ASSERT_NE(got, nullptr);
                EXPECT_EQ(got->pointCount, c.points[i]) << "nozzle " << i + 1;
                if (c.points[i] == 8) {
                    // The tool's ring: a tenth of the fixture's width across.
                    EXPECT_GT(got->minRadius, 0.0f);
                    EXPECT_NEAR(got->diameter, 2.0f * got->minRadius, 1e-5f);
                } else if (c.points[i] == 3) {
                    // Radii 5 (z dropped), 1 and 2: the smallest plus the largest.
                    EXPECT_FLOAT_EQ(got->minRadius, 1.0f);
                    EXPECT_FLOAT_EQ(got->diameter, 6.0f);
                }
            }
        }
    }
    // Without a view the chunks are not read.
    staticModelsClear();
    engineTrailStaticsClear();
    Write("Ship/FRAME/FRAME.pmx", PMXLegacy::WriteModel(PMXLegacy::WithEngineNozzles(PMXLegacy::CollidingTwoJointModel(), 2)));
    EntWithMeshStatic bare(EntType::Ship, "FRAME");
    bare.LoadModel("");
    ASSERT_NE(bare.model, nullptr);
    EXPECT_EQ(engineTrailStaticOf(static_cast<const EntStatic*>(&bare))->getNumNozzles(), 0u);
    staticModelsClear();
    engineTrailStaticsClear();
}

TEST_F(LegacyEngineTrails, ShipScriptsKeepTheirEngineTrailsBurnsAndGlowsWhileTheViewRegistersThem)
{
    // As the game renderer's start-up hooks it: the ship script state gets the real functions.
    Write("ui/UI.lua", std::vector<uint8_t>{'-', '-', '\n'});
    const std::string text = "s = StartShipConfig()\nsetEngineTrail(s, 1, 3, \"flame.tga\", 0.25, 0.75, 0.5, 4)\n"
                             "setEngineBurn(s, 3, 0.5, 0.5, 6, 2, 0.3, 0.75, 40)\n"
                             "setEngineGlow(s, 2, 1.5, 1.1, 9, 100, 250, 5, {0.25, 0.5, 0.75, 1})\n";
    Write("def/probe.ship", std::vector<uint8_t>(text.begin(), text.end()));
    SimHooks::drawing().registerScriptFunctions = &engineTrailScriptingInit;
    ShipStatic ship{"Probe"};
    gNewShipStatic = &ship;
    EngineTrailStatic* record = engineTrailStaticOf(static_cast<EntStatic*>(&ship));
    record->setNumNozzles(2);
    // A burn of two paths, as the type's mesh would bring it.
    auto* burn = new EngineBurnInfo;
    for (int p = 0; p < 2; ++p) {
        auto* path = new EngineBurnPath;
        path->pointCount = 2;
        path->points = {vector3(), vector3(0.0f, 0.0f, -10.0f)};
        burn->paths.push_back(path);
    }
    record->getBurnStatic()->addBurn(burn);
    ASSERT_TRUE(sctInitialize());
    sctSetState(SCT_ObjectState);
    const bool ran = sctDefinitionRun("data:def\\probe.ship");
    sctResetState();
    sctDenitialize();
    gNewShipStatic = nullptr;
    SimHooks::drawing().registerScriptFunctions = SimHooks::Drawing().registerScriptFunctions;
    EXPECT_TRUE(ran);
    const EngineTrailStatic::Tweaks* tweaks = record->getTweaks(1);
    ASSERT_NE(tweaks, nullptr);
    EXPECT_FLOAT_EQ(tweaks->lingerTime, 3.0f);
    EXPECT_FLOAT_EQ(tweaks->diameterFactor, 4.0f);
    EXPECT_NE(tweaks->texture, nullptr);
    EXPECT_FLOAT_EQ(record->getTweaks(0)->lingerTime, 1.0f);
    // Three sparks a path, the lead of each at twice the size and the given speed.
    ASSERT_EQ(burn->sparks.size(), 6u);
    EXPECT_FLOAT_EQ(burn->sparks[0].size, 12.0f);
    EXPECT_FLOAT_EQ(burn->sparks[0].speed, 0.5f);
    EXPECT_FLOAT_EQ(burn->sparks[1].size, 6.0f);
    EXPECT_EQ(burn->sparks[3].path, 1);
    EXPECT_FLOAT_EQ(burn->flareParameter, 0.3f);
    EXPECT_FLOAT_EQ(burn->flarePosition, 0.75f);
    EXPECT_FLOAT_EQ(burn->flareSize, 40.0f);
    // The flicker range and the blur distances are put in order.
    const EngineGlowStatic& glow = *record->getGlowStatic();
    EXPECT_FLOAT_EQ(glow.m_maxTranslation, 2.0f);
    EXPECT_FLOAT_EQ(glow.m_flickerMin, 1.1f);
    EXPECT_FLOAT_EQ(glow.m_flickerMax, 1.5f);
    EXPECT_FLOAT_EQ(glow.m_flickerFrequency, 9.0f);
    EXPECT_FLOAT_EQ(glow.m_blurStartDistance, 250.0f);
    EXPECT_FLOAT_EQ(glow.m_blurFullOnDistance, 100.0f);
    EXPECT_FLOAT_EQ(glow.m_maxBlur, 5.0f);
    EXPECT_NEAR(glow.m_glowColour.y, 0.5f, 1.0e-3f);
}

}  // namespace

// A joint tree "Root" with the nozzles "EngineNozzle1", "EngineNozzle2" and "EngineNozzle4": the
// third is missing, so the model has two.
std::unique_ptr<HierarchyStatic> NozzleTree()
{
    auto tree = std::make_unique<HierarchyStatic>();
    tree->createChild("Root", nullptr, HierarchyTransform{});
    for (const char* name : {"EngineNozzle1", "EngineNozzle2", "EngineNozzle4"})
        tree->createChild(name, "Root", HierarchyTransform{});
    return tree;
}

TEST_F(LegacyEngineTrails, AShipScriptCountsItsTypesNozzlesFromTheModelBeforeSettingTheirTrails)
{
    Write("ui/UI.lua", std::vector<uint8_t>{'-', '-', '\n'});
    const std::string text = "s = StartShipConfig()\nsetEngineTrail(s, 0, 1.5, \"flame.tga\", 0.95, 0.5, 0.025, 2)\n"
                             "setEngineTrail(s, 1, 2.5, \"flame.tga\", 0.95, 0.5, 0.025, 2)\n"
                             "setEngineTrail(s, 2, 3.5, \"flame.tga\", 0.95, 0.5, 0.025, 2)\n";
    Write("def/nozzles.ship", std::vector<uint8_t>(text.begin(), text.end()));
    SimHooks::drawing().registerScriptFunctions = &engineTrailScriptingInit;
    std::unique_ptr<HierarchyStatic> tree = NozzleTree();
    ShipStatic ship{"Nozzles"};
    ship.hierarchy = tree.get();
    gNewShipStatic = &ship;
    ASSERT_TRUE(sctInitialize());
    sctSetState(SCT_ObjectState);
    const bool ran = sctDefinitionRun("data:def\\nozzles.ship");
    sctResetState();
    sctDenitialize();
    gNewShipStatic = nullptr;
    SimHooks::drawing().registerScriptFunctions = SimHooks::Drawing().registerScriptFunctions;
    ship.hierarchy = nullptr;
    EXPECT_TRUE(ran);
    const EngineTrailStatic* record = engineTrailStaticFind(static_cast<EntStatic*>(&ship));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getNumNozzles(), 2u);
    ASSERT_NE(record->getTweaks(1), nullptr);
    EXPECT_FLOAT_EQ(record->getTweaks(0)->lingerTime, 1.5f);
    EXPECT_FLOAT_EQ(record->getTweaks(1)->lingerTime, 2.5f);
    EXPECT_EQ(record->getTweaks(2), nullptr) << "the third trail names a nozzle the model lacks";
    EXPECT_EQ(engineTrailNozzleCount(nullptr), 0u);
}

// A ship of a type with nozzles gets its own trails, one per nozzle on its own joints, which start
// when its engine runs, lay frames as it moves and stop a second after the engine does. A type
// without nozzles gives none.
TEST_F(LegacyEngineTrails, AShipsOwnTrailsFollowItsEngineFromItsTypesNozzles)
{
    std::unique_ptr<HierarchyStatic> tree = NozzleTree();
    EntStatic& type = *staticGet(EntType::Ship, "TrailShip", false);
    {
        TrailShip plain;
        EXPECT_EQ(plain.getEngineTrails(), nullptr) << "a type without a trail record";
    }
    type.hierarchy = tree.get();
    EngineTrailStatic* record = engineTrailStaticOf(&type);
    record->setNumNozzles(engineTrailNozzleCount(type.hierarchy));
    for (unsigned long i = 0; i < 2; ++i) {
        record->setShape(i, {1.0f, 0.0f, 0.0f, 2.0f, -1.0f, 0.0f});
        engineTrailSetTweaks(*record, i, 2.0f, "flame.tga", -1.0f, 0.5f, 0.025f, 2.0f);
    }
    TrailShip& ship = Ship();
    EngineTrailSystem* trails = ship.getEngineTrails();
    ASSERT_NE(trails, nullptr);
    EXPECT_EQ(trails->getTrailStatic(), record);
    ASSERT_EQ(trails->getNumNozzles(), 2u);
    EXPECT_EQ(trails->getTrailState(), EngineTrailSystem::TS_Auto);
    vector3 nozzle;
    EXPECT_TRUE(trails->nozzlePosition(0, nozzle));
    EXPECT_TRUE(trails->nozzlePosition(1, nozzle));

    struct Phase {
        float engine;
        int frames;
        bool running;
    };
    const Phase phases[] = {
        {0.0f, 5, false},  // idle: nothing starts
        {1.0f, 10, true},  // under way: both nozzles lay trails
        {0.0f, 5, true},   // the engine off: the trails outlast it for a second
        {0.0f, 10, false},
    };
    float time = 0.0f;
    int step = 0;
    for (const Phase& phase : phases) {
        ship.m_engine = phase.engine;
        ship.m_velocity = vector3(0.0f, 0.0f, -100.0f * phase.engine);
        for (int f = 0; f < phase.frames; ++f, ++step) {
            time += 0.15f;
            ship.m_at = ship.m_at + ship.m_velocity * 0.15f;
            trails->update(time, 0.15f);
        }
        EXPECT_EQ(trails->isRunning(), phase.running) << "after step " << step;
        if (phase.running && phase.engine > 0.0f) {
            for (unsigned int n = 0; n < 2; ++n) {
                ASSERT_NE(trails->getTrail(n), nullptr) << n;
                EXPECT_NE(trails->getTrail(n)->getHead(), nullptr) << n;
            }
            EXPECT_FLOAT_EQ(trails->getThrust(), 1.0f);
        }
    }
    mShip.reset();
    type.hierarchy = nullptr;
}
