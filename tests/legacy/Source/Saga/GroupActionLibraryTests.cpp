// The legacy group action library called from a mission script over ships of the program's own
// types: its constants and names, the traces of bad player indices and missing groups, volumes and
// paths (in the order they are checked), the commands it installs (type, origin, target), empty
// groups that do nothing, the groups' contents after fills, set operations and removals, the ships'
// state (health, hardpoints, flags, tactics, abilities, avoidance) with its range checks, and the
// binding's refusal of wrong argument counts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/CaptureCommand.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/GuardCommand.h"
#include "Source/Engine/HyperSpaceViaGateCommand.h"
#include "Source/Engine/LayMinesCommand.h"
#include "Source/Engine/PathList.h"
#include "Source/Engine/RepairByLatchingCommand.h"
#include "Source/Engine/SalvageCommand.h"
#include "Source/Engine/Waypoint.h"
#include "Source/Engine/WaypointMoveCommand.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/DeSpawnCommand.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/HyperSpaceCommand.h"
#include "Source/Engine/HyperspaceManager.h"
#include "Source/Engine/MoveToEntCommand.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroupFormation.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Engine/WeaponFire/WeaponFireEvent.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Graphics/TeamColourRegistry.h"
#include "Source/Saga/Graphics/SagaViewHooks.h"
#include "Source/Saga/SagaHooks.h"
#include "Source/Saga/TeamColourHooks.h"
#include "Source/Engine/SimHooks/Session.h"
#include "tests/legacy/Source/Engine/SelectionWorldKit.h"
#include "tests/legacy/Source/Saga/SagaTestKit.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"

namespace {

// Runs the library's functions as Lua text against real squadrons, then checks the diagnostic
// lines, the value a script left in the global r, and the commands, ships and groups that result.
// The fixture builds the squadrons, groups and script host; its check method runs rows of a call
// and the line expected from it, and the larger tables pass their own rows through it one at a
// time. Rows of one table share the same world, so what an earlier row changes is still there for
// a later one unless the loop resets it. Tests that install hooks record the calls in globals and
// take the hooks out again before they end.
struct ActionCase {
    const char* call;
    const char* trace;  // "" for no line at all
};

// "Five": five Lancers of player 0; "Three": three Pilots (which may dock) of player 2; "Both"
// the two; "Empty"; a point "Mark" at x 900.
class LegacyGroupActions : public legacy_selection_kit::LegacySelectionWorld {
protected:
    void SetUp() override
    {
        LegacySelectionWorld::SetUp();
        // An ASSERT that fails in the base SetUp returns from that method alone. Without this
        // check the code below would go on to use ship types and a universe that may not be there.
        if (HasFatalFailure())
            return;
        // The sizes agree with the counts given to MakeSquadron below. The spawn test leans on the
        // Lancer's 5 as well, since a squadron spawned by script takes its size from the type.
        ShipType("Lancer")->SquadronSize = 5;
        ShipType("Pilot")->SquadronSize = 3;
        // Lancers may attack too.
        ShipType("Lancer")->abilities[AB_Attack] = true;
        // The ability and the command record are both in place before the squadrons are made,
        // because ships take their type's abilities when they are created. Set afterwards, the
        // flag would not reach Five's ships.
        ShipType("Lancer")->setCommandData(LCOMMAND_Attack, new AttackCommandStaticInfo(0));
        five = MakeSquadron("Lancer", legacy_selection_kit::kOwn, 5);
        three = MakeSquadron("Pilot", legacy_selection_kit::kEnemy, 3);
        ASSERT_NE(five, nullptr);
        ASSERT_NE(three, nullptr);
        // Mark is a point at x 900, and the tests on spawning, hyperspace exits and mine laying
        // measure their distances from that same literal. Moving it means changing them too.
        SimKit::file(new QV2_Point("Mark", vector3(0.0f, 0.0f, 0.0f), true), vector3(900.0f, 0.0f, 0.0f));
        ENTGroupManager& groups = universe->getENTGroupManager();
        groups.addENTGroup("Five")->addSquadronToENTGroup(five);
        groups.addENTGroup("Three")->addSquadronToENTGroup(three);
        ENTGroup* both = groups.addENTGroup("Both");
        // The order inside Both matters. Five comes first, so the group's owner reads as player 0
        // and a fire watch starts from Five's first ship; Three comes last, so docking with Both
        // picks Three's lead ship.
        both->addSquadronToENTGroup(five);
        both->addSquadronToENTGroup(three);
        groups.addENTGroup("Empty");
        host = std::make_unique<SagaKit::Host>();
        // The mission script defines nothing but an empty OnInit, so it gives no orders of its own
        // that could be mistaken for the effect of a tested call.
        ASSERT_TRUE((*host)->LoadScript(scripts.write("mission.lua", "function OnInit() end\n")));
    }
    void TearDown() override
    {
        // The host goes first, while the universe that its script functions work on is still
        // standing.
        host.reset();
        LegacySelectionWorld::TearDown();
    }
    // There is no range check, so i must be below the squadron's ship count. The cast is unchecked
    // too and relies on the squadron holding Ship objects.
    Ship* ShipAt(const ::Squadron* squadron, uint32_t i) { return static_cast<Ship*>(squadron->m_Ships[i]); }
    // Runs each call and compares the library's lines with the one expected (none for "").
    void check(const std::vector<ActionCase>& cases)
    {
        // Each row gets its own Diagnostics object, so a line printed by one call is not counted
        // against the next.
        for (const ActionCase& c : cases) {
            SCOPED_TRACE(c.call);
            SagaKit::Diagnostics diagnostics;
            // A script that fails to run ends the remaining rows, but ASSERT returns from check
            // alone: the test that called it carries on with its own expectations.
            ASSERT_TRUE(host->run(c.call));
            // Lines without the word EntGroup are ignored, and the others are cut to start at it,
            // so whatever the log puts in front does not matter. The search leaves out the
            // underscore, which also lets a line starting with EntGroupSwitchOwner through.
            std::vector<std::string> library;
            for (const std::string& line : diagnostics.lines())
                if (line.find("EntGroup") != std::string::npos)
                    library.push_back(line.substr(line.find("EntGroup")));
            // The whole list is compared with a list of one, so the right line printed twice fails
            // just as a missing line does.
            if (c.trace[0] == '\0')
                EXPECT_TRUE(library.empty()) << ::testing::PrintToString(library);
            else
                EXPECT_EQ(library, std::vector<std::string>{c.trace});
        }
    }
    // A squadron without an active command answers LCOMMAND_Count, which stands for no command, so
    // comparing it with a real type fails the expectation and no null pointer is read.
    static CommandType TypeOf(const ::Squadron* squadron)
    {
        const Command* command = squadron->getActiveCommand();
        return command != nullptr ? command->getCommandType() : LCOMMAND_Count;
    }
    // Answers -1 when there is no active command, for the same reason.
    static int OriginOf(const ::Squadron* squadron)
    {
        const Command* command = squadron->getActiveCommand();
        return command != nullptr ? command->getCommandOrigin() : -1;
    }

