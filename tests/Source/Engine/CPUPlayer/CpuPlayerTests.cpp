// The computer player in a game world: its script and environment, the think cycle and its
// switches, the random functions, difficulty, tracing, bad scripts and arguments, the player
// queries' selectors and modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Source/Engine/CPUPlayer/CpuBlob.h"
#include "Source/Engine/CPUPlayer/CpuPlayerQuery.h"
#include "Source/Engine/CPUPlayer/CpuResourceManager.h"
#include "Source/Engine/CPUPlayer/CpuTargets.h"
#include "Source/Engine/CPUPlayer/QV2CpuPlayer.h"
#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/NIS/NISManager.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Platform/CmdLine.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/ScopedOption.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/Sim/SimKitSave.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"

namespace {

using QvTest::Option;
using QvTest::Unmount;

using SimKit::CallRecorder;
using SimKit::Diagnostics;

// A world of three players (0 and 1 allied) and a folder mounted as "Data:" into which the tests
// write their AI scripts.
class CpuPlayerTest : public ::testing::Test {
protected:
    // Mounts the test folder under the "Data" alias before a player is made, because Init opens
    // its scripts through that alias. The world already exists with three players at this point,
    // since members are built before the constructor's body runs.
    CpuPlayerTest() : world(3)
    {
        std::string windows = dir.Path();
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        // Read before AddAlias: afterwards the table holds at least the alias added here and could
        // no longer tell whether there were sources before. The destructor hands the answer to
        // Unmount.
        m_hadAliases = !FilePath::GetSourceTable().empty();
        FilePath::AddAlias("Data", "Raw HD Data", 99, FilePathHD::Create(windows.c_str(), SM_Read), false);
    }
    // The destructor's body runs before the members are destroyed, so the alias is gone while the
    // folder it points to still exists.
    ~CpuPlayerTest() override { Unmount(m_hadAliases); }

    void Script(const std::string& file, const std::string& text) { QvTest::WriteFile(dir / file, text); }
    // A computer player for player 1 running this text as the default script.
    std::unique_ptr<QV2CpuPlayer> Player(const std::string& text, const char* given = "")
    {
        // The text is written before Init, which loads and runs it. With an empty given name, or
        // one that names no file, Init falls back to this default script.
        Script("AI/Default/default.lua", text);
        auto cpu = std::make_unique<QV2CpuPlayer>();
        cpu->Init(1, given);
        return cpu;
    }
    // Reads a global number from the player's script state. The odd start value keeps a global
    // that GetNumber does not fill from passing as a plausible 0.
    static double Number(QV2CpuPlayer& cpu, const char* name)
    {
        double value = -12345.0;
        cpu.getLuaConfig()->GetNumber(name, value);
        return value;
    }
    // The assertion leaves only this helper when the code fails to run. The calling test carries
    // on, so its later checks may report errors that follow from the first one.
    static void Run(QV2CpuPlayer& cpu, const char* code) { ASSERT_TRUE(cpu.getLuaConfig()->RunString(code, false)) << code; }

