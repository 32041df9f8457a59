// The installed legacy program end to end: started through the bundle's launcher, it walks its
// start-up list, loads its renderer and attaches it to its window (a compatibility-profile
// context), runs its main loop until it is asked to quit (SIGTERM, as the system asks) and takes
// the list down; its last frame is the colour every pass clears to through the renderer's frames,
// or, with -load=, the level's world drawn over it. Its log is always the documents folder's Qv2.log.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Source/Engine/App/AppObj.h"
#include "tests/Support/DisplayLossKit.h"
#include "tests/Support/TestSupport.h"
#include "tests/Support/XPointer.h"
#include "tests/legacy/Source/Engine/App/LegacyProgramKit.h"

// After the program's headers: Xlib defines names such as Complex as macros, which the platform's
// interfaces use as member names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace LegacyProgramKit;

// A saved last frame: its size and the pixels that are not the clear colour of the game renderer's
// frame, their count and the box around them (rows from the top); `probe` is the pixel asked about.
struct FrameDrawn {
    bool read = false;
    int width = 0, height = 0;
    size_t drawn = 0;
    int left = 0, right = -1, top = 0, bottom = -1;
    int probeX = -1, probeY = -1;
    int probeSum = 0;  // the probe's red, green and blue added
    size_t dark = 0;   // pixels with every channel below 60: a night sky's
};

// A saved frame in red, green and blue bytes; null when it cannot be read (the caller frees it).
SDL_Surface* LoadRgbFrame(const std::string& path)
{
    SDL_Surface* loaded = IMG_Load(path.c_str());
    SDL_Surface* frame = loaded != nullptr ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0) : nullptr;
    if (loaded != nullptr)
        SDL_FreeSurface(loaded);
    return frame;
}

FrameDrawn ReadFrame(const std::string& path, int probeX = -1, int probeY = -1)
{
    FrameDrawn out;
    SDL_Surface* frame = LoadRgbFrame(path);
    if (frame == nullptr)
        return out;
    out.read = true;
    out.width = frame->w, out.height = frame->h;
    out.left = frame->w, out.top = frame->h;
    out.probeX = probeX, out.probeY = probeY;
    for (int y = 0; y < frame->h; ++y) {
        const auto* row = static_cast<const unsigned char*>(frame->pixels) + static_cast<size_t>(y) * frame->pitch;
        for (int x = 0; x < frame->w; ++x) {
            if (x == probeX && y == probeY)
                out.probeSum = row[x * 3] + row[x * 3 + 1] + row[x * 3 + 2];
            if (row[x * 3] < 60 && row[x * 3 + 1] < 60 && row[x * 3 + 2] < 60)
                ++out.dark;
            if (row[x * 3] == AppObj::kClearColour[0] && row[x * 3 + 1] == AppObj::kClearColour[1] &&
                row[x * 3 + 2] == AppObj::kClearColour[2])
                continue;
            ++out.drawn;
            out.left = std::min(out.left, x), out.right = std::max(out.right, x);
            out.top = std::min(out.top, y), out.bottom = std::max(out.bottom, y);
        }
    }
    SDL_FreeSurface(frame);
    return out;
}

// How the program is started and what its log and last frame show: full screen by default (the
// display cannot switch here, so the window manager falls back to a window at the option's size),
// or a window of the size the options give.
struct StartCase {
    const char* name;
    std::vector<std::string> options;
    int width, height;
    const char* gameRenderer;
    const char* font;
};

TEST(Prevel, StartsThroughTheGameRendererRunsAndQuitsOnSigterm)
{
    const StartCase cases[] = {
        {"full screen", {}, 1024, 768,
         "Game Renderer: 1024 x 768, near 3, far 900000, field of view 70, aspect 1.3333",
         "LoadFont: 'default' from 'data:UI\\Font\\default.tgf', Normal_1024"},
        {"a 640 x 480 window", {"-windowed", "-w=640", "-h=480"}, 640, 480,
         "Game Renderer: 640 x 480, near 3, far 900000, field of view 70, aspect 1.3333",
         "LoadFont: 'default' from 'data:UI\\Font\\default.tgf', Normal_640"},
        {"a 640 x 480 window with the hardware cursor", {"-windowed", "-w=640", "-h=480", "-hardwareCursor"}, 640,
         480, "Game Renderer: 640 x 480, near 3, far 900000, field of view 70, aspect 1.3333",
         "LoadFont: 'default' from 'data:UI\\Font\\default.tgf', Normal_640"},
    };
    for (const StartCase& start : cases) {
        SCOPED_TRACE(start.name);
        QvTest::TempDir home;
        const std::string log = DocumentsLog(home.Path());
        const std::string shot = home / "last.png";
        std::vector<std::string> arguments = Arguments(shot);
        arguments.push_back("-logfilename=" + (home / "elsewhere.log"));
        arguments.insert(arguments.end(), start.options.begin(), start.options.end());
        // The front end's screens left out: the frame is the renderer's clear colour and the cursor.
        arguments.push_back("-datapath=" + DataCopyWithoutScreens(home));
        const QvTest::ProcessResult result = QvTest::RunAndStop(
            QvTest::InstalledProgram("AppBundleExe"), arguments, Environment(home.Path()),
            [&] {
                return QvTest::Exists(log) &&
                       QvTest::ReadFile(log).find("AppObj: main loop running") != std::string::npos;
            },
            SIGTERM, 60);
        ASSERT_TRUE(result.stopped) << result.errors;
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        const std::string text = QvTest::Exists(log) ? QvTest::ReadFile(log) : "";
        // The programs load once the renderer is attached, and the managers start after the device.
        size_t at = 0;
        for (const char* line : {"Data path: ", "GameRules: 2 sets", "Renderer: device 1, Default OpenGL (opengl32.dll)",
                                 "Using Mesa", "GL Version: 4.5 (Compatibility Profile) Mesa",
                                 "Game Renderer: vertex programs: asteroid0, asteroid1",
                                 "Game Renderer: fragment programs: ship, shipLightPassAdditive, shipBasePass, "
                                 "shipGlowPass, badge, additive, shipBaseWithBadgePass, thruster, "
                                 "thrusterLightPassAdditive, thrusterBasePass, thrusterGlowPass, megalith, "
                                 "megalithGlowPass, shadowAndLight",
                                 "Game Renderer: render textures: colour made, depth made", start.gameRenderer,
                                 start.font, "ITweak: sync token 6765844c",
                                 // Without a profile the default one's levels: one shadow asked for
                                 // (drawn where the renderer's pbuffers are its own, not here).
                                 "Game options: shadows 1 asked, 0 drawn, full hyperspace, scars on, light detail "
                                 "3, greebles on, automatic detail on, vsync off",
                                 "AppObj: start-up list up: 75 entries",
                                 "AppObj: main loop running",
                                 "AppObj: main loop ended", "LoadFont: fonts released", "AppObj: last frame saved as",
                                 "LogFile: closing the log"}) {
            const size_t found = text.find(line, at);
            ASSERT_NE(found, std::string::npos) << "\"" << line << "\" missing or out of order in:\n" << text;
            at = found;
        }
        // The script layer's start-up ("Scripting") runs its data files without a word.
        for (const char* never :
             {"Could not initialize all fragment programs", "Unable to load", "FATAL", "is missing", "Script Init"})
            EXPECT_EQ(text.find(never), std::string::npos) << "\"" << never << "\" in:\n" << text;
        // The renderer names the driver it attached to: vendor, version and renderer.
        const size_t using_ = text.find("Using Mesa");
        ASSERT_NE(using_, std::string::npos);
        const std::string usingLine = text.substr(using_, text.find('\n', using_) - using_);
        EXPECT_NE(usingLine.find("'s 4.5 (Compatibility Profile) Mesa"), std::string::npos) << usingLine;
        EXPECT_NE(usingLine.find("llvmpipe"), std::string::npos) << usingLine;
        EXPECT_EQ(usingLine.substr(usingLine.size() - 9), " renderer") << usingLine;
        EXPECT_FALSE(QvTest::Exists(home / "elsewhere.log"));
        // The rules sets of its data folder, by name and path.
        for (const char* line :
             {"GameRules: 'SinglePlayer' from 'data:LevelData\\Campaign\\SinglePlayerOptions.lua'",
                                 "GameRules: 'Deathmatch' from 'data:LevelData\\Multiplayer\\DEATHMATCH.LUA'"})
            EXPECT_NE(text.find(line), std::string::npos) << "\"" << line << "\" missing in:\n" << text;

        // The saved frame is the window's, every pixel the clear colour of the game renderer's frame
        // but the sprite cursor's at the pointer, within one box of the cursor's size (0.02 of the
        // width, 0.04 x the aspect of the height); with the hardware cursor no sprite at all.
        const bool hardware =
            std::find(start.options.begin(), start.options.end(), "-hardwareCursor") != start.options.end();
        const FrameDrawn frame = ReadFrame(shot);
        ASSERT_TRUE(frame.read) << IMG_GetError();
        EXPECT_EQ(frame.width, start.width);
        EXPECT_EQ(frame.height, start.height);
        if (hardware) {
            EXPECT_EQ(frame.drawn, 0u);
        } else if (frame.drawn > 0) {
            const float aspect = float(start.width) / float(start.height);
            EXPECT_LE(frame.right - frame.left + 1, int(0.02f * float(start.width)) + 2);
            EXPECT_LE(frame.bottom - frame.top + 1, int(0.04f * aspect * float(start.height)) + 2);
        }
    }
}

// The start plays the logo animatic, then the intro it names, each started and ended in order in
// the log, then gives the front end its turn (its done callback, once): played through, or each
// movie skipped by Escape or by space as a person does (the script's key reaches the movie shown);
// with "-noMovies" neither plays. No movie may end at once for want of a player.
TEST(Prevel, TheStartPlaysTheLogoAndTheIntroMovies)
{
    const std::string logo = "Animatic: playing data:animatics/logo.lua",
                      intro = "Animatic: playing data:animatics/CorvaskIntro.lua",
                      over = "Animatic: data:animatics/CorvaskIntro.lua over";
    const struct {
        const char* what;
        const char* key;  // the key each movie is skipped by; null: played through
        bool noMovies;
    } cases[] = {
        {"played through", nullptr, false},
        {"each skipped by Escape", "ESCAPE", false},
        {"each skipped by space", "32", false},
        {"-noMovies", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QvTest::TempDir home;
        const std::string log = DocumentsLog(home.Path());
        std::vector<std::string> arguments = Arguments(home / "last.png");
        if (!c.noMovies) {
            arguments.erase(std::remove(arguments.begin(), arguments.end(), "-noMovies"), arguments.end());
            // The logo's screen, then the intro's (the one with side frames), then the front end's box.
            const std::string skip = c.key != nullptr ? std::string("key ") + c.key + "\n" : "";
            QvTest::WriteFile(home / "input.txt", "wait MovieScreen\n" + skip + "wait MovieScreen leftFrame\n" + skip +
                                                      "wait NewProfile\n");
            arguments.push_back("-inputScript=" + (home / "input.txt"));
        }
        std::map<std::string, std::string> env = Environment(home.Path());
        // A skipped movie ends at the next update: each wait after a key is over within a few
        // passes, far less than a movie lasts (a wait that runs out fails a step).
        if (c.key != nullptr)
            env["QV_INPUT_WAIT"] = "10";
        const QvTest::ProcessResult result = QvTest::RunAndStop(
            QvTest::InstalledProgram("AppBundleExe"), arguments, env,
            [&] {
                const std::string text = QvTest::Exists(log) ? QvTest::ReadFile(log) : "";
                return text.find("AppObj: main loop running") != std::string::npos &&
                       (c.noMovies || text.find("InputScript: done") != std::string::npos);
            },
            SIGTERM, 120);
        ASSERT_TRUE(result.stopped) << result.errors;
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        const std::string text = QvTest::Exists(log) ? QvTest::ReadFile(log) : "";
        if (c.noMovies) {
            for (const std::string& line : {logo, intro, over})
                EXPECT_EQ(text.find(line), std::string::npos) << line << " in:\n" << text;
        } else {
            std::vector<std::string> order = {"FrontEnd: up (code 0)", logo, "screen MovieScreen is active"};
            if (c.key != nullptr)
                order.push_back(std::string("key ") + (c.key == std::string("ESCAPE") ? "27" : c.key) + " x1");
            order.insert(order.end(), {intro, "element leftFrame of screen MovieScreen is shown"});
            if (c.key != nullptr)
                order.push_back(std::string("key ") + (c.key == std::string("ESCAPE") ? "27" : c.key) + " x1");
            order.insert(order.end(), {over, "screen NewProfile is active", "InputScript: done"});
            size_t at = 0;
            for (const std::string& line : order) {
                const size_t found = text.find(line, at);
                ASSERT_NE(found, std::string::npos) << "\"" << line << "\" missing or out of order in:\n" << text;
                at = found;
            }
            EXPECT_EQ(text.find(over), text.rfind(over)) << "the front end's turn comes once";
            EXPECT_EQ(text.find("ends at once"), std::string::npos) << "both movies play:\n" << text;
            EXPECT_NE(text.find("InputScript: done, 0 step(s) failed"), std::string::npos) << text;
        }
        EXPECT_EQ(text.find("FATAL"), std::string::npos) << text;
    }
}

// The render objects' entries of the start-up list come up in the list's order and go down in
// the reverse one while the program runs to its end and exits 0; each traces both (the fonts' entry
// names the font it loaded and says when they are released).
TEST(Prevel, RenderObjectEntriesComeUpAndGoDownInTheListsOrder)
{
    QvTest::TempDir home;
    const std::string log = DocumentsLog(home.Path());
    const QvTest::ProcessResult result = QvTest::RunAndStop(
        QvTest::InstalledProgram("AppBundleExe"), Arguments(home / "last.png"), Environment(home.Path()),
        [&] { return QvTest::Exists(log) && QvTest::ReadFile(log).find("AppObj: main loop running") != std::string::npos; },
        SIGTERM, 60);
    ASSERT_TRUE(result.stopped) << result.errors;
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    const std::string text = QvTest::Exists(log) ? QvTest::ReadFile(log) : "";
    // In the list's order: what each entry traces coming up and going down.
    struct Entry {
        std::string up, down;
    };
    const std::vector<Entry> entries = {{"DebugRender: up", "DebugRender: down"},
                                        {"LoadFont: 'default' from", "LoadFont: fonts released"},
                                        {"mem memory tracking: up", "mem memory tracking: down"}};
    size_t at = 0;
    for (const Entry& entry : entries) {
        const size_t up = text.find(entry.up, at);
        ASSERT_NE(up, std::string::npos) << "\"" << entry.up << "\" missing or out of order in:\n" << text;
        at = up;
    }
    at = text.find("AppObj: main loop ended");
    ASSERT_NE(at, std::string::npos) << text;
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        const size_t down = text.find(entry->down, at);
        ASSERT_NE(down, std::string::npos) << "\"" << entry->down << "\" missing or out of order in:\n" << text;
        at = down;
    }
    EXPECT_NE(text.find("LogFile: closing the log", at), std::string::npos) << text;
}

