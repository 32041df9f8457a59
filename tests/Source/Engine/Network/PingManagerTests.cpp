// Sensor pings: ids from 1, the template lookup, lifespans on a stepped clock, the pulse's growth
// and pause with its sound once per cycle in the sensors view, selection-list pings moving on, the
// setters' refusals, saves (none in a deterministic save, a full save restored), the hovered ping
// and the selection pings' click targets over a fake view, and the primary camera's projection.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/Network/PingManager.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Selection.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"

namespace {

const char* const kPings =
    "templates = {\n"
    "  pulse = { minGrowSize = 100, maxGrowSize = 400, minWorldSize = 50, growTime = 2, pauseTime = 1,\n"
    "            lifespan = 0, minWidth = 80, pingSfxPatch = 'ping_sfx' },\n"
    "  brief = { minGrowSize = 0, maxGrowSize = 100, minWorldSize = 10, growTime = 1, pauseTime = 0, lifespan = 5 },\n"
    "}\n"
    "PingManagerUpdateRate = 0.25\n";

// Every sphere is on screen, 20 units wide.
bool OnScreen(const vector3&, float, PingProjection& out)
{
    out.rect[0] = 100.0f;
    out.rect[1] = 100.0f;
    out.rect[2] = 120.0f;
    out.rect[3] = 120.0f;
    return true;
}

class PingTest : public ::testing::Test {
protected:
    PingTest()
    {
        SimKit::aliasFolder("data", m_dir.Path());
        QvTest::WriteFile(m_dir / "UI/Pings/Pings.lua", kPings);
        PingManager::Shutdown();
        PingManager::Startup();
        SetTime(0.0f);
    }
    ~PingTest() override
    {
        PingManager::Shutdown();
        PingManager::setProjector(nullptr);
        PingManager::setViewHooks(PingViewHooks());
        SimKit::removeAliasFolder("data", m_dir.Path());
        PingManagerUpdatePeriod = 2.0f;
    }
    static void SetTime(float t)
    {
        Interpolator::m_lastTime = t;
        Interpolator::m_realRenderTime = 0.0f;
    }
    static PingManager& P() { return *PingManager::Instance(); }