    SagaKit::ScriptFolder scripts;
    std::unique_ptr<SagaKit::Host> host;
    ::Squadron* five = nullptr;
    ::Squadron* three = nullptr;
};

TEST_F(LegacyGroupActions, ConstantsComeFirstAndTheOrderNamesAreBound)
{
    // Scripts see these as plain numbers, so the position in the list is part of the contract:
    // PassiveTactics is 2, and 2 is what getTactics answers after a script sets it.
    const std::vector<std::pair<const char*, double>> constants = {
        {"AggressiveTactics", 0}, {"DefensiveTactics", 1},           {"PassiveTactics", 2},
        {"ShipHoldLaunch", 0},    {"ShipHoldStayDockedUpToLimit", 1}, {"ShipHoldStayDockedAlways", 2}};
    for (const auto& [name, value] : constants)
        EXPECT_EQ(host->number(name), value) << name;
    // This proves only that each name is bound in the Lua state. What the functions do is left to
    // the tests that call them.
    for (const char* name :
         {"EntGroup_Move", "EntGroup_MoveToEntGroup", "EntGroup_Stop", "EntGroup_Attack", "EntGroup_AttackPlayer",
          "EntGroup_Resource", "EntGroup_DockEntGroup", "EntGroup_DockEntGroupAndStayDocked", "EntGroup_Launch",
          "EntGroup_AttackEntGroupHardPoint", "EntGroup_CaptureEntGroup", "EntGroup_GuardEntGroup",
          "EntGroup_EnterHyperSpaceOffMap", "EntGroup_FormHyperspaceGate", "EntGroup_UseHyperspaceGate",
          "EntGroup_Despawn", "EntGroup_ParadeEntGroup", "EntGroup_FollowPath", "EntGroup_DockEntGroupInstant",
          "EntGroup_DeployMines", "EntGroup_FormStrikeGroup", "EntGroup_SalvageEntGroup", "EntGroup_RepairEntGroup",
          "EntGroup_ForceStayDockedIfDocking", "EntGroup_Kamikaze", "EntGroup_MakeUntargeted"})
        EXPECT_TRUE(host->lua().DoesExist(name)) << name;
    // The other edition's names are not this edition's.
    for (const char* name : {"EntGroup_MoveToPoint", "EntGroup_SetROE", "EntGroup_CloakToggle", "COMMAND_Move"})
        EXPECT_FALSE(host->lua().DoesExist(name)) << name;
}

TEST_F(LegacyGroupActions, BadIndicesAndMissingNamesAreReportedInTheOrderTheyAreChecked)
{
    // One line per row also shows that a call stops at its first failure. EntGroup_Move checks the
    // index, then the volume, then the group: with both names missing it reports Nowhere, and it
    // reports Nobody once Mark is given. EntGroup_FollowPath looks for the group before the path.
    // The name in a trace can differ from the one called: EntGroup_DockEntGroupAndStayDocked
    // reports as EntGroup_DockEntGroup, and EntGroup_FormHyperspaceGate writes HyperSpace with a
    // capital S.
    check({
        // Three players: index 3 is bad even with the group and the volume there.
        {"EntGroup_Move(3, 'Five', 'Mark')", "EntGroup_Move: bad player index 3"},
        {"EntGroup_Move(-1, 'Five', 'Mark')", "EntGroup_Move: bad player index -1"},
        {"EntGroup_Move(0, 'Nobody', 'Nowhere')", "EntGroup_Move: could not find object to move to (Nowhere)"},
        {"EntGroup_Move(0, 'Nobody', 'Mark')", "EntGroup_Move: could not find entgroup (Nobody)"},
        {"EntGroup_Stop(3, 'Five')", "EntGroup_Stop: bad player index 3"},
        {"EntGroup_Stop(0, 'Nobody')", "EntGroup_Stop: could not find entgroup (Nobody)"},
        {"EntGroup_Resource(7, 'Nobody')", "EntGroup_Resource: bad player index 7"},
        {"EntGroup_Attack(0, 'Five', 'Nobody')", "EntGroup_Attack: could not find entgroup (Nobody)"},
        {"EntGroup_Attack(0, 'Nobody', 'Five')", "EntGroup_Attack: could not find entgroup (Nobody)"},
        {"EntGroup_AttackPlayer('Five', 3)", "EntGroup_AttackPlayer: bad player index 3"},
        {"EntGroup_AttackPlayer('Nobody', 0)", "EntGroup_AttackPlayer: could not find entgroup (Nobody)"},
        {"EntGroup_AttackEntGroupHardPoint('Five', 'Nobody', 'Gun')",
         "EntGroup_AttackEntGroupHardPoint: could not find entgroup (Nobody)"},
        {"EntGroup_Kamikaze('Nobody', 'Three')", "EntGroup_Kamikaze: could not find entgroup (Nobody)"},
        {"EntGroup_CaptureEntGroup('Five', 'Nobody')", "EntGroup_CaptureEntGroup: could not find entgroup (Nobody)"},
        {"EntGroup_GuardEntGroup('Nobody', 'Five')", "EntGroup_GuardEntGroup: could not find entgroup (Nobody)"},
        {"EntGroup_SalvageEntGroup('Five', 'Nobody')", "EntGroup_SalvageEntGroup: could not find entgroup (Nobody)"},
        {"EntGroup_RepairEntGroup('Nobody', 'Five')", "EntGroup_RepairEntGroup: could not find entgroup (Nobody)"},
        {"EntGroup_DockEntGroup('Five', 'Nobody')", "EntGroup_DockEntGroup: could not find entgroup (Nobody)"},
        {"EntGroup_DockEntGroupAndStayDocked('Nobody', 'Three')", "EntGroup_DockEntGroup: could not find entgroup (Nobody)"},
        {"EntGroup_DockEntGroupInstant('Five', 'Nobody')", "EntGroup_DockEntGroupInstant: could not find entgroup (Nobody)"},
        {"EntGroup_Launch('Nobody', 'Three')", "EntGroup_Launch: could not find entgroup (Nobody)"},
        {"EntGroup_ForceStayDockedIfDocking('Nobody')", "EntGroup_ForceStayDockedIfDocking: could not find entgroup (Nobody)"},
        {"EntGroup_ParadeEntGroup('Nobody', 'Five', 0)", "EntGroup_ParadeEntGroup: could not find entgroup (Nobody)"},
        {"EntGroup_FollowPath('Nobody', 'Route', 0, 0, 0)", "EntGroup_FollowPath: could not find entgroup (Nobody)"},
        {"EntGroup_FollowPath('Five', 'Route', 0, 0, 0)", "EntGroup_FollowPath: could not find AI path (Route)"},
        {"EntGroup_EnterHyperSpaceOffMap('Nobody')", "EntGroup_EnterHyperSpace: could not find entgroup (Nobody)"},
        {"EntGroup_Despawn('Nobody')", "EntGroup_Despawn: could not find entgroup (Nobody)"},
        {"EntGroup_FormHyperspaceGate('Five', 'Nobody')", "EntGroup_FormHyperSpaceGate: could not find entgroup (Nobody)"},
        {"EntGroup_UseHyperspaceGate('Nobody', 'Five')", "EntGroup_UseHyperspaceGate: could not find entgroup (Nobody)"},
        {"EntGroup_FormStrikeGroup('Nobody', 'wall')", "EntGroup_FormStrikeGroup: could not find entgroup (Nobody)"},
        {"EntGroup_DeployMines('Nobody', 'Mark', 1)", "EntGroup_DeployMines: could not find entgroup (Nobody)"},
        {"EntGroup_DeployMines('Five', 'Nowhere', 1)", "EntGroup_DeployMines: could not find volume (Nowhere)"},
        {"EntGroup_MoveToEntGroup('Five', 'Nobody')", "EntGroup_MoveToEntGroup: could not find entgroup (Nobody)"},
        {"EntGroup_MakeUntargeted('Nobody')", "EntGroup_MakeUntargeted: could not find entgroup (Nobody)"},
    });
}

TEST_F(LegacyGroupActions, AnEmptyGroupDoesNothingSilentlyButTheMineLayersSay)
{
    // The pointer is kept, not just the type, so even a new command of the same kind given to Five
    // would be noticed at the end.
    const Command* before = five->getActiveCommand();
    // An empty group on either side counts as nothing to do and prints nothing, unlike a missing
    // group. EntGroup_DeployMines differs because it looks for squadrons that can lay mines: an
    // empty group and a group of Lancers fail that in the same way and get the same line.
    check({
        {"EntGroup_Move(0, 'Empty', 'Mark')", ""},
        {"EntGroup_Stop(0, 'Empty')", ""},
        {"EntGroup_Attack(0, 'Empty', 'Three')", ""},
        {"EntGroup_AttackPlayer('Empty', 2)", ""},
        {"EntGroup_Kamikaze('Empty', 'Three')", ""},
        {"EntGroup_GuardEntGroup('Empty', 'Three')", ""},
        {"EntGroup_DockEntGroup('Empty', 'Three')", ""},
        {"EntGroup_DockEntGroup('Five', 'Empty')", ""},
        {"EntGroup_ParadeEntGroup('Empty', 'Three', 0)", ""},
        {"EntGroup_FormHyperspaceGate('Empty', 'Three')", ""},
        {"EntGroup_UseHyperspaceGate('Five', 'Empty')", ""},
        {"EntGroup_FormStrikeGroup('Empty', 'wall')", ""},
        {"EntGroup_MoveToEntGroup('Five', 'Empty')", ""},
        {"EntGroup_MakeUntargeted('Empty')", ""},
        {"EntGroup_DeployMines('Empty', 'Mark', 1)", "EntGroup_DeployMines: no mine layer squadrons in group (Empty)"},
        // Lancers lay no mines.
        {"EntGroup_DeployMines('Five', 'Mark', 1)", "EntGroup_DeployMines: no mine layer squadrons in group (Five)"},
    });
    EXPECT_EQ(five->getActiveCommand(), before) << "nothing was given to Five, which the calls name";
}

TEST_F(LegacyGroupActions, MovesAndStopsCarryTheScriptOrigin)
{
    check({{"EntGroup_Move(0, 'Five', 'Mark')", ""}});
    EXPECT_EQ(TypeOf(five), LCOMMAND_Move);
    EXPECT_EQ(OriginOf(five), Command::CO_Script);
    // Stopping gives the squadron an idle command and does not leave it without one, so the origin
    // can still be read and must again be the script's.
    check({{"EntGroup_Stop(0, 'Five')", ""}});
    EXPECT_EQ(TypeOf(five), LCOMMAND_Idle);
    EXPECT_EQ(OriginOf(five), Command::CO_Script);
}

TEST_F(LegacyGroupActions, AttacksNeedShipsToAimAt)
{
    // Five stands in for the attacker in both calls. The first must leave this very command in
    // place, so the attack seen after the second can only come from the second.
    const Command* before = five->getActiveCommand();
    check({{"EntGroup_Attack(0, 'Five', 'Empty')", ""}});
    EXPECT_EQ(five->getActiveCommand(), before) << "no targets, no command";
    check({{"EntGroup_Attack(0, 'Five', 'Three')", ""}});
    ASSERT_EQ(TypeOf(five), LCOMMAND_Attack);
    EXPECT_EQ(OriginOf(five), Command::CO_Script);
    // The static_cast is valid because the ASSERT on the type has already ended the test for other
    // commands. The list must hold Three's last ship as well as the right count, so the whole
    // squadron is aimed at and not just its leader.
    const auto* attack = static_cast<const AttackCommand*>(five->getActiveCommand());
    EXPECT_EQ(attack->m_targetList.count(), 3u);
    EXPECT_TRUE(attack->m_targetList.has(ShipAt(three, 2)));
}

TEST_F(LegacyGroupActions, UntargetingIdlesAttackersOfOtherOwnersWithTheAutomaticOrigin)
{
    // A single ship of Five is targeted, and it is the last one. Making the group untargeted must
    // therefore look through every ship in it, not only the leader.
    Selection targets;
    targets.push_back(ShipAt(five, 4));
    // The attack is built by hand with the origin CO_Order. When CO_Internal is read later, it can
    // only have come from the idle command that the untargeting installed.
    three->setActiveCommand(new AttackCommand(three, targets, Command::CO_Order, false, false, vector3(0.0f, 0.0f, 0.0f)));
    // The group named is the one that is shot at, not the one that shoots. Nothing aims at Three
    // here, so the call changes nothing.
    check({{"EntGroup_MakeUntargeted('Three')", ""}});
    EXPECT_EQ(TypeOf(three), LCOMMAND_Attack) << "untargeting Three leaves Three's own attack alone";
    check({{"EntGroup_MakeUntargeted('Five')", ""}});
    EXPECT_EQ(TypeOf(three), LCOMMAND_Idle);
    EXPECT_EQ(OriginOf(three), Command::CO_Internal);
}

TEST_F(LegacyGroupActions, DockingWithoutAHoldTakesTheLastLeadShip)
{
    // Both contains Three itself and no ship with a hold. The choice then falls on the lead ship
    // of the last squadron in the group, which makes Three's own leader the ship it docks with.
    check({{"EntGroup_DockEntGroup('Three', 'Both')", ""}});
    ASSERT_EQ(TypeOf(three), LCOMMAND_Dock);
    EXPECT_EQ(OriginOf(three), Command::CO_Script);
    const auto* dock = static_cast<const DockCommand*>(three->getActiveCommand());
    EXPECT_EQ(dock->getDockWithID(), three->getLeadShip()->getEntID()) << "Both's last squadron is Three";
    EXPECT_FALSE(dock->staysDocked());
    // The flag changes on the command already installed, which is why the same pointer can be read
    // again. Five is also in Both but has no dock command, and it is passed over without a trace.
    check({{"EntGroup_ForceStayDockedIfDocking('Both')", ""}});
    EXPECT_TRUE(dock->staysDocked());
}

// A carrier of player 2 whose hold takes the Pilots in on a dock path and lets them out on a
// launch path: docked at once, they answer docked, and only a launch from that carrier is given.
TEST_F(LegacyGroupActions, AnInstantDockFillsTheHoldAndTheCarrierLaunchesItsOwn)
{
    // The type gets its docking ability and its hold before any Tender is made, because the ships
    // are built from the type. The later check that getShipHold is not null guards this order.
    ShipStatic* tender = ShipType("Tender");
    ASSERT_NE(tender, nullptr);
    tender->abilities[AB_AcceptDocking] = true;
    auto* hold = new ShipHoldStatic();
    hold->m_parkingCapacity = 10;
    FamilyList& docking = FamilyListMgr::instance()->dockFamily;
    // AddFamily appends, so the size before the call is the index of the new family: with 4
    // families present, HOLDPILOT becomes number 4. Reading the size after the call would give an
    // index one too high.
    const auto pilots = static_cast<int32_t>(docking.size());
    docking.AddFamily("HOLDPILOT");
    ShipType("Pilot")->DockFamily = pilots;
    ShipType("Pilot")->setCommandData(LCOMMAND_Launch, new LaunchCommandStaticInfo());
    // Docking and launching each need a path of their own type, so the same two points are filed
    // twice.
    for (PathType type : {PathType_Dock, PathType_Launch}) {
        DockPathStatic* path = DockPathStatic::create(type, false, "", false, nullptr);
        // The path lists the families it serves. The number must be the one given to the Pilot
        // type as its DockFamily, or the path would not match the ships.
        path->m_families.push_back(pilots);
        for (const vector3& at : {vector3(0.0f, -20.0f, -40.0f), vector3(0.0f, 0.0f, 0.0f)})
            path->addPoint(DockPathPointStatic::create(at, matrix3::ident, false, 10.0f, 100.0f, false, false));
        // The path has two points, numbered 0 and 1, so the release index names the last one, at
        // the origin of the hold. It must stay below the number of points.
        path->m_releaseIndex = 1;
        hold->addDockPath(path);
    }
    // Both Tenders below share this one hold description through their type. What tells them apart
    // in the launch checks is the ship itself, not its kind or its hold.
    tender->setShipHoldStatic(hold);
    ::Squadron* carrier = MakeSquadron("Tender", legacy_selection_kit::kEnemy, 1);
    ::Squadron* other = MakeSquadron("Tender", legacy_selection_kit::kEnemy, 1);
    ASSERT_TRUE(carrier != nullptr && other != nullptr);
    ASSERT_NE(carrier->getFirstShip()->getShipHold(), nullptr);
    ENTGroupManager& groups = universe->getENTGroupManager();
    groups.addENTGroup("Carrier")->addSquadronToENTGroup(carrier);
    groups.addENTGroup("Other")->addSquadronToENTGroup(other);
    // The reading before the dock gives 0, so the 1 read afterwards is the work of the instant
    // dock and not a constant answer.
    check({{"r = EntGroup_IsDocked('Three')", ""}});
    EXPECT_EQ(host->number("r"), 0);
    check({{"EntGroup_DockEntGroupInstant('Three', 'Carrier')", ""}, {"r = EntGroup_IsDocked('Three')", ""}});
    EXPECT_EQ(host->number("r"), 1);
    // The cast yields null both when no dock command is found and when it is of another class, so
    // the one ASSERT below covers both cases.
    const auto* dock = dynamic_cast<const DockCommand*>(three->tryToGetCommand(COMMAND_Dock));
    ASSERT_NE(dock, nullptr);
    EXPECT_TRUE(dock->isDocked());
    EXPECT_EQ(dock->getDockWithID(), carrier->getFirstShip()->getEntID());
    // A second order to dock leaves a docked squadron as it is.
    check({{"EntGroup_DockEntGroup('Three', 'Carrier')", ""}});
    // Comparing pointers shows that the docked command was kept, where a new dock command would
    // have begun the approach again.
    EXPECT_EQ(three->tryToGetCommand(COMMAND_Dock), dock);
    // Another carrier launches nothing of this one's.
    check({{"EntGroup_Launch('Three', 'Other')", ""}});
    // Other is the same type with the same kind of hold, yet nothing is launched: the call
    // compares the ship docked with, not what it could carry.
    EXPECT_EQ(three->tryToGetCommand(COMMAND_Launch), nullptr);
    // The squadron named first is launched only when the second group's carrier is the one it is
    // docked with, so the same order that failed for Other now succeeds.
    check({{"EntGroup_Launch('Three', 'Carrier')", ""}});
    ASSERT_NE(three->tryToGetCommand(COMMAND_Launch), nullptr);
    EXPECT_EQ(TypeOf(three), LCOMMAND_Launch);
    EXPECT_EQ(OriginOf(three), Command::CO_Script);
}

TEST_F(LegacyGroupActions, ParadesWithoutACentreStillIdleTheGroup)
{
    // A missing centre is no error here, though a missing first group is reported by the same
    // function. The group still gets a command with the script's origin.
    check({{"EntGroup_ParadeEntGroup('Five', 'Nobody', 0)", ""}});
    EXPECT_NE(five->getActiveCommand(), nullptr);
    EXPECT_EQ(OriginOf(five), Command::CO_Script);
}

TEST_F(LegacyGroupActions, StrikeGroupsLeaveOutSleepingSquadrons)
{
    // Five's one squadron is put to sleep before the call. The call must then print nothing and
    // leave the squadron outside any strike group.
    five->setAsleep(true);
    check({{"EntGroup_FormStrikeGroup('Five', 'wall')", ""}});
    EXPECT_EQ(five->getStrikeGroup(), nullptr);
}

struct ContentsCase {
    const char* call;
    const char* trace;     // "" for no line at all
    const char* group;     // the group read afterwards
    const char* contents;  // its squadrons' names in order
};

// Before each row: "A" holds Five's squadron, "B" Five's and Three's, "T" Three's.
TEST_F(LegacyGroupActions, FillsSetOperationsAndRemovalsLeaveTheirTargetsSo)
{
    // The table below stores c_str pointers into these strings and into ft, so all three must stay
    // unchanged and alive until the last row has been compared.
    const std::string f = five->getName(), t = three->getName();
    // Contents are compared in order, so this string also states that Five's squadron comes before
    // Three's.
    const std::string ft = f + "," + t;
    // FillUnion of A and B shows that a squadron is added once: A gives Five, B gives Five again
    // and then Three, and the result is Five, Three. FillUnion and FillCompare empty the target
    // first, so a missing source leaves it empty and a target that is also a source loses its
    // squadrons. FillSubstract reads before it empties, so B may be both target and first source,
    // while a target equal to the second source is refused. Type names and family members ignore
    // case; the family's own name does not.
    const std::vector<ContentsCase> cases = {
        {"EntGroup_FillUnion('T', 'A', 'B')", "", "T", ft.c_str()},
        // The target is emptied before its sources are read: the first group adds nothing.
        {"EntGroup_FillUnion('A', 'A', 'T')", "", "A", t.c_str()},
        {"EntGroup_FillUnion('T', 'A', 'Nobody')", "EntGroup_FillUnion: could not find entgroup (Nobody)", "T", ""},
        {"EntGroup_FillUnion('Nobody', 'A', 'B')", "EntGroup_FillUnion: could not find entgroup (Nobody)", "T",
         t.c_str()},
        {"EntGroup_FillCompare('T', 'B', 'A')", "", "T", f.c_str()},
        {"EntGroup_FillCompare('A', 'A', 'B')", "", "A", ""},
        {"EntGroup_FillCompare('T', 'Nobody', 'B')", "EntGroup_FillCompare: could not find entgroup (Nobody)", "T", ""},
        {"EntGroup_FillSubstract('T', 'B', 'A')", "", "T", t.c_str()},
        {"EntGroup_FillSubstract('B', 'B', 'A')", "", "B", t.c_str()},
        {"EntGroup_FillSubstract('A', 'B', 'A')", "EntGroup_FillSubstract: can't subtract (A) from (B) and assign to (A)",
         "A", f.c_str()},
        {"EntGroup_FillSubstract('T', 'A', 'A')", "", "T", ""},
        // Nothing is emptied before all three groups are found.
        {"EntGroup_FillSubstract('T', 'B', 'Nobody')", "EntGroup_FillSubstract: could not find entgroup (Nobody)", "T",
         t.c_str()},
        {"EntGroup_FillShipsByType('T', 'B', 'lANCER')", "", "T", f.c_str()},
        {"EntGroup_FillShipsByType('T', 'Nobody', 'Lancer')", "EntGroup_FillShipsByType: could not find entgroup (Nobody)",
         "T", ""},
        {"EntGroup_FillShipsByType('T', 'Empty', 'Lancer')", "", "T", ""},
        {"EntGroup_FillShipsByFamily('T', 'B', 'AttackFamily', 'PREDICATESNEVER')",
         "EntGroup_FillShipsByFamily: could not find family 'AttackFamily' member 'PREDICATESNEVER'", "T", ""},
        {"EntGroup_FillShipsByFamily('T', 'B', 'attackFamily', 'NoSuchFamily')",
         "EntGroup_FillShipsByFamily: could not find family 'attackFamily' member 'NoSuchFamily'", "T", ""},
        {"EntGroup_FillShipsByFamily('T', 'B', 'attackFamily', 'predicatesnever')", "", "T", ""},
        {"EntGroup_FillShipsByFamily('T', 'Nobody', 'attackFamily', 'PREDICATESNEVER')",
         "EntGroup_FillShipsByFamily: could not find entgroup (Nobody)", "T", ""},
        {"EntGroup_RemoveType('B', 'LANCER')", "", "B", t.c_str()},
        {"EntGroup_RemoveType('B', 'Cruiser')", "", "B", ft.c_str()},
        {"EntGroup_RemoveType('Nobody', 'Lancer')", "EntGroup_RemoveType: could not find entgroup (Nobody)", "B",
         ft.c_str()},
        {"EntGroup_EntGroupAdd('A', 'B')", "", "A", ft.c_str()},
        {"EntGroup_EntGroupAdd('A', 'Nobody')", "EntGroup_EntGroupAdd: could not find entgroup (Nobody)", "A", f.c_str()},
        {"EntGroup_Clear('B')", "", "B", ""},
        {"EntGroup_Clear('Nobody')", "EntGroup_Clear: could not find entgroup (Nobody)", "B", ft.c_str()},
        {"EntGroup_Create('A')", "", "A", f.c_str()},
        {"EntGroup_Create('Fresh')", "", "Fresh", ""},
    };
    // The three groups are made once, before the loop, because the loop uses the result of
    // getENTGroup without a null check.
    ENTGroupManager& groups = universe->getENTGroupManager();
    for (const char* name : {"A", "B", "T"})
        groups.addENTGroup(name);
    // Clearing and refilling the groups makes the rows independent, so they can be reordered or
    // added to. The group Fresh is the exception: it is not reset, and just the last row creates
    // and reads it.
    for (const ContentsCase& c : cases) {
        SCOPED_TRACE(c.call);
        for (const char* name : {"A", "B", "T"})
            groups.getENTGroup(name)->getSquadrons().clear();
        groups.getENTGroup("A")->addSquadronToENTGroup(five);
        groups.getENTGroup("B")->addSquadronToENTGroup(five);
        groups.getENTGroup("B")->addSquadronToENTGroup(three);
        groups.getENTGroup("T")->addSquadronToENTGroup(three);
        check({{c.call, c.trace}});
        // The group is looked up after the call because the call may have created it, as the last
        // row does. For an existing A, EntGroup_Create leaves the squadrons where they are.
        const ENTGroup* group = groups.getENTGroup(c.group);
        ASSERT_NE(group, nullptr);
        std::string contents;
        for (const ::Squadron* squadron : group->getSquadrons())
            contents += (contents.empty() ? "" : ",") + squadron->getName();
        EXPECT_EQ(contents, c.contents);
    }
}

TEST_F(LegacyGroupActions, FamilyFillsMatchTheMemberWithoutRegardToCase)
{
    ::Squadron* never = MakeSquadron("Never", legacy_selection_kit::kOwn, 1);
    ASSERT_NE(never, nullptr);
    ENTGroupManager& groups = universe->getENTGroupManager();
    // Mixed holds one squadron that has the attack family and one that has none. A fill that
    // copied everything, or nothing, would fail the size check.
    ENTGroup* mixed = groups.addENTGroup("Mixed");
    mixed->addSquadronToENTGroup(five);
    mixed->addSquadronToENTGroup(never);
    groups.addENTGroup("T");
    check({{"EntGroup_FillShipsByFamily('T', 'Mixed', 'attackFamily', 'PredicatesNever')", ""}});
    const ENTGroup* target = groups.getENTGroup("T");
    ASSERT_EQ(target->getSquadrons().size(), 1u) << "Five's Lancers have no attack family";
    EXPECT_EQ(target->getSquadrons()[0], never);
    // The member exists, but in another family list, so the lookup fails. T held the squadron
    // called never from the first fill and must be empty now: the target is cleared even when the
    // family is not found.
    check({{"EntGroup_FillShipsByFamily('T', 'Mixed', 'buildFamily', 'PredicatesNever')",
            "EntGroup_FillShipsByFamily: could not find family 'buildFamily' member 'PredicatesNever'"}});
    EXPECT_TRUE(target->getSquadrons().empty());
}

TEST_F(LegacyGroupActions, OwnersOfGroupsAndTheSwitchOwnerFlag)
{
    // A group answers with the owner of its first squadron, so Both gives Five's 0 and not Three's
    // 2. An empty group and a missing one both answer -1; only the trace tells them apart.
    const std::vector<std::pair<const char*, double>> owners = {
        {"r = EntGroup_OwnedBy('Three')", 2}, {"r = EntGroup_OwnedBy('Both')", 0},
        {"r = EntGroup_OwnedBy('Empty')", -1}, {"r = EntGroup_OwnedBy('Nobody')", -1}};
    for (const auto& [call, owner] : owners) {
        ASSERT_TRUE(host->run(call));
        EXPECT_EQ(host->number("r"), owner) << call;
    }
    // The loop above reads values but not diagnostics, so the missing group is called again here
    // to check its line.
    check({{"EntGroup_OwnedBy('Nobody')", "EntGroup_OwnedBy: could not find entgroup (Nobody)"},
           {"EntGroup_SetSwitchOwnerFlag('Nobody', 1)", "EntGroup_SetSwitchOwnerFlag: could not find entgroup (Nobody)"},
           {"EntGroup_SetSwitchOwnerFlag('Five', 0)", ""}});
    EXPECT_FALSE(universe->getENTGroupManager().getENTGroup("Five")->m_removeSwitchOwnerSquadron);
}

// A call that returns nothing is followed by "r = 1" in its own text. Reading 1 then proves that
// the script ran past the call and did not stop inside it.
struct StateCase {
    const char* call;  // sets r
    double result;
    const char* trace;  // "" for no line at all
};

// The table does two jobs: each row checks a trace and an answer, and some rows leave state on
// Five and Three that the expectations after the loop read. Removing or moving a row can therefore
// break a check far below it.
TEST_F(LegacyGroupActions, ShipStateWithItsRangeChecksAndMissingGroups)
{
    const float maxHealth = ShipAt(five, 0)->getMaxHealth();
    ASSERT_GT(maxHealth, 0.0f);
    // The order of checks differs by function. EntGroup_SetHealth tests the fraction first, so 1.5
    // is silent even for Nobody. EntGroup_SetHardPointHealth looks up the group first, so 2 for
    // Nobody reports the group and -0.1 for Five reports the value. Capture states and tactics are
    // tested before the lookup, with 3 refused by both. EntGroup_AvoidanceIgnore treats an empty
    // second group as missing. One unselectable squadron makes Both unselectable, which is why the
    // row expecting 1 stands before EntGroup_MakeSelectable.
    const std::vector<StateCase> cases = {
        // Fractions outside 0..1 end the call before the lookup, silently.
        {"EntGroup_SetHealth('Nobody', 1.5) r = 1", 1, ""},
        {"EntGroup_SetHealth('Five', 1.5) r = 1", 1, ""},
        {"EntGroup_TakeDamage('Five', -0.5) r = 1", 1, ""},
        {"EntGroup_SetHealth('Nobody', 0.5) r = 1", 1, "EntGroup_SetHealth: could not find entgroup (Nobody)"},
        {"EntGroup_TakeDamage('Nobody', 0.5) r = 1", 1, "EntGroup_TakeDamage: could not find entgroup (Nobody)"},
        {"EntGroup_SetHardPointHealth('Five', 'Gun', -0.1) r = 1", 1,
         "EntGroup_SetHardPointHealth: new health value (-0.100000) is wrong, should be between 0 and 1"},
        {"EntGroup_SetHardPointHealth('Nobody', 'Gun', 2) r = 1", 1,
         "EntGroup_SetHardPointHealth: could not find entgroup (Nobody)"},
        {"r = EntGroup_GetHardPointHealth('Five', 'Gun')", 0, ""},
        {"r = EntGroup_GetHardPointHealth('Nobody', 'Gun')", 0, "EntGroup_GetHardPointHealth: could not find entgroup (Nobody)"},
        {"r = EntGroup_IsSelectable('Both')", 1, ""},
        {"r = EntGroup_IsSelectable('Empty')", 0, ""},
        {"r = EntGroup_IsSelectable('Nobody')", 0, "EntGroup_IsSelectable: could not find entgroup (Nobody)"},
        {"EntGroup_MakeSelectable('Five', 0) r = EntGroup_IsSelectable('Both')", 0, ""},
        {"EntGroup_MakeSelectable('Nobody', 0) r = 1", 1, "EntGroup_MakeUnselectable: could not find entgroup (Nobody)"},
        {"r = EntGroup_InWorldBound('Empty', 1)", 1, ""},
        {"r = EntGroup_InWorldBound('Nobody', 0)", 0, "EntGroup_InWorldBound: could not find entgroup (Nobody)"},
        {"EntGroup_SetCaptureState('Nobody', 3) r = 1", 1, "EntGroup_SetCaptureState: bad capture state 3"},
        {"EntGroup_SetCaptureState('Five', -1) r = 1", 1, "EntGroup_SetCaptureState: bad capture state -1"},
        {"EntGroup_SetCaptureState('Nobody', 2) r = 1", 1, "EntGroup_SetCaptureState: could not find entgroup (Nobody)"},
        {"EntGroup_SetTactics('Nobody', 3) r = 1", 1, "EntGroup_SetTactics: illegal tactics value (3)"},
        {"EntGroup_SetTactics('Five', PassiveTactics) r = 1", 1, ""},
        {"EntGroup_SetTactics('Nobody', 1) r = 1", 1, "EntGroup_SetTactics: could not find entgroup (Nobody)"},
        {"EntGroup_AbilityActivate('Five', 30, 1) r = 1", 1, "EntGroup_AbilityActivate: bad ability 30"},
        {"EntGroup_AbilityActivate('Five', -1, 1) r = 1", 1, "EntGroup_AbilityActivate: bad ability -1"},
        {"EntGroup_AbilityActivate('Five', 1, 0) r = 1", 1, ""},
        {"EntGroup_AbilityActivate('Nobody', 1, 0) r = 1", 1, "EntGroup_AbilityActivate: could not find entgroup (Nobody)"},
        {"EntGroup_SetInvulnerability('Three', 1) r = 1", 1, ""},
        {"EntGroup_SetInvulnerability('Nobody', 1) r = 1", 1, "EntGroup_SetInvulnerability: could not find entgroup (Nobody)"},
        {"EntGroup_SetInvulnerabilityOfHardPoint('Nobody', 'Gun', 1) r = 1", 1,
         "EntGroup_SetInvulnerabilityOfHardPoint: could not find entgroup (Nobody)"},
        {"EntGroup_AvoidanceIgnore('Five', 'Empty') r = 1", 1, "EntGroup_AvoidanceIgnore: could not find entgroup (Empty)"},
        {"EntGroup_AvoidanceIgnore('Five', 'Three') r = 1", 1, ""},
        {"EntGroup_ResetAvoidanceIgnore('Nobody') r = 1", 1, "EntGroup_ResetAvoidanceIgnore: could not find entgroup (Nobody)"},
        {"EntGroup_AllowPassiveActionsAlways('Three', 1) r = 1", 1, ""},
        {"EntGroup_AllowPassiveActionsAlways('Nobody', 1) r = 1", 1,
         "EntGroup_AllowPassiveActionsAlways: could not find entgroup (Nobody)"},
        {"EntGroup_SetAutoLaunch('Nobody', ShipHoldLaunch) r = 1", 1, "EntGroup_SetAutoLaunch: could not find entgroup (Nobody)"},
        {"EntGroup_ChangePower('Nobody', 'Gun', 0) r = 1", 1, "EntGroup_ChangePower: could not find entgroup (Nobody)"},
        {"EntGroup_SetHidden('Nobody', 1) r = 1", 1, "EntGroup_SetHidden: could not find entgroup (Nobody)"},
        {"EntGroup_SetCaptureAlwaysDisables('Nobody', 1) r = 1", 1,
         "EntGroup_SetCaptureAlwaysDisables: could not find entgroup (Nobody)"},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.call);
        // Clearing r in the same text keeps a call that sets nothing from passing on the previous
        // row's value. The joined string is a temporary that lives until the end of this
        // statement, long enough for check; storing its c_str in a variable first would leave a
        // dangling pointer.
        check({{(std::string("r = nil ") + c.call).c_str(), c.trace}});
        EXPECT_EQ(host->number("r"), c.result);
    }
    EXPECT_EQ(ShipAt(five, 0)->getCurrentHealth(), ShipAt(five, 0)->getMaxHealth()) << "no fraction out of range was applied";
    // This is the value of the constant PassiveTactics, which one row passed by name.
    EXPECT_EQ(five->getTactics(), 2);
    EXPECT_FALSE(ShipAt(five, 4)->getAbilityActive(1));
    // Ships of both groups are read so that a flag set on everybody would show: the row named
    // Three, so Five must stay vulnerable.
    EXPECT_TRUE(ShipAt(three, 2)->isInvincible());
    EXPECT_FALSE(ShipAt(five, 0)->isInvincible());
    // The setting lives on the squadron of the first group and points at the squadron of the
    // second, so it is read from Five and compared with Three.
    EXPECT_EQ(five->m_squadNotToAvoid, three);
    EXPECT_TRUE(three->m_allowPassiveActionsEvenIfTurnedOff);
    // The reset names Both although just Five ignores somebody, so a squadron with nothing to
    // reset must be harmless. The valid health fraction comes this late because the checks above
    // need Five at full health.
    check({{"EntGroup_ResetAvoidanceIgnore('Both')", ""}, {"EntGroup_SetHealth('Five', 0.25)", ""}});
    EXPECT_EQ(five->m_squadNotToAvoid, nullptr);
    EXPECT_LT(ShipAt(five, 0)->getCurrentHealth(), maxHealth);
}