// At start-up the program reads its data folder's tuning file (every key present: its sync token is
// the shipped file's) and family list, in the list's order; at program end, after its main loop,
// it frees the static data. The interface entry reads the style sheets the interface settings
// name, then starts the screen manager with the front end's keys from the locale's key-binding
// script. The formation patterns' entry finds the data's "delta" and releases its patterns at
// the end. One run; each row's lines in order, none of its failures.
TEST(Prevel, ReadsItsTuningAndFamiliesAtStartAndClosesTheStaticsAtExit)
{
    QvTest::TempDir home;
    const std::string log = DocumentsLog(home.Path());
    const QvTest::ProcessResult result = QvTest::RunAndStop(
        QvTest::InstalledProgram("AppBundleExe"), Arguments(home / "last.png"), Environment(home.Path()),
        [&] { return QvTest::Exists(log) && QvTest::ReadFile(log).find("AppObj: main loop running") != std::string::npos; },
        SIGTERM, 60);
    ASSERT_TRUE(result.stopped) << result.errors;
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    const std::string text = QvTest::Exists(log) ? QvTest::ReadFile(log) : "";
    struct Row {
        const char* what;
        std::vector<const char*> inOrder;
        std::vector<const char*> never;
    };
    const Row rows[] = {
        {"tuning, families and statics",
         {"ITweak: sync token 6765844c", "FamilyListMgr: ", " families from data:scripts\\FamilyList.lua",
          "AppObj: start-up list up", "AppObj: main loop ended", "Ent Statics: closed", "LogFile: closing the log"},
         {"is missing, setting to", "out of bounds, clipping", "Failed to load tuning file",
          "does not load; every family list is empty", "could not find family", "FlightManeuver", "Maneuver Entry",
          "race def file", "race definition file"}},
        {"the user interface",
         {"StyleSheet: section DefaultStyleSheet of DATA:\\UI\\NewUI\\StyleSheet.lua read",
          "NewUIScreenManager: front end keys read from locale:scripts\\keybindings.lua, 1 bindings",
          "AppObj: start-up list up", "AppObj: main loop running"},
         {"Failed to load lua file", "section does not exist in stylesheet file",
          "Could not find or error loading key bind file", "has an unknown type",
          "Failed to load string table", "string table"}},
        {"the formation patterns",
         {"formationPatternManager: up, patterns from data:scripts\\formations\\ "
          "(data:scripts\\formations\\delta.lua found)",
          "AppObj: start-up list up", "AppObj: main loop ended", "formationPatternManager: down, 0 patterns released"},
         {"delta.lua is missing", "FormationPatternManager::loadPattern"}},
        {"the strike-group formations",
         {"strikeGroupFormationManager: up, 3 formations in the catalogue (Wedge, Screen, Column)",
          "strikeGroupFormationManager: formation Wedge read, 6 nodes",
          "strikeGroupFormationManager: formation Screen read, 4 nodes",
          "strikeGroupFormationManager: formation Column read, 2 nodes", "AppObj: start-up list up",
          "AppObj: main loop ended", "strikeGroupFormationManager: down, 3 formations released"},
         {"StrikeGroups.lua", "StrikeGroupFormationManager::loadFormation"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        size_t at = 0;
        for (const char* line : row.inOrder) {
            const size_t found = text.find(line, at);
            ASSERT_NE(found, std::string::npos) << "\"" << line << "\" missing or out of order in:\n" << text;
            at = found;
        }
        for (const char* never : row.never)
            EXPECT_EQ(text.find(never), std::string::npos) << "\"" << never << "\" in:\n" << text;
    }
}

// The command icons' entry reads the shipped icon file; without it the commands go without icons
// and the program runs on: both reach the main loop and exit 0 when asked to quit.
TEST(Prevel, RunsWithAndWithoutTheCommandIconFile)
{
    const std::string program = QvTest::InstalledProgram("AppBundleExe");
    for (const bool withFile : {true, false}) {
        SCOPED_TRACE(withFile ? "shipped data" : "no icon file");
        QvTest::TempDir home;
        const std::string log = DocumentsLog(home.Path());
        std::vector<std::string> arguments = Arguments(home / "last.png");
        if (!withFile) {
            const std::string data = DataCopyWith(home, "UI/CommandIcons/CommandIcons.lua", "");
            std::filesystem::remove(data + "/UI/CommandIcons/CommandIcons.lua");
            ASSERT_FALSE(QvTest::Exists(data + "/UI/CommandIcons/CommandIcons.lua"));
            arguments.push_back("-datapath=" + data);
        }
        const QvTest::ProcessResult result = QvTest::RunAndStop(
            program, arguments, Environment(home.Path()),
            [&] { return QvTest::Exists(log) && QvTest::ReadFile(log).find("AppObj: main loop running") != std::string::npos; },
            SIGTERM, 60);
        ASSERT_TRUE(result.stopped) << result.errors;
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        const std::string text = QvTest::Exists(log) ? QvTest::ReadFile(log) : "";
        EXPECT_NE(text.find("AppObj: main loop ended"), std::string::npos) << text;
        const size_t traced = text.find("Command icons: could not load data:UI\\CommandIcons\\CommandIcons.lua");
        EXPECT_EQ(traced != std::string::npos, !withFile) << text;
        if (withFile) {
            EXPECT_EQ(text.find("Command icons:"), std::string::npos) << text;
        }
    }
}

// The animation states' entry reads the related-state tables of the program's data; without that
// file it is a fatal report that fails the entry: the program stops before its main loop, exit 1.
TEST(Prevel, WithoutTheMeshAnimationTablesTheAnimationStatesEntryStopsTheStartUp)
{
    const std::string program = QvTest::InstalledProgram("AppBundleExe");
    QvTest::TempDir home;
    const std::string log = DocumentsLog(home.Path());
    const std::string data = DataCopyWith(home, "scripts/MeshAnimation.lua", "");
    std::filesystem::remove(data + "/scripts/MeshAnimation.lua");
    ASSERT_FALSE(QvTest::Exists(data + "/scripts/MeshAnimation.lua"));
    std::vector<std::string> arguments = Arguments(home / "last.png");
    arguments.push_back("-datapath=" + data);
    const QvTest::ProcessResult result = QvTest::Run(program, arguments, Environment(home.Path()), 60);
    EXPECT_EQ(result.exitCode, 1) << result.errors;
    EXPECT_NE(result.errors.find("Quorvane2: Error starting up MadState."), std::string::npos) << result.errors;
    const std::string text = QvTest::Exists(log) ? QvTest::ReadFile(log) : "";
    EXPECT_NE(text.find("Unable to load file: Scripts\\MeshAnimation.lua"), std::string::npos) << text;
    EXPECT_EQ(text.find("AppObj: main loop running"), std::string::npos) << text;
}

// A start-up file with a broken entry stops the start-up at its entry: the report names the file
// and the entry, and the program exits 1 before its main loop.
TEST(Prevel, ABrokenStartUpFileStopsTheStartUpNamingTheFileAndEntry)
{
    struct Case {
        const char* file;  // under the data folder
        const char* text;
        const char* entry;  // the start-up entry that fails
        const char* report;
    };
    const Case cases[] = {
        {"scripts/FlightManeuvers.lua", "flightManeuvers = { [0] = { name = \"kept\" }, [1] = { points = { } } }\n",
         "flightManeuvers", "Error in scripts\\FlightManeuvers.lua! Maneuver Entry 1 (data:scripts\\FlightManeuvers.lua)"},
        {"scripts/race.lua", "races = { { \"Neutral\", \"Neutral\", \"\", \"\", 10, 0, \"NEUTRAL\" }, { \"Kesh\", \"Kesh\" } }\n",
         "Start App", "Error: File has error in race definition file(data:scripts/race.lua) entry(2)"},
    };
    // The installed data folder, with the broken file in place of the program's own.
    const std::string program = QvTest::InstalledProgram("AppBundleExe");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QvTest::TempDir home;
        const std::string log = DocumentsLog(home.Path());
        const std::string data = DataCopyWith(home, c.file, c.text);
        std::vector<std::string> arguments = Arguments(home / "last.png");
        arguments.push_back("-datapath=" + data);
        const QvTest::ProcessResult result = QvTest::Run(program, arguments, Environment(home.Path()), 60);
        EXPECT_EQ(result.exitCode, 1) << result.errors;
        EXPECT_NE(result.errors.find(std::string("Quorvane2: Error starting up ") + c.entry + "."), std::string::npos)
            << result.errors;
        const std::string text = QvTest::Exists(log) ? QvTest::ReadFile(log) : "";
        EXPECT_NE(text.find(c.report), std::string::npos) << text;
        EXPECT_EQ(text.find("AppObj: main loop running"), std::string::npos) << text;
    }
}

// An entry that fails ends the start-up: the entries already up come down in reverse (the log's
// own entry last), the failure names the entry on the standard error and the program exits 1
// without reaching its main loop. A data folder that does not exist is the outside input that
// fails one.
TEST(Prevel, AFailingEntryTakesTheListDownAndExitsOne)
{
    QvTest::TempDir home;
    const std::string log = DocumentsLog(home.Path());
    std::vector<std::string> arguments = Arguments(home / "last.png");
    arguments.push_back("-datapath=" + (home / "no-such-folder"));
    const QvTest::ProcessResult result =
        QvTest::Run(QvTest::InstalledProgram("AppBundleExe"), arguments, Environment(home.Path()), 60);
    EXPECT_EQ(result.exitCode, 1) << result.errors;
    EXPECT_NE(result.errors.find("Quorvane2: Error starting up Data path. "), std::string::npos) << result.errors;
    const std::string text = QvTest::Exists(log) ? QvTest::ReadFile(log) : "";
    const size_t refused = text.find("Data path: the data folder '");
    ASSERT_NE(refused, std::string::npos) << text;
    EXPECT_NE(text.find("no-such-folder' cannot be opened", refused), std::string::npos) << text;
    const size_t failed = text.find("GAME -- Failed to setup filepath aliases", refused);
    EXPECT_NE(failed, std::string::npos) << text;
    // The entries started before it go down in reverse: the log, started third, closes after the
    // data path's reports.
    EXPECT_NE(text.find("LogFile: closing the log", failed), std::string::npos) << text;
    for (const char* never : {"GL Version", "AppObj: start-up list up", "AppObj: main loop running"})
        EXPECT_EQ(text.find(never), std::string::npos) << "\"" << never << "\" in:\n" << text;
    EXPECT_FALSE(QvTest::Exists(home / "last.png"));
}

// With no "-datapath" and no data folder anywhere above the working folder (a bundle of the program
// without its data), the search finds nothing: the entry fails without a word of its own, the
// failure names it, the entries already up come down in reverse and the program exits 1.
TEST(Prevel, NoDataFolderAnywhereEndsTheStartWithTheDataPathsError)
{
    QvTest::TempDir home;
    const std::string installed = QvTest::InstalledProgram("AppBundleExe");
    const std::string contents = installed.substr(0, installed.rfind("/MacOS/"));
    const std::string bundle = home / "Quorvane.app/Contents";
    namespace fs = std::filesystem;
    fs::create_directories(bundle + "/MacOS");
    for (const char* program : {"AppBundleExe", "QV2P_Exe"}) {
        std::error_code linked;
        fs::create_hard_link(contents + "/MacOS/" + program, bundle + "/MacOS/" + program, linked);
        if (linked)
            fs::copy_file(contents + "/MacOS/" + program, bundle + "/MacOS/" + program);
    }
    fs::copy(contents + "/Info.plist", bundle + "/Info.plist");
    fs::copy(contents + "/Resources", bundle + "/Resources", fs::copy_options::recursive);
    // The program's read-only folders, without the data folder.
    fs::create_directories(bundle + "/Assets/Quorvane2Prevel");
    for (const char* folder : {"bin", "MacManifest"})
        fs::copy(contents + "/Assets/Quorvane2Prevel/" + folder, bundle + "/Assets/Quorvane2Prevel/" + folder,
                 fs::copy_options::recursive);
    for (fs::path up = bundle; !up.empty() && up != up.root_path(); up = up.parent_path())
        ASSERT_FALSE(fs::exists(up / "data")) << up << ": the search would find it";

    const std::string program = bundle + "/MacOS/AppBundleExe";
    const std::string log = DocumentsLog(home.Path());
    const std::vector<std::string> arguments = {program, "-CorvaskExe=QV2P_Exe",
                                                "-saveLastFrame=" + (home / "last.png")};
    const QvTest::ProcessResult result = QvTest::Run(program, arguments, Environment(home.Path()), 60);
    EXPECT_EQ(result.exitCode, 1) << result.errors;
    EXPECT_NE(result.errors.find("Quorvane2: Error starting up Data path. "), std::string::npos) << result.errors;
    const std::string text = QvTest::Exists(log) ? QvTest::ReadFile(log) : "";
    EXPECT_EQ(text.find("Data path:"), std::string::npos) << "no word of its own:\n" << text;
    EXPECT_EQ(text.find("GAME -- Failed to setup filepath aliases"), std::string::npos) << text;
    const size_t closed = text.find("LogFile: closing the log");
    EXPECT_NE(closed, std::string::npos) << text;
    for (const char* never : {"Build name", "GL Version", "AppObj: start-up list up", "AppObj: main loop running"})
        EXPECT_EQ(text.find(never), std::string::npos) << "\"" << never << "\" in:\n" << text;
    EXPECT_FALSE(QvTest::Exists(home / "last.png"));
}

// "-load=" plays a deathmatch level of the data folder: the start-up asks for the game, the first
// pass of the main loop starts it through the game object, its world is made and ticked, the
// first frame that draws objects logs the level line, and the window shows the level's sky of
// dark sky and stars and its objects (far more than the cursor) over the clear colour; asked to
// quit (SIGTERM), the game ends, then the list goes down and the program exits 0.
TEST(Prevel, LoadPlaysADeathmatchLevelAndDrawsItsWorld)
{
    QvTest::TempDir home;
    const std::string log = DocumentsLog(home.Path());
    const std::string shot = home / "last.png";
    std::vector<std::string> arguments = Arguments(shot);
    arguments.insert(arguments.end(), {"-windowed", "-w=640", "-h=480", "-load=2P_Duel"});
    const QvTest::ProcessResult result = QvTest::RunAndStop(
        QvTest::InstalledProgram("AppBundleExe"), arguments, Environment(home.Path()),
        [&] {
            return QvTest::Exists(log) &&
                   QvTest::ReadFile(log).find("Game Renderer: level running") != std::string::npos;
        },
        SIGTERM, 120);
    ASSERT_TRUE(result.stopped) << result.errors << (QvTest::Exists(log) ? QvTest::ReadFile(log) : "");
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    const std::string text = QvTest::ReadFile(log);
    size_t at = 0;
    for (const char* line :
         {// A skirmish of the shipped rules, which list the level in their Levels folder.
          "AppObj: starting the level '2P_Duel' from the command line: a skirmish of the rules 'Deathmatch', 2 players",
          "AppObj: start-up list up: 75 entries",
          "AppObj: main loop running",
          // The loading screen is up while the game object's start-up list starts the game, a step
          // for each of its 64 rows, drawn at once, and goes when the game has started.
          "LoadingScreen: shown for data:LevelData\\Multiplayer\\Deathmatch\\2P_Duel.level",
          "Starting Level: 2p_duel", "LoadingScreen: step 0 of 64 (SyncChecking)",
          "LoadingScreen: step 25 of 64 (Universe)", "LoadingScreen: step 33 of 64 (Main Screen)",
          "LoadingScreen: step 40 of 64 (Load Level)", "LoadingScreen: step 63 of 64 (DustCloudGroups)",
          "LoadingScreen: hidden",
          "AppObj: level data:LevelData\\Multiplayer\\Deathmatch\\2P_Duel.level loaded: 2 players",
          // Drawn through the camera the interface measures its targets with, the viewer's and the
          // distance task's too.
          "Game Renderer: level running (", ", the game's camera)", "AppObj: main loop ended", "AppObj: the game ended",
          "AppObj: last frame saved as", "LogFile: closing the log"}) {
        const size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << "\"" << line << "\" missing or out of order in:\n" << text;
        at = found;
    }
    // Every text the data names by id is in the locale's tables.
    for (const char* never : {"FATAL", "did not load", "Cannot load level file", "Error in ",
                              "Requested string range doesn't exists", "LOCALIZER -- Failed to load"})
        EXPECT_EQ(text.find(never), std::string::npos) << "\"" << never << "\" in:\n" << text;
    // The stars lie all round and the clouds are large: what is drawn spreads over most of the
    // window, where the cursor alone covers a box of a dozen pixels.
    const FrameDrawn frame = ReadFrame(shot);
    ASSERT_TRUE(frame.read) << IMG_GetError();
    EXPECT_EQ(frame.width, 640);
    EXPECT_GT(frame.drawn, size_t(640 * 480 / 20));
    EXPECT_GT(frame.right - frame.left, 640 / 2);
    EXPECT_GT(frame.bottom - frame.top, 480 / 2);
    // Behind the clouds the level's sky is space, not the clear colour: a good part of the window is
    // dark.
    EXPECT_GT(frame.dark, size_t(640 * 480 / 3));
}

// A "-load=" level that cannot be played starts no game: a name that names no level file, or a file
// the rules' level listing could not read (named by the listing), is refused by the start-up, each
// named in the log;
// the program goes on without a game (the front end) until it is asked to quit, and exits 0.
TEST(Prevel, ALevelThatCannotBePlayedIsNamedAndTheProgramGoesOnWithoutAGame)
{
    struct Case {
        const char* name;
        const char* level;
        // A file written over the data folder's copy, or none.
        const char* file;
        const char* text;
        const char* named;
        const char* frontEnd;
    };
    const Case cases[] = {
        {"a level the folder lacks", "NoSuchField", nullptr, nullptr,
         "AppObj: the level 'NoSuchField' that the option load names cannot be loaded "
         "(data:LevelData\\Multiplayer\\Deathmatch\\NoSuchField.level does not exist)",
         "FrontEnd: up (code 0)"},
        {"a name reaching outside the folder", "../Deathmatch", nullptr, nullptr,
         "AppObj: the level '../Deathmatch' that the option load names cannot be loaded (not a level name)",
         "FrontEnd: up (code 0)"},
        {"a level file that is no script", "Broken", "LevelData/Multiplayer/Deathmatch/Broken.level",
         "function DetermChunk(\n  addSquadron(\n",
         "AppObj: the level 'Broken' that the option load names cannot be loaded "
         "(data:LevelData\\Multiplayer\\Deathmatch\\Broken.level does not read as a level)",
         "FrontEnd: up (code 0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QvTest::TempDir home;
        const std::string log = DocumentsLog(home.Path());
        std::vector<std::string> arguments = Arguments(home / "last.png");
        if (c.file != nullptr)
            arguments.push_back("-datapath=" + DataCopyWith(home, c.file, c.text));
        arguments.push_back(std::string("-load=") + c.level);
        const QvTest::ProcessResult result = QvTest::RunAndStop(
            QvTest::InstalledProgram("AppBundleExe"), arguments, Environment(home.Path()),
            [&] { return QvTest::Exists(log) && QvTest::ReadFile(log).find(c.frontEnd) != std::string::npos; },
            SIGTERM, 60);
        ASSERT_TRUE(result.stopped) << result.errors << (QvTest::Exists(log) ? QvTest::ReadFile(log) : "");
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        const std::string text = QvTest::ReadFile(log);
        const size_t refused = text.find(c.named);
        ASSERT_NE(refused, std::string::npos) << text;
        EXPECT_NE(text.find(c.frontEnd, refused), std::string::npos) << text;
        EXPECT_NE(text.find("LogFile: closing the log", refused), std::string::npos) << text;
        for (const char* never : {"Game Renderer: level running", "AppObj: the game ended"})
            EXPECT_EQ(text.find(never), std::string::npos) << "\"" << never << "\" in:\n" << text;
    }
}

// "-inputScript=" plays its steps on the main loop's passes as window messages to the game window:
// its keys reach the legacy input (traced with -traceKeys) in the script's order; a step the
// script cannot play is counted, and the program runs on until it is asked to quit.
TEST(Prevel, AnInputScriptsKeysReachTheLegacyInput)
{
    QvTest::TempDir home;
    const std::string log = DocumentsLog(home.Path());
    QvTest::WriteFile(home / "input.txt", "-- two keys, then a step of no kind\nframes 3\nkey 65\nkey RETURN\nwiggle\n");
    std::vector<std::string> arguments = Arguments(home / "last.png");
    arguments.insert(arguments.end(), {"-windowed", "-w=640", "-h=480", "-traceKeys", "-inputScript=" + (home / "input.txt")});
    const QvTest::ProcessResult result = QvTest::RunAndStop(
        QvTest::InstalledProgram("AppBundleExe"), arguments, Environment(home.Path()),
        [&] { return QvTest::Exists(log) && QvTest::ReadFile(log).find("InputScript: done") != std::string::npos; },
        SIGTERM, 60);
    ASSERT_TRUE(result.stopped) << result.errors << (QvTest::Exists(log) ? QvTest::ReadFile(log) : "");
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    const std::string text = QvTest::ReadFile(log);
    size_t at = 0;
    for (const char* line : {"InputScript: 4 steps", "AppObj: main loop running", "InputScript: line 3: key 65 x1",
                             "Input: key 65 down", "Input: key 65 up", "InputScript: line 4: key 13 x1",
                             "Input: key 13 down", "Input: key 13 up", "InputScript: line 5: unknown step",
                             "InputScript: done, 1 step(s) failed", "AppObj: main loop ended",
                             "LogFile: closing the log"}) {
        const size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << "\"" << line << "\" missing or out of order in:\n" << text;
        at = found;
    }
}

// The parent of process `pid`, from /proc (0 when it is gone).
pid_t ParentOf(unsigned long pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return 0;
    // "pid (name) state ppid ...": the name may hold spaces, the last ')' ends it.
    const size_t close = line.rfind(')');
    if (close == std::string::npos)
        return 0;
    char state = 0;
    long parent = 0;
    return std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &parent) == 2 ? static_cast<pid_t>(parent) : 0;
}

// The window of this test's child: the top-level window whose _NET_WM_PID is a child of this
// process (tests running beside it have windows of their own); 0 while there is none.
Window OwnChildsWindow(Display* display)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    Window found = 0;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (pidAtom != None && XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
        for (unsigned int i = 0; i < count && found == 0; ++i) {
            Atom type = None;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                                   &after, &data) == Success &&
                data != nullptr && items == 1 && format == 32 &&
                ParentOf(*reinterpret_cast<unsigned long*>(data)) == getpid())
                found = children[i];
            if (data != nullptr)
                XFree(data);
        }
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

