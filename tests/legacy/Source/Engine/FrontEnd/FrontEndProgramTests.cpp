// The installed legacy program's front end: the scripted front end of "-Init=" (no menus: the
// script chooses and starts the game through its natives, or ends the run), and the player
// profile a start leaves in local.ini, which the next start opens and applies; the main menu's
// options changed and kept in the profile: a volume, another screen size with the restart it asks
// for, a key rebound; the in-game options' right-click switch acting at once; the in-game menu of
// the demo's skirmish opened with Escape, closed by its "Resume" button, its panel against a
// reference picture.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/Support/TestSupport.h"
#include "tests/Support/XPointer.h"
#include "tests/legacy/Source/Engine/App/LegacyProgramKit.h"

namespace {

using namespace LegacyProgramKit;

// The option "Init" names its script below the program's working folder's parent ("..\" goes
// before it): enough steps up make the test's own absolute path reachable.
std::string InitOption(const std::string& script)
{
    std::string up;
    for (int i = 0; i < 40; ++i)
        up += "../";
    return "-Init=" + up + script.substr(1);
}

void ExpectInOrder(const std::string& text, const std::vector<std::string>& lines)
{
    size_t at = 0;
    for (const std::string& line : lines) {
        const size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << "\"" << line << "\" missing or out of order in:\n" << text;
        at = found + line.size();
    }
}

std::string ReadLog(const std::string& log) { return QvTest::Exists(log) ? QvTest::ReadFile(log) : ""; }

// Scripts that start no game: the run ends by itself (exit 0) after the script said so or after
// it failed, with the failure named in the log; no level is loaded.
TEST(PrevelFrontEnd, AnInitScriptThatStartsNoGameEndsTheRunByItself)
{
    struct Case {
        const char* name;
        const char* script;  // null: the script file does not exist
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"SCRIPT_Before answers false",
         "function SCRIPT_Before()\n    _ALERT(\"InitScript: before\")\n    return 0\nend\n",
         {"FrontEnd: up (code 0)", "GAME -- Beginning FE", "InitScript: before", "AppObj: main loop ended",
          "GAME -- Ending FE"}},
        {"a script that does not load", "function SCRIPT_Before(\n    return 1\nend\n",
         {"GAME -- Beginning FE", "FE -- (script error) ", "does not run",
          "FE -- (script error) failed to initialize", "AppObj: main loop ended"}},
        {"a script file that is missing", nullptr,
         {"GAME -- Beginning FE", "FE -- (script error) ", "does not open",
          "FE -- (script error) failed to initialize", "AppObj: main loop ended"}},
        {"a script without SCRIPT_Before", "x = 1\n",
         {"GAME -- Beginning FE", "FE -- (script error) 'SCRIPT_Before' failure", "AppObj: main loop ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QvTest::TempDir home;
        const std::string script = home / "init.lua";
        if (c.script != nullptr)
            QvTest::WriteFile(script, c.script);
        const std::string log = DocumentsLog(home.Path());
        std::vector<std::string> arguments = Arguments(home / "last.png");
        arguments.push_back(InitOption(script));
        const QvTest::ProcessResult result =
            QvTest::Run(QvTest::InstalledProgram("AppBundleExe"), arguments, Environment(home.Path()), 120);
        const std::string text = ReadLog(log);
        EXPECT_EQ(result.exitCode, 0) << result.errors << text;
        ExpectInOrder(text, c.lines);
        for (const char* never : {"LoadingScreen: shown", "Game Renderer: level running", "InitScript: connects"})
            EXPECT_EQ(text.find(never), std::string::npos) << "\"" << never << "\" in:\n" << text;
    }
}

// A script that sets up a skirmish: the rules by name, the level from their Levels folder, the
// local human player; the colour and readiness calls take their arguments and change nothing.
// SCRIPT_Connect and SCRIPT_GameStart run, then the game starts and its level runs.
TEST(PrevelFrontEnd, AnInitScriptStartsASkirmishThroughConnectAndGameStart)
{
    QvTest::TempDir home;
    const std::string script = home / "skirmish.lua";
    QvTest::WriteFile(script,
                      "function SCRIPT_Before()\n"
                      "    SetGameType(\"Deathmatch\")\n"
                      "    _ALERT(\"InitScript: \" .. GetMPScenarioCount() .. \" levels, \" .. GetMPScenarioName(0))\n"
                      "    SetSkirmishLevel(\"2P_Duel\")\n"
                      "    SetPlayerToHuman(0)\n"
                      "    local before = GetPlayerCount() .. \"/\" .. GetPlayerLocalIndex()\n"
                      "    SetPlayerColour(0, 3)\n"
                      "    SetPlayerReady(0)\n"
                      "    SetPlayerColour(7, -1)\n"
                      "    SetPlayerReady(9)\n"
                      "    _ALERT(\"InitScript: players \" .. before .. \" then \" .. GetPlayerCount() .. \"/\" .. GetPlayerLocalIndex())\n"
                      "    _ALERT(\"InitScript: races \" .. Race_Aldessan .. Race_Morth .. \" slots \" .. PT_HUMAN .. PT_AI .. PT_MISSING .. PT_CLOSED)\n"
                      "    return 1\n"
                      "end\n"
                      "function SCRIPT_Connect()\n"
                      "    _ALERT(\"InitScript: connects\")\n"
                      "end\n"
                      "function SCRIPT_GameStart()\n"
                      "    _ALERT(\"InitScript: starts\")\n"
                      "end\n"
                      "function SCRIPT_After()\n"
                      "    return 0\n"
                      "end\n");
    const std::string log = DocumentsLog(home.Path());
    std::vector<std::string> arguments = Arguments(home / "last.png");
    arguments.push_back(InitOption(script));
    const QvTest::ProcessResult result = QvTest::RunAndStop(
        QvTest::InstalledProgram("AppBundleExe"), arguments, Environment(home.Path()),
        [&] { return ReadLog(log).find("Game Renderer: level running") != std::string::npos; }, SIGTERM, 120);
    const std::string text = ReadLog(log);
    ASSERT_TRUE(result.stopped) << result.errors << text;
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    ExpectInOrder(text, {"GAME -- Beginning FE", "Creating new profile name:ScriptedFE",
                         "GAME -- Using player profile ScriptedFE", "InitScript: 2 levels, 2p_duel",
                         "FE -- the skirmish plays data:LevelData\\Multiplayer\\Deathmatch\\2P_Duel.level",
                         "InitScript: players 2/0 then 2/0", "InitScript: races 12 slots 0123", "InitScript: connects",
                         "InitScript: starts", "LoadingScreen: shown",
                         "AppObj: level data:LevelData\\Multiplayer\\Deathmatch\\2P_Duel.level loaded: 2 players",
                         "Game Renderer: level running", "AppObj: the game ended", "GAME -- Ending FE"});
    EXPECT_EQ(text.find("FE -- (script error)"), std::string::npos) << text;
}

// The first start (a scripted run) makes the profile "ScriptedFE" and leaves its folder in
// local.ini; a second start without a script opens that profile, applies it and creates none, and
// its front end comes up without asking for a profile.
TEST(PrevelFrontEnd, ASecondStartReopensTheProfileNamedInLocalIniAndAppliesIt)
{
    QvTest::TempDir home;
    const std::string script = home / "none.lua";
    QvTest::WriteFile(script, "function SCRIPT_Before()\n    return 0\nend\n");
    const std::string log = DocumentsLog(home.Path());
    std::vector<std::string> first = Arguments(home / "first.png");
    first.push_back(InitOption(script));
    const QvTest::ProcessResult made =
        QvTest::Run(QvTest::InstalledProgram("AppBundleExe"), first, Environment(home.Path()), 120);
    ASSERT_EQ(made.exitCode, 0) << made.errors << ReadLog(log);
    ASSERT_NE(ReadLog(log).find("Creating new profile name:ScriptedFE"), std::string::npos) << ReadLog(log);
    const std::string ini = home / "Quorvane/2P/local.ini";
    ASSERT_TRUE(QvTest::Exists(ini));
    EXPECT_NE(QvTest::ReadFile(ini).find("Profile1"), std::string::npos) << QvTest::ReadFile(ini);

    // The profile's stored options ask for no shadows and light detail 1, which the defaults do not.
    QvTest::WriteFile(home / "Quorvane/2P/Profiles/Profile1/playercfg.lua",
                      "version = 1\n"
                      "Options = {\n"
                      "  AudioOptions = { sfxVolume = 1, speechVolume = 1, musicVolume = 1, uiVolume = 1, sfxChannels = 16,\n"
                      "    soundQuality = 2, enableBattleChatter = 1, enableSelectionSpeech = 1, voiceFrequency = 1 },\n"
                      "  VideoOptions = { screenResolutionW = 1024, screenResolutionH = 768, textureQuality = 2,\n"
                      "    anisotropicFiltering = 0, minLOD = 0, maxLOD = 3, enableVsync = 0 },\n"
                      "  GameplayOptions = { enableDSCL = 1, enablePan = 1, enableMilitary = 1, enableRightClickMenu = 1,\n"
                      "    orderFeedbackDelay = 0.5, mouseSensitivity = 1 },\n"
                      "  ControlsOptions = {},\n"
                      "  FXOptions = { shadows = 0, distanceFog = 1, damageFX = 1, weaponFX = 1, hyperspaceQuality = 1,\n"
                      "    lightLOD = 1, greebles = 1, autoLOD = 1 },\n"
                      "}\n");
    // The second start's log only: the first one's lines must not read as the second's.
    std::filesystem::remove(log);
    const QvTest::ProcessResult second = QvTest::RunAndStop(
        QvTest::InstalledProgram("AppBundleExe"), Arguments(home / "second.png"), Environment(home.Path()),
        [&] { return ReadLog(log).find("AppObj: main loop running") != std::string::npos; }, SIGTERM, 120);
    const std::string text = ReadLog(log);
    ASSERT_TRUE(second.stopped) << second.errors << text;
    EXPECT_EQ(second.exitCode, 0) << second.errors;
    ExpectInOrder(text, {"AppObj: current profile '", "Profile1", "GAME -- Using player profile ScriptedFE",
                         "FrontEnd: up (code 0)", "AppObj: main loop running"});
    // Its stored options are the ones the start-up applies.
    ExpectInOrder(text, {"GAME -- Using player profile ScriptedFE", "Game options: shadows 0 asked", "light detail 1",
                         "AppObj: main loop running"});
    for (const char* never : {"Creating new profile", "GAME -- Beginning FE"})
        EXPECT_EQ(text.find(never), std::string::npos) << "\"" << never << "\" in:\n" << text;
}

// The demo's first run (tools/demo.sh without arguments): a fresh documents folder, so the front
// end shows the background and the main menu with the new-profile box over it (no cancel); the
// committed script types the name "Ada" over the proposed one and accepts it, which makes Profile1
// current, opens the game setup from "Player vs CPU", chooses the four-player skirmish in its level
// list, closes the last slot and starts, which names the rules, level and seed in the log; the
// The amplitude of `hertz` on the left side of SDL's disk driver output (16-bit stereo at 44,100 Hz)
// in the second from frame `from` (Goertzel, normalised so that a sine of amplitude A gives A).
double LeftAmplitude(const std::string& bytes, size_t from, double hertz)
{
    const double w = 2.0 * 3.14159265358979323846 * hertz / 44100.0;
    const double c = 2.0 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (size_t i = from; i < from + 44100; ++i) {
        int16_t v = 0;
        std::memcpy(&v, bytes.data() + 4 * i, 2);
        const double s0 = v + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return 2.0 * std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - c * s1 * s2)) / 44100.0;
}

// level then runs and the front end's screens are gone for the game. The front end's music (the
// data's 330 Hz track of amplitude 12,000) is heard through SDL's disk driver: some second of what
// the program wrote holds it at the music volume (0.75 until the new profile's options give it 1)
// times the front-end factor 1, and nothing at 600 Hz. In the game the front end's music is gone
// (it fades out over a second as the game starts) and the level's own 495 Hz track plays: the
// last second written, five seconds after the level runs, holds that and not the 330 Hz. The
// script's move order is answered by the fleet's 880 Hz line (its chatter), some second after the
// level runs.
TEST(PrevelFrontEnd, TheDemosFrontEndScriptRunsToARunningSkirmish)
{
    QvTest::TempDir home;
    const std::string log = DocumentsLog(home.Path());
    const std::string audio = home / "audio.raw";
    // As the demo runs it: the start's movies are seen and skipped by the script's keys.
    std::vector<std::string> arguments = Arguments(home / "last.png");
    arguments.erase(std::remove(arguments.begin(), arguments.end(), "-noMovies"), arguments.end());
    arguments.push_back("-inputScript=" + std::string(QV_SOURCE_DIR) + "/tools/demo_frontend_prevel.input");
    std::map<std::string, std::string> env = Environment(home.Path());
    env["SDL_AUDIODRIVER"] = "disk";
    env["SDL_DISKAUDIOFILE"] = audio;
    // The run goes on until five more seconds of sound are written once the level runs.
    const auto written = [&] { return QvTest::Exists(audio) ? std::filesystem::file_size(audio) : uintmax_t{0}; };
    uintmax_t runningAt = 0;
    bool running = false;
    const QvTest::ProcessResult result = QvTest::RunAndStop(
        QvTest::InstalledProgram("AppBundleExe"), arguments, env,
        [&] {
            if (!running && ReadLog(log).find("Game Renderer: level running") != std::string::npos) {
                running = true;
                runningAt = written();
            }
            return running && written() >= runningAt + 5 * 44100 * 4;
        },
        SIGTERM, 180);
    const std::string text = ReadLog(log);
    ASSERT_TRUE(result.stopped) << result.errors << text;
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    {
        const std::string bytes = QvTest::Exists(audio) ? QvTest::ReadFile(audio) : "";
        const size_t frames = bytes.size() / 4;
        ASSERT_GE(frames, runningAt / 4 + 5 * 44100);
        // The last whole second written, in the game.
        const size_t last = frames - 44100;
        EXPECT_LT(LeftAmplitude(bytes, last, 330.0), 100.0) << "the front end's music plays on in the game";
        EXPECT_GT(LeftAmplitude(bytes, last, 495.0), 12000 * 0.1) << "the level's music is not heard";
        double speech = 0;
        for (size_t from = runningAt / 4; from + 44100 <= frames; from += 11025)
            speech = std::max(speech, LeftAmplitude(bytes, from, 880.0));
        EXPECT_GT(speech, 12000 * 0.4) << "the move order is not answered";
        double music = 0, other = 0;
        for (size_t from = 0; from + 44100 <= runningAt / 4; from += 22050) {
            const double heard = LeftAmplitude(bytes, from, 330.0);
            if (heard > music) {
                music = heard;
                other = LeftAmplitude(bytes, from, 600.0);
            }
        }
        EXPECT_GT(music, 12000 * 0.75 * 0.4) << frames << " frames written";
        EXPECT_LT(music, 12000 * 1.05);
        EXPECT_LT(other, 100.0);
    }
    ExpectInOrder(text, {"FrontEnd: up (code 0)", "Animatic: playing data:animatics/logo.lua",
                         "AppObj: main loop running", "screen MovieScreen is active", "key 27 x1",
                         "Animatic: playing data:animatics/CorvaskIntro.lua",
                         "element leftFrame of screen MovieScreen is shown", "key 32 x1",
                         "Animatic: data:animatics/CorvaskIntro.lua over",
                         "InputScript: line 15: screen NewProfile is active", "click NewProfile m_txtProfileName",
                         "type \"Ada\"", "click NewProfile m_btnCreateNew", "Creating new profile name:Ada folder:{kDocumentsFolderType}\\Profiles\\Profile1\\",
                         "GAME -- Using player profile Ada", "screen NewMainMenu is active",
                         "click NewMainMenu btnPlayerVsCPU", "screen GameSetup is active",
                         "click GameSetup ddLstChooseMap/=(4) Four-way skirmish",
                         "click GameSetup playerSlot3/ddLstDifficulty/=Closed", "click GameSetup txtBtnSTARTGAME",
                         "GameSetup: a skirmish of the rules 'Deathmatch' on the level '4p_skirmish' for 4 players, seed ",
                         "LoadingScreen: shown",
                         "AppObj: level data:LevelData\\Multiplayer\\Deathmatch\\4P_Skirmish.level loaded: 4 players",
                         "Game Renderer: level running"});
    // llvmpipe meets every check: no driver message is shown; no screen the flow names is missing;
    // every text the menus and the game ask by number is in the shipped tables.
    for (const char* never : {"FrontEnd: driver message", "does not exist", "FE -- ", "LOCALIZER -- "})
        EXPECT_EQ(text.find(never), std::string::npos) << "\"" << never << "\" in:\n" << text;
    EXPECT_EQ(QvTest::ReadFile(home / "Quorvane/2P/Profiles/Profile1/name.dat"),
              std::string("\xFF\xFE\x41\x00\x64\x00\x61\x00", 8));
}

// The region `area` of a saved frame against the reference PNG `reference`: each channel within 8,
// at most 0.5 % of the region's pixels beyond that. With QV_UPDATE_REFERENCES=1 the reference is
// written from the frame instead (look at it before committing it); a region that fails is kept
// where QV_FAILED_FRAMES names. Empty when it matches, else what differs.
std::string CompareRegionWithReference(SDL_Surface* frame, const SDL_Rect& area, const std::string& reference)
{
    SDL_Surface* region = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 24, SDL_PIXELFORMAT_RGB24);
    if (region == nullptr)
        return "no surface for the region";
    SDL_Rect from = area;
    SDL_BlitSurface(frame, &from, region, nullptr);
    std::string outcome;
    const char* update = std::getenv("QV_UPDATE_REFERENCES");
    if (update != nullptr && std::strcmp(update, "1") == 0) {
        if (IMG_SavePNG(region, reference.c_str()) != 0)
            outcome = "could not write the reference " + reference;
        SDL_FreeSurface(region);
        return outcome;
    }
    SDL_Surface* loaded = IMG_Load(reference.c_str());
    SDL_Surface* expected = loaded != nullptr ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0) : nullptr;
    SDL_FreeSurface(loaded);
    if (expected == nullptr) {
        outcome = "no reference image " + reference + " (QV_UPDATE_REFERENCES=1 writes it)";
    } else if (expected->w != region->w || expected->h != region->h) {
        outcome = "the reference is " + std::to_string(expected->w) + " x " + std::to_string(expected->h) +
                  ", the region " + std::to_string(region->w) + " x " + std::to_string(region->h);
    } else {
        int off = 0, worst = 0;
        for (int y = 0; y < region->h; ++y) {
            const auto* got = static_cast<const unsigned char*>(region->pixels) + static_cast<size_t>(y) * region->pitch;
            const auto* want = static_cast<const unsigned char*>(expected->pixels) + static_cast<size_t>(y) * expected->pitch;
            for (int x = 0; x < 3 * region->w; x += 3) {
                int pixelWorst = 0;
                for (int c = 0; c < 3; ++c)
                    pixelWorst = std::max(pixelWorst, std::abs(int(got[x + c]) - int(want[x + c])));
                worst = std::max(worst, pixelWorst);
                off += pixelWorst > 8 ? 1 : 0;
            }
        }
        // The margin in the test's output: a region that passes by a few pixels shows there first.
        std::printf("the region against %s: %d of %d pixels beyond 8, the worst by %d\n",
                    std::filesystem::path(reference).filename().c_str(), off, region->w * region->h, worst);
        if (off * 200 > region->w * region->h) {
            outcome = std::to_string(off) + " of " + std::to_string(region->w * region->h) +
                      " pixels differ by more than 8, the worst by " + std::to_string(worst) + " (" + reference + ")";
            if (const char* folder = std::getenv("QV_FAILED_FRAMES"); folder != nullptr && *folder != '\0') {
                const std::string kept = std::string(folder) + "/" + std::filesystem::path(reference).filename().string();
                if (IMG_SavePNG(region, kept.c_str()) == 0)
                    outcome += "; the region is kept as " + kept;
            }
        }
    }
    SDL_FreeSurface(expected);
    SDL_FreeSurface(region);
    return outcome;
}