TEST_F(LegacyGroupActions, NewSquadronsAtAVolumeOrInAHold)
{
    ENTGroup* group = universe->getENTGroupManager().getENTGroup("Five");
    // Every row gets one argument wrong and keeps the others good, so each line can have just one
    // cause. The size check below then shows that no refused call left a squadron behind.
    check({
        {"EntGroup_SpawnNewShipInEntGroup(0, 'Lancer', 'fresh', 'Nobody', 'Mark')",
         "EntGroup_SpawnNewShipInEntGroup: could not find entgroup (Nobody)"},
        {"EntGroup_SpawnNewShipInEntGroup(0, 'Lancer', 'fresh', 'Five', 'Nowhere')",
         "EntGroup_SpawnNewShipInEntGroup: could not find volume (Nowhere)"},
        {"EntGroup_SpawnNewShipInEntGroup(3, 'Lancer', 'fresh', 'Five', 'Mark')",
         "EntGroup_SpawnNewShipInEntGroup: bad player index 3"},
        {"EntGroup_SpawnNewShipInEntGroup(-1, 'Lancer', 'fresh', 'Five', 'Mark')",
         "EntGroup_SpawnNewShipInEntGroup: bad player index -1"},
    });
    ASSERT_EQ(group->getSquadrons().size(), 1u);
    check({{"EntGroup_SpawnNewShipInEntGroup(2, 'Lancer', 'fresh', 'Five', 'Mark')", ""}});
    ASSERT_EQ(group->getSquadrons().size(), 2u);
    // New squadrons are appended, so the one just made stands at index 1, behind Five's original.
    const ::Squadron* fresh = group->getSquadrons()[1];
    EXPECT_EQ(fresh->getName(), "fresh");
    ASSERT_EQ(fresh->count(), 5u) << "the type's own squadron size";
    EXPECT_EQ(fresh->getPlayerOwner(), universe->getPlayer(2));
    EXPECT_FALSE(fresh->isAsleep());
    // The squadron's own position is that of a formation, not of a single ship placed on the
    // point, so the check allows 200 units round Mark and asks for no exact match.
    EXPECT_LT((fresh->getPositionDtrm() - vector3(900.0f, 0.0f, 0.0f)).length(), 200.0f);
    // Neither group can supply a hold, one because its ships have none and the other because it
    // does not exist. The calls return nil, and assigning nil to a Lua global removes it, which is
    // what DoesExist sees.
    check({{"r = EntGroup_CreateShip('Five', 'Lancer')", "EntGroup_CreateShip: could not create a ship in entgroup (Five)"},
           {"r = EntGroup_CreateShip('Nobody', 'Lancer')", "EntGroup_CreateShip: could not find entgroup (Nobody)"}});
    EXPECT_FALSE(host->lua().DoesExist("r")) << "nil without a hold";
}

