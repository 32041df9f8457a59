// The legacy group query library called from a mission script over a kit world: its ability
// numbers and names, counts and owners, volumes and points, speeds, fills that empty their result,
// nebula and dust-cloud lists, tactics and strike groups, the hot-key groups' bounds, and the
// traces of missing groups (some under another function's name); then the same library over ships
// of the program's own types: owners, speeds, abilities, cloaks and attackers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/GuardCommand.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Saga/SagaHooks.h"
#include "tests/Support/TestProgram.h"
#include "tests/legacy/Source/Engine/SelectionWorldKit.h"
#include "tests/legacy/Source/Saga/SagaTestKit.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {

int g_hotKeyLookups = 0;

struct QueryCase {
    const char* call;  // sets r
    double result;
    const char* trace;  // "" for none
};

// Two players; "Five": a squadron of five hulls of player 0 along x from 0 to 400; "Three": a
// squadron of three hulls of player 1 at x 2000 to 2200; "Both": the two squadrons; "Empty" and
// "Result" groups; a sphere "Gate" of radius 150 at the origin, a box "Crate" round x 2100, a
// point "Mark" at x 400.
class LegacyGroupQueryLibrary : public ::testing::Test {
protected:
    LegacyGroupQueryLibrary()
    {
        SimKit::kitMeshStatic(EntType::Salvage, "query_hull");
        SimKit::file(new Sphere("Gate", vector3(0.0f, 0.0f, 0.0f), 150.0f, true), vector3(0.0f, 0.0f, 0.0f));
        SimKit::file(new AxisAlignBox("Crate", 2050.0f, 2150.0f, -50.0f, 50.0f, -50.0f, 50.0f, true),
                     vector3(2100.0f, 0.0f, 0.0f));
        SimKit::file(new QV2_Point("Mark", vector3(0.0f, 0.0f, 0.0f), true), vector3(400.0f, 0.0f, 0.0f));
        five = Squadron(0, 5, 0.0f, 1);
        three = Squadron(1, 3, 2000.0f, 2);
        ENTGroupManager& groups = world.u().getENTGroupManager();
        groups.addENTGroup("Five")->addSquadronToENTGroup(five);
        groups.addENTGroup("Three")->addSquadronToENTGroup(three);
        ENTGroup* both = groups.addENTGroup("Both");
        both->addSquadronToENTGroup(five);
        both->addSquadronToENTGroup(three);
        groups.addENTGroup("Empty");
        groups.addENTGroup("Result");
        SagaHooks::Table table;
        table.hotKeyGroup = [](int) -> const Selection* {
            ++g_hotKeyLookups;
            return nullptr;
        };
        SagaHooks::install(table);
        g_hotKeyLookups = 0;
        host = std::make_unique<SagaKit::Host>();
        EXPECT_TRUE((*host)->LoadScript(scripts.write("mission.lua", "function OnInit() end\n")));
    }
    ~LegacyGroupQueryLibrary() override
    {
        host.reset();
        SagaHooks::uninstall();
    }
    ::Squadron* Squadron(int owner, int count, float x, uint32_t id)
    {
        Selection hulls;
        for (int i = 0; i < count; ++i)
            hulls.push_back(SimKit::file(new SimKit::KitHull(EntType::Salvage, "query_hull", world.u().getPlayer(owner)),
                                         vector3(x + 100.0f * static_cast<float>(i), 0.0f, 0.0f)));
        return SimKit::fileSquadron(hulls, id);
    }
    bool run(const std::string& text) { return host->run(text.c_str()); }
    double number(const char* name) { return host->number(name); }
    size_t groupSize(const char* name) { return world.u().getENTGroupManager().getENTGroup(name)->getSquadrons().size(); }