// The demo's skirmish set up through the menus (its driver message's accept is skipped where no
// message shows), then Escape: the in-game menu shows the skirmish's button frame and pauses the
// game, whose universe stands at one frame from the menu's opening to its closing by the menu key
// again, sixty frames later. Opened again, its "Resume" button closes it and the universe runs on:
// the menu opened once more shows a later frame. The last frame's menu panel is the reference's.
TEST(PrevelFrontEnd, EscapeInTheDemosSkirmishShowsItsMenuFrameAndPausesTheGame)
{
    QvTest::TempDir home;
    const std::string log = DocumentsLog(home.Path());
    std::string steps = QvTest::ReadFile(std::string(QV_SOURCE_DIR) + "/tools/demo_frontend_prevel.input");
    const std::string start = "click GameSetup txtBtnSTARTGAME\nframes 30\n";
    const size_t started = steps.find(start);
    ASSERT_NE(started, std::string::npos) << "the demo starts its skirmish";
    // Opened and closed by the key sixty frames later; opened and closed by "Resume"; opened for
    // the last frame with the pointer away from the panel.
    steps = steps.substr(0, started + start.size()) +
            "key ESCAPE\nwait InGameMenu\nframes 60\nkey ESCAPE\nframes 5\n"
            "key ESCAPE\nwait InGameMenu m_btnResume\nframes 5\nclick InGameMenu m_btnResume\nframes 60\n"
            "point 150 300\nframes 5\nkey ESCAPE\nwait InGameMenu\nframes 10\n";
    QvTest::WriteFile(home / "input.txt", steps);
    std::vector<std::string> arguments = Arguments(home / "last.png");
    arguments.push_back("-inputScript=" + (home / "input.txt"));
    const QvTest::ProcessResult result = QvTest::RunAndStop(
        QvTest::InstalledProgram("AppBundleExe"), arguments, Environment(home.Path()),
        [&] { return ReadLog(log).find("InputScript: done") != std::string::npos; }, SIGTERM, 180);
    const std::string text = ReadLog(log);
    ASSERT_TRUE(result.stopped) << result.errors << text;
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    const std::string shown = "MainScreen: the in-game menu is shown at universe frame ";
    const std::string closed = "MainScreen: the in-game menu is closed at universe frame ";
    ExpectInOrder(text, {"click GameSetup txtBtnSTARTGAME", "Game Renderer: level running",
                         "GameMenu: frmButtons_PlayerVsCpu shows", shown, "screen InGameMenu is active", closed, shown,
                         "click InGameMenu m_btnResume", closed, shown, "InputScript: done, "});
    EXPECT_EQ(text.find("no element m_btnResume"), std::string::npos) << text;
    // The frame numbers the menu's lines give, in the order they came.
    std::vector<std::pair<bool, long>> lines;  // {shown, universe frame}
    for (size_t at = text.find("MainScreen: the in-game menu is "); at != std::string::npos;
         at = text.find("MainScreen: the in-game menu is ", at + 1)) {
        const bool isShown = text.compare(at, shown.size(), shown) == 0;
        const size_t number = at + (isShown ? shown.size() : closed.size());
        lines.emplace_back(isShown, std::strtol(text.c_str() + number, nullptr, 10));
    }
    ASSERT_EQ(lines.size(), 5u) << text;
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].first, i % 2 == 0) << "shown and closed in turn: line " << i;
    EXPECT_NE(lines[0].second, 0) << "the game ran before the menu opened";
    EXPECT_EQ(lines[1].second, lines[0].second) << "the skirmish stood paused while the menu was open";
    EXPECT_EQ(lines[3].second, lines[2].second) << "paused until \"Resume\"";
    EXPECT_GT(lines[4].second, lines[3].second) << "after \"Resume\" the universe ran on";
    // The last frame shows the menu's panel in the middle of the window (300 to 500 across, 180 to
    // 390 down of the interface's 800 x 600): the panel, two pixels inside its edges, against the
    // reference.
    SDL_Surface* loaded = IMG_Load((home / "last.png").c_str());
    ASSERT_NE(loaded, nullptr) << "the last frame was saved";
    SDL_Surface* frame = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->w * 3, frame->h * 4) << "a 4:3 window";
    const auto across = [&](int u) { return u * frame->w / 800; };
    const auto down = [&](int v) { return v * frame->h / 600; };
    const SDL_Rect panel{across(300) + 2, down(180) + 2, across(500) - across(300) - 4, down(390) - down(180) - 4};
    EXPECT_EQ(CompareRegionWithReference(frame, panel,
                                         std::string(QV_SOURCE_DIR) +
                                             "/tests/legacy/Source/Engine/FrontEnd/references/ingame_menu_skirmish_panel.png"),
              "");
    // Nor is the title's highlight colour (255, 210, 90) anywhere in the window's left quarter.
    size_t leftQuarter = 0;
    for (int y = 0; y < frame->h; ++y)
        for (int x = 0; x < frame->w / 4; ++x) {
            const auto* p = static_cast<const unsigned char*>(frame->pixels) + static_cast<size_t>(y) * frame->pitch + 3 * x;
            leftQuarter += std::abs(p[0] - 255) <= 24 && std::abs(p[1] - 210) <= 24 && std::abs(p[2] - 90) <= 24 ? 1 : 0;
        }
    EXPECT_EQ(leftQuarter, 0u);
    SDL_FreeSurface(frame);
}