    QvTest::TempDir m_dir;
    SimKit::World world{2};
};

TEST_F(PingTest, TemplatesAndTheUpdateRateComeFromTheFile)
{
    EXPECT_EQ(P().templateCount(), 2u);
    ASSERT_NE(P().findTemplate("PULSE"), nullptr) << "names ignore case";
    EXPECT_EQ(P().findTemplate("pulse")->growTime, 2.0f);
    EXPECT_EQ(P().findTemplate("pulse")->metaSelPriority, 10.0f) << "the default";
    EXPECT_EQ(PingManagerUpdatePeriod, 4.0f);
}

// Ids count from 1; an owner ping without an object and a ping of an unknown template make
// nothing and use no id.
TEST_F(PingTest, IdsFromOneAndNothingForAMissingObjectOrTemplate)
{
    EXPECT_EQ(P().addPointPing(L"a", "pulse", vector3(1, 2, 3), nullptr), 1u);
    EXPECT_EQ(P().addOwnerPing(L"b", "pulse", nullptr, true), 0u);
    {
        QvTest::FatalReportsExpected fatal;
        EXPECT_EQ(P().addPointPing(L"c", "nosuch", vector3::zero, nullptr), 0u);
    }
    EXPECT_EQ(P().addPointPing(L"d", "brief", vector3::zero, nullptr), 2u);
    EXPECT_EQ(P().lastPingID(), 2u);
    EXPECT_FALSE(P().setPingDescription(1, 4, L"x"));
    EXPECT_TRUE(P().setPingDescription(1, 3, L"x"));
    EXPECT_FALSE(P().setPingLabel(9, true));
    EXPECT_FALSE(P().removePing(9));
    EXPECT_TRUE(P().removePing(1));
    EXPECT_EQ(P().pingCount(), 1u);
}

// Lifespan 0 never expires; 5 s expires at the first task run after 5 s.
TEST_F(PingTest, LifespansOnASteppedClock)
{
    const uint32_t forever = P().addPointPing(L"", "pulse", vector3::zero, nullptr);
    const uint32_t brief = P().addPointPing(L"", "brief", vector3::zero, nullptr);
    for (float t : {2.0f, 4.0f, 5.0f}) {
        SetTime(t);
        P().taskFunction(2.0f);
        EXPECT_NE(P().getPing(brief), nullptr) << t;
    }
    SetTime(5.5f);
    P().taskFunction(2.0f);
    EXPECT_EQ(P().getPing(brief), nullptr);
    SetTime(1e6f);
    P().taskFunction(2.0f);
    EXPECT_NE(P().getPing(forever), nullptr);
}

// Growth 2 s from 100/400 to 1, pause 1 s at 0; the sound plays once per cycle, in the sensors
// view only.
TEST_F(PingTest, ThePulseGrowsPausesAndSoundsOncePerCycle)
{
    PingManager::setProjector(&OnScreen);
    const uint32_t id = P().addPointPing(L"", "pulse", vector3::zero, nullptr);
    PingBase* ping = P().getPing(id);
    struct Step {
        float time, size;
        bool sound;
    };
    const Step steps[] = {
        {0.0f, 0.25f, true}, {1.0f, 0.625f, false}, {1.9f, 0.9625f, false}, {2.5f, 0.0f, false},
        {3.0f, 0.25f, true}, {4.0f, 0.625f, false}, {5.5f, 0.0f, false},    {6.2f, 0.325f, true},
    };
    for (const Step& step : steps) {
        EXPECT_NEAR(ping->evaluateSize(step.time), step.size, 1e-5f) << step.time;
        EXPECT_EQ(ping->render(step.time, 0.0f, PVF_SensorsManager), step.sound) << step.time;
    }
    for (const Step& step : steps)
        EXPECT_FALSE(ping->render(step.time + 9.0f, 0.0f, PVF_MainGameView)) << "no sound in the main view";
}

// A selection-list ping follows the next object when its object goes, and ends with the group.
TEST_F(PingTest, ASelectionListPingMovesOnAndEndsWithItsGroup)
{
    Ent* a = SimKit::spawnOfType(EntType::Asteroid, vector3(100, 0, 0));
    Ent* b = SimKit::spawnOfType(EntType::Asteroid, vector3(200, 0, 0));
    Selection group;
    group.push_back(a);
    group.push_back(b);
    EXPECT_EQ(P().addSelectionPingList(L"", "pulse", Selection()), 0u) << "an empty group";
    const uint32_t id = P().addSelectionPingList(L"", "pulse", group);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(P().getPing(id)->m_position, vector3(100, 0, 0));
    delete a;
    P().taskFunction(2.0f);
    ASSERT_NE(P().getPing(id), nullptr);
    EXPECT_EQ(P().getPing(id)->m_position, vector3(200, 0, 0));
    delete b;
    P().taskFunction(2.0f);
    EXPECT_EQ(P().getPing(id), nullptr);
}

TEST_F(PingTest, ADeterministicSaveWritesNoPings)
{
    P().addPointPing(L"", "pulse", vector3::zero, nullptr);
    SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_Binary);
    data.beginSaving(SaveType_Deterministic);
    EXPECT_TRUE(PingManager::SaveModule(&data, SaveType_Deterministic));
    data.endSaving();
    EXPECT_EQ(SimKit::bytesOf(data).find("PingManager"), std::string::npos);
}

// A full save restored as the game's list restores it: the id map builds the pings before the
// manager's module starts (the registry knows them from the program's start), and the manager's map
// takes every one before the database fills them. A save naming a template the data no longer has
// is refused when that ping is read.
TEST(PingSave, AFullSaveRestoresThePingsAndOneWithoutItsTemplateIsRefused)
{
    QvTest::TempDir dir;
    SimKit::aliasFolder("data", dir.Path());
    QvTest::WriteFile(dir / "UI/Pings/Pings.lua", kPings);
    PingManager::Shutdown();
    PingManager::Startup();
    ASSERT_TRUE(SaveObject::s_list.empty());
    const uint32_t pulse = PingManager::Instance()->addPointPing(L"a", "pulse", vector3(1, 2, 3), nullptr);
    const uint32_t brief = PingManager::Instance()->addPointPing(L"b", "brief", vector3(4, 5, 6), nullptr);
    ASSERT_NE(pulse, 0u);
    ASSERT_NE(brief, 0u);
    SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_Binary);
    data.beginSaving(SaveType_Full);
    ASSERT_TRUE(data.createIDMap(SaveType_Full));
    ASSERT_TRUE(PingManager::SaveModule(&data, SaveType_Full));
    ASSERT_TRUE(data.saveObjectDatabase(SaveType_Full));
    data.endSaving();
    QvTest::WriteFile(dir / "pings.sav", SimKit::bytesOf(data));

    // The load as the game's list makes it: id map, the manager's module, the database.
    const auto load = [](SaveGameData& save) {
        return save.checkReadable() && save.restoreIDMap() && PingManager::RestoreModule(&save) &&
               save.loadObjectDatabase();
    };
    PingManager::Shutdown();
    ASSERT_TRUE(SaveObject::s_list.empty());
    {
        SaveGameData save("data:pings.sav", SM_Read, SST_ReadFile, SSWM_Binary);
        ASSERT_TRUE(load(save)) << save.refusal();
        PingManager& pings = *PingManager::Instance();
        EXPECT_EQ(pings.pingCount(), 2u);
        ASSERT_NE(pings.getPing(pulse), nullptr);
        ASSERT_NE(pings.getPing(brief), nullptr);
        EXPECT_EQ(pings.getPing(brief)->m_position, vector3(4, 5, 6));
        EXPECT_NE(pings.getPing(brief)->m_template, nullptr);
        EXPECT_EQ(pings.lastPingID(), brief);
    }
    PingManager::Shutdown();
    ASSERT_TRUE(SaveObject::s_list.empty());

    // The data now knows only the pulse template.
    QvTest::WriteFile(dir / "UI/Pings/Pings.lua",
                      "templates = { pulse = { minGrowSize = 100, maxGrowSize = 400, minWorldSize = 50, growTime = 2,"
                      " pauseTime = 1, lifespan = 0 } }\n");
    {
        const QvTest::FatalReportsExpected missingTemplateIsReported;
        SaveGameData save("data:pings.sav", SM_Read, SST_ReadFile, SSWM_Binary);
        EXPECT_FALSE(load(save));
        EXPECT_NE(save.refusal().find("PingPoint"), std::string::npos) << save.refusal();
        EXPECT_NE(save.refusal().find("Can't find ping template 'brief'"), std::string::npos) << save.refusal();
    }
    // What the refused load built, the manager's shut-down takes with it.
    PingManager::Shutdown();
    EXPECT_TRUE(SaveObject::s_list.empty());
    SimKit::removeAliasFolder("data", dir.Path());
}

