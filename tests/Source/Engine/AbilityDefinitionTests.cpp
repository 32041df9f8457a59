// Abilities and commands of ship types (addAbility and its keywords), the multipliers and
// abilities of ships, subsystems and nebulae, supply values and build limits, and target boxes,
// axes and shader channels, over definition files the tests write.

#include <gtest/gtest.h>

#include <string>

#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/CustomCodeManager.h"
#include "Source/Engine/CustomCommandManager.h"
#include "Source/Engine/DefenseFieldManager.h"
#include "Source/Engine/Ent/Nebula/NebulaStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/FormationCommands/AttackStyle.h"
#include "Source/Engine/SensorPingManager.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/StaticObjLoader.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Render/GL/gfxTypes.h"
#include "tests/Source/Engine/GameDataTestSupport.h"
#include "tests/Support/TestProgram.h"

namespace {

// Holds the shared ground of the tests. SetUp writes the family list and two attack styles, a test
// then writes definition files through m_data and loads them by name with staticGet, and the
// assertions read the static object that comes back. Reports made while loading collect in
// m_diagnostics, so a test can check both the object and the text of a report. The indices
// expected in the tests come from the order of names in the family list written here, so that
// order can't change alone.
class AbilityDefinitionTest : public GameDataTest::ScriptFixture {
protected:
    void SetUp() override
    {
        GameDataTest::ScriptFixture::SetUp();
        m_data.SynthesizeDefinitions(false);
        // A family's index is its place in its own list, and the lists differ on purpose: Fighter
        // is 0 as an attack family but 1 as a build family, Corvette is 1 and then 2, Frigate 2
        // and then 0. A lookup in the wrong list therefore gives a wrong number. Small and Big are
        // dock families 0 and 1, and the digit in U0 to U9 equals the index.
        m_data.Write("scripts/FamilyList.lua",
                     "attackFamily = { {name = \"Fighter\"}, {name = \"Corvette\"}, {name = \"Frigate\"} }\n"
                     "buildFamily = { {name = \"Frigate\"}, {name = \"Fighter\"}, {name = \"Corvette\"} }\n"
                     "dockFamily = { {name = \"Small\"}, {name = \"Big\"} }\n"
                     "unitcapsFamily = { {name = \"U0\"}, {name = \"U1\"}, {name = \"U2\"}, {name = \"U3\"}, {name = \"U4\"},\n"
                     "  {name = \"U5\"}, {name = \"U6\"}, {name = \"U7\"}, {name = \"U8\"}, {name = \"U9\"} }\n");
        StartScripts();
        // Definitions name a style by its file, while the style itself comes from AttackStyleName
        // inside it. 'Strafe' is the telling case: the tests expect AttackStyle::CircleStrafe for
        // it.
        m_data.Write("scripts/attack/Dogfight.lua", "AttackStyleName = DogFight\n");
        m_data.Write("scripts/attack/Strafe.lua", "AttackStyleName = CircleStrafe\nData = { rangeMin = 0.5 }\n");
    }
    // Runs in a fixed order: the special attack manager is shut down before the base fixture is
    // torn down, and the family list is released only after it.
    void TearDown() override
    {
        SpecialAttackManager::shutdown();
        GameDataTest::ScriptFixture::TearDown();
        FamilyListMgr::release();
    }
    // Writes a ship file and loads it at once. The body runs after StartShipConfig, so its lines
    // can pass the new record as s; some functions are given nil instead and still reach the type
    // being loaded. The result is null when the load is refused, and also when the object found is
    // not a ShipStatic, so callers assert on it before use. The name sets the path, so a second
    // call with the same name overwrites the first file.
    ShipStatic* Ship(const std::string& name, const std::string& body)
    {
        m_data.Write("Ship/" + name + "/" + name + ".ship", "s = StartShipConfig()\n" + body);
        return dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, name, false));
    }
};

// An empty body leaves just what the ship type starts with. The loop visits the whole ability
// range, so an ability newly switched on by default fails here as surely as one that is lost.
TEST_F(AbilityDefinitionTest, ANewTypeHoldsItsDefaultAbilities)
{
    ShipStatic* ship = Ship("PLAIN", "");
    ASSERT_NE(ship, nullptr);
    for (int32_t a = 0; a < AB_Count; ++a) {
        const bool expected = a == AB_Stop || a == AB_Scuttle || a == AB_Steering || a == AB_Targeting ||
                              a == AB_Sensors || a == AB_Lights;
        EXPECT_EQ(ship->abilities[a], expected) << a;
    }
}

