// The legacy group query library called from a mission script over a kit world: its ability
// numbers and names, counts and owners, volumes and points, speeds, fills that empty their result,
// nebula and dust-cloud lists, tactics and strike groups, the hot-key groups' bounds, and the
// traces of missing groups (some under another function's name); then the same library over ships
// of the program's own types: owners, speeds, abilities, cloaks, attackers, shots, upgrades,
// builds, hot-key group numbers and the ships latched on to others.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/BuildJob.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/CaptureManager.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/GuardCommand.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/RepairManager.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/SalvageManager.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/WeaponFire/WeaponFireEvent.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Saga/GroupLibrarySupport.h"
#include "Source/Saga/SagaHooks.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/TestProgram.h"
#include "tests/legacy/Source/Engine/SelectionWorldKit.h"
#include "tests/legacy/Source/Saga/SagaTestKit.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {

// Counts the calls of the hot-key hook. It is a global because the hook is a lambda that captures
// nothing and so can't reach the fixture.
int g_hotKeyLookups = 0;

// One script call with what it must leave behind. Both fixtures run tables of these through their
// own check(), and the two treat an empty trace differently.
struct QueryCase {
    // A function that returns nothing is followed by a plain assignment such as "r = 1", which
    // also shows that the script got past the call.
    const char* call;  // sets r
    // Compared exactly, without a tolerance, so a fraction used here should be one that binary
    // floating point holds exactly, such as 0.5.
    double result;
    // Looked for as a part of a diagnostic line, so the text must match letter for letter,
    // including the function name the library writes there.
    const char* trace;  // "" for none
};

// Two players; "Five": a squadron of five hulls of player 0 along x from 0 to 400; "Three": a
// squadron of three hulls of player 1 at x 2000 to 2200; "Both": the two squadrons; "Empty" and
// "Result" groups; a sphere "Gate" of radius 150 at the origin, a box "Crate" round x 2100, a
// point "Mark" at x 400.
class LegacyGroupQueryLibrary : public ::testing::Test {
protected:
    // Builds in the order the parts depend on each other: hull type, volumes, squadrons, groups,
    // hooks, and last the script host, which loads its mission into a world that is already
    // filled.
    LegacyGroupQueryLibrary()
    {
        // Squadron() names this type for its hulls, so it is set up before the first squadron.
        SimKit::kitMeshStatic(EntType::Salvage, "query_hull");
        // Holds the hulls of "Five" at x 0 and 100 but not those at 200, 300 and 400. The volume
        // test still expects 1, so part of a group inside is enough.
        SimKit::file(new Sphere("Gate", vector3(0.0f, 0.0f, 0.0f), 150.0f, true), vector3(0.0f, 0.0f, 0.0f));
        // Spans x 2050 to 2150, so of the hulls of "Three" at 2000, 2100 and 2200 it holds just
        // the middle one.
        SimKit::file(new AxisAlignBox("Crate", 2050.0f, 2150.0f, -50.0f, 50.0f, -50.0f, 50.0f, true),
                     vector3(2100.0f, 0.0f, 0.0f));
        // The position given to file() is the one that counts: the distance cases below work out
        // from x 400, not from the zero vector passed to the constructor.
        SimKit::file(new QV2_Point("Mark", vector3(0.0f, 0.0f, 0.0f), true), vector3(400.0f, 0.0f, 0.0f));
        // The ranges lie far apart, 0 to 400 against 2000 to 2200, so no volume here touches both
        // squadrons.
        five = Squadron(0, 5, 0.0f, 1);
        three = Squadron(1, 3, 2000.0f, 2);
        ENTGroupManager& groups = world.u().getENTGroupManager();
        groups.addENTGroup("Five")->addSquadronToENTGroup(five);
        groups.addENTGroup("Three")->addSquadronToENTGroup(three);
        // Shares its squadrons with "Five" and "Three", so a speed or other state set through one
        // group shows in the other.
        ENTGroup* both = groups.addENTGroup("Both");
        both->addSquadronToENTGroup(five);
        both->addSquadronToENTGroup(three);
        groups.addENTGroup("Empty");
        groups.addENTGroup("Result");
        SagaHooks::Table table;
        // Answers that no selection is stored under any number; the tests look at whether and how
        // often the library asks.
        table.hotKeyGroup = [](int) -> const Selection* {
            ++g_hotKeyLookups;
            return nullptr;
        };
        SagaHooks::install(table);
        // The counter outlives a single test, so it goes back to zero for each new fixture.
        g_hotKeyLookups = 0;
        host = std::make_unique<SagaKit::Host>();
        // EXPECT rather than ASSERT, because a fatal googletest assertion can't be used in a
        // constructor. The mission does nothing; the tests send their own script text later.
        EXPECT_TRUE((*host)->LoadScript(scripts.write("mission.lua", "function OnInit() end\n")));
    }
    ~LegacyGroupQueryLibrary() override
    {
        // The host goes before the hooks are taken away, so no script environment is left that
        // could ask a hook no longer there. Leaving it to the member destructors would reverse
        // that order.
        host.reset();
        SagaHooks::uninstall();
    }
    ::Squadron* Squadron(int owner, int count, float x, uint32_t id)
    {
        // Within this class the method's name hides the type of the same name, hence the leading
        // "::" wherever the type is meant.
        Selection hulls;
        // Hulls stand 100 apart from x on: three of them from 2000 give 2000, 2100 and 2200. The
        // first one made is the squadron's first ship.
        for (int i = 0; i < count; ++i)
            hulls.push_back(SimKit::file(new SimKit::KitHull(EntType::Salvage, "query_hull", world.u().getPlayer(owner)),
                                         vector3(x + 100.0f * static_cast<float>(i), 0.0f, 0.0f)));
        return SimKit::fileSquadron(hulls, id);
    }
    // False when the script raises an error, which the test of wrong argument types relies on.
    bool run(const std::string& text) { return host->run(text.c_str()); }
    double number(const char* name) { return host->number(name); }
    // Counts squadrons, not ships: "Both" would give 2 here while EntGroup_Count gives 8. The
    // group must exist, as the pointer is used unchecked.
    size_t groupSize(const char* name) { return world.u().getENTGroupManager().getENTGroup(name)->getSquadrons().size(); }

