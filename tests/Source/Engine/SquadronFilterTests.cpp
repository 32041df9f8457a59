// The squadron filters of scripts: a table of filter, value and squadron → passes or not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/DockCommand.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/SquadronList.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Support/TestProgram.h"

namespace {

// Checks which squadrons a script filter lets through, given the filter's name and a text value.
// The fixture builds one frigate type whose families are known by name, and the tests spawn
// squadrons of it and ask passesFilter. One test runs a table through the name parser and the
// filter together; the other changes a squadron's commands step by step, so its checks depend on
// their order.
class SquadronFilterTest : public ::testing::Test {
protected:
    SquadronFilterTest()
    {
        FamilyListMgr* families = FamilyListMgr::instance();
        // Gives a family's index, adding the name first when the list lacks it. The manager is a
        // shared instance, so a name may be there already when the fixture is built for another
        // test.
        const auto index = [&](FamilyListMgr::ListKind kind, const char* name) {
            FamilyList& list = families->getList(kind);
            if (!list.DoesExist(name, false))
                list.AddFamily(name);
            return list.GetFamilyIndex(name, false, true);
        };
        type = SquadronKit::AbleType("Kit_Frigate");
        type->AttackFamily = index(FamilyListMgr::Attack, "Frigate");
        type->AvoidanceFamily = index(FamilyListMgr::Avoidance, "MediumShips");
        type->CollisionFamily = index(FamilyListMgr::Collision, "Medium");
        type->BuildFamily = index(FamilyListMgr::Build, "Frigates");
        type->DockFamily = index(FamilyListMgr::Dock, "Frigate");
        type->DisplayFamily = index(FamilyListMgr::Display, "Frigates");
        type->AutoFormationFamily = index(FamilyListMgr::AutoFormation, "Frigate");
        type->ArmourFamily = index(FamilyListMgr::Armour, "HeavyArmour");
        type->supplyCount = 1;
        type->supplyFamilies[0] = index(FamilyListMgr::UnitCaps, "Frigate");
        type->supplyValues[0] = 1.0f;
        // Registered but not given to the type, so the "Capital" row fails because the frigate
        // lacks that family, not because the name is unknown.
        index(FamilyListMgr::UnitCaps, "Capital");
    }

    // Members are built before the constructor's body runs, so the world exists by the time the
    // type and its families are set up.
    SimKit::World world{3};
    ShipStatic* type = nullptr;
};

TEST_F(SquadronFilterTest, FiltersByName)
{
    Squadron* squadron = SquadronKit::Spawn("Kit_Frigate", 1, vector3::zero);
    struct Case {
        const char* filter;
        const char* value;
        bool passes;
    };
    // Letter case matters in some rows and not in others: family, type and command names match in
    // any case, and so does "canattack", but "Harvest" passes where "harvest" does not. The rows
    // from ShipClass on have names the parser knows, yet they do not pass with the values given.
    const Case cases[] = {
        {"NoFilter", nullptr, true},
        {"ShipType", "kit_frigate", true},
        {"ShipType", "Kit_Destroyer", false},
        {"AttackFamily", "frigate", true},
        {"AvoidanceFamily", "MEDIUMSHIPS", true},
        {"CollisionFamily", "medium", true},
        {"BuildFamily", "Frigates", true},
        {"DockFamily", "Fighter", false},
        {"DisplayFamily", "frigates", true},
        {"AutoformationFamily", "Frigate", true},
        {"ArmourFamily", "heavyarmour", true},
        {"UnitCapsFamily", "Frigate", true},
        {"UnitCapsFamily", "Capital", false},
        {"Ability", "Harvest", true},
        {"Ability", "harvest", false},
        {"Ability", "canattack", true},
        {"Ability", "CanAttack", true},
        {"Ability", "MoveCommand", true},
        {"Ability", "CanLaunch", true},
        {"Ability", "CanBuildShips", false},
        {"Ability", "SensorPing", false},
        {"Ability", "CloakAbility", false},
        {"Ability", "Teleport", false},
        {"Docked", nullptr, false},
        {"CurrentCommand", "command_idle", true},
        {"CurrentCommand", "COMMAND_Move", false},
        {"CurrentCommandState", "COMMAND_IDLE", true},
        {"PlayerOwner", "1", true},
        {"PlayerOwner", "0", false},
        {"ShipClass", "Frigate", false},
        {"CollisionDamageFamily", "Medium", false},
        {"Health", "1", false},
        {"Awake", "1", false},
        {"ScriptFlagsSetAll", "0", false},
        {"ScriptFlagsSetAny", "0", false},
        {"ScriptFlagsUnset", "0", false},
        {"NearPoint", "0,0,0", false},
    };
    for (const Case& c : cases) {
        const SquadronFilterType filter = squadronFilterTypeFromString(c.filter);
        // A misspelt filter name would otherwise look like a filter that rejects the squadron, and
        // rows expecting false would pass for the wrong reason.
        ASSERT_NE(filter, SFT_Invalid) << c.filter;
        EXPECT_EQ(squadron->passesFilter(filter, c.value, nullptr), c.passes) << c.filter << " " << (c.value ? c.value : "");
    }
    EXPECT_EQ(squadronFilterTypeFromString("noFILTER"), SFT_NoFilter);
    EXPECT_EQ(squadronFilterTypeFromString("Nonsense"), SFT_Invalid);
}

// Docked: a dock command in its docked state, active or parked; the inactive command counts for
// the command filters too.
TEST_F(SquadronFilterTest, DockedAndTheParkedCommand)
{
    Squadron* carrier = SquadronKit::Spawn("Kit_Frigate", 0, vector3(2000, 0, 0));
    Squadron* squadron = SquadronKit::Spawn("Kit_Frigate", 0, vector3::zero);
    // Installing the dock command is not enough for the Docked filter; the squadron counts once
    // setAsDocked has put the command into its docked state.
    auto* dock = new DockCommand(squadron, carrier->getLeadShip()->getEntID(), false, Command::CO_Order, false, false,
                                 false, -1);
    squadron->setActiveCommand(dock);
    EXPECT_FALSE(squadron->passesFilter(SFT_Docked, nullptr, nullptr)) << "on its way";
    dock->setAsDocked(false);
    EXPECT_TRUE(squadron->passesFilter(SFT_Docked, nullptr, nullptr));
    // The dock is set aside, not ended, and the guard takes its place. From here the squadron
    // matches both commands at once, as the checks below show.
    squadron->makeCurrentCommandInactive(new SimKit::KitCommand(COMMAND_Guard, squadron));
    EXPECT_TRUE(squadron->passesFilter(SFT_Docked, nullptr, nullptr)) << "parked";
    EXPECT_TRUE(squadron->passesFilter(SFT_CurrentCommand, "COMMAND_Dock", nullptr));
    // The command's name is accepted without its COMMAND_ prefix too.
    EXPECT_TRUE(squadron->passesFilter(SFT_CurrentCommand, "Guard", nullptr));
    // No lead ship: nothing passes.
    squadron->removeInternals();
    EXPECT_FALSE(squadron->passesFilter(SFT_NoFilter, nullptr, nullptr));
}

}  // namespace