    using Case = QueryCase;
    void check(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.call);
            SagaKit::Diagnostics diagnostics;
            ASSERT_TRUE(run(std::string("r = nil ") + c.call));
            EXPECT_EQ(number("r"), c.result);
            if (c.trace[0] != '\0')
                EXPECT_TRUE(diagnostics.contains(c.trace)) << ::testing::PrintToString(diagnostics.lines());
            else
                EXPECT_FALSE(diagnostics.contains("could not find")) << ::testing::PrintToString(diagnostics.lines());
        }
    }

    SimKit::World world{2};
    SagaKit::ScriptFolder scripts;
    std::unique_ptr<SagaKit::Host> host;
    ::Squadron* five = nullptr;
    ::Squadron* three = nullptr;
};

TEST_F(LegacyGroupQueryLibrary, AbilityNumbersAndTheNamesThisEditionBinds)
{
    const std::vector<std::pair<const char*, double>> abilities = {
        {"AB_None", 0}, {"AB_Move", 1}, {"AB_Salvage", 23}, {"AB_Scuttle", 24},
        {"AB_UseSpecialWeaponsInNormalAttack", 25}, {"AB_Steering", 26}, {"AB_Lights", 29}};
    for (const auto& [name, value] : abilities)
        EXPECT_EQ(number(name), value) << name;
    for (const char* name : {"AB_SalCap", "AB_Custom", "AB_Kamikaze", "EntGroup_Exists", "EntGroup_GetShipType",
                             "EntGroup_CountByScriptFlag", "EntGroup_GetCoordSys"})
        EXPECT_FALSE(host->lua().DoesExist(name)) << name;
    for (const char* name : {"EntGroup_IsInVolume", "EntGroup_Count", "EntGroup_CountByPlayer", "EntGroup_Empty",
                             "EntGroup_FillProximityEntGroup", "FOW_RevealGroup", "EntGroup_AreAnyOfTheseTypes",
                             "EntGroup_InStrikeGroup"})
        EXPECT_TRUE(host->lua().DoesExist(name)) << name;
}

TEST_F(LegacyGroupQueryLibrary, CountsOwnersAndMissingGroups)
{
    check({
        {"r = EntGroup_Empty('Nobody')", 1, "EntGroup_Empty: could not find entgroup (Nobody)"},
        {"r = EntGroup_Count('Nobody')", 0, "EntGroupCount: could not find entgroup (Nobody)"},
        {"r = EntGroup_CountByPlayer('Nobody', 0)", 0, "EntGroupCount: could not find entgroup (Nobody)"},
        {"r = EntGroup_Empty('Empty')", 1, ""},
        {"r = EntGroup_Empty('Five')", 0, ""},
        {"r = EntGroup_Count('Both')", 8, ""},
        {"r = EntGroup_Count('Empty')", 0, ""},
        {"r = EntGroup_GetPlayerOwner('Empty')", -1, ""},
        {"r = EntGroup_GetPlayerOwner('Nobody')", 0, "EntGroup_GetPlayerOwner: could not find entgroup (Nobody)"},
        {"r = EntGroup_GroupInGroup('Both', 'Three')", 1, ""},
        {"r = EntGroup_GroupInGroup('Five', 'Three')", 0, ""},
        {"r = EntGroup_GroupInGroup('Both', 'Empty')", 0, ""},
        {"r = EntGroup_GroupInGroup('Both', 'Nobody')", 0, "EntGroup_GroupInGroup: could not find entgroup (Nobody)"},
        {"r = EntGroup_GetTactics('Empty')", 3, ""},
        {"r = EntGroup_GetTactics('Nobody')", 3, "EntGroup_GetTactics: could not find entgroup (Nobody)"},
        {"r = EntGroup_InStrikeGroup('Empty')", 1, ""},
        {"r = EntGroup_InStrikeGroup('Both')", 0, ""},
        {"r = EntGroup_HealthPercentage('Empty')", 0, ""},
        {"r = EntGroup_AreAllInHyperspace('Empty')", 1, ""},
        {"r = EntGroup_SalvagedByPlayer('Empty', 0)", 0, ""},
        {"r = EntGroup_SalvagedByPlayer('Five', 0)", 0, ""},
        {"r = EntGroup_UnderAttack('Nobody')", 0, "EntGroup_GetAttackers: could not find entgroup (Nobody)"},
        {"r = EntGroup_AreAnyFromTheseAttackFamilies('Both', 'NOSUCH, OTHER')", 0, ""},
        {"r = EntGroup_AreAnyOfTheseTypes('Both', 'Nothing, Else')", 0, ""},
        {"r = EntGroup_AreAnyOfTheseTypes('Empty', 'Nothing, Else')", 0, ""},
    });
}