TEST_F(LegacyGroupActions, OwnerSwitchesMoveEverySquadronOfTheGroup)
{
    // The bad indices are tried on a real group, so a switch that went ahead anyway would show in
    // the owner read below. An empty group is accepted and does nothing.
    check({{"EntGroup_SwitchOwner('Both', 3)", "EntGroup_SwitchOwner: bad player index 3"},
           {"EntGroup_SwitchOwner('Both', -1)", "EntGroup_SwitchOwner: bad player index -1"},
           {"EntGroup_SwitchOwner('Nobody', 1)", "EntGroupSwitchOwner: could not find entgroup (Nobody)"},
           {"EntGroup_SwitchOwner('Empty', 1)", ""}});
    EXPECT_EQ(five->getPlayerOwner(), universe->getPlayer(0));
    check({{"EntGroup_SwitchOwner('Both', 1)", ""}});
    EXPECT_EQ(five->getPlayerOwner(), universe->getPlayer(1));
    EXPECT_EQ(three->getPlayerOwner(), universe->getPlayer(1));
    // Clearing the flag first keeps the squadron listed in its group after the change of owner,
    // which the last line checks with a size of 1. Both statements run in one script text, in this
    // order.
    check({{"EntGroup_SetSwitchOwnerFlag('Five', 0) EntGroup_SwitchOwner('Five', 2)", ""}});
    EXPECT_EQ(five->getPlayerOwner(), universe->getPlayer(2));
    EXPECT_EQ(universe->getENTGroupManager().getENTGroup("Five")->getSquadrons().size(), 1u);
}