// Asks the window of this test's child to close, as a window manager's close button does: a
// WM_DELETE_WINDOW message. True once it was sent.
bool AskOwnChildsWindowToClose()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    bool sent = false;
    if (const Window window = OwnChildsWindow(display)) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(deleteWindow);
        event.xclient.data.l[1] = CurrentTime;
        sent = XSendEvent(display, window, False, NoEventMask, &event) != 0;
    }
    XSync(display, False);
    XCloseDisplay(display);
    return sent;
}

// Where the top-left pixel of the child's window lies on the screen; false while it has no
// window (without a window manager the window is the client area itself).
bool OwnChildsWindowOrigin(int& x, int& y)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    Window child = 0;
    const Window window = OwnChildsWindow(display);
    const bool found = window != 0 && XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x,
                                                            &y, &child) != 0;
    XCloseDisplay(display);
    return found;
}

// What a window manager does to a full-screen window: the child's window is moved to the screen's
// top-left corner and given the screen's size (the server tells the program with a
// ConfigureNotify). The window's size before is kept in `width` and `height`; false while the
// child has no window.
bool GiveOwnChildsWindowTheScreen(int& width, int& height)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    const Window window = OwnChildsWindow(display);
    XWindowAttributes attributes{};
    const bool found = window != 0 && XGetWindowAttributes(display, window, &attributes) != 0;
    if (found) {
        width = attributes.width, height = attributes.height;
        const int screen = DefaultScreen(display);
        XMoveResizeWindow(display, window, 0, 0, static_cast<unsigned>(DisplayWidth(display, screen)),
                          static_cast<unsigned>(DisplayHeight(display, screen)));
        XSync(display, False);
    }
    XCloseDisplay(display);
    return found;
}

TEST(Prevel, ClosingTheWindowTakesTheListDownAndExitsZero)
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0')
        GTEST_SKIP() << "closing a window needs an X display";
    QvTest::TempDir home;
    const std::string log = DocumentsLog(home.Path());
    const std::string shot = home / "last.png";
    const auto running = [&] {
        return QvTest::Exists(log) && QvTest::ReadFile(log).find("AppObj: main loop running") != std::string::npos;
    };
    // The signal is 0: nothing but the close message asks the program to stop.
    const QvTest::ProcessResult result = QvTest::RunAndStop(
        QvTest::InstalledProgram("AppBundleExe"), Arguments(shot), Environment(home.Path()),
        [&] { return running() && AskOwnChildsWindowToClose(); }, 0, 60);
    ASSERT_TRUE(result.stopped) << "the window was never found: " << result.errors;
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    const std::string text = QvTest::Exists(log) ? QvTest::ReadFile(log) : "";
    const size_t ended = text.find("AppObj: main loop ended");
    ASSERT_NE(ended, std::string::npos) << text;
    EXPECT_NE(text.find("LogFile: closing the log", ended), std::string::npos) << text;
}


// The X server's pointer. A server that has just lost its last client (the program of the case
// before) resets and refuses connections for a moment: with a display named, the connection is
// tried again every 20 ms for up to five seconds.
std::unique_ptr<QvTest::XPointer> ConnectedPointer()
{
    const char* display = std::getenv("DISPLAY");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        auto pointer = std::make_unique<QvTest::XPointer>();
        if (pointer->Ready() || display == nullptr || display[0] == '\0' || pointer->Why() != "no X display" ||
            std::chrono::steady_clock::now() > deadline)
            return pointer;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// The cursor's last line of the log: where the frame end last found it ("Cursor: <what> at x, y");
// false while there is none.
bool LastCursorLine(const std::string& log, std::string& what, float& x, float& y)
{
    const std::regex line("Cursor: ([a-z ]+) at ([0-9.]+), ([0-9.]+)");
    bool found = false;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it) {
        what = (*it)[1].str();
        x = std::stof((*it)[2].str());
        y = std::stof((*it)[3].str());
        found = true;
    }
    return found;
}

// The cursor at the desktop's pointer: the X server's pointer is moved into the program's window
// from outside (the server's test extension, as a person's mouse moves it), the legacy input reads
// it on its way from the window's messages and each frame's end draws the cursor's sprite on it by
// its hot spot. The debug option -traceCursor logs the place each time the frame end finds the
// cursor somewhere new, so the program is stopped as soon as a frame at the pointer was drawn; its
// last frame then holds the sprite there. With -hardwareCursor the window system draws the pointer
// and the frame holds nothing but the clear colour.
TEST(Prevel, TheCursorIsDrawnAtTheDesktopsPointerByItsHotSpot)
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0')
        GTEST_SKIP() << "moving the pointer needs an X display";
    std::unique_ptr<QvTest::XPointer> connected = ConnectedPointer();
    ASSERT_TRUE(connected->Ready()) << connected->Why();
    QvTest::XPointer& pointer = *connected;
    struct Case {
        const char* name;
        const char* hotSpot;  // the normal cursor's hot-spot file in a copy of the data; null: the shipped one
        int hotX, hotY;       // in the 32 x 32 picture's pixels
        bool hardware;
    };
    const Case cases[] = {
        {"the shipped arrow, its tip on the pointer", nullptr, 0, 0, false},
        {"a hot spot half across and a quarter down the picture", "Cursor hot spot\n X = 16\n Y = 8\n", 16, 8, false},
        {"the hardware cursor", nullptr, 0, 0, true},
    };
    const int width = 640, height = 480;
    // The pointer's place in the window's pixels, from the top left; it comes from elsewhere in the
    // window, so that the move is one the program sees.
    const int atX = 200, atY = 150;
    const std::string program = QvTest::InstalledProgram("AppBundleExe");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QvTest::TempDir home;
        const std::string log = DocumentsLog(home.Path());
        const std::string shot = home / "last.png";
        std::vector<std::string> arguments = Arguments(shot);
        for (const char* option : {"-windowed", "-w=640", "-h=480", "-traceCursor"})
            arguments.push_back(option);
        if (c.hardware)
            arguments.push_back("-hardwareCursor");
        // The front end's screens left out: the cursor alone is drawn over the clear colour.
        arguments.push_back("-datapath=" + (c.hotSpot != nullptr
                                                ? DataCopyWithoutScreens(home, "UI/Cursors/normal.hotspot", c.hotSpot)
                                                : DataCopyWithoutScreens(home)));
        // The expected place in the input's units: x from the left, y from the bottom.
        const float expectX = float(atX) / float(width - 1), expectY = 1.0f - float(atY) / float(height - 1);
        const float pixel = 1.0f / float(width - 1);
        int step = 0;
        std::string seen;
        const auto drive = [&] {
            const std::string text = QvTest::Exists(log) ? QvTest::ReadFile(log) : "";
            if (text.find("AppObj: main loop running") == std::string::npos)
                return false;
            int originX = 0, originY = 0;
            if (step < 2) {
                if (!OwnChildsWindowOrigin(originX, originY))
                    return false;
                if (step == 0)
                    pointer.MoveTo(originX + width / 2, originY + height / 2 + 60);
                else
                    pointer.MoveTo(originX + atX, originY + atY);
                ++step;
                return false;
            }
            std::string what;
            float x = -1.0f, y = -1.0f;
            if (!LastCursorLine(text, what, x, y))
                return false;
            seen = what;
            return std::fabs(x - expectX) < 1.5f * pixel && std::fabs(y - expectY) < 1.5f * pixel;
        };
        const QvTest::ProcessResult result = QvTest::RunAndStop(program, arguments, Environment(home.Path()), drive,
                                                                SIGTERM, 60);
        const std::string text = QvTest::Exists(log) ? QvTest::ReadFile(log) : "";
        ASSERT_TRUE(result.stopped) << "no frame drawn at the pointer (step " << step << ")\n" << text << result.errors;
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        EXPECT_EQ(seen, c.hardware ? "system pointer" : "sprite") << text;

        // The sprite is 0.02 of the width wide and 0.04 x the aspect of the height high (12.8 x 25.6
        // pixels); the picture's hot spot lies on the pointer. The arrow fills the picture's left
        // half and its upper three quarters (6.4 x 19.2 pixels from the sprite's top-left corner),
        // light inside a dark outline; the picture shrunk to the sprite's size blurs the outline's
        // lowest row into the picture's clear quarter below it.
        const float spriteW = 0.02f * float(width), spriteH = 0.04f * float(width) / float(height) * float(height);
        const float spriteLeft = float(atX) - float(c.hotX) / 32.0f * spriteW;
        const float spriteTop = float(atY) - float(c.hotY) / 32.0f * spriteH;
        const int insideX = int(spriteLeft + 1.5f), insideY = int(spriteTop + 0.5f * spriteH);
        const FrameDrawn frame = ReadFrame(shot, insideX, insideY);
        ASSERT_TRUE(frame.read) << IMG_GetError();
        ASSERT_EQ(frame.width, width);
        ASSERT_EQ(frame.height, height);
        if (c.hardware) {
            EXPECT_EQ(frame.drawn, 0u) << "a sprite under the hardware cursor";
            continue;
        }
        ASSERT_GT(frame.drawn, 40u) << "no arrow in the frame";
        EXPECT_NEAR(float(frame.left), spriteLeft, 1.5f);
        EXPECT_NEAR(float(frame.top), spriteTop, 1.5f);
        EXPECT_NEAR(float(frame.right + 1), spriteLeft + 0.5f * spriteW, 1.5f);
        EXPECT_GE(float(frame.bottom + 1), spriteTop + 0.75f * spriteH - 1.5f);
        EXPECT_LE(float(frame.bottom + 1), spriteTop + spriteH + 1.5f);
        EXPECT_GT(frame.probeSum, 500) << "the arrow's light inside at " << insideX << ", " << insideY;
    }
}


// The lines of the log from `from` on that start with `prefix`, each up to its end.
std::vector<std::string> LinesFrom(const std::string& text, const std::string& prefix, size_t from = 0)
{
    std::vector<std::string> lines;
    for (size_t at = text.find(prefix, from); at != std::string::npos; at = text.find(prefix, at + 1)) {
        if (at > 0 && text[at - 1] != '\n')
            continue;
        const size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    }
    return lines;
}

// Where the first order line of the player's own (player 0) starts at or after `from`, or npos.
// The computer players of a level order too once their first ticks have passed, which a slow
// machine reaches within a script, so the person's orders are told apart by their player.
size_t FindOwnOrder(const std::string& text, size_t from = 0)
{
    const std::string prefix = "AppObj: order ";
    for (size_t at = text.find(prefix, from); at != std::string::npos; at = text.find(prefix, at + 1)) {
        const size_t end = text.find('\n', at);
        if ((at == 0 || text[at - 1] == '\n') && text.substr(at, end - at).find(" of player 0 ") != std::string::npos)
            return at;
    }
    return std::string::npos;
}

// The player's own order lines from `from` on.
std::vector<std::string> OwnOrdersFrom(const std::string& text, size_t from)
{
    std::vector<std::string> own;
    for (const std::string& line : LinesFrom(text, "AppObj: order ", from))
        if (line.find(" of player 0 ") != std::string::npos)
            own.push_back(line);
    return own;
}

// The log of a person at the level's window who put the pointer on the lead ship in the middle of
// the view, clicked, raised the move disc with its key and right-clicked beside the ship: the
// squadron under the pointer, then selected (not before), then one order for it alone, run by the
// tick it was sent for.
void ExpectTheLeadSquadronSelectedAndMoved(const std::string& text)
{
    const size_t over = text.find("AppObj: under the pointer: RedFrigate\n");
    ASSERT_NE(over, std::string::npos) << text;
    const size_t selected = text.find("AppObj: selected: RedFrigate\n");
    ASSERT_NE(selected, std::string::npos) << text;
    EXPECT_EQ(text.find("AppObj: selected:"), selected) << "selected before the click\n" << text;
    EXPECT_LT(over, selected) << text;
    EXPECT_EQ(FindOwnOrder(text), FindOwnOrder(text, selected)) << "an order before the click\n" << text;
    const std::vector<std::string> orders = OwnOrdersFrom(text, selected);
    ASSERT_EQ(orders.size(), 2u) << text;
    const std::regex sentLine("AppObj: order ([0-9]+) of player 0 sent for tick ([0-9]+): RedFrigate(; .*)?");
    const std::regex runLine("AppObj: order ([0-9]+) of player 0 run at tick ([0-9]+)");
    std::smatch sent, run;
    ASSERT_TRUE(std::regex_match(orders[0], sent, sentLine)) << orders[0];
    ASSERT_TRUE(std::regex_match(orders[1], run, runLine)) << orders[1];
    EXPECT_EQ(sent[1], run[1]);
    EXPECT_EQ(sent[2], run[2]);
}

std::vector<std::string> LevelInterfaceArguments(const QvTest::TempDir& home, const std::string& level = "4P_Skirmish")
{
    std::vector<std::string> arguments = Arguments(home / "last.png");
    for (const char* option : {"-windowed", "-w=640", "-h=480", "-traceOrders"})
        arguments.push_back(option);
    arguments.push_back("-load=" + level);
    return arguments;
}

