// The mission scripts' team colour functions through a Lua state, from the player library
// ("luaplayer") and the group action library ("luateamactions"): a player's theme and badge
// replace its registry entry (or give a player without one its first), a group's colours add an
// entry that every ship of the group takes as its own, unknown players and groups are traced.
#include <gtest/gtest.h>

#include <string>

#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Graphics/TeamColour.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Saga/LuaPlayer.h"
#include "Source/Saga/LuaTeamActions.h"
#include "Source/Saga/Saga.h"
#include "tests/Support/TestSupport.h"
#include "tests/Support/AliasFolder.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"

namespace {

// A trail colour goes through hue, lightness and saturation and back: equal within rounding.
::testing::AssertionResult Near(const vector4& a, const vector4& b)
{
    // All four components are compared, alpha included, so a colour with the right hue but a
    // different alpha still fails.
    const float d[4] = {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    for (float v : d) {
        // The bound is tested on both sides because the differences are signed. A component of
        // 0.999995 against 1 differs by about 5e-6 and passes; 0.9999 differs by 1e-4 and fails
        // with both colours printed.
        if (v > 1e-5f || v < -1e-5f)
            return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs ("
                                                 << b.x << ", " << b.y << ", " << b.z << ", " << b.w << ")";
    }
    return ::testing::AssertionSuccess();
}

// Each test starts from the same state: one registry entry, held by player 0, and a player 1 whose
// handle is invalid. The handles and counts the tests expect (1 for the next entry, 2 for the one
// after) rest on this.
class TeamColourScriptTest : public ::testing::Test {
protected:
    TeamColourScriptTest() : world(2)
    {
        // White defaults (no defaults file, reported): the group colours start from player 0's
        // record.
        {
            // Both guards live only in this inner block, so the missing defaults file is tolerated
            // here while a fatal report later in a test is not covered by them.
            const QvTest::FatalReportsExpected expected;
            SimKit::Diagnostics quiet;
            TeamColour::loadDefaults("Data:scripts/no-such-teamcolour.lua");
        }
        // A registry left from earlier in the process would shift the handles; starting anew makes
        // the entry added below the first one.
        TeamColourRegistry::Shutdown();
        EXPECT_TRUE(TeamColourRegistry::Startup());
        TeamColour first(-1);
        // Mid grey with a black stripe differs from the base and stripe colours the scripts set,
        // so an entry left unchanged can't pass for a changed one.
        first.setTeamColours(vector4(0.5f, 0.5f, 0.5f, 1), vector4(0, 0, 0, 1));
        first.setBadgeTexture("badges/old.tga");
        universe->getPlayer(0)->m_teamColourHandle = TeamColourRegistry::Instance()->AddTeamColour(first);
        universe->getPlayer(1)->m_teamColourHandle = TeamColourRegistry::INVALID_HANDLE;

        // The libraries are made known before the state asks for them by name below.
        LuaPlayerLib::EnsureRegistered();
        LuaTeamActionsLib::EnsureRegistered();
        m_state.RegisterDefaultLibs(15);
        EXPECT_TRUE(m_state.RegisterLibrary("luaplayer"));
        EXPECT_TRUE(m_state.RegisterLibrary("luateamactions"));
    }
    // The body runs before the members are destroyed, so the libraries leave the state while it
    // still exists. Registry and defaults are static and outlive the fixture; both are put back
    // for whatever test runs next.
    ~TeamColourScriptTest() override
    {
        m_state.DeRegisterLibrary("luateamactions");
        m_state.DeRegisterLibrary("luaplayer");
        TeamColourRegistry::Shutdown();
        TeamColour::resetDefaults();
    }
    // The result also carries Lua's own assert: a failed assert in the text is an error, so the
    // run reports false.
    bool run(const std::string& text) { return m_state.RunString(text.c_str(), false); }
    // The player's handle is looked up anew on every call, so a script that moves the player to
    // another entry is seen. Needs a running registry and a player with a valid handle.
    static const TeamColour& Of(int player)
    {
        return TeamColourRegistry::Instance()->GetTeamColour(universe->getPlayer(player)->m_teamColourHandle);
    }

    // Declared before the state, so it is destroyed after it.
    SimKit::World world;
    LuaConfig m_state{"mission script"};
};

TEST_F(TeamColourScriptTest, APlayersThemeReplacesItsEntry)
{
    const uint32_t handle = universe->getPlayer(0)->m_teamColourHandle;
    // The fifth argument is blue while the base is red, so the trail check below can tell which of
    // the two was used.
    ASSERT_TRUE(run("Player_SetTeamColourTheme(0, {1, 0, 0}, {0, 1, 0}, 'badges/new.tga', {0, 0, 1}, "
                    "'effect/trails/red.tga')"));
    EXPECT_EQ(universe->getPlayer(0)->m_teamColourHandle, handle) << "the same entry, changed";
    EXPECT_EQ(TeamColourRegistry::Instance()->count(), 1u);
    const TeamColour& c = Of(0);
    EXPECT_EQ(c.getTeamBaseColour(), vector4(1, 0, 0, 1));
    EXPECT_EQ(c.getTeamStripeColour(), vector4(0, 1, 0, 1));
    EXPECT_TRUE(Near(c.getTeamTrailColour(), vector4(1, 0, 0, 1))) << "the trail follows the base; the fifth is unread";
    EXPECT_EQ(c.getBadgeTextureName(), "badges/new.tga");
    EXPECT_EQ(c.getTrailColourTextureName(), "effect/trails/red.tga");

    // The trail was red after the theme call; it turns blue here without being named, since it is
    // taken from the new base.
    ASSERT_TRUE(run("Player_SetTeamColours(0, {0, 0, 1}, {1, 1, 0})"));
    EXPECT_EQ(Of(0).getTeamBaseColour(), vector4(0, 0, 1, 1));
    EXPECT_TRUE(Near(Of(0).getTeamTrailColour(), vector4(0, 0, 1, 1)));

    // Taken after the colours were changed, so the badge alone accounts for the difference checked
    // below.
    const uint32_t before = Of(0).getChecksum();
    ASSERT_TRUE(run("Player_SetBadgeTexture(0, 'badges/other.tga')"));
    EXPECT_EQ(Of(0).getBadgeTextureName(), "badges/other.tga");
    EXPECT_EQ(Of(0).getTeamBaseColour(), vector4(0, 0, 1, 1)) << "only the badge changes";
    EXPECT_NE(Of(0).getChecksum(), before) << "a new badge is a new look";
}

TEST_F(TeamColourScriptTest, APlayerWithoutAnEntryGetsOne)
{
    ASSERT_TRUE(run("Player_SetTeamColours(1, {0, 1, 0}, {1, 1, 1})"));
    const uint32_t handle = universe->getPlayer(1)->m_teamColourHandle;
    // Player 0's entry has handle 0, so the next one added is 1.
    EXPECT_EQ(handle, 1u);
    EXPECT_EQ(Of(1).getTeamBaseColour(), vector4(0, 1, 0, 1));
    EXPECT_EQ(Of(0).getTeamBaseColour(), vector4(0.5f, 0.5f, 0.5f, 1)) << "player 0's entry untouched";
}

TEST_F(TeamColourScriptTest, AGroupsColoursAreANewEntryEachCall)
{
    // The two grouped ships belong to different players, and the third shares its player with the
    // first. A change made by owner instead of by group would miss one or reach the other.
    Ship* a = SimKit::spawnShip(0, vector3::zero);
    Ship* b = SimKit::spawnShip(1, vector3(100, 0, 0));
    Ship* outside = SimKit::spawnShip(0, vector3(200, 0, 0));
    ENTGroup* group = universe->getENTGroupManager().addENTGroup("escort");
    // Membership goes by squadron, so each ship is added through its own.
    group->addSquadronToENTGroup(a->getSquadron());
    group->addSquadronToENTGroup(b->getSquadron());
    const uint32_t outsideHandle = outside->getOriginalTeamColourHandle();

    ASSERT_TRUE(run("EntGroup_SetTeamColours('escort', {0, 0, 1}, {1, 0, 0}, 'badges/escort.tga')"));
    const uint32_t first = a->getOriginalTeamColourHandle();
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(b->getOriginalTeamColourHandle(), first);
    EXPECT_TRUE(a->areShadersDirty());
    EXPECT_EQ(outside->getOriginalTeamColourHandle(), outsideHandle);
    const TeamColour& c = TeamColourRegistry::Instance()->GetTeamColour(first);
    EXPECT_EQ(c.getTeamBaseColour(), vector4(0, 0, 1, 1));
    EXPECT_EQ(c.getTeamStripeColour(), vector4(1, 0, 0, 1));
    EXPECT_TRUE(Near(c.getTeamTrailColour(), vector4(0, 0, 1, 1)));
    EXPECT_EQ(c.getBadgeTextureName(), "badges/escort.tga");

    ASSERT_TRUE(run("EntGroup_SetTeamColours('escort', {0, 0, 1}, {1, 0, 0}, 'badges/escort.tga')"));
    // Handle 0 is player 0's entry and 1 came from the first call, so the repeat yields 2 and the
    // count below is 3.
    EXPECT_EQ(a->getOriginalTeamColourHandle(), 2u) << "the same colours again: a second entry";
    EXPECT_EQ(TeamColourRegistry::Instance()->count(), 3u);
}

TEST_F(TeamColourScriptTest, UnknownPlayersAndGroupsAreTracedAndChangeNothing)
{
    // Must exist before the scripts run, to collect what they trace.
    SimKit::Diagnostics reports;
    // The call itself succeeds: an unknown player is no script error. The trace expected for it
    // below bears the name Player_SetTeamColours, not that of the theme function.
    ASSERT_TRUE(run("Player_SetTeamColourTheme(7, {1, 0, 0}, {0, 1, 0}, '', {0, 0, 0}, '')"));
    ASSERT_TRUE(run("Player_SetBadgeTexture(-2, 'b.tga')"));
    ASSERT_TRUE(run("EntGroup_SetTeamColours('nobody', {1, 0, 0}, {0, 1, 0}, '')"));
    EXPECT_TRUE(reports.contains("Player_SetTeamColours: unable to find player 7"));
    EXPECT_TRUE(reports.contains("Player_SetBadgeTexture: unable to find player -2"));
    EXPECT_TRUE(reports.contains("EntGroup_SetTeamColours: could not find entgroup (nobody)"));
    EXPECT_EQ(TeamColourRegistry::Instance()->count(), 1u);
}

TEST_F(TeamColourScriptTest, WithoutTheRegistryNoHandleChanges)
{
    TeamColourRegistry::Shutdown();
    // Only the number is compared; with the registry gone there is no entry to look up through it.
    const uint32_t handle = universe->getPlayer(0)->m_teamColourHandle;
    ASSERT_TRUE(run("Player_SetTeamColours(0, {1, 0, 0}, {0, 1, 0})"));
    EXPECT_EQ(universe->getPlayer(0)->m_teamColourHandle, handle);
}

// The functions live in their own libraries, as the mission scripts know them; the host's state
// has them without further ado, and a library gone from a state takes its functions with it.
TEST_F(TeamColourScriptTest, TheFunctionsLiveInThePlayerAndGroupLibraries)
{
    EXPECT_EQ(LuaLibMan::GetLibrary("luateamcolours"), nullptr) << "no library of their own";
    EXPECT_TRUE(run("assert(type(Player_SetTeamColours) == 'function' and type(Player_SetTeamColourTheme) == "
                    "'function' and type(Player_SetBadgeTexture) == 'function' and "
                    "type(EntGroup_SetTeamColours) == 'function')"));

    m_state.DeRegisterLibrary("luaplayer");
    EXPECT_TRUE(run("assert(Player_SetTeamColours == nil and Player_SetBadgeTexture == nil)"));
    EXPECT_TRUE(run("assert(type(EntGroup_SetTeamColours) == 'function')")) << "the group library stays";
    m_state.DeRegisterLibrary("luateamactions");
    EXPECT_TRUE(run("assert(EntGroup_SetTeamColours == nil)"));
    // Registered again so that the destructor finds both libraries in the state, as after any
    // other test.
    EXPECT_TRUE(m_state.RegisterLibrary("luaplayer"));
    EXPECT_TRUE(m_state.RegisterLibrary("luateamactions"));

    // The mission-script host's own state, with the libraries it registers by name.
    QvTest::TempDir dir;
    QvTest::WriteFile(dir / "mission.lua", "function OnInit() end\n");
    // Declared after the folder, so the alias goes before the folder does.
    QvTest::AliasFolder alias("missiontest", dir.Path());
    Saga host;
    ASSERT_TRUE(host.LoadScript("missiontest:mission.lua"));
    LuaConfig& mission = *host.getLuaConfig();
    const uint32_t handle = universe->getPlayer(0)->m_teamColourHandle;
    // The host's state is separate from the fixture's, but both act on the same universe and
    // registry, so the change shows through the fixture's lookup.
    ASSERT_TRUE(mission.RunString("Player_SetTeamColours(0, {0, 1, 0}, {1, 0, 1})", false));
    EXPECT_EQ(universe->getPlayer(0)->m_teamColourHandle, handle);
    EXPECT_EQ(Of(0).getTeamBaseColour(), vector4(0, 1, 0, 1));
    SimKit::Diagnostics reports;
    // The trace shows that the group function was reached in the host's state too.
    ASSERT_TRUE(mission.RunString("EntGroup_SetTeamColours('nobody', {1, 0, 0}, {0, 1, 0}, '')", false));
    EXPECT_TRUE(reports.contains("EntGroup_SetTeamColours: could not find entgroup (nobody)"));
}

}  // namespace