    using Case = QueryCase;
    // Runs the cases in order in one script state and one world, so what a case changes is still
    // there for the next.
    void check(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.call);
            // Lives for one case, so that the lines searched belong to this call and not to an
            // earlier one.
            SagaKit::Diagnostics diagnostics;
            // Clearing r first keeps a call that sets nothing from passing on the value of the
            // case before. A failure here leaves check() at once and skips the remaining cases,
            // but the calling test itself runs on.
            ASSERT_TRUE(run(std::string("r = nil ") + c.call));
            EXPECT_EQ(number("r"), c.result);
            // Here an empty trace is a demand of its own: no line may say "could not find". Other
            // kinds of diagnostic are let through.
            if (c.trace[0] != '\0')
                EXPECT_TRUE(diagnostics.contains(c.trace)) << ::testing::PrintToString(diagnostics.lines());
            else
                EXPECT_FALSE(diagnostics.contains("could not find")) << ::testing::PrintToString(diagnostics.lines());
        }
    }

    // Declared first, so it is built before and destroyed after the folder and the host.
    SimKit::World world{2};
    SagaKit::ScriptFolder scripts;
    // A pointer, so that the host can be made late in the constructor and released early in the
    // destructor.
    std::unique_ptr<SagaKit::Host> host;
    ::Squadron* five = nullptr;
    ::Squadron* three = nullptr;
};

TEST_F(LegacyGroupQueryLibrary, AbilityNumbersAndTheNamesThisEditionBinds)
{
    // These are read straight from the script's globals; no library function is called. Scripts
    // pass the numbers by name, so a shifted value would change what a query asks.
    const std::vector<std::pair<const char*, double>> abilities = {
        {"AB_None", 0}, {"AB_Move", 1}, {"AB_Salvage", 23}, {"AB_Scuttle", 24},
        {"AB_UseSpecialWeaponsInNormalAttack", 25}, {"AB_Steering", 26}, {"AB_Lights", 29}};
    for (const auto& [name, value] : abilities)
        EXPECT_EQ(number(name), value) << name;
    // Names that must stay unbound. A script can test for them, so binding one would change which
    // branch it takes.
    for (const char* name : {"AB_SalCap", "AB_Custom", "AB_Kamikaze", "EntGroup_Exists", "EntGroup_GetShipType",
                             "EntGroup_CountByScriptFlag", "EntGroup_GetCoordSys"})
        EXPECT_FALSE(host->lua().DoesExist(name)) << name;
    // Checks only that the names are bound; what the functions answer is left to the tests that
    // call them.
    for (const char* name : {"EntGroup_IsInVolume", "EntGroup_Count", "EntGroup_CountByPlayer", "EntGroup_Empty",
                             "EntGroup_FillProximityEntGroup", "FOW_RevealGroup", "EntGroup_AreAnyOfTheseTypes",
                             "EntGroup_InStrikeGroup", "EntGroup_HasFiredAtEntGroup", "EntGroup_HasUpgrade",
                             "EntGroup_IsBuilding", "EntGroup_IsInControlGroup", "EntGroup_GetEntGroupSalvagingGroup",
                             "EntGroup_GetEntGroupCapturingGroup", "EntGroup_GetEntGroupRepairingGroup",
                             "EntGroup_GetEntGroupBeingCapturedGroup"})
        EXPECT_TRUE(host->lua().DoesExist(name)) << name;
}

TEST_F(LegacyGroupQueryLibrary, CountsOwnersAndMissingGroups)
{
    // Missing and empty groups are told apart by the trace and sometimes by the value: the owner
    // of "Empty" is -1, that of "Nobody" is 0, the same number as a real player. Questions about
    // all ships, such as AreAllInHyperspace, hold for an empty group, while those about any ship
    // do not. Several functions share a trace, as Count and CountByPlayer both write
    // "EntGroupCount".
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
    // A name of the wrong kind is treated as missing: the point "Mark" is no volume and the sphere
    // "Gate" is no point. The near test measures to the closest ship and includes the limit: the
    // first hull of "Three" at 2000 is 1600 from "Mark", so 1500 gives 0 and 1600 gives 1. Its
    // traces carry the name of the volume function.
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
    // The expected traces name the function the library writes, which is often not the one called:
    // the multiplier reports as EntGroup_SetSpeed, both position functions as EntGroup_GetSpeed. A
    // script author searching the log depends on that text. A missing or empty group has speed -1,
    // which no setter accepts, and a position of zeros.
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
    // Something has to be in the result beforehand, or a fill that forgot to clear it would look
    // the same as one that cleared it.
    world.u().getENTGroupManager().getENTGroup("Result")->addSquadronToENTGroup(three);
    check({{"r = EntGroup_FillEntGroupInVolume('Result', 'Both', 'Nowhere')", 0,
            "EntGroup_FillEntGroupInVolume: could not find volume (Nowhere)"}});
    EXPECT_EQ(groupSize("Result"), 0u) << "cleared before the volume was looked up";
    // A point is refused as a volume, and a missing result group is reported and answered with 0.
    // The last case is the one that succeeds.
    check({
        {"r = EntGroup_FillEntGroupInVolume('Result', 'Both', 'Mark')", 0,
         "EntGroup_FillEntGroupInVolume: could not find volume (Mark)"},
        {"r = EntGroup_FillEntGroupInVolume('Nobody', 'Both', 'Gate')", 0,
         "EntGroup_FillEntGroupInVolume: could not find entgroup (Nobody)"},
        {"r = EntGroup_FillEntGroupInVolume('Result', 'Both', 'Crate')", 1, ""},
    });
    // Fatal, because the next line reads element 0.
    ASSERT_EQ(groupSize("Result"), 1u);
    // The whole squadron is added although just its hull at x 2100 lies in the box; groups hold
    // squadrons, so there is no way to add a single ship.
    EXPECT_EQ(world.u().getENTGroupManager().getENTGroup("Result")->getSquadrons()[0], three);
    // The distance is checked before the result is cleared, so "Result" keeps the squadron from
    // the fill above.
    check({{"r = EntGroup_FillProximityEntGroup('Result', 'Both', 'Five', -1)", 0,
            "EntGroup_FillProximityEntGroup: bad distance value -1.000000, should be >= 0"}});
    EXPECT_EQ(groupSize("Result"), 1u) << "a bad distance changes nothing";
    // The group to measure from is looked up after the clearing, so this failure does cost the
    // result its contents. Moving either check would change what a script finds after an error.
    check({{"r = EntGroup_FillProximityEntGroup('Result', 'Both', 'Nobody', 10)", 0,
            "EntGroup_FillProximityEntGroup: could not find entgroup (Nobody)"}});
    EXPECT_EQ(groupSize("Result"), 0u);
}