TEST_F(AbilityDefinitionTest, KeywordsInAnyCaseARepeatReplaces)
{
    // The guard keyword comes twice in different case, with other numbers and the flag turned from
    // 1 to 0, so that the flag and the record can be told apart when the repeat is applied.
    // CanBuildShips gets build families but no display families, which is reported without
    // stopping the load.
    ShipStatic* ship = Ship("MOVER", "addAbility(s, 'movecommand', 1, 1)\n"
                                     "addAbility(s, 'GUARDCOMMAND', 1, 5, 6)\naddAbility(s, 'GuardCommand', 0, 7, 8)\n"
                                     "addAbility(s, 'CanDock', 1, 1)\naddAbility(s, 'Teleport', 1)\n"
                                     "addAbility(s, 'HyperSpaceCommand', 1, 1, 2, 3, 4, 5)\n"
                                     "addAbility(s, 'FormHyperspaceGateCommand', 1, 1.5, 2.5, 3.7, 4.2)\n"
                                     "addAbility(s, 'CanBuildShips', 1, 'Fighter, Corvette')\n"
                                     "addAbility(s, 'DefenseFieldAbility', 1, 1, 10, 20, 30, 40, 50, 60, 'glow')\n");
    ASSERT_NE(ship, nullptr);
    EXPECT_TRUE(ship->abilities[AB_Move]);
    // One movecommand line fills three command slots: move, move to an entity and attack move. Its
    // last argument reaches the exclusive setting of the first two.
    ASSERT_NE(ship->getCommandData(COMMAND_Move), nullptr);
    ASSERT_NE(ship->getCommandData(COMMAND_MoveToEnt), nullptr);
    ASSERT_NE(ship->getCommandData(COMMAND_AttackMove), nullptr) << "the second move record";
    EXPECT_TRUE(static_cast<const MoveCommandStaticInfo*>(ship->getCommandData(COMMAND_Move))->m_exclusive);
    EXPECT_TRUE(static_cast<const MoveToEntCommandStaticInfo*>(ship->getCommandData(COMMAND_MoveToEnt))->m_exclusive);
    EXPECT_EQ(ship->getCommandData(COMMAND_AttackMove)->getCommandType(), COMMAND_AttackMove);
    // A flag of 0 turns the ability off but doesn't remove the command record: the slot still
    // holds the repeat's 7 and 8 in place of 5 and 6. Code that asks whether a ship can guard must
    // look at the flag, not at the presence of a record.
    EXPECT_FALSE(ship->abilities[AB_Guard]) << "the repeat's flag";
    const auto* guard = static_cast<const GuardCommandStaticInfo*>(ship->getCommandData(COMMAND_Guard));
    EXPECT_EQ(guard->m_guardRange, 7.0f) << "the repeat's record";
    EXPECT_EQ(guard->m_guardDistance, 8.0f);
    EXPECT_TRUE(static_cast<const DockCommandStaticInfo*>(ship->getCommandData(COMMAND_Dock))->m_playerMayDock);
    EXPECT_TRUE(ship->abilities[AB_Dock]);
    // The five numbers after the flag are 1 to 5, so the first being the cost factor and the last
    // the transit time shows up directly in the values.
    const auto* jump = static_cast<const HyperSpaceCommandStaticInfo*>(ship->getCommandData(COMMAND_Hyperspace));
    EXPECT_EQ(jump->m_costFactor, 1.0f);
    EXPECT_EQ(jump->m_transitTime, 5.0f);
    // The two distances keep their fractions, but cost and fare are whole numbers: 3.7 becomes 3,
    // where rounding would give 4, and 4.2 becomes 4.
    const auto* gate = static_cast<const FormHyperspaceGateCommandStaticInfo*>(ship->getCommandData(COMMAND_FormHyperspaceGate));
    EXPECT_EQ(gate->m_approachDistance, 1.5f);
    EXPECT_EQ(gate->m_exitDistance, 2.5f);
    EXPECT_EQ(gate->m_setUpCost, 3) << "truncated";
    EXPECT_EQ(gate->m_fareFactor, 4);
    ASSERT_NE(ship->buildData, nullptr);
    // The build families by their places in the family list (a leading blank ignored).
    EXPECT_EQ(ship->buildData->m_buildableFamilies, (std::vector<int32_t>{1, 2}));
    // Index 2 is Corvette, which the ship lists; index 0 is Frigate, which it doesn't.
    EXPECT_TRUE(ship->buildData->canBuildFamily(2));
    EXPECT_FALSE(ship->buildData->canBuildFamily(0));
    EXPECT_TRUE(m_diagnostics.contains("does not specify which display families the ship can build"));
    EXPECT_EQ(ship->getCommandData(25), nullptr) << "the build queue is not a command slot";
    ASSERT_NE(ship->defenseFieldData, nullptr);
    // The arguments are not stored in the order they are written. After the leading 1 come 10, 20,
    // 30, 40, 50 and 60, which land in slots 4, 1, 5, 2, 3 and 6; slot 0 stays 0. Seven distinct
    // values make a swapped pair of slots visible.
    const std::vector<float> slots(ship->defenseFieldData->m_values, ship->defenseFieldData->m_values + 7);
    EXPECT_EQ(slots, (std::vector<float>{0, 20, 40, 50, 10, 30, 60})) << "slots 4, 1, 5, 2, 3, 6";
    EXPECT_EQ(ship->defenseFieldData->m_effectName, "glow");
}