// The level played by the input script (the desktop's own pointer kept out of the window, so that
// only the script moves it) until the script is done: the program's log, the run's result in `out`.
std::string PlayInputScript(const QvTest::TempDir& home, const std::string& script, QvTest::ProcessResult& out,
                            const std::string& level = "4P_Skirmish", const std::vector<std::string>& more = {},
                            const std::function<void(const std::string&)>& watch = nullptr)
{
    if (const char* display = std::getenv("DISPLAY"); display != nullptr && display[0] != '\0') {
        std::unique_ptr<QvTest::XPointer> pointer = ConnectedPointer();
        if (pointer->Ready())
            pointer->MoveTo(1279, 1023);
    }
    const std::string log = DocumentsLog(home.Path());
    QvTest::WriteFile(home / "input.txt", script);
    std::vector<std::string> arguments = LevelInterfaceArguments(home, level);
    arguments.insert(arguments.end(), more.begin(), more.end());
    arguments.push_back("-inputScript=" + (home / "input.txt"));
    out = QvTest::RunAndStop(
        QvTest::InstalledProgram("AppBundleExe"), arguments, Environment(home.Path()),
        [&] {
            if (!QvTest::Exists(log))
                return false;
            const std::string text = QvTest::ReadFile(log);
            if (watch)
                watch(text);
            return text.find("InputScript: done") != std::string::npos;
        },
        SIGTERM, 120);
    return QvTest::Exists(log) ? QvTest::ReadFile(log) : "";
}

// The same person as an input script's steps, played as window messages on the main loop's passes:
// the level runs from the first pass, each message has a drawn pass before the next.
TEST(Prevel, AnInputScriptsClickOnTheLeadShipSelectsItAndItsRightClickMovesIt)
{
    QvTest::TempDir home;
    QvTest::ProcessResult result;
    const std::string text = PlayInputScript(
        home,
        "-- onto the lead ship from elsewhere, a click, the move key, a right click beside it\n"
        "frames 30\npoint 160 120\nframes 5\npoint 320 240\nframes 10\npress left\nrelease left\n"
        "frames 10\nkey 77\nframes 5\npoint 410 300\nframes 5\npress right\nrelease right\n"
        "frames 20\n-- a button of no kind, a press refused\npress thumb\n",
        result);
    ASSERT_TRUE(result.stopped) << text << result.errors;
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    for (const char* line : {"InputScript: line 3: point at 160,120", "InputScript: line 7: press left at 320,240",
                             "InputScript: line 14: press right at 410,300",
                             "InputScript: line 18: no button \"thumb\" to press; skipped",
                             "InputScript: done, 1 step(s) failed"})
        EXPECT_NE(text.find(line), std::string::npos) << "\"" << line << "\" missing in:\n" << text;
    ExpectTheLeadSquadronSelectedAndMoved(text);
}

// The names a "AppObj: selected:" line lists.
std::vector<std::string> SelectedNames(const std::string& line)
{
    std::vector<std::string> names;
    std::istringstream words(line.substr(std::string("AppObj: selected:").size()));
    for (std::string word; words >> word;)
        names.push_back(word);
    return names;
}

// The in-game taskbar and order menu as a person uses them on the level's window (640 x 480: the
// interface's 800 x 600 at 0.8): zoomed out, a band box over the fleet selects its four squadrons, which the
// taskbar shows as groups; Shift on the first group's button takes that squadron out; the
// taskbar's Move button raises the move disc and a right click beside gives the move order; Shift
// and a right press open the order menu at the pointer (its first entry, the orders, at
// interface (340, 251), opening its sub-menu to the right at x 500), and a click on the
// sub-menu's Stop, the sixth entry, gives the stop order. Each order is sent and run; the last
// frame shows the groups' buttons on the bar.
// The steps of that person once the game runs (42 lines).
const char* const kTaskbarAndMenuSteps =
    "frames 30\npoint 320 240\nframes 5\nwheel -15\nframes 40\n"
    "point 40 30\nframes 5\npress left\nframes 2\npoint 300 200\nframes 2\npoint 600 340\nframes 5\n"
    "release left\nframes 10\n"
    "press SHIFT\nframes 3\nclick NewTaskbar btnShip01\nrelease SHIFT\nframes 10\n"
    "click NewTaskbar btnMove\nframes 5\npoint 410 300\nframes 5\npress right\nrelease right\nframes 20\n"
    "point 400 200\nframes 5\npress SHIFT\nframes 3\npress right\nframes 3\nrelease right\nrelease SHIFT\n"
    "frames 5\npoint 336 209\nframes 5\npoint 450 289\nframes 5\npress left\nrelease left\nframes 20\n";

// What those steps leave in the log when `before` script lines came first, and in the last frame.
void ExpectTheTaskbarAndTheMenuGaveOrders(const std::string& text, int before, const std::string& lastFrame)
{
    EXPECT_NE(text.find("InputScript: done, 0 step(s) failed"), std::string::npos) << text;
    auto line = [&](int number, const char* step) {
        return text.find("InputScript: line " + std::to_string(number + before) + ": " + step);
    };
    const size_t banded = line(14, "release left at 600,340");
    const size_t group = line(18, "click NewTaskbar btnShip01");
    const size_t move = line(21, "click NewTaskbar btnMove");
    const size_t menu = line(32, "press right at 400,200");
    const size_t stop = line(42, "release left at 450,289");
    for (size_t at : {banded, group, move, menu, stop})
        ASSERT_NE(at, std::string::npos) << text;
    // The band box's squadrons, then the same less the first group's.
    const std::vector<std::string> selections = LinesFrom(text, "AppObj: selected:", banded);
    ASSERT_GE(selections.size(), 2u) << text;
    const std::vector<std::string> selectedFirst = SelectedNames(selections[0]);
    const std::vector<std::string> after = SelectedNames(selections[1]);
    ASSERT_GE(selectedFirst.size(), 2u) << selections[0];
    EXPECT_EQ(after.size() + 1, selectedFirst.size()) << selections[1];
    EXPECT_LT(text.find(selections[1], banded), move) << "taken out by the group's button";
    // The computer players order from the start; the player's own orders come only from these steps.
    {
        const std::regex ownOrder("AppObj: order [0-9]+ of player 0 ");
        std::smatch first;
        const std::string beforeMove = text.substr(0, move);
        EXPECT_FALSE(std::regex_search(beforeMove, first, ownOrder)) << "no order of the player before the Move button\n"
                                                                   << text;
    }
    // One order sent between the Move button and the menu, one after the menu's Stop; each run.
    const std::regex sentLine("AppObj: order ([0-9]+) of player 0 sent for tick ([0-9]+): .*");
    auto sentBetween = [&](size_t from, size_t to) {
        int sent = 0;
        for (const std::string& order : LinesFrom(text, "AppObj: order ", from))
            if (text.find(order, from) < to && std::regex_match(order, sentLine))
                ++sent;
        return sent;
    };
    EXPECT_EQ(sentBetween(move, menu), 1) << text;
    EXPECT_EQ(sentBetween(menu, stop), 0) << "opening the menu orders nothing\n" << text;
    EXPECT_FALSE(std::regex_search(text, std::regex("LOCALIZER -- [^\n]*'31[5-9][0-9]'")))
        << "every text the menu shows is in the tables\n" << text;
    EXPECT_EQ(sentBetween(stop, std::string::npos), 1) << text;
    std::smatch last;
    std::vector<std::string> orders;
    for (const std::string& order : LinesFrom(text, "AppObj: order ", stop))
        if (std::regex_match(order, sentLine))
            orders.push_back(order);
    ASSERT_FALSE(orders.empty()) << text;
    ASSERT_TRUE(std::regex_match(orders[0], last, sentLine)) << orders[0];
    EXPECT_NE(text.find("AppObj: order " + last[1].str() + " of player 0 run at tick " + last[2].str()), std::string::npos)
        << text;
    // The last frame shows the groups on the bar: the first ship button's icon frame (interface
    // (259, 496)) drawn lighter than the seventh ship button's (no group: disabled, no icon).
    const FrameDrawn first = ReadFrame(lastFrame, 207, 397);
    const FrameDrawn eighth = ReadFrame(lastFrame, 477, 397);
    ASSERT_TRUE(first.read) << IMG_GetError();
    ASSERT_EQ(first.width, 640);
    EXPECT_GT(first.probeSum, eighth.probeSum + 60)
        << "the first group's icon " << first.probeSum << ", a button without a group " << eighth.probeSum;
}

TEST(Prevel, TheTaskbarsButtonsAndTheOrderMenuGiveOrdersForTheSelection)
{
    QvTest::TempDir home;
    QvTest::ProcessResult result;
    const std::string text = PlayInputScript(home, kTaskbarAndMenuSteps, result);
    ASSERT_TRUE(result.stopped) << text << result.errors;
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    ExpectTheTaskbarAndTheMenuGaveOrders(text, 0, home / "last.png");
}

// The same person on the skirmish the front end starts: a first run accepts the proposed profile,
// picks the four-player skirmish (the main menu list's second row) and starts it as the quick
// skirmish; once the game's taskbar is up, the steps above give the same orders.
TEST(Prevel, OnTheFrontEndsQuickSkirmishTheTaskbarAndTheOrderMenuGiveOrders)
{
    if (const char* display = std::getenv("DISPLAY"); display != nullptr && display[0] != '\0') {
        std::unique_ptr<QvTest::XPointer> pointer = ConnectedPointer();
        if (pointer->Ready())
            pointer->MoveTo(1279, 1023);
    }
    const std::string frontEnd =
        "wait NewProfile\nclick NewProfile m_btnCreateNew\nwait NewMainMenu\nclick NewMainMenu listLevels\n"
        "frames 5\npoint 273 282\npress left\nframes 2\nrelease left\nframes 5\n"
        "click NewMainMenu btnQuickSkirmish\nwait NewTaskbar\n";
    QvTest::TempDir home;
    const std::string log = DocumentsLog(home.Path());
    QvTest::WriteFile(home / "input.txt", frontEnd + kTaskbarAndMenuSteps);
    std::vector<std::string> arguments = Arguments(home / "last.png");
    for (const char* option : {"-windowed", "-w=640", "-h=480", "-traceOrders"})
        arguments.push_back(option);
    arguments.push_back("-inputScript=" + (home / "input.txt"));
    const QvTest::ProcessResult result = QvTest::RunAndStop(
        QvTest::InstalledProgram("AppBundleExe"), arguments, Environment(home.Path()),
        [&] { return QvTest::Exists(log) && QvTest::ReadFile(log).find("InputScript: done") != std::string::npos; },
        SIGTERM, 180);
    const std::string text = QvTest::Exists(log) ? QvTest::ReadFile(log) : "";
    ASSERT_TRUE(result.stopped) << text << result.errors;
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    const size_t quick = text.find("click NewMainMenu btnQuickSkirmish");
    ASSERT_NE(quick, std::string::npos) << text;
    EXPECT_LT(quick, text.find("AppObj: level data:LevelData\\Multiplayer\\Deathmatch\\4P_Skirmish.level loaded: 4 players"))
        << text;
    EXPECT_NE(text.find("screen NewTaskbar is active", quick), std::string::npos) << text;
    ExpectTheTaskbarAndTheMenuGaveOrders(text, 12, home / "last.png");
}

// The skirmish of the front end's demo run, its steps through the game's start, then the taskbar's
// build button: the build menu opens on the player's production ship, and a click on the raider of
// its fighters queues one, its build order sent and run (the demo's frigate waits for a research).
TEST(Prevel, TheTaskbarsBuildButtonOpensTheBuildMenuWhoseFighterIsQueued)
{
    std::string steps;
    {
        std::istringstream demo(QvTest::ReadFile(QV_SOURCE_DIR "/tools/demo_frontend_prevel.input"));
        for (std::string line; std::getline(demo, line);) {
            steps += line + "\n";
            if (line == "click GameSetup txtBtnSTARTGAME")
                break;
        }
    }
    steps += "wait NewTaskbar\nframes 30\nclick NewTaskbar btnBuild\nwait NewBuildMenu\nframes 10\n"
             "click NewBuildMenu Fighter\nframes 10\nclick NewBuildMenu btnItemRaider\nframes 40\n";
    QvTest::TempDir home;
    const std::string log = DocumentsLog(home.Path());
    QvTest::WriteFile(home / "input.txt", steps);
    std::vector<std::string> arguments = Arguments(home / "last.png");
    for (const char* option : {"-windowed", "-w=640", "-h=480", "-traceOrders"})
        arguments.push_back(option);
    arguments.push_back("-inputScript=" + (home / "input.txt"));
    const QvTest::ProcessResult result = QvTest::RunAndStop(
        QvTest::InstalledProgram("AppBundleExe"), arguments, Environment(home.Path()),
        [&] { return QvTest::Exists(log) && QvTest::ReadFile(log).find("InputScript: done") != std::string::npos; },
        SIGTERM, 240);
    const std::string text = QvTest::Exists(log) ? QvTest::ReadFile(log) : "";
    ASSERT_TRUE(result.stopped) << text << result.errors;
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    const size_t opened = text.find("click NewTaskbar btnBuild");
    const size_t clicked = text.find("click NewBuildMenu btnItemRaider");
    ASSERT_NE(opened, std::string::npos) << text;
    ASSERT_NE(clicked, std::string::npos) << text;
    EXPECT_NE(text.find("screen NewBuildMenu is active", opened), std::string::npos) << text;
    EXPECT_NE(text.find("click NewBuildMenu Fighter", opened), std::string::npos) << text;
    const std::regex built("AppObj: order 3 of player 0 sent for tick ([0-9]+):.*");
    std::vector<std::string> orders;
    for (const std::string& order : LinesFrom(text, "AppObj: order 3 of player 0 sent", clicked))
        if (std::regex_match(order, built))
            orders.push_back(order);
    ASSERT_EQ(orders.size(), 1u) << "one build order after the raider's click\n" << text;
    EXPECT_EQ(LinesFrom(text, "AppObj: order 3 of player 0 sent", 0).size(), 1u) << "none before it\n" << text;
    std::smatch tick;
    ASSERT_TRUE(std::regex_match(orders[0], tick, built));
    EXPECT_NE(text.find("AppObj: order 3 of player 0 run at tick " + tick[1].str(), clicked), std::string::npos) << text;
}

// The same skirmish: its game screens load the chat screen and its floating lines with the others
// (a screen file that does not load is named in the log), and a skirmish has no chat: the
// taskbar's chat button is hidden, a click on it is refused, the chat screen stays closed and no
// chat order leaves.
TEST(Prevel, InASkirmishTheChatScreenIsLoadedButItsButtonIsHiddenAndNoLineLeaves)
{
    std::string steps;
    {
        std::istringstream demo(QvTest::ReadFile(QV_SOURCE_DIR "/tools/demo_frontend_prevel.input"));
        for (std::string line; std::getline(demo, line);) {
            steps += line + "\n";
            if (line == "click GameSetup txtBtnSTARTGAME")
                break;
        }
    }
    steps += "wait NewTaskbar\nframes 30\nclick NewTaskbar btnChat\nframes 20\n";
    QvTest::TempDir home;
    const std::string log = DocumentsLog(home.Path());
    QvTest::WriteFile(home / "input.txt", steps);
    std::vector<std::string> arguments = Arguments(home / "last.png");
    for (const char* option : {"-windowed", "-w=640", "-h=480", "-traceOrders"})
        arguments.push_back(option);
    arguments.push_back("-inputScript=" + (home / "input.txt"));
    const QvTest::ProcessResult result = QvTest::RunAndStop(
        QvTest::InstalledProgram("AppBundleExe"), arguments, Environment(home.Path()),
        [&] { return QvTest::Exists(log) && QvTest::ReadFile(log).find("InputScript: done") != std::string::npos; },
        SIGTERM, 240);
    const std::string text = QvTest::Exists(log) ? QvTest::ReadFile(log) : "";
    ASSERT_TRUE(result.stopped) << text << result.errors;
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    const size_t taskbar = text.find("screen NewTaskbar is active");
    ASSERT_NE(taskbar, std::string::npos) << text;
    EXPECT_NE(text.find("element btnChat of screen NewTaskbar is not shown (btnChat is hidden); click refused", taskbar),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("screen ChatScreen is active"), std::string::npos) << text;
    EXPECT_EQ(text.find("AppObj: order 46 of player 0"), std::string::npos) << text;
    EXPECT_EQ(text.find("ChatScreen.lua"), std::string::npos) << text;
    EXPECT_EQ(text.find("ChatFloating.lua"), std::string::npos) << text;
}

// A script that put the pointer on the lead ship at its line 4 and pressed there at line 6 or
// later: the ship under the pointer by then; selected first by the release `line` names (what
// came before it, `before`, selected nothing); no order of the player's own (the level's computer
// players give theirs once their first ticks have passed, which a slow machine reaches within the
// script).
void ExpectTheLeadShipSelectedFirstBy(const std::string& text, const char* line, const char* before)
{
    const size_t clicked = text.find(line);
    ASSERT_NE(clicked, std::string::npos) << text;
    const size_t over = text.find("AppObj: under the pointer: RedFrigate\n", text.find("InputScript: line 4: "));
    EXPECT_LT(over, text.find("InputScript: line 6: ")) << "the ship under the pointer at the press\n" << text;
    const size_t selected = text.find("AppObj: selected: RedFrigate\n");
    ASSERT_NE(selected, std::string::npos) << text;
    EXPECT_EQ(text.find("AppObj: selected:"), selected) << text;
    EXPECT_GT(selected, clicked) << before << " selected\n" << text;
    EXPECT_EQ(FindOwnOrder(text), std::string::npos) << text;
}

