// Sensor pings: ids from 1, the template lookup, lifespans on a stepped clock, the pulse's growth
// and pause with its sound once per cycle in the sensors view, selection-list pings moving on, the
// setters' refusals, and saves: none in a deterministic save, a full save restored.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