// The ping's arguments: the global flag (above 0), the duration, the growth time.
// Each command keyword leaves a record of its command's kind in its slot, its arguments in the
// record's named settings; a keyword with no arguments of its own leaves a record without
// settings, which says that the type can carry the command.
TEST_F(AbilityDefinitionTest, EachCommandKeywordLeavesItsKindOfRecord)
{
    ShipStatic* ship = Ship("RECORDS", "addAbility(s, 'CanLaunch', 1)\naddAbility(s, 'WaypointMove', 1)\n"
                                       "addAbility(s, 'ParadeCommand', 1)\naddAbility(s, 'CanDock', 1, 0)\n"
                                       "addAbility(s, 'CaptureCommand', 1, 12.5)\naddAbility(s, 'SalvageCommand', 1, 300)\n"
                                       "addAbility(s, 'MinelayerAbility', 1, 4)\naddAbility(s, 'SalCapCommand', 1, 250, 1, 0)\n"
                                       "addAbility(s, 'RetireAbility', 1, 1)\n");
    ASSERT_NE(ship, nullptr);
    // Checks the slot and the kind the record reports for itself, since a record of one command
    // filed in another's slot would pass a plain null check. The casts further down add the third
    // check, that the object has the class its settings belong to.
    for (CommandType kind : {COMMAND_Launch, COMMAND_WaypointMove, COMMAND_Parade, COMMAND_Dock, COMMAND_Capture,
                             COMMAND_Salvage, COMMAND_LayMines, COMMAND_SalCap, COMMAND_Retire}) {
        ASSERT_NE(ship->getCommandData(kind), nullptr) << kind;
        EXPECT_EQ(ship->getCommandData(kind)->getCommandType(), kind);
    }
    EXPECT_NE(dynamic_cast<const LaunchCommandStaticInfo*>(ship->getCommandData(COMMAND_Launch)), nullptr);
    EXPECT_NE(dynamic_cast<const WaypointMoveCommandStaticInfo*>(ship->getCommandData(COMMAND_WaypointMove)), nullptr);
    EXPECT_NE(dynamic_cast<const ParadeCommandStaticInfo*>(ship->getCommandData(COMMAND_Parade)), nullptr);
    // CanDock with 0 still leaves a record: the ship can carry the dock command, but the player
    // may not order it. The MOVER type above shows the same keyword with 1.
    const auto* dock = dynamic_cast<const DockCommandStaticInfo*>(ship->getCommandData(COMMAND_Dock));
    ASSERT_NE(dock, nullptr);
    EXPECT_FALSE(dock->m_playerMayDock);
    const auto* capture = dynamic_cast<const CaptureCommandStaticInfo*>(ship->getCommandData(COMMAND_Capture));
    ASSERT_NE(capture, nullptr);
    EXPECT_EQ(capture->m_latchOffset, 12.5f);
    const auto* salvage = dynamic_cast<const SalvageCommandStaticInfo*>(ship->getCommandData(COMMAND_Salvage));
    ASSERT_NE(salvage, nullptr);
    EXPECT_EQ(salvage->m_approachDistance, 300.0f);
    const auto* mines = dynamic_cast<const LayMinesCommandStaticInfo*>(ship->getCommandData(COMMAND_LayMines));
    ASSERT_NE(mines, nullptr);
    EXPECT_EQ(mines->m_dropTime, 4.0f);
    // The arguments 250, 1, 0 are the approach distance, the first flag and the instant grab. The
    // two flags differ so that an exchange of them would fail, and m_unused keeps 0 because no
    // argument feeds it.
    const auto* salCap = dynamic_cast<const SalCapCommandStaticInfo*>(ship->getCommandData(COMMAND_SalCap));
    ASSERT_NE(salCap, nullptr);
    EXPECT_EQ(salCap->m_approachDistance, 250.0f);
    EXPECT_EQ(salCap->m_unused, 0.0f);
    EXPECT_TRUE(salCap->m_firstFlag);
    EXPECT_FALSE(salCap->m_instantGrab);
    const auto* retire = dynamic_cast<const RetireCommandStaticInfo*>(ship->getCommandData(COMMAND_Retire));
    ASSERT_NE(retire, nullptr);
    EXPECT_TRUE(retire->m_lostOnRaceChange);
}

TEST_F(AbilityDefinitionTest, SensorPingGlobalFlagDurationAndGrowthTime)
{
    struct Case {
        const char* name;
        const char* call;
        bool global;
        float duration, expand;
    };
    // The negative case separates "above 0" from "not 0": a flag of -1 must read as local,
    // although a plain conversion to bool would make it global. The fractions 6.5 and 0.5 are
    // exact in binary, so the values can be compared with ==.
    const Case cases[] = {
        {"PINGLOCAL", "addAbility(s, 'SensorPing', 1, 0, 20, 2)\n", false, 20.0f, 2.0f},
        {"PINGGLOBAL", "addAbility(s, 'SensorPing', 1, 1, 6.5, 0.5)\n", true, 6.5f, 0.5f},
        {"PINGNEG", "addAbility(s, 'SensorPing', 1, -1, 3, 4)\n", false, 3.0f, 4.0f},
    };
    for (const Case& c : cases) {
        ShipStatic* ship = Ship(c.name, c.call);
        ASSERT_NE(ship, nullptr) << c.name;
        EXPECT_TRUE(ship->abilities[AB_SensorPing]) << c.name;
        ASSERT_NE(ship->sensorPingData, nullptr) << c.name;
        EXPECT_EQ(ship->sensorPingData->m_global, c.global) << c.name;
        EXPECT_EQ(ship->sensorPingData->m_duration, c.duration) << c.name;
        EXPECT_EQ(ship->sensorPingData->m_expandTime, c.expand) << c.name;
    }
    // Ping data exists only for a type that uses the keyword, so a null pointer is the normal
    // state of other ships.
    EXPECT_EQ(Ship("PINGLESS", "")->sensorPingData, nullptr);
}