// The same run with -nosound: the skirmish runs (its order given) and nothing is heard: SDL's disk
// driver writes no file, or one of silence only.
TEST(PrevelFrontEnd, WithNoSoundTheSkirmishRunsSilent)
{
    QvTest::TempDir home;
    const std::string log = DocumentsLog(home.Path());
    const std::string audio = home / "audio.raw";
    // The demo's script, which sees and skips the start's movies.
    std::vector<std::string> arguments = Arguments(home / "last.png");
    arguments.erase(std::remove(arguments.begin(), arguments.end(), "-noMovies"), arguments.end());
    arguments.push_back("-nosound");
    arguments.push_back("-inputScript=" + std::string(QV_SOURCE_DIR) + "/tools/demo_frontend_prevel.input");
    std::map<std::string, std::string> env = Environment(home.Path());
    env["SDL_AUDIODRIVER"] = "disk";
    env["SDL_DISKAUDIOFILE"] = audio;
    // Past the script's move order and the time its answer takes.
    const QvTest::ProcessResult result = QvTest::RunAndStop(
        QvTest::InstalledProgram("AppBundleExe"), arguments, env,
        [&] { return ReadLog(log).find("InputScript: line 65: 3000 passes") != std::string::npos; }, SIGTERM, 180);
    const std::string text = ReadLog(log);
    ASSERT_TRUE(result.stopped) << result.errors << text;
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    ExpectInOrder(text, {"Game Renderer: level running", "InputScript: line 54: release left"});
    const std::string bytes = QvTest::Exists(audio) ? QvTest::ReadFile(audio) : "";
    int peak = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        int16_t v = 0;
        std::memcpy(&v, bytes.data() + i, 2);
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    EXPECT_EQ(peak, 0) << bytes.size() << " bytes written";
}