// Alt held turns the interface to looking: a click on the lead ship then looks at it and selects
// nothing; let go, the same click selects it. No order either way.
TEST(Prevel, AnInputScriptsClickWithAltHeldLooksAtTheLeadShipAndSelectsNothing)
{
    QvTest::TempDir home;
    QvTest::ProcessResult result;
    const std::string text = PlayInputScript(
        home,
        "frames 30\npoint 160 120\nframes 5\npoint 320 240\nframes 10\npress ALT\nframes 5\n"
        "press left\nrelease left\nframes 10\nrelease ALT\nframes 10\npress left\nrelease left\nframes 20\n",
        result);
    ASSERT_TRUE(result.stopped) << text << result.errors;
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_NE(text.find("InputScript: done, 0 step(s) failed"), std::string::npos) << text;
    const size_t looked = text.find("InputScript: line 9: release left at 320,240");
    const size_t letGo = text.find("InputScript: line 11: release key 18");
    for (size_t at : {looked, letGo})
        ASSERT_NE(at, std::string::npos) << text;
    ExpectTheLeadShipSelectedFirstBy(text, "InputScript: line 14: release left at 320,240", "the click with Alt held");
}

// The right button pressed while the left is held over the lead ship drags the camera: neither
// release is a click, so nothing is selected, until a plain click there selects the ship.
TEST(Prevel, AnInputScriptsCameraDragOverTheLeadShipClicksNothing)
{
    QvTest::TempDir home;
    QvTest::ProcessResult result;
    const std::string text = PlayInputScript(
        home,
        "frames 30\npoint 160 120\nframes 5\npoint 320 240\nframes 10\npress left\nframes 2\npress right\n"
        "frames 2\npoint 330 244\nframes 5\npoint 340 248\nframes 5\nrelease right\nframes 2\nrelease left\n"
        "frames 10\npoint 320 240\nframes 10\npress left\nrelease left\nframes 20\n",
        result);
    ASSERT_TRUE(result.stopped) << text << result.errors;
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_NE(text.find("InputScript: done, 0 step(s) failed"), std::string::npos) << text;
    ASSERT_NE(text.find("InputScript: line 16: release left at 340,248"), std::string::npos) << text;
    ExpectTheLeadShipSelectedFirstBy(text, "InputScript: line 21: release left at 320,240",
                                     "a release of the camera drag");
}