TEST_F(AbilityDefinitionTest, AttackPrioritiesStylesAndTheSpecialAttack)
{
    // Stays in scope for the whole test, because the definitions that raise reports come at its
    // end, after the ones that load.
    QvTest::FatalReportsExpected expected;
    // Counting s as argument 1, CanAttack takes the flag in 3, the attack value in 4, the kamikaze
    // mode in 5 (1 allows it, 2 permits nothing else), a number kept as m_value in 8, the priority
    // names in 9, the default style in 10 and after it a table of styles by attack family.
    // SpecialAttack stands on both sides of CanAttack to show that the order of the two matters.
    ShipStatic* ship = Ship("ATTACKER", "addAbility(s, 'SpecialAttack', 1, 'Bomb')\n"
                                        "addAbility(s, 'CanAttack', 1, 3, 1, 1, 0, 9, 'Frigate, , Fighter', 'Dogfight', {Corvette = 'Strafe'})\n"
                                        "addAbility(s, 'SpecialAttack', 1, 'Bomb')\n");
    ASSERT_NE(ship, nullptr);
    const AttackCommandStaticInfo* attack = ship->getAttackData();
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(ship->attackValue, 3);
    EXPECT_TRUE(attack->allowsKamikaze());
    EXPECT_FALSE(attack->kamikazeOnly());
    EXPECT_TRUE(ship->abilities[AB_Kamikaze]);
    EXPECT_EQ(attack->m_value, 9.0f);
    // The vector is indexed by attack family and holds the place of the name in the string.
    // 'Frigate, , Fighter' puts Frigate at place 1, a blank at 2 and Fighter at 3, so Fighter (0)
    // gets 3, the unnamed Corvette (1) gets 0 and Frigate (2) gets 1.
    EXPECT_EQ(attack->m_priorities, (std::vector<int32_t>{3, 0, 1})) << "blank names count";
    EXPECT_EQ(attack->m_defaultStyle, AttackStyle::DogFight);
    EXPECT_EQ(attack->m_familyStyles.at(1), AttackStyle::CircleStrafe);
    EXPECT_EQ(attack->m_specialAttack, 0) << "the second SpecialAttack, after CanAttack";
    EXPECT_TRUE(ship->abilities[AB_SpecialAttack]);

    // SpecialAttack writes into the attack record and doesn't create one. With no CanAttack before
    // it, the ability flag is all that remains, so a definition has to name CanAttack first.
    ShipStatic* early = Ship("EARLY", "addAbility(s, 'SpecialAttack', 1, 'Bomb')\n");
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->getAttackData(), nullptr) << "before CanAttack only the flag is set";
    EXPECT_TRUE(early->abilities[AB_SpecialAttack]);

    // The attack value 1 is below 2 and is stored as -1. Mode 2 makes the record kamikaze only,
    // yet the ability flag also needs argument 3 to be on, so record and flag disagree here.
    ShipStatic* only = Ship("KAMIKAZE", "addAbility(s, 'CanAttack', 0, 1, 2, 0, 0, 0, '', 'Dogfight')\n");
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(only->attackValue, -1) << "below 2";
    EXPECT_TRUE(only->getAttackData()->kamikazeOnly());
    EXPECT_FALSE(only->abilities[AB_Kamikaze]) << "argument 3 was 0";

    struct Case {
        const char* line;
        const char* report;
    };
    // Names are built from the position in this table, and some expected reports contain them
    // (BAD1, BAD2, BAD4), so a new case belongs at the end.
    const Case cases[] = {
        {"addAbility(s, 'CanAttack', 1, 3, 0, 0, 0, 0, 5, 'Dogfight')", "Param 5 must be the attack priority string"},
        {"addAbility(s, 'CanAttack', 1, 3, 0, 0, 0, 0, '', 4)", "CanAttack : Default attackAI for ship \"BAD1\" is not a string"},
        {"addAbility(s, 'CanAttack', 1, 3, 0, 0, 0, 0, '', 'Waltz')", "Default Attack AI \"Waltz\" of ship \"BAD2\" is not registered!"},
        {"addAbility(s, 'Harvest', 1, 'x', 1, 1)", "addAbility Harvest - incorrect parameter list"},
        {"addAbility(s, 7)", "BAD4 - addAbility - Second parm should be the ability keyword"},
        {"setConcurrentBuildLimit(s, 2, 5)", "solSetConcurrentBuildLimit: Invalid build type for concurrent build limit"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Without this, a report left by an earlier case could satisfy the check of a later one.
        m_diagnostics.clear();
        const std::string name = "BAD" + std::to_string(n++);
        // A bad argument here refuses the entire definition, not just the line. Unknown names of
        // effects are treated more mildly, as a later test shows.
        EXPECT_EQ(Ship(name, std::string(c.line) + "\n"), nullptr) << c.line;
        EXPECT_TRUE(m_diagnostics.contains(c.report)) << c.line;
    }
}