TEST_F(LegacyGroupQueryLibrary, VolumesPointsAndTheirWrongKinds)
{
    check({
        {"r = EntGroup_IsInVolume('Five', 'Gate')", 1, ""},
        {"r = EntGroup_IsInVolume('Three', 'Gate')", 0, ""},
        {"r = EntGroup_IsInVolume('Three', 'Crate')", 1, ""},
        {"r = EntGroup_IsInVolume('Five', 'Mark')", 0, "EntGroup_IsInVolume: could not find volume (Mark)"},
        {"r = EntGroup_IsInVolume('Five', 'Nowhere')", 0, "EntGroup_IsInVolume: could not find volume (Nowhere)"},
        {"r = EntGroup_IsInVolume('Nobody', 'Gate')", 0, "EntGroup_IsInVolume: could not find entgroup (Nobody)"},
        {"r = EntGroup_IsShipNearPoint('Five', 'Mark', 10)", 1, ""},
        {"r = EntGroup_IsShipNearPoint('Three', 'Mark', 1500)", 0, ""},
        {"r = EntGroup_IsShipNearPoint('Three', 'Mark', 1600)", 1, ""},
        {"r = EntGroup_IsShipNearPoint('Five', 'Gate', 10)", 0, "EntGroup_IsInVolume: could not find volume (Gate)"},
        {"r = EntGroup_IsShipNearPoint('Nobody', 'Mark', 10)", 0, "EntGroup_IsInVolume: could not find entgroup (Nobody)"},
    });
}

TEST_F(LegacyGroupQueryLibrary, SpeedsTheirBadValuesAndTheTracesUnderAnotherName)
{
    check({
        {"EntGroup_SetSpeed('Both', -1) r = 1", 1, "EntGroup_SetSpeed: bad speed (-1.000000), should be >= 0"},
        {"EntGroup_SetMaxSpeedMultiplier('Both', -2) r = 1", 1, "EntGroup_SetSpeed: bad speed (-2.000000), should be >= 0"},
        {"EntGroup_SetMaxSpeedMultiplier('Nobody', 1) r = 1", 1, "EntGroup_SetSpeed: could not find entgroup (Nobody)"},
        {"r = EntGroup_GetSpeed('Empty')", -1, ""},
        {"r = EntGroup_GetActualSpeed('Empty')", -1, ""},
        {"r = EntGroup_GetSpeed('Nobody')", -1, "EntGroup_GetSpeed: could not find entgroup (Nobody)"},
        {"r = EntGroup_GetPosition('Nobody')[1]", 0, "EntGroup_GetSpeed: could not find entgroup (Nobody)"},
        {"r = EntGroup_GetCentrePosition('Nobody')[1]", 0, "EntGroup_GetSpeed: could not find entgroup (Nobody)"},
        {"r = EntGroup_GetCentrePosition('Empty')[2]", 0, ""},
        {"FOW_RevealGroup('Nobody', 1) r = 1", 1, "EntGroup_GetHardPointHealth: could not find entgroup (Nobody)"},
    });
}

