// The legacy match driver as the twin-run scripts use it: what it refuses and with which status,
// the skirmish it starts (a computer player on the default script in every slot, the level's
// fleets and accounts), the seed that pins the computer players' stream, and a game whose broken
// script ends only the players that load it; drawing between the ticks, at -O2 and -O0, leaving
// every line as the undrawn run has it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/Source/Engine/CpuMatchProtocol.h"
#include "tests/Support/TestSupport.h"

namespace {

std::vector<std::string> Lines(const std::string& output, const std::string& kind)
{
    std::vector<std::string> found;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(kind + " ", 0) == 0)
            found.push_back(line);
    return found;
}

// A "P player units squadrons researched" line.
struct PlayerLine {
    uint32_t index = 0;
    float units = 0;
    uint32_t squadrons = 0;
    uint32_t researched = 0;
};

PlayerLine ParsePlayer(const std::string& line)
{
    std::istringstream fields(line);
    std::string kind;
    PlayerLine p;
    fields >> kind >> p.index >> p.units >> p.squadrons >> p.researched;
    return p;
}

QvTest::ProcessResult Drive(std::vector<std::string> args, const char* program = PREVEL_CPU_MATCH_DRIVER)
{
    args.insert(args.begin(), "prevel_cpu_match_driver");
    return QvTest::Run(program, args, {}, 300);
}

TEST(LegacyCpuMatchDriver, BadArgumentsAndUnreadableLevelsEndTheRunWithTheirStatus)
{
    const std::string level = PREVEL_SKIRMISH_LEVEL;
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string error;
    };
    const Case cases[] = {
        {"no arguments", {}, 2, "usage: prevel_cpu_match_driver"},
        {"no seconds", {level, "0", "7"}, 2, "usage:"},
        {"a seed that is no number", {level, "10", "seven"}, 2, "usage:"},
        {"an unknown option", {level, "10", "7", "--fast", "1"}, 2, "usage:"},
        {"an option without its value", {level, "10", "7", "--noise"}, 2, "usage:"},
        {"seconds to save that are no list", {level, "10", "7", "--save-at", "1-"}, 2, "usage:"},
        {"a save and a restore at once", {level, "10", "7", "--save-at", "5", "--restore", "x.sav"}, 2, "usage:"},
        {"a resave without a restore", {level, "10", "7", "--resave", "x.sav"}, 2, "usage:"},
        {"no drawing passes", {level, "10", "7", "--draw", "0"}, 2, "usage:"},
        {"too many drawing passes", {level, "10", "7", "--draw", "9"}, 2, "usage:"},
        {"a program option among too few arguments", {level, "-outOfSync=5", "7"}, 2, "usage:"},
        {"a level that is not there", {level + ".missing", "10", "7"}, 1,
         "cannot read the level '" + level + ".missing'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QvTest::ProcessResult run = Drive(c.args);
        EXPECT_EQ(run.exitCode, c.status);
        EXPECT_NE(run.errors.find(c.error), std::string::npos) << run.errors;
        EXPECT_TRUE(Lines(run.output, "T").empty()) << "nothing is played";
    }
}