TEST_F(LegacyGroupQueryLibrary, NebulaListsAreTrimmedAndOverLongPiecesRefused)
{
    {
        // The block ends this collector's life before the loop below makes its own.
        SagaKit::Diagnostics diagnostics;
        // The list splits at commas into " A ", an empty piece and " B ". The outer blanks go, and
        // the empty piece is passed over without a trace.
        ASSERT_TRUE(run("r = EntGroup_AreAnySquadronsInsideNebula('Both', ' A ,, B ')"));
        EXPECT_EQ(number("r"), 0);
        std::vector<std::string> unknown;
        // Diagnostic lines may have something in front of the function name, so each is cut from
        // "EntGroup_" on before it is compared.
        for (const std::string& line : diagnostics.lines())
            if (line.find("could not find dustcloud/nebula") != std::string::npos)
                unknown.push_back(line.substr(line.find("EntGroup_")));
        // Comparing the full list proves more than two searches would: the names come in list
        // order, and no third line exists for the empty piece.
        EXPECT_EQ(unknown, (std::vector<std::string>{
                               "EntGroup_AreAnySquadronsInsideNebula: could not find dustcloud/nebula (A)",
                               "EntGroup_AreAnySquadronsInsideNebula: could not find dustcloud/nebula (B)"}));
    }
    // Hides the fixture's alias of the same name inside this test. The braces given to check()
    // further down still become QueryCase, since its parameter type decides that.
    struct Case {
        size_t length;
        bool fatal;
    };
    // The two sides of the limit: a piece of 255 characters is still looked up, one of 256 is
    // refused with a fatal report.
    for (const Case& c : {Case{255, false}, Case{256, true}}) {
        SCOPED_TRACE(c.length);
        SagaKit::Diagnostics diagnostics;
        // Stands in scope while the script runs, since the longer piece makes the library report a
        // fatal error that this test wants.
        QvTest::FatalReportsExpected fatal;
        const std::string piece(c.length, 'n');
        // Must succeed for both lengths: the refusal is a report, and the script call itself
        // returns normally.
        ASSERT_TRUE(run("r = EntGroup_AreAnySquadronsOutsideDustCloud('Both', '" + piece + "')"));
        EXPECT_EQ(number("r"), 1) << "no cloud found: the squadrons are outside";
        EXPECT_EQ(diagnostics.contains("Name of the dustcloud/nebula cannot exceed 254 characters!!"), c.fatal);
        // The two messages exclude each other: a refused piece is never looked up, so no "could
        // not find" line with its name appears.
        EXPECT_EQ(diagnostics.contains("could not find dustcloud/nebula (nnn"), !c.fatal);
    }
    // With no squadrons there is none outside either, so "Empty" gives 0 where "Both" gave 1 for
    // an unknown cloud; the unknown name is still reported. The two Get functions word their trace
    // differently, with "nebula" or "DustCloud" alone.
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
    // Either group of a pair may be missing, and the answer is 0 with a trace for the one not
    // found. An empty group is in real space but not cloaked, so the two "all ships" questions
    // differ there. As above, some traces carry another function's name: IsDockedEntGroup writes
    // EntGroup_Health and IsCloaked writes EntGroup_Selected.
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
    // Numbers 0 and 21 lie just outside the bounds. The third case has a good number but no ships
    // to ask about, so it too must end before the hook.
    check({
        {"r = EntGroup_AssignedToGroup('Both', 0)", 0, ""},
        {"r = EntGroup_AssignedToGroup('Both', 21)", 0, ""},
        {"r = EntGroup_AssignedToGroup('Empty', 3)", 0, ""},
    });
    // The answers alone would prove nothing, because the hook returns null and a lookup would give
    // 0 as well. The count shows that none took place.
    EXPECT_EQ(g_hotKeyLookups, 0);
    // The upper bound itself is allowed. One lookup serves the whole group of two squadrons and
    // eight ships.
    check({{"r = EntGroup_AssignedToGroup('Both', 20)", 0, ""}});
    EXPECT_EQ(g_hotKeyLookups, 1);
    // ResearchModuleExistOrSelected keeps "nothing to ask" at -1 apart from "no" at 0. Both a
    // missing and an empty group give -1, and the trace is what separates them.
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
    // A table can't stand for a group name, and in the next line a word can't stand for a number
    // although the group exists. Both end in a script error, not in a default value.
    EXPECT_FALSE(run("EntGroup_Count({})"));
    EXPECT_FALSE(run("EntGroup_SetSpeed('Both', 'fast')"));
    // Runs in the same script state as the two failures, so it shows that they left the state
    // usable.
    EXPECT_TRUE(run("after = EntGroup_Count('Five')"));
    EXPECT_EQ(number("after"), 5);
}