// What the view's hooks were asked, for the looks and selection functions.
struct ViewCalls {
    std::vector<std::string> lines;
};
// The recorder is a global because the hook lambdas capture nothing. It outlives the test, so it
// has to be cleared before use.
ViewCalls g_view;

TEST_F(LegacyGroupActions, LooksAndSelectionGoThroughTheViewsHooks)
{
    // Without a view nothing is asked and nothing fails.
    check({{"EntGroup_SelectEntGroup('Both') EntGroup_DeSelectAll() EntGroup_ManualEngineGlow('Five', 2)", ""}});
    // Cleared after the calls made without a view and before the hooks go in, so the comparison
    // below covers the hooked calls alone.
    g_view.lines.clear();
    SagaHooks::Table table;
    // The count of ships is recorded, not of squadrons: selecting Both gives 8, five Lancers and
    // three Pilots.
    table.selectShips = [](const Selection& ships) { g_view.lines.push_back("select " + std::to_string(ships.count())); };
    table.deselectAll = [] { g_view.lines.push_back("deselect"); };
    table.fillBattleScar = [](const char* group, const char* scar, unsigned long count) {
        g_view.lines.push_back(std::string("scar ") + group + " " + scar + " " + std::to_string(count));
        return true;
    };
    table.engineGlow = [](Ship& ship, bool manual, float strength) {
        // std::to_string writes six decimals, and the first four characters keep two of them: 1.0
        // becomes "1.000000" and then "1.00".
        g_view.lines.push_back(std::string(manual ? "manual " : "auto ") + std::to_string(strength).substr(0, 4) + " " +
                               ship.getStatic()->name);
    };
    SagaHooks::install(table);
    // Rows with a missing group must reach no hook, so they add a trace but nothing to the
    // recorder. EntGroup_FillBattleScar has no count argument and passes 100, while the debug form
    // passes the number it was given. The restricted hardpoint row reports under the name
    // EntGroup_SetDisplayedRestrictedModuleSlot.
    check({
        {"EntGroup_SelectEntGroup('Both')", ""},
        {"EntGroup_SelectEntGroup('Empty')", ""},
        {"EntGroup_SelectEntGroup('Nobody')", "EntGroup_SelectEntGroup: could not find entgroup (Nobody)"},
        {"EntGroup_DeSelectAll()", ""},
        {"EntGroup_FillBattleScar('Three', 'burn')", ""},
        {"EntGroup_FillBattleScar_Debug('Three', 'dent', 7)", ""},
        {"EntGroup_FillBattleScar_Debug('Nobody', 'dent', 7)", "EntGroup_FillBattleScar: could not find entgroup (Nobody)"},
        {"EntGroup_ManualEngineGlow('Three', 2)", ""},
        {"EntGroup_ManualEngineGlow('Three', -1)", ""},
        {"EntGroup_AutoEngineGlow('Three')", ""},
        {"EntGroup_AutoEngineGlow('Nobody')", "EntGroup_AutoEngineGlow: could not find entgroup (Nobody)"},
        {"EntGroup_SetDisplayedRestrictedHardpoint('Nobody', 2)",
         "EntGroup_SetDisplayedRestrictedModuleSlot: could not find entgroup (Nobody)"},
        {"EntGroup_SetDisplayedRestrictedHardpoint('Five', 2)", ""},
    });
    // The hooks come out before the results are compared, so a failed comparison cannot leave them
    // installed for the next test.
    SagaHooks::uninstall();
    // The expected lines follow the order of the rows. An empty selection still calls the hook,
    // with 0.
    std::vector<std::string> expected = {"select 8", "select 0", "deselect", "scar Three burn 100", "scar Three dent 7"};
    // Engine glow is asked ship by ship, so each call gives three lines for Three's Pilots. The
    // strengths show the limits: 2 arrives as 1.00 and -1 as 0.00.
    for (const char* line : {"manual 1.00 PILOT", "manual 0.00 PILOT", "auto 0.00 PILOT"})
        for (int i = 0; i < 3; ++i)
            expected.push_back(line);
    EXPECT_EQ(g_view.lines, expected);
    // The number of restricted hardpoints is kept on the ship and does not pass through a hook, so
    // it is read from a ship of Five directly.
    EXPECT_EQ(ShipAt(five, 3)->getNbRestrictedHardpoints(), 2);
}

TEST_F(LegacyGroupActions, BuildSpeedAnswersTheLastOldMultiplierAndDeploymentNeedsAFixedMover)
{
    // The answer is the multiplier a ship had before the call, so the rows depend on their order:
    // Five answers 1 and takes 2, then answers 2 and takes 0.5. With no ship to ask, for an empty
    // or a missing group, the answer is -1.
    const std::vector<StateCase> cases = {
        {"r = EntGroup_SetBuildSpeedMultiplier('Empty', 2)", -1, ""},
        {"r = EntGroup_SetBuildSpeedMultiplier('Nobody', 2)", -1, "EntGroup_SetBuildSpeedMultiplier: could not find entgroup (Nobody)"},
        {"r = EntGroup_SetBuildSpeedMultiplier('Five', 2)", 1, ""},
        {"r = EntGroup_SetBuildSpeedMultiplier('Five', 0.5)", 2, ""},
        {"EntGroup_SetAsDeployed('Nobody') r = 1", 1, "EntGroup_SetAsDeployed: could not find entgroup (Nobody)"},
        {"EntGroup_SetAsDeployed('Both') r = 1", 1, ""},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.call);
        check({{(std::string("r = nil ") + c.call).c_str(), c.trace}});
        EXPECT_EQ(host->number("r"), c.result);
    }
    // Halves are exact in binary, so plain equality works here. The last ship is read to show that
    // the whole squadron was changed.
    EXPECT_EQ(ShipAt(five, 4)->getBuildSpeedMultiplier(), 0.5f);
    EXPECT_TRUE(ShipAt(five, 0)->getAbilityActive(AB_Move)) << "a Lancer's move record does not keep it in place";
}

TEST_F(LegacyGroupActions, WrongArgumentCountsAndTypesAreRefusedAndTheScriptGoesOn)
{
    SagaKit::Diagnostics diagnostics;
    // Kept so that the refused calls can be shown to have had no partial effect on the squadron
    // they name.
    const Command* before = five->getActiveCommand();
    // The three refusals are a missing argument, a string where a number belongs, and no arguments
    // at all. Each makes run answer false.
    EXPECT_FALSE(host->run("EntGroup_Move(0, 'Five')"));
    EXPECT_FALSE(host->run("EntGroup_Stop('zero', 'Five')"));
    EXPECT_FALSE(host->run("EntGroup_MakeUntargeted()"));
    EXPECT_EQ(five->getActiveCommand(), before);
    // An error in one piece of script must not spoil the Lua state, so a new global is set and
    // read back through the same host.
    EXPECT_TRUE(host->run("after = 1"));
    EXPECT_EQ(host->number("after"), 1);
    // A long name is looked up and reported whole.
    diagnostics.clear();
    // At 600 characters, a copy through a short buffer would lose the end of the name.
    const std::string longName(600, 'n');
    ASSERT_TRUE(host->run(("EntGroup_Despawn('" + longName + "')").c_str()));
    // The lines are picked by their beginning only. A report with the name cut short would still
    // be found, and would then fail the search for the full name with its closing bracket.
    std::vector<std::string> reports;
    for (const std::string& line : diagnostics.lines())
        if (line.find("EntGroup_Despawn: could not find entgroup (nnnn") != std::string::npos)
            reports.push_back(line);
    ASSERT_EQ(reports.size(), 1u) << ::testing::PrintToString(diagnostics.lines());
    EXPECT_NE(reports[0].find("(" + longName + ")"), std::string::npos);
}

