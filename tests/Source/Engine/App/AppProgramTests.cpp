// The installed program end to end: QuorvaneNX started through the bundle's launcher on the demo
// data (under Xvfb when the test run has a display, else with SDL's offscreen driver), asked to quit
// once its log says the main loop runs; and started on damaged data, where it must say what is
// wrong, end with a non-zero status and delete nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "tests/Source/Engine/App/AppTestSupport.h"
#include "tests/Support/GL/GLKit.h"
#include "tests/Support/DisplayLossKit.h"
#include "tests/Support/XPointer.h"
#include "tools/bigtool/BigWriter.h"

namespace {

std::map<std::string, std::string> Environment(const std::string& home)
{
    std::map<std::string, std::string> env = {{"XDG_DATA_HOME", home}, {"XDG_CONFIG_HOME", home + "/config"},
                                              {"SDL_AUDIODRIVER", "dummy"}};
    const char* display = std::getenv("DISPLAY");
    env["SDL_VIDEODRIVER"] = display != nullptr && display[0] != '\0' ? "x11" : "offscreen";
    return env;
}

// The program's option that plays game time sixteen times as fast as real time, every frame
// playing at least one whole tick: for the cases whose assertions are on game time and on what the
// log says of the game, not on real time. Drawn in software, the demo level otherwise plays
// a minute of game time in a minute or more of real time, every core of the machine drawing.
const std::string kSuperTurbo = "-superTurbo";

struct ProgramRun {
    QvTest::ProcessResult result;
    std::string log;
};

// Starts `launcher` with the console log in `log`; once the log's text satisfies `ready`, asks the
// program to quit as the system does (at the latest after `deadline` seconds).
// With `offscreen` the window is SDL's offscreen one even under a display: it never loses the
// focus to a program started beside it, so its main loop never waits for the focus to come back.
ProgramRun StartAndQuitWhen(const std::string& launcher, const std::string& home, const std::string& log,
                            const std::vector<std::string>& args, const std::function<bool(const std::string&)>& ready,
                            int deadline = 60, bool offscreen = false)
{
    std::vector<std::string> argv = {launcher, "-CorvaskExe=QV2HD_Exe", "-logfilename=" + log};
    argv.insert(argv.end(), args.begin(), args.end());
    std::map<std::string, std::string> env = Environment(home);
    if (offscreen)
        env["SDL_VIDEODRIVER"] = "offscreen";
    ProgramRun run;
    run.result = QvTest::RunAndStop(
        launcher, argv, env, [&] { return QvTest::Exists(log) && ready(QvTest::ReadFile(log)); }, SIGTERM,
        deadline);
    run.log = QvTest::Exists(log) ? QvTest::ReadFile(log) : "";
    return run;
}

// The same, quitting once the log says the main loop runs (or holds `ready`).
ProgramRun StartAndQuit(const std::string& launcher, const std::string& home, const std::string& log,
                 const std::vector<std::string>& args = {}, const std::string& ready = "AppObj: main loop running")
{
    return StartAndQuitWhen(launcher, home, log, args,
                            [&ready](const std::string& text) { return text.find(ready) != std::string::npos; });
}

// The position of each text in `log`, in order; a missing one fails.
void ExpectInOrder(const std::string& log, const std::vector<std::string>& texts)
{
    size_t at = 0;
    for (const std::string& text : texts) {
        const size_t found = log.find(text, at);
        ASSERT_NE(found, std::string::npos) << "'" << text << "' missing or out of order in:\n" << log;
        at = found + text.size();
    }
}

// Rules whose script ends every game `seconds` of game time in, saying so in the log as
// "<tag>: the game ends at <time> s": the lines of its OnInit and of the rule it adds.
std::string GameEndingRule(const std::string& tag, int seconds)
{
    return "function OnInit()\n"
           "    Rule_AddInterval(\"EndTheGame\", " + std::to_string(seconds) + ")\n"
           "end\n"
           "function EndTheGame()\n"
           "    _ALERT(\"" + tag + ": the game ends at \" .. Universe_GameTime() .. \" s\")\n"
           "    Rule_Remove(\"EndTheGame\")\n"
           "    setGameOver()\n"
           "end\n";
}

// A whole rules file of that kind, for the rules folder of a copy of the demo data.
std::string TimedRules(const std::string& tag, const std::string& name, int seconds)
{
    return "GameRulesName = \"" + name + "\"\n"
           "Description = \"Every game ends after " + name + ".\"\n"
           "SaveGameVersion = 1.0\n"
           "GameSetupOptions = {}\n" + GameEndingRule(tag, seconds);
}

// The input script of a first run into a skirmish against the computer: a new profile "Ada",
// "Player vs CPU" and the setup's start (lines 1 to 9).
const std::string kFirstRunToASkirmish = "wait NewProfile\n"
                                         "click NewProfile m_txtProfileName\n"
                                         "key BACK 16\n"
                                         "type Ada\n"
                                         "click NewProfile m_btnCreateNew\n"
                                         "wait NewMainMenu\n"
                                         "click NewMainMenu btnPlayerVsCPU\n"
                                         "wait GameSetup\n"
                                         "click GameSetup txtBtnSTARTGAME\n";

// A run of PlayOnData that reached its line, quit cleanly and played every step of its script.
void ExpectEveryStepPlayed(const ProgramRun& run)
{
    EXPECT_TRUE(run.result.stopped) << run.log << run.result.errors;
    EXPECT_EQ(run.result.exitCode, 0) << run.result.errors;
    EXPECT_EQ(run.log.find("did not become active"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("skipped"), std::string::npos) << run.log;
}

// A copy of the demo data below `root` with the rules "<tag>.lua" of TimedRules added (games end
// `seconds` in); its folder.
std::string DemoDataWithTimedRules(const QvTest::TempDir& root, const std::string& tag, const std::string& name,
                                   int seconds)
{
    const std::string data = root / "data";
    AppTest::CopyDemoData(data);
    QvTest::WriteFile(data + "/scripts/Rules/" + tag + ".lua", TimedRules(tag, name, seconds));
    return data;
}

// A copy of the demo data below `root` whose default rules end every game `seconds` of game time
// in (their empty OnInit given the rule of GameEndingRule, tag "ShortGame"); its folder.
std::string DemoDataWithShortGames(const QvTest::TempDir& root, int seconds)
{
    const std::string data = root / "data";
    AppTest::CopyDemoData(data);
    const std::string rulesFile = data + "/scripts/Rules/Deathmatch.lua";
    std::string rules = QvTest::ReadFile(rulesFile);
    const std::string emptyInit = "function OnInit()\nend\n";
    const size_t at = rules.find(emptyInit);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no empty OnInit in " << rulesFile << ":\n" << rules;
        return data;
    }
    rules.replace(at, emptyInit.size(), GameEndingRule("ShortGame", seconds));
    QvTest::WriteFile(rulesFile, rules);
    return data;
}

// The installed program on `data` playing the input script `script` (written into `home` as
// `file`) in SDL's offscreen window, with `extra` options, until its log holds `until` (at the
// latest after `deadline` seconds). Screens that come after whole games are waited for that many
// more passes.
ProgramRun PlayOnData(const QvTest::TempDir& home, const std::string& data, const std::string& file,
                      const std::string& script, const std::vector<std::string>& extra, const std::string& until,
                      int deadline)
{
    QvTest::WriteFile(home / file, script);
    const std::string log = home / "QvNX.log";
    const std::string launcher = QvTest::InstalledProgram("AppBundleExe");
    std::vector<std::string> argv = {launcher, "-CorvaskExe=QV2HD_Exe", "-logfilename=" + log, "-datapath=" + data};
    argv.insert(argv.end(), extra.begin(), extra.end());
    argv.push_back("-inputScript=" + home / file);
    argv.push_back("-noMovies");
    std::map<std::string, std::string> env = Environment(home.Path());
    env["SDL_VIDEODRIVER"] = "offscreen";
    env["QV_INPUT_WAIT"] = "200000";
    ProgramRun run;
    run.result = QvTest::RunAndStop(
        launcher, argv, env, [&] { return QvTest::Exists(log) && QvTest::ReadFile(log).find(until) != std::string::npos; },
        SIGTERM, deadline);
    run.log = QvTest::Exists(log) ? QvTest::ReadFile(log) : "";
    return run;
}

// The installed program run with the scripted front end on `script` (a file of the test's: the
// option "Init" names it below the working folder's parent, "..\\" before it, and enough steps up
// make the test's own path absolute), `args` before that option and the log in `log`, in SDL's
// offscreen window; it must end by itself within `deadline` seconds.
ProgramRun RunScripted(const QvTest::TempDir& home, const std::string& log, const std::string& script,
                       const std::vector<std::string>& args, int deadline)
{
    std::string up;
    for (int i = 0; i < 40; ++i)
        up += "../";
    const std::string launcher = QvTest::InstalledProgram("AppBundleExe");
    std::map<std::string, std::string> env = Environment(home.Path());
    env["SDL_VIDEODRIVER"] = "offscreen";
    std::vector<std::string> argv = {launcher, "-CorvaskExe=QV2HD_Exe", "-logfilename=" + log};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back("-Init=" + up + script.substr(1));
    ProgramRun run;
    run.result = QvTest::Run(launcher, argv, env, deadline);
    run.log = QvTest::Exists(log) ? QvTest::ReadFile(log) : "";
    return run;
}

// A scripted front end's functions after SCRIPT_Before, each saying in the log what becomes of
// game number `games` ("InitScript: game <n> connects", "... starts", "... over"); SCRIPT_After
// answers `after` (Lua text: 1 goes on, 0 ends the run).
std::string LoggingScriptCalls(const std::string& after)
{
    return "function SCRIPT_Connect()\n"
           "    _ALERT(\"InitScript: game \" .. games .. \" connects\")\n"
           "end\n"
           "function SCRIPT_GameStart()\n"
           "    _ALERT(\"InitScript: game \" .. games .. \" starts\")\n"
           "end\n"
           "function SCRIPT_After()\n"
           "    _ALERT(\"InitScript: game \" .. games .. \" over\")\n"
           "    return " + after + "\n"
           "end\n";
}

TEST(AppProgram, StartsOnTheDemoDataRunsAndQuitsCleanly)
{
    QvTest::TempDir home;
    const ProgramRun run = StartAndQuit(QvTest::InstalledProgram("AppBundleExe"), home.Path(), home / "QvNX.log");
    EXPECT_TRUE(run.result.stopped) << run.log << run.result.errors;
    EXPECT_EQ(run.result.exitCode, 0) << run.result.errors;
    ExpectInOrder(run.log, {
                               "Version 2.1, Build Number 31, Changelist Number 1237961",
                               "Build name: Quorvane2",
                               "AppObj: start-up list up: 73 entries in ",
                               "AppObj: main loop running, ",
                               "CmdLine: -logfilename",
                               "AppObj: main loop ended; shutting the application down",
                           });
    // The list goes down in reverse: a display mode the window changed is restored before the log,
    // the third entry, closes.
    if (run.log.find("Switching to a") != std::string::npos &&
        run.log.find("using windowed instead") == std::string::npos)
        ExpectInOrder(run.log, {"AppObj: main loop ended", "Restoring video mode", "LogFile: closing the log"});
    ExpectInOrder(run.log, {"AppObj: main loop ended", "LogFile: closing the log"});
    EXPECT_EQ(run.log.substr(run.log.size() - std::string("LogFile: closing the log\n").size()),
              "LogFile: closing the log\n")
        << "nothing is logged after the log entry has gone";
    EXPECT_EQ(run.log.find("Error"), std::string::npos) << run.log;
}

// Every frame of the program goes through the render targets: with "-CFG_Anti_Alias=2" the scene
// is drawn into 4 samples (2^2), resolved, post-processed and composed into the window.
TEST(AppProgram, TheCommandLinesAntiAliasingGivesTheSceneFourSamples)
{
    QvTest::TempDir home;
    const ProgramRun run = StartAndQuit(QvTest::InstalledProgram("AppBundleExe"), home.Path(), home / "QvNX.log",
                                        {"-CFG_Anti_Alias=2"}, "Render targets ");
    EXPECT_TRUE(run.result.stopped) << run.log << run.result.errors;
    EXPECT_EQ(run.result.exitCode, 0) << run.result.errors;
    // The first frame of the main loop makes the targets.
    ExpectInOrder(run.log, {"AppObj: main loop running, ", "Render targets ", ": scene multisampled (4 of 4 samples asked)"});
    EXPECT_EQ(run.log.find("Error"), std::string::npos) << run.log;
}

// The demo level started from the command line with the computer players' trace: the computer
// slot's default script finds the race's frigate and research items, orders a frigate from its
// cruiser and starts a study, and the trace says so (the first think comes two seconds into the
// level; the program quits as soon as both lines are in the log). The attack comes under a minute
// of game time in, which the super turbo plays in a few seconds.
TEST(AppProgram, TheDemoLevelsComputerPlayerBuildsResearchesAndAttacks)
{
    QvTest::TempDir home;
    // Its fleet (two frigates at the start) reaches three squadrons with the first it builds, and
    // then asks its fleet command for an attack, some 480 ticks into the level: thirty frames at
    // the super turbo's sixteen ticks a frame, which a loaded machine draws slowly, hence the
    // generous deadline.
    const auto ordered = [](const std::string& log) {
        return log.find("[1]: Build: ") != std::string::npos && log.find("[1]: Research: ") != std::string::npos &&
               log.find("AttackNow called!") != std::string::npos;
    };
    const ProgramRun run = StartAndQuitWhen(QvTest::InstalledProgram("AppBundleExe"), home.Path(), home / "QvNX.log",
                                            {"-load=TwoFleets", "-doAITrace=2", kSuperTurbo}, ordered, 480);
    EXPECT_TRUE(run.result.stopped) << run.log << run.result.errors;
    EXPECT_EQ(run.result.exitCode, 0) << run.result.errors;
    ExpectInOrder(run.log, {"AppObj: starting the level 'TwoFleets'", "[1]: default AI: 1 ship types, 2 research items",
                            "[1]: Build: KESTREL", "AttackNow called!"});
    // Whole lines: the frame, the slot, the order and what it names (either study may come first).
    EXPECT_TRUE(std::regex_search(run.log, std::regex("(^|\n)[0-9]+\\[1\\]: Build: KESTREL\n"))) << run.log;
    EXPECT_TRUE(std::regex_search(run.log, std::regex("(^|\n)[0-9]+\\[1\\]: Research: (HULLPLATING|ENGINETUNING)\n")))
        << run.log;
    EXPECT_EQ(run.log.find("Unknown Race"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("Error"), std::string::npos) << run.log;
}

// The demo skirmish started from its scenario (-loadScenario=demo, the scenario installed with the
// bundle): the level road of -load with the scenario's rules, slots and colours. Its computer slot
// (slot 1, "Rival") plays in the game: it finds its race's ships and research and orders them; the
// human slot 0 has no computer player. The level file is read after the rules were entered, so its
// races are known. The first think comes two seconds into the level.
TEST(AppProgram, TheDemoScenarioStartsTheSkirmishWithItsSlots)
{
    QvTest::TempDir home;
    const auto playing = [](const std::string& log) {
        return log.find("[1]: Build: ") != std::string::npos && log.find("[1]: Research: ") != std::string::npos;
    };
    const ProgramRun run = StartAndQuitWhen(QvTest::InstalledProgram("AppBundleExe"), home.Path(), home / "QvNX.log",
                                            {"-loadScenario=demo", "-doAITrace=2", kSuperTurbo}, playing, 240);
    EXPECT_TRUE(run.result.stopped) << run.log << run.result.errors;
    EXPECT_EQ(run.result.exitCode, 0) << run.result.errors;
    ExpectInOrder(run.log, {"AppObj: starting the scenario 'demo' from the command line "
                            "(data:LevelData\\Multiplayer\\Demo\\TwoFleets.level, 2 players)",
                            "Starting Level: twofleets", "[1]: default AI: ", "[1]: Build: "});
    EXPECT_EQ(run.log.find("[0]: default AI"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("Unknown Race"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("cannot start the scenario"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("Error"), std::string::npos) << run.log;
}

// A level started from the command line plays under a profile: the first start makes "CmdLineFE"
// from the demo's default profile and names its folder in local.ini when it ends; the second start
// reopens that profile instead of making another and applies its options as the player left them
// (changed in the file between the runs): the window's size handed to the renderer before the
// window opens, the volumes the sound manager took, and a key the player bound.
TEST(AppProgram, TheCommandLineProfileIsMadeOnceAndReopened)
{
    QvTest::TempDir home;
    const std::vector<std::string> args = {"-load=TwoFleets"};
    const std::string started = "AppObj: starting the level 'TwoFleets'";
    // The level's start is logged by the front end's start-up entry, long before the profile's
    // options are applied: each run quits only once its start-up list is up.
    const auto startedAndUp = [&started](const std::string& log) {
        return log.find(started) != std::string::npos && log.find("AppObj: main loop running") != std::string::npos;
    };
    const ProgramRun first = StartAndQuitWhen(QvTest::InstalledProgram("AppBundleExe"), home.Path(),
                                              home / "first.log", args, startedAndUp);
    EXPECT_TRUE(first.result.stopped) << first.log << first.result.errors;
    EXPECT_EQ(first.result.exitCode, 0) << first.result.errors;
    EXPECT_NE(first.log.find("Creating new profile name:CmdLineFE folder:Profile1"), std::string::npos) << first.log;
    // The program's documents folder in the private home.
    const std::string profile = home / "Quorvane/NX/Profiles/Profile1";
    EXPECT_EQ(QvTest::ReadFile(profile + "/name.dat"),
              std::string("\xFF\xFE" "C\0m\0d\0L\0i\0n\0e\0F\0E\0", 20));
    ASSERT_TRUE(QvTest::Exists(profile + "/playercfg.lua"));
    EXPECT_NE(QvTest::ReadFile(profile + "/playercfg.lua").find("version = 1"), std::string::npos);
    EXPECT_TRUE(QvTest::Exists(profile + "/playerlist.lua"));
    const std::string ini = QvTest::ReadFile(home / "Quorvane/NX/local.ini");
    EXPECT_NE(ini.find("Profile1"), std::string::npos) << ini;

    std::string config = QvTest::ReadFile(profile + "/playercfg.lua");
    // The first profile ever takes the window's state, not the default profile's windowed one: with
    // no profile to say otherwise the window opened full screen.
    EXPECT_NE(first.log.find("Switching to a "), std::string::npos) << first.log;
    EXPECT_TRUE(std::regex_search(config, std::regex(R"(screenFullscreen\s*=\s*1\b)"))) << config;
    const struct {
        const char* key;
        const char* value;
    } changes[] = {{"screenResolutionW", "1040"}, {"screenResolutionH", "780"}, {"screenFullscreen", "0"},
                   {"sfxVolume", "0.25"},         {"speechVolume", "0.5"},      {"musicVolume", "0.75"}};
    for (const auto& change : changes) {
        const std::regex key(std::string(change.key) + R"(\s*=\s*[-0-9.e]+)");
        ASSERT_TRUE(std::regex_search(config, key)) << change.key << " in\n" << config;
        config = std::regex_replace(config, key, std::string(change.key) + " = " + change.value);
    }
    // A key the player bound: the stored list held none.
    const std::regex noKeys(R"(keys\s*=\s*\{\s*\})");
    ASSERT_TRUE(std::regex_search(config, noKeys)) << config;
    config = std::regex_replace(config, noKeys, R"(keys = { { 9001, "ui_toggle", 0, 0, "ui", { 67 } } })");
    QvTest::WriteFile(profile + "/playercfg.lua", config);

    const ProgramRun second = StartAndQuitWhen(QvTest::InstalledProgram("AppBundleExe"), home.Path(),
                                               home / "second.log", args, startedAndUp);
    EXPECT_TRUE(second.result.stopped) << second.log << second.result.errors;
    EXPECT_EQ(second.result.exitCode, 0) << second.result.errors;
    ExpectInOrder(second.log, {"GAME -- Using player profile CmdLineFE", started});
    EXPECT_EQ(second.log.find("Creating new profile"), std::string::npos) << second.log;
    EXPECT_FALSE(QvTest::Exists(home / "Quorvane/NX/Profiles/Profile2"));
    EXPECT_EQ(second.log.find("Error"), std::string::npos) << second.log;
    ExpectInOrder(second.log, {"GAME -- Using player profile CmdLineFE", "GAME -- Profile screen: 1040 x 780, windowed",
                               "GAME -- Profile volumes: effects 0.25, speech 0.50, music 0.75"});
    // Read as the profile opens: the application's own bindings with the player's one among them.
    EXPECT_TRUE(std::regex_search(second.log, std::regex("GAME -- Profile key bindings: [0-9]+, 1 of them the "
                                                         "player's own\nGAME -- Using player profile CmdLineFE")))
        << second.log;
}

// The headless demo's picture: the demo level started as tools/demo.sh starts it (the window's
// last frame saved at the end), from behind the first fleet, asked to quit once its log says the
// level runs (its first frame with objects drawn, however long a first start takes to load) and
// its computer player has first thought, two seconds into the level, when the objects seen have
// faded in. The saved frame shows the near fleet's hulls: in its lower part (below the interface's
// panels) blocks of the skins' light panels, bright and nearly grey, which neither the sky (deep
// purple and blue), its single-pixel stars nor the rocks' warm stone give.
TEST(AppProgram, TheHeadlessDemosSavedFrameShowsTheFleet)
{
    QvTest::TempDir home;
    const std::string shot = home / "last.png";
    const std::string levelLine = "Game Renderer: level running, its first frame with objects drew ";
    const auto running = [&](const std::string& log) {
        const size_t at = log.find(levelLine);
        return at != std::string::npos && log.find("[1]: Build: ", at) != std::string::npos;
    };
    const ProgramRun run = StartAndQuitWhen(QvTest::InstalledProgram("AppBundleExe"), home.Path(), home / "QvNX.log",
                                            {"-load=TwoFleets", "-doAITrace=2", "-Camera_Eye=-950,220,300",
                                             "-Camera_Target=0,0,0", "-saveLastFrame=" + shot},
                                            running, 240);
    EXPECT_TRUE(run.result.stopped) << run.log << run.result.errors;
    EXPECT_EQ(run.result.exitCode, 0) << run.result.errors;
    ExpectInOrder(run.log, {"AppObj: main loop running, ", levelLine, "Renderer: last frame saved as " + shot});
    const size_t at = run.log.find(levelLine);
    ASSERT_NE(at, std::string::npos) << run.log;
    EXPECT_GE(std::stoi(run.log.substr(at + levelLine.size())), 6) << "the six ships' meshes at least";
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    ASSERT_TRUE(QvTest::ReadPNG(shot, rgba, width, height)) << shot;
    // Rows bottom first: the lower 40 % of the picture.
    const int top = height * 2 / 5;
    auto panel = [&](int x, int y) {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
        const int low = std::min({p[0], p[1], p[2]}), high = std::max({p[0], p[1], p[2]});
        return low >= 150 && high - low <= 16;
    };
    int blocks = 0;
    for (int y = 1; y < top - 1; ++y)
        for (int x = 1; x < width - 1; ++x) {
            bool all = true;
            for (int dy = -1; dy <= 1 && all; ++dy)
                for (int dx = -1; dx <= 1 && all; ++dx)
                    all = panel(x + dx, y + dy);
            blocks += all ? 1 : 0;
        }
    EXPECT_GT(blocks, width * top / 1000) << "hull panels in the lower part of the " << width << " x " << height
                                          << " frame: " << blocks;
}

// The demo's first run, as tools/demo.sh starts it without arguments: a fresh documents folder
// (no profile), so the front end shows the main menu under the box asking for a new profile's
// name; the committed input script names a profile, accepts it, picks "Player vs CPU" and starts
// the game setup's skirmish, each step logged; the skirmish runs (its level's first frame with
// objects) with the profile made in the documents folder, and the program quits cleanly.
TEST(AppProgram, TheDemosFirstRunGoesThroughTheFrontEndToASkirmish)
{
    QvTest::TempDir home;
    const std::string levelLine = "Game Renderer: level running, its first frame with objects drew ";
    const std::string script = std::string(QV_SOURCE_DIR) + "/tools/demo_frontend.input";
    const ProgramRun run = StartAndQuitWhen(
        QvTest::InstalledProgram("AppBundleExe"), home.Path(), home / "QvNX.log", {"-inputScript=" + script, "-noMovies"},
        [&](const std::string& text) { return text.find(levelLine) != std::string::npos; }, 240, true);
    EXPECT_TRUE(run.result.stopped) << run.log << run.result.errors;
    EXPECT_EQ(run.result.exitCode, 0) << run.result.errors;
    ExpectInOrder(run.log, {"InputScript: playing " + script, "AppObj: main loop running, ",
                            "InputScript: line 4: screen NewProfile is active", "InputScript: line 7: type \"Ada\"",
                            "InputScript: line 8: click NewProfile m_btnCreateNew", "Creating new profile name:Ada ",
                            "InputScript: line 9: screen NewMainMenu is active",
                            "InputScript: line 10: click NewMainMenu btnPlayerVsCPU",
                            "InputScript: line 11: screen GameSetup is active",
                            "InputScript: line 12: click GameSetup txtBtnSTARTGAME", levelLine});
    EXPECT_EQ(run.log.find("did not become active"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("skipped"), std::string::npos) << run.log;
    EXPECT_TRUE(QvTest::Exists(home / "Quorvane/NX/Profiles/Profile1")) << "the profile named in the front end";
}

// The in-game keys of the demo skirmish, played by an input script after the demo's first run
// through the front end: F10 opens the in-game menu (which pauses the skirmish) and F10 again
// closes it; F6 quick-saves to "player:quick.sav", the profile's folder, with its message; F9 asks
// for that save and the game loads it.
TEST(AppProgram, TheMenuAndQuickSaveKeysOfTheDemoSkirmishOpenTheMenuSaveAndLoad)
{
    QvTest::TempDir home;
    const std::string frontEnd = QvTest::ReadFile(std::string(QV_SOURCE_DIR) + "/tools/demo_frontend.input");
    ASSERT_FALSE(frontEnd.empty());
    QvTest::WriteFile(home / "keys.txt", frontEnd +
                                             "\nwait NewTaskbar\nframes 40\nkey 121\nwait InGameMenu\nframes 5\nkey 121\n"
                                             "frames 10\nkey 117\nframes 20\nkey 120\nframes 10\n");
    const std::string loaded = "AppObj: the game 'player:quick.sav' loaded";
    const ProgramRun run = StartAndQuitWhen(
        QvTest::InstalledProgram("AppBundleExe"), home.Path(), home / "QvNX.log", {"-inputScript=" + home / "keys.txt", "-noMovies"},
        [&](const std::string& text) { return text.find(loaded) != std::string::npos; }, 300, true);
    EXPECT_TRUE(run.result.stopped) << run.log << run.result.errors;
    EXPECT_EQ(run.result.exitCode, 0) << run.result.errors;
    ExpectInOrder(run.log, {"InputScript: line 12: click GameSetup txtBtnSTARTGAME", "screen NewTaskbar is active",
                            "key 121 x1", "screen InGameMenu is active", "key 121 x1", "key 117 x1", "key 120 x1", loaded});
    EXPECT_EQ(run.log.find("did not become active"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("The quick save to player:quick.sav failed"), std::string::npos) << run.log;
    EXPECT_TRUE(QvTest::Exists(home / "Quorvane/NX/Profiles/Profile1/quick.sav")) << "the quick save in the profile's folder";
}

// A quick save that cannot be written (a folder stands where the profile's quick save goes, which
// stops every user, the superuser too) tells the player so on screen and never "Game saved"; the
// game plays on, and the log names the real file.
TEST(AppProgram, AFailedQuickSaveOfTheDemoSkirmishIsToldOnScreen)
{
    QvTest::TempDir home;
    const std::string frontEnd = QvTest::ReadFile(std::string(QV_SOURCE_DIR) + "/tools/demo_frontend.input");
    ASSERT_FALSE(frontEnd.empty());
    QvTest::WriteFile(home / "keys.txt", frontEnd + "\nwait NewTaskbar\nframes 40\nkey 117\nframes 20\nscreenshot\nframes 20\n");
    const std::string blocked = home / "Quorvane/NX/Profiles/Profile1/quick.sav";
    const std::string told = "Subtitle: message \"The game could not be saved\"";
    const ProgramRun run = StartAndQuitWhen(
        QvTest::InstalledProgram("AppBundleExe"), home.Path(), home / "QvNX.log", {"-inputScript=" + home / "keys.txt", "-noMovies"},
        [&](const std::string& text) {
            // The profile's folder is made by the front end: the way is blocked once the game runs.
            if (text.find("screen NewTaskbar is active") != std::string::npos && !QvTest::Exists(blocked))
                QvTest::MakeFolders(blocked);
            return text.find(told) != std::string::npos && text.find("InputScript: done") != std::string::npos;
        },
        300, true);
    EXPECT_TRUE(run.result.stopped) << run.log << run.result.errors;
    EXPECT_EQ(run.result.exitCode, 0) << run.result.errors;
    ExpectInOrder(run.log, {"screen NewTaskbar is active", "key 117 x1", "The quick save to player:quick.sav failed", told});
    EXPECT_EQ(run.log.find("Subtitle: message \"Game saved\""), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("Profile1/quick.sav"), std::string::npos) << "the real path named: " << run.log;
    EXPECT_EQ(run.log.find("FATAL"), std::string::npos) << run.log;
    EXPECT_TRUE(QvTest::IsFolder(blocked)) << "nothing written in its place";
}

// The skirmish road end to end, played by an input script on a copy of the demo data whose default
// rules end every game thirty seconds of game time in: a new profile, "Player vs CPU", the setup's
// start, the game with the rules' script, its end, the statistics screen (with the game's ".stats"
// file in the profile's folder) and its Back button to the main menu. The game plays at the super
// turbo's sixteen ticks a frame; a loaded machine draws the menus slowly: the deadline is generous.
TEST(AppProgram, AnInputScriptPlaysASkirmishToItsStatisticsAndBackToTheMainMenu)
{
    QvTest::TempDir home;
    QvTest::TempDir root;
    const std::string data = DemoDataWithShortGames(root, 30);
    const std::string back = "InputScript: line 13: screen NewMainMenu is active";
    const ProgramRun run = PlayOnData(home, data, "road.input",
                                      kFirstRunToASkirmish +
                                          "wait Stats\n"
                                          "frames 5\n"
                                          "click Stats btnBack\n"
                                          "wait NewMainMenu\n",
                                      {kSuperTurbo}, back, 480);
    const std::string& text = run.log;
    ExpectEveryStepPlayed(run);
    ExpectInOrder(text, {"InputScript: line 9: click GameSetup txtBtnSTARTGAME", "Starting Level: ",
                         "Game script: data:Scripts\\Rules\\DEATHMATCH.LUA started", "ShortGame: the game ends at 30",
                         "GameObj: game over at frame ", "InputScript: line 10: screen Stats is active",
                         "InputScript: line 12: click Stats btnBack", back});
    int files = 0;
    const std::string stats = home / "Quorvane/NX/Profiles/Profile1/Stats";
    if (std::filesystem::is_directory(stats))
        for (const auto& entry : std::filesystem::directory_iterator(stats))
            files += entry.path().extension() == ".stats" ? 1 : 0;
    EXPECT_EQ(files, 1) << "the statistics screen wrote the game's file in " << stats;
}

// A skirmish saved from the in-game menu and loaded again from the setup screen, played by an input
// script on a copy of the demo data whose default rules end every game two minutes of game time in:
// the game started from "Player vs CPU", the menu's Save under a typed title, Quit (answered Yes) to
// the main menu; "Player vs CPU" again, the setup's load button, the dialog listing the save by its
// title, Load. The game is built from the file (the application says so) and runs on from it: its
// rules, restored with it, end it, and the statistics follow. The games play at the super turbo's
// sixteen ticks a frame, so the twenty frames before the menu are half a minute of the game.
TEST(AppProgram, ASkirmishSavedFromTheInGameMenuIsLoadedFromTheSetupScreen)
{
    QvTest::TempDir home;
    QvTest::TempDir root;
    const std::string data = DemoDataWithShortGames(root, 120);
    const std::string over = "InputScript: line 33: screen Stats is active";
    const ProgramRun run = PlayOnData(home, data, "load.input",
                                      kFirstRunToASkirmish +
                                          "wait NewTaskbar\n"
                                          "frames 20\n"
                                          "key 121\n"
                                          "wait InGameMenu\n"
                                          "click InGameMenu btnSave2\n"
                                          "wait SaveLoadDialog\n"
                                          "click SaveLoadDialog m_txtInput\n"
                                          "key BACK 16\n"
                                          "type Before the fight\n"
                                          "click SaveLoadDialog m_btnSaveSkirmish\n"
                                          "frames 10\n"
                                          "wait InGameMenu\n"
                                          "click InGameMenu btnQuit2\n"
                                          "wait YesNoDialog\n"
                                          "click YesNoDialog m_btnAccept\n"
                                          "wait NewMainMenu\n"
                                          "click NewMainMenu btnPlayerVsCPU\n"
                                          "wait GameSetup\n"
                                          "click GameSetup txtBtnLOADGAME\n"
                                          "wait SaveLoadDialog\n"
                                          "click SaveLoadDialog m_listGames/=Before the fight\n"
                                          "click SaveLoadDialog m_btnLoadSkirmish\n"
                                          "wait NewTaskbar\n"
                                          "wait Stats\n",
                                      {kSuperTurbo}, over, 540);
    const std::string& text = run.log;
    ExpectEveryStepPlayed(run);
    ExpectInOrder(text, {"InputScript: line 9: click GameSetup txtBtnSTARTGAME", "Starting Level: ",
                         "InputScript: line 14: click InGameMenu btnSave2",
                         "InputScript: line 19: click SaveLoadDialog m_btnSaveSkirmish",
                         "InputScript: line 25: screen NewMainMenu is active",
                         "InputScript: line 28: click GameSetup txtBtnLOADGAME",
                         "InputScript: line 30: click SaveLoadDialog m_listGames/=Before the fight",
                         "InputScript: line 31: click SaveLoadDialog m_btnLoadSkirmish", "AppObj: the game '",
                         "' loaded", "InputScript: line 32: screen NewTaskbar is active", "ShortGame: the game ends at 120",
                         "GameObj: game over at frame ", over});
    EXPECT_EQ(text.find("ShortGame: the game ends at"), text.rfind("ShortGame: the game ends at"))
        << "the first game was left before its end: only the loaded one ends\n" << text;
    bool saved = false;
    const std::string profile = home / "Quorvane/NX/Profiles/Profile1";
    if (std::filesystem::is_directory(profile))
        for (const auto& entry : std::filesystem::recursive_directory_iterator(profile))
            saved = saved || entry.path().extension() == ".sav";
    EXPECT_TRUE(saved) << "the save in the profile's folder " << profile;
}

// Games are recorded (-enablerecord): a skirmish started from the front end and ended by its rules
// five seconds in; on the statistics screen its recording is kept under a typed name; Back, "Player
// vs CPU" again, and the setup's replay button lists the kept recording by its file name (as the
// file layer gives names, in upper case) and plays it back, to the very frame the game ended on,
// and to the statistics again.
TEST(AppProgram, ARecordingKeptFromTheStatisticsIsPlayedBackFromTheSetupScreen)
{
    QvTest::TempDir home;
    QvTest::TempDir root;
    const std::string data = DemoDataWithShortGames(root, 5);
    const std::string again = "InputScript: line 27: screen Stats is active";
    const ProgramRun run = PlayOnData(home, data, "replay.input",
                                      kFirstRunToASkirmish +
                                          "wait Stats\n"
                                          "frames 5\n"
                                          "click Stats btnSaveRecorded\n"
                                          "wait SaveLoadDialog\n"
                                          "click SaveLoadDialog m_txtInput\n"
                                          "key BACK 16\n"
                                          "type Duel\n"
                                          "click SaveLoadDialog m_btnSaveRecorded\n"
                                          "frames 5\n"
                                          "click Stats btnBack\n"
                                          "wait NewMainMenu\n"
                                          "click NewMainMenu btnPlayerVsCPU\n"
                                          "wait GameSetup\n"
                                          "click GameSetup txtBtnLOADRECORDEDGAME\n"
                                          "wait SaveLoadDialog\n"
                                          "click SaveLoadDialog m_listGames/=DUEL\n"
                                          "click SaveLoadDialog m_btnLoadRecorded\n"
                                          "wait Stats\n",
                                      {"-enablerecord", kSuperTurbo}, again, 480);
    const std::string& text = run.log;
    ExpectEveryStepPlayed(run);
    ExpectInOrder(text, {"InputScript: line 9: click GameSetup txtBtnSTARTGAME", "ShortGame: the game ends at 5",
                         "GameObj: game over at frame ", "InputScript: line 10: screen Stats is active",
                         "InputScript: line 17: click SaveLoadDialog m_btnSaveRecorded",
                         "InputScript: line 23: click GameSetup txtBtnLOADRECORDEDGAME",
                         "InputScript: line 25: click SaveLoadDialog m_listGames/=DUEL",
                         "InputScript: line 26: click SaveLoadDialog m_btnLoadRecorded", "Starting Level: ",
                         "ShortGame: the game ends at 5", "GameObj: game over at frame ", again});
    EXPECT_EQ(text.find("refused"), std::string::npos) << text;
    std::vector<std::string> ends;
    const std::regex over("GameObj: game over at frame ([0-9]+) \\((won|lost)\\)(, played back)?");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), over); it != std::sregex_iterator(); ++it)
        ends.push_back((*it)[1].str() + " " + (*it)[2].str() + (*it)[3].str());
    ASSERT_EQ(ends.size(), 2u) << text;
    EXPECT_EQ(ends[1], ends[0] + ", played back") << text;
    bool kept = false;
    const std::string profile = home / "Quorvane/NX/Profiles/Profile1";
    if (std::filesystem::is_directory(profile))
        for (const auto& entry : std::filesystem::recursive_directory_iterator(profile))
            kept = kept || entry.path().filename() == "Duel.rec";
    EXPECT_TRUE(kept) << "the kept recording in the profile's folder " << profile;
}

// Options from the main menu, played by an input script: on the sound page the music bar stepped
// down twice by its left arrow (1 to 0.9), the controls tab's first key (Focus, F) captured anew as G, Accept. The
// profile keeps both, and the next start gives them back: the volume to the sound manager, the key
// to the bindings in force.
TEST(AppProgram, AKeyAndAVolumeChangedInTheOptionsFromTheMainMenuAreKeptAcrossARestart)
{
    QvTest::TempDir home;
    QvTest::WriteFile(home / "options.txt",
                      "wait NewProfile\nclick NewProfile m_txtProfileName\nkey BACK 16\ntype Ada\n"
                      "click NewProfile m_btnCreateNew\nwait NewMainMenu\nclick NewMainMenu btnOptions\n"
                      "wait FEGameOptions\nclick FEGameOptions m_tabAudio_button\nframes 3\n"
                      "click FEGameOptions m_sbarMusicVolume/m_btnLeft\n"
                      "click FEGameOptions m_sbarMusicVolume/m_btnLeft\nclick FEGameOptions m_tabControls_button\nframes 3\n"
                      "click FEGameOptions m_btnKey\nkey 71\nclick FEGameOptions m_btnAccept\nwait NewMainMenu\n");
    const ProgramRun first = StartAndQuitWhen(
        QvTest::InstalledProgram("AppBundleExe"), home.Path(), home / "first.log", {"-inputScript=" + home / "options.txt", "-noMovies"},
        [](const std::string& text) { return text.find("InputScript: done") != std::string::npos; }, 180, true);
    EXPECT_TRUE(first.result.stopped) << first.log << first.result.errors;
    EXPECT_EQ(first.result.exitCode, 0) << first.result.errors;
    EXPECT_EQ(first.log.find("skipped"), std::string::npos) << first.log;
    EXPECT_EQ(first.log.find("did not become active"), std::string::npos) << first.log;
    const std::string profile = home / "Quorvane/NX/Profiles/Profile1/playercfg.lua";
    ASSERT_TRUE(QvTest::Exists(profile));
    const std::string config = QvTest::ReadFile(profile);
    // The changed key is the player's own: the stored list is no longer empty.
    EXPECT_FALSE(std::regex_search(config, std::regex(R"(keys\s*=\s*\{\s*\})"))) << config;
    EXPECT_NE(config.find("71"), std::string::npos) << config;
    std::smatch music;
    ASSERT_TRUE(std::regex_search(config, music, std::regex(R"(musicVolume\s*=\s*([0-9.eE+-]+))"))) << config;
    EXPECT_NEAR(std::stof(music[1].str()), 0.9f, 1e-4) << config;

    const ProgramRun second =
        StartAndQuit(QvTest::InstalledProgram("AppBundleExe"), home.Path(), home / "second.log", {});
    EXPECT_TRUE(second.result.stopped) << second.log << second.result.errors;
    EXPECT_EQ(second.result.exitCode, 0) << second.result.errors;
    EXPECT_TRUE(std::regex_search(second.log, std::regex("GAME -- Profile key bindings: [0-9]+, 1 of them the player's own")))
        << second.log;
    EXPECT_NE(second.log.find("GAME -- Profile volumes: effects 1.00, speech 1.00, music 0.90"), std::string::npos)
        << second.log;
}

// A resolution chosen in the options from the main menu, on the X server (1280 x 1024): the first
// run starts full screen (no profile yet); the script picks "Windowed" and "1024 x 768" from the
// open lists, accepts, answers Yes to the question whether to keep it, and accepts again. The window
// is resized at once, the profile keeps the size, and the next start opens its window at that size
// (its last frame is 1024 x 768). The window is a real one on the X server, so the case runs alone:
// a program started beside it can take the focus, and the script's clicks then go astray (a list
// the script had opened was found closed on a loaded machine).
TEST(X11AppProgram, AResolutionChosenInTheOptionsIsKeptAcrossARestart)
{
    QvTest::TempDir home;
    QvTest::WriteFile(home / "options.txt",
                      "wait NewProfile\nclick NewProfile m_txtProfileName\nkey BACK 16\ntype Ada\n"
                      "click NewProfile m_btnCreateNew\nwait NewMainMenu\nclick NewMainMenu btnOptions\n"
                      "wait FEGameOptions\nframes 3\nclick FEGameOptions m_comboFullscreen\n"
                      "wait FEGameOptions m_comboFullscreen/=Windowed\n"
                      "click FEGameOptions m_comboFullscreen/=Windowed\nframes 3\n"
                      "click FEGameOptions m_comboVideoResolution\n"
                      "wait FEGameOptions m_comboVideoResolution/=1024 x 768\n"
                      "click FEGameOptions m_comboVideoResolution/=1024 x 768\nframes 3\n"
                      "click FEGameOptions m_btnAccept\nwait YesNoDialog\nframes 10\nclick YesNoDialog m_btnAccept\n"
                      "frames 10\nclick FEGameOptions m_btnAccept\nwait NewMainMenu\n");
    const std::string firstFrame = home / "first.png";
    const ProgramRun first = StartAndQuitWhen(
        QvTest::InstalledProgram("AppBundleExe"), home.Path(), home / "first.log",
        {"-inputScript=" + home / "options.txt", "-saveLastFrame=" + firstFrame, "-noMovies"},
        [](const std::string& text) { return text.find("InputScript: done") != std::string::npos; }, 180);
    EXPECT_TRUE(first.result.stopped) << first.log << first.result.errors;
    EXPECT_EQ(first.result.exitCode, 0) << first.result.errors;
    EXPECT_NE(first.log.find("InputScript: done, 0 step(s) failed"), std::string::npos) << first.log;
    EXPECT_NE(first.log.find("Options screen: the window is now 1024 x 768, windowed"), std::string::npos) << first.log;
    // The running window itself changed size: its last frame is the new size.
    const auto frameSize = [](const std::string& file) {
        std::vector<uint8_t> pixels;
        int width = 0, height = 0;
        return QvTest::ReadPNG(file, pixels, width, height) ? std::make_pair(width, height) : std::make_pair(0, 0);
    };
    EXPECT_EQ(frameSize(firstFrame), std::make_pair(1024, 768)) << "the first run's last frame";
    const std::string profile = home / "Quorvane/NX/Profiles/Profile1/playercfg.lua";
    ASSERT_TRUE(QvTest::Exists(profile));
    const std::string config = QvTest::ReadFile(profile);
    const struct {
        const char* key;
        int value;
    } stored[] = {{"screenResolutionW", 1024}, {"screenResolutionH", 768}, {"screenFullscreen", 0}};
    for (const auto& entry : stored) {
        std::smatch value;
        ASSERT_TRUE(std::regex_search(config, value, std::regex(std::string(entry.key) + R"(\s*=\s*([0-9]+))")))
            << entry.key << "\n" << config;
        EXPECT_EQ(std::stoi(value[1].str()), entry.value) << entry.key;
    }

    const std::string frame = home / "second.png";
    const ProgramRun second = StartAndQuit(QvTest::InstalledProgram("AppBundleExe"), home.Path(), home / "second.log",
                                           {"-saveLastFrame=" + frame});
    EXPECT_TRUE(second.result.stopped) << second.log << second.result.errors;
    EXPECT_EQ(second.result.exitCode, 0) << second.result.errors;
    EXPECT_NE(second.log.find("GAME -- Profile screen: 1024 x 768, windowed"), std::string::npos) << second.log;
    EXPECT_EQ(frameSize(frame), std::make_pair(1024, 768)) << "the second run's last frame\n" << second.log;
}

// Where the log says an input script's wait found an element shown ("... is shown at X,Y"): its
// centre in the window's pixels; false while the log has no such line.
bool ShownAt(const std::string& log, const std::string& screen, const std::string& element, int& x, int& y)
{
    std::smatch found;
    const std::regex line("element " + element + " of screen " + screen + " is shown at (-?[0-9]+),(-?[0-9]+)");
    if (!std::regex_search(log, found, line))
        return false;
    x = std::stoi(found[1].str());
    y = std::stoi(found[2].str());
    return true;
}

// The program tried as a person tries it, with the X server's pointer moved and clicked from
// outside the program (the server's test extension: no warp and no message of the program's own).
// A first run opens full screen on the X server (1280 x 1024), so the window's pixels are the
// screen's. The input script only names the profile and then waits, logging where the main menu's
// "Player vs CPU" and the setup's Start are shown; the test's pointer does the rest:
// - moved to absolute places and by relative steps, then to "Player vs CPU", it clicks there with
//   the press and the release sent together (one pass of the program gets both): the setup opens;
// - moved to Start, a click with a pause between press and release starts the skirmish;
// - in the game, a band box dragged over the middle of the opening view selects the player's own
//   fleet, which the taskbar shows as the ships of a selection.
// Each wait polls the log with a generous deadline.
TEST(X11AppProgram, ThePointerOfTheXServerPlaysTheFirstSkirmish)
{
    QvTest::XPointer pointer;
    if (!pointer.Ready())
        GTEST_SKIP() << pointer.Why();
    QvTest::TempDir home;
    QvTest::WriteFile(home / "pointer.txt", "wait NewProfile\nclick NewProfile m_txtProfileName\nkey BACK 16\n"
                                            "type Ada\nclick NewProfile m_btnCreateNew\n"
                                            "wait NewMainMenu btnPlayerVsCPU\nwait GameSetup txtBtnSTARTGAME\n"
                                            "wait NewTaskbar UnitMultiSelection\n");
    const std::string levelLine = "Game Renderer: level running";
    const std::string selected = "element UnitMultiSelection of screen NewTaskbar is shown";
    using Clock = std::chrono::steady_clock;
    // The pointer's steps, each when its time comes (the log is read every 20 ms).
    struct Step {
        Clock::duration after;
        std::function<void()> act;
    };
    std::vector<Step> steps;
    Clock::time_point stepStart;
    size_t next = 0;
    const auto play = [&](std::vector<Step> more) {
        steps = std::move(more);
        next = 0;
        stepStart = Clock::now();
    };
    const auto playing = [&] {
        while (next < steps.size() && Clock::now() - stepStart >= steps[next].after)
            steps[next++].act();
        return next < steps.size();
    };
    enum Stage { AtTheMainMenu, AtTheSetup, InTheGame, BandBoxing };
    Stage stage = AtTheMainMenu;
    std::vector<std::pair<int, int>> pointerSeen;
    const auto seen = [&] {
        int x = 0, y = 0;
        if (pointer.Where(x, y))
            pointerSeen.emplace_back(x, y);
    };
    const auto ms = [](int n) { return std::chrono::milliseconds(n); };
    const auto drive = [&](const std::string& log) {
        if (playing())
            return false;
        int x = 0, y = 0;
        switch (stage) {
        case AtTheMainMenu:
            if (!ShownAt(log, "NewMainMenu", "btnPlayerVsCPU", x, y))
                return false;
            play({{ms(0), [&] { pointer.MoveTo(200, 200); }},
                  {ms(100), [&] { pointer.MoveBy(-100, -100); }},
                  {ms(200), [&] { pointer.MoveBy(50, 50); }},
                  {ms(300), [&, x, y] { pointer.MoveTo(x, y); }},
                  {ms(600), [&] { seen(); pointer.Press(1); pointer.Release(1); }}});
            stage = AtTheSetup;
            return false;
        case AtTheSetup:
            if (!ShownAt(log, "GameSetup", "txtBtnSTARTGAME", x, y))
                return false;
            play({{ms(0), [&] { pointer.MoveTo(640, 900); }},
                  {ms(200), [&, x, y] { pointer.MoveTo(x, y); }},
                  {ms(500), [&] { seen(); pointer.Press(1); }},
                  {ms(800), [&] { pointer.Release(1); }}});
            stage = InTheGame;
            return false;
        case InTheGame: {
            if (log.find(levelLine) == std::string::npos)
                return false;
            // From the upper left of the view to the lower right above the taskbar, in steps that
            // the program sees over several passes (a frame drawn in software on one thread takes
            // a good part of a second), the button held throughout.
            std::vector<Step> drag = {{ms(2000), [&] { pointer.MoveTo(160, 120); }},
                                      {ms(3000), [&] { pointer.Press(1); }}};
            for (int i = 1; i <= 10; ++i)
                drag.push_back({ms(3000 + 400 * i), [&, i] { pointer.MoveTo(160 + 96 * i, 120 + 60 * i); }});
            drag.push_back({ms(9000), [&] { seen(); pointer.Release(1); }});
            play(std::move(drag));
            stage = BandBoxing;
            return false;
        }
        case BandBoxing:
            return log.find(selected) != std::string::npos;
        }
        return false;
    };
    std::map<std::string, std::string> env = Environment(home.Path());
    // The script's last waits last as long as the pointer takes.
    env["QV_INPUT_WAIT"] = "1000000";
    const std::string launcher = QvTest::InstalledProgram("AppBundleExe");
    const std::string log = home / "QvNX.log";
    ProgramRun run;
    run.result = QvTest::RunAndStop(
        launcher, {launcher, "-CorvaskExe=QV2HD_Exe", "-logfilename=" + log, "-inputScript=" + home / "pointer.txt", "-noMovies"},
        env, [&] { return QvTest::Exists(log) && drive(QvTest::ReadFile(log)); }, SIGTERM, 300);
    run.log = QvTest::Exists(log) ? QvTest::ReadFile(log) : "";
    EXPECT_TRUE(run.result.stopped) << "stopped at stage " << stage << "\n" << run.log << run.result.errors;
    EXPECT_EQ(run.result.exitCode, 0) << run.result.errors;
    ExpectInOrder(run.log, {"element btnPlayerVsCPU of screen NewMainMenu is shown at ",
                            "element txtBtnSTARTGAME of screen GameSetup is shown at ", "Starting Level: ", levelLine,
                            selected});
    // The pointer stayed where it was put: the window confines it, and nothing warped it away.
    ASSERT_EQ(pointerSeen.size(), 3u);
    int x = 0, y = 0;
    ASSERT_TRUE(ShownAt(run.log, "NewMainMenu", "btnPlayerVsCPU", x, y));
    EXPECT_EQ(pointerSeen[0], std::make_pair(x, y));
    ASSERT_TRUE(ShownAt(run.log, "GameSetup", "txtBtnSTARTGAME", x, y));
    EXPECT_EQ(pointerSeen[1], std::make_pair(x, y));
    EXPECT_EQ(pointerSeen[2], std::make_pair(1120, 720));
}

// An input script naming a screen or element that does not exist, or waiting for a screen that
// does not come (on a first run the new profile's box stands in front of the main menu): each such
// step is traced and skipped, and the program runs on in its front end. The wait gives up after
// the passes QV_INPUT_WAIT names, fifty here (2000 by default, half a minute of front end drawn in
// software).
TEST(AppProgram, AnInputScriptOfUnknownNamesIsTracedAndTheRunGoesOn)
{
    QvTest::TempDir home;
    setenv("QV_INPUT_WAIT", "50", 1);
    QvTest::WriteFile(home / "input.txt", "click NoSuchScreen m_btn\nclick NewMainMenu noSuchButton\ndance\n"
                                          "wait NewMainMenu\n");
    const ProgramRun run = StartAndQuitWhen(
        QvTest::InstalledProgram("AppBundleExe"), home.Path(), home / "QvNX.log", {"-inputScript=" + home / "input.txt", "-noMovies"},
        [](const std::string& text) { return text.find("InputScript: done") != std::string::npos; }, 120, true);
    EXPECT_TRUE(run.result.stopped) << run.log << run.result.errors;
    EXPECT_EQ(run.result.exitCode, 0) << run.result.errors;
    ExpectInOrder(run.log, {"InputScript: line 1: no element m_btn of an active screen NoSuchScreen to click; skipped",
                            "InputScript: line 2: no element noSuchButton of an active screen NewMainMenu to click",
                            "InputScript: line 3: unknown step \"dance\"; skipped",
                            "InputScript: line 4: screen NewMainMenu did not become active after 50 passes; going on",
                            "InputScript: done, 4 step(s) failed"});
}

// The scripted front end in the program: the option "Init" names the script below the working
// folder's parent ("..\\" before it; enough steps up make the test's own path absolute). A script
// that wants no game ends the run at once, without menus or a level; a missing script is traced
// and ends it too. Either way the program ends by itself with status 0.
TEST(AppProgram, TheScriptedFrontEndEndsTheRunWhenItsScriptWantsNoGameOrIsMissing)
{
    QvTest::TempDir home;
    QvTest::WriteFile(home / "none.lua", "function SCRIPT_Before() return 0 end\n");
    struct Case {
        const char* file;
        const char* trace;
    };
    for (const Case& c : {Case{"none.lua", "GAME -- Beginning FE"},
                          Case{"missing.lua", "FE -- (script error) failed to initialize"}}) {
        SCOPED_TRACE(c.file);
        const ProgramRun run = RunScripted(home, home / (std::string(c.file) + ".log"), home / c.file, {}, 120);
        const QvTest::ProcessResult& result = run.result;
        const std::string& text = run.log;
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        ExpectInOrder(text, {c.trace, "AppObj: main loop ended"});
        EXPECT_EQ(text.find("Starting Level"), std::string::npos) << "no game";
    }
}

// The scripted front end playing games in a row, recording them and playing a recording back. The
// rules written into a copy of the demo data end every game after thirty seconds of game time; the
// command line starts the first skirmish under them, the script starts the second (the settings
// and level of the first kept) and then plays the recording of the second, which must end on the
// very frame the second ended on. The program then ends by itself with status 0.
// Three games, at the super turbo's sixteen ticks a frame, on a loaded machine: the long deadline.
TEST(AppProgram, TheScriptedFrontEndPlaysTwoTimedSkirmishesAndTheRecordingOfTheSecond)
{
    QvTest::TempDir home;
    QvTest::TempDir root;
    const std::string data = DemoDataWithTimedRules(root, "ThirtySeconds", "thirty seconds", 30);
    // Lua 4 has no booleans: 1 goes on, 0 ends the run.
    QvTest::WriteFile(home / "init.lua",
                      "games = 1\n"
                      "function SCRIPT_Before()\n"
                      "    games = games + 1\n"
                      "    _ALERT(\"InitScript: game \" .. games .. \" chosen\")\n"
                      "    if games == 3 then SetRecordedGame(\"temp\\\\recGame-0-temp.rec\") end\n"
                      "    return 1\n"
                      "end\n"
                      "function SCRIPT_Connect()\n"
                      "    _ALERT(\"InitScript: game \" .. games .. \" connects\")\n"
                      "end\n"
                      "function SCRIPT_GameStart()\n"
                      "    _ALERT(\"InitScript: game \" .. games .. \" starts\")\n"
                      "end\n"
                      "function SCRIPT_After()\n"
                      "    _ALERT(\"InitScript: game \" .. games .. \" over\")\n"
                      "    if games < 3 then return 1 end\n"
                      "    return 0\n"
                      "end\n");
    const ProgramRun run = RunScripted(home, home / "QvNX.log", home / "init.lua",
                                       {"-datapath=" + data, "-enablerecord", "-GameRules=ThirtySeconds", "-load=TwoFleets", kSuperTurbo},
                                       560);
    const QvTest::ProcessResult& result = run.result;
    const std::string& text = run.log;
    EXPECT_EQ(result.exitCode, 0) << text << result.errors;
    ExpectInOrder(text, {"AppObj: starting the level 'TwoFleets'", "Starting Level: twofleets",
                         "ThirtySeconds: the game ends at 30", "GameObj: game over at frame ", "GAME -- Beginning FE",
                         "InitScript: game 1 over", "InitScript: game 2 chosen", "InitScript: game 2 connects",
                         "InitScript: game 2 starts", "GAME -- Ending FE", "Starting Level: twofleets",
                         "ThirtySeconds: the game ends at 30", "GameObj: game over at frame ", "InitScript: game 2 over",
                         "InitScript: game 3 chosen", "FE -- playing the recorded game temp\\recGame-0-temp.rec",
                         "Starting Level: twofleets", "ThirtySeconds: the game ends at 30",
                         "GameObj: game over at frame ", "InitScript: game 3 over", "AppObj: main loop ended"});
    // The game-over frames, in order: the recording's equals the second game's.
    std::vector<std::string> ends;
    const std::regex over("GameObj: game over at frame ([0-9]+) \\((won|lost)\\)(, played back)?");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), over); it != std::sregex_iterator(); ++it)
        ends.push_back((*it)[1].str() + " " + (*it)[2].str() + (*it)[3].str());
    ASSERT_EQ(ends.size(), 3u) << text;
    EXPECT_EQ(ends[1].find("played back"), std::string::npos) << text;
    EXPECT_EQ(ends[2], ends[1] + ", played back") << text;
    EXPECT_EQ(text.find("(script error)"), std::string::npos) << text;
    EXPECT_EQ(text.find("FE -- the recorded game"), std::string::npos) << text;
}

// The scripted front end choosing a recording as its very first game: a first run records a game
// started from the command line under rules that end it five seconds in, and the second run,
// started with the script alone, plays that recording as its first game: it reaches the recorded
// game-over frame, and the script ends the run (status 0).
TEST(AppProgram, TheScriptedFrontEndChoosesItsFirstGameItself)
{
    QvTest::TempDir home;
    QvTest::TempDir root;
    const std::string data = DemoDataWithTimedRules(root, "FiveSeconds", "five seconds", 5);
    // Lua 4 has no booleans: 1 goes on, 0 ends the run. The first run's script only ends it.
    const std::string calls = LoggingScriptCalls("0");
    QvTest::WriteFile(home / "record.lua", "games = 1\n"
                                           "function SCRIPT_Before()\n"
                                           "    return 0\n"
                                           "end\n" + calls);
    QvTest::WriteFile(home / "play.lua",
                      "games = 0\n"
                      "function SCRIPT_Before()\n"
                      "    games = games + 1\n"
                      "    SetRecordedGame(\"temp\\\\recGame-0-temp.rec\")\n"
                      "    _ALERT(\"InitScript: game \" .. games .. \" chosen\")\n"
                      "    return 1\n"
                      "end\n" + calls);
    const std::regex over("GameObj: game over at frame ([0-9]+) \\((won|lost)\\)(, played back)?");
    const auto ending = [&](const std::string& text) {
        std::smatch match;
        return std::regex_search(text, match, over) ? match[1].str() + " " + match[2].str() + match[3].str() : "";
    };

    const ProgramRun recordRun =
        RunScripted(home, home / "record.log", home / "record.lua",
                    {"-datapath=" + data, "-enablerecord", "-GameRules=FiveSeconds", "-load=TwoFleets", kSuperTurbo}, 300);
    const QvTest::ProcessResult& recorded = recordRun.result;
    const std::string& first = recordRun.log;
    ASSERT_EQ(recorded.exitCode, 0) << first << recorded.errors;
    ExpectInOrder(first, {"AppObj: starting the level 'TwoFleets'", "FiveSeconds: the game ends at 5",
                          "GameObj: game over at frame ", "InitScript: game 1 over", "AppObj: main loop ended"});

    const ProgramRun playRun = RunScripted(home, home / "play.log", home / "play.lua", {"-datapath=" + data, kSuperTurbo}, 300);
    const QvTest::ProcessResult& played = playRun.result;
    const std::string& second = playRun.log;
    EXPECT_EQ(played.exitCode, 0) << second << played.errors;
    ExpectInOrder(second, {"GAME -- Beginning FE", "FE -- playing the recorded game temp\\recGame-0-temp.rec",
                           "InitScript: game 1 chosen", "InitScript: game 1 connects", "InitScript: game 1 starts",
                           "Starting Level: twofleets", "FiveSeconds: the game ends at 5", "GameObj: game over at frame ",
                           "InitScript: game 1 over", "AppObj: main loop ended"});
    EXPECT_EQ(second.find("AppObj: starting the level"), std::string::npos) << "no level from the command line";
    EXPECT_EQ(second.find("InitScript: game 2"), std::string::npos) << second;
    EXPECT_EQ(second.find("(script error)"), std::string::npos) << second;
    EXPECT_EQ(second.find("FE -- the recorded game"), std::string::npos) << second;
    ASSERT_FALSE(ending(first).empty()) << first;
    EXPECT_EQ(ending(second), ending(first) + ", played back") << second;
}

// The scripted front end setting up a skirmish of its own, with nothing on the command line but
// the script: rules by their file's name, the local human in slot 0 and a computer player in slot
// 1, and the demo level named to SetSkirmishLevel, which takes the name and changes nothing. The
// fresh settings of those rules have no level (and keep their eight slots), so the start fails with
// its reason in the log; the program does not stop there but goes back to the script, whose
// SCRIPT_After wants no more games, and the run ends by itself with status 0.
TEST(AppProgram, TheScriptedFrontEndsOwnSkirmishWithoutALevelFailsToStartAndTheRunEnds)
{
    QvTest::TempDir home;
    QvTest::TempDir root;
    const std::string data = DemoDataWithTimedRules(root, "FiveSeconds", "five seconds", 5);
    // Lua 4 has no booleans: 1 goes on, 0 ends the run.
    QvTest::WriteFile(home / "own.lua",
                      "games = 0\n"
                      "function SCRIPT_Before()\n"
                      "    games = games + 1\n"
                      "    if games > 1 then return 0 end\n"
                      "    SetGameType(\"FiveSeconds\")\n"
                      "    local level = \"\"\n"
                      "    for i = 0, GetMPScenarioCount() - 1 do\n"
                      "        if strlower(GetMPScenarioName(i)) == \"twofleets\" then level = GetMPScenarioName(i) end\n"
                      "    end\n"
                      "    SetSkirmishLevel(level)\n"
                      "    SetPlayerToHuman(0)\n"
                      "    SetPlayerToAI(1)\n"
                      "    _ALERT(\"InitScript: game \" .. games .. \" chosen: \" .. level .. \" for \" .. GetPlayerCount() .. \" players\")\n"
                      "    return 1\n"
                      "end\n" + LoggingScriptCalls("1"));
    const ProgramRun run = RunScripted(home, home / "QvNX.log", home / "own.lua", {"-datapath=" + data}, 300);
    const QvTest::ProcessResult& result = run.result;
    const std::string& text = run.log;
    EXPECT_EQ(result.exitCode, 0) << text << result.errors;
    ExpectInOrder(text, {"GAME -- Beginning FE", "InitScript: game 1 chosen: twofleets for 8 players",
                         "InitScript: game 1 connects", "InitScript: game 1 starts", "Starting Level:\n",
                         "GameObj: Starting the game failed: ", "GAME -- Beginning FE", "InitScript: game 1 over",
                         "AppObj: main loop ended"});
    EXPECT_EQ(text.find("Starting Level: twofleets"), std::string::npos) << "the named level is not taken";
    EXPECT_EQ(text.find("AppObj: starting the level"), std::string::npos) << "no level from the command line";
    EXPECT_EQ(text.find("(script error)"), std::string::npos) << text;
    EXPECT_EQ(text.find("InitScript: game 2"), std::string::npos) << text;
}

// The demo mission script beside the demo level, as tools/demo.sh starts it: its entry functions
// (OnStartOrLoad before OnInit), its two-second rule and its three-block event, whose second block
// waits for the rule, say so in the log; its scout, filled from the first player's ships, leaves
// after five seconds for the sphere "ScoutPoint" and says when it has arrived.
// The collectors dock about a minute into the game, which the super turbo plays in a few seconds;
// a machine loaded with other builds stretches it, hence the long deadline.
TEST(AppProgram, TheDemoMissionScriptRunsItsRuleAndEvent)
{
    QvTest::TempDir home;
    const auto done = [](const std::string& log) {
        return log.find("DemoMission: event block 3 of 3") != std::string::npos &&
               log.find("DemoMission: the scout reached ScoutPoint") != std::string::npos &&
               log.find("DemoMission: the collectors docked in the Warden") != std::string::npos;
    };
    const ProgramRun run = StartAndQuitWhen(QvTest::InstalledProgram("AppBundleExe"), home.Path(), home / "QvNX.log",
                                            {"-load=TwoFleets", "-scriptFile=data:LevelData/Multiplayer/Demo/DemoMission.lua",
                                             "-doAITrace=2", kSuperTurbo},
                                            done, 540);
    EXPECT_TRUE(run.result.stopped) << run.log << run.result.errors;
    EXPECT_EQ(run.result.exitCode, 0) << run.result.errors;
    ExpectInOrder(run.log, {"DemoMission: OnStartOrLoad", "DemoMission: OnInit", "DemoMission: event block 1 of 3",
                            "DemoMission: event block 2 of 3, waiting for the rule",
                            "DemoMission: two-second rule, call 1", "DemoMission: event block 3 of 3"});
    ExpectInOrder(run.log, {"DemoMission: scout group of 1 from 2 escorts", "DemoMission: two-second rule, call 2",
                            "DemoMission: the scout leaves for ScoutPoint",
                            "DemoMission: the scout reached ScoutPoint and found "});
    // The reinforcements: out of hyperspace after thirty seconds, then docked in the cruiser.
    ExpectInOrder(run.log, {"DemoMission: 2 collectors leave hyperspace at ReinforcePoint",
                            "DemoMission: the collectors arrived and dock in the Warden",
                            "DemoMission: the collectors docked in the Warden"});
    // The computer player's hull plating is held back for the first minute: its research line, if
    // it comes in this run, comes after the release.
    const size_t heldBack = run.log.find("DemoMission: HullPlating held back from player ");
    EXPECT_NE(heldBack, std::string::npos) << run.log;
    const size_t researched = run.log.find("Research: HULLPLATING");
    if (researched != std::string::npos) {
        const size_t released = run.log.find("DemoMission: HullPlating released to player ");
        EXPECT_NE(released, std::string::npos) << run.log;
        EXPECT_LT(released, researched) << run.log;
    }
    EXPECT_EQ(run.log.find("SAGA"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("Error"), std::string::npos) << run.log;
}

// A copy of the demo data below `root` whose mission cinematic's motion file (nis/demo.nis) is cut
// to its first half, or missing; its folder. Its mission "Opening.lua" only opens with that
// cinematic, on any level.
std::string DemoDataWithBrokenCinematic(const QvTest::TempDir& root, bool missing)
{
    const std::string data = root / "data";
    AppTest::CopyDemoData(data);
    QvTest::WriteFile(data + "/LevelData/Multiplayer/Demo/Opening.lua",
                      "function OnInit()\n"
                      "    _ALERT('Opening: cinematic ' .. NISLoad('nis/demo'))\n"
                      "    NISPlay('nis/demo')\n"
                      "end\n");
    const std::string motion = data + "/nis/demo.nis";
    if (missing) {
        std::filesystem::remove(motion);
    } else {
        const std::string bytes = QvTest::ReadFile(motion);
        QvTest::WriteFile(motion, bytes.substr(0, bytes.size() / 2));
    }
    return data;
}

const std::string kDemoMission = "-scriptFile=data:LevelData/Multiplayer/Demo/DemoMission.lua";

// A mission that opens with the demo cinematic, started from the front end (a new profile, "Player
// vs CPU", the setup's start) with the cinematic's motion file cut short: the game does not start,
// the loader names the file and why, the failed start says which start-up entry failed on it and
// why (no fatal report), no level runs, and the player is back at the main menu with the message
// that the game could not start (the saved last frame shows it). The program goes on, and a normal
// quit ends it with status 0.
TEST(AppProgram, AMissionWhoseCinematicIsDamagedComesBackToTheMainMenuWithAMessage)
{
    QvTest::TempDir home;
    QvTest::TempDir root;
    const std::string data = DemoDataWithBrokenCinematic(root, false);
    const std::string frame = home / "frame.png";
    const ProgramRun run = PlayOnData(home, data, "start.input",
                                      kFirstRunToASkirmish + "wait ErrorMessage\nwait NewMainMenu\nframes 10\n",
                                      {"-scriptFile=data:LevelData/Multiplayer/Demo/Opening.lua", "-saveLastFrame=" + frame},
                                      "InputScript: done", 300);
    ExpectEveryStepPlayed(run);
    const std::string refused = "NIS 'data:nis/demo.nis': chunk 'FORM' runs past the end of the file; the cinematic is not loaded";
    ExpectInOrder(run.log, {"InputScript: line 9: click GameSetup txtBtnSTARTGAME", "Starting Level: ", refused,
                            "Opening: cinematic 0",
                            "GameObj: Starting the game failed: Error starting up LoadSagaScript. The cinematic "
                            "'nis/demo' did not load: " + refused + ".\n",
                            "FrontEnd: message \"The game could not start\"",
                            "InputScript: line 10: screen ErrorMessage is active",
                            "InputScript: line 11: screen NewMainMenu is active"});
    size_t said = 0;
    for (size_t at = run.log.find(refused); at != std::string::npos; at = run.log.find(refused, at + 1))
        ++said;
    EXPECT_EQ(said, 2u) << "the loader's line and the failed start's, no more:\n" << run.log;
    EXPECT_EQ(run.log.find("FATAL"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("goes on"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("Game Renderer: level running"), std::string::npos) << "no game ran:\n" << run.log;
    EXPECT_TRUE(QvTest::Exists(frame)) << run.log;
}

// The games the command line asks for have no menu behind them: one that cannot start, or a saved
// game that cannot be loaded, ends the program by itself with status 1 and one line naming the file
// (in the log and on standard error). The level road's mission with its cinematic missing; the
// scripted front end's load of a damaged save and of a missing one.
TEST(AppProgram, ACommandLineGameThatCannotStartOrLoadEndsTheProgramWithStatusOne)
{
    QvTest::TempDir root;
    const std::string data = DemoDataWithBrokenCinematic(root, true);
    // Not a save of this game: the whole-file check refuses it.
    QvTest::WriteFile(data + "/damaged.sav", std::string(64, '\x5a'));
    const std::string script = root / "load.lua";
    const struct {
        const char* what;
        const char* load;  // the scripted front end's saved game; null: the level road
        std::string said;
    } cases[] = {
        {"a mission whose cinematic is missing", nullptr,
         "AppObj: the game the command line asked for did not start (the level "},
        {"a damaged save", "data:damaged.sav", "FE -- (script error) the saved game data:damaged.sav did not load ("},
        {"a missing save", "data:nosuch.sav", "FE -- (script error) the saved game data:nosuch.sav did not load ("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QvTest::TempDir home;
        const std::string log = home / "QvNX.log";
        ProgramRun run;
        if (c.load == nullptr) {
            const std::string launcher = QvTest::InstalledProgram("AppBundleExe");
            std::map<std::string, std::string> env = Environment(home.Path());
            env["SDL_VIDEODRIVER"] = "offscreen";
            run.result = QvTest::Run(launcher,
                                     {launcher, "-CorvaskExe=QV2HD_Exe", "-logfilename=" + log, "-datapath=" + data,
                                      "-load=TwoFleets", kDemoMission, "-noMovies"},
                                     env, 240);
            run.log = QvTest::Exists(log) ? QvTest::ReadFile(log) : "";
        } else {
            QvTest::WriteFile(script, std::string("function SCRIPT_Before() SetSkirmishLoad('") + c.load +
                                          "') return 1 end\n" + LoggingScriptCalls("0"));
            run = RunScripted(home, log, script, {"-datapath=" + data, "-noMovies"}, 240);
        }
        EXPECT_EQ(run.result.exitCode, 1) << run.log << run.result.errors;
        const size_t at = run.log.find(c.said);
        ASSERT_NE(at, std::string::npos) << run.log;
        const std::string line = run.log.substr(at, run.log.find('\n', at) - at);
        EXPECT_NE(line.find("; the program ends with status 1"), std::string::npos) << line;
        if (c.load == nullptr) {
            EXPECT_NE(line.find("TwoFleets.level): Error starting up LoadSagaScript. The cinematic 'nis/demo' did not "
                                "load: NIS 'data:nis/demo.nis': the motion file cannot be opened"),
                      std::string::npos)
                << line;
            EXPECT_EQ(run.log.find("Game Renderer: level running"), std::string::npos) << run.log;
        }
        EXPECT_NE(run.result.errors.find("Quorvane: " + line), std::string::npos) << run.result.errors;
        EXPECT_EQ(run.log.find("FATAL"), std::string::npos) << run.log;
        ExpectInOrder(run.log, {line, "AppObj: main loop ended"});
    }
}

// A first start plays the logo movie and then the intro, each to its end, before the menus: the
// animatic is over once the intro has played.
TEST(AppProgram, TheStartPlaysTheLogoAndTheIntroMovies)
{
    QvTest::TempDir home;
    const ProgramRun run = StartAndQuitWhen(
        QvTest::InstalledProgram("AppBundleExe"), home.Path(), home / "QvNX.log", {},
        [](const std::string& text) { return text.find("Animatic: data:animatics/CorvaskIntro.lua over") != std::string::npos; },
        120);
    EXPECT_TRUE(run.result.stopped) << run.log << run.result.errors;
    EXPECT_EQ(run.result.exitCode, 0) << run.result.errors;
    ExpectInOrder(run.log, {"Animatic: playing data:animatics/logo.lua",
                            "Animatic: playing data:animatics/CorvaskIntro.lua",
                            "Animatic: data:animatics/CorvaskIntro.lua over"});
    EXPECT_EQ(run.log.find("ends at once"), std::string::npos) << "both movies play:\n" << run.log;
}

// The squadrons of the log's first fleet line that begins with `head` ("... N squadrons: a (T), b (T)"),
// sorted; empty when there is no such line.
std::vector<std::string> FleetOfLine(const std::string& log, const std::string& head)
{
    const size_t at = log.find(head);
    if (at == std::string::npos)
        return {};
    const size_t end = log.find('\n', at);
    const std::string line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
    std::vector<std::string> squadrons;
    const std::regex entry("([A-Za-z0-9_]+ \\([A-Za-z0-9_]+\\))");
    const size_t list = line.find("squadrons: ");
    if (list == std::string::npos)
        return {};
    const std::string names = line.substr(list);
    for (std::sregex_iterator it(names.begin(), names.end(), entry), done; it != done; ++it)
        squadrons.push_back((*it)[1].str());
    std::sort(squadrons.begin(), squadrons.end());
    return squadrons;
}

// The demo campaign from the command line: a mission won by its script leads straight into the
// next mission without the menus, and the fleet that won it is written and arrives in the next
// mission (what the game counts there agrees); a start at the second mission plays only that one,
// with the fleet the mission's folder gives when none was carried over. The first mission's script
// locks the interface and shows the objectives list as it starts, and undoes both two seconds of
// game time in, before the mission is won.
TEST(AppProgram, TheDemoCampaignPlaysMissionAfterMissionFromTheCommandLine)
{
    const std::string written = "PersistantData: mission 2's fleet written to campaign:persist2.lua: ";
    const std::string read = "PersistantData: player 0's fleet read from ";
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> inOrder;
        const char* absent;
        std::vector<std::string> arriving;
    } cases[] = {
        {{"-startingLevel=m01", "-setCampaign=demo", "-noMovies", kSuperTurbo},
         {"AppObj: loading mission 1 of demo: \"MISSION 1\" \"Assembly\"", "DemoCampaign: the interface is locked",
          "DemoCampaign: the objectives list is shown",
          "DemoCampaign: the objectives list is closed and the interface unlocked at ", "DemoCampaign: mission 1 won",
          written, "AppObj: loading mission 2 of demo: \"MISSION 2\" \"Crossing\"",
          read + "campaign:persist2.lua: 2 squadrons: ", "DemoCampaign: mission 2 fleet: 1 Warden, 1 Kestrel",
          "DemoCampaign: mission 2 won"},
         nullptr,
         {"Kestrel0a (KESTREL)", "Warden0 (WARDEN)"}},
        {{"-startingLevel=m02", "-setCampaign=demo", "-difficulty=hard", "-noMovies", kSuperTurbo},
         {"AppObj: loading mission 2 of demo: \"MISSION 2\" \"Crossing\"", read,
          "\\StartingPlayerFleet.lua: 4 squadrons: ", "DemoCampaign: mission 2 fleet: 1 Warden, 3 Kestrel",
          "DemoCampaign: mission 2 won"},
         "DemoCampaign: mission 1 won",
         {"Kestrel0a (KESTREL)", "Kestrel0b (KESTREL)", "Kestrel0c (KESTREL)", "Warden0 (WARDEN)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        QvTest::TempDir home;
        const std::string last = c.inOrder.back();
        const ProgramRun run = StartAndQuitWhen(
            QvTest::InstalledProgram("AppBundleExe"), home.Path(), home / "QvNX.log", c.args,
            [&last](const std::string& log) { return log.find(last) != std::string::npos; }, 300);
        EXPECT_TRUE(run.result.stopped) << run.log << run.result.errors;
        EXPECT_EQ(run.result.exitCode, 0) << run.result.errors;
        ExpectInOrder(run.log, c.inOrder);
        if (c.absent != nullptr) {
            EXPECT_EQ(run.log.find(c.absent), std::string::npos) << run.log;
        }
        EXPECT_EQ(run.log.find("could not load campaign file"), std::string::npos) << run.log;
        EXPECT_EQ(run.log.find("ReadSquadronList"), std::string::npos) << "every ship type exists:\n" << run.log;
        // The fleet that arrives in mission 2 is the one mission 1 ended with, squadron for squadron.
        EXPECT_EQ(FleetOfLine(run.log, read), c.arriving) << run.log;
        if (c.args[0] == "-startingLevel=m01") {
            EXPECT_EQ(FleetOfLine(run.log, written), c.arriving) << run.log;
        }
        EXPECT_EQ(run.log.find("Cannot find screen"), std::string::npos) << "the objectives list is there:\n" << run.log;
        std::smatch unlocked;
        if (std::regex_search(run.log, unlocked, std::regex("the interface unlocked at ([0-9.]+) s"))) {
            const double at = std::stod(unlocked[1].str());
            EXPECT_GE(at, 1.99) << "two seconds of game time, as its float adds up";
            EXPECT_LT(at, 4.0) << "before the mission is won";
        }
    }
}

// The demo campaign through the scripted front end: its script chooses mission 1 for the first game
// and mission 2 for the second (SetCampaignLevelIndex counts the missions from 1). The first plays
// m01 with its interface lock and its objectives list (the game's screens are there), is won and
// writes the fleet file of mission 2; the second plays m02 with that fleet, as its script logs.
// A campaign that does not exist, or a level that is none of its missions, ends the run before any
// game with a trace naming the script.
TEST(AppProgram, TheDemoCampaignPlaysMissionAfterMissionThroughTheScriptedFrontEnd)
{
    const std::string written = "PersistantData: mission 2's fleet written to campaign:persist2.lua: ";
    const std::string read = "PersistantData: player 0's fleet read from campaign:persist2.lua: ";
    QvTest::TempDir home;
    QvTest::WriteFile(home / "camp.lua", "games = 0\n"
                                         "function SCRIPT_Before()\n"
                                         "    games = games + 1\n"
                                         "    if games > 2 then return 0 end\n"
                                         "    SetCampaignLevelIndex(\"demo\", games)\n"
                                         "    _ALERT(\"InitScript: game \" .. games .. \" chosen\")\n"
                                         "    return 1\n"
                                         "end\n" +
                                             LoggingScriptCalls("1"));
    const ProgramRun run = RunScripted(home, home / "camp.log", home / "camp.lua", {"-noMovies", kSuperTurbo}, 300);
    EXPECT_EQ(run.result.exitCode, 0) << run.result.errors;
    ExpectInOrder(run.log, {"InitScript: game 1 chosen", "InitScript: game 1 starts",
                            "AppObj: loading mission 1 of demo: \"MISSION 1\" \"Assembly\"",
                            "DemoCampaign: the interface is locked", "DemoCampaign: the objectives list is shown",
                            "DemoCampaign: the objectives list is closed and the interface unlocked at ",
                            "DemoCampaign: mission 1 won", written, "InitScript: game 1 over",
                            "InitScript: game 2 chosen", "InitScript: game 2 starts",
                            "AppObj: loading mission 2 of demo: \"MISSION 2\" \"Crossing\"", read,
                            "DemoCampaign: mission 2 fleet: 1 Warden, 1 Kestrel", "DemoCampaign: mission 2 won",
                            "InitScript: game 2 over", "AppObj: main loop ended"});
    EXPECT_EQ(run.log.find("Cannot find screen"), std::string::npos) << "the objectives list is there:\n" << run.log;
    EXPECT_EQ(run.log.find("script error"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("loading mission 1", run.log.find("InitScript: game 2 chosen")), std::string::npos)
        << "mission 1 once:\n" << run.log;
    EXPECT_EQ(FleetOfLine(run.log, written), (std::vector<std::string>{"Kestrel0a (KESTREL)", "Warden0 (WARDEN)"}))
        << run.log;
    EXPECT_EQ(FleetOfLine(run.log, read), FleetOfLine(run.log, written)) << run.log;
    EXPECT_TRUE(QvTest::Exists(home / "Quorvane/NX/Profiles/Profile1/Campaign/DEMO/persist2.lua"))
        << "the fleet file in the campaign's state folder";

    const struct {
        const char* choice;
        const char* trace;
    } refused[] = {
        {"SetCampaignLevelIndex(\"nosuch\", 1)", "FE -- (script error) no campaign mission to play: no campaign "
                                                 "'nosuch' is in the campaign list ("},
        {"SetCampaignLevel(\"demo\", \"m07\")", "FE -- (script error) no campaign mission to play: the campaign "
                                                "'demo' has no mission of the level 'm07' ("},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.choice);
        QvTest::TempDir badHome;
        QvTest::WriteFile(badHome / "bad.lua", std::string("games = 1\nfunction SCRIPT_Before()\n    ") + c.choice +
                                                   "\n    return 1\nend\n" + LoggingScriptCalls("0"));
        const ProgramRun bad = RunScripted(badHome, badHome / "bad.log", badHome / "bad.lua", {"-noMovies"}, 120);
        EXPECT_EQ(bad.result.exitCode, 0) << bad.result.errors;
        ExpectInOrder(bad.log, {c.trace, "bad.lua)", "AppObj: main loop ended"});
        EXPECT_EQ(bad.log.find("InitScript: game 1 connects"), std::string::npos) << "no game:\n" << bad.log;
        EXPECT_EQ(bad.log.find("Starting Level"), std::string::npos) << bad.log;
    }
}

// The races' start fleets outside the campaigns: with the option startFleet=1 each player of a
// demo level gets its race's start fleet 1 at its start position, beside the level's own fleet (the
// fighters of the demo fleet's batch go into the cruiser's hold); without it the demo levels are
// played as they are made, with no start fleet.
TEST(AppProgram, TheRacesStartFleetsArriveAtTheStartPositions)
{
    const std::string ready = "Game Renderer: level running";
    const struct {
        std::vector<std::string> args;
        std::vector<std::vector<std::string>> fleets;  // by player
    } cases[] = {
        {{"-load=TwoFleets", "-startFleet=1"},
         {{"StartDart (DART)", "StartDart (DART)", "StartDart (DART)", "StartKestrel (KESTREL)", "StartKestrel (KESTREL)",
           "StartWarden (WARDEN)"},
          {"StartDart (DART)", "StartDart (DART)", "StartDart (DART)", "StartKestrel (KESTREL)", "StartKestrel (KESTREL)",
           "StartWarden (WARDEN)"}}},
        {{"-load=CpuMatch", "-startFleet=1", "-autoAI"},
         {{"StartCistern (CISTERN)", "StartGleaner (GLEANER)", "StartGleaner (GLEANER)", "StartKestrel (KESTREL)",
           "StartKestrel (KESTREL)", "StartWarden (WARDEN)"},
          {"StartCistern (CISTERN)", "StartGleaner (GLEANER)", "StartGleaner (GLEANER)", "StartKestrel (KESTREL)",
           "StartKestrel (KESTREL)", "StartWarden (WARDEN)"}}},
        {{"-load=TwoFleets"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.size() > 1 ? c.args[0] + " " + c.args[1] : c.args[0]);
        QvTest::TempDir home;
        const ProgramRun run = StartAndQuitWhen(
            QvTest::InstalledProgram("AppBundleExe"), home.Path(), home / "QvNX.log", c.args,
            [&ready](const std::string& log) { return log.find(ready) != std::string::npos; }, 180);
        EXPECT_TRUE(run.result.stopped) << run.log << run.result.errors;
        EXPECT_EQ(run.result.exitCode, 0) << run.result.errors;
        ExpectInOrder(run.log, {"AppObj: main loop running", ready});
        for (size_t player = 0; player < c.fleets.size(); ++player) {
            const std::string race = c.args[0] == "-load=CpuMatch" ? "Race2" : "Race1";
            const std::string head = "PersistantData: player " + std::to_string(player) +
                                     "'s fleet read from data:scripts/startingfleets/" + race + "01.lua: ";
            EXPECT_EQ(FleetOfLine(run.log, head), c.fleets[player]) << run.log;
        }
        if (c.fleets.empty()) {
            EXPECT_EQ(run.log.find("s fleet read from data:scripts/startingfleets/"), std::string::npos) << run.log;
        }
        EXPECT_EQ(run.log.find("ReadSquadronList"), std::string::npos) << "every ship type exists:\n" << run.log;
        EXPECT_EQ(run.log.find("ERROR IN PERSISTANT DATA"), std::string::npos) << run.log;
    }
}

// A copy of the demo data to damage, named to the program with -datapath.
class DamagedData : public ::testing::Test {
protected:
    void SetUp() override { AppTest::CopyDemoData(m_data); }
    ProgramRun Start() { return StartAndQuit(QvTest::InstalledProgram("AppBundleExe"), m_home.Path(), m_home / "QvNX.log", {"-datapath=" + m_data}); }
    void ExpectFailedStart(const ProgramRun& run, const std::string& entry, const std::string& why, bool dataThere = true)
    {
        EXPECT_FALSE(run.result.stopped) << "the main loop must not run:\n" << run.log;
        EXPECT_EQ(run.result.exitCode, 1) << run.log;
        EXPECT_NE(run.result.errors.find("Quorvane: Error starting up " + entry + ". "), std::string::npos)
            << run.result.errors;
        ExpectInOrder(run.log, {why, "LogFile: closing the log", "Error starting up " + entry + ". "});
        if (dataThere) {
            EXPECT_TRUE(QvTest::Exists(m_data + "/Anchor.txt")) << "nothing is deleted";
            EXPECT_TRUE(QvTest::Exists(m_data + "/Locale/LocaleDat.lua"));
        }
    }
    QvTest::TempDir m_home;
    QvTest::TempDir m_root;
    std::string m_data = m_root / "data";
};

TEST_F(DamagedData, NoDataFolder)
{
    std::filesystem::remove_all(m_data);
    ExpectFailedStart(Start(), "Data path", "does not exist", false);
}

TEST_F(DamagedData, ABrokenDictionaryList)
{
    QvTest::WriteFile(m_data + "/Locale/LocaleDat.lua", "Dictionaries = { { name = \"ui.dat\" \n");
    ExpectFailedStart(Start(), "LocalizerData", "LocaleDat.lua");
}

TEST_F(DamagedData, ABrokenFontMap)
{
    QvTest::WriteFile(m_data + "/Locale/English/fontmap.lua", "FontMap768 = { default = }\n");
    ExpectFailedStart(Start(), "LoadFont", "Could not load locale:fontmap.lua");
    EXPECT_TRUE(QvTest::Exists(m_data + "/Locale/English/fontmap.lua"));
}

TEST_F(DamagedData, ABrokenScriptOfTheStartUpFailsItNamingTheFile)
{
    // A fatal report during the start-up fails the entry that made it: the program says so and
    // exits with status 1 rather than running on after claiming a fatal exit.
    const struct {
        const char* file;
        const char* entry;
        const char* why;
    } cases[] = {
        {"/scripts/tuning.lua", "ITweak", "Failed to load tuning file data:scripts/tuning.lua-- FATAL EXIT --"},
        {"/scripts/MeshAnimation.lua", "MadState", "Unable to load file: Scripts\\MeshAnimation.lua-- FATAL EXIT --"},
        {"/ui/UI.lua", "Scripting", "data:UI\\UI.lua"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string original = QvTest::ReadFile(m_data + c.file);
        QvTest::WriteFile(m_data + c.file, "broken = { 1, \n");
        const ProgramRun run = Start();
        ExpectFailedStart(run, c.entry, c.why);
        EXPECT_NE(run.log.find("-- FATAL EXIT --"), std::string::npos) << run.log;
        QvTest::WriteFile(m_data + c.file, original);
    }
}

TEST_F(DamagedData, TheDockQueueScriptMissingOrBrokenFailsItsEntry)
{
    const std::string file = m_data + "/scripts/formations/dockqueue.lua";
    const std::string original = QvTest::ReadFile(file);
    std::filesystem::remove(file);
    ExpectFailedStart(Start(), "dockQueue", "dockQueueStartup:  Cannot find dock queue script data:scripts/formations/dockqueue.lua!");
    QvTest::WriteFile(file, "addDockQueueFamily(\"Frigate\", 300, \n");
    ExpectFailedStart(Start(), "dockQueue", "dockQueueStartup: Cannot load dock queue script data:scripts/formations/dockqueue.lua");
    // A family that is no dock family is fatal too, naming the script.
    QvTest::WriteFile(file, "addDockQueueFamily(\"NoSuchFamily\", 300, 200)\n");
    ExpectFailedStart(Start(), "dockQueue", "DockQueue.lua: You are adding a family to the dock queue that doesnt exist as a docktype!");
    QvTest::WriteFile(file, original);
}

TEST_F(DamagedData, ADamagedShipArchiveBesideTheMainOne)
{
    BigTool::BigWriter writer;
    std::string error;
    const int toc = writer.AddTOC("data", "Quorvane2");
    ASSERT_TRUE(writer.AddFile(toc, "readme.txt", {'h', 'i'}, BigTool::Storage::Stored, &error));
    ASSERT_TRUE(writer.Write(m_data + "/Quorvane2.big", BigTool::WriteOptions{}, &error)) << error;
    QvTest::WriteFile(m_data + "/QV1Ships.big", std::string(200, 'x'));
    const ProgramRun run = Start();
    ExpectFailedStart(run, "Data path", "Didn't find path QV1Ships.big");
    EXPECT_NE(run.log.find("QV1Ships.big' not loaded"), std::string::npos) << run.log;
    EXPECT_TRUE(QvTest::Exists(m_data + "/QV1Ships.big"));
}

TEST_F(DamagedData, ABrokenKeyBindingFileIsReportedAndTheGameRuns)
{
    QvTest::WriteFile(m_data + "/Locale/English/scripts/keybindings.lua", "keys = { { 1, eFocus\n");
    const ProgramRun run = Start();
    EXPECT_TRUE(run.result.stopped) << run.log;
    EXPECT_EQ(run.result.exitCode, 0);
    EXPECT_NE(run.log.find("KeyBinding: Could not find or error loading key bind file (locale:scripts/keybindings.lua)"),
              std::string::npos)
        << run.log;
}

TEST(AppProgram, ADataFolderWithoutItsMarkerIsNotTheDataFolder)
{
    // A copy of the installed bundle whose data folder lacks its marker.
    QvTest::TempDir root;
    const std::string installed = QvTest::InstalledProgram("AppBundleExe");
    const std::string bundle = installed.substr(0, installed.rfind("/Contents/"));
    const std::string copy = root / "Quorvane.app";
    std::filesystem::copy(bundle, copy, std::filesystem::copy_options::recursive);
    const std::string marker = copy + "/Contents/Assets/QuorvaneNX/data/Anchor.txt";
    ASSERT_TRUE(std::filesystem::remove(marker));
    QvTest::TempDir home;
    const ProgramRun run = StartAndQuit(copy + "/Contents/MacOS/AppBundleExe", home.Path(), home / "QvNX.log");
    EXPECT_FALSE(run.result.stopped);
    EXPECT_EQ(run.result.exitCode, 1);
    ExpectInOrder(run.log, {"Data path: no data folder", "Error starting up Data path. "});
    EXPECT_TRUE(QvTest::Exists(copy + "/Contents/Assets/QuorvaneNX/data/Locale/LocaleDat.lua"));
}


// The X server shut down under the running program: it ends by itself, naming the display, rather
// than leaving the ending to Xlib, whose exit runs the exit handlers under a dead connection.
TEST(AppProgram, LosingTheXDisplayEndsTheProgramNamingIt)
{
    QvTest::ExpectTheProgramEndsOnLosingTheDisplay([](const std::string& home) {
        const std::string log = home + "/QvNX.log";
        return QvTest::LossStart{
            {QvTest::InstalledProgram("AppBundleExe"), "-CorvaskExe=QV2HD_Exe", "-logfilename=" + log}, Environment(home),
            log};
    });
}

}  // namespace