TEST_F(LegacyGroupQueryLibrary, FillsEmptyTheirResultFirst)
{
    world.u().getENTGroupManager().getENTGroup("Result")->addSquadronToENTGroup(three);
    check({{"r = EntGroup_FillEntGroupInVolume('Result', 'Both', 'Nowhere')", 0,
            "EntGroup_FillEntGroupInVolume: could not find volume (Nowhere)"}});
    EXPECT_EQ(groupSize("Result"), 0u) << "cleared before the volume was looked up";
    check({
        {"r = EntGroup_FillEntGroupInVolume('Result', 'Both', 'Mark')", 0,
         "EntGroup_FillEntGroupInVolume: could not find volume (Mark)"},
        {"r = EntGroup_FillEntGroupInVolume('Nobody', 'Both', 'Gate')", 0,
         "EntGroup_FillEntGroupInVolume: could not find entgroup (Nobody)"},
        {"r = EntGroup_FillEntGroupInVolume('Result', 'Both', 'Crate')", 1, ""},
    });
    ASSERT_EQ(groupSize("Result"), 1u);
    EXPECT_EQ(world.u().getENTGroupManager().getENTGroup("Result")->getSquadrons()[0], three);
    check({{"r = EntGroup_FillProximityEntGroup('Result', 'Both', 'Five', -1)", 0,
            "EntGroup_FillProximityEntGroup: bad distance value -1.000000, should be >= 0"}});
    EXPECT_EQ(groupSize("Result"), 1u) << "a bad distance changes nothing";
    check({{"r = EntGroup_FillProximityEntGroup('Result', 'Both', 'Nobody', 10)", 0,
            "EntGroup_FillProximityEntGroup: could not find entgroup (Nobody)"}});
    EXPECT_EQ(groupSize("Result"), 0u);
}

TEST_F(LegacyGroupQueryLibrary, NebulaListsAreTrimmedAndOverLongPiecesRefused)
{
    {
        SagaKit::Diagnostics diagnostics;
        ASSERT_TRUE(run("r = EntGroup_AreAnySquadronsInsideNebula('Both', ' A ,, B ')"));
        EXPECT_EQ(number("r"), 0);
        std::vector<std::string> unknown;
        for (const std::string& line : diagnostics.lines())
            if (line.find("could not find dustcloud/nebula") != std::string::npos)
                unknown.push_back(line.substr(line.find("EntGroup_")));
        EXPECT_EQ(unknown, (std::vector<std::string>{
                               "EntGroup_AreAnySquadronsInsideNebula: could not find dustcloud/nebula (A)",
                               "EntGroup_AreAnySquadronsInsideNebula: could not find dustcloud/nebula (B)"}));
    }
    struct Case {
        size_t length;
        bool fatal;
    };
    for (const Case& c : {Case{255, false}, Case{256, true}}) {
        SCOPED_TRACE(c.length);
        SagaKit::Diagnostics diagnostics;
        QvTest::FatalReportsExpected fatal;
        const std::string piece(c.length, 'n');
        ASSERT_TRUE(run("r = EntGroup_AreAnySquadronsOutsideDustCloud('Both', '" + piece + "')"));
        EXPECT_EQ(number("r"), 1) << "no cloud found: the squadrons are outside";
        EXPECT_EQ(diagnostics.contains("Name of the dustcloud/nebula cannot exceed 254 characters!!"), c.fatal);
        EXPECT_EQ(diagnostics.contains("could not find dustcloud/nebula (nnn"), !c.fatal);
    }
    check({
        {"r = EntGroup_AreAnySquadronsOutsideNebula('Empty', 'A')", 0, "could not find dustcloud/nebula (A)"},
        {"r = EntGroup_AreAnySquadronsInsideDustCloud('Nobody', 'A')", 0,
         "EntGroup_AreAnySquadronsInsideDustCloud: could not find entgroup (Nobody)"},
        {"EntGroup_GetSquadronsInsideNebula('Result', 'A', 0) r = 0", 0,
         "EntGroup_GetSquadronsInsideNebula: could not find nebula (A)"},
        {"EntGroup_GetSquadronsInsideDustCloud('Result', 'A', 0) r = 0", 0,
         "EntGroup_GetSquadronsInsideDustCloud: could not find DustCloud (A)"},
    });
}

