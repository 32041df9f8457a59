// The legacy animation states: the 27 names and the value of an unknown one, the names bound for
// the types' animation scripts and unbound at the end, and the related-state tables read from
// data:Scripts\MeshAnimation.lua (pairs until an odd entry is missing, pairs naming no state
// ignored, a missing file reported with the tables empty). The tables' files are the tests' own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/MadState.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/Support/TestProgram.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"

namespace legacy_mads {
namespace {

TEST(LegacyMadStateNames, EachNameGivesItsStateAndAnythingElseTheUnknownValue)
{
    struct Case {
        const char* name;
        int32_t state;
    };
    const Case cases[] = {
        {"Normal", 0},           {"Open", 1},
        {"DockPathOpen", 11},    {"DockPathClosed", 12},
        {"Launched", 13},        {"Docked", 14},
        {"CloakFieldDeactivate", 18}, {"DoingFlightManeuver", 21},
        {"CaptureInActive", 23}, {"NIS00", 24},
        {"NIS02", 26},
        // The stored underscore is no part of the name; names keep their case; the current
        // edition's extra states are none of these.
        {"_Normal", 28},         {"normal", 28},
        {"DockPathOpen1", 28},   {"MagneticFieldActivate", 28},
        {"", 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(madsGetStateFromString(c.name), c.state);
    }
    EXPECT_EQ(madsGetStateFromString(nullptr), MADSTATE_Unknown);
    EXPECT_EQ(MADSTATE_Count, 27);
    for (int32_t s = 0; s < MADSTATE_Count; ++s) {
        ASSERT_NE(madsStoredName(s), nullptr);
        EXPECT_EQ(madsStoredName(s)[0], '_');
        EXPECT_EQ(madsGetStateFromString(madsStoredName(s) + 1), s) << madsStoredName(s);
    }
    EXPECT_EQ(madsStoredName(27), nullptr);
    EXPECT_EQ(madsStoredName(-1), nullptr);
}

// The animation script state over a data folder holding the tests' own tables file.
class LegacyMadsSystem : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_data.ready()); }
    void TearDown() override { MadsSystem::Shutdown(); }
    void tables(const std::string& text) { m_data.file("scripts/MeshAnimation.lua", text); }
    static std::vector<int32_t> On(int32_t state) { return MadsSystem::Inclusives(state); }
    static std::vector<int32_t> Off(int32_t state) { return MadsSystem::Exclusives(state); }

    LegacyDefinitionKit::ShipDefinitions m_data;
};

TEST_F(LegacyMadsSystem, NineteenNamesAreBoundInTheirOrderAndUnboundAtTheEnd)
{
    tables("inclusive = {}\nexclusive = {}\n");
    ASSERT_TRUE(MadsSystem::Startup());
    const std::vector<std::string> names = {
        "setState", "getState", "startAnim", "startParamAnim", "stopAnim", "pauseAnim", "unpauseAnim",
        "setPauseTime", "getPauseTime", "setTime", "getTime", "setLoopCount", "getLoopCount", "trackGunJoint",
        "startEffect", "endEffect", "getAnimLength", "isAnimRunning", "setJointVisible",
    };
    EXPECT_EQ(MadsSystem::Exported(), names);
    LuaConfig* state = MadsSystem::GetLuaState();
    ASSERT_NE(state, nullptr);
    for (const std::string& name : names)
        EXPECT_EQ(state->GetType(name.c_str()), LUA_TFUNCTION) << name;
    EXPECT_NE(state->GetType("isEffectRunning"), LUA_TFUNCTION) << "not bound in this edition";
    // A script calls them with an object id and a name and gets the least answers.
    EXPECT_TRUE(state->RunString("t = getTime(5, 'Open')\nstartAnim(5, 'Open')\n", false));
    float t = -1.0f;
    EXPECT_TRUE(state->GetFloat("t", t));
    EXPECT_EQ(t, 0.0f);
    ASSERT_TRUE(MadsSystem::Shutdown());
    EXPECT_TRUE(MadsSystem::Exported().empty());
    EXPECT_EQ(MadsSystem::GetLuaState(), nullptr);
}

TEST_F(LegacyMadsSystem, PairsAreReadUntilAnOddEntryIsMissingAndPairsNamingNoStateAreIgnored)
{
    struct Case {
        const char* what;
        const char* text;
        // (state, its inclusive list, its exclusive list)
        std::vector<std::pair<int32_t, std::vector<int32_t>>> on, off;
    };
    const Case cases[] = {
        {"two inclusive pairs",
         "inclusive = { 'Open', 'Launched', 'Open', 'CodeRed' }\n",
         {{MADSTATE_Open, {MADSTATE_Launched, MADSTATE_CodeRed}}, {MADSTATE_Launched, {}}},
         {{MADSTATE_Open, {}}}},
        {"a gap at 5 ends the reading though 7 exists",
         "exclusive = { 'Open', 'Closed', 'Closed', 'Open'; [7] = 'Docked', [8] = 'Launched' }\n",
         {},
         {{MADSTATE_Open, {MADSTATE_Closed}}, {MADSTATE_Closed, {MADSTATE_Open}}, {MADSTATE_Docked, {}}}},
        {"unknown names",
         "inclusive = { 'Open', 'Nowhere', '_Open', 'Closed', 'NIS02', 'NIS00' }\n",
         {{MADSTATE_Open, {}}, {MADSTATE_NIS02, {MADSTATE_NIS00}}},
         {}},
        {"an odd last entry", "exclusive = { 'Docked', 'Launched', 'Open' }\n", {},
         {{MADSTATE_Docked, {MADSTATE_Launched}}, {MADSTATE_Open, {}}}},
        {"no tables", "something = 1\n", {{MADSTATE_Open, {}}}, {{MADSTATE_Open, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tables(c.text);
        ASSERT_TRUE(MadsSystem::Startup());
        for (const auto& [state, list] : c.on)
            EXPECT_EQ(On(state), list) << "inclusive of " << state;
        for (const auto& [state, list] : c.off)
            EXPECT_EQ(Off(state), list) << "exclusive of " << state;
        EXPECT_TRUE(On(MADSTATE_Unknown).empty());
        ASSERT_TRUE(MadsSystem::Shutdown());
        EXPECT_TRUE(On(MADSTATE_Open).empty() && Off(MADSTATE_Open).empty()) << "emptied at the end";
    }
}

TEST_F(LegacyMadsSystem, AMissingTablesFileIsReportedFailsTheStartAndLeavesTheTablesEmpty)
{
    tables("inclusive = { 'Open', 'Closed' }\n");
    ASSERT_TRUE(MadsSystem::Startup());
    ASSERT_EQ(On(MADSTATE_Open).size(), 1u);
    ASSERT_TRUE(MadsSystem::Shutdown());
    m_data.dropAlias();
    SimKit::Diagnostics reports;
    QvTest::FatalReportsExpected expected;
    EXPECT_FALSE(MadsSystem::Startup());
    EXPECT_TRUE(reports.contains("Unable to load file: Scripts\\MeshAnimation.lua"));
    EXPECT_EQ(reports.fatalCount(), 1u);
    EXPECT_TRUE(On(MADSTATE_Open).empty());
    EXPECT_EQ(MadsSystem::Exported().size(), 19u) << "the names stay bound";
}

}  // namespace
}  // namespace legacy_mads
