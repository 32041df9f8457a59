// The mission scripts' questions and orders about the environment, asked through a Lua state with
// the libraries registered: squadrons inside and outside dust-cloud and nebula groups (lists of
// names, sleeping squadrons, the one-second record), the squadrons inside added to a group, and
// the fade of a nebula group by name; unknown names traced and harmless.
#include <gtest/gtest.h>

#include <string>

#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Saga/LuaTeamQuery.h"
#include "Source/Saga/LuaUniverse.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Engine/Ent/EnvironmentTestKit.h"
#include "tests/Support/Sim/SimKitRecorder.h"

using EnvironmentKit::DustType;
using EnvironmentKit::NebulaType;
using EnvironmentKit::SpawnDust;
using EnvironmentKit::SpawnNebula;
using SimKit::World;

namespace {

// A Lua state with the two libraries, as the ship scripts and mission scripts get them.
class ScriptState {
public:
    ScriptState()
    {
        LuaUniverseLib::EnsureRegistered();
        LuaTeamQueryLib::EnsureRegistered();
        m_state.RegisterDefaultLibs(15);
        EXPECT_TRUE(m_state.RegisterLibrary("luauniverse"));
        EXPECT_TRUE(m_state.RegisterLibrary("luateamquery"));
    }
    ~ScriptState()
    {
        m_state.DeRegisterLibrary("luateamquery");
        m_state.DeRegisterLibrary("luauniverse");
    }
    // The value of a Lua expression (a native flag comes back as 1 or 0).
    double eval(const std::string& expression)
    {
        double value = -1.0;
        EXPECT_TRUE(m_state.RunString(("result = " + expression).c_str(), false)) << expression;
        EXPECT_TRUE(m_state.GetNumber("result", value)) << expression;
        return value;
    }
    bool run(const std::string& text) { return m_state.RunString(text.c_str(), false); }

private:
    LuaConfig m_state{"environment script"};
};

// A world with the dust cloud "haze" and the nebula "veil"; `inside` touches both, `sleeper`
// touches both but sleeps, `away` touches nothing; groups "fleet" (all three), "insiders"
// (inside, sleeper) and "sleepers" (sleeper) of player 0, and the empty "result".
class EnvironmentScriptTest : public ::testing::Test {
protected:
    EnvironmentScriptTest()
    {
        DustType("kit_dust");
        NebulaType("kit_nebula");
        cloud = SpawnDust("haze", "kit_dust", vector3::zero);
        nebula = SpawnNebula("veil", "kit_nebula", vector3(0, 0, 4000));
        inside = SimKit::spawnShip(0, vector3::zero);
        sleeper = SimKit::spawnShip(0, vector3(5, 0, 0));
        away = SimKit::spawnShip(0, vector3(9000, 0, 0));
        sleeper->getSquadron()->m_sleeping = true;
        ENTGroupManager& groups = universe->getENTGroupManager();
        for (Ship* ship : {inside, sleeper, away})
            groups.addENTGroup("fleet")->addSquadronToENTGroup(ship->getSquadron());
        for (Ship* ship : {inside, sleeper})
            groups.addENTGroup("insiders")->addSquadronToENTGroup(ship->getSquadron());
        groups.addENTGroup("sleepers")->addSquadronToENTGroup(sleeper->getSquadron());
        groups.addENTGroup("result");
        touch();
    }
    void touch()
    {
        for (Ship* ship : {inside, sleeper}) {
            cloud->doCollision(ship);
            nebula->doCollision(ship);
        }
    }
    size_t resultCount() { return universe->getENTGroupManager().getENTGroup("result")->getSquadrons().size(); }