TEST_F(LegacyGroupQueryLibrary, DockingCloaksAttackersAndRealSpaceOfMissingAndEmptyGroups)
{
    check({
        {"r = EntGroup_IsDocked('Nobody')", 0, "EntGroup_IsDocked: could not find entgroup (Nobody)"},
        {"r = EntGroup_IsDocked('Both')", 0, ""},
        {"r = EntGroup_IsDockedEntGroup('Nobody', 'Both')", 0, "EntGroup_Health: could not find entgroup (Nobody)"},
        {"r = EntGroup_IsDockedEntGroup('Both', 'Nobody')", 0, "EntGroup_Health: could not find entgroup (Nobody)"},
        {"r = EntGroup_IsDockedEntGroup('Five', 'Three')", 0, ""},
        {"r = EntGroup_IsCloaked('Nobody')", 0, "EntGroup_Selected: could not find entgroup (Nobody)"},
        {"r = EntGroup_IsCloaked('Empty')", 0, ""},
        {"r = EntGroup_AreAllInRealSpace('Nobody')", 0, "EntGroup_AreAllInRealSpace: could not find entgroup (Nobody)"},
        {"r = EntGroup_AreAllInRealSpace('Empty')", 1, ""},
        {"r = EntGroup_AreAllInRealSpace('Both')", 1, ""},
        {"EntGroup_GetAttackers('Nobody', 'Result') r = 0", 0, "EntGroup_GetAttackers: could not find entgroup (Nobody)"},
        {"r = EntGroup_IsGateDeployed('Nobody', 'Three')", 0, "EntGroup_IsGateDeployed: could not find entgroup (Nobody)"},
        {"r = EntGroup_IsGateDeployed('Five', 'Nobody')", 0, "EntGroup_IsGateDeployed: could not find entgroup (Nobody)"},
        {"r = EntGroup_IsGateDeployed('Five', 'Three')", 0, ""},
        {"r = EntGroup_IsGuardingEntGroup('Nobody', 'Three')", 0,
         "EntGroup_IsGuardingEntGroup: could not find entgroup (Nobody)"},
        {"r = EntGroup_IsGuardingEntGroup('Five', 'Nobody')", 0,
         "EntGroup_IsGuardingEntGroup: could not find entgroup (Nobody)"},
        {"EntGroup_GetEntGroupDockedWithGroup('Nobody', 'Result') r = 0", 0,
         "EntGroup_GetEntGroupDockedWithGroup: could not find entgroup (Nobody)"},
        {"EntGroup_GetEntGroupDockedWithGroup('Five', 'Nobody') r = 0", 0,
         "EntGroup_GetEntGroupDockedWithGroup: could not find entgroup (Nobody)"},
    });
    // An empty group asks for no result group at all.
    check({{"EntGroup_GetEntGroupDockedWithGroup('Empty', 'Nobody') r = 0", 0, ""}});
}

