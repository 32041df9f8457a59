// The legacy computer player's script: which file it loads, the environment it binds (with the
// simulation proxy's queries), the scripts that fail (fatal reports naming them, the player
// inactive for good), thinking once more than 1.9999 s have gathered, the phase flags the script
// turns off while its rules still run, and the AI stream seeded from the timer alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/CPUPlayer/QV2CpuPlayer.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Platform/Timer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {

const char kSource[] = "computer player scripts";
// `oninit` leaves the player's race in the global `started`, so a test can tell from that number
// that this script ran and for which player.
const char kDefault[] = "function oninit()\n  started = getRace()\nend\n";

uint64_t gCounter = 1;
// A plain function over a global, as `Timer::setCounterSource` takes a pointer. Time stands still
// under it until a test writes `gCounter`.
uint64_t PinnedCounter() { return gCounter; }

class LegacyCpuPlayerScript : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The random streams come up before the universe and go down after it in `TearDown`.
        allocateRandomStreams();
        universe = SimKit::newUniverse();
        // Player 0 has race 1 and player 1 has race 2. The numbers differ within each player, so a
        // script handed the index in place of the race would fail the checks.
        universe->addPlayer(new Player(0, 1));
        universe->addPlayer(new Player(1, 2));
        write("AI/default.lua", kDefault);
        std::string windows = m_dir.Path();
        // The temporary folder's path is turned to backslashes before `FilePathHD::Create` gets
        // it. With the alias below, "Data:AI/own.lua" names the file that `write("AI/own.lua",
        // ...)` made.
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        m_added = FilePath::AddAlias("Data", kSource, 1000, FilePathHD::Create(windows.c_str(), SM_Read));
        ASSERT_TRUE(m_added);
    }
    void TearDown() override
    {
        // The counter source is a global setting. Left pinned, it would give the tests that follow
        // a clock that never moves.
        Timer::setCounterSource(nullptr);
        if (m_added)
            FilePath::RemoveAlias("Data", kSource);
        // All aliases are dropped only once no source is left in the table, so sources registered
        // by other code keep theirs.
        if (FilePath::GetSourceTable().empty())
            FilePath::RemoveAllAliases();
        delete universe;
        universe = nullptr;
        shutdownAllRandomStreams();
    }
    void write(const std::string& name, const std::string& text) { QvTest::WriteFile(m_dir / name, text); }
    // Reads a global of the player's script. The value starts at -1, which no check here accepts,
    // so a global that `GetNumber` leaves unwritten shows up as a failure.
    double number(QV2CpuPlayer& cpu, const char* name)
    {
        double value = -1.0;
        cpu.getLuaConfig()->GetNumber(name, value);
        return value;
    }
    // Steps of the game task's fixed 0.1 s.
    static void Steps(QV2CpuPlayer& cpu, int count)
    {
        for (int i = 0; i < count; ++i)
            cpu.Think(0.1f);
    }

    QvTest::TempDir m_dir;
    bool m_added = false;
};