// The main screen's hot keys on the level played from the command line, pressed as window
// messages: each key's handler reports what it did. The shipped pause key (Pause) is moved to the
// plus key when the keys are read, and the shipped exit chord (Alt+F4, which a desktop's window
// manager keeps for closing the window) to the left logo key (91) with Q.
TEST(Prevel, AnInputScriptsHotKeysReachTheMainScreen)
{
    struct Case {
        const char* name;
        const char* keys;
        const char* line;             // what the program logs once the key was taken
        const char* never = nullptr;  // what it must not log
    };
    const char* const asked = "MainScreen: the exit question is asked";
    const Case cases[] = {
        {"pause", "key 187\n", "MainScreen: the game is paused"},
        {"pause twice", "key 187\nframes 5\nkey 187\n", "MainScreen: the game is resumed"},
        {"escape", "key ESCAPE\n", "MainScreen: the in-game menu is shown"},
        {"escape twice", "key ESCAPE\nframes 5\nkey ESCAPE\n", "MainScreen: the in-game menu is closed"},
        {"logo key and Q", "press 91\nframes 3\nkey 81\nframes 3\nrelease 91\n", asked},
        {"Q alone", "key 81\n", "InputScript: line 2: key 81 x1", asked},
        {"Alt+F4, moved away", "press ALT\nframes 3\nkey 115\nframes 3\nrelease ALT\n",
         "InputScript: line 6: release key 18", asked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QvTest::TempDir home;
        QvTest::ProcessResult result;
        const std::string text = PlayInputScript(home, std::string("frames 30\n") + c.keys + "frames 10\n", result);
        ASSERT_TRUE(result.stopped) << text << result.errors;
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        EXPECT_NE(text.find("InputScript: done, 0 step(s) failed"), std::string::npos) << text;
        EXPECT_NE(text.find(c.line), std::string::npos) << "\"" << c.line << "\" missing in:\n" << text;
        if (c.never != nullptr) {
            EXPECT_EQ(text.find(c.never), std::string::npos) << "\"" << c.never << "\" in:\n" << text;
        }
    }
}

// The yes/no questions of a game played from the command line, answered as a person does through
// the in-game menu (the menu key, then its buttons): its quit button asks through the menus' script
// library and "Yes" quits, "No" closes the question and the game goes on; its restart button asks
// and "No" leaves the level playing. A second click on a question answered finds it closed.
TEST(Prevel, AnInputScriptsAnswersToTheYesNoQuestionsHaveTheirEffects)
{
    struct Case {
        const char* name;
        const char* steps;
        bool quits;  // the program ends by itself before the script is done
        std::vector<const char*> lines;
    };
    const char* const closed = "no element m_btnCancel of an active screen YesNoDialog to click; skipped";
    const Case cases[] = {
        {"quit, yes",
         "key ESCAPE\nwait InGameMenu\nclick InGameMenu m_btnExit\nwait YesNoDialog\nframes 5\n"
         "click YesNoDialog m_btnAccept\nframes 200\n",
         true, {"MainScreen: the in-game menu is shown", "InputScript: line 7: click YesNoDialog m_btnAccept",
                "AppObj: main loop ended"}},
        {"quit, no",
         "key ESCAPE\nwait InGameMenu\nclick InGameMenu m_btnExit\nwait YesNoDialog\nframes 5\n"
         "click YesNoDialog m_btnCancel\nframes 5\nclick YesNoDialog m_btnCancel\nkey ESCAPE\n",
         false, {"MainScreen: the in-game menu is shown", closed, "MainScreen: the in-game menu is closed",
                 "InputScript: done, 1 step(s) failed"}},
        {"restart, no",
         "key ESCAPE\nwait InGameMenu\nclick InGameMenu m_btnRestart\nwait YesNoDialog\nframes 5\n"
         "click YesNoDialog m_btnCancel\nframes 5\nclick YesNoDialog m_btnCancel\nkey ESCAPE\n",
         false, {"MainScreen: the in-game menu is shown", closed, "MainScreen: the in-game menu is closed",
                 "InputScript: done, 1 step(s) failed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QvTest::TempDir home;
        QvTest::ProcessResult result;
        const std::string text = PlayInputScript(home, std::string("frames 30\n") + c.steps + "frames 10\n", result);
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        EXPECT_EQ(result.stopped, !c.quits) << text;
        EXPECT_EQ(text.find("InputScript: done") == std::string::npos, c.quits) << text;
        size_t at = 0;
        for (const char* line : c.lines) {
            const size_t found = text.find(line, at);
            EXPECT_NE(found, std::string::npos) << "\"" << line << "\" missing (in order) in:\n" << text;
            at = found != std::string::npos ? found : at;
        }
        // A restart said no to starts nothing again.
        EXPECT_EQ(text.find("AppObj: level "), text.rfind("AppObj: level ")) << text;
    }
}

// The quick-save file of a run: the one "quick.sav" under the documents folder (in the profile's
// folder the command line's start made current); empty when there is none.
std::string QuickSaveOf(const QvTest::TempDir& home)
{
    std::string found;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.Path(), error))
        if (entry.is_regular_file() && entry.path().filename() == "quick.sav")
            found = entry.path().string();
    return found;
}

// F5 in a skirmish saves it to "player:quick.sav" in the profile's folder, F9 loads that file back
// through the game object's load; the legacy match driver, which plays games as the program does,
// loads the file in a fresh process and saves it again byte for byte. Without a quick save, F9
// loads nothing and the level plays on. Either way the window's last frame shows the game: the
// level's sky and objects over most of it, not the clear colour a game nothing draws leaves.
TEST(Prevel, QuickSaveWritesThePlayersFileAndQuickLoadPlaysTheGameOnFromIt)
{
    struct Case {
        const char* name;
        const char* keys;
        std::vector<const char*> lines;    // in order in the log
        std::vector<const char*> absent;  // nowhere in it
        bool saved;
    };
    const Case cases[] = {
        {"F5, then F9",
         "key 116\nframes 20\nkey 120\nframes 60\n",
         {"Creating new profile name:CmdLineFE", "MainScreen: the game is saved to player:quick.sav",
          "AppObj: the game 'player:quick.sav' loaded", "InputScript: done, 0 step(s) failed", "AppObj: the game ended",
          "LogFile: closing the log"},
         {"did not load"},
         true},
        {"F9 without a quick save", "key 120\nframes 40\n", {"InputScript: done, 0 step(s) failed", "AppObj: the game ended"},
         {"AppObj: the game 'player:quick.sav' loaded", "MainScreen: the game is saved"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QvTest::TempDir home;
        QvTest::ProcessResult result;
        const std::string text = PlayInputScript(home, std::string("frames 40\n") + c.keys, result);
        ASSERT_TRUE(result.stopped) << text << result.errors;
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        size_t at = 0;
        for (const char* line : c.lines) {
            const size_t found = text.find(line, at);
            ASSERT_NE(found, std::string::npos) << "\"" << line << "\" missing or out of order in:\n" << text;
            at = found;
        }
        for (const char* line : c.absent)
            EXPECT_EQ(text.find(line), std::string::npos) << "\"" << line << "\" in:\n" << text;
        EXPECT_NE(text.find("AppObj: last frame saved as"), std::string::npos) << text;
        const FrameDrawn frame = ReadFrame(home / "last.png");
        ASSERT_TRUE(frame.read) << IMG_GetError();
        EXPECT_GT(frame.drawn, size_t(640 * 480 / 20)) << "the game after F9 is not drawn";
        EXPECT_GT(frame.right - frame.left, 640 / 2);
        EXPECT_GT(frame.bottom - frame.top, 480 / 2);
        EXPECT_GT(frame.dark, size_t(640 * 480 / 3));
        const std::string saved = QuickSaveOf(home);
        ASSERT_EQ(!saved.empty(), c.saved) << saved;
        if (saved.empty())
            continue;
        EXPECT_NE(saved.find("/Profile"), std::string::npos) << saved;
        // A fresh process loads it as the program does and writes the loaded game again.
        const std::string again = home / "again.sav";
        const std::string level = InstalledData() + "/LevelData/Multiplayer/Deathmatch/4P_Skirmish.level";
        const QvTest::ProcessResult reload = QvTest::Run(
            PREVEL_MATCH_DRIVER,
            {PREVEL_MATCH_DRIVER, level, "1", "7", "--restore", saved, "--resave", again, "--data", InstalledData()}, {},
            120);
        EXPECT_EQ(reload.exitCode, 0) << reload.errors;
        ASSERT_TRUE(QvTest::Exists(again)) << reload.errors;
        EXPECT_TRUE(QvTest::ReadFile(again) == QvTest::ReadFile(saved))
            << "the reloaded game saves other bytes than " << saved;
    }
}

// The screenshot asked for by an input script's step on the level played from the command line:
// the main loop's pass takes it into the documents folder's ScreenShots, a JPEG by default and a
// TGA with -ssTGA, numbered from 0, and nothing else lies there. A file standing where that folder
// goes once the game runs (the start-up makes the folder, and refuses to start without it) keeps
// it from being made again: the log names the folder, nothing is written, the game plays on.
TEST(Prevel, AnInputScriptsScreenshotIsWrittenIntoTheDocumentsFoldersScreenShots)
{
    struct Case {
        const char* name;
        std::vector<std::string> options;
        bool blocked;       // a file where the folder goes
        const char* shot;   // the one file expected in the folder, or null
    };
    const Case cases[] = {
        {"default JPEG", {}, false, "ss00000.jpg"},
        {"TGA", {"-ssTGA"}, false, "ss00000.tga"},
        {"no folder", {}, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QvTest::TempDir home;
        // The file layer makes its folders under upper-case names.
        const std::string folder = home / "Quorvane/2P/SCREENSHOTS";
        // The folder is blocked while the script's first step waits out its passes.
        const auto block = [&](const std::string& log) {
            if (c.blocked && !QvTest::Exists(folder + ".blocked") &&
                log.find("InputScript: line 1: ") != std::string::npos) {
                std::filesystem::remove_all(folder);
                QvTest::WriteFile(folder, "not a folder");
                QvTest::WriteFile(folder + ".blocked", "");
            }
        };
        QvTest::ProcessResult result;
        const std::string text =
            PlayInputScript(home, "frames 200\nscreenshot\nframes 10\n", result, "4P_Skirmish", c.options, block);
        ASSERT_TRUE(result.stopped) << text << result.errors;
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        EXPECT_NE(text.find("InputScript: line 2: screenshot"), std::string::npos) << text;
        EXPECT_NE(text.find("InputScript: done, 0 step(s) failed"), std::string::npos) << text;
        if (c.shot == nullptr) {
            EXPECT_FALSE(QvTest::IsFolder(folder));
            EXPECT_EQ(QvTest::ReadFile(folder), "not a folder");
            const size_t line = text.find("ScreenShot: the folder ");
            ASSERT_NE(line, std::string::npos) << text;
            const std::string said = text.substr(line, text.find('\n', line) - line);
            // The folder as the file layer resolves it: under the documents folder's token.
            EXPECT_NE(said.find("{KDOCUMENTSFOLDERTYPE}\\SCREENSHOTS\\"), std::string::npos) << said;
            EXPECT_NE(said.find("cannot be made; screen:ss00000.jpg not written"), std::string::npos) << said;
            continue;
        }
        std::vector<std::string> names;
        if (std::filesystem::is_directory(folder))
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{c.shot}) << text;
        const std::string bytes = QvTest::ReadFile(folder + "/" + c.shot);
        if (std::string(c.shot).find(".jpg") != std::string::npos) {
            ASSERT_GE(bytes.size(), 4u);
            EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
            EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xD8) << "a JPEG's start of image";
        } else {
            // 640 x 480, 32 bits: the header then every pixel.
            ASSERT_EQ(bytes.size(), 18u + 640u * 480u * 4u);
            EXPECT_EQ(static_cast<unsigned char>(bytes[12]) | (static_cast<unsigned char>(bytes[13]) << 8), 640);
            EXPECT_EQ(static_cast<unsigned char>(bytes[14]) | (static_cast<unsigned char>(bytes[15]) << 8), 480);
        }
    }
}

// A drag with the left button from a corner of the view across the window band-boxes the lead
// squadron (the only one the view holds), once the button is released, and gives no order; a
// click in that corner selects nothing.
TEST(Prevel, AnInputScriptsDragAcrossTheWindowBandBoxesTheLeadSquadron)
{
    struct Case {
        const char* name;
        const char* end;  // the pointer's last place before the release
        bool selects;
    };
    const Case cases[] = {
        {"across the window", "point 620 460", true},
        // The pointer is where the script put it: a click beside the ship takes nothing.
        {"a click on empty space", "point 20 20", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QvTest::TempDir home;
        QvTest::ProcessResult result;
        const std::string text = PlayInputScript(
            home,
            std::string("frames 30\npoint 20 20\nframes 5\npress left\nframes 2\npoint 21 20\nframes 2\n") + c.end +
                "\nframes 5\nrelease left\nframes 20\n",
            result);
        ASSERT_TRUE(result.stopped) << text << result.errors;
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        EXPECT_NE(text.find("InputScript: done, 0 step(s) failed"), std::string::npos) << text;
        const size_t released = text.find("InputScript: line 10: release left at ");
        ASSERT_NE(released, std::string::npos) << text;
        const size_t selected = text.find("AppObj: selected: RedFrigate\n");
        EXPECT_EQ(text.find("AppObj: selected: "), c.selects ? selected : std::string::npos) << text;
        if (c.selects) {
            EXPECT_GT(selected, released) << "selected before the drag ended\n" << text;
        }
        EXPECT_EQ(FindOwnOrder(text), std::string::npos) << "a drag gives no order\n" << text;
    }
}

// The squadrons the last "selected:" trace from `from` on names, in its order; empty for none.
std::vector<std::string> SelectedFrom(const std::string& text, size_t from)
{
    const std::vector<std::string> lines = LinesFrom(text, "AppObj: selected:", from);
    std::vector<std::string> names;
    if (lines.empty())
        return names;
    std::istringstream words(lines.back().substr(std::string("AppObj: selected:").size()));
    for (std::string name; words >> name;)
        if (name != "nothing")
            names.push_back(name);
    return names;
}

// The squadrons an order sent from `from` on names: the first such order's, or none.
std::vector<std::string> OrderedFrom(const std::string& text, size_t from, std::string* runLine = nullptr)
{
    const std::regex sentLine("AppObj: order ([0-9]+) of player 0 sent for tick ([0-9]+):([^;]*)(; .*)?");
    for (const std::string& line : LinesFrom(text, "AppObj: order ", from)) {
        std::smatch sent;
        if (!std::regex_match(line, sent, sentLine))
            continue;
        if (runLine != nullptr)
            *runLine = "AppObj: order " + sent[1].str() + " of player 0 run at tick " + sent[2].str();
        std::istringstream words(sent[3].str());
        std::vector<std::string> names;
        for (std::string name; words >> name;)
            names.push_back(name);
        return names;
    }
    return {};
}

// Where the first order the local player (player 0) sent from `from` on is traced; npos for none.
size_t FirstOwnOrder(const std::string& text, size_t from)
{
    static const std::regex own("AppObj: order [0-9]+ of player 0 sent");
    std::smatch found;
    const std::string rest = text.substr(std::min(from, text.size()));
    return std::regex_search(rest, found, own) ? from + static_cast<size_t>(found.position(0)) : std::string::npos;
}

// What a band box took (`boxed`), the group key's selection traced from `recalledFrom` on and the
// stop key's order from `stoppedFrom` on: more than the lead squadron, the local player's only; the
// same squadrons brought back; the first order of all for them, run at the tick it was sent for.
void ExpectTheFleetBoxedRecalledAndStopped(const std::string& text, const std::vector<std::string>& boxed,
                                           size_t recalledFrom, size_t stoppedFrom)
{
    ASSERT_GE(boxed.size(), 2u) << "the band box took one squadron or none\n" << text;
    for (const std::string& name : boxed)
        EXPECT_EQ(name.rfind("Red", 0), 0u) << name << ": not the local player's\n" << text;
    std::vector<std::string> sorted = boxed;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::string> recalled = SelectedFrom(text.substr(0, stoppedFrom), recalledFrom);
    std::sort(recalled.begin(), recalled.end());
    EXPECT_EQ(recalled, sorted) << "the group key brought back another selection\n" << text;
    // The computer player's orders go on meanwhile: only the local player's are the person's.
    EXPECT_EQ(FirstOwnOrder(text, 0), FirstOwnOrder(text, stoppedFrom)) << "an order before the stop key\n" << text;
    std::string run;
    std::vector<std::string> stopOrder = OrderedFrom(text, stoppedFrom, &run);
    std::sort(stopOrder.begin(), stopOrder.end());
    EXPECT_EQ(stopOrder, sorted) << text;
    EXPECT_NE(text.find(run, stoppedFrom), std::string::npos) << run << "\n" << text;
}

// A person who turned the wheel to see the fleet (one notch at a time, the view settling between),
// band-boxed it, made it group 1 with Control+1, clicked on empty space, took the group back with 1
// and stopped it with the stop key, then sent its fighters home with the dock key: the band box
// takes more than the lead squadron, only the own fleet, once released; the group keys give no
// order and bring back the same squadrons; the stop key's order is the first and is for them, run
// at its tick; the dock key's is for the wing alone.
TEST(Prevel, AnInputScriptsWheelBandBoxAndGroupKeysTakeTheFleetAndOrderIt)
{
    QvTest::TempDir home;
    QvTest::ProcessResult result;
    const std::string text = PlayInputScript(
        home,
        "frames 30\npoint 320 240\nframes 5\nwheel -2\nframes 60\n"
        "wheel -1\nframes 60\nwheel -1\nframes 60\nwheel -1\nframes 60\nwheel -1\nframes 60\n"
        "point 4 4\nframes 5\npress left\nframes 2\npoint 5 4\nframes 2\npoint 636 476\nframes 5\nrelease left\n"
        "frames 20\nkey CONTROL+49\nframes 20\n"
        "point 4 4\nframes 5\npress left\nrelease left\nframes 20\n"
        "key 49\nframes 20\nkey 83\nframes 20\nkey 68\nframes 20\n",
        result);
    ASSERT_TRUE(result.stopped) << text << result.errors;
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_NE(text.find("InputScript: done, 0 step(s) failed"), std::string::npos) << text;
    for (const char* line : {"InputScript: line 4: wheel -2", "InputScript: line 24: key 49 x1 holding 17"})
        EXPECT_NE(text.find(line), std::string::npos) << "\"" << line << "\" missing in:\n" << text;

    const size_t released = text.find("InputScript: line 22: release left at ");
    const size_t grouped = text.find("InputScript: line 24: key ");
    const size_t cleared = text.find("InputScript: line 29: release left at ");
    const size_t recalled = text.find("InputScript: line 31: key ");
    const size_t stopped = text.find("InputScript: line 33: key ");
    for (size_t at : {released, grouped, cleared, recalled, stopped})
        ASSERT_NE(at, std::string::npos) << text;
    EXPECT_TRUE(SelectedFrom(text.substr(0, released), 0).empty()) << "selected before the band box ended\n" << text;
    const std::vector<std::string> boxed = SelectedFrom(text.substr(0, grouped), released);
    EXPECT_NE(std::find(boxed.begin(), boxed.end(), "RedFrigate"), boxed.end()) << text;
    // Control+1 keeps the selection (the 1 held with Control is not the select-group key).
    EXPECT_TRUE(LinesFrom(text.substr(0, cleared), "AppObj: selected:", grouped).empty())
        << "the group key changed the selection\n" << text;
    // The click on empty space lets the fleet go; 1 brings it back.
    EXPECT_NE(text.find("AppObj: selected: nothing", cleared), std::string::npos) << text;
    EXPECT_LT(text.find("AppObj: selected: nothing", cleared), recalled) << text;
    ExpectTheFleetBoxedRecalledAndStopped(text, boxed, recalled, stopped);
    // The dock key sends home only what may dock: the fighter wing, to its carrier.
    const size_t docked = text.find("InputScript: line 35: key 68 x1");
    ASSERT_NE(docked, std::string::npos) << text;
    std::string run;
    EXPECT_EQ(OrderedFrom(text, docked, &run), std::vector<std::string>{"RedWing"}) << text;
    EXPECT_NE(text.find(run, docked), std::string::npos) << run << "\n" << text;
}

// A move order's trace: the destination and the disc's centre it was measured from.
struct TracedMove {
    bool found = false;
    float to[3] = {0.0f, 0.0f, 0.0f};
    float from[3] = {0.0f, 0.0f, 0.0f};
    std::vector<std::string> squadrons;
};

// The first move order sent from `from` on (order 1), as its trace gives it.
TracedMove MoveSentFrom(const std::string& text, size_t from)
{
    static const std::regex kMove("AppObj: order 1 of player 0 sent for tick [0-9]+:([^;]*); to "
                                  "(-?[0-9.]+),(-?[0-9.]+),(-?[0-9.]+) from (-?[0-9.]+),(-?[0-9.]+),(-?[0-9.]+)");
    TracedMove move;
    for (const std::string& line : LinesFrom(text, "AppObj: order 1 of player 0 sent", from)) {
        std::smatch m;
        if (!std::regex_match(line, m, kMove))
            continue;
        move.found = true;
        for (int i = 0; i < 3; ++i) {
            move.to[i] = std::stof(m[2 + i].str());
            move.from[i] = std::stof(m[5 + i].str());
        }
        std::istringstream words(m[1].str());
        for (std::string name; words >> name;)
            move.squadrons.push_back(name);
        return move;
    }
    return move;
}

// A person who selected the lead ship, raised the move disc beside it, held Shift and pushed the
// pointer up or down by `steps` moves of 40 pixels (the mouse is held at the window's middle while
// the disc is lifted, each move a lift of its own) and right-clicked with Shift still held: the
// move's destination lies off the disc's plane (the disc's centre's height) by the lift, the same
// for each move of the pointer (the eye's distance to the disc does not change as it rises), the
// other way for the other direction, and on the plane without Shift.
TEST(Prevel, AnInputScriptsMoveWithShiftHeldLiftsTheDestinationOffThePlane)
{
    struct Case {
        const char* name;
        int steps;  // moves of the pointer with Shift held: up when positive, down when negative
        bool shift;
    };
    const Case cases[] = {
        {"on the plane", 0, false}, {"lifted once", 1, true}, {"lifted twice", 2, true}, {"lowered once", -1, true}};
    std::map<int, float> lifts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string lift;
        for (int i = 0; i < std::abs(c.steps); ++i)
            lift += std::string("point 320 ") + (c.steps > 0 ? "200" : "280") + "\nframes 5\n";
        QvTest::TempDir home;
        QvTest::ProcessResult result;
        const std::string text = PlayInputScript(
            home,
            std::string("frames 30\npoint 160 120\nframes 5\npoint 320 240\nframes 10\npress left\nrelease left\n"
                        "frames 10\nkey 77\nframes 5\npoint 410 300\nframes 5\n") +
                (c.shift ? "press SHIFT\nframes 5\n" : "") + lift + "press right\nrelease right\nframes 10\n" +
                (c.shift ? "release SHIFT\n" : "") + "frames 20\n",
            result);
        ASSERT_TRUE(result.stopped) << text << result.errors;
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        EXPECT_NE(text.find("InputScript: done, 0 step(s) failed"), std::string::npos) << text;
        const size_t selected = text.find("AppObj: selected: RedFrigate\n");
        ASSERT_NE(selected, std::string::npos) << text;
        const TracedMove move = MoveSentFrom(text, selected);
        ASSERT_TRUE(move.found) << text;
        EXPECT_EQ(move.squadrons, std::vector<std::string>{"RedFrigate"}) << text;
        lifts[c.steps] = move.to[1] - move.from[1];
        // The disc moved the ship away from where it was, along the plane.
        EXPECT_GT(std::hypot(move.to[0] - move.from[0], move.to[2] - move.from[2]), 1.0f) << text;
    }
    ASSERT_EQ(lifts.size(), 4u);
    EXPECT_NEAR(lifts[0], 0.0f, 0.05f) << "a move without Shift left the plane";
    EXPECT_GT(lifts[1], 0.5f) << "the pointer pushed up did not lift the destination";
    EXPECT_NEAR(lifts[2], 2.0f * lifts[1], 0.1f + 0.02f * std::fabs(lifts[1]));
    EXPECT_NEAR(lifts[-1], -lifts[1], 0.1f + 0.02f * std::fabs(lifts[1]));
}

// A field where an enemy ship lies in the opening view: the local lead ship where the view is
// centred, a frigate of the other player 8 to the view's side of it at the same depth (the view
// looks at the lead ship from 30 away, turned 30 degrees about the vertical, so its side runs along
// (0.866, 0, 0.5)), and a wing of the local player's far off.
const char kEnemyInViewLevel[] = R"(levelDesc = "An enemy beside the lead ship"
maxPlayers = 2
player = {}
player[0] = { id = 0, name = "Red", resources = 1500, raceID = Race_Aldessan }
player[1] = { id = 1, name = "Blue", resources = 1500, raceID = Race_Morth }
function DetermChunk()
    addSquadron("RedFrigate", "Bastion", {0, 0, 0}, 0, {0, 90, 0}, 1, 0)
    addSquadron("RedWing", "Lancer", {-2600, 100, 500}, 0, {0, 90, 0}, 0, 0)
    addSquadron("BlueFrigate", "Bastion", {6.93, 0, 4}, 1, {0, -90, 0}, 1, 0)
end
function NonDetermChunk()
    setWorldBoundsInner({0, 0, 0}, {6000, 2000, 6000})
    setWorldBoundsOuter({0, 0, 0}, {8000, 3000, 8000})
end
)";

// A person who selected the lead ship, put the pointer on the enemy frigate beside it and clicked
// there with Control held (the attack modifier) or right-clicked: the enemy under the pointer, then
// one attack order of the lead squadron on it, run at its tick; a plain click back on the lead ship
// orders nothing more.
TEST(Prevel, AnInputScriptsControlClickOrRightClickOnAnEnemyBesideTheLeadShipAttacksIt)
{
    struct Case {
        const char* name;
        const char* click;  // the script's lines 11 to 16, the click on the enemy at lines 13 and 14
    };
    const Case cases[] = {
        {"Control held", "press CONTROL\nframes 5\npress left\nrelease left\nframes 10\nrelease CONTROL\n"},
        {"a right click", "frames 5\nframes 5\npress right\nrelease right\nframes 10\nframes 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QvTest::TempDir home;
        const std::string data =
            DataCopyWith(home, "LevelData/Multiplayer/Deathmatch/EnemyInView.level", kEnemyInViewLevel);
        QvTest::ProcessResult result;
        const std::string text = PlayInputScript(
            home,
            std::string("frames 30\npoint 160 120\nframes 5\npoint 320 240\nframes 10\npress left\nrelease left\n"
                        "frames 10\npoint 431 240\nframes 10\n") +
                c.click + "frames 10\npoint 320 240\nframes 10\npress left\nrelease left\nframes 20\n",
            result, "EnemyInView", {"-datapath=" + data});
        ASSERT_TRUE(result.stopped) << text << result.errors;
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        EXPECT_NE(text.find("InputScript: done, 0 step(s) failed"), std::string::npos) << text;
        ASSERT_NE(text.find("AppObj: selected: RedFrigate\n"), std::string::npos) << text;
        const size_t pointed = text.find("InputScript: line 9: point at 431,240");
        const size_t clicked = text.find("InputScript: line 14: release ");
        for (size_t at : {pointed, clicked})
            ASSERT_NE(at, std::string::npos) << text;
        EXPECT_LT(text.find("AppObj: under the pointer: BlueFrigate\n", pointed), clicked)
            << "the enemy not under the pointer at the click\n" << text;
        EXPECT_EQ(FindOwnOrder(text), FindOwnOrder(text, clicked)) << "an order before the click\n" << text;
        const std::vector<std::string> orders = OwnOrdersFrom(text, clicked);
        ASSERT_EQ(orders.size(), 2u) << text;
        const std::regex sentLine("AppObj: order ([0-9]+) of player 0 sent for tick ([0-9]+): RedFrigate; at BlueFrigate");
        const std::regex runLine("AppObj: order ([0-9]+) of player 0 run at tick ([0-9]+)");
        std::smatch sent, run;
        ASSERT_TRUE(std::regex_match(orders[0], sent, sentLine)) << orders[0];
        ASSERT_TRUE(std::regex_match(orders[1], run, runLine)) << orders[1];
        EXPECT_EQ(sent[1].str(), "2") << "not an attack order: " << orders[0];
        EXPECT_EQ(sent[1], run[1]);
        EXPECT_EQ(sent[2], run[2]);
    }
}

// The same person at the X server's pointer and keyboard (its test extension), as a mouse and a
// keyboard send them: one step a poll, each once the log shows the program took the one before.
TEST(Prevel, AClickOnTheLeadShipSelectsItAndARightClickMovesIt)
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0')
        GTEST_SKIP() << "moving the pointer needs an X display";
    std::unique_ptr<QvTest::XPointer> connected = ConnectedPointer();
    ASSERT_TRUE(connected->Ready()) << connected->Why();
    QvTest::XPointer& pointer = *connected;
    // Off the window to begin with, wherever an earlier test left it: until the pointer first
    // moves over the window the program takes it at the window's middle, over the lead ship.
    pointer.MoveTo(1279, 1023);
    const int width = 640, height = 480;
    QvTest::TempDir home;
    const std::string log = DocumentsLog(home.Path());
    int step = 0;
    int originX = 0, originY = 0;
    // The pointer's traces ("under the pointer: ...") seen when it was moved onto the ship: only a
    // trace after that move says the program sees it there (the ship is under the pointer from the
    // start too, and a click the program takes in the frame before it sees the move selects nothing).
    size_t hoversBefore = 0;
    // A press is held for `holdPolls` polls of 20 ms (a person's click), and the program is given
    // `kPatience` polls to answer it.
    int holdPolls = 5;
    int polls = 0;
    constexpr int kPatience = 50;
    const auto hovers = [](const std::string& text, std::string* last) {
        static const std::string kTrace = "AppObj: under the pointer: ";
        size_t count = 0;
        for (size_t at = text.find(kTrace); at != std::string::npos; at = text.find(kTrace, at + 1)) {
            ++count;
            if (last != nullptr)
                *last = text.substr(at + kTrace.size(), text.find('\n', at) - at - kTrace.size());
        }
        return count;
    };
    const auto drive = [&] {
        const std::string text = QvTest::Exists(log) ? QvTest::ReadFile(log) : "";
        const auto seen = [&](const char* line) { return text.find(line) != std::string::npos; };
        std::string lastHover;
        const size_t hoverCount = hovers(text, &lastHover);
        switch (step) {
        case 0:
            // From elsewhere in the window first, so that the move onto the ship is one it sees.
            if (!seen("Game Renderer: level running") || !OwnChildsWindowOrigin(originX, originY))
                return false;
            pointer.MoveTo(originX + width / 4, originY + height / 4);
            break;
        case 1:
            // Once the program has the pointer off the ship (it names the ship first, the pointer
            // taken at the window's middle); a move a slow start missed is made again.
            if (hoverCount == 0 || lastHover != "nothing") {
                if (hoverCount > 0)
                    pointer.MoveTo(originX + width / 4 + (hoverCount % 2), originY + height / 4);
                return false;
            }
            hoversBefore = hoverCount;
            pointer.MoveTo(originX + width / 2, originY + height / 2);
            break;
        case 2:
            if (hoverCount <= hoversBefore || lastHover != "RedFrigate")
                return false;
            pointer.Press(1);
            polls = 0;
            break;
        case 3:
            if (++polls < holdPolls)
                return false;
            pointer.Release(1);
            polls = 0;
            break;
        case 4:
            if (!seen("AppObj: selected: RedFrigate")) {
                // The program reads the buttons once a frame: a click that began and ended between
                // two of its frames is not seen, so the person clicks again, holding longer.
                if (++polls > kPatience) {
                    holdPolls *= 2;
                    step = 2;
                }
                return false;
            }
            pointer.PressKey("m");
            polls = 0;
            break;
        case 5:
            if (++polls < holdPolls)
                return false;
            pointer.ReleaseKey("m");
            break;
        case 6:
            pointer.MoveTo(originX + width / 2 + 90, originY + height / 2 + 60);
            break;
        case 7:
            pointer.Press(3);
            polls = 0;
            break;
        case 8:
            if (++polls < holdPolls)
                return false;
            pointer.Release(3);
            polls = 0;
            break;
        default:
            if (seen(" of player 0 sent for tick ") && seen(" run at tick "))
                return true;
            // The move key or the right click fell between two frames: both again, held longer.
            if (!seen(" of player 0 sent for tick ") && ++polls > 3 * kPatience) {
                holdPolls *= 2;
                step = 4;
            }
            return false;
        }
        ++step;
        return false;
    };
    const QvTest::ProcessResult result = QvTest::RunAndStop(QvTest::InstalledProgram("AppBundleExe"),
                                                            LevelInterfaceArguments(home), Environment(home.Path()),
                                                            drive, SIGTERM, 120);
    const std::string text = QvTest::Exists(log) ? QvTest::ReadFile(log) : "";
    ASSERT_TRUE(result.stopped) << "stopped at step " << step << "\n" << text << result.errors;
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    ExpectTheLeadSquadronSelectedAndMoved(text);
}

// The X server's pointer moved off the window, wherever an earlier test left it (until it first
// moves over the window the program takes it at the window's middle); null without an X display.
std::unique_ptr<QvTest::XPointer> PointerOffTheWindow()
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0')
        return nullptr;
    std::unique_ptr<QvTest::XPointer> pointer = ConnectedPointer();
    if (pointer->Ready())
        pointer->MoveTo(1279, 1023);
    return pointer;
}