TEST_F(LegacyGroupQueryLibrary, HotKeyGroupsOutsideOneToTwentyAreNotLookedAt)
{
    check({
        {"r = EntGroup_AssignedToGroup('Both', 0)", 0, ""},
        {"r = EntGroup_AssignedToGroup('Both', 21)", 0, ""},
        {"r = EntGroup_AssignedToGroup('Empty', 3)", 0, ""},
    });
    EXPECT_EQ(g_hotKeyLookups, 0);
    check({{"r = EntGroup_AssignedToGroup('Both', 20)", 0, ""}});
    EXPECT_EQ(g_hotKeyLookups, 1);
    check({{"r = EntGroup_SubSystemSelected('Both')", 0, ""},
           {"r = EntGroup_SubSystemSelected('Nobody')", 0, "EntGroup_SubSystemSelected: could not find entgroup (Nobody)"},
           {"r = EntGroup_ResearchModuleExistOrSelected('Nobody')", -1,
            "EntGroup_SubSystemSelected: could not find entgroup (Nobody)"},
           {"r = EntGroup_ResearchModuleExistOrSelected('Empty')", -1, ""},
           {"r = EntGroup_ResearchModuleExistOrSelected('Both')", 0, ""},
           {"r = EntGroup_Selected('Both')", 0, ""},
           {"r = EntGroup_OnScreen('Empty')", 0, ""},
           {"r = EntGroup_OnScreen('Nobody')", 0, "EntGroup_OnScreen: could not find entgroup (Nobody)"}});
}

TEST_F(LegacyGroupQueryLibrary, WrongArgumentTypesAreTheBindingsErrorsAndTheScriptGoesOn)
{
    EXPECT_FALSE(run("EntGroup_Count({})"));
    EXPECT_FALSE(run("EntGroup_SetSpeed('Both', 'fast')"));
    EXPECT_TRUE(run("after = EntGroup_Count('Five')"));
    EXPECT_EQ(number("after"), 5);
}

// Ships of the program's own types: "Five", five Lancers of player 0; "Three", three Pilots (which
// may dock) of player 2, its enemy; "Both" the two squadrons, "Empty" and "Result".
class LegacyGroupQueryShips : public legacy_selection_kit::LegacySelectionWorld {
protected:
    void SetUp() override
    {
        LegacySelectionWorld::SetUp();
        if (HasFatalFailure())
            return;
        ShipType("Lancer")->SquadronSize = 5;
        ShipType("Pilot")->SquadronSize = 3;
        five = MakeSquadron("Lancer", legacy_selection_kit::kOwn, 5);
        three = MakeSquadron("Pilot", legacy_selection_kit::kEnemy, 3);
        ASSERT_NE(five, nullptr);
        ASSERT_NE(three, nullptr);
        ASSERT_EQ(five->count(), 5u);
        ASSERT_EQ(three->count(), 3u);
        ENTGroupManager& groups = universe->getENTGroupManager();
        groups.addENTGroup("Five")->addSquadronToENTGroup(five);
        groups.addENTGroup("Three")->addSquadronToENTGroup(three);
        ENTGroup* both = groups.addENTGroup("Both");
        both->addSquadronToENTGroup(five);
        both->addSquadronToENTGroup(three);
        groups.addENTGroup("Empty");
        groups.addENTGroup("Result");
        host = std::make_unique<SagaKit::Host>();
        ASSERT_TRUE((*host)->LoadScript(scripts.write("mission.lua", "function OnInit() end\n")));
    }
    void TearDown() override
    {
        host.reset();
        LegacySelectionWorld::TearDown();
    }
    Ship* ShipAt(const ::Squadron* squadron, uint32_t i) { return static_cast<Ship*>(squadron->m_Ships[i]); }
    const ENTGroup& group(const char* name) { return *universe->getENTGroupManager().getENTGroup(name); }
    void check(const std::vector<QueryCase>& cases)
    {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.call);
            SagaKit::Diagnostics diagnostics;
            ASSERT_TRUE(host->run((std::string("r = nil ") + c.call).c_str()));
            EXPECT_EQ(host->number("r"), c.result);
            if (c.trace[0] != '\0') {
                EXPECT_TRUE(diagnostics.contains(c.trace)) << ::testing::PrintToString(diagnostics.lines());
            }
        }
    }

    SagaKit::ScriptFolder scripts;
    std::unique_ptr<SagaKit::Host> host;
    ::Squadron* five = nullptr;
    ::Squadron* three = nullptr;
};