// Ships of the program's own types: "Five", five Lancers of player 0; "Three", three Pilots (which
// may dock) of player 2, its enemy; "Both" the two squadrons, "Empty" and "Result".
class LegacyGroupQueryShips : public legacy_selection_kit::LegacySelectionWorld {
protected:
    // Mirrors the other fixture's constructor. Being an ordinary void function it can use fatal
    // assertions, so a squadron that can't be made stops the test before it starts.
    void SetUp() override
    {
        LegacySelectionWorld::SetUp();
        // A fatal failure in the base SetUp returns from that function only. Without this check
        // the lines below would go on with a world that is half built.
        if (HasFatalFailure())
            return;
        // Set before the squadrons are made, so that five Lancers and three Pilots are what the
        // types call a full squadron.
        ShipType("Lancer")->SquadronSize = 5;
        ShipType("Pilot")->SquadronSize = 3;
        five = MakeSquadron("Lancer", legacy_selection_kit::kOwn, 5);
        three = MakeSquadron("Pilot", legacy_selection_kit::kEnemy, 3);
        ASSERT_NE(five, nullptr);
        ASSERT_NE(three, nullptr);
        // The tests index the ships up to 4 and 2 without looking again, so the numbers are
        // settled here.
        ASSERT_EQ(five->count(), 5u);
        ASSERT_EQ(three->count(), 3u);
        ENTGroupManager& groups = universe->getENTGroupManager();
        groups.addENTGroup("Five")->addSquadronToENTGroup(five);
        groups.addENTGroup("Three")->addSquadronToENTGroup(three);
        // The order matters: "Five" comes first, so questions answered from a group's first ship,
        // such as its owner, speak of player 0.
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
        // The script host is released while the world it works on still stands; the base then
        // takes that down.
        host.reset();
        LegacySelectionWorld::TearDown();
    }
    // Neither the index nor the type is checked. Callers keep i below the squadron's count, and
    // the squadrons here are made of ships.
    Ship* ShipAt(const ::Squadron* squadron, uint32_t i) { return static_cast<Ship*>(squadron->m_Ships[i]); }
    // For groups known to exist: the pointer is dereferenced without a test. "Hit" and "Salvors"
    // qualify once a call has created them.
    const ENTGroup& group(const char* name) { return *universe->getENTGroupManager().getENTGroup(name); }
    // Works like the other fixture's check(), with one difference: an empty trace here asks for
    // nothing, so an unexpected diagnostic doesn't fail the case.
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
    // The owner of "Both" is that of its first squadron, 0, so the nested call counts 5 of the 8
    // ships. Full health reads as 1, not 100. A group's position is that of its first ship, and
    // Lua's index 1 is x.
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
    // The cases build on each other. Setting 0.5 through "Both" reaches "Three", and the refused
    // -1 leaves that 0.5 in place instead of clamping it to 0.
    check({
        {"r = EntGroup_GetActualSpeed('Five')", 0, ""},
        {"EntGroup_SetSpeed('Both', 0.5) r = EntGroup_GetSpeed('Three')", 0.5, ""},
        {"r = EntGroup_GetSpeed('Both')", 0.5, ""},
        {"EntGroup_SetSpeed('Both', -1) r = EntGroup_GetSpeed('Five')", 0.5,
         "EntGroup_SetSpeed: bad speed (-1.000000), should be >= 0"},
    });
    // Read from the squadrons themselves, so that a getter and setter which merely agreed with
    // each other would not pass.
    EXPECT_EQ(five->getSpeedMultiplier(), 0.5f);
    EXPECT_EQ(three->getSpeedMultiplier(), 0.5f);
}

TEST_F(LegacyGroupQueryShips, AbilitiesOfShipsThatHaveOrLackTheirCommands)
{
    // One able ship is enough: Lancers can't dock and Pilots can, so "Both" can. Being able to
    // move is also kept apart from moving, as no order has been given.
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
    // Four of the five, so an answer that looked at any ship, or at the first alone, would wrongly
    // turn to 1.
    for (uint32_t i = 0; i < 4; ++i)
        ShipAt(five, i)->getVisibility().cloakByPlayer(0, 1.0f);
    check({{"r = EntGroup_IsCloaked('Five')", 0, ""}});
    ShipAt(five, 4)->getVisibility().cloakByPlayer(0, 1.0f);
    // The Pilots are not cloaked, so "Both" stays at 0 although its first squadron is cloaked
    // completely.
    check({{"r = EntGroup_IsCloaked('Five')", 1, ""}, {"r = EntGroup_IsCloaked('Both')", 0, ""}});
}

TEST_F(LegacyGroupQueryShips, AttackersFillTheirResultOnceEachAfterClearingIt)
{
    // "Hit" doesn't exist yet. Unlike the volume fill, which refuses an unknown result, this
    // function creates the group and says so; it comes out empty as nobody attacks.
    check({{"EntGroup_GetAttackers('Five', 'Hit') r = EntGroup_Count('Hit')", 0,
            "EntGroup_GetAttackers: could not find entgroup (Hit), trying to create it"},
           {"r = EntGroup_UnderAttack('Five')", 0, ""}});
    // Two Pilots of one squadron attack two different Lancers. Adding by ship would enter the
    // squadron twice.
    ShipAt(five, 0)->addAttacker(ShipAt(three, 0));
    ShipAt(five, 3)->addAttacker(ShipAt(three, 2));
    // Puts a squadron in the result that is no attacker, so the count of 3 below can come only
    // from clearing: kept contents would make it 8.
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
    // The ward is a single ship, and not the first one, so the query has to look through the
    // guarded group's ships.
    Selection wards;
    wards.push_back(ShipAt(five, 3));
    // The command is put on the squadron directly, so no order has to be given or carried out.
    lone->setActiveCommand(new GuardCommand(lone, wards, Command::CO_Order, vector3(0.0f, 0.0f, 0.0f)));
    // "Both" counts as guarded because it contains the same squadron as "Five". The relation runs
    // one way: "Five" does not guard "Lone".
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
    // Nothing is docked with "Five", so the 3 ships counted are those put in before. A function
    // that cleared its result, as GetAttackers does, would leave 0.
    check({{"EntGroup_GetEntGroupDockedWithGroup('Five', 'Result') r = EntGroup_Count('Result')", 3, ""}});
    ASSERT_EQ(group("Result").getSquadrons().size(), 1u);
    EXPECT_EQ(group("Result").getSquadrons()[0], three);
}