// Subsystems, build options, the area damage, the persistent fleet, animation states and team
// colours: their missing and empty groups, and what they leave behind.
TEST_F(LegacyGroupActions, SubsystemsBuildOptionsAndAreaDamage)
{
    // A group of ships without build queues, or without animations, is accepted in silence; just a
    // missing group is reported. EntGroup_CreateSubSystem is the one function here with an answer
    // of its own, and 0 means nothing was built.
    const std::vector<StateCase> cases = {
        {"r = EntGroup_CreateSubSystem('Nobody', 'Gun')", 0, "EntGroup_CreateSubSystem: could not find entgroup (Nobody)"},
        {"EntGroup_RestrictBuildOption('Nobody', 'Gun') r = 1", 1,
         "EntGroup_RestrictBuildOption: could not find entgroup (Nobody)"},
        {"EntGroup_UnRestrictBuildOption('Nobody', 'Gun') r = 1", 1,
         "EntGroup_UnRestrictBuildOption: could not find entgroup (Nobody)"},
        // Ships without build queues: nothing to restrict, nothing said.
        {"EntGroup_RestrictBuildOption('Both', 'Gun') EntGroup_UnRestrictBuildOption('Empty', 'Gun') r = 1", 1, ""},
        {"EntGroup_DoDamageProximityEntGroup('Nobody', 0, 1, 1) r = 1", 1,
         "EntGroup_DoDamageProximityEntGroup: could not find entgroup (Nobody)"},
        {"EntGroup_DoDamageProximityEntGroup('Empty', 0, 1, 1e6) r = 1", 1, ""},
        {"EntGroup_SetMadState('Nobody', 'Launched') r = 1", 1, "EntGroup_SetMadState: could not find entgroup (Nobody)"},
        // The kit's types have no animations: their ships are passed over.
        {"EntGroup_SetMadState('Both', 'Launched') r = 1", 1, ""},
        {"EntGroup_SetTeamColours('Nobody', {1, 0, 0}, {0, 1, 0}, 'badge') r = 1", 1,
         "EntGroup_SetTeamColours: could not find entgroup (Nobody)"},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.call);
        check({{(std::string("r = nil ") + c.call).c_str(), c.trace}});
        EXPECT_EQ(host->number("r"), c.result);
    }
    // Nothing built says so twice, also for an empty group.
    for (const char* group : {"Empty", "Five"}) {
        SCOPED_TRACE(group);
        // The fixture's check accepts one line at most, and this call prints two, so the same
        // filtering is repeated here with both lines compared in order.
        SagaKit::Diagnostics diagnostics;
        ASSERT_TRUE(host->run((std::string("r = EntGroup_CreateSubSystem('") + group + "', 'NoSuchPart')").c_str()));
        std::vector<std::string> library;
        for (const std::string& line : diagnostics.lines())
            if (line.find("EntGroup") != std::string::npos)
                library.push_back(line.substr(line.find("EntGroup")));
        EXPECT_EQ(library, (std::vector<std::string>{
                               "EntGroup_CreateSubSystem: could not create Subsystem (NoSuchPart)",
                               "EntGroup_CreateSubSystem: either Ship doesn't have slots, slots are full, or trying "
                               "to build a Race Specific subsystem"}));
        EXPECT_EQ(host->number("r"), 0);
    }

    // Around each of Five's ships every ship of player 2 within reach is hit once: five blows each.
    // The owner's own ships hit each other (four blows), never themselves.
    const float pilot = ShipAt(three, 0)->getCurrentHealth();
    // Both healths are read before any damage, since the amounts expected below are measured from
    // them.
    const float lancer = ShipAt(five, 0)->getCurrentHealth();
    // The arguments are the group, the player to be hit, the damage of one blow and the reach.
    // Each Pilot takes 3 from each of the five Lancers, 15 in all, and the Lancers, who belong to
    // another player, lose nothing.
    check({{"EntGroup_DoDamageProximityEntGroup('Five', 2, 3, 1e6)", ""}});
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(ShipAt(three, i)->getCurrentHealth(), pilot - 15.0f) << i;
    EXPECT_FLOAT_EQ(ShipAt(five, 0)->getCurrentHealth(), lancer);
    // Now the group is aimed at its own owner. Each Lancer takes 2 from each of the other four, 8
    // in all; if a ship also struck itself the loss would be 10.
    check({{"EntGroup_DoDamageProximityEntGroup('Five', 0, 2, 1e6)", ""}});
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(ShipAt(five, i)->getCurrentHealth(), lancer - 8.0f) << i;
    // A reach of nothing touches only ships whose bounds hold the centre.
    check({{"EntGroup_DoDamageProximityEntGroup('Three', 0, 1000, 0)", ""}});
    EXPECT_FLOAT_EQ(ShipAt(five, 0)->getCurrentHealth(), lancer - 8.0f);
}

// The campaign's own through the session: none in these games, so nothing happens.
std::vector<uint32_t> g_fleets;

TEST_F(LegacyGroupActions, ThePersistentFleetIsTheCampaignsAndAnchoredOnTheType)
{
    check({{"EntGroup_LoadPersistantData('Lancer')", ""}});
    g_fleets.clear();
    // This is a reference into the session, so assigning to it changes the hook for the whole
    // program and the old value has to be put back by hand.
    auto& hook = SimHooks::session().loadPersistantFleet;
    const auto saved = hook;
    hook = [](uint32_t anchor) { g_fleets.push_back(anchor); };
    check({{"EntGroup_LoadPersistantData('Lancer')", ""}});
    // This runs even if the call before it fails, because the ASSERT inside check returns from
    // check alone and not from this test.
    hook = saved;
    // The script gives a type's name, but the hook receives the numeric id of that type. The list
    // of one also shows that the hook was called once, and not by the call made before it was
    // replaced.
    EXPECT_EQ(g_fleets, std::vector<uint32_t>{Qv2Identify::GetEntStaticId("Lancer")});
}

// What the registry was asked for, and the handles it gave.
std::vector<std::string> g_colours;

TEST_F(LegacyGroupActions, TeamColoursAddAnEntryOnEveryCall)
{
    // Without a registry no handle changes.
    const uint32_t before = ShipAt(five, 0)->getTeamColourHandle();
    // With no hook there is nobody to hand out a handle, so the ships must keep the one they had.
    check({{"EntGroup_SetTeamColours('Five', {1, 0, 0}, {0, 1, 0}, 'badge')", ""}});
    EXPECT_EQ(ShipAt(five, 0)->getTeamColourHandle(), before);
    g_colours.clear();
    TeamColourHooks::Table table;
    // One component of each colour is logged, base x and stripe y. Both are 1 for the first two
    // calls, so swapping the two colours would log 0.0 0.0 instead.
    table.add = [](const vector3& base, const vector3& stripe, const char* badge) {
        g_colours.push_back(std::to_string(base.x).substr(0, 3) + " " + std::to_string(stripe.y).substr(0, 3) + " " +
                            badge);
        // The entry is logged before the handle is worked out, so the first call gives 1 + 6 = 7,
        // the second 8 and the third 9.
        return static_cast<uint32_t>(g_colours.size() + 6);
    };
    TeamColourHooks::install(table);
    // The same colours twice still make two entries, and an empty group makes one too, because the
    // registry is asked before the ships are gone through. The ships of Both end with 8, since 9
    // went to a group with no ships.
    check({{"EntGroup_SetTeamColours('Both', {1, 0, 0}, {0, 1, 0}, 'badge')", ""},
           {"EntGroup_SetTeamColours('Both', {1, 0, 0}, {0, 1, 0}, 'badge')", ""},
           {"EntGroup_SetTeamColours('Empty', {0, 0, 0}, {0, 0, 0}, 'none')", ""}});
    TeamColourHooks::uninstall();
    EXPECT_EQ(g_colours, (std::vector<std::string>{"1.0 1.0 badge", "1.0 1.0 badge", "0.0 0.0 none"}));
    for (const ::Squadron* squadron : {five, three})
        for (uint32_t i = 0; i < squadron->count(); ++i)
            EXPECT_EQ(ShipAt(squadron, i)->getTeamColourHandle(), 8u) << "the second entry's handle";
}

// In the program the view's hooks reach the registry, the interface and the ships' looks: a ship
// without trails or a visual, and a game without an interface, are passed over.
TEST_F(LegacyGroupActions, TheProgramsViewHooksReachTheRegistryAndSkipWhatIsMissing)
{
    // The registry is started before the hooks are installed and shut down after they are removed,
    // so no hook can run without it.
    ASSERT_TRUE(TeamColourRegistry::Startup());
    SagaViewHooks::install();
    TeamColourRegistry* registry = TeamColourRegistry::Instance();
    // The registry may start with entries of its own, so the counts below are relative to this
    // number and not to zero.
    const uint32_t entries = registry->count();
    check({{"EntGroup_SetTeamColours('Three', {1, 0, 0}, {0, 1, 0}, '')", ""},
           {"EntGroup_SetTeamColours('Three', {1, 0, 0}, {0, 1, 0}, '')", ""},
           {"EntGroup_ManualEngineGlow('Both', 0.5) EntGroup_AutoEngineGlow('Both')", ""},
           {"EntGroup_FillBattleScar('Both', 'burn') EntGroup_SelectEntGroup('Both') EntGroup_DeSelectAll()", ""}});
    EXPECT_EQ(registry->count(), entries + 2) << "two entries for the same colours";
    // Handles count from zero. If the registry began with 1 entry, the first call would give
    // handle 1 and the second 2, which is entries + 1.
    EXPECT_EQ(ShipAt(three, 2)->getTeamColourHandle(), entries + 1);
    // This confirms that the engine glow calls really met a ship without trails, which is the case
    // they have to pass over.
    EXPECT_EQ(ShipAt(five, 0)->getEngineTrails(), nullptr);
    SagaViewHooks::uninstall();
    TeamColourRegistry::Shutdown();
    EXPECT_EQ(TeamColourHooks::get().add, nullptr) << "the view's end takes the colour hook away";
}


// A squadron sent off the map by a jump, or by a de-spawn, as the universe's hyperspace manager
// holds it there.
HyperSpaceCommand* SendOffMap(::Squadron* squadron)
{
    // The jump is made active before the manager is told to hold the squadron, so that the
    // squadron already has the command it will come out with. It has no destination yet; the exit
    // calls fill that in.
    auto* jump = new HyperSpaceCommand(squadron, Command::CO_Script, true);
    squadron->setActiveCommand(jump);
    universe->getHyperspaceManager().hyperspaceOffMap(*squadron);
    // The caller gets a pointer to look into, not to delete: it can be read only while the
    // squadron keeps this command.
    return jump;
}

DeSpawnCommand* DespawnOffMap(::Squadron* squadron)
{
    auto* away = new DeSpawnCommand(squadron, Command::CO_Script);
    // The state is set by hand because the command is not run through its steps here. A successful
    // spawn moves it on to 2, which the arrival test checks.
    away->m_State = 1;
    squadron->setActiveCommand(away);
    universe->getHyperspaceManager().hyperspaceOffMap(*squadron);
    return away;
}

testing::AssertionResult Near(const vector3& a, const vector3& b, float within)
{
    // The limit itself counts as near, so a distance of 0 demands an exact match; one caller uses
    // that. On failure both points are printed, which a bare EXPECT_TRUE on a bool would not do.
    if ((a - b).length() <= within)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not within " << within
                                       << " of (" << b.x << ", " << b.y << ", " << b.z << ")";
}