TEST_F(LegacyGroupQueryShips, CountsByPlayerAndOwnersOfShips)
{
    check({
        {"r = EntGroup_Count('Both')", 8, ""},
        {"r = EntGroup_CountByPlayer('Both', EntGroup_GetPlayerOwner('Both'))", 5, ""},
        {"r = EntGroup_CountByPlayer('Both', 2)", 3, ""},
        {"r = EntGroup_CountByPlayer('Both', 1)", 0, ""},
        {"r = EntGroup_CountByPlayer('Three', 0)", 0, ""},
        {"r = EntGroup_GetPlayerOwner('Five')", 0, ""},
        {"r = EntGroup_GetPlayerOwner('Three')", 2, ""},
        {"r = EntGroup_GetPlayerOwner('Both')", 0, ""},
        {"r = EntGroup_HealthPercentage('Both')", 1, ""},
        {"r = EntGroup_GetPosition('Three')[1]", ShipAt(three, 0)->getPosition().x, ""},
    });
}

TEST_F(LegacyGroupQueryShips, SpeedsSetThenRead)
{
    check({
        {"r = EntGroup_GetActualSpeed('Five')", 0, ""},
        {"EntGroup_SetSpeed('Both', 0.5) r = EntGroup_GetSpeed('Three')", 0.5, ""},
        {"r = EntGroup_GetSpeed('Both')", 0.5, ""},
        {"EntGroup_SetSpeed('Both', -1) r = EntGroup_GetSpeed('Five')", 0.5,
         "EntGroup_SetSpeed: bad speed (-1.000000), should be >= 0"},
    });
    EXPECT_EQ(five->getSpeedMultiplier(), 0.5f);
    EXPECT_EQ(three->getSpeedMultiplier(), 0.5f);
}

TEST_F(LegacyGroupQueryShips, AbilitiesOfShipsThatHaveOrLackTheirCommands)
{
    check({
        {"r = EntGroup_CanDoAbility('Five', AB_Move)", 1, ""},
        {"r = EntGroup_CanDoAbility('Five', AB_Dock)", 0, ""},
        {"r = EntGroup_CanDoAbility('Three', AB_Dock)", 1, ""},
        {"r = EntGroup_CanDoAbility('Both', AB_Dock)", 1, ""},
        {"r = EntGroup_CanDoAbility('Both', AB_Salvage)", 0, ""},
        {"r = EntGroup_IsDoingAbility('Both', AB_Move)", 0, ""},
        {"r = EntGroup_IsDocked('Both')", 0, ""},
        {"r = EntGroup_AreAllInRealSpace('Both')", 1, ""},
        {"r = EntGroup_AreAllInHyperspace('Both')", 0, ""},
    });
}

TEST_F(LegacyGroupQueryShips, CloakedOnlyWhenEveryShipIs)
{
    check({{"r = EntGroup_IsCloaked('Five')", 0, ""}});
    for (uint32_t i = 0; i < 4; ++i)
        ShipAt(five, i)->getVisibility().cloakByPlayer(0, 1.0f);
    check({{"r = EntGroup_IsCloaked('Five')", 0, ""}});
    ShipAt(five, 4)->getVisibility().cloakByPlayer(0, 1.0f);
    check({{"r = EntGroup_IsCloaked('Five')", 1, ""}, {"r = EntGroup_IsCloaked('Both')", 0, ""}});
}