TEST_F(AbilityDefinitionTest, RepairRatesUntilTheEndMarker)
{
    // After the flag come the default rate 5, the distance 6, a 1 that says a default style
    // follows, and that style. The tables begin at argument 8. Those before ENDREPAIRRATES are
    // rates by dock family, those after it are styles by attack family, so Small and Fighter are
    // both index 0 but in different maps. The marker itself is not stored as a rate, hence the
    // size of 1.
    ShipStatic* ship = Ship("REPAIRER", "addAbility(s, 'RepairCommand', 1, 5, 6, 1, 'Dogfight', {Small = 2}, {ENDREPAIRRATES = 0}, {Fighter = 'Strafe'})\n");
    ASSERT_NE(ship, nullptr);
    const auto* repair = static_cast<const RepairByLatchingCommandStaticInfo*>(ship->getCommandData(COMMAND_Repair));
    ASSERT_NE(repair, nullptr);
    EXPECT_EQ(repair->m_repairRates.size(), 1u);
    EXPECT_EQ(repair->m_repairRates.at(0), 2.0f);
    EXPECT_EQ(repair->m_familyStyles.at(0), AttackStyle::CircleStrafe);
    EXPECT_EQ(repair->m_value, 5.0f) << "the default rate";
    EXPECT_EQ(repair->desiredDistance(), 6.0f);
    EXPECT_TRUE(repair->beamHealing());

    // Without a default style (argument 6 is 0) argument 7 is not read; the tables start at 8.
    ShipStatic* rates = Ship("RATES", "addAbility(s, 'RepairCommand', 1, 5, 6, 0, nil, {Small = 2}, {Big = 3})\n");
    ASSERT_NE(rates, nullptr);
    const auto* all = static_cast<const RepairByLatchingCommandStaticInfo*>(rates->getCommandData(COMMAND_Repair));
    EXPECT_EQ(all->m_repairRates.size(), 2u) << "no end marker: every table is a rate";
    EXPECT_TRUE(all->m_familyStyles.empty());
}

TEST_F(AbilityDefinitionTest, HoldCustomCommandAndCustomCode)
{
    // The second ShipHold has no rate table, which shows whether values of the first survive: the
    // label, the families and the rates must all come from the second line. For CustomCommand, the
    // two ones after the name are switches, 1 to 5 are the usage numbers, 'a' to 'e' the script
    // names, 6 the update interval, 40 the interface index and 0 the latent flag.
    ShipStatic* ship = Ship("CARRIER", "addAbility(s, 'ShipHold', 1, 4, 20, 'Hangar', '  Small,Big', 7, {Big = 3})\n"
                                       "addAbility(s, 'ShipHold', 1, 5, 30, 'Bay', 'Big', 8)\n"
                                       "addAbility(s, 'CustomCommand', 1, 'Boost', 1, 1, 1, 2, 3, 4, 5, 'a', 'b', 'c', 'd', 'e', 6, 40, 0)\n"
                                       "addCustomCode(nil, 'code.lua', 'n2', 'n3', 'n4', 'n5', 'n1', 2)\n");
    ASSERT_NE(ship, nullptr);
    const ShipHoldStatic* hold = ship->getShipHoldStatic();
    ASSERT_NE(hold, nullptr);
    EXPECT_TRUE(ship->abilities[AB_AcceptDocking]);
    EXPECT_EQ(hold->m_holdLabel, "Bay") << "the hold is reused and refilled";
    EXPECT_EQ(hold->m_stayDockedFamilies, (std::vector<int32_t>{1}));
    EXPECT_TRUE(hold->m_repairRates.empty()) << "the earlier rates are emptied";
    ASSERT_NE(ship->customCommandData, nullptr);
    const CustomCommandManagerStatic& custom = *ship->customCommandData;
    // An interface index outside the valid range is stored as given after the warning, so code
    // that uses it can't assume that loading has limited it.
    EXPECT_EQ(custom.m_interfaceIndex, 40);
    EXPECT_TRUE(m_diagnostics.contains("CustomCommand for ship CARRIER has invalid index")) << "warned and kept";
    EXPECT_EQ(custom.m_displayName, L"Boost") << "not a reference: the text itself";
    EXPECT_TRUE(custom.m_activeAtCreation);
    EXPECT_EQ((std::vector<float>{custom.m_maxUsage, custom.m_deactivateThreshold, custom.m_usageRate,
                                  custom.m_rechargeRate, custom.m_activateThreshold}),
              (std::vector<float>{1, 2, 3, 4, 5}));
    // The five strings fill the script, create, update, death and group names in that order. The
    // load function is left out of the call and stays empty.
    EXPECT_EQ((std::vector<std::string>{custom.m_scriptFile, custom.m_createFunction, custom.m_updateFunction,
                                        custom.m_deathFunction, custom.m_groupName, custom.m_loadFunction}),
              (std::vector<std::string>{"a", "b", "c", "d", "e", ""}));
    EXPECT_EQ(custom.m_updateInterval, 6.0f);
    EXPECT_FALSE(custom.m_killWhenExhausted) << "optional, absent";
    EXPECT_FALSE(custom.m_blockHyperspace);
    // The display name is held twice, in the manager's data and in the command record, and both
    // must be filled by the one keyword.
    const auto* command = static_cast<const CustomCommandStaticInfo*>(ship->getCommandData(COMMAND_Custom));
    EXPECT_EQ(command->m_displayName, L"Boost");
    EXPECT_TRUE(command->m_flagA);
    EXPECT_FALSE(command->m_latent) << "the optional latent flag given as 0";
    ASSERT_NE(ship->customCodeData, nullptr);
    const CustomCodeManagerStatic& code = *ship->customCodeData;
    // The order differs from CustomCommand: the load function comes right after the script file,
    // and the group name comes last, before the interval. The names n1 to n5 are numbered by the
    // fields as listed here, so 'n1' is the last string of the call.
    EXPECT_EQ((std::vector<std::string>{code.m_scriptFile, code.m_groupName, code.m_loadFunction, code.m_createFunction,
                                        code.m_updateFunction, code.m_deathFunction}),
              (std::vector<std::string>{"code.lua", "n1", "n2", "n3", "n4", "n5"}));
    EXPECT_EQ(ship->customCodeData->m_updateInterval, 2.0f);
}