TEST_F(LegacyGroupQueryShips, SensorRangeIsStrictAndPlayerIndicesAreChecked)
{
    // Five's first ship is at x 100, Three's (player 2's only squadron) at x 200.
    ASSERT_EQ(ShipAt(five, 0)->getPosition().x, 100.0f);
    // Together with the line above this fixes the distance at 100, on which the ranges below
    // depend.
    ASSERT_EQ(ShipAt(three, 0)->getPosition().x, 200.0f);
    struct Range {
        float range;
        double seen;
    };
    // At 100.0 the range equals the distance and the player does not count as seen; 100.5 is
    // enough. Using <= in place of < would turn the middle row over.
    for (const Range& r : {Range{0.0f, 0}, Range{100.0f, 0}, Range{100.5f, 1}}) {
        SCOPED_TRACE(r.range);
        // Changed on the type, not on a ship, and it takes effect for the Pilots already in the
        // world.
        ShipType("Pilot")->prmSensorRange = r.range;
        check({{"r = EntGroup_PlayerIsInSensorRange('Five', 2)", r.seen, ""}});
    }
    // Player numbers that fit nobody, -1 and 3, give 0 without failing the script. Player 1 gives
    // 0 as well.
    check({
        {"r = EntGroup_PlayerIsInSensorRange('Five', 1)", 0, ""},
        {"r = EntGroup_PlayerIsInSensorRange('Five', 3)", 0, ""},
        {"r = EntGroup_PlayerIsInSensorRange('Five', -1)", 0, ""},
        {"r = EntGroup_PlayerIsInSensorRange('Empty', 2)", 0, ""},
        {"r = EntGroup_PlayerIsInSensorRange('Nobody', 2)", 0, "EntGroup_Selected: could not find entgroup (Nobody)"},
    });
}

// The maximum-speed factor is a factor of its own: the speed a script set stays, and the top speed
// is the product of the two.
TEST_F(LegacyGroupQueryShips, TheMaximumSpeedFactorLeavesTheSpeedFactorAsItWas)
{
    // Holds the two values apart: what a script reads back, and what the ships can really do.
    struct Row {
        const char* calls;
        double speed;      // EntGroup_GetSpeed
        float top;         // the ships' top speed over the type's own
    };
    // The rows add up, each starting from the factors the last one left: 0.5, then 0.5 x 0.8 =
    // 0.4, then 1 x 0.8 = 0.8. The -1 is refused, so 0.8 stays. In the last row 2 x 0.25 gives
    // 0.5.
    const Row rows[] = {
        {"EntGroup_SetSpeed('Five', 0.5)", 0.5, 0.5f},
        {"EntGroup_SetMaxSpeedMultiplier('Five', 0.8)", 0.5, 0.4f},
        {"EntGroup_SetSpeed('Five', 1)", 1, 0.8f},
        {"EntGroup_SetMaxSpeedMultiplier('Five', -1)", 1, 0.8f},
        {"EntGroup_SetMaxSpeedMultiplier('Five', 2) EntGroup_SetSpeed('Five', 0.25)", 0.25, 0.5f},
    };
    // Taken from a Pilot, whose factors no row touches, and used as the measure for the Lancers.
    // The test therefore rests on both types having the same top speed.
    const float own = ShipAt(three, 0)->getMainEngineMaxSpeed();
    // With a top speed of zero the products below would match whatever the factors were.
    ASSERT_GT(own, 0.0f);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.calls);
        ASSERT_TRUE(host->run((std::string(row.calls) + " r = EntGroup_GetSpeed('Five')").c_str()));
        EXPECT_FLOAT_EQ(static_cast<float>(host->number("r")), static_cast<float>(row.speed));
        for (uint32_t i = 0; i < five->count(); ++i)
            EXPECT_FLOAT_EQ(ShipAt(five, i)->getMainEngineMaxSpeed(), row.top * own) << "ship " << i;
    }
    EXPECT_FLOAT_EQ(ShipAt(three, 0)->getMainEngineMaxSpeed(), own) << "another group's ships keep theirs";
}