TEST(PingFile, WithoutTheFileThereAreNoTemplates)
{
    SimKit::World world{2};
    QvTest::TempDir empty;
    SimKit::aliasFolder("data", empty.Path());
    PingManager::Shutdown();
    PingManager::Startup();
    EXPECT_EQ(PingManager::Instance()->templateCount(), 0u);
    {
        QvTest::FatalReportsExpected fatal;
        EXPECT_EQ(PingManager::Instance()->addPointPing(L"", "pulse", vector3::zero, nullptr), 0u);
    }
    PingManager::Shutdown();
    SimKit::removeAliasFolder("data", empty.Path());
}

// A view in which a ping at (x, y, z) is seen at screen (x / 1000, y / 1000), as deep as z, with
// a screen radius of its world radius / 1000; the cursor at (0.5, 0.5); the objects under the mouse
// and the group targets offered are recorded.
struct FakeView {
    static inline std::vector<const Ent*> underMouse;
    static inline bool moving = false;
    struct Target {
        size_t members;
        float x, y, radius, depth;
        uint32_t kind, priority;
    };
    static inline std::vector<Target> targets;

    static bool Project(const vector3& centre, float radius, PingProjection& out)
    {
        out.x = centre.x / 1000.0f;
        out.y = centre.y / 1000.0f;
        out.radius = radius / 1000.0f;
        out.depth = centre.z;
        for (int i = 0; i < 4; ++i)
            out.rect[i] = (i % 2 == 0 ? out.x : out.y) + (i < 2 ? -out.radius : out.radius);
        return out.x >= 0.0f && out.x <= 1.0f;
    }
    FakeView()
    {
        underMouse.clear();
        targets.clear();
        moving = false;
        PingViewHooks hooks;
        hooks.cameraMoving = [] { return moving; };
        hooks.cursor = [](float& x, float& y) { x = y = 0.5f; };
        hooks.mouseOver = [](const Ent* object) {
            return std::find(underMouse.begin(), underMouse.end(), object) != underMouse.end();
        };
        hooks.addMetaSelTarg = [](const Selection& selection, float x, float y, float radius, float depth, uint32_t kind,
                                  uint32_t priority) {
            targets.push_back(Target{selection.size(), x, y, radius, depth, kind, priority});
        };
        PingManager::setViewHooks(hooks);
        PingManager::setProjector(&Project);
    }
};