    // Members are destroyed in reverse order: the world goes first, then the folder, then the
    // diagnostics, so reports made while the world is torn down still have their listener.
    Diagnostics diagnostics;
    QvTest::TempDir dir;
    SimKit::World world;
    bool m_hadAliases = false;
};

// The rule added by oninit raises the global counter by one each time the rules run, so thinks
// equals the number of think cycles since Init.
const char kCounting[] =
    "function oninit() thinks = 0; Rule_Add('count') end\n"
    "function count() thinks = thinks + 1 end\n";

TEST_F(CpuPlayerTest, FortyStepsThinkOnceOnTheFortiethAndTimeOffOrInACinematicDoesNotCount)
{
    auto cpu = Player(kCounting);
    ASSERT_TRUE(cpu->IsEnabled());
    // 39 steps make 1.95 s and the fortieth makes 2.0 s. Because the limit lies slightly under 2
    // s, a small float rounding error in the sum does not push the think to the next step.
    for (int i = 1; i <= 39; ++i)
        cpu->Think(0.05f);
    EXPECT_EQ(Number(*cpu, "thinks"), 0.0) << "39 x 0.05 s is not yet past 1.9999 s";
    cpu->Think(0.05f);
    EXPECT_EQ(Number(*cpu, "thinks"), 1.0);
    // The clock is set back to exactly zero and not reduced by the limit, which would leave a
    // small remainder here.
    EXPECT_EQ(cpu->thinkTime(), 0.0f);
    // Nothing is carried over from the 0.5 s beyond the limit. If it were, the 20 steps below and
    // the last 19 would reach 0.5 + 1.0 + 0.95 = 2.45 s and think too early.
    cpu->Think(2.5f);
    EXPECT_EQ(Number(*cpu, "thinks"), 2.0) << "a long step thinks at once";

    // Banks 1.0 s before the player is switched off. This time must survive both pauses, as the
    // final count relies on it.
    for (int i = 0; i < 20; ++i)
        cpu->Think(0.05f);
    cpu->Enable(false);
    // 100 steps make 5 s, enough for two thinks if time ran while the player is off.
    for (int i = 0; i < 100; ++i)
        cpu->Think(0.05f);
    // A cinematic plays (one made in memory, with nothing in it).
    ASSERT_TRUE(NISManager::startup());
    ASSERT_NE(NISManager::i()->adopt("still", std::make_unique<NIS>()), nullptr);
    ASSERT_NE(NISManager::i()->play("still", vector3(), matrix3::ident, false), 0u);
    // Enabled again while the cinematic plays, so that in the next 100 steps the cinematic alone
    // holds the clock.
    cpu->Enable(true);
    for (int i = 0; i < 100; ++i)
        cpu->Think(0.05f);
    // The cinematic must have ended before the last steps, or they would not count either. The
    // shutdown pairs with the startup above and leaves no manager behind for other tests.
    NISManager::i()->stop();
    NISManager::shutdown();
    EXPECT_EQ(Number(*cpu, "thinks"), 2.0);
    for (int i = 0; i < 19; ++i)
        cpu->Think(0.05f);
    EXPECT_EQ(Number(*cpu, "thinks"), 2.0) << "only the 20 steps before and these 19 count";
    // 20 + 19 + 1 steps make forty, so the third think falls exactly here.
    cpu->Think(0.05f);
    EXPECT_EQ(Number(*cpu, "thinks"), 3.0);
}

// The rules run before the phases of a think, and each phase reads its switch when its turn comes.
// A rule can therefore stop a phase in the very think in which it clears the switch.
TEST_F(CpuPlayerTest, ASwitchClearedByARuleSkipsItsPhaseInTheSameThink)
{
    auto cpu = Player("function oninit() Rule_Add('calm') end\n"
                      "function calm() cp_processMilitary = 0 end\n");
    CallRecorder recorder;
    // Marks that only the resource manager's housekeeping and update overwrite.
    CpuResourceManager& resources = *cpu->common().resourceManager;
    // Both values differ from what a think leaves in this world, so finding them changed proves
    // that the two resource steps ran although the military phase was skipped.
    resources.m_lastKnownAvailableSlots = 99;
    resources.m_canCollectSalvage = true;
    // A single step of 2.0 s is past the limit, so this one call makes exactly one think.
    cpu->Think(2.0f);
    EXPECT_FALSE(cpu->cp_processMilitary);
    EXPECT_EQ(recorder.count("CpuFleetCommand::Update"), 0u);
    EXPECT_EQ(recorder.count("CpuFleetCommand::UpdatePassiveAbilities"), 1u);
    EXPECT_FALSE(resources.m_canCollectSalvage) << "the resource update ran";
    EXPECT_EQ(resources.m_lastKnownAvailableSlots, 0u) << "the housekeeping ran";
    // Script assignments reach the C++ switches without a think in between. The value is taken as
    // a number: 0 turns the switch off, although Lua itself treats 0 as true.
    Run(*cpu, "cp_processMilitary = 1 cp_processPassiveAbilities = 0");
    EXPECT_TRUE(cpu->cp_processMilitary);
    EXPECT_FALSE(cpu->cp_processPassiveAbilities);
}

TEST_F(CpuPlayerTest, TheScriptIsTheGivenFileWhenItExistsElseTheDefault)
{
    Script("mine.lua", "function oninit() which = 'mine' end\n");
    struct Case {
        const char* given;
        const char* script;
        const char* which;
    };
    for (const Case& c : {Case{"Data:mine.lua", "Data:mine.lua", "mine"},
                          Case{"Data:missing.lua", QV2CpuPlayer::kDefaultScript, "default"},
                          Case{"", QV2CpuPlayer::kDefaultScript, "default"}}) {
        // Each turn writes the default script anew, and it names itself in the global, so the
        // value read back tells which of the two files really ran. For the absent file getScript
        // answers the default's name, not the one asked for.
        auto cpu = Player("function oninit() which = 'default' end\n", c.given);
        EXPECT_EQ(cpu->getScript(), c.script) << c.given;
        std::string which;
        cpu->getLuaConfig()->GetString("which", which);
        EXPECT_EQ(which, c.which) << c.given;
    }
}

// Three failures are covered: text that does not parse, text without oninit, and an oninit that
// raises an error. The last two give the same report, so the message alone does not tell them
// apart.
TEST_F(CpuPlayerTest, ABrokenScriptIsReportedAndLeavesThePlayerOff)
{
    struct Case {
        const char* script;
        const char* message;
    };
    for (const Case& c : {Case{"function oninit( end", "CPUPLAYER -- Error in loading AI lua script"},
                          Case{"x = 1\n", "CPUPLAYER -- error in CPUPlayer: oninit() function was not found in CPU script"},
                          Case{"function oninit() error('no') end\n",
                               "CPUPLAYER -- error in CPUPlayer: oninit() function was not found in CPU script"}}) {
        // The reports gather across turns, and two cases share one message. Without the clear, the
        // third case could pass on the report of the second.
        diagnostics.clear();
        auto cpu = Player(c.script);
        EXPECT_FALSE(cpu->IsEnabled()) << c.script;
        EXPECT_TRUE(diagnostics.contains(c.message)) << c.script;
        cpu->Enable(true);
        EXPECT_FALSE(cpu->IsEnabled()) << "a broken player stays off";
        // 5 s is well past the limit, so an enabled player would think here. A player that is off
        // must simply do nothing, without a fatal report.
        cpu->Think(5.0f);
        EXPECT_EQ(diagnostics.fatalCount(), 0u);
    }
}

TEST_F(CpuPlayerTest, TheEnvironmentNamesEveryTypeAndResearchItemAndTheConstants)
{
    // The type and the research item are registered before the player is made, because its Init is
    // what copies the known names into the script's globals. The record is made in lower case,
    // while the script sees the name in upper case.
    const uint32_t fighter = Qv2Identify::GetEntStaticId("CPUT_FIGHTER");
    SimKit::plainRecord(EntType::Ship, "cput_fighter", 100.0f, vector3(10, 10, 10));
    const uint32_t study = Qv2Identify::GetResearchId("CputStudy");
    auto cpu = Player("function oninit() end\n");
    EXPECT_EQ(Number(*cpu, "CPUT_FIGHTER"), static_cast<double>(fighter));
    EXPECT_EQ(Number(*cpu, Qv2Identify::GetResearchName(study)), static_cast<double>(study));
    // The ranges are copied into plain globals by script code, so the test reads them just as a
    // script would.
    Run(*cpu, "shipRange = cp_shipDemandRange researchRange = cp_researchDemandRange ssRange = cp_subSystemDemandRange");
    // The player selectors are bits that can be joined: player_enemy 16 plus player_ally 8 is
    // player_all 24. The modes player_min, player_max and player_total are plain numbers from 0 to
    // 2.
    const std::vector<std::pair<const char*, double>> constants = {
        {"InvalidResearch", -1}, {"eMotherShip", 0}, {"eNonCriticalSubSys", 20}, {"eMaxCount", 22},
        {"eMaxUserCount", 32}, {"player_enemy", 16}, {"player_ally", 8}, {"player_all", 24},
        {"player_min", 0}, {"player_max", 1}, {"player_total", 2}, {"LT_TABLE", 4},
        {"LT_NUMBER", 2}, {"LT_STRING", 3}, {"shipRange", 0}, {"researchRange", 0}, {"ssRange", 0}};
    for (const auto& [name, value] : constants)
        EXPECT_EQ(Number(*cpu, name), value) << name;
    // A script finds no global of this name, so it cannot call it.
    EXPECT_EQ(cpu->getLuaConfig()->GetType("exit"), LuaConfig::LT_Nil);
}

TEST_F(CpuPlayerTest, RandomFunctionsDrawOnceFromTheSeededStream)
{
    // The seed has to be forced before the players are made, since oninit already draws numbers
    // during Init.
    Option seed("forceSeed", "4242");
    const char* script = "function oninit() a = Rand(1000) b = Rand(0) c = Rand(1000) d = RandomRange(2, 2) "
                         "e = RandomRange(-1, 1) end\n";
    auto first = Player(script);
    auto second = Player(script);
    // Equal values show that each player starts its own stream from the seed. With one shared
    // stream the second player would go on where the first one stopped.
    for (const char* name : {"a", "b", "c", "d", "e"})
        EXPECT_EQ(Number(*first, name), Number(*second, name)) << name;
    EXPECT_EQ(Number(*first, "b"), 0.0) << "Rand(0) answers 0";
    EXPECT_EQ(Number(*first, "d"), 2.0);
    EXPECT_GE(Number(*first, "e"), -1.0);
    EXPECT_LE(Number(*first, "e"), 1.0);

    // Rand(0) draws, so the value after it is the stream's third draw.
    auto third = Player("function oninit() a = Rand(1000) b = Rand(7) c = Rand(1000) end\n");
    // The third script differs only in its second call, Rand(7) for Rand(0). The same c in both
    // means that the two calls move the stream on by the same amount.
    EXPECT_EQ(Number(*third, "c"), Number(*first, "c"));
}

TEST_F(CpuPlayerTest, DifficultyTakesOnlyZeroToTwoAndSetsTheScriptsLevel)
{
    auto cpu = Player("function oninit() end\n");
    struct Case {
        int level;
        int expected;
    };
    // Starting from 1 tells refusing from clamping: 3 and -1 must leave 1, while clamping would
    // turn them into 2 and 0.
    cpu->setLevelOfDifficulty(1);
    for (const Case& c : {Case{3, 1}, Case{-1, 1}, Case{2, 2}, Case{0, 0}}) {
        cpu->setLevelOfDifficulty(c.level);
        EXPECT_EQ(cpu->getLevelOfDifficulty(), c.expected) << c.level;
        EXPECT_EQ(Number(*cpu, "g_LOD"), c.expected) << c.level;
    }
    // The same rule holds for calls from the script. The level was 0 after the last case, so 5 is
    // refused and 0 is read back; clamping would give 2.
    Run(*cpu, "setLevelOfDifficulty(5) lod = getLevelOfDifficulty()");
    EXPECT_EQ(Number(*cpu, "lod"), 0.0);
}

TEST_F(CpuPlayerTest, TheTraceKeepsPercentSignsAndNamesFrameAndPlayer)
{
    // The option is set before the player is made, because the trace is written from oninit during
    // Init.
    Option trace("doAITrace", "2");
    auto cpu = Player("function oninit() aitrace('100% %d done') end\n");
    // The prefix is frame 0 and player 1 in brackets. The script's text must be passed on as data:
    // used as a format string, its percent signs would be eaten or would read arguments that do
    // not exist.
    EXPECT_TRUE(diagnostics.contains("0[1]: 100% %d done"));
    diagnostics.clear();
    Option quiet("doAITrace", "0");
    auto silent = Player("function oninit() aitrace('hidden') end\n");
    EXPECT_FALSE(diagnostics.contains("hidden"));
}

TEST_F(CpuPlayerTest, WrongArgumentsAndOutOfRangeValuesAnswerSafely)
{
    auto cpu = Player("function oninit() end\n");
    // The binding layer refuses a wrong count or type before the function runs.
    EXPECT_FALSE(cpu->getLuaConfig()->RunString("Rand(1, 2)", false));
    EXPECT_FALSE(cpu->getLuaConfig()->RunString("Build()", false));
    EXPECT_FALSE(cpu->getLuaConfig()->RunString("AddToClass('x', {})", false));

    // Class indices 40 and -1 are out of range and are ignored. Type 7 is added twice to class 31
    // and both entries are kept, so the size is 2, and position 2 is the first one past the end.
    Run(*cpu, "AddToClass(5, 40) AddToClass(5, -1) AddToClass(7, 31) AddToClass(7, 31)\n"
              "r1 = classAt(40, 0) r2 = isOfClass(5, -1) r3 = classSize(31) r4 = classAt(31, 2)\n"
              "r5 = BuildShipAt(99) r6 = Build(0) r7 = CanBuild(123456) r8 = BuildShipType(987)\n"
              "r9 = ShipDemandGet(5) r10 = classSize(-3) r11 = CarrierAt(0) r12 = IsResearchAvailable(77)\n"
              "r13 = NumSquadronsFamily(3) r14 = ShipDemandMaxByClass(30) r15 = Build(424242)\n"
              "if GetResearchName(0) == nil then r16 = 1 else r16 = 0 end\n"
              "r17 = Player_IsEnemy(9) r18 = PlayerRace_GetNumber(9, 'x', 3.5) r19 = isOfClass(7, 31)\n");
    // Queries without an answer give a fixed value: 0 for most, -1000 for a demand never set, the
    // lowest float for the maximum over an empty class, and the caller's own 3.5 for player 9.
    // Build answers 1 for the unknown id 424242, although no order goes out.
    const std::vector<std::pair<const char*, double>> answers = {
        {"r1", 0}, {"r2", 0}, {"r3", 2}, {"r4", 0}, {"r5", 0}, {"r6", 0}, {"r7", 0}, {"r8", 0}, {"r9", -1000},
        {"r10", 0}, {"r11", 0}, {"r12", 0}, {"r13", 0}, {"r14", -3.4028234663852886e38}, {"r15", 1}, {"r16", 1},
        {"r17", 0}, {"r18", 3.5}, {"r19", 1}};
    for (const auto& [name, value] : answers)
        EXPECT_EQ(Number(*cpu, name), value) << name;
    EXPECT_TRUE(cpu->getSimProxy()->buildsInFlight().empty()) << "no builder: nothing sent";
    // The build manager's names: no builder is free, and no stalled job is there to cancel.
    EXPECT_TRUE(cpu->getLuaConfig()->RunString("r20 = IsBuildShipAvailable() RemoveStalledBuildItems()", false));
    EXPECT_EQ(Number(*cpu, "r20"), 0);
    EXPECT_TRUE(cpu->getSimProxy()->cancelsInFlight().empty());
    // Calling a global that does not exist is a Lua error, so the run fails.
    EXPECT_FALSE(cpu->getLuaConfig()->RunString("IsBuilderAvailable()", false)) << "no such name";
    EXPECT_EQ(diagnostics.fatalCount(), 0u);
}

TEST_F(CpuPlayerTest, SelectorsAndModesOfThePlayerQueries)
{
    auto cpu = Player("function oninit() end\n");
    CpuPlayerQuery& query = *cpu->common().playerQuery;
    EXPECT_EQ(query.PlayersTotal(), 3);
    // A selector below the player count picks that one player, and 5 or -1 picks nobody. From 8 on
    // the bits count: 8 is the player's own side, itself included, 16 its enemies, 32 everybody.
    // The unknown bit 64 is ignored, so 64 + 16 acts as 16.
    struct Case {
        int32_t selector;
        std::vector<int32_t> players;
    };
    // Players 0 and 1 are allied; 2 plays alone.
    for (const Case& c : {Case{-1, {}}, Case{0, {0}}, Case{2, {2}}, Case{5, {}}, Case{8, {0, 1}}, Case{16, {2}},
                          Case{24, {0, 1, 2}}, Case{32, {0, 1, 2}}, Case{64 + 16, {2}}}) {
        std::vector<int32_t> chosen;
        // The global scope is needed because the fixture has a method named Player, which hides
        // the class of that name inside the test.
        for (const ::Player* player : query.Select(c.selector))
            chosen.push_back(player->m_playerIndex);
        EXPECT_EQ(chosen, c.players) << c.selector;
    }
    EXPECT_EQ(query.PlayersPopulation(-1, CpuPlayerQuery::player_total), 0);
    // Over an empty selection the maximum and minimum keep their start values, the lowest and
    // highest int. The lowest is written as a subtraction because 2147483648 alone does not fit an
    // int.
    EXPECT_EQ(query.PlayersPopulation(-1, CpuPlayerQuery::player_max), -2147483647 - 1);
    EXPECT_EQ(query.PlayersPopulation(-1, CpuPlayerQuery::player_min), 2147483647);
    EXPECT_EQ(query.PlayersPopulation(-1, 5), 2147483647) << "another mode is the least";
    EXPECT_EQ(query.PlayersAlive(CpuPlayerQuery::player_ally), 2) << "itself included";
    EXPECT_FALSE(query.Player_IsEnemy(1));
    EXPECT_TRUE(query.Player_IsEnemy(2));
    // Player 3 does not exist among 0 to 2; the answer is plainly no.
    EXPECT_FALSE(query.Player_IsEnemy(3));
    EXPECT_EQ(query.Player_Self(), 1);
    EXPECT_EQ(query.SelfRace_GetNumber("nothing", 2.5f), query.PlayerRace_GetNumber(1, "nothing", 2.5f));
    EXPECT_STREQ(query.Rules_GetString("absent", "first"), "first");
    // Asking again with another default shows that the first default was not stored under the
    // name.
    EXPECT_STREQ(query.Rules_GetString("absent", "second"), "second");
    EXPECT_EQ(query.Ent_GetStaticNumber("NO_SUCH_TYPE", "x", 4.0f), 4.0f);
}

// A ship of `player` at x along the first axis, worth `fighters` fighter value.
Squadron* ShipAt(int32_t player, float x, int32_t fighters)
{
    SimKit::KitShip* ship = SimKit::spawnShip(player, vector3(x, 0.0f, 0.0f));
    // The value is written into the static record and not into the ship, so whatever else uses
    // that record sees it too.
    const_cast<ShipStatic*>(ship->getShipStatic())->fighterValue = fighters;
    return ship->getSquadron();
}

TEST_F(CpuPlayerTest, ABlobGathersLeadShipsWithinItsReachAsEnemiesOrMembers)
{
    Squadron* ally = ShipAt(0, 300.0f, 1);
    Squadron* own = ShipAt(1, -300.0f, 1);
    Squadron* near = ShipAt(2, 500.0f, 1);
    Squadron* far = ShipAt(2, 1300.0f, 1);
    world.tick(1);
    const ::Player* self = universe->getPlayer(1);
    for (bool friends : {false, true}) {
        CpuBlob blob(vector3(0, 0, 0), 1000.0f);
        blob.AddSquadrons(self, friends);
        EXPECT_EQ(blob.m_enemies, std::vector<Squadron*>{near}) << "1.3 x the radius is out of reach; friends " << friends;
        // Player 0's ship counts as a member for player 1 because the two are allied. Enemies are
        // gathered either way; members only when friends are asked for.
        const std::vector<Squadron*> members = friends ? std::vector<Squadron*>{ally, own} : std::vector<Squadron*>{};
        std::vector<Squadron*> sorted = blob.m_members;
        // The blob's own order is not under test. Sorting by id gives the order of spawning, ally
        // before own.
        std::sort(sorted.begin(), sorted.end(), [](const Squadron* a, const Squadron* b) { return a->m_id < b->m_id; });
        EXPECT_EQ(sorted, members) << "friends " << friends;
    }
    (void)far;
}

TEST_F(CpuPlayerTest, ATargetKeepsTheEnemySeenForItsMemoryThenForgetsIt)
{
    ShipAt(2, 500.0f, 4);
    world.tick(1);
    const ::Player* self = universe->getPlayer(1);
    struct Case {
        TargetList::Kind kind;
        float memory;
        int keptTicks;  // analyses at 0.05 s apart that still remember the enemy
    };
    // 10 s of memory at 0.05 s a tick is 200 ticks, and the enemy is forgotten on the one that
    // reaches the limit, which leaves 199. With no memory the first analysis without enemies
    // forgets at once.
    for (const Case& c : {Case{TargetList::Defend, 10.0f, 199}, Case{TargetList::Attack, 0.0f, 0}}) {
        TargetList list(c.kind);
        const uint32_t id = list.push_back(vector3(0, 0, 0), 5, 1000.0f, 3, c.memory);
        BaseTarget* target = list.find(id);
        target->Analyze(self);
        EXPECT_EQ(target->m_enemyValue.fighter, 4);
        EXPECT_EQ(target->m_advantage, 4) << "the enemy's fighters meet no anti-fighters";
        // The enemies leave the area: the target looks elsewhere.
        target->m_position = vector3(50000.0f, 0.0f, 0.0f);
        // The area holds a position of its own, so both are moved; otherwise the search could
        // still cover the enemy at 500.
        target->m_area->m_position = target->m_position;
        int kept = 0;
        // 400 ticks are 20 s, twice the longest memory. The bound ends the loop if the enemy is
        // never forgotten, and the count then fails the check below.
        for (int i = 0; i < 400 && target->m_advantage != BaseTarget::kNoEnemy; ++i) {
            world.tick(1);
            // The target's pointer is used right after this call, so the list must keep a target
            // that has merely lost sight of its enemies.
            list.removedead();
            target->Analyze(self);
            kept += target->m_advantage != BaseTarget::kNoEnemy ? 1 : 0;
        }
        EXPECT_NEAR(kept, c.keptTicks, 1) << "memory " << c.memory;
        EXPECT_EQ(target->m_enemyValue.fighter, 0);
        EXPECT_EQ(target->m_advantage, BaseTarget::kNoEnemy);
    }
}


// A saved computer player whose chunk is cut short, or whose saved script text does not run, is
// reported with the save's name as refusing the load (its restore answers false, which ends the
// game's load), and the player itself is left as it was made.
TEST_F(CpuPlayerTest, ADamagedSaveIsReportedByNameAndRefusesTheLoad)
{
    // A fresh player's oninit sets marker to 1 while the save carries 11, so the value read after
    // a restore tells whether the saved state was taken over.
    const char* script = "function oninit() marker = 1 end\n";
    std::string bytes;
    {
        auto saver = Player(script);
        Run(*saver, "marker = 11");
        SaveGameData out(nullptr, SM_Write, SST_Memory, SSWM_Binary);
        out.beginSaving(SaveType_Full);
        ASSERT_TRUE(saver->Save(&out, SaveType_Full));
        out.endSaving();
        bytes = SimKit::bytesOf(out);
    }
    // The place of the saved text is needed twice: to cut the bytes inside it and to spoil it.
    const size_t text = bytes.find("marker");
    ASSERT_NE(text, std::string::npos) << "the globals are saved as text";
    struct Case {
        const char* name;
        std::string bytes;
        bool restored;
        const char* report;
        bool containerReports;  // the save container's own report of the cut
    };
    // Keeping the length leaves the chunk's layout intact, so the container reads it without
    // complaint and the fault shows up only when the script text is run.
    std::string broken = bytes;
    broken.replace(text, 6, "mar(er");  // same length: the text no longer parses
    // The cut keeps three letters of the name, so the data ends in the middle of the saved
    // globals.
    const Case cases[] = {
        {"whole", bytes, true, nullptr, false},
        {"cut", bytes.substr(0, text + 3), false, "its chunk is damaged; the load is refused", true},
        {"unparsable", broken, false, "its script state does not run; the load is refused", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        diagnostics.clear();
        std::optional<QvTest::FatalReportsExpected> expected;
        // The expectation is made for the cut case alone and lives until the end of the turn, so
        // it covers the restore below.
        if (c.containerReports)
            expected.emplace();
        Script(std::string(c.name) + ".sav", c.bytes);
        auto fresh = Player(script);
        const std::string path = std::string("Data:") + c.name + ".sav";
        SaveGameData in(path.c_str(), SM_Read, SST_ReadFile, SSWM_Binary);
        EXPECT_EQ(fresh->Restore(&in), c.restored);
        // After a refused load the player must still have the 1 from its own oninit, with nothing
        // of the save mixed in.
        EXPECT_EQ(Number(*fresh, "marker"), c.restored ? 11.0 : 1.0);
        EXPECT_TRUE(fresh->IsEnabled()) << "the player goes on";
        if (c.report != nullptr) {
            EXPECT_TRUE(diagnostics.contains(c.report));
            EXPECT_TRUE(diagnostics.contains(c.name + std::string(".sav"))) << "the save is named";
        }
    }
}

}  // namespace