TEST_F(AbilityDefinitionTest, SupplyValuesStaySortedAndKeepEight)
{
    QvTest::FatalReportsExpected expected;
    struct Case {
        const char* family;
        float value;
        float stored;
    };
    // Supply values are rounded to whole numbers, not cut: 0.4 becomes 0 and 0.7 becomes 1. A
    // value that rounds to 0 still takes a place in the list, so the count is 3.
    const Case values[] = {{"U1", 0.4f, 0.0f}, {"U2", 0.7f, 1.0f}, {"U3", 3.0f, 3.0f}};
    std::string body;
    for (const Case& c : values)
        body += std::string("setSupplyValue(s, '") + c.family + "', " + std::to_string(c.value) + ")\n";
    // The unknown family is reported and skipped. It takes no place, and the ship still loads.
    ShipStatic* ship = Ship("SUPPLY", body + "setSupplyValue(s, 'Nope', 1)\n");
    ASSERT_NE(ship, nullptr);
    ASSERT_EQ(ship->supplyCount, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ship->supplyValues[i], values[i].stored) << values[i].family;
    EXPECT_TRUE(m_diagnostics.contains("Invalid Supply Family Nope"));

    // Families 1 to 8 fill the list; a ninth with the greatest index is dropped, one with a
    // smaller index pushes the greatest out.
    std::string eight;
    // Written from 8 down to 1, so finding family 1 at the front and 8 at the back proves that the
    // list is sorted on insertion and doesn't just keep the order of the calls.
    for (int f = 8; f >= 1; --f)
        eight += "setSupplyValue(s, 'U" + std::to_string(f) + "', " + std::to_string(f) + ")\n";
    ShipStatic* full = Ship("FULL", eight + "setSupplyValue(s, 'U9', 9)\n");
    ASSERT_EQ(full->supplyCount, 8);
    EXPECT_EQ(full->supplyFamilies[0], 1);
    EXPECT_EQ(full->supplyFamilies[7], 8);
    EXPECT_TRUE(m_diagnostics.contains("Supply Types Overflow - Max of 8 supported!"));
    // U0 sorts to the front and moves the others up by one, which drops family 8 and leaves 0 to
    // 7. Position and family are then equal, so U4 is found at index 4 with 44 in place of 4.
    // Replacing a family that is already there works on a full list, since it needs no new place.
    ShipStatic* pushed = Ship("PUSHED", eight + "setSupplyValue(s, 'U0', 5)\nsetSupplyValue(s, 'U4', 44)\n");
    ASSERT_EQ(pushed->supplyCount, 8);
    EXPECT_EQ(pushed->supplyFamilies[0], 0);
    EXPECT_EQ(pushed->supplyFamilies[7], 7) << "family 8 was pushed out";
    EXPECT_EQ(pushed->supplyValues[4], 44.0f) << "an existing family is replaced";
    // Build type 1 is accepted here, while type 2 is refused in the table of bad definitions
    // above.
    ShipStatic* limits = Ship("LIMITS", "setConcurrentBuildLimit(s, 1, 5)\n");
    EXPECT_EQ(limits->concurrentBuildLimits[1], 5);
}

TEST_F(AbilityDefinitionTest, ModifiersOfShipsSubsystemsAndNebulae)
{
    QvTest::FatalReportsExpected expected;
    // The first argument is nil because the effects go to the type being loaded. The names are
    // matched without regard to case: 'maxSpeed' and 'cloak' here, 'MaxSpeed' and 'Cloak' in the
    // next test. Effects keep the order of the calls, so index 0 is the multiplier and index 1 the
    // ability, and each also gets an entry in the interface list.
    ShipStatic* ship = Ship("BOOSTER", "AddShipMultiplier(nil, 'maxSpeed', 'ThisShipOnly', 'Linear', 2, 1, 0)\n"
                                       "AddShipAbility(nil, 'cloak', 1, 'AllShipsWithinRadius', 500)\n");
    ASSERT_NE(ship, nullptr);
    ASSERT_EQ(ship->modifierApplier.size(), 2u);
    const auto* multiplier = dynamic_cast<const ModifierMultiplier*>(ship->modifierApplier.effect(0));
    ASSERT_NE(multiplier, nullptr);
    EXPECT_EQ(multiplier->m_type, MAXSPEED);
    EXPECT_EQ(multiplier->m_relation, AR_LINEAR);
    const auto* ability = dynamic_cast<const ModifierAbility*>(ship->modifierApplier.effect(1));
    ASSERT_NE(ability, nullptr);
    EXPECT_EQ(ability->m_ability, AB_Cloak);
    EXPECT_EQ(ability->m_influence, ALLSHIPSWITHINRADIUS);
    EXPECT_EQ(ship->modifierUIInfo.entries().size(), 2u);

    m_data.Write("Subsystem/Booster/Booster.subs", "p = StartSubSystemConfig()\nAddSubSystemMultiplier(nil, 'Speed', 'ThisShipOnly', 'None', 1.5, 1, 0)\n");
    auto* sub = dynamic_cast<SubSystemStatic*>(staticGet(EntType::SubSystem, "Booster", false));
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->modifierApplier.size(), 1u);

    // An influence that nebulae don't support is a known name, so the effect is not dropped: it is
    // reported and its influence is changed to ThisShipOnly.
    m_data.Write("Resource/Nebula/Fog/Fog.resource", "n = StartNebulaConfig()\nAddNebulaMultiplier(nil, 'Speed', 'AllShipsWithinRadius', 'None', 0.5, 1, 100)\n");
    auto* fog = dynamic_cast<NebulaStatic*>(staticGet(EntType::Nebula, "Fog", false));
    ASSERT_NE(fog, nullptr) << "reported, and made for this ship only";
    EXPECT_TRUE(m_diagnostics.contains("Multipliers: Nebula's only support the Influence type 'ThisShipOnly'"));
    ASSERT_EQ(fog->modifierApplier.size(), 1u);
    EXPECT_EQ(fog->modifierApplier.effect(0)->m_influence, THISSHIPONLY);
}