// The hovered ping: the nearest whose pulse sphere (radius 400 in "pulse": 0.4 of the screen)
// holds the cursor while the camera stands still, unless a ping's object is under the mouse (the
// last such by id wins).
TEST_F(PingTest, TheHoveredPingIsTheOneWhoseObjectIsUnderTheMouseElseTheNearestUnderTheCursor)
{
    FakeView view;
    Ent* rock = SimKit::spawnOfType(EntType::Asteroid, vector3(950, 500, 300));
    Ent* other = SimKit::spawnOfType(EntType::Asteroid, vector3(950, 900, 100));
    const uint32_t far = P().addPointPing(L"", "pulse", vector3(500, 500, 900), nullptr);
    const uint32_t nearer = P().addPointPing(L"", "pulse", vector3(600, 400, 200), nullptr);
    P().addPointPing(L"", "pulse", vector3(-100, 500, 10), nullptr);  // off the screen
    const uint32_t owner = P().addOwnerPing(L"", "pulse", rock, false);
    Selection both;
    both.push_back(rock);
    both.push_back(other);
    const uint32_t group = P().addSelectionPing(L"", "pulse", both);
    P().removePing(group);
    struct Case {
        const char* what;
        bool moving;
        std::vector<const Ent*> underMouse;
        uint32_t hovered;
    };
    const Case cases[] = {
        {"the nearer of two under the cursor", false, {}, nearer},
        {"a moving camera hovers nothing by position", true, {}, 0},
        {"an object under the mouse wins over the cursor", false, {rock}, owner},
        {"even while the camera moves", true, {rock}, owner},
        {"an object with no ping changes nothing", false, {other}, nearer},
    };
    for (const Case& c : cases) {
        FakeView::moving = c.moving;
        FakeView::underMouse = c.underMouse;
        P().render(0.0f);
        EXPECT_EQ(P().hoveredPing(), c.hovered) << c.what;
    }
    // The farther ping alone under the cursor.
    P().removePing(nearer);
    FakeView::moving = false;
    FakeView::underMouse.clear();
    P().render(0.0f);
    EXPECT_EQ(P().hoveredPing(), far);
    delete rock;
    delete other;
}

// Selection pings on screen offer their group as a click target of kind 8 with the view's
// priority: 10 by default in the main view, none in the sensors view (0); other kinds offer none.
TEST_F(PingTest, SelectionPingsOfferTheirGroupsAsClickTargets)
{
    FakeView view;
    Ent* a = SimKit::spawnOfType(EntType::Asteroid, vector3(400, 300, 50));
    Ent* b = SimKit::spawnOfType(EntType::Asteroid, vector3(420, 300, 50));
    Selection group;
    group.push_back(a);
    group.push_back(b);
    ASSERT_NE(P().addSelectionPing(L"", "pulse", group), 0u);
    P().addPointPing(L"", "pulse", vector3(500, 500, 10), nullptr);
    P().addOwnerPing(L"", "pulse", a, false);
    P().addMetaSelTargs(false);
    ASSERT_EQ(FakeView::targets.size(), 1u);
    const FakeView::Target& target = FakeView::targets[0];
    EXPECT_EQ(target.members, 2u);
    EXPECT_EQ(target.kind, 8u);
    EXPECT_EQ(target.priority, 10u);
    EXPECT_NEAR(target.radius, 0.4f, 1e-6f) << "the larger of the pulse (400) and the group's radius";
    FakeView::targets.clear();
    P().addMetaSelTargs(true);
    EXPECT_TRUE(FakeView::targets.empty()) << "the sensors view's priority is 0";
    delete a;
    delete b;
}

// The primary camera's projection: a point ahead of the camera lands at the centre of the screen,
// a sphere's screen radius shrinks with its distance, and what lies behind the camera is not seen.
TEST(PingProjection, ThePrimaryCameraProjectsSpheresOntoTheScreen)
{
    const CameraInfo saved = Camera::m_primaryCam;
    CameraInfo& camera = Camera::m_primaryCam;
    camera.view = matrix4::ident;  // at the origin looking down -z
    camera.nearClip = 1.0f;
    // A frustum of half-slope 0.5 both ways, for row vectors: clip w = -z.
    camera.projection = matrix4::ident;
    camera.projection.m[0] = 2.0f;
    camera.projection.m[5] = 2.0f;
    camera.projection.m[10] = -1.0f;
    camera.projection.m[11] = -1.0f;
    camera.projection.m[14] = -2.0f;
    camera.projection.m[15] = 0.0f;
    struct Case {
        vector3 centre;
        float radius;
        bool seen;
        float x, y, screenRadius, depth;
    };
    const Case cases[] = {
        {vector3(0, 0, -100), 10.0f, true, 0.5f, 0.5f, 0.1f, 100.0f},
        {vector3(0, 0, -200), 10.0f, true, 0.5f, 0.5f, 0.05f, 200.0f},
        {vector3(25, -50, -100), 10.0f, true, 0.75f, 0.0f, 0.1f, 100.0f},
        {vector3(0, 0, 100), 10.0f, false, 0, 0, 0, 0},   // behind
        {vector3(400, 0, -100), 10.0f, false, 0, 0, 0, 0},  // far to the right
    };
    for (const Case& c : cases) {
        PingProjection out;
        EXPECT_EQ(PingScreenProjection(c.centre, c.radius, out), c.seen) << c.centre.x << " " << c.centre.z;
        if (!c.seen)
            continue;
        EXPECT_NEAR(out.x, c.x, 1e-5f);
        EXPECT_NEAR(out.y, c.y, 1e-5f);
        EXPECT_NEAR(out.radius, c.screenRadius, 1e-5f);
        EXPECT_NEAR(out.depth, c.depth, 1e-3f);
    }
    Camera::m_primaryCam = saved;
}

}  // namespace