TEST_F(LegacyGroupActions, ArrivalsFromHyperspaceComeOutFacingTheWayTheyCame)
{
    // Several rows name Three while it is on the map. Keeping the pointer lets the test show that
    // none of them gave it a new command.
    const Command* held = three->getActiveCommand();
    // The first row has both names missing and reports just the group, so the group is looked up
    // before the volume. For a squadron that is not in hyperspace the exit calls name the squadron
    // and the group, while EntGroup_Spawn leaves it alone without a word.
    check({
        {"EntGroup_ExitHyperSpace('Nobody', 'Nowhere')", "EntGroup_ExitHyperSpace: could not find entgroup (Nobody)"},
        {"EntGroup_ExitHyperSpace('Five', 'Nowhere')", "EntGroup_ExitHyperSpace: could not find volume (Nowhere)"},
        {"EntGroup_ExitHyperSpaceEntGroup('Nobody', 'Three', 10)",
         "EntGroup_ExitHyperSpaceEntGroup: could not find entgroup (Nobody)"},
        {"EntGroup_ExitHyperSpaceEntGroup('Five', 'Nobody', 10)",
         "EntGroup_ExitHyperSpaceEntGroup: could not find entgroup (Nobody)"},
        {"EntGroup_Spawn('Nobody', 'Mark')", "EntGroup_Spawn: could not find entgroup (Nobody)"},
        {"EntGroup_Spawn('Five', 'Nowhere')", "EntGroup_Spawn: could not find volume (Nowhere)"},
        {"EntGroup_ExitHyperSpace('Empty', 'Mark')", ""},
        // Not in hyperspace: named, and left alone; the spawn names nothing.
        {"EntGroup_ExitHyperSpace('Three', 'Mark')",
         "EntGroup_ExitHyperSpace: Trying to bring squad \"wing1\" in Ent Group \"Three\" out of hyperspace but it's "
         "not in hyperspace"},
        {"EntGroup_ExitHyperSpaceEntGroup('Three', 'Five', 10)",
         "EntGroup_ExitHyperSpaceEntGroup: Trying to bring squad \"wing1\" in Ent Group \"Three\" out of hyperspace "
         "but it's not in hyperspace"},
        {"EntGroup_Spawn('Three', 'Mark')", ""},
    });
    EXPECT_EQ(three->getActiveCommand(), held) << "a squadron on the map is not moved";

    // At one place with its target: out at the distance along (0, 0, 1), facing that way.
    HyperSpaceCommand* jump = SendOffMap(five);
    ASSERT_TRUE(five->isInHyperspace());
    // Read before the call, because the expected destination is measured from where the squadron
    // is held now.
    const vector3 from = five->getPositionDtrm();
    // The group is its own target, so the line between the two has no length and gives no heading.
    // The call falls back on (0, 0, 1): from z 0, the distance of 500 puts the exit point at z
    // 500.
    check({{"EntGroup_ExitHyperSpaceEntGroup('Five', 'Five', 500)", ""}});
    // Its station: on the heading from the point, as far ahead as its formation's depth.
    const vector3 ahead = jump->m_destination - (from + vector3(0.0f, 0.0f, 500.0f));
    // The formation adds some depth along the heading and nothing sideways, so x and y must match
    // closely while z may lie up to 300 further on.
    EXPECT_TRUE(Near(vector3(ahead.x, ahead.y, 0.0f), vector3::zero, 1e-3f));
    EXPECT_GE(ahead.z, 0.0f);
    EXPECT_LE(ahead.z, 300.0f);
    EXPECT_TRUE(jump->m_useForwardUp);
    EXPECT_TRUE(Near(jump->m_forward, vector3(0.0f, 0.0f, 1.0f), 1e-5f));
    EXPECT_TRUE(Near(jump->m_up, vector3(0.0f, 1.0f, 0.0f), 1e-5f));
    // An exit by jump shows the hyperspace effects. The spawn further down must come out with them
    // switched off.
    EXPECT_TRUE(jump->m_bUseEffects);
    EXPECT_EQ(jump->m_State, 4) << "the manager let it out";
    EXPECT_FALSE(five->isInHyperspace());

    // A de-spawned squadron spawns at the volume without the effects, level towards it.
    DeSpawnCommand* away = DespawnOffMap(three);
    // The way from Three to Mark with the height left out, so the expected heading neither climbs
    // nor dives. It too is worked out before the call moves the squadron.
    const vector3 level(900.0f - three->getPositionDtrm().x, 0.0f, -three->getPositionDtrm().z);
    check({{"EntGroup_Spawn('Three', 'Mark')", ""}});
    // What remains after taking Mark away is the formation's depth again, this time along x.
    const vector3 past = away->m_destination - vector3(900.0f, 0.0f, 0.0f);
    EXPECT_TRUE(Near(vector3(0.0f, past.y, past.z), vector3::zero, 1e-3f));
    EXPECT_GE(past.x, 0.0f);
    EXPECT_LE(past.x, 300.0f);
    EXPECT_FALSE(away->m_useHyperspaceEffects);
    EXPECT_TRUE(away->m_repositionForCollision);
    // Multiplying by one over the length gives a heading of length 1, the form in which the
    // command holds it.
    EXPECT_TRUE(Near(away->m_forward, level * (1.0f / level.length()), 1e-5f));
    EXPECT_EQ(away->m_State, 2);
}

TEST_F(LegacyGroupActions, StrikeGroupMembersKeepTheirOffsetsAndAJumpWithAPlaceStaysOnIt)
{
    // A catalogue of one strike-group formation for the pair to fly in.
    StrikeGroupFormationManager::release();
    // The list names the formation, and the file with the same name describes it. Both have to be
    // written before the call that asks for Pair, since the old catalogue has just been released.
    m_definitions.file("scripts/Strike Groups/StrikeGroups.lua", "Groups = { { name = \"Pair\" } }\n");
    // One lead with one child gives two places, one for each squadron in Both.
    m_definitions.file("scripts/Strike Groups/Pair.lua", "strikegroup = { Name = 'lead', Children = { { Name = 'wing' } } }\n");
    check({{"EntGroup_FormStrikeGroup('Both', 'Pair')", ""}});
    ASSERT_NE(five->getStrikeGroup(), nullptr);
    ASSERT_EQ(three->getStrikeGroup(), five->getStrikeGroup());
    HyperSpaceCommand* first = SendOffMap(five);
    HyperSpaceCommand* second = SendOffMap(three);
    // Taken after both squadrons have been sent off the map and before they return, because the
    // offsets are measured from this point.
    const vector3 average = universe->getENTGroupManager().getENTGroup("Both")->getPosition();
    const vector3 mark(900.0f, 0.0f, 0.0f);
    // Members keep their places relative to each other. If the group's position were x 200 with
    // Five at x 100, Five would come out at 900 - 100 = 800.
    const vector3 expectedFirst = mark + (five->getPositionDtrm() - average);
    const vector3 expectedSecond = mark + (three->getPositionDtrm() - average);
    check({{"EntGroup_ExitHyperSpace('Both', 'Mark')", ""}});
    EXPECT_TRUE(Near(first->m_destination, expectedFirst, 1e-3f));
    EXPECT_TRUE(Near(second->m_destination, expectedSecond, 1e-3f));
    EXPECT_FALSE(first->m_useForwardUp) << "members keep the heading they had";

    // A jump that has a place of its own is not brought back elsewhere.
    const vector3 own(0.0f, 0.0f, -700.0f);
    // This constructor takes a place and a heading, unlike the one used by SendOffMap. The exit
    // call must respect them: it prints nothing, leaves the place exactly as it was and keeps the
    // squadron in hyperspace.
    auto* placed = new HyperSpaceCommand(five, own, vector3(1.0f, 0.0f, 0.0f), vector3(0.0f, 1.0f, 0.0f), Command::CO_Script);
    five->setActiveCommand(placed);
    universe->getHyperspaceManager().hyperspaceOffMap(*five);
    check({{"EntGroup_ExitHyperSpace('Five', 'Mark')", ""}});
    EXPECT_TRUE(Near(placed->m_destination, own, 0.0f));
    EXPECT_TRUE(five->isInHyperspace());
}

TEST_F(LegacyGroupActions, FireWatchesAreAddedLastOnceAndTheQueryReadsThem)
{
    // An unrelated watch is put in first, so the list can show that the new one goes to the end
    // and that the old one survives the query.
    universe->addWeaponFireEvent(new WeaponFireEvent(EntID(), EntID(), "Older"));
    // A watch is kept for the first ship of each group, so Both and Five mean the same shooter.
    // The last row therefore finds the watch made by the row before it, answers 1 and adds
    // nothing.
    const std::vector<StateCase> cases = {
        {"r = EntGroup_SetFiredAtEntGroup('Nobody', 'Three', 'Gun')", 0,
         "EntGroup_SetFiredAtEntGroup: could not find entgroup (Nobody)"},
        {"r = EntGroup_SetFiredAtEntGroup('Five', 'Nobody', 'Gun')", 0,
         "EntGroup_SetFiredAtEntGroup: could not find entgroup (Nobody)"},
        {"r = EntGroup_SetFiredAtEntGroup('Empty', 'Three', 'Gun')", 0, ""},
        {"r = EntGroup_SetFiredAtEntGroup('Five', 'Empty', 'Gun')", 0, ""},
        {"r = EntGroup_SetFiredAtEntGroup('Both', 'Three', 'Gun')", 1, ""},
        // The same shooter, target and weapon: the watch that is there answers.
        {"r = EntGroup_SetFiredAtEntGroup('Five', 'Three', 'Gun')", 1, ""},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.call);
        check({{(std::string("r = nil ") + c.call).c_str(), c.trace}});
        EXPECT_EQ(host->number("r"), c.result);
    }
    // A reference, not a copy, so the size read at the end of the test shows the list after the
    // query has changed it.
    const std::list<WeaponFireEvent*>& watches = universe->getWeaponFireEvents();
    // One older watch and one new one: five successful or refused calls after the first must not
    // have added more.
    ASSERT_EQ(watches.size(), 2u);
    EXPECT_EQ(watches.front()->m_weaponName, "Older");
    WeaponFireEvent* watch = watches.back();
    EXPECT_EQ(watch->m_entFiring.getID(), ShipAt(five, 0)->getEntID().getID());
    EXPECT_EQ(watch->m_entBeingShot.getID(), ShipAt(three, 0)->getEntID().getID());
    EXPECT_EQ(watch->m_weaponName, "Gun");
    EXPECT_FALSE(watch->m_eventTriggered);
    check({{"r = EntGroup_HasFiredAtEntGroup('Five', 'Three', 'Gun')", ""}});
    EXPECT_EQ(host->number("r"), 0);
    // No weapon fires in this test, so the flag is set by hand in place of a hit. Before that the
    // query answers 0 and keeps the watch.
    watch->m_eventTriggered = true;
    check({{"r = EntGroup_HasFiredAtEntGroup('Five', 'Three', 'Gun')", ""}});
    EXPECT_EQ(host->number("r"), 1);
    // A true answer takes the watch off the list, so the pointer called watch must not be used
    // from here on.
    EXPECT_EQ(watches.size(), 1u) << "answered once";
}

struct OrderCase {
    const char* call;
    bool toFive;  // the squadron ordered: Five's, else Three's
    CommandType type;
};