// A person's click on the game setup's start button, at the X server's pointer, in the program's
// full-screen window: on an X server without a window manager SDL reports the desktop's size
// (1280 x 1024 under the tests' Xvfb) while the window keeps 1024 x 768, and the pointer is mapped
// through the window's own size, so the button (below 550 of the window's 768 pixels) takes the
// click. The script names the profile and opens the setup from "Player vs CPU" and says where the
// button is shown; the pointer goes there from elsewhere in the window, presses and lets go (again,
// held longer, when a frame missed it); the skirmish starts and its level runs.
// With `screenSized`, a window manager has given the window the screen's size first: the picture
// is scaled to fill it, and the pointer goes where the button is shown on the screen.
void ClickTheSetupsStartAtTheXServersPointer(bool screenSized)
{
    std::unique_ptr<QvTest::XPointer> connected = PointerOffTheWindow();
    if (connected == nullptr)
        GTEST_SKIP() << "moving the pointer needs an X display";
    ASSERT_TRUE(connected->Ready()) << connected->Why();
    QvTest::XPointer& pointer = *connected;
    QvTest::TempDir home;
    const std::string log = DocumentsLog(home.Path());
    QvTest::WriteFile(home / "input.txt",
                      "wait NewProfile\nclick NewProfile m_txtProfileName\nkey 35\nkey BACK 16\ntype Ada\n"
                      "click NewProfile m_btnCreateNew\nwait NewMainMenu\nclick NewMainMenu btnPlayerVsCPU\n"
                      "wait GameSetup txtBtnSTARTGAME\n");
    std::vector<std::string> arguments = Arguments(home / "last.png");
    arguments.push_back("-inputScript=" + (home / "input.txt"));
    const std::regex shownAt("element txtBtnSTARTGAME of screen GameSetup is shown at ([0-9]+),([0-9]+)");
    int step = 0, polls = 0, holdPolls = 5;
    int originX = 0, originY = 0, buttonX = 0, buttonY = 0;
    const auto drive = [&] {
        const std::string text = QvTest::Exists(log) ? QvTest::ReadFile(log) : "";
        switch (step) {
        case 0: {
            std::smatch where;
            if (!std::regex_search(text, where, shownAt) || !OwnChildsWindowOrigin(originX, originY))
                return false;
            buttonX = std::stoi(where[1].str());
            buttonY = std::stoi(where[2].str());
            if (screenSized) {
                int logicalW = 0, logicalH = 0;
                if (!GiveOwnChildsWindowTheScreen(logicalW, logicalH) || logicalW <= 0 || logicalH <= 0)
                    return false;
                Display* display = XOpenDisplay(nullptr);
                if (display == nullptr)
                    return false;
                const int screen = DefaultScreen(display);
                buttonX = buttonX * DisplayWidth(display, screen) / logicalW;
                buttonY = buttonY * DisplayHeight(display, screen) / logicalH;
                XCloseDisplay(display);
                originX = originY = 0;
            }
            pointer.MoveTo(originX + 100, originY + 100);
            polls = 0;
            break;
        }
        case 1:
            if (++polls < 10)
                return false;
            pointer.MoveTo(originX + buttonX, originY + buttonY);
            polls = 0;
            break;
        case 2:
            if (++polls < 10)
                return false;
            pointer.Press(1);
            polls = 0;
            break;
        case 3:
            if (++polls < holdPolls)
                return false;
            pointer.Release(1);
            polls = 0;
            break;
        default:
            if (text.find("Game Renderer: level running") != std::string::npos)
                return true;
            if (text.find("GameSetup: a skirmish") == std::string::npos && ++polls > 100) {
                holdPolls *= 2;
                step = 2;
            }
            return false;
        }
        ++step;
        return false;
    };
    const QvTest::ProcessResult result = QvTest::RunAndStop(QvTest::InstalledProgram("AppBundleExe"), arguments,
                                                            Environment(home.Path()), drive, SIGTERM, 180);
    const std::string text = QvTest::Exists(log) ? QvTest::ReadFile(log) : "";
    ASSERT_TRUE(result.stopped) << "stopped at step " << step << "\n" << text << result.errors;
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_GT(buttonY, 500) << "the button lies low in the window";
    const size_t started = text.find("GameSetup: a skirmish of the rules 'Deathmatch' on the level '2p_duel' for 2 players, seed ");
    ASSERT_NE(started, std::string::npos) << text;
    EXPECT_NE(text.find("AppObj: level data:LevelData\\Multiplayer\\Deathmatch\\2P_Duel.level loaded: 2 players", started),
              std::string::npos)
        << text;
}

TEST(Prevel, TheXServersPointerClicksTheSetupsStartInTheFullScreenWindowAndTheSkirmishRuns)
{
    ClickTheSetupsStartAtTheXServersPointer(false);
}

// A window manager gives the full-screen window the screen's size (1280 x 1024 under the tests'
// Xvfb) after the program drew its 1024 x 768 setup: the pointer pressed where the scaled picture
// shows Start (x 5/4, y 4/3 of where the program drew it) still starts the skirmish.
TEST(Prevel, InAWindowTheWindowManagerGaveTheScreensSizeTheClickOnTheScaledStartStartsTheSkirmish)
{
    ClickTheSetupsStartAtTheXServersPointer(true);
}

// What the X server shows where the program's window lies: the root window's pixels over the
// window's rectangle, as rows of red, green and blue from the top; empty without the window.
struct ScreenPicture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

int MaskShift(unsigned long mask)
{
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0)
        mask >>= 1, ++shift;
    return shift;
}

ScreenPicture OwnChildsWindowOnTheRoot()
{
    ScreenPicture out;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return out;
    const Window root = DefaultRootWindow(display);
    const Window window = OwnChildsWindow(display);
    XWindowAttributes attributes{};
    Window child = 0;
    int x = 0, y = 0;
    if (window != 0 && XGetWindowAttributes(display, window, &attributes) != 0 &&
        attributes.map_state == IsViewable && XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child) != 0) {
        if (XImage* image = XGetImage(display, root, x, y, static_cast<unsigned>(attributes.width),
                                      static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap)) {
            const unsigned long masks[3] = {image->red_mask, image->green_mask, image->blue_mask};
            out.width = attributes.width, out.height = attributes.height;
            out.rgb.reserve(static_cast<size_t>(out.width) * out.height * 3);
            for (int row = 0; row < out.height; ++row)
                for (int column = 0; column < out.width; ++column) {
                    const unsigned long pixel = XGetPixel(image, column, row);
                    for (const unsigned long mask : masks)
                        out.rgb.push_back(static_cast<unsigned char>((pixel & mask) >> MaskShift(mask)));
                }
            XDestroyImage(image);
        }
    }
    XCloseDisplay(display);
    return out;
}

// The window's pixels on the root window once the picture stands still: each call is one poll; a
// picture is taken, another ten polls later, until two agree (`second` then holds it).
struct StillWindowPicture {
    ScreenPicture first, second;
    int polls = 0;
    bool Take()
    {
        if (first.rgb.empty()) {
            first = OwnChildsWindowOnTheRoot();
            polls = 0;
            return false;
        }
        if (++polls < 10)
            return false;
        second = OwnChildsWindowOnTheRoot();
        if (second.rgb == first.rgb)
            return true;
        first = second;  // still changing: look again a little later
        polls = 0;
        return false;
    }
};

// The pixels of a saved frame (red, green, blue, rows from the top) with its size; false when it
// cannot be read.
bool ReadFramePixels(const std::string& path, int& width, int& height, std::vector<unsigned char>& rgb)
{
    SDL_Surface* frame = LoadRgbFrame(path);
    if (frame == nullptr)
        return false;
    width = frame->w, height = frame->h;
    rgb.clear();
    for (int y = 0; y < frame->h; ++y) {
        const auto* row = static_cast<const unsigned char*>(frame->pixels) + static_cast<size_t>(y) * frame->pitch;
        rgb.insert(rgb.end(), row, row + static_cast<size_t>(frame->w) * 3);
    }
    SDL_FreeSurface(frame);
    return true;
}

// The share of pixels of which some channel differs by more than `tolerance` (pictures of one size).
double ShareOutside(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int tolerance)
{
    size_t outside = 0;
    for (size_t i = 0; i + 2 < a.size() && i + 2 < b.size(); i += 3)
        if (std::abs(a[i] - b[i]) > tolerance || std::abs(a[i + 1] - b[i + 1]) > tolerance ||
            std::abs(a[i + 2] - b[i + 2]) > tolerance)
            ++outside;
    return a.empty() ? 1.0 : static_cast<double>(outside) / static_cast<double>(a.size() / 3);
}

// On an X server without a window manager the full-screen program's window keeps 1024 x 768 while
// SDL reports the desktop's 1280 x 1024: what the server shows in the window is the whole frame
// the program draws, not an enlarged part of it. The profile screen stands still once shown; the
// window's pixels on the root window are taken twice a few frames apart (both the same: nothing
// moves) and the program is stopped; its saved last frame is the picture the server showed,
// channels within 8 and at most 0.5 % of the pixels outside.
TEST(Prevel, TheFullScreenWindowOnAnXServerWithoutAWindowManagerShowsTheWholeFrame)
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0')
        GTEST_SKIP() << "the server's picture needs an X display";
    const std::unique_ptr<QvTest::XPointer> pointer = PointerOffTheWindow();
    QvTest::TempDir home;
    const std::string log = DocumentsLog(home.Path());
    const std::string shot = home / "last.png";
    QvTest::WriteFile(home / "input.txt", "wait NewProfile m_btnCreateNew\n");
    std::vector<std::string> arguments = Arguments(shot);
    arguments.push_back("-inputScript=" + (home / "input.txt"));
    StillWindowPicture still;
    const ScreenPicture& second = still.second;
    int polls = 0;
    const auto drive = [&] {
        const std::string text = QvTest::Exists(log) ? QvTest::ReadFile(log) : "";
        if (text.find("element m_btnCreateNew of screen NewProfile is shown at") == std::string::npos || ++polls < 50)
            return false;
        return still.Take();
    };
    const QvTest::ProcessResult result =
        QvTest::RunAndStop(QvTest::InstalledProgram("AppBundleExe"), arguments, Environment(home.Path()), drive,
                           SIGTERM, 120);
    const std::string text = QvTest::Exists(log) ? QvTest::ReadFile(log) : "";
    ASSERT_TRUE(result.stopped) << text << result.errors;
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    int width = 0, height = 0;
    std::vector<unsigned char> frame;
    ASSERT_TRUE(ReadFramePixels(shot, width, height, frame)) << shot;
    ASSERT_EQ(second.width, width);
    ASSERT_EQ(second.height, height);
    EXPECT_LE(ShareOutside(second.rgb, frame, 8), 0.005) << "the server shows another picture than the frame";
}

// A picture of rows of red, green and blue scaled to another size as a linear filter does: every
// target pixel's centre taken back to the source, between its four nearest pixels.
std::vector<unsigned char> ScaledLinearly(const std::vector<unsigned char>& rgb, int width, int height, int toWidth,
                                          int toHeight)
{
    std::vector<unsigned char> out(static_cast<size_t>(toWidth) * toHeight * 3);
    const auto at = [&](int x, int y, int channel) {
        x = std::clamp(x, 0, width - 1), y = std::clamp(y, 0, height - 1);
        return static_cast<double>(rgb[(static_cast<size_t>(y) * width + x) * 3 + channel]);
    };
    for (int y = 0; y < toHeight; ++y) {
        const double sy = (y + 0.5) * height / toHeight - 0.5;
        const int y0 = static_cast<int>(std::floor(sy));
        const double fy = sy - y0;
        for (int x = 0; x < toWidth; ++x) {
            const double sx = (x + 0.5) * width / toWidth - 0.5;
            const int x0 = static_cast<int>(std::floor(sx));
            const double fx = sx - x0;
            for (int c = 0; c < 3; ++c) {
                const double top = at(x0, y0, c) * (1 - fx) + at(x0 + 1, y0, c) * fx;
                const double bottom = at(x0, y0 + 1, c) * (1 - fx) + at(x0 + 1, y0 + 1, c) * fx;
                out[(static_cast<size_t>(y) * toWidth + x) * 3 + c] =
                    static_cast<unsigned char>(std::lround(top * (1 - fy) + bottom * fy));
            }
        }
    }
    return out;
}

// A window manager gives the full-screen window the screen's size once the profile screen is
// shown: the server then shows the program's whole frame scaled to fill the window (not the
// frame at its own size in a corner), channels within 8 and at most 0.5 % of the pixels outside.
TEST(Prevel, AFullScreenWindowTheWindowManagerGaveTheScreensSizeShowsTheFrameScaledToFillIt)
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0')
        GTEST_SKIP() << "the server's picture needs an X display";
    const std::unique_ptr<QvTest::XPointer> pointer = PointerOffTheWindow();
    QvTest::TempDir home;
    const std::string log = DocumentsLog(home.Path());
    const std::string shot = home / "last.png";
    QvTest::WriteFile(home / "input.txt", "wait NewProfile m_btnCreateNew\n");
    std::vector<std::string> arguments = Arguments(shot);
    arguments.push_back("-inputScript=" + (home / "input.txt"));
    StillWindowPicture still;
    const ScreenPicture& second = still.second;
    int polls = 0, before = 0, beforeHeight = 0;
    bool resized = false;
    const auto drive = [&] {
        const std::string text = QvTest::Exists(log) ? QvTest::ReadFile(log) : "";
        if (text.find("element m_btnCreateNew of screen NewProfile is shown at") == std::string::npos || ++polls < 20)
            return false;
        if (!resized) {
            resized = GiveOwnChildsWindowTheScreen(before, beforeHeight);
            return false;
        }
        return polls >= 50 && still.Take();
    };
    const QvTest::ProcessResult result =
        QvTest::RunAndStop(QvTest::InstalledProgram("AppBundleExe"), arguments, Environment(home.Path()), drive,
                           SIGTERM, 120);
    const std::string text = QvTest::Exists(log) ? QvTest::ReadFile(log) : "";
    ASSERT_TRUE(result.stopped) << text << result.errors;
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    int width = 0, height = 0;
    std::vector<unsigned char> frame;
    ASSERT_TRUE(ReadFramePixels(shot, width, height, frame)) << shot;
    EXPECT_EQ(before, width) << "the window had the frame's size before";
    EXPECT_EQ(beforeHeight, height);
    ASSERT_EQ(second.width, 1280) << "the window has the screen's size";
    ASSERT_EQ(second.height, 1024);
    const std::vector<unsigned char> expected = ScaledLinearly(frame, width, height, second.width, second.height);
    const double outside = ShareOutside(second.rgb, expected, 8);
    // What the server showed, kept in the test's working folder (the build's) for a look.
    const std::string shown = std::filesystem::absolute("prevel_screen_sized_window.bmp").string();
    std::vector<unsigned char> pixels = second.rgb;
    if (SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), second.width, second.height, 24,
                                                                  second.width * 3, SDL_PIXELFORMAT_RGB24)) {
        SDL_SaveBMP(picture, shown.c_str());
        SDL_FreeSurface(picture);
    }
    EXPECT_LE(outside, 0.005) << "the server does not show the frame scaled to the window: " << shown;
}