TEST_F(LegacyGroupQueryShips, AttackersFillTheirResultOnceEachAfterClearingIt)
{
    check({{"EntGroup_GetAttackers('Five', 'Hit') r = EntGroup_Count('Hit')", 0,
            "EntGroup_GetAttackers: could not find entgroup (Hit), trying to create it"},
           {"r = EntGroup_UnderAttack('Five')", 0, ""}});
    ShipAt(five, 0)->addAttacker(ShipAt(three, 0));
    ShipAt(five, 3)->addAttacker(ShipAt(three, 2));
    universe->getENTGroupManager().getENTGroup("Hit")->addSquadronToENTGroup(five);
    check({{"r = EntGroup_UnderAttack('Five')", 1, ""},
           {"r = EntGroup_UnderAttack('Three')", 0, ""},
           {"EntGroup_GetAttackers('Five', 'Hit') r = EntGroup_Count('Hit')", 3, ""}});
    ASSERT_EQ(group("Hit").getSquadrons().size(), 1u) << "the result was cleared and the attacker added once";
    EXPECT_EQ(group("Hit").getSquadrons()[0], three);
    // A result naming the group asked about would empty the script's own group: it is left alone.
    check({{"EntGroup_GetAttackers('Five', 'Five') r = EntGroup_Count('Five')", 5, ""}});
}

TEST_F(LegacyGroupQueryShips, GuardsOfAnyShipOfTheGuardedGroup)
{
    universe->getENTGroupManager().addENTGroup("Lone");
    ::Squadron* lone = MakeSquadron("Lancer", legacy_selection_kit::kOwn, 1);
    ASSERT_NE(lone, nullptr);
    universe->getENTGroupManager().getENTGroup("Lone")->addSquadronToENTGroup(lone);
    check({{"r = EntGroup_IsGuardingEntGroup('Lone', 'Five')", 0, ""}});
    Selection wards;
    wards.push_back(ShipAt(five, 3));
    lone->setActiveCommand(new GuardCommand(lone, wards, Command::CO_Order, vector3(0.0f, 0.0f, 0.0f)));
    check({
        {"r = EntGroup_IsGuardingEntGroup('Lone', 'Five')", 1, ""},
        {"r = EntGroup_IsGuardingEntGroup('Lone', 'Both')", 1, ""},
        {"r = EntGroup_IsGuardingEntGroup('Lone', 'Three')", 0, ""},
        {"r = EntGroup_IsGuardingEntGroup('Five', 'Lone')", 0, ""},
        {"r = EntGroup_IsGuardingEntGroup('Lone', 'Empty')", 0, ""},
    });
}

TEST_F(LegacyGroupQueryShips, DockedWithAGroupAddsToTheResultWithoutEmptyingIt)
{
    universe->getENTGroupManager().getENTGroup("Result")->addSquadronToENTGroup(three);
    check({{"EntGroup_GetEntGroupDockedWithGroup('Five', 'Result') r = EntGroup_Count('Result')", 3, ""}});
    ASSERT_EQ(group("Result").getSquadrons().size(), 1u);
    EXPECT_EQ(group("Result").getSquadrons()[0], three);
}

TEST_F(LegacyGroupQueryShips, SensorRangeIsStrictAndPlayerIndicesAreChecked)
{
    // Five's first ship is at x 100, Three's (player 2's only squadron) at x 200.
    ASSERT_EQ(ShipAt(five, 0)->getPosition().x, 100.0f);
    ASSERT_EQ(ShipAt(three, 0)->getPosition().x, 200.0f);
    struct Range {
        float range;
        double seen;
    };
    for (const Range& r : {Range{0.0f, 0}, Range{100.0f, 0}, Range{100.5f, 1}}) {
        SCOPED_TRACE(r.range);
        ShipType("Pilot")->prmSensorRange = r.range;
        check({{"r = EntGroup_PlayerIsInSensorRange('Five', 2)", r.seen, ""}});
    }
    check({
        {"r = EntGroup_PlayerIsInSensorRange('Five', 1)", 0, ""},
        {"r = EntGroup_PlayerIsInSensorRange('Five', 3)", 0, ""},
        {"r = EntGroup_PlayerIsInSensorRange('Five', -1)", 0, ""},
        {"r = EntGroup_PlayerIsInSensorRange('Empty', 2)", 0, ""},
        {"r = EntGroup_PlayerIsInSensorRange('Nobody', 2)", 0, "EntGroup_Selected: could not find entgroup (Nobody)"},
    });
}

}  // namespace