TEST_F(LegacyGroupQueryShips, ARecordedShotIsReportedOnceForTheFirstShipsOfBothGroups)
{
    // A watch names shooter, target and weapon. The shooter and target are kept as entity ids,
    // here those of each squadron's first ship.
    auto* watch = new WeaponFireEvent(ShipAt(five, 0)->getEntID(), ShipAt(three, 0)->getEntID(), "Gun");
    universe->addWeaponFireEvent(watch);
    // Another shooter's watch for the same target answers nothing here.
    auto* other = new WeaponFireEvent(ShipAt(five, 1)->getEntID(), ShipAt(three, 0)->getEntID(), "Gun");
    // Already triggered, and with the same target and weapon, so the shooter is the one thing that
    // keeps it from answering for "Five".
    other->m_eventTriggered = true;
    universe->addWeaponFireEvent(other);
    // A matching watch is not enough; it must have been triggered too.
    check({{"r = EntGroup_HasFiredAtEntGroup('Five', 'Three', 'Gun')", 0, ""}});
    watch->m_eventTriggered = true;
    // From the triggered watch on, these cases differ from a match in one respect at a time: the
    // weapon, the direction, an empty or a missing group. None may use the watch up.
    check({
        {"r = EntGroup_HasFiredAtEntGroup('Five', 'Three', 'Cannon')", 0, ""},
        {"r = EntGroup_HasFiredAtEntGroup('Three', 'Five', 'Gun')", 0, ""},
        {"r = EntGroup_HasFiredAtEntGroup('Empty', 'Three', 'Gun')", 0, ""},
        {"r = EntGroup_HasFiredAtEntGroup('Five', 'Empty', 'Gun')", 0, ""},
        {"r = EntGroup_HasFiredAtEntGroup('Nobody', 'Three', 'Gun')", 0,
         "EntGroup_SetFiredAtEntGroup: could not find entgroup (Nobody)"},
        {"r = EntGroup_HasFiredAtEntGroup('Five', 'Nobody', 'Gun')", 0,
         "EntGroup_SetFiredAtEntGroup: could not find entgroup (Nobody)"},
    });
    ASSERT_EQ(universe->getWeaponFireEvents().size(), 2u) << "no question above took the watch";
    // "Both" begins with the same ship as "Five", so it gets the answer and takes the watch with
    // it. The same question for "Five" then finds nothing, so a script sees a shot once.
    check({{"r = EntGroup_HasFiredAtEntGroup('Both', 'Three', 'Gun')", 1, ""},
           {"r = EntGroup_HasFiredAtEntGroup('Five', 'Three', 'Gun')", 0, ""}});
    ASSERT_EQ(universe->getWeaponFireEvents().size(), 1u);
    EXPECT_EQ(universe->getWeaponFireEvents().front(), other) << "the answered watch is let go, the other kept";
}

TEST_F(LegacyGroupQueryShips, UpgradesAreTheOwnersCompletedResearchThatReachesTheSquadronsType)
{
    // A research entry in script form, and the number of the player who gets it.
    struct Item {
        const char* table;
        int owner;
    };
    // "Engines" names no target, "PilotHulls" and "EnemyHulls" name the Pilot type, and "Plain"
    // carries no upgrade name. The last two hull entries are alike except for their owner, which
    // shows whose research is asked.
    const Item items[] = {
        {"{ Name = 'Engines', UpgradeType = 0, UpgradeName = 'MaxSpeed', UpgradeValue = 1.25 }", 0},
        {"{ Name = 'PilotHulls', UpgradeType = 0, UpgradeName = 'MaxHealth', TargetType = 2, TargetName = 'Pilot' }", 0},
        {"{ Name = 'Plain', UpgradeType = 2 }", 0},
        {"{ Name = 'EnemyHulls', UpgradeType = 0, UpgradeName = 'MaxHealth', TargetType = 2, TargetName = 'Pilot' }",
         legacy_selection_kit::kEnemy},
    };
    // Indexed by player number, so it needs slots 0 to 2 although player 1 gets nothing.
    std::vector<uint32_t> granted[3];
    for (const Item& item : items) {
        LuaConfig config("");
        ASSERT_TRUE(config.RunString((std::string("item = ") + item.table).c_str(), false)) << item.table;
        config.PushTable("item");
        ResearchData* made = ResearchData::CreateResearchData(config, universe->getPlayer(item.owner));
        // Closes the PushTable above, and comes before the assertion so that the table is popped
        // even when no research was made.
        config.PopTable();
        ASSERT_NE(made, nullptr);
        granted[item.owner].push_back(static_cast<uint32_t>(made->m_researchId));
    }
    // The research is known by now but not completed, and that alone gives no upgrade.
    check({{"r = EntGroup_HasUpgrade('Five', 'Engines')", 0, ""}});
    for (int owner : {0, 2})
        for (uint32_t id : granted[owner])
            ASSERT_TRUE(universe->getPlayer(owner)->m_ResearchManager.GrantResearch(id));
    // Names match whole and without regard to case: "eNGINES" does, "Engine" doesn't. "PilotHulls"
    // fails twice for different reasons: the Lancers are of another type, and the Pilots have
    // another owner. For "Both" one squadron with the upgrade is enough, judged by its own owner's
    // research.
    check({
        {"r = EntGroup_HasUpgrade('Five', 'Engines')", 1, ""},
        {"r = EntGroup_HasUpgrade('Five', 'eNGINES')", 1, ""},
        {"r = EntGroup_HasUpgrade('Five', 'Engine')", 0, ""},
        {"r = EntGroup_HasUpgrade('Five', 'PilotHulls')", 0, ""},
        {"r = EntGroup_HasUpgrade('Five', 'Plain')", 0, ""},
        {"r = EntGroup_HasUpgrade('Three', 'Engines')", 0, ""},
        {"r = EntGroup_HasUpgrade('Three', 'EnemyHulls')", 1, ""},
        {"r = EntGroup_HasUpgrade('Three', 'PilotHulls')", 0, ""},
        {"r = EntGroup_HasUpgrade('Both', 'EnemyHulls')", 1, ""},
        {"r = EntGroup_HasUpgrade('Empty', 'Engines')", 0, ""},
        {"r = EntGroup_HasUpgrade('Nobody', 'Engines')", 0, "EntGroup_HasUpgrade: could not find entgroup (Nobody)"},
    });
}