TEST(LegacyCpuMatchDriver, TheSkirmishStartsWithAComputerPlayerOnTheDefaultScriptInEverySlot)
{
    const QvTest::ProcessResult run = Drive({PREVEL_SKIRMISH_LEVEL, "3", "7"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // The slots name no script: each player, of either race, loads the default one.
    EXPECT_EQ(Lines(run.output, "C"),
              (std::vector<std::string>{"C 0 on Data:AI/default.lua race 1", "C 1 on Data:AI/default.lua race 2",
                                        "C 2 on Data:AI/default.lua race 1", "C 3 on Data:AI/default.lua race 2"}));
    const std::vector<std::string> ticks = Lines(run.output, "T");
    ASSERT_EQ(ticks.size(), 30u) << "ten ticks a second";
    for (size_t i = 0; i < ticks.size(); ++i) {
        std::istringstream fields(ticks[i]);
        std::string kind, digest, orders, word;
        size_t tick = 0;
        fields >> kind >> tick >> digest >> orders >> word;
        EXPECT_EQ(tick, i);
        EXPECT_EQ(digest.size(), 16u) << ticks[i];
        EXPECT_EQ(orders.size(), 16u) << ticks[i];
        EXPECT_EQ(word.size(), 8u) << ticks[i];
    }
    // Each fleet a carrier, a frigate, a wing and a collector, no research done yet; each account the level's 2000
    // less what the first think's build (at 2 s) has drawn since, alike for the four.
    const std::vector<std::string> players = Lines(run.output, "P");
    ASSERT_EQ(players.size(), 4u);
    for (size_t i = 0; i < players.size(); ++i) {
        const PlayerLine p = ParsePlayer(players[i]);
        EXPECT_EQ(p.index, i) << players[i];
        EXPECT_GT(p.units, 1900.0f) << players[i];
        EXPECT_LT(p.units, 2000.0f) << players[i] << ": the first think builds";
        EXPECT_EQ(p.squadrons, 4u) << players[i];
        EXPECT_EQ(p.researched, 0u) << players[i];
        EXPECT_EQ(players[i].substr(3), players[0].substr(3)) << "the four start alike";
    }
    EXPECT_TRUE(Lines(run.output, "E").empty()) << "nobody is beaten at the start";
    EXPECT_EQ(run.errors.find("FATAL"), std::string::npos) << run.errors;
}

TEST(LegacyCpuMatchDriver, TheSeedPinsTheComputerPlayersStreamAndNothingElse)
{
    const QvTest::ProcessResult first = Drive({PREVEL_SKIRMISH_LEVEL, "2", "7"});
    const QvTest::ProcessResult again = Drive({PREVEL_SKIRMISH_LEVEL, "2", "7"});
    const QvTest::ProcessResult other = Drive({PREVEL_SKIRMISH_LEVEL, "2", "8"});
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    ASSERT_EQ(again.exitCode, 0) << again.errors;
    ASSERT_EQ(other.exitCode, 0) << other.errors;
    ASSERT_EQ(Lines(first.output, "A").size(), 1u);
    EXPECT_EQ(Lines(first.output, "A"), Lines(again.output, "A")) << "the same seed, the same stream";
    EXPECT_NE(Lines(first.output, "A"), Lines(other.output, "A")) << "the timer's value seeds the stream";
    // The seed reaches the computer players alone: before their first think the games are alike.
    ASSERT_FALSE(Lines(other.output, "T").empty());
    EXPECT_EQ(Lines(first.output, "T").front(), Lines(other.output, "T").front());
}

// The default script broken for the players of race 2 only (players 1 and 3 of the skirmish), in
// a copy of the data folder: those two report it and stay off, and the game starts and plays on
// with the other two on the same script.
// Five minutes of the skirmish: the players' rules build and research through native orders, and
// their fleets go on moving while the military phase runs. With that phase off (the script's
// switch, as a number: Lua has no false) the same builds and research come, and then no order at
// all.
// The skirmish drawn between its ticks as the view draws it (the ship pass over every ship, the
// objects' own drawing and the ships' sections, through a renderer table that draws nothing): its
// digests, the computer players' orders and the sync words are those of the run that draws
// nothing, in another process and from the -O0 build alike.
TEST(LegacyCpuMatchDriver, DrawingBetweenTheTicksLeavesTheSkirmishAsItIs)
{
    struct Case {
        const char* name;
        const char* program;
        const char* passes;
    };
    const Case cases[] = {
        {"not drawn", PREVEL_CPU_MATCH_DRIVER, nullptr},
        {"drawn twice a tick", PREVEL_CPU_MATCH_DRIVER, "2"},
        {"drawn three times a tick at -O0", PREVEL_CPU_MATCH_DRIVER_O0, "3"},
    };
    std::string reference;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {PREVEL_SKIRMISH_LEVEL, "120", "7"};
        if (c.passes != nullptr)
            args.insert(args.end(), {"--draw", c.passes});
        const QvTest::ProcessResult run = Drive(args, c.program);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        const std::vector<std::string> ticks = Lines(run.output, "T");
        ASSERT_EQ(ticks.size(), 1200u) << "two minutes played";
        if (c.passes != nullptr) {
            // The passes drew: the ship pass and the sections reached the renderer.
            unsigned long long passes = 0, calls = 0;
            const size_t at = run.errors.find("drew ");
            ASSERT_NE(at, std::string::npos) << run.errors;
            ASSERT_EQ(std::sscanf(run.errors.c_str() + at, "drew %llu passes, %llu renderer calls", &passes, &calls), 2);
            EXPECT_EQ(passes, 1200ull * static_cast<unsigned long long>(std::stoi(c.passes)));
            EXPECT_GT(calls, passes * 100) << "every pass draws the fleets";
        }
        if (reference.empty())
            reference = run.output;
        else
            EXPECT_EQ(run.output, reference) << "drawing reached the game";
    }
    // The game moved meanwhile ("T tick digest orders word"): the computer players sent orders.
    const std::vector<std::string> ticks = Lines(reference, "T");
    auto field = [](const std::string& line, int n) {
        std::istringstream in(line);
        std::string value;
        for (int i = 0; i <= n; ++i)
            in >> value;
        return value;
    };
    EXPECT_NE(field(ticks.front(), 3), field(ticks.back(), 3)) << "no orders sent";
    EXPECT_NE(field(ticks.front(), 2), field(ticks.back(), 2));
}

TEST(LegacyCpuMatchDriver, ThePlayersBuildResearchAndMoveThroughTheirOrders)
{
    const std::string shipped = CpuMatchProtocol::DataFolderOf(PREVEL_SKIRMISH_LEVEL);
    const std::string script = QvTest::ReadFile(shipped + "/AI/default.lua");
    const std::string last = "  Rule_Add(\"doattack\")\nend";
    ASSERT_NE(script.find(last), std::string::npos);
    std::string withoutMilitary = script;
    // The collectors' harvest orders come from the resource phase: off too, so that no native
    // order is left once the builds are placed.
    withoutMilitary.replace(script.find(last), last.size(),
                            "  Rule_Add(\"doattack\")\n  cp_processMilitary = 0\n  cp_processResource = 0\nend");
    struct Case {
        const char* name;
        std::string text;
        bool ordersLate;
    };
    const Case cases[] = {
        {"the shipped script", script, true},
        {"the military and resource phases off", withoutMilitary, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QvTest::TempDir dir;
        std::filesystem::copy(shipped, dir / "data", std::filesystem::copy_options::recursive);
        QvTest::WriteFile(dir / "data/AI/default.lua", c.text);
        const QvTest::ProcessResult run =
            Drive({dir / "data/LevelData/Multiplayer/Deathmatch/4P_Skirmish.level", "300", "7"});
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.errors.find("FATAL"), std::string::npos) << run.errors;
        const std::vector<std::string> ticks = Lines(run.output, "T");
        ASSERT_EQ(ticks.size(), 3000u);
        // The tick from which the order hash no longer changed.
        size_t settled = 0;
        std::string previous;
        for (size_t i = 0; i < ticks.size(); ++i) {
            std::istringstream fields(ticks[i]);
            std::string kind, tick, digest, orders;
            fields >> kind >> tick >> digest >> orders;
            if (orders != previous)
                settled = i;
            previous = orders;
        }
        EXPECT_GT(settled, 0u) << "orders were given";
        if (c.ordersLate)
            EXPECT_GT(settled, 2800u) << "the fleets still move in the last twenty seconds";
        else
            EXPECT_LT(settled, 1500u) << "no order once the builds are placed";
        const std::vector<std::string> players = Lines(run.output, "P");
        ASSERT_EQ(players.size(), 4u);
        // Squadrons lost in the fighting ("L tick player n") count as built too.
        std::vector<size_t> lost(players.size(), 0);
        for (const std::string& line : Lines(run.output, "L")) {
            std::istringstream fields(line);
            std::string kind;
            size_t tick = 0, player = 0, count = 0;
            fields >> kind >> tick >> player >> count;
            if (player < lost.size())
                lost[player] += count;
        }
        for (const std::string& player : players) {
            const PlayerLine p = ParsePlayer(player);
            EXPECT_LT(p.units, 2000.0f) << player << ": spent";
            EXPECT_GT(p.squadrons + lost[p.index], 4u) << player << ": built";
            EXPECT_GE(p.researched, 1u) << player << ": researched";
        }
    }
}

TEST(LegacyCpuMatchDriver, AScriptThatFailsLeavesItsPlayerOffAndTheGameGoesOn)
{
    const std::string shipped = CpuMatchProtocol::DataFolderOf(PREVEL_SKIRMISH_LEVEL);
    const std::string script = QvTest::ReadFile(shipped + "/AI/default.lua");
    ASSERT_FALSE(script.empty());
    struct Case {
        const char* name;
        std::string text;
        const char* report;
    };
    const Case cases[] = {
        {"a script that stops while it loads", "if getRace() == 2 then\n  error(\"no plan for this race\")\nend\n" + script,
         "CPUPLAYER -- Error in loading AI lua script (Data:AI/default.lua)"},
        {"a script without oninit", "if getRace() == 2 then\n  plan = 0\nelse\n" + script + "\nend\n",
         "CPUPLAYER -- error in CPUPlayer: oninit() function was not found in CPU script (Data:AI/default.lua)"},
        {"an oninit that fails",
         "if getRace() == 2 then\n  function oninit()\n    error(\"no plan\")\n  end\nelse\n" + script + "\nend\n",
         "CPUPLAYER -- error in CPUPlayer: oninit() function was not found in CPU script (Data:AI/default.lua)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QvTest::TempDir dir;
        std::filesystem::copy(shipped, dir / "data", std::filesystem::copy_options::recursive);
        QvTest::WriteFile(dir / "data/AI/default.lua", c.text);
        const QvTest::ProcessResult run =
            Drive({dir / "data/LevelData/Multiplayer/Deathmatch/4P_Skirmish.level", "3", "7"});
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(Lines(run.output, "C"),
                  (std::vector<std::string>{"C 0 on Data:AI/default.lua race 1", "C 1 off Data:AI/default.lua race 2",
                                            "C 2 on Data:AI/default.lua race 1", "C 3 off Data:AI/default.lua race 2"}));
        // One report for each broken player, naming the script.
        size_t reports = 0;
        for (size_t at = run.errors.find(c.report); at != std::string::npos; at = run.errors.find(c.report, at + 1))
            ++reports;
        EXPECT_EQ(reports, 2u) << run.errors;
        EXPECT_EQ(Lines(run.output, "T").size(), 30u) << "the game plays its three seconds";
        EXPECT_EQ(Lines(run.output, "P").size(), 4u);
    }
}

// A game saved with sound scripts and loaded where the script fails for race 2: the load goes on
// with those players off, as a fresh start does.
TEST(LegacyCpuMatchDriver, ALoadWhoseScriptFailsLeavesItsPlayerOffAndPlaysOn)
{
    const std::string shipped = CpuMatchProtocol::DataFolderOf(PREVEL_SKIRMISH_LEVEL);
    QvTest::TempDir dir;
    std::filesystem::copy(shipped, dir / "data", std::filesystem::copy_options::recursive);
    // A level name of its own: the save lands in the working folder, which other runs share.
    const std::string level = dir / "data/LevelData/Multiplayer/Deathmatch/BrokenScriptLoad.level";
    std::filesystem::rename(dir / "data/LevelData/Multiplayer/Deathmatch/4P_Skirmish.level", level);
    const QvTest::ProcessResult saved = Drive({level, "3", "7", "--save-at", "2"});
    ASSERT_EQ(saved.exitCode, 0) << saved.errors;
    const std::vector<std::string> written = Lines(saved.output, "SAVED");
    ASSERT_EQ(written.size(), 1u);
    const std::string save = written.front().substr(6);
    const std::string script = QvTest::ReadFile(dir / "data/AI/default.lua");
    QvTest::WriteFile(dir / "data/AI/default.lua", "if getRace() == 2 then\n  plan = 0\nelse\n" + script + "\nend\n");
    const QvTest::ProcessResult run = Drive({level, "2", "7", "--restore", save});
    std::filesystem::remove(save);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(Lines(run.output, "C"),
              (std::vector<std::string>{"C 0 on Data:AI/default.lua race 1", "C 1 off Data:AI/default.lua race 2",
                                        "C 2 on Data:AI/default.lua race 1", "C 3 off Data:AI/default.lua race 2"}));
    EXPECT_EQ(Lines(run.output, "T").size(), 20u) << "the loaded game plays its two seconds";
    EXPECT_EQ(run.errors.find("load refused"), std::string::npos) << run.errors;
}

}  // namespace