TEST_F(AbilityDefinitionTest, AnUnknownModifierNameDropsThatEffectOnly)
{
    // Each bad line is reported with the type being loaded; the definition loads with the good
    // effects before and after it.
    QvTest::FatalReportsExpected expected;
    struct Case {
        const char* line;
        const char* report;
    };
    // The table covers the three names of a multiplier and the two of an ability, one bad name at
    // a time. The reports end in DROP0 to DROP4, the position in the table, so the cases must keep
    // their order.
    const Case cases[] = {
        {"AddShipMultiplier(nil, 'Speedy', 'ThisShipOnly', 'Linear', 1, 1, 0)",
         "AddMultiplier: Unidentified Multiplier Type 'Speedy' in ship/subsystem/nebula DROP0"},
        {"AddShipMultiplier(nil, 'Speed', 'Nearby', 'Linear', 1, 1, 0)",
         "AddMultiplier: Unidentified Influence Type 'Nearby' in ship/subsystem/nebula DROP1"},
        {"AddShipMultiplier(nil, 'Speed', 'ThisShipOnly', 'Cubic', 1, 1, 0)",
         "AddMultiplier: Unidentified activity Relation 'Cubic' in ship/subsystem/nebula DROP2"},
        {"AddShipAbility(nil, 'Teleport', 1, 'ThisShipOnly', 0)",
         "AddAbility: Unidentified Ability Type 'Teleport' in ship/subsystem/nebula DROP3"},
        {"AddShipAbility(nil, 'Move', 1, 'Nearby', 0)",
         "AddAbility: Unidentified Influence Type 'Nearby' in ship/subsystem/nebula DROP4"},
    };
    int n = 0;
    for (const Case& c : cases) {
        m_diagnostics.clear();
        const std::string name = "DROP" + std::to_string(n++);
        // The bad line stands between two good ones of different kinds. If it were kept there
        // would be three effects, and if it ended the script the ability after it would be
        // missing; two effects, multiplier then ability, rule out both.
        ShipStatic* ship = Ship(name, "AddShipMultiplier(nil, 'MaxSpeed', 'ThisShipOnly', 'None', 1.5, 1, 0)\n" +
                                          std::string(c.line) +
                                          "\nAddShipAbility(nil, 'Cloak', 1, 'AllShipsWithinRadius', 500)\n");
        ASSERT_NE(ship, nullptr) << c.line;
        EXPECT_TRUE(m_diagnostics.contains(c.report)) << c.line;
        // Exactly one report: the good lines raise none, and the bad line is not reported twice.
        EXPECT_EQ(m_diagnostics.fatalCount(), 1u) << c.line;
        ASSERT_EQ(ship->modifierApplier.size(), 2u) << c.line;
        EXPECT_NE(dynamic_cast<const ModifierMultiplier*>(ship->modifierApplier.effect(0)), nullptr) << c.line;
        EXPECT_NE(dynamic_cast<const ModifierAbility*>(ship->modifierApplier.effect(1)), nullptr) << c.line;
        EXPECT_EQ(ship->modifierUIInfo.entries().size(), 2u) << c.line;
    }

    // The same for subsystems and nebulae.
    m_diagnostics.clear();
    m_data.Write("Subsystem/Odd/Odd.subs", "p = StartSubSystemConfig()\n"
                                           "AddSubSystemMultiplier(nil, 'Warp', 'ThisShipOnly', 'None', 1.5, 1, 0)\n"
                                           "AddSubSystemAbility(nil, 'Cloak', 1, 'ThisShipOnly', 0)\n");
    auto* sub = dynamic_cast<SubSystemStatic*>(staticGet(EntType::SubSystem, "Odd", false));
    ASSERT_NE(sub, nullptr);
    // One of the two effects remains, the Cloak ability after the unknown 'Warp'.
    EXPECT_EQ(sub->modifierApplier.size(), 1u);
    EXPECT_TRUE(m_diagnostics.contains("Unidentified Multiplier Type 'Warp' in ship/subsystem/nebula ODD"))
        << "a subsystem type's name is upper case";
    m_data.Write("Resource/Nebula/Mist/Mist.resource", "n = StartNebulaConfig()\n"
                                                       "AddNebulaAbility(nil, 'Fly', 1, 'ThisShipOnly', 0)\n");
    auto* mist = dynamic_cast<NebulaStatic*>(staticGet(EntType::Nebula, "Mist", false));
    ASSERT_NE(mist, nullptr);
    // The nebula's single effect is dropped, so the applier is empty, but the nebula itself still
    // loads. Its name appears in the report as written, unlike the subsystem's.
    EXPECT_TRUE(mist->modifierApplier.empty());
    EXPECT_TRUE(m_diagnostics.contains("Unidentified Ability Type 'Fly' in ship/subsystem/nebula Mist"));
}