TEST_F(LegacyCpuPlayerScript, TheNamedFileWhenItExistsElseTheDefaultScriptWhateverTheRace)
{
    // 7 is the race of neither player, so `started` cannot be mistaken for what the default script
    // would have left.
    write("AI/own.lua", "function oninit()\n  started = 7\nend\n");
    struct Case {
        const char* name;
        uint32_t player;
        const char* given;
        const char* loaded;
        double started;  // what oninit left: the player's race for the default script
    };
    const Case cases[] = {
        {"no name, race 1", 0, "", QV2CpuPlayer::kDefaultScript, 1},
        {"no name, race 2", 1, "", QV2CpuPlayer::kDefaultScript, 2},
        {"a missing file", 1, "Data:AI/missing.lua", QV2CpuPlayer::kDefaultScript, 2},
        {"a file that exists", 0, "Data:AI/own.lua", "Data:AI/own.lua", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QV2CpuPlayer cpu;
        EXPECT_TRUE(cpu.Init(c.player, c.given));
        // The path asked for is kept even when the default script is loaded in its place: for the
        // missing file `getScriptPath` still gives "Data:AI/missing.lua" while `getLoadedScript`
        // gives the default.
        EXPECT_EQ(cpu.getScriptPath(), c.given);
        EXPECT_EQ(cpu.getLoadedScript(), c.loaded);
        EXPECT_EQ(number(cpu, "started"), c.started);
        EXPECT_TRUE(cpu.IsEnabled());
    }
}

TEST_F(LegacyCpuPlayerScript, TheScriptSeesTheLegacyNumbersFunctionsAndPhaseFlags)
{
    // Everything is done inside `oninit` and left in globals, to be read once `Init` returns.
    // Several answers are packed into one number: the flags add 1, 2 and 4, so all three on makes
    // 7, and `races` is 1 * 10 + 2 = 12.
    write("AI/probe.lua",
          "function oninit()\n"
          "  aitrace(\"nothing is written\")\n"
          "  numbers = LT_TABLE * 100 + LT_NUMBER * 10 + LT_STRING\n"
          "  races = Race_Aldessan * 10 + Race_Morth\n"
          "  race = getRace()\n"
          "  flags = 0\n"
          "  if cp_processResource == 1 then flags = flags + 1 end\n"
          "  if cp_processMilitary == 1 then flags = flags + 2 end\n"
          "  if cp_processPassiveAbilities == 1 then flags = flags + 4 end\n"
          "  before = g_LOD\n"
          "  setLevelOfDifficulty(2)\n"
          "  setLevelOfDifficulty(7)\n"
          "  level = getLevelOfDifficulty()\n"
          "  after = g_LOD\n"
          "  money = GetRU()\n"
          "  busy = IsResearchBusy()\n"
          "  squadrons = NumSquadrons(3) + NumSquadronsQ(3) + NumSubSystemsQ(3)\n"
          "  roll = Rand(5)\n"
          "  within = RandomRange(3, 4)\n"
          "end\n");
    // The settings and the player's money must be in place before `Init`, because `oninit` reads
    // `g_LOD` and `GetRU()` while `Init` runs. Setting them later would leave `before` and `money`
    // with other values.
    GameSettings::Replace(MD5Hash())->setMaxPlayers(2);
    GameSettings::Instance()->slot(1).level = 1;
    universe->getPlayer(1)->setNumResourceUnits(QV2_Fixed<10>(1234));
    QV2CpuPlayer cpu;
    ASSERT_TRUE(cpu.Init(1, "Data:AI/probe.lua"));
    // The settings can go now: the script has run and its results stay in its globals.
    // `getLevelOfDifficulty` further down still answers 2 without them.
    GameSettings::Shutdown();
    EXPECT_EQ(number(cpu, "money"), 1234) << "the proxy's queries see the player";
    EXPECT_EQ(number(cpu, "busy"), 0);
    EXPECT_EQ(number(cpu, "squadrons"), 0);
    EXPECT_EQ(number(cpu, "numbers"), 423);
    EXPECT_EQ(number(cpu, "races"), 12);
    EXPECT_EQ(number(cpu, "race"), 2);
    EXPECT_EQ(number(cpu, "flags"), 7) << "the three phase flags start true";
    EXPECT_EQ(number(cpu, "before"), 1) << "the slot's level";
    EXPECT_EQ(number(cpu, "level"), 2) << "a level beyond 2 changes nothing";
    EXPECT_EQ(number(cpu, "after"), 2);
    EXPECT_EQ(cpu.getLevelOfDifficulty(), 2);
    // The timer is not pinned in this test and the AI stream is seeded from it, so only the ranges
    // can be checked: `Rand(5)` stays below 5, while `RandomRange(3, 4)` may give either end.
    EXPECT_GE(number(cpu, "roll"), 0);
    EXPECT_LT(number(cpu, "roll"), 5);
    EXPECT_GE(number(cpu, "within"), 3);
    EXPECT_LE(number(cpu, "within"), 4);
}

TEST_F(LegacyCpuPlayerScript, AScriptThatFailsIsAFatalReportNamingItAndThePlayerStaysInactive)
{
    // The first script does not parse, as its parameter list is never closed, so it fails at
    // loading. The other two load without error but define no `oninit`, which is a different
    // report.
    write("AI/broken.lua", "function oninit(\n");
    write("AI/noinit.lua", "rules = 1\n");
    write("AI/empty.lua", "");
    struct Case {
        const char* script;
        const char* report;
    };
    const Case cases[] = {
        {"Data:AI/broken.lua", "CPUPLAYER -- Error in loading AI lua script (Data:AI/broken.lua)"},
        {"Data:AI/noinit.lua",
         "CPUPLAYER -- error in CPUPlayer: oninit() function was not found in CPU script (Data:AI/noinit.lua)"},
        {"Data:AI/empty.lua",
         "CPUPLAYER -- error in CPUPlayer: oninit() function was not found in CPU script (Data:AI/empty.lua)"},
    };
    QvTest::FatalReportsExpected expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Made anew for each script, so the count of one fatal report belongs to this script
        // alone. It is declared before the player and so outlives it.
        SimKit::Diagnostics diagnostics;
        QV2CpuPlayer cpu;
        EXPECT_FALSE(cpu.Init(0, c.script));
        EXPECT_TRUE(diagnostics.contains(c.report));
        EXPECT_EQ(diagnostics.fatalCount(), 1u);
        EXPECT_TRUE(cpu.isBroken());
        EXPECT_FALSE(cpu.IsEnabled());
        // Enabling it again (a campaign's slot handed back) keeps it off, and it never thinks.
        cpu.Enable(true);
        EXPECT_FALSE(cpu.IsEnabled());
        // 40 steps are 4 s, enough for two thinks by a working player.
        Steps(cpu, 40);
        EXPECT_EQ(cpu.thinkCount(), 0u);
    }
    // A good player beside them goes on.
    QV2CpuPlayer good;
    EXPECT_TRUE(good.Init(1, ""));
    Steps(good, 20);
    EXPECT_EQ(good.thinkCount(), 1u);
}

