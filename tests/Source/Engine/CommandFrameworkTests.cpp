// The command base: its neutral answers, the move requests it passes to the formation, its debug
// lines and its saved part; the command table's names and the icons read from the icon file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Source/Engine/Command.h"
#include "Source/Engine/MoveCommand.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/SimHooks/Interface.h"
#include "Source/Engine/UIGraphic.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/Sim/FixedFormationCommand.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"

namespace {

using SimKit::CallRecorder;
using SimKit::KitCommand;

class CommandTest : public ::testing::Test {
protected:
    CommandTest() { SquadronKit::AbleType("ABLE"); }
    Squadron* Spawn(const vector3& at = vector3::zero) { return SquadronKit::Spawn("ABLE", 1, at); }

    SimKit::World world{3};
};

// What every command inherits.
TEST_F(CommandTest, TheBaseAnswers)
{
    Squadron* squadron = Spawn(vector3(10, 20, 30));
    KitCommand mine(COMMAND_Guard, squadron, Command::CO_Script);
    EXPECT_EQ(mine.getDestinationDtrm(), vector3(10, 20, 30)) << "where the squadron is";
    EXPECT_EQ(mine.getPlayerIndex(), 1);
    EXPECT_EQ(mine.getStaticInfo(), squadron->getLeadShip()->getCommandDataStatic(COMMAND_Guard));
    EXPECT_NE(mine.getStaticInfo(), nullptr);
    EXPECT_EQ(mine.getWeaponActivation(), 1);
    EXPECT_TRUE(mine.allowPassiveActions());
    EXPECT_FALSE(mine.allowPassiveDocking());
    EXPECT_TRUE(mine.useAvoidance());
    EXPECT_TRUE(mine.canJoinStrikeGroup());
    EXPECT_TRUE(mine.canLeaveStrikeGroup());
    EXPECT_TRUE(mine.strikeGroupLeaveInterrupts());
    EXPECT_FALSE(mine.shouldResetWhenOnStrikeGroupFollow());
    EXPECT_FALSE(mine.isLatentCommand());
    EXPECT_FALSE(mine.propegateCommandTo(squadron));
    EXPECT_FALSE(mine.shouldEvadeExplosion());
    EXPECT_FALSE(mine.launchGroupingAware());
    EXPECT_EQ(mine.getEntToNotAvoid(), nullptr);
    EXPECT_EQ(mine.getEntToNotCollideWith(), nullptr);

    KitCommand alone(COMMAND_Guard);
    EXPECT_EQ(alone.getDestinationDtrm(), vector3::zero) << "without a squadron";
    EXPECT_EQ(alone.getPlayerIndex(), -1);
    EXPECT_EQ(alone.getStaticInfo(), nullptr);
    squadron->removeInternals();
    EXPECT_EQ(mine.getStaticInfo(), nullptr) << "without a lead ship";
    EXPECT_EQ(mine.getPlayerIndex(), -1);
}

// Move requests: only the active command of a squadron whose tactics is 0 or 1 passes them on;
// without a formation any is taken, without a formation command none.
TEST_F(CommandTest, MoveRequestsGoToTheFormationsCommand)
{
    struct Case {
        const char* what;
        bool active;
        uint32_t tactics;
        int formationCommand;  // -1 none, 0 refuses, 1 takes
        bool expected;
    };
    const Case cases[] = {
        {"aggressive, taken", true, 0, 1, true},
        {"defensive, taken", true, 1, 1, true},
        {"passive", true, 2, 1, false},
        {"not the active command", false, 1, 1, false},
        {"no formation command", true, 1, -1, false},
        {"the formation command refuses", true, 1, 0, false},
    };
    for (const Case& c : cases) {
        Squadron* squadron = Spawn();
        squadron->m_tactics = (squadron->m_tactics & ~0xFu) | c.tactics;
        auto* command = new KitCommand(COMMAND_Attack, squadron);
        if (c.active)
            squadron->setActiveCommand(command);
        if (c.formationCommand >= 0) {
            auto* flight = new SimKit::FixedFormationCommand(FormationCommand::Attack, nullptr);
            flight->m_takesMoveRequests = c.formationCommand == 1;
            squadron->m_formation->setFormationCommand(flight);
        }
        EXPECT_EQ(command->handleMoveRequest(vector3(1, 2, 3)), c.expected) << c.what;
        EXPECT_EQ(command->canHandleMoveRequests(), c.expected) << c.what;
        if (!c.active)
            delete command;
        squadron->getLeadShip()->kill();
    }
}

// The clean-ups: the active command idles the formation; an emergency also cleans up the
// formation's command first; a command that is not active touches nothing.
TEST_F(CommandTest, CleanUpsIdleTheFormationOnlyForTheActiveCommand)
{
    Squadron* squadron = Spawn();
    auto* active = new KitCommand(COMMAND_Attack, squadron);
    squadron->setActiveCommand(active);
    squadron->m_formation->setFormationCommand(new SimKit::FixedFormationCommand(FormationCommand::Attack, nullptr));
    CallRecorder recorder;
    active->emergencyCleanUp();
    EXPECT_EQ(recorder.names(), (std::vector<std::string>{"FormationCommand::emergencyCleanUp", "Formation::Idle"}));
    EXPECT_EQ(squadron->m_formation->getFormationCommand(), nullptr) << "idling deletes it";
    recorder.clear();
    KitCommand parked(COMMAND_Resource, squadron);
    parked.cleanUpCommand();
    parked.emergencyCleanUp();
    EXPECT_TRUE(recorder.names().empty());
}

// The debug lines: the name, in (0.8, 0.8, 1, 1); found without regard to case.
TEST_F(CommandTest, DebugLines)
{
    Squadron* squadron = Spawn();
    MoveCommand move(squadron, vector3(5, 0, 0), Command::CO_Order);
    std::vector<Command::DebugString> lines;
    move.getDebugStrings(lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "COMMAND_Move");
    EXPECT_EQ(std::vector<float>(lines[0].colour, lines[0].colour + 4), (std::vector<float>{0.8f, 0.8f, 1.0f, 1.0f}));
    EXPECT_TRUE(move.debugStringContains("command_move"));
    EXPECT_FALSE(move.debugStringContains("COMMAND_Mov"));
    EXPECT_FALSE(move.debugStringContains(nullptr));
}

// The table's names by kind; "Parade" names both the parade and the rally parade.
TEST(CommandTableTest, Names)
{
    const char* const expected[25] = {"Idle",         "Move",      "Attack",   "Build",   "Dock",   "Resource",
                                      "Launch",       "WaypointMove", "Parade", "Guard",  "Capture", "Hyperspace",
                                      "MoveToEnt",    "FormHyperspaceGate", "HyperspaceViaGate", "Repair", "Retire",
                                      "Despawn",      "LayMines",  "Salvage",  "AttackMove", "Parade", "SalCap",
                                      "Rotate",       "Custom"};
    for (int i = 0; i < 25; ++i)
        EXPECT_STREQ(commandNameGet(static_cast<CommandType>(i)), expected[i]) << i;
    EXPECT_STREQ(commandNameGet(static_cast<CommandType>(25)), "");
    EXPECT_STREQ(commandNameGet(static_cast<CommandType>(-1)), "");
}

// The icons: each key of "icons" names the first kind of that name (any case); the rally parade
// never gets "Parade"; unknown and overlong keys make nothing; the walk stops at a non-table entry;
// a missing or broken file leaves every icon null, traced with the file's name.
class CommandIconsTest : public ::testing::Test {
protected:
    CommandIconsTest()
    {
        SimKit::aliasFolder("data", m_dir.Path());
        SimHooks::interface().makeIcon = [](LuaConfig& entry) { return new UIGraphicTexture2D(entry); };
        SimHooks::interface().deleteIcon = [](UIGraphicTexture2D* icon) { delete icon; };
    }
    ~CommandIconsTest() override
    {
        commandIconsShutdown();
        SimHooks::interface() = SimHooks::Interface();
        SimKit::removeAliasFolder("data", m_dir.Path());
    }
    void Write(const std::string& text) { QvTest::WriteFile(m_dir / "UI/CommandIcons/CommandIcons.lua", text); }
    std::vector<int> WithIcons() const
    {
        std::vector<int> out;
        for (int i = 0; i < COMMAND_Count; ++i) {
            if (commandIconGet(static_cast<CommandType>(i)) != nullptr)
                out.push_back(i);
        }
        return out;
    }