TEST_F(LegacyGroupActions, OrdersInstallTheirCommandsWithTheScriptOrigin)
{
    // The two attack orders are given in different ways, one by player and one by group, yet both
    // must end with the same three targets, because Three's Pilots are player 2's ships here.
    const std::vector<OrderCase> cases = {
        {"EntGroup_AttackPlayer('Five', 2)", true, LCOMMAND_Attack},
        {"EntGroup_Kamikaze('Five', 'Three')", true, LCOMMAND_Attack},
        {"EntGroup_MoveToEntGroup('Five', 'Three')", true, LCOMMAND_MoveToEnt},
        {"EntGroup_DockEntGroupAndStayDocked('Three', 'Five')", false, LCOMMAND_Dock},
        {"EntGroup_Despawn('Three')", false, LCOMMAND_Despawn},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.call);
        ::Squadron* ordered = c.toFive ? five : three;
        // Old commands are removed before each order, so the type found afterwards must come from
        // this row and not from the one before.
        ordered->killAllCommands();
        check({{c.call, ""}});
        EXPECT_EQ(TypeOf(ordered), c.type);
        EXPECT_EQ(OriginOf(ordered), Command::CO_Script);
        const Command* command = ordered->getActiveCommand();
        // The casts sort out which further checks apply. A command of another class gives null and
        // its block is skipped, so each row runs just the block that fits.
        if (const auto* attack = dynamic_cast<const AttackCommand*>(command)) {
            EXPECT_EQ(attack->m_targetList.count(), 3u) << "Three's ships, player 2's awake ships";
        }
        if (const auto* dock = dynamic_cast<const DockCommand*>(command)) {
            EXPECT_TRUE(dock->staysDocked());
            EXPECT_EQ(dock->getDockWithID(), five->getLeadShip()->getEntID()) << "Five's lead ship, hold or not";
        }
        if (const auto* approach = dynamic_cast<const MoveToEntCommand*>(command)) {
            // Stopping on the line from Three's first ship towards Five at that ship's radius.
            const Ship* target = ShipAt(three, 0);
            EXPECT_EQ(approach->m_target, target->getEntID());
            // The vector runs from the target to Five, so the stopping point lies on Five's side
            // of the ship.
            const vector3 way = five->getPositionDtrm() - target->getPosition();
            const float radius = target->getBoundingSphere().Radius;
            // Dividing by the length and multiplying by the radius sets the offset on the target's
            // bounding sphere. With a way of (-300, 0, 0) and a radius of 20 it is (-20, 0, 0).
            EXPECT_TRUE(Near(approach->m_offsetInWorldSpace, way * (radius / way.length()), 1e-2f));
        }
    }
}

}  // namespace

namespace {

// One order of the library to Five (Lancers of player 0) or Three (Pilots of player 2), the ability
// its ships and the command record its type are given first (none: -1), and the command it must hold after
// (LCOMMAND_Count: the command it had, nothing given).
struct BehaviourCase {
    const char* call;
    bool toFive;
    int32_t ability;
    // LCOMMAND_Count in this field means that the type's records are left as they are, because
    // RecordFor answers null for it.
    CommandType record;
    CommandType expected;
};

// Makes a new record on every call, which the caller hands to a ship type. A type not listed gives
// null and must not be passed on; a new row that needs another record needs a case here first.
BaseCommandStaticInfo* RecordFor(CommandType type)
{
    switch (type) {
    case LCOMMAND_Capture: return new CaptureCommandStaticInfo();
    case LCOMMAND_Guard: return new GuardCommandStaticInfo();
    case LCOMMAND_Salvage: return new SalvageCommandStaticInfo();
    case LCOMMAND_Repair: return new RepairByLatchingCommandStaticInfo();
    case LCOMMAND_Hyperspace: return new HyperSpaceCommandStaticInfo();
    case LCOMMAND_WaypointMove: return new WaypointMoveCommandStaticInfo();
    case LCOMMAND_LayMines: return new LayMinesCommandStaticInfo();
    case LCOMMAND_FormHyperspaceGate: return new FormHyperspaceGateCommandStaticInfo();
    case LCOMMAND_HyperspaceViaGate: return new HyperSpaceViaGateCommandStaticInfo();
    case LCOMMAND_Launch: return new LaunchCommandStaticInfo();
    default: return nullptr;
    }
}

}  // namespace

TEST_F(LegacyGroupActions, OrdersNeedTheirAbilityAndAimAtTheNamedGroup)
{
    // "Route": three points, the nearest to Five's first ship (at x 100) the second.
    auto* route = new WaypointPath("Route");
    // Five's first ship stands at x 100, so the distances are 2100, 50 and 2900. The middle point
    // is nearest, and the path is expected to start at index 1 and not at its beginning.
    for (const vector3& at : {vector3(-2000.0f, 0.0f, 0.0f), vector3(150.0f, 0.0f, 0.0f), vector3(3000.0f, 0.0f, 0.0f)})
        route->append(new Waypoint(at));
    universe->getPathList().addPath(route);
    // The mine layer's points are taken from spheres prepared here. They are needed before the
    // EntGroup_DeployMines row and are given back at the end of the test.
    ASSERT_TRUE(LayMinesCommand::initialiseSpheres());
    // Abilities and records stay on once a row has given them, so a row that shows an order
    // refused for want of an ability must stand before the row that grants it. The capture, guard
    // and hyperspace pairs are arranged that way.
    const std::vector<BehaviourCase> cases = {
        // Without the ability nothing is given, whatever the record.
        {"EntGroup_CaptureEntGroup('Five', 'Three')", true, -1, LCOMMAND_Capture, LCOMMAND_Count},
        {"EntGroup_CaptureEntGroup('Five', 'Three')", true, AB_Capture, LCOMMAND_Capture, LCOMMAND_Capture},
        {"EntGroup_GuardEntGroup('Five', 'Three')", true, -1, LCOMMAND_Guard, LCOMMAND_Count},
        {"EntGroup_GuardEntGroup('Five', 'Three')", true, AB_Guard, LCOMMAND_Guard, LCOMMAND_Guard},
        // Salvage and repair orders are not asked about the first ship.
        {"EntGroup_SalvageEntGroup('Five', 'Three')", true, -1, LCOMMAND_Count, LCOMMAND_Salvage},
        {"EntGroup_RepairEntGroup('Five', 'Three')", true, -1, LCOMMAND_Count, LCOMMAND_Repair},
        {"EntGroup_RepairEntGroup('Five', 'Empty')", true, -1, LCOMMAND_Count, LCOMMAND_Count},
        {"EntGroup_EnterHyperSpaceOffMap('Five')", true, -1, LCOMMAND_Count, LCOMMAND_Count},
        {"EntGroup_EnterHyperSpaceOffMap('Five')", true, AB_Hyperspace, LCOMMAND_Hyperspace, LCOMMAND_Hyperspace},
        {"EntGroup_FollowPath('Five', 'Route', 1, 0, 1)", true, -1, LCOMMAND_WaypointMove, LCOMMAND_WaypointMove},
        {"EntGroup_DeployMines('Five', 'Mark', 1)", true, AB_Mine, LCOMMAND_LayMines, LCOMMAND_LayMines},
        {"EntGroup_UseHyperspaceGate('Five', 'Three')", true, AB_HyperspaceViaGate, LCOMMAND_HyperspaceViaGate,
         LCOMMAND_HyperspaceViaGate},
        // A launch asks for a squadron docked at the carrier's lead ship: Three is not docked.
        {"EntGroup_Launch('Three', 'Five')", false, -1, LCOMMAND_Launch, LCOMMAND_Count},
    };
    for (const BehaviourCase& c : cases) {
        SCOPED_TRACE(c.call);
        ::Squadron* ordered = c.toFive ? five : three;
        ShipStatic* type = ShipType(c.toFive ? "Lancer" : "Pilot");
        ordered->killAllCommands();
        // Read after the old commands are removed, so it is what the squadron holds when idle. A
        // refused order must leave exactly this.
        const Command* before = ordered->getActiveCommand();
        // The ships took their type's abilities when they were made.
        for (uint32_t i = 0; c.ability >= 0 && i < ordered->m_Ships.count(); ++i)
            ShipAt(ordered, i)->setAbilityActive(c.ability, true);
        // The record belongs to the type and the ability to each ship, so the record can be set
        // now although the ships already exist, while the ability had to be given to them one by
        // one.
        if (BaseCommandStaticInfo* record = RecordFor(c.record))
            type->setCommandData(c.record, record);
        check({{c.call, ""}});
        if (c.expected == LCOMMAND_Count) {
            EXPECT_EQ(ordered->getActiveCommand(), before) << "nothing given";
            continue;
        }
        // An ASSERT, because the blocks below are skipped when the cast fails: a wrong command
        // would otherwise pass without a single check of its contents.
        ASSERT_EQ(TypeOf(ordered), c.expected);
        EXPECT_EQ(OriginOf(ordered), Command::CO_Script);
        const Command* command = ordered->getActiveCommand();
        if (const auto* capture = dynamic_cast<const CaptureCommand*>(command)) {
            EXPECT_EQ(capture->getTarget(), ShipAt(three, 0)->getEntID()) << "the target group's first ship";
        }
        if (const auto* guard = dynamic_cast<const GuardCommand*>(command)) {
            // Guarding takes in the whole squadron, while capture and salvage aim at its first
            // ship.
            EXPECT_EQ(guard->m_entsToGuard.count(), 3u) << "the first squadron's ships";
        }
        if (const auto* salvage = dynamic_cast<const SalvageCommand*>(command)) {
            EXPECT_EQ(salvage->getTarget(), ShipAt(three, 0)->getEntID());
        }
        if (const auto* repair = dynamic_cast<const RepairByLatchingCommand*>(command)) {
            // Given every ship of the group; it keeps those that can be repaired, which Pilots cannot.
            EXPECT_EQ(repair->m_targets.count(), 0u);
        }
        if (const auto* jump = dynamic_cast<const HyperSpaceCommand*>(command)) {
            // The order to leave the map uses the same command class as an ordinary jump; this
            // flag tells them apart.
            EXPECT_TRUE(jump->m_offMap);
        }
        if (const auto* path = dynamic_cast<const WaypointMoveCommand*>(command)) {
            // The size is asserted before the last point is read by index. That point's x also
            // shows that the route was copied in order.
            ASSERT_EQ(path->m_path.size(), 3u);
            EXPECT_EQ(path->m_path[2].x, 3000.0f);
            EXPECT_EQ(path->m_current, 1u) << "from the point nearest the first ship";
            // The script passed 1 as its last argument, and that turns the move into an attack
            // move.
            EXPECT_TRUE(path->m_attackMove);
        }
        if (const auto* mines = dynamic_cast<const LayMinesCommand*>(command)) {
            // A point volume: the points lie on a sphere of 2000 round it.
            ASSERT_FALSE(mines->m_points.empty());
            // The points are computed, not copied, so each may lie up to 1 unit off the sphere.
            for (const vector3& at : mines->m_points)
                EXPECT_NEAR((at - vector3(900.0f, 0.0f, 0.0f)).length(), 2000.0f, 1.0f);
        }
        if (const auto* gate = dynamic_cast<const HyperSpaceViaGateCommand*>(command)) {
            // With the target group's ships at different distances, the one closest to the ordered
            // squadron's centre is taken as the gate, here the first.
            EXPECT_EQ(gate->m_gateTarget, ShipAt(three, 0)->getEntID()) << "Three's ship nearest Five's centre";
        }
    }
    LayMinesCommand::shutdownSpheres();
}