// The same person as the wheel, band-box and group-key script, at the X server's pointer and
// keyboard: the wheel's notches one by one with the view settling between, a drag across the
// window, Control held around 1, a click on empty space, 1, then the stop key. Each step once the
// program has taken the one before (its traces), again when it missed one (its frames read the
// buttons and keys once each).
TEST(Prevel, TheWheelABandBoxAndTheGroupKeysAtTheXServerTakeTheFleetAndStopIt)
{
    const std::unique_ptr<QvTest::XPointer> connected = PointerOffTheWindow();
    if (connected == nullptr)
        GTEST_SKIP() << "moving the pointer needs an X display";
    ASSERT_TRUE(connected->Ready()) << connected->Why();
    QvTest::XPointer& pointer = *connected;
    QvTest::TempDir home;
    const std::string log = DocumentsLog(home.Path());
    constexpr int width = 640, height = 480;
    enum Step { Start, Wheel, Box, Boxed, Group, Clear, Cleared, Recall, Recalled, Stop, Done };
    Step step = Start;
    int originX = 0, originY = 0;
    int notches = 0, wanted = 5;
    int polls = 0, holdPolls = 5;
    constexpr int kSettle = 40;  // polls of 20 ms for the view to settle after a notch
    constexpr int kPatience = 50;
    // Where the log stood at each step's action, and what the band box took.
    size_t logSize = 0, boxedFrom = 0, clearedFrom = 0, recalledFrom = 0, stoppedFrom = 0;
    std::vector<std::string> boxed;
    const auto corner = [&] { pointer.MoveTo(originX + 4, originY + 4); };
    // What a hand does, one act every `holdPolls` polls (a press held over a few of the program's
    // frames); each list played to its end before the step after it.
    using Acts = std::vector<std::function<void()>>;
    const Acts box = {corner, [&] { pointer.Press(1); }, [&] { pointer.MoveTo(originX + 5, originY + 4); },
                      [&] { pointer.MoveTo(originX + width - 4, originY + height - 4); },
                      [&] {
                          boxedFrom = logSize;
                          pointer.Release(1);
                      }};
    const Acts group = {[&] { pointer.PressKey("Control_L"); }, [&] { pointer.PressKey("1"); },
                        [&] { pointer.ReleaseKey("1"); }, [&] { pointer.ReleaseKey("Control_L"); }};
    const Acts clear = {corner,
                        [&] {
                            clearedFrom = logSize;
                            pointer.Press(1);
                        },
                        [&] { pointer.Release(1); }};
    const Acts recall = {[&] { pointer.PressKey("1"); }, [&] { pointer.ReleaseKey("1"); }};
    const Acts stop = {[&] { pointer.PressKey("s"); }, [&] { pointer.ReleaseKey("s"); }};
    size_t act = 0;
    const auto play = [&](const Acts& acts, Step next) {
        if (act > 0 && ++polls < holdPolls)
            return;
        polls = 0;
        acts[act++]();
        if (act == acts.size()) {
            act = 0;
            step = next;
        }
    };
    // A step the program did not answer within its patience is made again from `from`, held longer.
    const auto again = [&](Step from) {
        if (++polls <= kPatience)
            return;
        holdPolls *= 2;
        polls = 0;
        step = from;
    };
    const auto drive = [&] {
        const std::string text = QvTest::Exists(log) ? QvTest::ReadFile(log) : "";
        logSize = text.size();
        switch (step) {
        case Start:
            if (text.find("Game Renderer: level running") == std::string::npos || !OwnChildsWindowOrigin(originX, originY))
                return false;
            pointer.MoveTo(originX + width / 2, originY + height / 2);
            step = Wheel;
            break;
        case Wheel:
            if (++polls < kSettle)
                return false;
            polls = 0;
            if (notches < wanted) {
                // Button 5: the wheel turned towards the person, a notch.
                pointer.Press(5);
                pointer.Release(5);
                ++notches;
            } else {
                step = Box;
            }
            break;
        case Box: play(box, Boxed); break;
        case Boxed:
            boxed = SelectedFrom(text, boxedFrom);
            if (boxed.size() >= 2) {
                step = Group;
            } else if (++polls > kPatience) {
                // Missed, or the view still too near to hold the fleet: a notch more, the box again;
                // three notches more than enough and still no fleet, the wheel does not zoom.
                if (++wanted > 8)
                    return true;
                holdPolls *= 2;
                polls = 0;
                step = Wheel;
            }
            break;
        case Group: play(group, Clear); break;
        case Clear: play(clear, Cleared); break;
        case Cleared:
            if (text.find("AppObj: selected: nothing", clearedFrom) == std::string::npos) {
                again(Clear);
                return false;
            }
            recalledFrom = text.size();
            step = Recall;
            break;
        case Recall: play(recall, Recalled); break;
        case Recalled:
            // Missed, or the group never made (Control+1 fell between two frames): the box and the
            // group again.
            if (SelectedFrom(text, recalledFrom).empty()) {
                again(Box);
                return false;
            }
            stoppedFrom = text.size();
            step = Stop;
            break;
        case Stop: play(stop, Done); break;
        case Done:
            if (text.find(" of player 0 sent for tick ", stoppedFrom) != std::string::npos)
                return text.find(" run at tick ", stoppedFrom) != std::string::npos;
            again(Stop);
            break;
        }
        return false;
    };
    const QvTest::ProcessResult result = QvTest::RunAndStop(QvTest::InstalledProgram("AppBundleExe"),
                                                            LevelInterfaceArguments(home), Environment(home.Path()),
                                                            drive, SIGTERM, 150);
    const std::string text = QvTest::Exists(log) ? QvTest::ReadFile(log) : "";
    ASSERT_TRUE(result.stopped) << "stopped at step " << step << " after " << notches << " notches\n" << text
                                << result.errors;
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    ExpectTheFleetBoxedRecalledAndStopped(text, boxed, recalledFrom, stoppedFrom);
}

// The exit chord at the X server, as a person's keyboard sends it: the left logo key held, Q
// pressed and let go, the logo key let go, with the pointer over the window (so that the window
// has the keys). The program asks whether to quit; Q without the logo key asks nothing. A chord
// the program did not take (it fell between two frames) is played again, held longer.
TEST(Prevel, TheLogoKeyWithQAtTheXServerAsksWhetherToQuit)
{
    const std::unique_ptr<QvTest::XPointer> connected = PointerOffTheWindow();
    if (connected == nullptr)
        GTEST_SKIP() << "pressing keys needs an X display";
    ASSERT_TRUE(connected->Ready()) << connected->Why();
    QvTest::XPointer& pointer = *connected;
    QvTest::TempDir home;
    const std::string log = DocumentsLog(home.Path());
    const char* const asked = "MainScreen: the exit question is asked";
    enum Step { Start, Alone, AloneSeen, Chord, Asked };
    Step step = Start;
    int polls = 0, holdPolls = 5, tries = 0;
    constexpr int kPatience = 50;  // polls of 20 ms for the program to answer
    size_t chordFrom = 0;
    using Acts = std::vector<std::function<void()>>;
    const Acts alone = {[&] { pointer.PressKey("q"); }, [&] { pointer.ReleaseKey("q"); }};
    const Acts chord = {[&] { pointer.PressKey("Super_L"); }, [&] { pointer.PressKey("q"); },
                        [&] { pointer.ReleaseKey("q"); }, [&] { pointer.ReleaseKey("Super_L"); }};
    size_t act = 0;
    const auto play = [&](const Acts& acts, Step next) {
        if (act > 0 && ++polls < holdPolls)
            return;
        polls = 0;
        acts[act++]();
        if (act == acts.size()) {
            act = 0;
            step = next;
        }
    };
    const auto drive = [&] {
        const std::string text = QvTest::Exists(log) ? QvTest::ReadFile(log) : "";
        int x = 0, y = 0;
        switch (step) {
        case Start:
            if (text.find("Game Renderer: level running") == std::string::npos || !OwnChildsWindowOrigin(x, y))
                return false;
            pointer.MoveTo(x + 320, y + 240);
            step = Alone;
            break;
        case Alone: play(alone, AloneSeen); break;
        case AloneSeen:
            // Q's own press, seen by the input, has asked nothing.
            if (text.find("Input: key 81 up") == std::string::npos) {
                if (++polls > kPatience) {
                    polls = 0;
                    holdPolls *= 2;
                    step = Alone;
                }
                return false;
            }
            if (text.find(asked) != std::string::npos)
                return true;
            polls = 0;
            chordFrom = text.size();
            step = Chord;
            break;
        case Chord: play(chord, Asked); break;
        case Asked:
            if (text.find(asked, chordFrom) != std::string::npos)
                return true;
            if (++polls > kPatience) {
                if (++tries > 3)
                    return true;
                polls = 0;
                holdPolls *= 2;
                step = Chord;
            }
            break;
        }
        return false;
    };
    std::vector<std::string> arguments = LevelInterfaceArguments(home);
    arguments.push_back("-traceKeys");
    const QvTest::ProcessResult result = QvTest::RunAndStop(QvTest::InstalledProgram("AppBundleExe"), arguments,
                                                            Environment(home.Path()), drive, SIGTERM, 120);
    const std::string text = QvTest::Exists(log) ? QvTest::ReadFile(log) : "";
    ASSERT_TRUE(result.stopped) << "stopped at step " << step << "\n" << text << result.errors;
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    const size_t alonePressed = text.find("Input: key 81 up");
    ASSERT_NE(alonePressed, std::string::npos) << text;
    EXPECT_GT(text.find(asked), chordFrom) << "asked before the chord\n" << text;
    const size_t logoDown = text.find("Input: key 91 down", chordFrom);
    ASSERT_NE(logoDown, std::string::npos) << text;
    const size_t found = text.find(asked, logoDown);
    ASSERT_NE(found, std::string::npos) << text;
    EXPECT_NE(text.find("Input: key 81 down", logoDown), std::string::npos) << text;
}

// The X server shut down under the running program (a desktop session ending, a remote display
// dropped): the program ends by itself, naming the display.
TEST(Prevel, LosingTheXDisplayEndsTheProgramNamingIt)
{
    QvTest::ExpectTheProgramEndsOnLosingTheDisplay([](const std::string& home) {
        return QvTest::LossStart{Arguments(home + "/last.png"), Environment(home), DocumentsLog(home)};
    });
}

}  // namespace

// "-startingLevel=M01 -campaign=demo" plays the demo campaign: mission 1 is set up by the
// campaign's pre-load (its level found in the mission's folder, its script the level's name in
// lower case), its timer wins it, its after-level function ends it, and the front end that comes
// up with the won mission resumes the campaign at mission 2, which is played and won in turn. The
// fleet that survived mission 1 is written when it is won and arrives in mission 2, whose level has
// no ships of the player's own.
// A saved frame against the reference picture `name` of this suite's references: each channel
// within 8, at most 0.5 % of the pixels outside. With QV_UPDATE_REFERENCES=1 the frame becomes the
// reference (look at it before keeping it). Empty when they match, else what differs; the frame is
// then kept in the working folder (the build's) under the reference's name for a look.
std::string CompareFrameWithReference(const std::string& shot, const std::string& name)
{
    namespace fs = std::filesystem;
    const std::string reference = std::string(QV_SOURCE_DIR) + "/tests/legacy/Source/Engine/App/references/" + name;
    const char* update = std::getenv("QV_UPDATE_REFERENCES");
    if (update != nullptr && std::string(update) == "1") {
        std::error_code failed;
        fs::create_directories(fs::path(reference).parent_path(), failed);
        fs::copy_file(shot, reference, fs::copy_options::overwrite_existing, failed);
        return failed ? "could not write the reference " + reference + ": " + failed.message() : "";
    }
    int width = 0, height = 0, referenceWidth = 0, referenceHeight = 0;
    std::vector<unsigned char> frame, expected;
    if (!ReadFramePixels(shot, width, height, frame))
        return "no frame saved at " + shot;
    if (!ReadFramePixels(reference, referenceWidth, referenceHeight, expected))
        return "no reference image " + reference + " (QV_UPDATE_REFERENCES=1 writes it)";
    const std::string kept = fs::absolute(name).string();
    std::error_code ignored;
    fs::copy_file(shot, kept, fs::copy_options::overwrite_existing, ignored);
    if (width != referenceWidth || height != referenceHeight)
        return "the frame is " + std::to_string(width) + " x " + std::to_string(height) + ", the reference " +
               std::to_string(referenceWidth) + " x " + std::to_string(referenceHeight) + " (" + kept + ")";
    const double outside = ShareOutside(frame, expected, 8);
    if (outside > 0.005)
        return std::to_string(outside * 100.0) + " % of the pixels differ by more than 8 from " + reference + " (" +
               kept + ")";
    // The same within the middle eighth of the frame each way, where the view looks: what stands
    // there is small beside the whole frame.
    const auto middle = [&](const std::vector<unsigned char>& rgb) {
        std::vector<unsigned char> part;
        for (int y = height * 7 / 16; y < height * 9 / 16; ++y)
            part.insert(part.end(), rgb.begin() + (static_cast<size_t>(y) * width + width * 7 / 16) * 3,
                        rgb.begin() + (static_cast<size_t>(y) * width + width * 9 / 16) * 3);
        return part;
    };
    const double outsideMiddle = ShareOutside(middle(frame), middle(expected), 8);
    if (outsideMiddle > 0.005)
        return std::to_string(outsideMiddle * 100.0) + " % of the middle's pixels differ by more than 8 from " +
               reference + " (" + kept + ")";
    return "";
}

TEST(Prevel, TheDemoCampaignPlaysMissionAfterMission)
{
    QvTest::TempDir home;
    const std::string log = DocumentsLog(home.Path());
    std::vector<std::string> arguments = Arguments(home / "last.png");
    arguments.insert(arguments.end(), {"-windowed", "-w=640", "-h=480", "-startingLevel=M01", "-campaign=demo"});
    const QvTest::ProcessResult result = QvTest::RunAndStop(
        QvTest::InstalledProgram("AppBundleExe"), arguments, Environment(home.Path()),
        [&] { return QvTest::Exists(log) && QvTest::ReadFile(log).find("DemoCampaign: mission 2 won") != std::string::npos; },
        SIGTERM, 180);
    ASSERT_TRUE(result.stopped) << result.errors << (QvTest::Exists(log) ? QvTest::ReadFile(log) : "");
    const std::string text = QvTest::ReadFile(log);
    size_t at = 0;
    for (const char* line :
         {"AppObj: resuming the campaign 'demo' at its mission 'M01' from the command line",
          "LoadingScreen: shown for Data:\\LevelData\\Campaign\\demo\\M01\\M01.level",
          "Game script: 'Data:\\LevelData\\Campaign\\demo\\M01\\m01.lua'", "DemoCampaign: mission 1 started",
          "AppObj: level Data:\\LevelData\\Campaign\\demo\\M01\\M01.level loaded: 2 players", "DemoCampaign: mission 1 won",
          "PersistantData: mission 2's fleet written to campaign:persist2.lua: 2 squadrons: Flagship (BASTION), Escort (LANCER)",
          "LoadingScreen: shown for Data:\\LevelData\\Campaign\\demo\\M02\\M02.level",
          "Game script: 'Data:\\LevelData\\Campaign\\demo\\M02\\m02.lua'",
          // The flagship, the anchor, comes out of hyperspace at the start point; its escort joins it.
          "PersistantData: Flagship (BASTION) comes in by hyperspace at (-3000, 0, 0) for player 0",
          "PersistantData: player 0's fleet read from campaign:persist2.lua: 2 squadrons: Flagship (BASTION), Escort (LANCER)",
          "DemoCampaign: mission 2 started",
          "AppObj: level Data:\\LevelData\\Campaign\\demo\\M02\\M02.level loaded: 2 players",
          "DemoCampaign: mission 2 won"}) {
        const size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << "\"" << line << "\" missing or out of order in:\n" << text;
        at = found;
    }
    EXPECT_EQ(text.find("FATAL"), std::string::npos) << text;
    // Mission 2 as the arrived fleet stands at its start point.
    EXPECT_EQ(CompareFrameWithReference(home / "last.png", "campaign_fleet_arrival.png"), "");
}