TEST_F(LegacyGroupQueryShips, BuildingLooksAtEveryQueuedItemByTypeOrByTheSubsystemsTypeString)
{
    // Given to the type before its ships are made, because the test needs each Tender to come with
    // a build queue.
    ShipType("Tender")->buildData = std::make_unique<BuildQueueStatic>();
    ::Squadron* yard = MakeSquadron("Tender", legacy_selection_kit::kOwn, 2);
    ASSERT_NE(yard, nullptr);
    universe->getENTGroupManager().addENTGroup("Yard")->addSquadronToENTGroup(yard);
    // Two subsystem types: a scope of the kind "SensorArray" and a decoy whose type string is the
    // name of a ship type.
    m_definitions.define(EntType::SubSystem, "Scope", "");
    m_definitions.define(EntType::SubSystem, "Decoy", "");
    auto* scope = dynamic_cast<SubSystemStatic*>(staticGet(EntType::SubSystem, "Scope", false));
    auto* decoy = dynamic_cast<SubSystemStatic*>(staticGet(EntType::SubSystem, "Decoy", false));
    // The casts give null for a type that is missing or of another kind, and both pointers are
    // written through next.
    ASSERT_TRUE(scope != nullptr && decoy != nullptr);
    scope->typeString = "SensorArray";
    decoy->typeString = "Lancer";
    check({{"r = EntGroup_IsBuilding('Yard', 'Scope')", 0, ""}});
    // The second ship's queue: a Pilot first, then the scope and the decoy behind it.
    BuildQueue* queue = ShipAt(yard, 1)->getBuildQueue();
    // The items go in the second ship's queue, so a search that stopped at the first ship would
    // find none of them.
    ASSERT_NE(queue, nullptr);
    uint32_t job = 0;
    // The scope and the decoy wait behind the Pilot, so they are found only if the search goes
    // past the item at the front.
    for (const char* thing : {"Pilot", "Scope", "Decoy"}) {
        // The other arguments are fillers; the type id set next is what the query needs.
        auto* kind = new BuildJobType(nullptr, 0, QV2_Fixed<10>(), false, 0, 0);
        kind->typeIdToBuild = Qv2Identify::GetEntStaticId(thing);
        queue->m_jobTypes.push_back(kind);
        // The job is entered in the master list beside its kind in the list of kinds, with ids 1,
        // 2 and 3.
        queue->m_jobsMasterList.push_back(new BuildJob(kind, ++job));
    }
    // A word is first taken as the name of a type, and only otherwise as a type string.
    // "SensorArray" names no type and finds the scope by its string, while "Lancer" is a ship type
    // that is not queued and gives 0. Case is ignored, and unknown or empty words give 0.
    check({
        {"r = EntGroup_IsBuilding('Yard', 'Pilot')", 1, ""},
        {"r = EntGroup_IsBuilding('Yard', 'pilot')", 1, ""},
        {"r = EntGroup_IsBuilding('Yard', 'Scope')", 1, ""},
        {"r = EntGroup_IsBuilding('Yard', 'SensorArray')", 1, ""},
        {"r = EntGroup_IsBuilding('Yard', 'sensorarray')", 1, ""},
        // A type's own name is that type only, though the decoy's type string is the same.
        {"r = EntGroup_IsBuilding('Yard', 'Lancer')", 0, ""},
        {"r = EntGroup_IsBuilding('Yard', 'Tender')", 0, ""},
        {"r = EntGroup_IsBuilding('Yard', 'NoSuchThing')", 0, ""},
        {"r = EntGroup_IsBuilding('Yard', '')", 0, ""},
        {"r = EntGroup_IsBuilding('Five', 'Pilot')", 0, ""},
        {"r = EntGroup_IsBuilding('Empty', 'Pilot')", 0, ""},
        {"r = EntGroup_IsBuilding('Nobody', 'Pilot')", 0, "EntGroup_IsBuilding: could not find entgroup (Nobody)"},
    });
}

TEST_F(LegacyGroupQueryShips, AControlGroupHoldsTheGroupWhenEveryShipShowsItsNumber)
{
    for (uint32_t i = 0; i < five->count(); ++i)
        ShipAt(five, i)->setDisplayedHotkeyGroup(3);
    // The Pilots show 0, so "Both" fails for 3. An empty group is in no control group, although it
    // has no ship that shows a different number.
    check({
        {"r = EntGroup_IsInControlGroup(3, 'Five')", 1, ""},
        {"r = EntGroup_IsInControlGroup(4, 'Five')", 0, ""},
        {"r = EntGroup_IsInControlGroup(3, 'Both')", 0, ""},
        // Ships in no group show 0.
        {"r = EntGroup_IsInControlGroup(0, 'Three')", 1, ""},
        {"r = EntGroup_IsInControlGroup(3, 'Empty')", 0, ""},
        {"r = EntGroup_IsInControlGroup(3, 'Nobody')", 0, "EntGroup_IsInControlGroup: could not find entgroup (Nobody)"},
    });
    // One ship with another number is enough to undo the answer for the other four.
    ShipAt(five, 4)->setDisplayedHotkeyGroup(7);
    check({{"r = EntGroup_IsInControlGroup(3, 'Five')", 0, ""}});
}