    World world;
    EnvironmentKit::Tuning tuning;
    DustCloud* cloud = nullptr;
    Nebula* nebula = nullptr;
    Ship* inside = nullptr;
    Ship* sleeper = nullptr;
    Ship* away = nullptr;
    ScriptState script;
};

TEST_F(EnvironmentScriptTest, InsideAndOutsideQuestionsByListOfGroupNames)
{
    struct Case {
        const char* call;
        double answer;
    };
    const Case cases[] = {
        {"EntGroup_AreAnySquadronsInsideDustCloud('fleet', 'haze')", 1},
        {"EntGroup_AreAnySquadronsInsideDustCloud('fleet', ' nosuch ,, haze ,')", 1},
        {"EntGroup_AreAnySquadronsInsideDustCloud('fleet', 'veil')", 0},  // a nebula is no dust cloud
        {"EntGroup_AreAnySquadronsInsideDustCloud('sleepers', 'haze')", 0},
        {"EntGroup_AreAnySquadronsInsideDustCloud('nosuch', 'haze')", 0},
        {"EntGroup_AreAnySquadronsOutsideDustCloud('fleet', 'haze')", 1},
        {"EntGroup_AreAnySquadronsOutsideDustCloud('insiders', 'haze')", 0},
        {"EntGroup_AreAnySquadronsOutsideDustCloud('sleepers', 'haze')", 0},  // neither inside nor outside
        {"EntGroup_AreAnySquadronsOutsideDustCloud('insiders', 'nosuch')", 1},
        {"EntGroup_AreAnySquadronsOutsideDustCloud('nosuch', 'haze')", 0},
        {"EntGroup_AreAnySquadronsInsideNebula('fleet', 'veil')", 1},
        {"EntGroup_AreAnySquadronsInsideNebula('fleet', 'haze')", 0},
        {"EntGroup_AreAnySquadronsInsideNebula('fleet', ' , ')", 0},
        {"EntGroup_AreAnySquadronsOutsideNebula('insiders', 'veil')", 0},
        {"EntGroup_AreAnySquadronsOutsideNebula('fleet', 'veil, haze')", 1},
    };
    SimKit::Diagnostics diagnostics;
    for (const Case& c : cases)
        EXPECT_EQ(script.eval(c.call), c.answer) << c.call;
    EXPECT_TRUE(diagnostics.contains("EntGroup_AreAnySquadronsInsideDustCloud: could not find dustcloud/nebula (nosuch)"));
    EXPECT_TRUE(diagnostics.contains("EntGroup_AreAnySquadronsInsideDustCloud: could not find entgroup (nosuch)"));
    EXPECT_EQ(diagnostics.fatalCount(), 0u);

    // A name of 256 characters is refused (fatally reported, skipped); one of 255 is looked up.
    QvTest::FatalReportsExpected expected;
    diagnostics.clear();
    EXPECT_EQ(script.eval("EntGroup_AreAnySquadronsInsideDustCloud('fleet', '" + std::string(256, 'h') + ",haze')"), 1);
    EXPECT_EQ(diagnostics.fatalCount(), 1u);
    diagnostics.clear();
    EXPECT_EQ(script.eval("EntGroup_AreAnySquadronsInsideDustCloud('fleet', '" + std::string(255, 'h') + "')"), 0);
    EXPECT_EQ(diagnostics.fatalCount(), 0u);

    // One second after the last touch nobody is inside any more.
    DustCloudGroupManager::instance()->update(1.0f);
    NebulaGroupManager::instance()->update(1.0f);
    EXPECT_EQ(script.eval("EntGroup_AreAnySquadronsInsideDustCloud('fleet', 'haze')"), 0);
    EXPECT_EQ(script.eval("EntGroup_AreAnySquadronsInsideNebula('fleet', 'veil')"), 0);
    EXPECT_EQ(script.eval("EntGroup_AreAnySquadronsOutsideDustCloud('insiders', 'haze')"), 1);
}

TEST_F(EnvironmentScriptTest, TheSquadronsInsideJoinAGroupByPlayer)
{
    SimKit::Diagnostics diagnostics;
    ASSERT_TRUE(script.run("EntGroup_GetSquadronsInsideDustCloud('result', 'haze', 1)"));
    EXPECT_EQ(resultCount(), 0u) << "nobody of player 1 inside";
    ASSERT_TRUE(script.run("EntGroup_GetSquadronsInsideDustCloud('result', ' haze', 0)"));
    EXPECT_EQ(resultCount(), 0u) << "the one name is taken as written";
    EXPECT_TRUE(diagnostics.contains("EntGroup_GetSquadronsInsideDustCloud: could not find DustCloud ( haze)"));
    ASSERT_TRUE(script.run("EntGroup_GetSquadronsInsideDustCloud('result', 'haze', 0)"));
    EXPECT_EQ(resultCount(), 2u) << "the inside ship and the sleeper";
    ASSERT_TRUE(script.run("EntGroup_GetSquadronsInsideNebula('result', 'veil', 0)"));
    EXPECT_EQ(resultCount(), 2u) << "not emptied first, nobody twice";
    ASSERT_TRUE(script.run("EntGroup_GetSquadronsInsideNebula('nosuch', 'veil', 0)"));
    EXPECT_TRUE(diagnostics.contains("EntGroup_GetSquadronsInsideNebula: could not find entgroup (nosuch)"));
    ASSERT_TRUE(script.run("EntGroup_GetSquadronsInsideNebula('result', 'haze', 0)"));
    EXPECT_TRUE(diagnostics.contains("EntGroup_GetSquadronsInsideNebula: could not find nebula (haze)"));
    EXPECT_FALSE(script.run("EntGroup_GetSquadronsInsideNebula('result')")) << "missing arguments are a Lua error";
}

TEST_F(EnvironmentScriptTest, ANebulaGroupFadesByNameAndGoesAfterItsTime)
{
    SimKit::Diagnostics diagnostics;
    ASSERT_TRUE(script.run("Universe_NebulaDelete('nosuch', 10)"));
    EXPECT_TRUE(diagnostics.contains("Universe_FadeNebula: could not find nebula (nosuch)"));
    NebulaGroup* group = NebulaGroupManager::instance()->findGroup("veil");
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->isFading());
    ASSERT_TRUE(script.run("Universe_NebulaDelete('veil', 10)"));
    EXPECT_TRUE(group->isFading());
    NebulaGroupManager::instance()->update(5.0f);
    EXPECT_FLOAT_EQ(nebula->getFading(), 0.5f);
    NebulaGroupManager::instance()->update(5.0f);
    EXPECT_NE(NebulaGroupManager::instance()->findGroup("veil"), nullptr) << "still there at its time";
    NebulaGroupManager::instance()->update(0.05f);
    EXPECT_EQ(NebulaGroupManager::instance()->findGroup("veil"), nullptr) << "gone a tick later";
    EXPECT_EQ(script.eval("EntGroup_AreAnySquadronsInsideNebula('fleet', 'veil')"), 0);
}

}  // namespace