TEST_F(LegacyCpuPlayerScript, ThinkingRunsTheRulesOnceMoreThanTwoSecondsHaveGathered)
{
    // The rule adds one to `runs` each time it is run, so `runs` must keep pace with
    // `thinkCount()`.
    write("AI/count.lua",
          "runs = 0\n"
          "function count()\n  runs = runs + 1\nend\n"
          "function oninit()\n  Rule_Add(\"count\")\nend\n");
    QV2CpuPlayer cpu;
    ASSERT_TRUE(cpu.Init(0, "Data:AI/count.lua"));
    struct Case {
        int steps;  // more steps of 0.1 s
        uint32_t thinks;
    };
    // The steps add up on one player: 19 steps gather 1.9 s and give no think, the 20th reaches
    // 2.0 s and gives the first. The next 19 give none, so the gathered time starts over after a
    // think. The last 40 bring the total to 80 steps and 4 thinks.
    const Case cases[] = {{19, 0}, {1, 1}, {19, 1}, {1, 2}, {40, 4}};
    for (const Case& c : cases) {
        Steps(cpu, c.steps);
        EXPECT_EQ(cpu.thinkCount(), c.thinks);
        EXPECT_EQ(number(cpu, "runs"), c.thinks);
    }
    // A disabled player gathers no time.
    cpu.Enable(false);
    // Another 4 s would have raised the count from 4 to 6 had the player been enabled.
    Steps(cpu, 40);
    EXPECT_EQ(cpu.thinkCount(), 4u);
}

TEST_F(LegacyCpuPlayerScript, PhaseFlagsTheScriptClearsStopTheirPhasesWhileTheRulesRun)
{
    struct Case {
        const char* name;
        const char* clear;
        uint32_t resource, military, passive;
    };
    // Each number is how often the phase ran in the 40 steps below, which hold two thinks: 2 for a
    // phase left on, 0 for one turned off before the first think.
    const Case cases[] = {
        {"all on", "", 2, 2, 2},
        {"no military", "cp_processMilitary = 0\n", 2, 0, 2},
        {"no resources", "cp_processResource = 0\n", 0, 2, 2},
        {"no passive abilities", "cp_processPassiveAbilities = 0\n", 2, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same file is written over for each case. The clearing line goes in just before the
        // closing `end`, so it runs as part of `oninit`.
        write("AI/flags.lua", std::string("runs = 0\nfunction count()\n  runs = runs + 1\nend\n"
                                          "function oninit()\n  Rule_Add(\"count\")\n") +
                                  c.clear + "end\n");
        QV2CpuPlayer cpu;
        ASSERT_TRUE(cpu.Init(0, "Data:AI/flags.lua"));
        Steps(cpu, 40);
        EXPECT_EQ(number(cpu, "runs"), 2) << "the rules run whatever the flags";
        EXPECT_EQ(cpu.resourcePhases(), c.resource);
        EXPECT_EQ(cpu.militaryPhases(), c.military);
        EXPECT_EQ(cpu.passivePhases(), c.passive);
    }
}

TEST_F(LegacyCpuPlayerScript, TheAIStreamIsSeededFromTheTimerAlone)
{
    Timer::setCounterSource(&PinnedCounter);
    // Returns the AI stream's first draw after an `Init` at the given counter. The draw moves the
    // stream on, so equal results from two calls show that `Init` seeds it afresh.
    const auto drawAfterInit = [](uint64_t counter) {
        gCounter = counter;
        QV2CpuPlayer cpu;
        EXPECT_TRUE(cpu.Init(0, ""));
        return randomStreams->stream(QV2CpuPlayer::kAIStream).hashRandom();
    };
    const uint32_t first = drawAfterInit(1000);
    EXPECT_EQ(drawAfterInit(1000), first) << "the same counter seeds the same stream";
    EXPECT_NE(drawAfterInit(2000), first);
    // The deterministic streams are not touched.
    allocateRandomStreams();
    // The first draw of stream 0 with no computer player about. The streams are then allocated
    // again to bring stream 0 back to its start, so any draw or seeding of it by `Init` would
    // change the number compared below.
    const uint32_t fresh = randomStreams->stream(0).hashRandom();
    allocateRandomStreams();
    drawAfterInit(3000);
    EXPECT_EQ(randomStreams->stream(0).hashRandom(), fresh);
}

}  // namespace