TEST_F(AbilityDefinitionTest, TargetBoxesAxesAndShaderChannels)
{
    // Box 3 is given with mixed corners, (5, -1, 4) and (1, 2, 0), and is stored as the smaller
    // and the larger value on each axis. Boxes 1 and 2 are never set: the count is the highest
    // index used plus one, 3 + 1 = 4. Box 8 is reported and skipped without refusing the ship.
    ShipStatic* ship = Ship("PAINTED", "setTargetBox(s, 0, 1, 1, 1, 2, 2, 2)\n"
                                       "setTargetBox(s, 3, 5, -1, 4, 1, 2, 0)\n"
                                       "setTargetBox(s, 8, 0, 0, 0, 1, 1, 1)\n"
                                       "setTargetAxis(s, 2, 0, 0, 0, 7)\nsetTargetAxis(s, 1, 3, 4, 0, 1)\n"
                                       "setShaderChannels(s, 30, 1, 2, 3, 4, 5)\n"
                                       "addShaderProp(s, 'glow', 30, 3)\naddShaderProp(s, 'tint', 28, 4)\n");
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->targetBoxCount, 4);
    EXPECT_EQ(ship->targetBoxes[3][0], vector3(1, -1, 0)) << "corners ordered";
    EXPECT_EQ(ship->targetBoxes[3][1], vector3(5, 2, 4));
    EXPECT_TRUE(m_diagnostics.contains("Target Box 8 out of range, ignoring..."));
    // An axis of length 0 has no direction and can't be normalized, so (0, 0, 1) takes its place
    // while its value 7 is kept. The other axis is scaled to length 1: (3, 4, 0) has length 5 and
    // becomes (0.6, 0.8, 0).
    EXPECT_EQ(ship->targetAxes[2].axis, vector3(0, 0, 1));
    EXPECT_EQ(ship->targetAxes[2].value, 7.0f);
    EXPECT_EQ(ship->targetAxes[1].axis, vector3(0.6f, 0.8f, 0));
    // Five values are given from channel 30 on, but the channels end at 31, so 1 and 2 are stored
    // and the rest are cut off.
    EXPECT_EQ(ship->shaderChannels[30], 1.0f);
    EXPECT_EQ(ship->shaderChannels[31], 2.0f);
    ASSERT_NE(ship->namedDataList, nullptr);
    // A property has to fit as a whole: 'glow' would need 30 + 3 = 33 channels and is left out,
    // while 'tint' ends exactly at 28 + 4 = 32 and is kept.
    ASSERT_EQ(ship->namedDataList->size(), 1u) << "30 + 3 runs past the channels";
    const namedData* tint = (*ship->namedDataList)[0];
    // The size is in bytes, four floats of 4 each. The data pointer leads into the ship's own
    // channel array and is not a copy, so later changes of the channels show through it, and it is
    // valid only as long as the ship.
    EXPECT_EQ(tint->size, 16);
    EXPECT_EQ(tint->type, DT_Float);
    EXPECT_EQ(tint->data, &ship->shaderChannels[28]);
}

// The ship and meshed-record functions check the record's kind, not only that it is a script
// object: another kind's record would be written as if it were one.
TEST_F(AbilityDefinitionTest, FunctionsRefuseRecordsOfAnotherKind)
{
    QvTest::FatalReportsExpected expected;
    struct Case {
        const char* file;
        const char* body;
        EntType kind;
        const char* report;
    };
    // Each body first makes a proper record of its own kind and then hands it to a function meant
    // for another, so the refusal can only come from the check of the kind. The entity kind is
    // part of the case because staticGet needs it to find the file.
    const Case cases[] = {
        {"Subsystem/Pad/Pad.subs", "p = StartSubSystemConfig()\naddAbility(p, 'CanDock', 1, 1)\n", EntType::SubSystem,
         "addAbility - First parm should be the shipStatic class"},
        {"Subsystem/Pod/Pod.subs", "p = StartSubSystemConfig()\nsetConcurrentBuildLimit(p, 0, 1)\n", EntType::SubSystem,
         "solSetConcurrentBuildLimit: Invalid type for class pointer"},
        {"Subsystem/Hp/Hp.subs", "p = StartSubSystemConfig()\nStartShipHardPointConfig(p, 'a', 'b', 'System', 'Generic', 'Ship', '')\n",
         EntType::SubSystem, "solStartShipHardPointConfig: Invalid type for class pointer"},
        {"Cloud/Puff/Puff.cloud", "c = StartCloudConfig()\nsetTargetBox(c, 0, 0, 0, 0, 1, 1, 1)\n", EntType::Cloud,
         "setTargetBox: Invalid type for class pointer"},
    };
    for (const Case& c : cases) {
        m_diagnostics.clear();
        m_data.Write(c.file, c.body);
        std::string name = c.file;
        // The type name is cut out of the path: "Subsystem/Pad/Pad.subs" gives "Pad.subs" after
        // the last slash, then "Pad" before the dot.
        name = name.substr(name.rfind('/') + 1);
        name = name.substr(0, name.find('.'));
        // The refusal fails the whole load, so the record that was started is not returned either.
        EXPECT_EQ(staticGet(c.kind, name, false), nullptr) << c.body;
        EXPECT_TRUE(m_diagnostics.contains(c.report)) << c.body;
    }
}

}  // namespace