    QvTest::TempDir m_dir;
};

TEST_F(CommandIconsTest, KeysNameTheirKinds)
{
    const std::string longKey(1500, 'M');
    Write("icons = {\n"
          "  Move = { texture = 'move.tga' },\n"
          "  attack = { texture = 'attack.tga' },\n"
          "  PARADE = { texture = 'parade.tga' },\n"
          "  Nonsense = { texture = 'none.tga' },\n"
          "  " + longKey + " = { texture = 'long.tga' },\n"
          "}\n");
    ASSERT_TRUE(commandIconsStartup());
    EXPECT_EQ(WithIcons(), (std::vector<int>{COMMAND_Move, COMMAND_Attack, COMMAND_Parade}));
    EXPECT_EQ(commandIconGet(COMMAND_RallyParade), nullptr) << "type 21 never gets Parade";
    EXPECT_EQ(commandIconGet(COMMAND_Move)->kind(), "texture2D");
    EXPECT_TRUE(commandIconsShutdown());
    EXPECT_TRUE(WithIcons().empty());
}

// The walk takes the entries in the order the configuration delivers them: the oracle walks the
// same table with the configuration itself and stops at the first number.
TEST_F(CommandIconsTest, ANonTableEntryEndsTheWalk)
{
    const std::string text = "icons = { Move = { t = 1 }, Attack = 3, Dock = { t = 2 }, Guard = { t = 3 },"
                             " Launch = 4, Retire = { t = 5 } }\n";
    Write(text);
    std::vector<int> expected;
    {
        LuaConfig oracle("");
        ASSERT_TRUE(oracle.RunString(text.c_str(), false));
        oracle.PushTable("icons");
        LuaConfig::Iterator entry;
        while (oracle.NextEntry(entry) && entry.type == LuaConfig::LT_Table) {
            for (int i = 0; i < COMMAND_Count; ++i) {
                if (entry.name == commandNameGet(static_cast<CommandType>(i))) {
                    expected.push_back(i);
                    break;
                }
            }
        }
        oracle.PopTable();
    }
    std::sort(expected.begin(), expected.end());
    ASSERT_TRUE(commandIconsStartup());
    EXPECT_EQ(WithIcons(), expected);
    Write("icons = { Move = 3 }\n");
    commandIconsShutdown();
    ASSERT_TRUE(commandIconsStartup());
    EXPECT_TRUE(WithIcons().empty());
}

TEST_F(CommandIconsTest, AMissingOrBrokenFileLeavesEveryIconNull)
{
    for (const char* text : {static_cast<const char*>(nullptr), "icons = { Move = { texture = 'm' }\n"}) {
        if (text != nullptr)
            Write(text);
        SimKit::Diagnostics diagnostics;
        EXPECT_FALSE(commandIconsStartup()) << (text != nullptr ? "broken" : "missing");
        EXPECT_TRUE(diagnostics.contains("Command icons: could not load data:UI\\CommandIcons\\CommandIcons.lua; the "
                                         "commands have no icons"));
        EXPECT_TRUE(WithIcons().empty());
    }
}

// Without the interface's hooks the file is read but no icon is made.
TEST_F(CommandIconsTest, WithoutTheInterfaceNoIconIsMade)
{
    SimHooks::interface() = SimHooks::Interface();
    Write("icons = { Move = { texture = 'move.tga' } }\n");
    EXPECT_TRUE(commandIconsStartup());
    EXPECT_TRUE(WithIcons().empty());
}

}  // namespace