// The player queries of this edition: the fifteen counts and military values with the selector
// numbers, and none of the race, persona, rules or object-tag queries.
TEST_F(LegacyCpuPlayerScript, TheScriptHasTheLegacyPlayerQueriesOnly)
{
    QV2CpuPlayer cpu;
    ASSERT_TRUE(cpu.Init(0, ""));
    LuaConfig* L = cpu.getLuaConfig();
    const char* const bound[] = {
        "PlayersTotal",          "PlayersAlive",             "PlayersPopulation",           "PlayersMilitaryPopulation",
        "PlayersUnitTypeCount",  "PlayersMilitary_Fighter",  "PlayersMilitary_Corvette",    "PlayersMilitary_Frigate",
        "PlayersMilitary_Total", "PlayersMilitary_Threat",   "PlayersMilitary_AntiFighter", "PlayersMilitary_AntiCorvette",
        "PlayersMilitary_AntiFrigate", "Player_IsEnemy",     "Player_Self",
    };
    for (const char* name : bound)
        EXPECT_EQ(L->GetType(name), LuaConfig::LT_Function) << name;
    // A name the host does not bind reads as nil, so binding one of these by mistake fails here.
    const char* const absent[] = {
        "SelfRace_DoesHaveTag", "SelfRace_GetString", "SelfRace_GetNumber",   "Persona_DoesHaveTag",
        "Persona_GetString",    "Persona_GetNumber",  "PlayerRace_DoesHaveTag", "PlayerRace_GetString",
        "PlayerRace_GetNumber", "Rules_DoesHaveTag",  "Rules_GetSettingString", "Rules_GetSettingNumber",
        "Rules_GetString",      "Rules_GetNumber",    "Ent_DoesHaveTag",      "Ent_GetStaticString",
        "Ent_GetStaticNumber",
    };
    for (const char* name : absent)
        EXPECT_EQ(L->GetType(name), LuaConfig::LT_Nil) << name;
    // `player_all` is enemy and ally together, 16 + 8 = 24. The last three follow from the
    // fixture's two players: indexes 0 to 1, 2 in total.
    const struct {
        const char* name;
        double value;
    } numbers[] = {{"player_enemy", 16}, {"player_ally", 8}, {"player_all", 24},
                   {"player_min", 0},    {"player_max", 1},  {"player_total", 2}};
    for (const auto& n : numbers)
        EXPECT_EQ(number(cpu, n.name), n.value) << n.name;
    // The answers go into globals because `number` can read nothing else. Player 0 asks about
    // player 1, with whom the fixture sets up no alliance.
    ASSERT_TRUE(L->RunString("total = PlayersTotal()\nself = Player_Self()\nenemy = Player_IsEnemy(1)\n", false));
    EXPECT_EQ(number(cpu, "total"), 2);
    EXPECT_EQ(number(cpu, "self"), 0);
    EXPECT_EQ(number(cpu, "enemy"), 1);
}

// The script host guards the functions a script holds: assigning anything but a C function to a
// global that holds a function is refused (reported, the function kept), nil among them, while
// other globals take nil as Lua has them.
TEST_F(LegacyCpuPlayerScript, AssigningNilToAGlobalFunctionKeepsItWhileOtherGlobalsClear)
{
    // `count = nil` stands after the refused `helper = nil`, so finding `count` cleared also shows
    // that a refusal does not stop the script. `Build` is not defined here: it is one of the
    // host's own functions.
    write("AI/nils.lua",
          "function helper()\n  return 1\nend\n"
          "count = 3\n"
          "function oninit()\n"
          "  helper = nil\n"
          "  count = nil\n"
          "  Build = nil\n"
          "end\n");
    QV2CpuPlayer cpu;
    ASSERT_TRUE(cpu.Init(0, "Data:AI/nils.lua"));
    LuaConfig* L = cpu.getLuaConfig();
    EXPECT_EQ(L->GetType("helper"), LuaConfig::LT_Function) << "a Lua function is kept";
    EXPECT_EQ(L->GetType("Build"), LuaConfig::LT_Function) << "a bound function is kept";
    EXPECT_EQ(L->GetType("count"), LuaConfig::LT_Nil);
}