// "Prize": two Tenders of the enemy that may be salvaged, captured and repaired. Lancers of "Five"
// work on the first, Pilots of "Three" on the second, a lone Lancer registered with both.
TEST_F(LegacyGroupQueryShips, LatchedFillsEmptyTheirResultAndAddEachWorkingSquadronOnce)
{
    // The three kinds of data go on the type before the squadron is made, so that both Tenders get
    // their managers; the assertion further down checks this for the first.
    ShipStatic* tender = ShipType("Tender");
    tender->salvageData = std::make_unique<SalvageManagerStatic>();
    tender->repairData = std::make_unique<RepairManagerStatic>();
    tender->captureData = std::make_unique<CaptureStatic>(1.0f, 1.0f);
    ::Squadron* prize = MakeSquadron("Tender", legacy_selection_kit::kEnemy, 2);
    ::Squadron* lone = MakeSquadron("Lancer", legacy_selection_kit::kOwn, 1);
    ASSERT_TRUE(prize != nullptr && lone != nullptr);
    ENTGroupManager& groups = universe->getENTGroupManager();
    groups.addENTGroup("Prize")->addSquadronToENTGroup(prize);
    groups.addENTGroup("Lone")->addSquadronToENTGroup(lone);
    Ship* first = ShipAt(prize, 0);
    Ship* second = ShipAt(prize, 1);
    ASSERT_TRUE(first->getSalvageManager() != nullptr && first->getRepairManager() != nullptr &&
                first->getCaptureManager() != nullptr);
    // The managers keep entity ids and not pointers, so ships are entered through this.
    const auto id = [this](::Squadron* squadron, uint32_t i) { return ShipAt(squadron, i)->getEntID(); };
    // Salvage of the first: a latched Lancer and one on its way, and the lone ship on its way.
    first->getSalvageManager()->latchPoints().m_registeredShips = {id(five, 0), id(five, 1), id(lone, 0)};
    // Of the three registered salvors this one alone is latched. That is enough to bring in its
    // squadron, while the lone ship stays out until later.
    ShipAt(five, 0)->setLatched(first->getEntID());
    // Repair of the second, which is itself latched (to a carrier, say): every registered ship counts.
    second->getRepairManager()->latchPoints().m_registeredShips = {id(three, 0), id(three, 2)};
    second->setLatched(first->getEntID());
    // Capture: of the first by the lone ship on its way (not counted), of the second by a Pilot.
    first->getCaptureManager()->m_capturingShips = {id(lone, 0)};
    second->getCaptureManager()->m_capturingShips = {id(three, 1)};
    // Makes the second Tender one that is being captured, while the first has no progress. The
    // fill still lists their squadron whole.
    second->getCaptureManager()->m_captureProgess = 0.25f;

    // The expected squadrons are in the order the group holds them; an empty list means the result
    // was cleared and nothing added.
    struct Row {
        const char* call;
        const char* trace;
        std::vector<::Squadron*> result;
    };
    // A missing result group is created with a trace, and for the being-captured fill that trace
    // carries the capturing function's name. With "Nobody" as the group asked about, the function
    // gives up before clearing, so "Result" still holds "Five".
    const Row rows[] = {
        {"EntGroup_GetEntGroupSalvagingGroup('Prize', 'Salvors')",
         "EntGroup_GetEntGroupSalvagingGroup: could not find entgroup (Salvors), trying to create it",
         {five}},
        {"EntGroup_GetEntGroupRepairingGroup('Prize', 'Menders')",
         "EntGroup_GetEntGroupRepairingGroup: could not find entgroup (Menders), trying to create it",
         {three}},
        {"EntGroup_GetEntGroupCapturingGroup('Prize', 'Takers')",
         "EntGroup_GetEntGroupCapturingGroup: could not find entgroup (Takers), trying to create it",
         {three}},
        {"EntGroup_GetEntGroupBeingCapturedGroup('Prize', 'Taken')",
         "EntGroup_GetEntGroupCapturingGroup: could not find entgroup (Taken), trying to create it",
         {prize}},
        // The result held something: emptied first.
        {"EntGroup_GetEntGroupSalvagingGroup('Five', 'Result')", "", {}},
        {"EntGroup_GetEntGroupBeingCapturedGroup('Both', 'Result')", "", {}},
        // The group itself as its result: the answer, not an emptied group.
        {"EntGroup_GetEntGroupBeingCapturedGroup('Prize', 'Prize')", "", {prize}},
        {"EntGroup_GetEntGroupSalvagingGroup('Nobody', 'Result')",
         "EntGroup_GetEntGroupSalvagingGroup: could not find entgroup (Nobody)",
         {five}},
        {"EntGroup_GetEntGroupCapturingGroup('Nobody', 'Result')",
         "EntGroup_GetEntGroupCapturingGroup: could not find entgroup (Nobody)",
         {five}},
        {"EntGroup_GetEntGroupRepairingGroup('Nobody', 'Result')",
         "EntGroup_GetEntGroupRepairingGroup: could not find entgroup (Nobody)",
         {five}},
        {"EntGroup_GetEntGroupBeingCapturedGroup('Nobody', 'Result')",
         "EntGroup_GetEntGroupBeingCapturedGroup: could not find entgroup (Nobody)",
         {five}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.call);
        // What a missing group leaves: the result as it was.
        ENTGroup* result = groups.getENTGroup("Result");
        // Brings "Result" back to holding just "Five" before each row, whatever the row before did
        // to it.
        for (::Squadron* squadron : GroupLibrary::Members(*result))
            result->removeSquadronFromENTGroup(squadron);
        result->addSquadronToENTGroup(five);
        SagaKit::Diagnostics diagnostics;
        ASSERT_TRUE(host->run(row.call));
        if (row.trace[0] != '\0') {
            EXPECT_TRUE(diagnostics.contains(row.trace)) << ::testing::PrintToString(diagnostics.lines());
        }
        // Cuts the result's name out of the call: for "...('Prize', 'Salvors')" the text after ",
        // '" is "Salvors')", and the part before the next quote is "Salvors".
        const std::string name = std::string(row.call).substr(std::string(row.call).find(", '") + 3);
        const ENTGroup* filled = groups.getENTGroup(name.substr(0, name.find('\'')).c_str());
        ASSERT_NE(filled, nullptr);
        // Compares order and number as well as members, so a squadron entered twice would fail.
        EXPECT_EQ(std::vector<::Squadron*>(filled->getSquadrons().begin(), filled->getSquadrons().end()), row.result);
    }
    // The lone ship latches on to the first: it salvages and captures now, once each.
    ShipAt(lone, 0)->setLatched(first->getEntID());
    // The lone ship's id is now registered twice, so adding it per entry would show.
    first->getSalvageManager()->latchPoints().m_registeredShips.push_back(id(lone, 0));
    // Five Lancers and the lone one make 6 salvors; three Pilots and the lone one make 4 captors.
    // Latching changed both answers, since the ship was already listed with both managers.
    check({{"EntGroup_GetEntGroupSalvagingGroup('Prize', 'Salvors') r = EntGroup_Count('Salvors')", 6, ""},
           {"EntGroup_GetEntGroupCapturingGroup('Prize', 'Takers') r = EntGroup_Count('Takers')", 4, ""}});
    // Two squadrons, not three, despite the repeated id.
    EXPECT_EQ(group("Salvors").getSquadrons().size(), 2u);
}

}  // namespace