// A first run's player names the profile: the name box clicked, the proposed name taken back key by
// key and "Ada" typed with Shift held for the capital, by the input script's key steps and by its
// type step (as the game window's messages) and at the X server's keyboard (as a person's keys
// reach the window), then accepted with the accept button or the Enter key. The profile folder made
// holds that name.
TEST(PrevelFrontEnd, ANameTypedByTheScriptOrOnTheKeyboardNamesTheNewProfile)
{
    const char* const begin = "wait NewProfile\nclick NewProfile m_txtProfileName\nkey 35\nkey BACK 7\n";
    struct Case {
        const char* name;
        std::string steps;
        bool keyboard;  // the name typed at the X server's keyboard after the steps
    };
    const Case cases[] = {
        {"the script's key steps", std::string(begin) + "key SHIFT+65\nkey 68\nkey 65\nclick NewProfile m_btnCreateNew\n",
         false},
        {"the script's type step", std::string(begin) + "type Ada\nkey RETURN\n", false},
        {"the X server's keyboard", std::string(begin) + "frames 100000\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QvTest::XPointer> keyboard;
        if (c.keyboard) {
            const char* display = std::getenv("DISPLAY");
            if (display == nullptr || display[0] == '\0') {
                std::printf("[ SKIPPED  ] %s: typing at the keyboard needs an X display\n", c.name);
                continue;
            }
            // A server that has just lost its last client refuses connections for a moment.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            do
                keyboard = std::make_unique<QvTest::XPointer>();
            while (!keyboard->Ready() && keyboard->Why() == "no X display" && std::chrono::steady_clock::now() < deadline);
            ASSERT_TRUE(keyboard->Ready()) << keyboard->Why();
        }
        QvTest::TempDir home;
        const std::string log = DocumentsLog(home.Path());
        QvTest::WriteFile(home / "input.txt", c.steps);
        std::vector<std::string> arguments = Arguments(home / "last.png");
        arguments.push_back("-traceKeys");
        arguments.push_back("-inputScript=" + (home / "input.txt"));
        // At the keyboard each key goes down or up once the program has taken the one before (its
        // trace) and a few of its frames have gone by, so that Shift is down while the A is.
        const struct {
            const char* key;
            bool down;
            const char* trace;
        } typing[] = {{"Shift_L", true, "Input: key 16 down"}, {"a", true, "Input: key 65 down"},
                      {"a", false, "Input: key 65 up"},     {"Shift_L", false, "Input: key 16 up"},
                      {"d", true, "Input: key 68 down"},     {"d", false, "Input: key 68 up"},
                      {"a", true, "Input: key 65 down"},     {"a", false, "Input: key 65 up"},
                      {"Return", true, "Input: key 13 down"}, {"Return", false, "Input: key 13 up"}};
        size_t typed = 0;
        size_t searchFrom = 0;  // the next key's forerunner is traced after this place in the log
        size_t gateAt = std::string::npos;
        auto gateSeen = std::chrono::steady_clock::now();
        const QvTest::ProcessResult result = QvTest::RunAndStop(
            QvTest::InstalledProgram("AppBundleExe"), arguments, Environment(home.Path()),
            [&] {
                const std::string text = ReadLog(log);
                if (text.find("GAME -- Using player profile") != std::string::npos)
                    return true;
                if (keyboard == nullptr || typed == std::size(typing))
                    return false;
                // The script's steps played first; then each key after its forerunner's trace.
                const char* gate = typed == 0 ? "InputScript: line 5: 100000 passes" : typing[typed - 1].trace;
                if (gateAt == std::string::npos) {
                    gateAt = text.find(gate, searchFrom);
                    gateSeen = std::chrono::steady_clock::now();
                    return false;
                }
                if (std::chrono::steady_clock::now() - gateSeen < std::chrono::milliseconds(250))
                    return false;
                if (typing[typed].down)
                    keyboard->PressKey(typing[typed].key);
                else
                    keyboard->ReleaseKey(typing[typed].key);
                ++typed;
                searchFrom = gateAt + 1;
                gateAt = std::string::npos;
                return false;
            },
            SIGTERM, 180);
        const std::string text = ReadLog(log);
        ASSERT_TRUE(result.stopped) << result.errors << text;
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        ExpectInOrder(text, {"screen NewProfile is active", "click NewProfile m_txtProfileName",
                             "Creating new profile name:Ada folder:{kDocumentsFolderType}\\Profiles\\Profile1\\",
                             "GAME -- Using player profile Ada"});
        EXPECT_EQ(QvTest::ReadFile(home / "Quorvane/2P/Profiles/Profile1/name.dat"),
                  std::string("\xFF\xFE\x41\x00\x64\x00\x61\x00", 8));
    }
}

// A game shows the in-game front end whichever road started it: the quick skirmish chosen in the
// menus and the level the command line names load the game's screens and enable the main region,
// so that the menu key opens the in-game menu; the game's end takes them down again.
TEST(PrevelFrontEnd, TheInGameMenuOpensByItsKeyInAGameStartedFromTheMenusOrTheCommandLine)
{
    struct Case {
        const char* name;
        std::vector<std::string> options;
        const char* steps;
    };
    const char* const menu = "key ESCAPE\nwait InGameMenu\nframes 5\n";
    const Case cases[] = {
        {"the quick skirmish from the menus", {},
         "wait NewProfile\nclick NewProfile m_btnCreateNew\nwait NewMainMenu\nclick NewMainMenu btnQuickSkirmish\n"
         "frames 30\n"},
        {"the level of -load=", {"-load=4P_Skirmish"}, "frames 30\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QvTest::TempDir home;
        const std::string log = DocumentsLog(home.Path());
        QvTest::WriteFile(home / "input.txt", std::string(c.steps) + menu);
        std::vector<std::string> arguments = Arguments(home / "last.png");
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back("-inputScript=" + (home / "input.txt"));
        const QvTest::ProcessResult result = QvTest::RunAndStop(
            QvTest::InstalledProgram("AppBundleExe"), arguments, Environment(home.Path()),
            [&] { return ReadLog(log).find("InputScript: done") != std::string::npos; }, SIGTERM, 180);
        const std::string text = ReadLog(log);
        ASSERT_TRUE(result.stopped) << result.errors << text;
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        ExpectInOrder(text, {"FrontEnd: the game's screens are up", "Game Renderer: level running",
                             "MainScreen: the in-game menu is shown", "screen InGameMenu is active",
                             "InputScript: done, 0 step(s) failed"});
    }
}

// The main menu's Options as a person reaches them: a volume changed on the Audio tab (the effects
// slider's left button steps it down by a twentieth), Accept back to the menu; the profile file
// holds the new volume and the next start opens that profile with it.
TEST(PrevelFrontEnd, TheMainMenusOptionsChangeAVolumeThatTheProfileKeepsForTheNextStart)
{
    QvTest::TempDir home;
    const std::string log = DocumentsLog(home.Path());
    QvTest::WriteFile(home / "input.txt",
                      "wait NewProfile\nclick NewProfile m_btnCreateNew\nwait NewMainMenu\n"
                      "click NewMainMenu btnOptions\nwait FEGameOptions\nframes 5\n"
                      "click FEGameOptions m_sbarSFXVolume/m_btnLeft\nframes 5\nclick FEGameOptions m_btnAccept\n"
                      "wait NewMainMenu\nframes 5\n");
    std::vector<std::string> arguments = Arguments(home / "first.png");
    arguments.push_back("-inputScript=" + (home / "input.txt"));
    const QvTest::ProcessResult first = QvTest::RunAndStop(
        QvTest::InstalledProgram("AppBundleExe"), arguments, Environment(home.Path()),
        [&] { return ReadLog(log).find("InputScript: done") != std::string::npos; }, SIGTERM, 180);
    std::string text = ReadLog(log);
    ASSERT_TRUE(first.stopped) << first.errors << text;
    EXPECT_EQ(first.exitCode, 0) << first.errors;
    ExpectInOrder(text, {"click NewMainMenu btnOptions", "screen FEGameOptions is active",
                         "click FEGameOptions m_sbarSFXVolume/m_btnLeft", "click FEGameOptions m_btnAccept",
                         "screen NewMainMenu is active", "InputScript: done, 0 step(s) failed"});
    const std::string profile = home / "Quorvane/2P/Profiles/Profile1/playercfg.lua";
    ASSERT_TRUE(QvTest::Exists(profile));
    const std::string stored = QvTest::ReadFile(profile);
    EXPECT_EQ(stored.find("sfxVolume = 1,"), std::string::npos) << stored;
    EXPECT_NE(stored.find("sfxVolume = 0.95"), std::string::npos) << stored;

    // The next start opens that profile and applies it (its own log only).
    std::filesystem::remove(log);
    const QvTest::ProcessResult second = QvTest::RunAndStop(
        QvTest::InstalledProgram("AppBundleExe"), Arguments(home / "second.png"), Environment(home.Path()),
        [&] { return ReadLog(log).find("AppObj: main loop running") != std::string::npos; }, SIGTERM, 120);
    text = ReadLog(log);
    ASSERT_TRUE(second.stopped) << second.errors << text;
    EXPECT_NE(text.find("GAME -- Using player profile Player1"), std::string::npos) << text;
    EXPECT_NE(QvTest::ReadFile(profile).find("sfxVolume = 0.95"), std::string::npos);
}

// In a game the in-game menu's Options: the right-click menu switched off on the Gameplay tab the
// screen opens on, Accept closes the screen over the menu and the profile file holds the switch.
TEST(PrevelFrontEnd, TheInGameMenusOptionsSwitchTheRightClickMenuOffIntoTheProfile)
{
    QvTest::TempDir home;
    const std::string log = DocumentsLog(home.Path());
    QvTest::WriteFile(home / "input.txt",
                      "wait NewProfile\nclick NewProfile m_btnCreateNew\nwait NewMainMenu\nclick NewMainMenu btnQuickSkirmish\n"
                      "frames 30\nkey ESCAPE\nwait InGameMenu\nclick InGameMenu m_btnOptions\nwait InGameOptions\nframes 5\n"
                      "click InGameOptions m_chkRightClickMenu\nframes 5\nclick InGameOptions m_btnAccept\nframes 10\n");
    std::vector<std::string> arguments = Arguments(home / "last.png");
    arguments.push_back("-inputScript=" + (home / "input.txt"));
    const QvTest::ProcessResult result = QvTest::RunAndStop(
        QvTest::InstalledProgram("AppBundleExe"), arguments, Environment(home.Path()),
        [&] { return ReadLog(log).find("InputScript: done") != std::string::npos; }, SIGTERM, 180);
    const std::string text = ReadLog(log);
    ASSERT_TRUE(result.stopped) << result.errors << text;
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    ExpectInOrder(text, {"Game Renderer: level running", "screen InGameMenu is active", "click InGameMenu m_btnOptions",
                         "screen InGameOptions is active", "click InGameOptions m_chkRightClickMenu",
                         "click InGameOptions m_btnAccept", "InputScript: done, 0 step(s) failed"});
    const std::string stored = QvTest::ReadFile(home / "Quorvane/2P/Profiles/Profile1/playercfg.lua");
    EXPECT_NE(stored.find("enableRightClickMenu = 0"), std::string::npos) << stored;
}

// A quick save that no longer loads: the first start plays a level the player keeps in the
// profiles' levels folder as the quick skirmish and saves it (F5); the level is then removed, and
// in the next start's game the quick load (F9) finds a whole save whose level is gone. The game
// ends, the load fails (game result 9) and the front end comes back with the main menu and the
// saved-game message (string 1146, accept button and text), which the player accepts.
TEST(PrevelFrontEnd, AQuickSaveWhoseLevelIsGoneBringsBackTheMenuWithTheFailedLoadsMessage)
{
    QvTest::TempDir home;
    const std::string log = DocumentsLog(home.Path());
    const std::string level = home / "Quorvane/2P/Profiles/Levels/Deathmatch/vanishing.level";
    // Not the installed level's digest: a copy the player changed.
    QvTest::WriteFile(level, QvTest::ReadFile(InstalledData() + "/LevelData/Multiplayer/Deathmatch/4P_Skirmish.level") +
                                 "\n-- the player's own copy\n");
    QvTest::WriteFile(home / "save.txt",
                      "wait NewProfile\nclick NewProfile m_btnCreateNew\nwait NewMainMenu\n"
                      "click NewMainMenu listLevels\nframes 5\nclick NewMainMenu listLevels/=vanishing\nframes 5\n"
                      "click NewMainMenu btnQuickSkirmish\nframes 40\nkey 116\nframes 10\n");
    std::vector<std::string> arguments = Arguments(home / "first.png");
    arguments.push_back("-inputScript=" + (home / "save.txt"));
    const QvTest::ProcessResult saved = QvTest::RunAndStop(
        QvTest::InstalledProgram("AppBundleExe"), arguments, Environment(home.Path()),
        [&] { return ReadLog(log).find("InputScript: done") != std::string::npos; }, SIGTERM, 180);
    std::string text = ReadLog(log);
    ASSERT_TRUE(saved.stopped) << saved.errors << text;
    ExpectInOrder(text, {"click NewMainMenu listLevels/=vanishing", "vanishing.level loaded",
                         "Game Renderer: level running", "MainScreen: the game is saved to player:quick.sav",
                         "InputScript: done, 0 step(s) failed"});
    ASSERT_TRUE(QvTest::Exists(home / "Quorvane/2P/Profiles/Profile1/quick.sav"));

    std::filesystem::remove(level);
    // The next start's log only: the first one's lines must not read as the second's.
    std::filesystem::remove(log);
    QvTest::WriteFile(home / "load.txt",
                      "frames 30\nkey 120\nwait ErrorMessage\nframes 5\nclick ErrorMessage m_btnAcceptWide\n"
                      "wait NewMainMenu\nframes 5\n");
    arguments = Arguments(home / "second.png");
    arguments.push_back("-load=4P_Skirmish");
    arguments.push_back("-inputScript=" + (home / "load.txt"));
    const QvTest::ProcessResult loaded = QvTest::RunAndStop(
        QvTest::InstalledProgram("AppBundleExe"), arguments, Environment(home.Path()),
        [&] { return ReadLog(log).find("InputScript: done") != std::string::npos; }, SIGTERM, 180);
    text = ReadLog(log);
    ASSERT_TRUE(loaded.stopped) << loaded.errors << text;
    EXPECT_EQ(loaded.exitCode, 0) << loaded.errors;
    ExpectInOrder(text, {"Game Renderer: level running", "InputScript: line 2: key 120",
                         // The save keeps its level by digest alone: the one gone is named by it.
                         "GameObj: the saved game's level (digest ", ") is not among the levels",
                         "Error starting up Load Level.",
                         "AppObj: the saved game player:quick.sav did not load; back to the front end",
                         "FrontEnd: up (code 1)",
                         "FrontEnd: message 1146, flags 3: \"The saved game could not be loaded.",
                         "screen ErrorMessage is active", "click ErrorMessage m_btnAcceptWide", "screen NewMainMenu is active",
                         "InputScript: done, 0 step(s) failed"});
    EXPECT_EQ(text.find("AppObj: the game 'player:quick.sav' loaded"), std::string::npos) << text;
}

// Another screen size chosen as a person does on the Video tab (the drop-down opened, its line
// clicked), Accept asks "RezChange" and Yes restarts the program without the logo; the profile holds
// the size, the start after the restart makes the window that size, and the next start keeps it.
// (The restart walks the start-up list again, which plays the input script again from its start:
// the run is stopped once the restarted main loop runs.)
TEST(PrevelFrontEnd, AnotherSizeChosenInTheOptionsRestartsTheProgramInThatSize)
{
    QvTest::TempDir home;
    const std::string log = DocumentsLog(home.Path());
    QvTest::WriteFile(home / "input.txt",
                      "wait NewProfile\nclick NewProfile m_btnCreateNew\nwait NewMainMenu\n"
                      "click NewMainMenu btnOptions\nwait FEGameOptions\nframes 5\n"
                      "click FEGameOptions m_btnVideo\nframes 5\nclick FEGameOptions m_comboVideoResolution\nframes 5\n"
                      "click FEGameOptions m_comboVideoResolution/=1280 x 720\nframes 5\n"
                      "click FEGameOptions m_btnAccept\nwait YesNoDialog\nframes 5\nclick YesNoDialog m_btnAccept\n"
                      "frames 5\n");
    std::vector<std::string> arguments = Arguments(home / "first.png");
    arguments.push_back("-inputScript=" + (home / "input.txt"));
    const QvTest::ProcessResult first = QvTest::RunAndStop(
        QvTest::InstalledProgram("AppBundleExe"), arguments, Environment(home.Path()),
        [&] {
            // The log closes with the first walk's end and goes on in the same file.
            const std::string text = ReadLog(log);
            const size_t ended = text.find("AppObj: main loop ended");
            return ended != std::string::npos && text.find("AppObj: main loop running", ended) != std::string::npos;
        },
        SIGTERM, 180);
    std::string text = ReadLog(log);
    ASSERT_TRUE(first.stopped) << first.errors << text;
    EXPECT_EQ(first.exitCode, 0) << first.errors;
    ExpectInOrder(text, {"screen FEGameOptions is active", "click FEGameOptions m_btnVideo",
                         "click FEGameOptions m_comboVideoResolution/=1280 x 720", "click FEGameOptions m_btnAccept",
                         "screen YesNoDialog is active", "click YesNoDialog m_btnAccept", "AppObj: main loop ended",
                         "AppObj: restarting", "FrontEnd: the logo animatic is skipped once",
                         "AppObj: main loop running"});
    const std::string profile = home / "Quorvane/2P/Profiles/Profile1/playercfg.lua";
    ASSERT_TRUE(QvTest::Exists(profile));
    std::string stored = QvTest::ReadFile(profile);
    EXPECT_NE(stored.find("screenResolutionW = 1280"), std::string::npos) << stored;
    EXPECT_NE(stored.find("screenResolutionH = 720"), std::string::npos) << stored;
    // The renderer was made again in the new size.
    ExpectInOrder(text, {"Game Renderer: 1024 x 768,", "AppObj: main loop ended", "Game Renderer: 1280 x 720,"});

    // The next start keeps the size.
    std::filesystem::remove(log);
    const QvTest::ProcessResult second = QvTest::RunAndStop(
        QvTest::InstalledProgram("AppBundleExe"), Arguments(home / "second.png"), Environment(home.Path()),
        [&] { return ReadLog(log).find("AppObj: main loop running") != std::string::npos; }, SIGTERM, 120);
    text = ReadLog(log);
    ASSERT_TRUE(second.stopped) << second.errors << text;
    stored = QvTest::ReadFile(profile);
    EXPECT_NE(stored.find("screenResolutionW = 1280"), std::string::npos) << stored;
    EXPECT_NE(text.find("Game Renderer: 1280 x 720,"), std::string::npos) << text;
}

// The right-click menu switched off in the in-game options acts at once: back in the game, Shift and
// the right button over the game view open no order menu, where with the switch left on they do.
TEST(PrevelFrontEnd, TheRightClickMenuSwitchedOffInTheInGameOptionsOpensNoMenuAtOnce)
{
    struct Case {
        const char* name;
        bool switchOff;
    };
    for (const Case& c : {Case{"left on", false}, Case{"switched off", true}}) {
        SCOPED_TRACE(c.name);
        QvTest::TempDir home;
        const std::string log = DocumentsLog(home.Path());
        QvTest::WriteFile(home / "input.txt",
                          std::string("frames 30\nkey ESCAPE\nwait InGameMenu\nclick InGameMenu m_btnOptions\n"
                                      "wait InGameOptions\nframes 5\n") +
                              (c.switchOff ? "click InGameOptions m_chkRightClickMenu\nframes 5\n" : "") +
                              "click InGameOptions m_btnAccept\nframes 10\nkey ESCAPE\nframes 10\n"
                              "point 400 300\nframes 2\npress SHIFT\nframes 2\npress right\nframes 5\nrelease right\n"
                              "frames 2\nrelease SHIFT\nwait RightClickMenu\nframes 5\n");
        std::vector<std::string> arguments = Arguments(home / "last.png");
        arguments.push_back("-load=4P_Skirmish");
        arguments.push_back("-inputScript=" + (home / "input.txt"));
        std::map<std::string, std::string> environment = Environment(home.Path());
        environment["QV_INPUT_WAIT"] = "300";
        const QvTest::ProcessResult result = QvTest::RunAndStop(
            QvTest::InstalledProgram("AppBundleExe"), arguments, environment,
            [&] { return ReadLog(log).find("InputScript: done") != std::string::npos; }, SIGTERM, 180);
        const std::string text = ReadLog(log);
        ASSERT_TRUE(result.stopped) << result.errors << text;
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        ExpectInOrder(text, {"Game Renderer: level running", "screen InGameOptions is active",
                             "click InGameOptions m_btnAccept", "MainScreen: the in-game menu is closed",
                             "press right at 400,300"});
        if (c.switchOff) {
            ExpectInOrder(text, {"click InGameOptions m_chkRightClickMenu", "press right at 400,300",
                                 "screen RightClickMenu did not become active", "InputScript: done, 1 step(s) failed"});
        } else {
            ExpectInOrder(text, {"press right at 400,300", "screen RightClickMenu is active",
                                 "InputScript: done, 0 step(s) failed"});
        }
        const std::string stored = QvTest::ReadFile(home / "Quorvane/2P/Profiles/Profile1/playercfg.lua");
        EXPECT_NE(stored.find(c.switchOff ? "enableRightClickMenu = 0" : "enableRightClickMenu = 1"), std::string::npos)
            << stored;
    }
}

// In a game the in-game options rebind a key that works at once: the quick save's F5 made F6 on
// the Controls tab, Accept, the menu closed; F5 saves nothing and F6 saves, and the profile holds F6.
TEST(PrevelFrontEnd, AKeyReboundInTheInGameOptionsWorksAtOnce)
{
    QvTest::TempDir home;
    const std::string log = DocumentsLog(home.Path());
    QvTest::WriteFile(home / "input.txt",
                      "frames 30\nkey ESCAPE\nwait InGameMenu\nclick InGameMenu m_btnOptions\nwait InGameOptions\n"
                      "frames 5\nclick InGameOptions m_btnControls\nframes 5\n"
                      "click InGameOptions m_controlsFrame/m_listControls/#5/m_btnKey\nframes 5\nkey 117\nframes 5\n"
                      "click InGameOptions m_btnAccept\nframes 10\nkey ESCAPE\nframes 10\n"
                      "key 116\nframes 20\nkey 117\nframes 20\n");
    std::vector<std::string> arguments = Arguments(home / "last.png");
    arguments.push_back("-load=4P_Skirmish");
    arguments.push_back("-inputScript=" + (home / "input.txt"));
    const QvTest::ProcessResult result = QvTest::RunAndStop(
        QvTest::InstalledProgram("AppBundleExe"), arguments, Environment(home.Path()),
        [&] { return ReadLog(log).find("InputScript: done") != std::string::npos; }, SIGTERM, 180);
    const std::string text = ReadLog(log);
    ASSERT_TRUE(result.stopped) << result.errors << text;
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    ExpectInOrder(text, {"Game Renderer: level running", "screen InGameOptions is active",
                         "click InGameOptions m_controlsFrame/m_listControls/#5/m_btnKey", "key 117 x1",
                         "click InGameOptions m_btnAccept", "MainScreen: the in-game menu is closed", "key 116 x1",
                         "key 117 x1", "MainScreen: the game is saved to player:quick.sav",
                         "InputScript: done, 0 step(s) failed"});
    const size_t f6 = text.rfind("key 117 x1");
    EXPECT_EQ(text.find("MainScreen: the game is saved"), text.find("MainScreen: the game is saved", f6))
        << "F5 saved nothing: " << text;
    const std::string stored = QvTest::ReadFile(home / "Quorvane/2P/Profiles/Profile1/playercfg.lua");
    const size_t keys = stored.find("keys");
    ASSERT_NE(keys, std::string::npos) << stored;
    EXPECT_NE(stored.find("117", keys), std::string::npos) << stored;
}

// A key rebound on the main menu's Controls tab (the quick save's F5 made F6: its key button
// clicked, F6 pressed), Accept, the program quit; the next start finds the key in the profile and
// in force: in a game F6 saves and F5 no longer does.
TEST(PrevelFrontEnd, AKeyReboundInTheOptionsIsBoundAfterTheNextStart)
{
    QvTest::TempDir home;
    const std::string log = DocumentsLog(home.Path());
    QvTest::WriteFile(home / "input.txt",
                      "wait NewProfile\nclick NewProfile m_btnCreateNew\nwait NewMainMenu\n"
                      "click NewMainMenu btnOptions\nwait FEGameOptions\nframes 5\n"
                      "click FEGameOptions m_btnControls\nframes 5\n"
                      "click FEGameOptions m_controlsFrame/m_listControls/#5/m_btnKey\nframes 5\nkey 117\nframes 5\n"
                      "click FEGameOptions m_btnAccept\nwait NewMainMenu\nframes 5\n");
    std::vector<std::string> arguments = Arguments(home / "first.png");
    arguments.push_back("-inputScript=" + (home / "input.txt"));
    const QvTest::ProcessResult first = QvTest::RunAndStop(
        QvTest::InstalledProgram("AppBundleExe"), arguments, Environment(home.Path()),
        [&] { return ReadLog(log).find("InputScript: done") != std::string::npos; }, SIGTERM, 180);
    std::string text = ReadLog(log);
    ASSERT_TRUE(first.stopped) << first.errors << text;
    EXPECT_EQ(first.exitCode, 0) << first.errors;
    ExpectInOrder(text, {"screen FEGameOptions is active", "click FEGameOptions m_btnControls",
                         "click FEGameOptions m_controlsFrame/m_listControls/#5/m_btnKey", "key 117 x1",
                         "click FEGameOptions m_btnAccept", "screen NewMainMenu is active", "InputScript: done, 0 step(s) failed",
                         "AppObj: main loop ended"});
    const std::string profile = home / "Quorvane/2P/Profiles/Profile1/playercfg.lua";
    ASSERT_TRUE(QvTest::Exists(profile));
    const std::string stored = QvTest::ReadFile(profile);
    const size_t keys = stored.find("keys");
    ASSERT_NE(keys, std::string::npos) << stored;
    EXPECT_NE(stored.find("117", keys), std::string::npos) << stored;

    // The next start, in a game: F5 saves nothing, F6 saves.
    QvTest::WriteFile(home / "keys.txt", "frames 30\nkey 116\nframes 20\nkey 117\nframes 20\n");
    arguments = Arguments(home / "second.png");
    arguments.push_back("-load=4P_Skirmish");
    arguments.push_back("-inputScript=" + (home / "keys.txt"));
    std::filesystem::remove(log);
    const QvTest::ProcessResult second = QvTest::RunAndStop(
        QvTest::InstalledProgram("AppBundleExe"), arguments, Environment(home.Path()),
        [&] { return ReadLog(log).find("InputScript: done") != std::string::npos; }, SIGTERM, 180);
    text = ReadLog(log);
    ASSERT_TRUE(second.stopped) << second.errors << text;
    ExpectInOrder(text, {"GAME -- Using player profile Player1", "Game Renderer: level running", "key 116 x1",
                         "key 117 x1", "MainScreen: the game is saved to player:quick.sav"});
    const size_t f6 = text.find("key 117 x1");
    EXPECT_EQ(text.find("MainScreen: the game is saved"), text.find("MainScreen: the game is saved", f6))
        << "F5 saved nothing: " << text;
}

// A game left under way goes back to the main menu, not to the statistics of a finished game: a
// quick skirmish saved (F5) and loaded again (F9) runs as the game object's game, whose start puts
// it under way in the application's record; the in-game menu's "Main menu", answered yes, leaves
// it, and the front end comes back from the game with the main menu over the background.
TEST(PrevelFrontEnd, AGameLeftFromTheInGameMenuReturnsToTheMainMenuNotTheStatistics)
{
    QvTest::TempDir home;
    const std::string log = DocumentsLog(home.Path());
    QvTest::WriteFile(home / "input.txt",
                      "wait NewProfile\nclick NewProfile m_btnCreateNew\nwait NewMainMenu\nclick NewMainMenu btnQuickSkirmish\n"
                      "frames 40\nkey 116\nframes 10\nkey 120\nframes 40\nkey ESCAPE\nwait InGameMenu\n"
                      "click InGameMenu m_btnMainMenu\nwait YesNoDialog\nframes 5\nclick YesNoDialog m_btnAccept\n"
                      "wait NewMainMenu\nframes 20\n");
    std::vector<std::string> arguments = Arguments(home / "last.png");
    arguments.push_back("-inputScript=" + (home / "input.txt"));
    const QvTest::ProcessResult result = QvTest::RunAndStop(
        QvTest::InstalledProgram("AppBundleExe"), arguments, Environment(home.Path()),
        [&] { return ReadLog(log).find("InputScript: done") != std::string::npos; }, SIGTERM, 180);
    const std::string text = ReadLog(log);
    ASSERT_TRUE(result.stopped) << result.errors << text;
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    ExpectInOrder(text, {"Game Renderer: level running", "MainScreen: the game is saved to player:quick.sav",
                         "AppObj: the game 'player:quick.sav' loaded", "screen InGameMenu is active",
                         "click InGameMenu m_btnMainMenu", "screen YesNoDialog is active", "click YesNoDialog m_btnAccept",
                         "FrontEnd: up (code 1)", "screen NewMainMenu is active", "InputScript: done, 0 step(s) failed"});
    const std::string back = text.substr(text.find("FrontEnd: up (code 1)"));
    EXPECT_EQ(back.find("screen Stats is active"), std::string::npos) << back;
    EXPECT_TRUE(QvTest::Exists(home / "last.png"));
}

}  // namespace
